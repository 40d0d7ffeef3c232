/*
 * Feeds the page of current readings and keeps it fresh with a timer. stateChanged() condenses the
 * open unit into a snapshot, m_shown, and a row list, and signals only on a difference; the
 * getters for gauges and chart read that snapshot. The timer runs only while a refresh is wanted
 * and the page is on top, which followStack() decides whenever one of the two may have changed.
 * Each timeout starts an update of the unit's data.
 */
#include "current_values_presenter.h"

#include "change_notifier/change_provider.h"
#include "change_notifier/programs_part.h"
#include "change_notifier/state_core.h"
#include "change_notifier/units_part.h"
#include "foundation/routes.h"
#include "model/snapshot_mapping.h"
#include "navigation/logging.h"
#include "navigation/navigator.h"
#include "navigation/vel_info_dialogs.h"
#include "platform/delay.h"
#include "platform/task_guard.h"

#include <QLinearGradient>
#include <QtCharts/QBarSet>

#include <chrono>

// --- rows -------------------------------------------------------------------------------------

CurrentValueRowsModel::CurrentValueRowsModel(QObject *parent)
    : QAbstractListModel(parent) {}

// The list is flat, so a valid parent, meaning one of the rows, has no children.
int CurrentValueRowsModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CurrentValueRowsModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const unitpages::ValueRow &row = m_rows.at(index.row());
    switch (role) {
    case IdRole:
        return row.id;
    case LabelRole:
        return row.label;
    case TooltipRole:
        return row.tooltip;
    case ValueRole:
        return row.value;
    case ActionRole:
        return row.action;
    default:
        return {};
    }
}

QHash<int, QByteArray> CurrentValueRowsModel::roleNames() const {
    return {{IdRole, "rowId"},
            {LabelRole, "label"},
            {TooltipRole, "tooltip"},
            {ValueRole, "value"},
            {ActionRole, "action"}};
}

// Keeps the view's items alive where possible: with the same ids in the same order, only rows
// whose content differs are signalled. If ids a, b, c stay and only b has a new value, a single
// dataChanged for row 1 goes out. An added, removed or moved id resets the model.
void CurrentValueRowsModel::setRows(QList<unitpages::ValueRow> rows) {
    // The form with both end iterators also returns false for lists of different length, so the
    // loop below can index both lists alike.
    const bool sameRows = std::equal(rows.begin(), rows.end(), m_rows.begin(), m_rows.end(),
                                     [](const auto &a, const auto &b) { return a.id == b.id; });
    if (!sameRows) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i) == m_rows.at(i))
            continue;
        m_rows[i] = rows.at(i);
        emit dataChanged(index(i), index(i));
    }
}

// --- presenter --------------------------------------------------------------------------------

CurrentValuesPresenter::CurrentValuesPresenter(QObject *parent)
    : StatePresenter(parent)
    , m_rows(new CurrentValueRowsModel(this)) {
    connect(&m_refreshTimer, &QTimer::timeout, this, &CurrentValuesPresenter::tick);
    follow();
}

CurrentValuesPresenter::~CurrentValuesPresenter() {
    stopRefresh();
}

// Every new width emits windowWidthChanged, but the broader changed signal follows only when the
// width crosses the limit of wideWindow(). That is why wideWindow() is evaluated once before and
// once after the width is stored.
void CurrentValuesPresenter::setWindowWidth(double width) {
    if (width == m_windowWidth)
        return;
    const bool wasWide = wideWindow();
    m_windowWidth = width;
    emit windowWidthChanged();
    if (wasWide != wideWindow())
        emit changed();
}

// This and fanGaugesInOwnRow() compare one placement with two different values, so at most one of
// them is true; without a unit both are false.
bool CurrentValuesPresenter::fanGaugesInGaugeRow() const {
    return m_shown.hasUnit &&
           unitpages::fanGaugesPlacement(m_shown.expert, m_windowWidth) == unitpages::FanGauges::inGaugeRow;
}

bool CurrentValuesPresenter::fanGaugesInOwnRow() const {
    return m_shown.hasUnit &&
           unitpages::fanGaugesPlacement(m_shown.expert, m_windowWidth) == unitpages::FanGauges::ownRow;
}

QStringList CurrentValuesPresenter::temperatureLabels() const {
    QStringList labels;
    for (const unitpages::TemperatureColumn &column : m_shown.columns)
        labels << column.label;
    return labels;
}

