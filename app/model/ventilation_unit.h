#pragma once

#include "model/board.h"
#include "model/device_error.h"
#include "model/time_program.h"
#include "model/variable.h"

#include <QList>
#include <QString>

#include <optional>

// Tells the unit types apart without RTTI.
enum class VentilationUnitKind { Vel20, Vel30, Vel50, VelOra, Unknown };

// One ventilation unit. `Variable` fields are optional: a unit whose snapshot was
// read only in part (`isSupported` false) leaves the rest unfilled. Once
// `isSupported` is true every Variable field except `stosslueftungRestdauer` is set.
struct VentilationUnit : Board {
    std::optional<ControlPanelPNX2> controlPanel; // the panel through which the unit is reached
    std::optional<DeviceError> deviceError;       // "FehlerCode"; absent when none
    std::optional<QList<Weekday>> timeProgram = QList<Weekday>{};       // absent when loading failed
    std::optional<QList<Weekday>> damperTimeProgram = QList<Weekday>{}; // loaded only with an air damper
    QString timeProgramLoadError;
    // Why the unit's snapshot could not be loaded (the text its failure dialog would
    // show); empty for a unit that was read. Such a unit carries only its guid.
    QString loadFailure;

    std::optional<Variable> nameLueftung;  // display name
    std::optional<Variable> unitName;      // model name
    qint64 minAppVersion = 0;              // oldest app build that may control the unit
    std::optional<Variable> featureWord;   // equipment bit word, decoded into the flags below
    bool hasBypass = false;                // bit 0
    bool hasOutdoorAirSensor = false;      // bit 1
    bool hasVocSensor = true;              // bit 2
    bool hasHumiditySensor = true;         // bit 3
    bool hasRoomTemperatureSensor = false; // bit 4
    bool offModeUnavailable = false;       // bit 5
    bool hasAirDamper = true;              // bit 7
    std::optional<Variable> ventilationLevel;
    std::optional<Variable> setVentilationLevel;
    std::optional<Variable> operationMode;
    std::optional<Variable> filterLife;
    std::optional<Variable> remainingTermFilter;
    std::optional<Variable> changeFilter;
    std::optional<Variable> filterMessage;
    std::optional<Variable> rotationalSpeedSupplyAir;
    std::optional<Variable> rotationalExhaustSupplyAir;
    std::optional<Variable> temperatureRoom;
    std::optional<Variable> temperatureAirInletDevice;
    std::optional<Variable> temperatureSupplyAir;
    std::optional<Variable> temperatureExhaustAir;
    std::optional<Variable> vocValueInternal;
    std::optional<Variable> internalRelativeAirHumidity;
    std::optional<Variable> airDamperState;
    std::optional<Variable> targetRoomTemperature;
    std::optional<Variable> sensorSensivity;
    std::optional<Variable> vocValueLowLS1;
    std::optional<Variable> vocValueLowLS2;
    std::optional<Variable> vocValueLowLS3;
    std::optional<Variable> vocValueMiddleLS1;
    std::optional<Variable> vocValueMiddleLS2;
    std::optional<Variable> vocValueMiddleLS3;
    std::optional<Variable> vocValueHighLS1;
    std::optional<Variable> vocValueHighLS2;
    std::optional<Variable> vocValueHighLS3;
    std::optional<Variable> humidityLimitLS2;
    std::optional<Variable> humidityLimitLS3;
    std::optional<Variable> airLevelShiftLS1;
    std::optional<Variable> airLevelShiftLS2;
    std::optional<Variable> continuousVentilationLevelLS3;
    std::optional<Variable> isVentilationLevelLS3Active;
    std::optional<Variable> stosslueftungRestdauer;  // optional even in a complete snapshot
    std::optional<Variable> timeprogramParaId;       // its paraId is the ventilation program number
    std::optional<Variable> timeprogramDamperParaId; // its paraId is the damper program number
    std::optional<Variable> serviceContact;
    std::optional<Variable> serviceContactTelefon;
    std::optional<Variable> serviceContactEmail;
    std::optional<Variable> lueftungPause;
    std::optional<Variable> lueftungPauseRestlaufzeit; // minutes (the raw value divided by 600)
    std::optional<Variable> resetDevice;

    virtual VentilationUnitKind kind() const = 0;

protected:
    VentilationUnit() = default;
    VentilationUnit(const VentilationUnit &) = default;
    VentilationUnit &operator=(const VentilationUnit &) = default;
};
