/*
 * Computes how much of the available warmth reaches the supply air, as a percentage from a unit's
 * reported temperatures. efficiencyPercent() reads the three temperatures and the bypass state and
 * feeds them to the ratio function. A missing or unreadable input travels through as an empty
 * optional, so doubt ends in no value rather than a wrong one.
 */
#include "heat_recovery.h"

#include "model/unit_types.h"

#include <algorithm>
#include <cmath>

namespace heatrecovery {

std::optional<double> temperatureOf(const std::optional<Variable> &variable) {
    if (!variable)
        return std::nullopt;
    if (const std::optional<double> number = variable->numberValue())
        return std::isfinite(*number) ? number : std::nullopt;
    const std::optional<QString> text = variable->textValue();
    if (!text)
        return std::nullopt;
    QString decimal = text->trimmed();
    decimal.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = decimal.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> supplyAirTemperatureRatio(std::optional<double> entering, std::optional<double> supply,
                                             std::optional<double> extract, Bypass bypass) {
    if (bypass != Bypass::inactive || !entering || !supply || !extract)
        return std::nullopt;
    const double difference = *extract - *entering;
    // Written as a negation so that a NaN difference is refused too; a plain "less than" would let
    // it pass.
    if (!(difference >= minimumDifferenceKelvin))
        return std::nullopt;
    const double ratio = (*supply - *entering) / difference;
    // Entering 5, supply 16 and extract 21 give 11 / 16 = 0.6875, hence 69. A supply of 22 would
    // give 106, which the clamp turns into 100.
    const long long percent = std::llround(ratio * 100.0);
    return int(std::clamp<long long>(percent, 0, 100));
}

Bypass bypassOf(const VentilationUnit &unit) {
    const std::optional<Variable> *state = bypassStateOf(unit);
    // Two levels of absence: a null pointer means there is no state value to look at, so the
    // equipment flag decides; an empty optional behind the pointer means the value has not been
    // reported.
    if (!state)
        return unit.hasBypass ? Bypass::unknown : Bypass::inactive;
    if (!*state)
        return Bypass::unknown;
    const std::optional<double> value = temperatureOf(*state);
    // An empty optional equals neither 0.0 nor 1.0, so an unreadable state falls through to
    // unknown.
    if (value == 0.0)
        return Bypass::inactive;
    if (value == 1.0)
        return Bypass::active;
    return Bypass::unknown;
}

std::optional<int> efficiencyPercent(const VentilationUnit &unit) {
    return supplyAirTemperatureRatio(temperatureOf(unit.temperatureAirInletDevice),
                                     temperatureOf(unit.temperatureSupplyAir),
                                     temperatureOf(unit.temperatureExhaustAir), bypassOf(unit));
}

QString efficiencyText(int percent) {
    return QString::number(percent) + QStringLiteral(" %");
}

QString efficiencyTooltip() {
    return QStringLiteral(
        "Temperaturverhältnis der Zuluft: (Zuluft − Lufteintritt Gerät) ÷ (Abluft − Lufteintritt Gerät). "
        "Wird nur angezeigt, wenn der Bypass inaktiv ist und die Abluft mindestens 5 K wärmer ist als "
        "die Luft am Lufteintritt des Geräts.");
}

} // namespace heatrecovery
