#pragma once

// How well the heat exchanger works, from the three temperatures a unit reports: the
// supply-air temperature ratio. Pure functions, tested without a window.

#include "model/variable.h"

#include <QString>

#include <optional>

struct VentilationUnit;

namespace heatrecovery {

// The extract air must be at least this much warmer than the air entering the unit;
// below it the ratio divides by a small, noisy difference and says nothing.
inline constexpr double minimumDifferenceKelvin = 5.0;

// What the bypass does: an active bypass leads the air around the exchanger, so the
// temperatures no longer tell how well it works.
enum class Bypass { inactive, active, unknown };

// A temperature as a unit reports it: a whole number, a real, or a decimal text
// ("22.4", also with a comma); nullopt for no value or a text that is no number.
std::optional<double> temperatureOf(const std::optional<Variable> &variable);

// η = (T_supply − T_entering) / (T_extract − T_entering) in whole percent (halves away
// from zero), clamped to 0–100. Nothing when a temperature is missing, the bypass is not
// known to be inactive, or the extract air is less than 5 K warmer than the entering air.
std::optional<int> supplyAirTemperatureRatio(std::optional<double> entering, std::optional<double> supply,
                                             std::optional<double> extract, Bypass bypass);

// The bypass state of a unit: the "BypassZustand" value of the types that carry it
// (0 inactive, 1 active, anything else unknown); a unit without a bypass counts as
// inactive, one whose equipment word names a bypass it does not report as unknown.
Bypass bypassOf(const VentilationUnit &unit);

// The ratio of a unit from "TempLufteintritt", "TempZuluft", "TempAbluft" and its bypass.
std::optional<int> efficiencyPercent(const VentilationUnit &unit);

// The row's texts: "66 %" and the tooltip that says how the value is computed.
QString efficiencyText(int percent);
QString efficiencyTooltip();

} // namespace heatrecovery
