#pragma once

#include "model/board.h"
#include "model/unit_types.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// Turning a unit snapshot (the decoded body of "/api/Snapshot/<guid>") into a typed unit.
//
// How the state object builds a unit:
//   1. auto unit = buildVentilationUnitFromSnapshot(snapshot, QDateTime::currentDateTime());
//      This is the synchronous part of createVel20/createVel30/createVel50/createVelOra/
//      createUnknowVentilationUnit: type selection by product id, the unit parse and,
//      for product id 14676, the control panel and the unit behind it.
//   2. const TimeProgramLoads loads = timeProgramsToLoad(*unit);
//      For a supported unit: the ventilation program number and, unless it is a Vel20
//      or has no air damper, the damper program number. Nothing for an unsupported
//      unit (including every UnknowVentilationUnit).
//   3. Load those programs (asynchronously) and store them in unit->timeProgram and
//      unit->damperTimeProgram, then return the unit.
//
// Failures: only CustomException leaves buildVentilationUnitFromSnapshot, whatever the
// JSON holds. A missing required parameter does not fail: it gives a unit with
// isSupported == false that is filled as far as it was read.
std::shared_ptr<VentilationUnit> buildVentilationUnitFromSnapshot(const nlohmann::json &snapshot,
                                                                  const QDateTime &now);

struct TimeProgramLoads {
    std::optional<int> ventilationProgram; // paraId of timeprogramParaId
    std::optional<int> damperProgram;      // paraId of timeprogramDamperParaId
};
TimeProgramLoads timeProgramsToLoad(const VentilationUnit &unit);

// The lower-level steps, for callers that already know the type.
// Parses a snapshot as the given unit type (no product id check). Throws
// CustomException "Unerwarteter Fehler beim Auslesen der Gerätedaten. ..." for
// malformed data; a missing required parameter gives an unsupported unit.
std::shared_ptr<VentilationUnit>
parseVentilationUnitSnapshot(VentilationUnitKind kind, const nlohmann::json &snapshot, const QDateTime &now);
// Parses the control panel part of a panel snapshot. Throws
// SnapshotParameterMissingException when "DeviceResetLT" is missing and
// MalformedDataError for malformed data (including a missing "timeStamp" or "updateRate").
ControlPanelPNX2 parseControlPanelSnapshot(const nlohmann::json &snapshot, const QDateTime &now);

// "Vel-RT", "Vel30", "PN-X2", "Vel20", "VelOra" for the known ids, "" for any other.
QString getIdentificationByProductId(int productId);
QString getIdentificationByProductId(const std::optional<int> &productId);
// True for the ids of `productIds`.
bool checkIfProductIdIsKnown(int productId);

// A snapshot is recent unless its time stamp is earlier than `now` minus the whole
// minutes of `updateRate` (the fraction is dropped); no time stamp counts as recent.
bool computeIsOnline(const std::optional<QDateTime> &timeStamp, double updateRate, const QDateTime &now);

// A firmware version text with every "." and "V" removed, read as a decimal integer
// ("V1.27" gives 127); nullopt when absent or unreadable.
std::optional<qint64> firmwareVersionNumber(const std::optional<QString> &softwareVersion);

// True when the app cannot control the unit with its firmware: a Vel50 below V1.27,
// a Vel30 below V1.33, behind a PN-X2 panel a Vel20 below 1.35 or a VelOra below
// 3.54 with a panel below 1.44, any panel below 1.21, or an unsupported unit.
// A version that cannot be read counts as too old wherever a rule needs it.
bool isFirmwareUpdateNecessary(const VentilationUnit &unit);

// The unit's equipment word as a decimal integer; nullopt when absent or unreadable.
inline std::optional<qint64> featureWordOf(const VentilationUnit &unit) {
    return unit.featureWord ? unit.featureWord->toDecimalInteger() : std::nullopt;
}