// Walks the same columns in the same order as temperatureLabels(), so an index means the same
// column in both lists.
QVariantList CurrentValuesPresenter::temperatureValues() const {
    QVariantList values;
    for (const unitpages::TemperatureColumn &column : m_shown.columns)
        values << column.value;
    return values;
}

QVariantList CurrentValuesPresenter::axisTicks() const {
    QVariantList ticks;
    for (const double tick : unitpages::temperatureAxisTicks(axisMinimum(), axisMaximum()))
        ticks << QVariantMap{{QStringLiteral("value"), tick},
                             {QStringLiteral("label"), unitpages::temperatureAxisLabel(tick)}};
    return ticks;
}

// Without a unit the snapshot keeps its defaults apart from the expert flag, and the row list is
// emptied.
void CurrentValuesPresenter::stateChanged() {
    const StateCore::UnitPtr &unit = core().currentVentilationUnit();
    const User *user = core().currentUser();

    Shown shown;
    shown.expert = user && user->mode == 1;
    QList<unitpages::ValueRow> rows;
    if (unit) {
        // A variable that is unset or has no numeric value is shown as 0.
        auto number = [](const std::optional<Variable> &variable) {
            return variable ? variable->numberValue().value_or(0) : 0.0;
        };
        shown.hasUnit = true;
        shown.title = unit->nameLueftung ? unit->nameLueftung->toText() : QString();
        shown.updateNecessary = isFirmwareUpdateNecessary(*unit);
        shown.isSupported = unit->isSupported;
        shown.showVocGauge = unit->hasVocSensor;
        shown.vocValue = number(unit->vocValueInternal);
        shown.showHumidityGauge = unit->hasHumiditySensor;
        shown.humidityValue = unitpages::roundedHumidity(number(unit->internalRelativeAirHumidity));
        shown.supplyFanSpeed = number(unit->rotationalSpeedSupplyAir);
        shown.exhaustFanSpeed = number(unit->rotationalExhaustSupplyAir);
        shown.columns = unitpages::temperatureColumns(*unit);
        shown.identityLines = unitpages::controllerIdentityLines(*unit);
        shown.lastUpdateTime = unitpages::lastUpdateTime(unit->timeStamp);
        // While a firmware update is necessary the value rows stay empty; the other fields are
        // filled all the same.
        if (!shown.updateNecessary)
            rows = unitpages::valueRows(*unit, shown.expert);
    }
    // Done before the comparison because the rows are not part of the snapshot: a changed row
    // value reaches the view even when the rest is equal.
    m_rows->setRows(std::move(rows));
    if (shown == m_shown)
        return; // a notification about something else: nothing on this page changes
    m_shown = std::move(shown);
    emit changed();
}

// --- refresh ------------------------------------------------------------------------------------

QObject *CurrentValuesPresenter::navEntry() const {
    return m_entry;
}

// An object that is not a NavEntry becomes null through the cast, and isTopPage() then treats the
// page as being on top.
void CurrentValuesPresenter::setNavEntry(QObject *entry) {
    auto *navEntry = qobject_cast<NavEntry *>(entry);
    if (navEntry == m_entry)
        return;
    m_entry = navEntry;
    // Drops the connection made for the previous entry; otherwise followStack() would run twice
    // per stack change.
    disconnect(m_stackConnection);
    if (provider())
        m_stackConnection = connect(&core().navigator(), &Navigator::stackChanged, this,
                                    &CurrentValuesPresenter::followStack);
    // The new entry may already be covered or on top, so the timer is adjusted without waiting for
    // the next stack change.
    followStack();
}

bool CurrentValuesPresenter::isTopPage() const {
    if (!m_entry || !provider())
        return true;
    // Dialogs stand over the page without covering it: the page is on top under them.
    return core().navigator().topPage() == m_entry;
}

