#include "unit_page_texts.h"

#include "foundation/routes.h"
#include "generated/intl/l10n.h"
#include "heat_recovery.h"
#include "lists/selection_lists.h"
#include "model/number_text.h"
#include "model/snapshot_mapping.h"
#include "model/unit_types.h"

#include <algorithm>
#include <cmath>

namespace unitpages {

namespace {

QString textOf(const std::optional<Variable> &variable) {
    return variable ? variable->toText() : QString();
}

QString textOf(const std::optional<QString> &text) {
    return text.value_or(QString());
}

std::optional<double> numberOf(const std::optional<Variable> &variable) {
    return variable ? variable->numberValue() : std::nullopt;
}

bool isDirectlyConnected(const VentilationUnit &unit) {
    return !unit.controlPanel.has_value();
}

QString identificationLine(const Board &board) {
    return textOf(board.identification) + QStringLiteral(" / ") + versionText(board.softwareVersion) +
           QStringLiteral(" / ") + textOf(board.serialNumber);
}

QString minutesText(double minutes) {
    return QString::number(std::llround(minutes)) + QStringLiteral(" Minuten");
}

} // namespace

QString lastUpdateTime(const std::optional<QDateTime> &timeStamp) {
    if (!timeStamp || !timeStamp->isValid())
        return QStringLiteral("unbekannt");
    return timeStamp->toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString versionText(const std::optional<QString> &softwareVersion) {
    const QString version = textOf(softwareVersion);
    return version.startsWith(QLatin1Char('V')) ? version : QStringLiteral("V") + version;
}

// --- a unit the app cannot control --------------------------------------------------------------

QStringList updateNecessaryIdentificationLines(const VentilationUnit &unit) {
    if (isDirectlyConnected(unit))
        return {identificationLine(unit)};
    return {identificationLine(*unit.controlPanel), identificationLine(unit)};
}

QString updateNecessaryMessage(const VentilationUnit &unit) {
    if ((unit.productId && checkIfProductIdIsKnown(*unit.productId)) || isDirectlyConnected(unit))
        return QStringLiteral(
            "Es ist ein Firmware Update auf der Steuerung/Bedienteil notwendig, um das Gerät über "
            "die App steuern zu können. Wenden Sie sich bitte an ihren ");
    return QStringLiteral("Bedienteil ist mit unbekanntem Produkt verbunden, Produkt-Id: ") +
           (unit.productId ? QString::number(*unit.productId) : QString()) +
           QStringLiteral(
               ". Besteht eine fehlerfreie Kommunikation zwischen Bedieneinheit und Lüftungsgerät, ist "
               "ein Firmware Update auf der Steuerung/Bedienteil notwendig, um das Gerät über die App "
               "steuern zu können oder das verbundene Lüftungsgerät unterstützt keine App Funktion. "
               "Wenden Sie sich bitte an ihren ");
}

// --- the red banners at the bottom of the unit pages --------------------------------------------

QString deviceErrorBannerText(const VentilationUnit &unit) {
    if (!unit.deviceError)
        return QString();
    return QStringLiteral("Fehler ") + unit.deviceError->codeText.value_or(QString()) + QStringLiteral(": ") +
           unit.deviceError->shortDescription.value_or(QString());
}

QList<StatusBanner> statusBanners(const VentilationUnit &unit, bool multiSelectionRunning) {
    QList<StatusBanner> banners;
    if (multiSelectionRunning)
        return banners;
    if (!unit.isOnline)
        banners.append({QStringLiteral("dataNotUpToDate"), QStringLiteral("Daten sind nicht aktuell."),
                        QString::fromLatin1(routes::dataNotUpToDatePage)});
    if (numberOf(unit.filterMessage) == 1.0)
        banners.append({QStringLiteral("filterMessage"),
                        QStringLiteral("Filtermeldung: Die Filter sollten getauscht werden."),
                        QString::fromLatin1(routes::filterMessagePage)});
    if (unit.deviceError)
        banners.append({QStringLiteral("deviceError"), deviceErrorBannerText(unit),
                        QString::fromLatin1(routes::deviceErrorPage)});
    return banners;
}

// --- the current values page ---------------------------------------------------------------------

int refreshPeriodMinutes(double updateRate) {
    if (!std::isfinite(updateRate))
        return 1;
    const double rounded = std::round(std::min(updateRate, 24.0 * 60.0)); // halves away from zero
    return std::max(1, int(rounded));
}

QList<ValueRow> valueRows(const VentilationUnit &unit, bool expert) {
    const S &s = S::of();
    QList<ValueRow> rows;
    rows.append({QStringLiteral("operationMode"), s.operationMode(), s.operationModeDesc(),
                 labelForVariable(OperationModeList::displayList(), unit.operationMode), QString()});
    rows.append({QStringLiteral("ventilationLevel"), s.actVentilationLevel(), s.actVentilationLevelDesc(),
                 labelForVariable(VentilationLevelList::displayList(), unit.ventilationLevel), QString()});
    if (expert)
        rows.append({QStringLiteral("filterLife"), s.filterLife(), s.filterLifeDesc(),
                     unit.filterLife ? textOf(unit.filterLife) + QLatin1Char(' ') + s.months() : QString(),
                     QString()});
    rows.append({QStringLiteral("remainingFilterLife"), s.remainingFilterLife(),
                 QStringLiteral("Gibt an, wann die Filter das nächste Mal gewechselt werden müssen."),
                 unit.remainingTermFilter ? textOf(unit.remainingTermFilter) + QLatin1Char(' ') + s.days()
                                          : QString(),
                 QString()});
    if (expert && unit.hasBypass) {
        const std::optional<Variable> *bypassState = bypassStateOf(unit);
        rows.append(
            {QStringLiteral("bypass"), s.bypass() + QLatin1Char(':'), s.bypassDesc(),
             bypassState ? labelForVariable(ActiveInactiveList::displayList(), *bypassState) : QString(),
             QString()});
    }
    if (const std::optional<int> efficiency = heatrecovery::efficiencyPercent(unit))
        rows.append({QStringLiteral("heatRecovery"), QStringLiteral("Wärmerückgewinnung:"),
                     heatrecovery::efficiencyTooltip(), heatrecovery::efficiencyText(*efficiency),
                     QString()});
    const double pauseMinutes = numberOf(unit.lueftungPauseRestlaufzeit).value_or(0);
    if (expert && pauseMinutes != 0)
        rows.append({QStringLiteral("pauseRemaining"), QStringLiteral("Restzeit Lüftung Pause:"),
                     QStringLiteral("Gibt an wie lange sich die Lüftung noch in Pause befindet."),
                     minutesText(pauseMinutes), QString()});
    if (expert && unit.stosslueftungRestdauer && numberOf(unit.stosslueftungRestdauer).value_or(0) != 0)
        rows.append({QStringLiteral("intensiveRemaining"), QStringLiteral("Restlaufzeit Intensivlüftung:"),
                     QStringLiteral("Gibt an wie lange die Intensivlüftung (LS3) noch aktiv ist."),
                     textOf(unit.stosslueftungRestdauer) + QStringLiteral(" Minuten"), QString()});
    if (expert && numberOf(unit.operationMode) == 3.0)
        rows.append({QStringLiteral("timeProgram"), s.timeProgram() + QStringLiteral(": "),
                     s.timeProgramDesc(),
                     labelForValue(ActiveInactiveList::displayList(), 1).value_or(QString()),
                     QStringLiteral("ventilationProgram")});
    if (expert && unit.hasAirDamper)
        rows.append({QStringLiteral("airDamper"), s.airDamperState(), s.airDamperStateDesc(),
                     labelForVariable(DayNightOperationList::displayList(), unit.airDamperState),
                     QStringLiteral("damperProgram")});
    return rows;
}

bool isWideWindow(double width) {
    return width > 1000;
}

FanGauges fanGaugesPlacement(bool expert, double windowWidth) {
    if (!expert)
        return FanGauges::hidden;
    return isWideWindow(windowWidth) ? FanGauges::inGaugeRow : FanGauges::ownRow;
}

double roundedHumidity(double value) {
    return std::round(value * 10.0) / 10.0;
}

QString circleGaugeText(double value, const QString &unitText) {
    return vel::realToText(value) + QLatin1Char(' ') + unitText;
}

QString fanGaugeText(double value) {
    return QString::number(std::llround(value)) + QStringLiteral(" rpm");
}

QList<TemperatureColumn> temperatureColumns(const VentilationUnit &unit) {
    const S &s = S::of();
    QList<TemperatureColumn> columns;
    auto add = [&columns](const QString &label, const std::optional<Variable> &variable) {
        if (const std::optional<double> value = numberOf(variable))
            columns.append({label, *value});
    };
    if (unit.hasRoomTemperatureSensor)
        add(s.room(), unit.temperatureRoom);
    if (unit.hasOutdoorAirSensor && unit.kind() == VentilationUnitKind::Vel50)
        add(s.outdoorAir(), static_cast<const Vel50 &>(unit).temperatureOutdoorAir);
    add(s.airInletDevice(), unit.temperatureAirInletDevice);
    if (unit.identification != QStringLiteral("Vel20"))
        add(QStringLiteral("Zuluft"), unit.temperatureSupplyAir);
    add(QStringLiteral("Abluft"), unit.temperatureExhaustAir);
    return columns;
}

double temperatureAxisMinimum(const QList<TemperatureColumn> &columns) {
    double lowest = 0;
    for (const TemperatureColumn &column : columns)
        lowest = std::min(lowest, column.value);
    return lowest < 0 ? lowest - 5 : 0;
}

double temperatureAxisMaximum(const QList<TemperatureColumn> &columns) {
    double highest = 0;
    for (const TemperatureColumn &column : columns)
        highest = std::max(highest, column.value);
    const double top = std::ceil((highest + 5) / 5) * 5;
    return std::max(top, temperatureAxisMinimum(columns) + 10);
}

QList<double> temperatureAxisTicks(double minimum, double maximum) {
    QList<double> ticks;
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || maximum <= minimum)
        return ticks;
    const double step = maximum - minimum > 60 ? 10 : 5;
    for (double tick = std::ceil(minimum / step) * step; tick <= maximum + 1e-9; tick += step)
        ticks.append(tick == 0 ? 0 : tick); // no "-0"
    return ticks;
}

QString temperatureAxisLabel(double value) {
    return QString::number(std::llround(value)) + QStringLiteral("°C");
}

bool categoryLabelsCollide(const QList<double> &labelWidths, double plotWidth) {
    if (labelWidths.isEmpty() || plotWidth <= 0)
        return false;
    const double widest = *std::max_element(labelWidths.begin(), labelWidths.end());
    constexpr double room = 12; // the gap a reader needs between two labels
    return widest + room > plotWidth / labelWidths.size();
}

QStringList controllerIdentityLines(const VentilationUnit &unit) {
    if (isDirectlyConnected(unit))
        return {QStringLiteral("Steuerungstyp: ") + textOf(unit.identification),
                QStringLiteral("Software Version: ") + textOf(unit.softwareVersion),
                QStringLiteral("Seriennummer: ") + textOf(unit.serialNumber)};
    const ControlPanelPNX2 &panel = *unit.controlPanel;
    return {textOf(unit.identification) + QStringLiteral(": Software: ") + versionText(unit.softwareVersion),
            textOf(panel.identification) + QStringLiteral(": Software: ") +
                versionText(panel.softwareVersion) + QStringLiteral(", SN: ") + textOf(panel.serialNumber)};
}

} // namespace unitpages
