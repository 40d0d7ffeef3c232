/*
 * Turns the text a user entered for a setting into the command for a unit and, as a separate call,
 * into the matching change of the local copy. One constant table drives both: a row names the
 * variable and the value type, and its rule selects the special cases. Getters, commands and local
 * updates share one variable lookup, which is told the purpose because the same row can lead to
 * different variables for each. No call here remembers anything for the next, so the caller passes
 * the same row, units and text to the command and then to the local update. Restarting a unit
 * stands outside the table.
 */
#include "change_notifier/settings_family.h"

#include "exceptions/exceptions.h"
#include "model/malformed_data_error.h"
#include "model/number_text.h"
#include "model/unit_types.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

using VU = VentilationUnit;
using K = SettingKind;
using R = SettingRule;

// One row per setting, in the order of the enum (checked below).
constexpr std::array<SettingDefinition, 22> table{{
    {Setting::OperationMode, "OperationMode", R::Plain, K::Integer, true, {&VU::operationMode}},
    // The chosen level, not the running one.
    {Setting::VentilationLevel, "VentilationLevel", R::Plain, K::Integer, true, {&VU::setVentilationLevel}},
    {Setting::Name, "Name", R::Plain, K::Text, true, {&VU::nameLueftung}},
    {Setting::UnitName, "UnitName", R::CommandOnly, K::Text, false, {&VU::unitName}},
    {Setting::AirLevelShiftLS1, "AirLevelShiftLS1", R::Plain, K::Integer, true, {&VU::airLevelShiftLS1}},
    {Setting::AirLevelShiftLS2, "AirLevelShiftLS2", R::Plain, K::Integer, true, {&VU::airLevelShiftLS2}},
    {Setting::HumidityLimitLS2, "HumidityLimitLS2", R::Plain, K::Real, true, {&VU::humidityLimitLS2}},
    {Setting::HumidityLimitLS3, "HumidityLimitLS3", R::Plain, K::Real, true, {&VU::humidityLimitLS3}},
    {Setting::VocValueLS1,
     "VocValueLS1",
     R::VocThreshold,
     K::Integer,
     true,
     {&VU::vocValueLowLS1, &VU::vocValueMiddleLS1, &VU::vocValueHighLS1},
     true},
    {Setting::VocValueLS2,
     "VocValueLS2",
     R::VocThreshold,
     K::Integer,
     true,
     {&VU::vocValueLowLS2, &VU::vocValueMiddleLS2, &VU::vocValueHighLS2}},
    {Setting::VocValueLS3,
     "VocValueLS3",
     R::VocThreshold,
     K::Integer,
     true,
     {&VU::vocValueLowLS3, &VU::vocValueMiddleLS3, &VU::vocValueHighLS3}},
    {Setting::TargetRoomTemperature,
     "TargetRoomTemperature",
     R::Plain,
     K::Real,
     true,
     {&VU::targetRoomTemperature}},
    {Setting::ContinuousVentilationLevelLS3,
     "ContinuousVentilationLevelLS3",
     R::Plain,
     K::Integer,
     true,
     {&VU::continuousVentilationLevelLS3}},
    {Setting::IsVentilationLevelLS3Active,
     "IsVentilationLevelLS3Active",
     R::BurstVentilation,
     K::Integer,
     true,
     {&VU::isVentilationLevelLS3Active}},
    {Setting::LueftungPause, "LueftungPause", R::VentilationPause, K::Real, true, {&VU::lueftungPause}},
    {Setting::SensorSensitivity, "SensorSensitivity", R::Plain, K::Integer, true, {&VU::sensorSensivity}},
    {Setting::FilterLife, "FilterLife", R::Plain, K::Integer, true, {&VU::filterLife}},
    {Setting::FilterChange, "FilterChange", R::FilterChange, K::Integer, false, {&VU::changeFilter}},
    {Setting::BypassSwitchingTemperature, "BypassSwitchingTemperature", R::Bypass, K::Real, true, {}},
    {Setting::ServiceContact, "ServiceContact", R::Plain, K::Text, true, {&VU::serviceContact}},
    {Setting::ServiceContactPhone,
     "ServiceContactPhone",
     R::Plain,
     K::Text,
     true,
     {&VU::serviceContactTelefon}},
    {Setting::ServiceContactEmail,
     "ServiceContactEmail",
     R::Plain,
     K::Text,
     true,
     {&VU::serviceContactEmail}},
}};

// Runs at compile time. A row left out also fails it: the array is then filled up with a zeroed
// row, whose setting is the first enumerator and not the one its position calls for.
constexpr bool tableInEnumOrder() {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].setting != Setting(i))
            return false;
    }
    return true;
}
static_assert(tableInEnumOrder(), "settingDefinition() indexes the table by the enum");