// Can be called again while running, to take over the unit's present update rate.
void CurrentValuesPresenter::startRefresh() {
    const StateCore::UnitPtr &unit = core().currentVentilationUnit();
    m_refreshPeriodMinutes = unitpages::refreshPeriodMinutes(unit ? unit->updateRate : 0);
    qCDebug(lcUi) << "config timer" << m_refreshPeriodMinutes;
    const auto period = scaledDelay(std::chrono::minutes(m_refreshPeriodMinutes));
    // At least 1 ms, because a QTimer with interval 0 fires on every pass of the event loop.
    m_refreshTimer.setInterval(int(std::max<qint64>(1, period.count())));
    m_refreshWanted = true;
    // followStack() acts only when the timer's state differs from the wanted one. Stopping first
    // makes it start the timer afresh and emit refreshChanged if the page is on top.
    m_refreshTimer.stop();
    followStack();
}

// Clearing the wish first keeps later stack changes from starting the timer again. A timer that is
// already paused is left without a signal.
void CurrentValuesPresenter::stopRefresh() {
    m_refreshWanted = false;
    if (!m_refreshTimer.isActive())
        return;
    m_refreshTimer.stop();
    qCDebug(lcUi) << "cancel timer current values";
    emit refreshChanged();
}

// The timer's own active state serves as the memory of what was last decided, so repeated calls
// change nothing. Resuming starts a full period: a page covered four minutes into a five-minute
// period waits five minutes again once uncovered.
void CurrentValuesPresenter::followStack() {
    const bool run = m_refreshWanted && isTopPage();
    if (run == m_refreshTimer.isActive())
        return;
    if (run) {
        m_refreshTimer.start();
    } else {
        m_refreshTimer.stop();
        qCDebug(lcUi) << "pause timer current values";
    }
    emit refreshChanged();
}

void CurrentValuesPresenter::tick() {
    refreshNow();
}

// A refresh skipped here is not queued or made up for; a later call has to start it.
void CurrentValuesPresenter::refreshNow() {
    // A refresh ends with the status ready: while another operation shows its loading
    // display, refreshing would end that display early.
    if (!provider() || core().isLoading() || !core().currentVentilationUnit())
        return;
    startGuarded(units().updateVentilationUnitData(), "refresh of the open unit");
}

// --- actions ------------------------------------------------------------------------------------

void CurrentValuesPresenter::openSettings() {
    // Judges by the snapshot, that is, by what the page currently shows.
    if (!m_shown.hasUnit || !m_shown.isSupported)
        return;
    core().navigator().push(QString::fromLatin1(routes::settingsPage));
}

void CurrentValuesPresenter::openTimeProgram(const QString &action) {
    const StateCore::UnitPtr &unit = core().currentVentilationUnit();
    if (!unit)
        return;
    // Any action other than "ventilationProgram" is treated as the damper program.
    const bool ventilation = action == QLatin1String("ventilationProgram");
    const bool loaded = ventilation ? unit->timeProgram.has_value() : unit->damperTimeProgram.has_value();
    if (!loaded) {
        startGuarded(VelTimeProgramLoadError::show(core().dialogs(), unit->timeProgramLoadError),
                     "time program load error dialog");
        return;
    }
    // Set before the push, so the choice between the two programs is in place by the time the page
    // is opened.
    provider()->programs()->setIsVentilationTimeProgram(ventilation);
    core().navigator().push(QStringLiteral("TimeSwitchWeekdayPage"),
                            QVariantMap{{QStringLiteral("editable"), false}});
}

bool CurrentValuesPresenter::categoryLabelsCollide(const QVariantList &labelWidths, double plotWidth) const {
    QList<double> widths;
    for (const QVariant &width : labelWidths)
        widths << width.toDouble();
    return unitpages::categoryLabelsCollide(widths, plotWidth);
}

void CurrentValuesPresenter::shadeColumns(QObject *barSet) const {
    // The argument arrives as a plain QObject; anything but a QBarSet is ignored.
    auto *set = qobject_cast<QBarSet *>(barSet);
    if (!set)
        return;
    // In the column's own box: light blue at the foot, red at the top.
    QLinearGradient gradient(0, 1, 0, 0);
    // Coordinates run from 0 to 1 within each drawn shape, with y pointing down, so the line from
    // y = 1 to y = 0 climbs from foot to top. A short column therefore shows the whole colour
    // range, not just its lower part.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, QColor(0x8F, 0xD3, 0xF4));
    gradient.setColorAt(0.55, QColor(0xF2, 0x9E, 0x8E));
    gradient.setColorAt(1, QColor(0xB2, 0x22, 0x22));
    set->setBrush(QBrush(gradient));
    set->setPen(Qt::NoPen);
}
