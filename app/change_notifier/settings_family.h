#pragma once

#include "model/parameter.h"
#include "model/variable.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

struct VentilationUnit;

// The settings a user changes on a unit, and the one table that says for each of them
// which variable it reads and writes, how its text is sent and how the local copy
// follows after the unit applied it. Every named operation of the settings family
// (getOperationModeByGuid, setCommandOperationModeToVentilationUnit, ...) goes through
// the functions below with its row; none has code of its own.
//
// The functions here are pure: they work on unit objects handed in and never send
// anything. `selected` is the unit whose pages are open (may be null); it matters for
// the rows whose rule depends on it (VOC thresholds of level 1, bypass temperature).

enum class Setting {
    OperationMode,
    VentilationLevel,
    Name,
    UnitName,
    AirLevelShiftLS1,
    AirLevelShiftLS2,
    HumidityLimitLS2,
    HumidityLimitLS3,
    VocValueLS1,
    VocValueLS2,
    VocValueLS3,
    TargetRoomTemperature,
    ContinuousVentilationLevelLS3,
    IsVentilationLevelLS3Active,
    LueftungPause,
    SensorSensitivity,
    FilterLife,
    FilterChange,
    BypassSwitchingTemperature,
    ServiceContact,
    ServiceContactPhone,
    ServiceContactEmail,
};

// How a value travels: in a command (JSON integer, number or string) and in the local copy.
enum class SettingKind { Integer, Real, Text };

// The rows whose variable or local copy follows a rule of its own.
enum class SettingRule {
    Plain,            // one variable; the local copy stores the parsed value
    VocThreshold,     // the sensor sensitivity picks the low, middle or high variable
    Bypass,           // only unit types with a bypass (Vel50, VelOra) have it
    BurstVentilation, // the local copy keeps the text and starts the remaining time
    VentilationPause, // the local copy drops the fraction and sets the remaining minutes
    FilterChange,     // always sends 1; the local copy restarts the filter's remaining term
    CommandOnly,      // sent to the selected unit only, no local copy
};

using UnitField = std::optional<Variable> VentilationUnit::*;

struct SettingDefinition {
    Setting setting;
    const char *stem;
    SettingRule rule;
    SettingKind sent;
    bool hasGetters;
    // The variable; VOC rows list low, middle and high.
    std::array<UnitField, 3> fields{};
    // VOC level 1: the selected unit's sensitivity picks the variable in the command and
    // the local copy (the getters use the sensitivity of the unit they read).
    bool selectedUnitSensitivity = false;
};

// The row of a setting, and the row of a stem ("OperationMode"); nullptr for an unknown stem.
const SettingDefinition &settingDefinition(Setting setting);
const SettingDefinition *settingDefinition(QStringView stem);
// Every row, in the order of the settings page.
const std::array<SettingDefinition, 22> &settingDefinitions();

// The text form of the setting's value on `unit`, as the getters give it; empty when the
// unit has no such variable (or, for the bypass temperature, when the selected unit's
// type has no bypass).
QString settingText(const SettingDefinition &row, const VentilationUnit &unit,
                    const VentilationUnit *selected);

// What a command of the setting sends to `unit`: the parameter's address and the value
// parsed from the text. Throws CustomException for the bypass temperature on a unit type
// without a bypass, MalformedDataError for a text that is not the number the row needs
// and for a unit without the variable.
struct SettingCommand {
    Parameter address;
    Variable::Value value; // qint64, double or QString, as the row sends it
};
SettingCommand settingCommand(const SettingDefinition &row, const VentilationUnit &unit,
                              const VentilationUnit *selected, const QString &text);

// The local copy after the unit applied the value. Changes nothing when the unit lacks
// the variable (or the rule says so); throws MalformedDataError for a text that is not
// the number the row needs.
void applySettingLocally(const SettingDefinition &row, VentilationUnit &unit, const VentilationUnit *selected,
                         const QString &text);

// The restart command: the control panel's "DeviceResetLT" when the unit is reached
// through a panel, else its own "ResetDevice"; the value is the last snapshot's value + 1.
// Throws MalformedDataError when the variable or its whole-number value is missing.
SettingCommand restartCommand(const VentilationUnit &unit);

// Reads a decimal real: optional sign, digits, optional fraction ("21", "-3.5", "21.0").
// Anything else, and values that are not finite, give nullopt.
std::optional<double> parseDecimalReal(QStringView text);
