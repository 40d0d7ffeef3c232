#pragma once

// Feeds raw bytes through the snapshot mapping the way a reply body reaches it.
// Shared by the libFuzzer target and the regression test that replays the corpus.
//
// Contract checked here: whatever the bytes hold, the mapping ends with a unit or
// with CustomException; the record readers end with a record or MalformedDataError.
// Any other exception leaves this function and counts as a finding, as does a
// supported unit that breaks the "all Variable fields present" invariant.

#include "controller/error_handling.h"
#include "exceptions/exceptions.h"
#include "model/malformed_data_error.h"
#include "model/open_command.h"
#include "model/snapshot_mapping.h"
#include "model/time_program.h"
#include "model/unit_types.h"
#include "model/variable.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>

namespace snapshot_harness {

enum class Outcome { NotJson, Unit, Rejected };

inline const std::optional<Variable> VentilationUnit::*const requiredFields[] = {
    &VentilationUnit::nameLueftung,
    &VentilationUnit::unitName,
    &VentilationUnit::featureWord,
    &VentilationUnit::ventilationLevel,
    &VentilationUnit::setVentilationLevel,
    &VentilationUnit::operationMode,
    &VentilationUnit::filterLife,
    &VentilationUnit::remainingTermFilter,
    &VentilationUnit::changeFilter,
    &VentilationUnit::filterMessage,
    &VentilationUnit::rotationalSpeedSupplyAir,
    &VentilationUnit::rotationalExhaustSupplyAir,
    &VentilationUnit::temperatureRoom,
    &VentilationUnit::temperatureAirInletDevice,
    &VentilationUnit::temperatureSupplyAir,
    &VentilationUnit::temperatureExhaustAir,
    &VentilationUnit::vocValueInternal,
    &VentilationUnit::internalRelativeAirHumidity,
    &VentilationUnit::airDamperState,
    &VentilationUnit::targetRoomTemperature,
    &VentilationUnit::sensorSensivity,
    &VentilationUnit::vocValueLowLS1,
    &VentilationUnit::vocValueLowLS2,
    &VentilationUnit::vocValueLowLS3,
    &VentilationUnit::vocValueMiddleLS1,
    &VentilationUnit::vocValueMiddleLS2,
    &VentilationUnit::vocValueMiddleLS3,
    &VentilationUnit::vocValueHighLS1,
    &VentilationUnit::vocValueHighLS2,
    &VentilationUnit::vocValueHighLS3,
    &VentilationUnit::humidityLimitLS2,
    &VentilationUnit::humidityLimitLS3,
    &VentilationUnit::airLevelShiftLS1,
    &VentilationUnit::airLevelShiftLS2,
    &VentilationUnit::continuousVentilationLevelLS3,
    &VentilationUnit::isVentilationLevelLS3Active,
    &VentilationUnit::timeprogramParaId,
    &VentilationUnit::timeprogramDamperParaId,
    &VentilationUnit::serviceContact,
    &VentilationUnit::serviceContactTelefon,
    &VentilationUnit::serviceContactEmail,
    &VentilationUnit::lueftungPause,
    &VentilationUnit::lueftungPauseRestlaufzeit,
    &VentilationUnit::resetDevice,
};

// Reads every text the screens would show, so that sanitizers see them built.
inline void touchUnit(const VentilationUnit &unit) {
    qsizetype length = 0;
    for (const auto field : requiredFields) {
        const std::optional<Variable> &variable = unit.*field;
        if (unit.isSupported && !variable)
            std::abort(); // a supported unit must be complete
        if (variable)
            length += variable->toText().size();
    }
    if (unit.deviceError)
        length += unit.deviceError->codeText.value_or(QString()).size();
    if (const auto *bypass = bypassSwitchingTemperatureOf(unit); bypass && *bypass)
        length += (*bypass)->toText().size();
    const TimeProgramLoads loads = timeProgramsToLoad(unit);
    if (loads.damperProgram && !loads.ventilationProgram)
        std::abort();
    if (unit.kind() == VentilationUnitKind::Vel20 && unit.hasAirDamper)
        std::abort();
    (void)isFirmwareUpdateNecessary(unit);
    (void)length;
}

// The record readers may refuse the same JSON only with MalformedDataError.
inline void readRecords(const nlohmann::json &value) {
    try {
        (void)Variable::fromJson(value);
    } catch (const MalformedDataError &) {
    }
    try {
        OpenCommand command = OpenCommand::fromJson(value);
        command.applyStatusReply(value);
        (void)ErrorHandling::handleCommandError(command.statusMessage);
    } catch (const MalformedDataError &) {
    }
    try {
        (void)Weekday::fromJson(0, value);
    } catch (const MalformedDataError &) {
    }
}

inline Outcome run(const std::uint8_t *data, std::size_t size) {
    nlohmann::json snapshot;
    try {
        snapshot = nlohmann::json::parse(data, data + size);
    } catch (const nlohmann::json::exception &) {
        return Outcome::NotJson;
    }
    readRecords(snapshot);

    static const QDateTime now(QDate(2024, 3, 1), QTime(10, 3, 0));
    std::shared_ptr<VentilationUnit> unit;
    try {
        unit = buildVentilationUnitFromSnapshot(snapshot, now);
    } catch (const CustomException &) {
        return Outcome::Rejected;
    }
    if (!unit)
        std::abort();
    touchUnit(*unit);
    if (unit->controlPanel && unit->controlPanel->deviceResetLT)
        (void)unit->controlPanel->deviceResetLT->toText();
    return Outcome::Unit;
}

} // namespace snapshot_harness