const QString bypassUnavailableText =
    QStringLiteral("Bypass Funktion nur bei Gerätetyp VelOra und Vel-RT verfügbar.");

// What a variable is looked up for: the getters, a command, or the local copy.
enum class Use { Read, Command, Mirror };

// A null unit counts as having no bypass, so with no selected unit the bypass row has no variable
// at all.
bool hasBypassType(const VentilationUnit *unit) {
    return unit &&
           (unit->kind() == VentilationUnitKind::Vel50 || unit->kind() == VentilationUnitKind::VelOra);
}

// Empty for a null unit, for a unit without the sensor variable and for a value that is not a
// whole number; the lookup treats these alike.
std::optional<qint64> sensitivityOf(const VentilationUnit *unit) {
    if (!unit || !unit->sensorSensivity)
        return std::nullopt;
    return unit->sensorSensivity->wholeNumber();
}

// Low for 1, middle for 2; the getters and commands take the high variable for any
// other sensitivity, the local copy only for 3 (and changes nothing otherwise).
std::optional<std::size_t> vocPosition(std::optional<qint64> sensitivity, Use use) {
    // An empty optional equals no number, so an unknown sensitivity passes both tests: reading and
    // commands then get position 2, the local copy gets none.
    if (sensitivity == 1)
        return 0;
    if (sensitivity == 2)
        return 1;
    if (use != Use::Mirror || sensitivity == 3)
        return 2;
    return std::nullopt;
}

// The result has two ways of being absent: a null pointer when the rule yields no variable, and a
// pointer to an empty optional when this unit lacks it. Callers have to test both before they
// dereference. The pointer goes into the unit passed in, so it is valid only as long as that unit.
std::optional<Variable> *variableFor(const SettingDefinition &row, VentilationUnit &unit,
                                     const VentilationUnit *selected, Use use) {
    switch (row.rule) {
    case R::VocThreshold: {
        // Only the deciding sensitivity comes from the selected unit; the variable is still taken
        // from the unit itself. With the selected unit at 1 and this unit at 3, a level 1 command
        // addresses this unit's low variable, while the getter reads its high one.
        const VentilationUnit *decides = row.selectedUnitSensitivity && use != Use::Read ? selected : &unit;
        const std::optional<std::size_t> position = vocPosition(sensitivityOf(decides), use);
        return position ? &(unit.*row.fields[*position]) : nullptr;
    }
    case R::Bypass:
        // The selected unit's type decides; the unit itself is then read as that type.
        return hasBypassType(selected) ? bypassSwitchingTemperatureOf(unit) : nullptr;
    default:
        // Needs a first field in the row. The bypass row lists none, so it must keep its own case
        // above.
        return &(unit.*row.fields[0]);
    }
}

[[noreturn]] void throwNotANumber(const SettingDefinition &row, const QString &text) {
    throw MalformedDataError(QStringLiteral("%1: \"%2\" ist keine passende Zahl").arg(row.stem, text));
}

// The row's kind fixes which alternative the result holds: qint64, double or QString. Text is
// passed on unchecked, even when empty.
Variable::Value parseValue(const SettingDefinition &row, const QString &text) {
    switch (row.sent) {
    case K::Integer:
        if (const auto value = vel::parseDecimalInteger(text))
            return *value;
        break;
    case K::Real:
        if (const auto value = parseDecimalReal(text))
            return *value;
        break;
    case K::Text:
        return text;
    }
    throwNotANumber(row, text);
}

} // namespace

const SettingDefinition &settingDefinition(Setting setting) {
    return table[std::size_t(setting)];
}

// The match is exact and case-sensitive.
const SettingDefinition *settingDefinition(QStringView stem) {
    for (const SettingDefinition &row : table) {
        if (stem == QLatin1String(row.stem))
            return &row;
    }
    return nullptr;
}

const std::array<SettingDefinition, 22> &settingDefinitions() {
    return table;
}

QString settingText(const SettingDefinition &row, const VentilationUnit &unit,
                    const VentilationUnit *selected) {
    // The cast lets the lookup serve constant units too; the result is held as pointer to const,
    // so nothing is written through it.
    const std::optional<Variable> *variable =
        variableFor(row, const_cast<VentilationUnit &>(unit), selected, Use::Read);
    return variable && *variable ? (*variable)->toText() : QString();
}

