#pragma once

// What the unit pages show, worked out from a unit alone: the rows of the current values
// page, its gauges, temperature columns and identity lines, the text block of a unit that
// needs a firmware update, and the red status banners. Pure functions, so the conditions
// are tested without a window; the presenters only bind them to the state object, and the
// CLI prints the same rows. No QML here: the app registers StatusBanner as "statusBanner".

#include "model/ventilation_unit.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace unitpages {

// "dd.MM.yyyy HH:mm" of a snapshot time; "unbekannt" when the unit never reported one.
QString lastUpdateTime(const std::optional<QDateTime> &timeStamp);

// A firmware version as the pages write it: "V" and the version, without doubling a
// "V" the version already carries ("1.35" and "V1.35" both give "V1.35").
QString versionText(const std::optional<QString> &softwareVersion);

// --- a unit the app cannot control --------------------------------------------------------------

// The identification lines of the update-necessary block: the panel's line first when the
// unit is reached through a control panel, then the unit's ("Vel-RT / V1.26 / VRT10102").
QStringList updateNecessaryIdentificationLines(const VentilationUnit &unit);

// The text before the underlined "Servicekontakt.": the firmware text for a known product
// (or a directly connected unit), else the text naming the unknown product id.
QString updateNecessaryMessage(const VentilationUnit &unit);
inline QString serviceContactLinkText() {
    return QStringLiteral("Servicekontakt.");
}

// --- the red banners at the bottom of the unit pages --------------------------------------------

struct StatusBanner {
    Q_GADGET
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString route MEMBER route)

public:
    QString kind; // "dataNotUpToDate", "filterMessage", "deviceError"
    QString text;
    QString route; // the page a tap opens
    friend bool operator==(const StatusBanner &, const StatusBanner &) = default;
};

// The banners of a unit, in their order; none while a multi-selection runs.
QList<StatusBanner> statusBanners(const VentilationUnit &unit, bool multiSelectionRunning);

// The error line of a banner: "Fehler 6.1: <short description>".
QString deviceErrorBannerText(const VentilationUnit &unit);

// --- the current values page ---------------------------------------------------------------------

// The refresh period: the unit's update rate rounded to whole minutes (halves away from
// zero), at least one minute (units that report no rate would otherwise refresh in a
// tight loop).
int refreshPeriodMinutes(double updateRate);

// One value row: label with tooltip on the left, the value on the right. A row with an
// action is tappable and shows an arrow.
struct ValueRow {
    QString id;
    QString label;
    QString tooltip;
    QString value;
    QString action; // "", "ventilationProgram", "damperProgram"
    friend bool operator==(const ValueRow &, const ValueRow &) = default;
};

// The value rows of the page, top to bottom, for a standard (expert false) or expert user.
QList<ValueRow> valueRows(const VentilationUnit &unit, bool expert);

// Where the fan speed gauges stand: in the gauge row of a wide window, in their own row
// under the chart otherwise, and nowhere for a standard user.
enum class FanGauges { hidden, inGaugeRow, ownRow };
// Wide means wider than 1000 logical pixels; a window of exactly 1000 counts as narrow,
// so the gauges always stand somewhere.
bool isWideWindow(double width);
FanGauges fanGaugesPlacement(bool expert, double windowWidth);

// The centre text of the circle gauges: the value as a real number and the unit
// ("720.0 ppm"); humidity rounded to one decimal first ("45.3 %").
QString circleGaugeText(double value, const QString &unitText);
double roundedHumidity(double value);
// The centre text of a fan gauge: the speed rounded to a whole number and " rpm".
QString fanGaugeText(double value);

struct TemperatureColumn {
    QString label;
    double value = 0;
    friend bool operator==(const TemperatureColumn &, const TemperatureColumn &) = default;
};

// The columns of the temperature chart, in their order; a column whose value the unit
// does not carry is left out.
QList<TemperatureColumn> temperatureColumns(const VentilationUnit &unit);
// The value axis starts at 0 unless a value is below 0; then 5 below the lowest value.
double temperatureAxisMinimum(const QList<TemperatureColumn> &columns);
// The top of the value axis: the next multiple of 5 at least 5 above the highest value,
// so the value labels over the columns stay inside the chart.
double temperatureAxisMaximum(const QList<TemperatureColumn> &columns);
// The values the value axis labels ("21°C"): the multiples of 5 from the bottom to the top
// of the axis (of 10 when the axis spans more than 60 degrees).
QList<double> temperatureAxisTicks(double minimum, double maximum);
// The label of a tick: the whole number and "°C".
QString temperatureAxisLabel(double value);
// The category labels are turned by 45 degrees when the widest one (plus a little room)
// does not fit into its column's share of the plot width.
bool categoryLabelsCollide(const QList<double> &labelWidths, double plotWidth);

// The controller's identity, centred under the chart: three lines for a directly connected
// unit, the unit's and the panel's line for a unit behind a control panel.
QStringList controllerIdentityLines(const VentilationUnit &unit);

} // namespace unitpages
