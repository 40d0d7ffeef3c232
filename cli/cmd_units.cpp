// units: every unit of the account.
#include "change_notifier/state_core.h"
#include "lists/selection_lists.h"
#include "model/snapshot_mapping.h"
#include "subcommands.h"
#include "text_table.h"
#include "unit_lookup.h"

#include <nlohmann/json.hpp>

namespace {

// No number for a missing variable as well as for one whose value is not a decimal integer, so
// callers need only one check.
std::optional<qint64> wholeNumberOf(const std::optional<Variable> &variable) {
    return variable ? variable->toDecimalInteger() : std::nullopt;
}

// Gives an empty text when the value is missing, not whole or unknown to the list; the bare number
// is then found only in the JSON output.
template <class List> QString labelOf(const QList<List> &entries, const std::optional<Variable> &variable) {
    const std::optional<qint64> value = wholeNumberOf(variable);
    return value ? labelForValue(entries, int(*value)).value_or(QString()) : QString();
}

// Tries the whole number first, so a level of 2 is written as 2 and not as 2.0; a value such as
// 2.5 comes from numberValue(). With neither, the result is null.
nlohmann::ordered_json numberOrNull(const std::optional<Variable> &variable) {
    if (const auto whole = wholeNumberOf(variable))
        return *whole;
    if (const auto number = variable ? variable->numberValue() : std::nullopt)
        return *number;
    return nullptr;
}

} // namespace

// Walks the unit list once and fills either the JSON list or the table rows, depending on
// call.json. Missing parts of a unit do not drop it: an absent guid is null in JSON and an empty
// cell in the table.
QCoro::Task<int> runUnits(CliCall call) {
    const StateCore::UnitList &units = call.session->core().units();
    // Created as an array and not left as null, so an account without units still gives an empty
    // JSON array.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    QList<QStringList> rows;
    for (const StateCore::UnitPtr &unit : units) {
        // Null entries are left out, so the output can be shorter than the list.
        if (!unit)
            continue;
        const QString name = unit->nameLueftung ? unit->nameLueftung->toText() : QString();
        const QString type = unitTypeName(*unit);
        const QString mode = labelOf(OperationModeList::displayList(), unit->operationMode);
        const QString level = labelOf(VentilationLevelList::displayList(), unit->ventilationLevel);
        const QString filterDays =
            unit->remainingTermFilter ? unit->remainingTermFilter->toText() : QString();
        if (call.json) {
            list.push_back(
                {{"guid", unit->guid ? nlohmann::ordered_json(*unit->guid) : nullptr},
                 {"name", name.toStdString()},
                 {"type", type.toStdString()},
                 {"identification", unit->identification.value_or(QString()).toStdString()},
                 {"productId", unit->productId ? nlohmann::ordered_json(*unit->productId) : nullptr},
                 {"online", unit->isOnline},
                 {"updateNecessary", isFirmwareUpdateNecessary(*unit)},
                 {"mode", numberOrNull(unit->operationMode)},
                 {"modeText", mode.toStdString()},
                 {"level", numberOrNull(unit->ventilationLevel)},
                 {"levelText", level.toStdString()},
                 {"remainingFilterDays", numberOrNull(unit->remainingTermFilter)}});
            continue;
        }
        rows << QStringList{unit->guid ? QString::number(*unit->guid) : QString(),
                            name,
                            type,
                            unit->isOnline ? QStringLiteral("ja") : QStringLiteral("nein"),
                            mode,
                            level,
                            filterDays};
    }
    if (call.json)
        printJson(*call.out, list);
    else
        *call.out << textTable({QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Typ"),
                                QStringLiteral("Online"), QStringLiteral("Betriebsart"),
                                QStringLiteral("Stufe"), QStringLiteral("Filter (Tage)")},
                               rows);
    co_return exitDone;
}