SettingCommand settingCommand(const SettingDefinition &row, const VentilationUnit &unit,
                              const VentilationUnit *selected, const QString &text) {
    // Both units are tested because the lookup itself checks only the selected one. Doing it first
    // gives the user this message instead of the one for a missing parameter.
    if (row.rule == R::Bypass && (!hasBypassType(selected) || !hasBypassType(&unit)))
        throw CustomException(bypassUnavailableText);
    const std::optional<Variable> *variable =
        variableFor(row, const_cast<VentilationUnit &>(unit), selected, Use::Command);
    if (!variable || !*variable)
        throw MalformedDataError(QStringLiteral("%1: das Gerät hat diesen Parameter nicht").arg(row.stem));
    // The filter change acknowledges the change with a 1, whatever the text says.
    const Variable::Value value =
        row.rule == R::FilterChange ? Variable::Value(qint64(1)) : parseValue(row, text);
    return {(*variable)->description, value};
}

void applySettingLocally(const SettingDefinition &row, VentilationUnit &unit, const VentilationUnit *selected,
                         const QString &text) {
    switch (row.rule) {
    case R::CommandOnly:
        return;
    case R::FilterChange:
        // A new filter lasts its whole life again: months times 30.6 days, rounded half
        // away from zero.
        if (unit.filterLife && unit.remainingTermFilter) {
            // The text plays no part here. A filter life of 6 gives 183.6, stored as 184.
            if (const auto months = unit.filterLife->numberValue())
                unit.remainingTermFilter->setInteger(std::llround(*months * 30.6));
        }
        return;
    case R::VentilationPause: {
        // Parsing comes before either write, so a malformed text throws with the unit unchanged.
        // The get relies on the row being of kind Real. For "1.5" the pause becomes 1 and the
        // remaining time 60.0.
        const auto hours = std::get<double>(parseValue(row, text));
        const qint64 whole = qint64(std::trunc(hours));
        if (unit.lueftungPause)
            unit.lueftungPause->setInteger(whole);
        // Minutes, kept as a real like the value read from the snapshot.
        if (unit.lueftungPauseRestlaufzeit)
            unit.lueftungPauseRestlaufzeit->setReal(double(whole) * 60.0);
        return;
    }
    case R::BurstVentilation:
        if (unit.isVentilationLevelLS3Active)
            unit.isVentilationLevelLS3Active->setText(text);
        if (unit.stosslueftungRestdauer) {
            // Parsed without throwing, unlike the other rules: a text that is no number leaves the
            // remaining time as it was. A nonzero number copies the unit's configured duration,
            // whatever the number is.
            const std::optional<qint64> switchedOn = vel::parseDecimalInteger(text);
            if (text == QLatin1String("0"))
                unit.stosslueftungRestdauer->setInteger(0);
            else if (switchedOn && *switchedOn != 0 && unit.continuousVentilationLevelLS3)
                unit.stosslueftungRestdauer->value = unit.continuousVentilationLevelLS3->value;
        }
        return;
    case R::Plain:
    case R::VocThreshold:
    case R::Bypass:
        break;
    }
    // The text is parsed only once a variable is found, so a unit without one ignores even a
    // malformed text. Only the value is replaced; the description, which commands use as address,
    // stays.
    std::optional<Variable> *variable = variableFor(row, unit, selected, Use::Mirror);
    if (!variable || !*variable)
        return;
    (*variable)->value = parseValue(row, text);
}

SettingCommand restartCommand(const VentilationUnit &unit) {
    // A unit with a control panel never falls back to its own variable: if the panel lacks the
    // counter, the restart throws.
    const std::optional<Variable> &variable =
        unit.controlPanel ? unit.controlPanel->deviceResetLT : unit.resetDevice;
    const std::optional<qint64> current = variable ? variable->wholeNumber() : std::nullopt;
    // The largest value is refused because adding 1 would overflow. A counter at 41 sends 42.
    if (!current || *current == std::numeric_limits<qint64>::max())
        throw MalformedDataError(QStringLiteral("Neustart: kein ganzzahliger Zählerstand"));
    return {variable->description, *current + 1};
}

std::optional<double> parseDecimalReal(QStringView text) {
    QStringView number = text.trimmed();
    bool negative = false;
    if (!number.isEmpty() && (number.front() == u'+' || number.front() == u'-')) {
        negative = number.front() == u'-';
        number = number.mid(1);
    }
    qsizetype digits = 0;
    bool point = false;
    // This scan runs before the conversion to keep out forms the library might accept, such as
    // exponents, "inf" or group separators. So "1e5", "1,5" and "--2" give nullopt, and a lone "."
    // fails the digit count below.
    for (const QChar c : number) {
        if (c >= u'0' && c <= u'9') {
            ++digits;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    // Enough digits can still exceed the range of a double, which the scan cannot notice.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}
