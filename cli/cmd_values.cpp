// values: what the current values page shows of one unit.
#include "generated/intl/l10n.h"
#include "model/number_text.h"
#include "model/snapshot_mapping.h"
#include "page_rules/unit_page_texts.h"
#include "subcommands.h"
#include "text_table.h"

#include <nlohmann/json.hpp>

namespace {

// An unset variable and a variable without a numeric value both end as nullopt, so the code below
// has one case to test for "no value".
std::optional<double> numberOf(const std::optional<Variable> &variable) {
    return variable ? variable->numberValue() : std::nullopt;
}

// Keeps the key in the document with null for an absent value, so a script can tell "not reported"
// from a real 0.
nlohmann::ordered_json numberOrNull(std::optional<double> value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

} // namespace

// All values are read from the unit before the output format is chosen, so the JSON and the table
// are built from the same figures. An error thrown by requireUnit leaves through the task and is
// turned into a message and an exit code by the co_await in runAndQuit.
QCoro::Task<int> runValues(CliCall call) {
    const StateCore::UnitPtr unit = requireUnit(*call.session, call.arguments.value(0));
    // Every row the page shows to an expert user: a script wants all of them.
    const QList<unitpages::ValueRow> rows = unitpages::valueRows(*unit, true);
    // Fetched as structured columns and not as text, because JSON passes the raw number on while
    // the table formats it with a unit.
    const QList<unitpages::TemperatureColumn> temperatures = unitpages::temperatureColumns(*unit);
    const QStringList identity = unitpages::controllerIdentityLines(*unit);
    const QString lastUpdate = unitpages::lastUpdateTime(unit->timeStamp);
    const bool updateNecessary = isFirmwareUpdateNecessary(*unit);
    // The sensor flag decides first: a value held for a unit without the sensor is dropped and
    // treated like a missing one.
    const std::optional<double> voc = unit->hasVocSensor ? numberOf(unit->vocValueInternal) : std::nullopt;
    std::optional<double> humidity =
        unit->hasHumiditySensor ? numberOf(unit->internalRelativeAirHumidity) : std::nullopt;
    // Rounded before the two outputs part, so that both show the same humidity.
    if (humidity)
        humidity = unitpages::roundedHumidity(*humidity);
    const std::optional<double> supplyFan = numberOf(unit->rotationalSpeedSupplyAir);
    const std::optional<double> exhaustFan = numberOf(unit->rotationalExhaustSupplyAir);

    if (call.json) {
        // Created explicitly as an array, so that a unit without rows gives [] and not null. The
        // same holds for the two arrays below.
        nlohmann::ordered_json jsonRows = nlohmann::ordered_json::array();
        for (const unitpages::ValueRow &row : rows)
            jsonRows.push_back({{"id", row.id.toStdString()},
                                {"label", row.label.toStdString()},
                                {"value", row.value.toStdString()}});
        nlohmann::ordered_json jsonTemperatures = nlohmann::ordered_json::array();
        // nlohmann/json reads a brace list as an object when each element is a pair that starts
        // with a string; here that gives {"label": ..., "value": ...}.
        for (const unitpages::TemperatureColumn &column : temperatures)
            jsonTemperatures.push_back({{"label", column.label.toStdString()}, {"value", column.value}});
        nlohmann::ordered_json jsonIdentity = nlohmann::ordered_json::array();
        for (const QString &line : identity)
            jsonIdentity.push_back(line.toStdString());
        // ordered_json keeps the keys in the order written here. A missing guid or time stamp
        // becomes null, while a missing name becomes an empty string. "timeStamp" is the ISO form
        // for programs, "lastUpdate" the text that the table shows too.
        printJson(*call.out,
                  {{"guid", unit->guid ? nlohmann::ordered_json(*unit->guid) : nullptr},
                   {"name", unit->nameLueftung ? unit->nameLueftung->toText().toStdString() : std::string()},
                   {"online", unit->isOnline},
                   {"updateNecessary", updateNecessary},
                   {"rows", jsonRows},
                   {"vocValue", numberOrNull(voc)},
                   {"humidity", numberOrNull(humidity)},
                   {"supplyFanSpeed", numberOrNull(supplyFan)},
                   {"exhaustFanSpeed", numberOrNull(exhaustFan)},
                   {"temperatures", jsonTemperatures},
                   {"identity", jsonIdentity},
                   {"timeStamp", unit->timeStamp ? nlohmann::ordered_json(
                                                       unit->timeStamp->toString(Qt::ISODate).toStdString())
                                                 : nullptr},
                   {"lastUpdate", lastUpdate.toStdString()}});
        // Ends here so that nothing but the one JSON document reaches the output; the table code
        // below must not run as well.
        co_return exitDone;
    }

    QTextStream &out = *call.out;
    // The table user gets the notice in words ahead of the values; JSON carries the same condition
    // as the "updateNecessary" flag.
    if (updateNecessary)
        out << unitpages::updateNecessaryMessage(*unit) << unitpages::serviceContactLinkText() << "\n\n";
    QList<QStringList> lines;
    for (const unitpages::ValueRow &row : rows)
        lines << QStringList{row.label, row.value};
    // From here on an absent value leaves its row out, unlike in the JSON, where the key remains
    // with null.
    if (voc)
        lines << QStringList{S().vocValueInternal(), unitpages::circleGaugeText(*voc, QStringLiteral("ppm"))};
    if (humidity)
        lines << QStringList{S().internalRelativeAirHumidity(),
                             unitpages::circleGaugeText(*humidity, QStringLiteral("%"))};
    if (supplyFan)
        lines << QStringList{QStringLiteral("Drehzahl Zuluft:"), unitpages::fanGaugeText(*supplyFan)};
    if (exhaustFan)
        lines << QStringList{QStringLiteral("Drehzahl Abluft:"), unitpages::fanGaugeText(*exhaustFan)};
    for (const unitpages::TemperatureColumn &column : temperatures)
        lines << QStringList{QStringLiteral("Temperatur ") + column.label + QLatin1Char(':'),
                             vel::realToText(column.value) + QStringLiteral(" °C")};
    // Added last, so the time of the update closes the table whatever optional rows came before
    // it.
    lines << QStringList{S().lastTimeUpdated(), lastUpdate};
    out << textTable({QStringLiteral("Anzeige"), QStringLiteral("Wert")}, lines);
    // Written after the table as plain lines: as cells, long identity texts would widen the
    // columns.
    for (const QString &line : identity)
        out << line << '\n';
    co_return exitDone;
}
