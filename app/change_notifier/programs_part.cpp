/*
 * Keeps the user's editing state for a unit's two weekly programs (ventilation and damper) and
 * turns it into device commands and local updates. The pages first choose the program, weekday and
 * switch point; the edits then take a by-value snapshot with captureEdit or captureCopy and hand
 * it to CommandsPart::applyChanges. That snapshot is what is sent and what is written into the
 * local units, so a reload or a page change during the request cannot redirect an edit. The open
 * switch point and the ticked copy destinations are held here, apart from the unit, because a
 * reload may replace the unit object. Setters end in notifyListeners, and refreshModels rebuilds
 * both list models from this state.
 */
#include "change_notifier/programs_part.h"

#include "change_notifier/commands_part.h"
#include "change_notifier/time_program_edits.h"
#include "change_notifier/time_program_loader.h"
#include "change_notifier/variant_rows_model.h"
#include "controller/device_replies.h"
#include "controller/ventilation_unit_controller.h"
#include "exceptions/exceptions.h"
#include "foundation/routes.h"
#include "lists/selection_lists.h"
#include "model/malformed_data_error.h"
#include "model/number_text.h"
#include "navigation/navigator.h"
#include "platform/task_guard.h"

#include <QScopeGuard>

#include <limits>

namespace {

const QString noSwitchPointText = QStringLiteral("Es ist kein Schaltpunkt ausgewählt.");
const QString noSourceDayText = QStringLiteral("Es ist kein Tag zum Kopieren ausgewählt.");
const QString invalidTimeText = QStringLiteral("Die Uhrzeit ist ungültig.");
// What an unused switch point counts as in the "already set" test: no value or time text.
const QString unusedSwitchPoint = QStringLiteral("unbelegt");

// The co_return after the throw is never reached, but it makes this a coroutine: the exception is
// stored in the task and comes out where the task is awaited, not at the call. The text is taken
// by value so that it lives in the coroutine's own frame.
QCoro::Task<> failWith(QString text) {
    throw CustomException(text);
    co_return;
}

// Strict conversion of a value text. "12" gives 12; "abc" throws, and so does "3000000000", which
// fits a qint64 but exceeds the largest int.
int switchValueOf(const QString &text) {
    const std::optional<qint64> value = vel::parseDecimalInteger(text);
    // The range test has to come before the narrowing cast below, which would otherwise silently
    // produce a different number.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        throw MalformedDataError(QStringLiteral("Schaltpunkt: \"%1\" ist kein ganzzahliger Wert").arg(text));
    return int(*value);
}

// Minutes since midnight, the form in which a start time is sent: 06:30 becomes 6 * 60 + 30 = 390.
// Seconds are dropped.
int minutesOf(QTime time) {
    return time.hour() * 60 + time.minute();
}

// Returns a reference into the unit, so writing through it changes the unit itself. The optional
// may be empty, and callers test it before dereferencing.
std::optional<QList<Weekday>> &programOf(VentilationUnit &unit, bool ventilation) {
    return ventilation ? unit.timeProgram : unit.damperTimeProgram;
}

// The parameter number under which the device keeps the chosen program. A unit without that
// parameter throws here, before a request is made.
int programNumberOf(const VentilationUnit &unit, bool ventilation) {
    const std::optional<Variable> &parameter =
        ventilation ? unit.timeprogramParaId : unit.timeprogramDamperParaId;
    if (!parameter)
        throw MalformedDataError(QStringLiteral("Zeitprogramm: Parameter fehlt"));
    return parameter->description.paraId;
}

// Indexes count from 0 while the fallback label counts from 1: an index of 8 without a list entry
// reads "Schaltpunkt 9".
QString switchPointLabel(int index) {
    const QList<SwitchPointList> labels = SwitchPointList::list();
    return labelForValue(labels, index).value_or(QStringLiteral("Schaltpunkt %1").arg(index + 1));
}

} // namespace

ProgramsPart::ProgramsPart(StateCore &core, CommandsPart &commands, QObject *parent)
    : StatePart(core, parent)
    , m_commands(commands) {
    // The role names have to match the keys of the row maps built below. The function runs on each
    // refresh and reads the state of that moment, so the rows hold no state of their own.
    m_weekdays = std::make_unique<VariantRowsModel>(
        QByteArrayList{"index", "label", "isDestination", "isSource"}, [this] {
            const QList<Weekday> *program = selectedProgramOf(m_core.currentVentilationUnit().get());
            QList<QVariantMap> rows;
            for (const WeekdayList &entry : WeekdayList::list()) {
                // The marks are the copy's own list: a reload of the unit cannot take them.
                const bool marked = program && m_selectedWeekdayDestinations.contains(entry.value);
                // A weekday gets its row even when no program is loaded; it is then shown
                // unmarked. The source mark depends only on the chosen source day.
                rows.append({{QStringLiteral("index"), entry.value},
                             {QStringLiteral("label"), entry.label},
                             {QStringLiteral("isDestination"), marked},
                             {QStringLiteral("isSource"), m_selectedWeekdaySource == entry.value}});
            }
            return rows;
        });
    m_switchPoints = std::make_unique<VariantRowsModel>(
        QByteArrayList{"index", "label", "active", "timeText", "value", "valueLabel", "isNight"}, [this] {
            QList<QVariantMap> rows;
            // Works on a copy of the selected day of the current unit. Without a unit, program
            // kind, loaded program or weekday the list is empty.
            const std::optional<Weekday> day = getSelectedTimeProgramWeekdayCurrentVentilationUnit();
            if (!day)
                return rows;
            const bool ventilation = isVentilationTimeProgramFlag();
            for (const SwitchPoint &point : day->switchPoints) {
                // A missing value is shown as 0. The two programs give the same number different
                // meanings, so the label comes from a different list for each; a value without a
                // label shows an empty text.
                const int value = point.value.value_or(0);
                const std::optional<QString> valueLabel =
                    ventilation ? labelForValue(TimeSwitchOptionsList::displayList(), value)
                                : labelForValue(DayNightOperationList::displayList(), value);
                // isNight can be true only in the damper program, where a value other than 0
                // counts as night. In the ventilation program it stays false whatever the value
                // is.
                rows.append({{QStringLiteral("index"), point.index},
                             {QStringLiteral("label"), switchPointLabel(point.index)},
                             {QStringLiteral("active"), point.active.value_or(false)},
                             {QStringLiteral("timeText"), point.time.toString(QStringLiteral("HH:mm"))},
                             {QStringLiteral("value"), value},
                             {QStringLiteral("valueLabel"), valueLabel.value_or(QString())},
                             {QStringLiteral("isNight"), !ventilation && value != 0}});
            }
            return rows;
        });
    connect(&core.navigator(), &Navigator::entryRemoved, this, &ProgramsPart::navigatorEntryRemoved);
}

// Drops the pending edit when another unit becomes current. Units are compared by guid and not by
// pointer, since a reload puts a new object in place of the same unit and the edit must survive
// that.
void ProgramsPart::followCurrentUnit() {
    const UnitPtr &selected = m_core.currentVentilationUnit();
    const std::optional<qint64> guid = selected ? selected->guid : std::nullopt;
    if (guid == m_editedUnitGuid)
        return; // the same unit, perhaps reloaded
    // Inside the notification: the lists refresh right after, nobody is notified again.
    m_selectedWeekdayDestinations.clear();
    m_editedSwitchPoint.reset();
    // Needs the old guid, so it runs before the new one is stored. The former unit may be gone by
    // now; unmarkDaysOf accepts the null pointer.
    if (m_editedUnitGuid)
        unmarkDaysOf(m_core.unitByGuid(*m_editedUnitGuid));
    m_editedUnitGuid = guid;
}

void ProgramsPart::navigatorEntryRemoved(QObject *entry) {
    // The destinations belong to their page: leaving it without copying forgets them.
    const auto *page = qobject_cast<NavEntry *>(entry);
    if (page && page->name() == QLatin1String(routes::timeSwitchCopyDestinationPage) &&
        !m_selectedWeekdayDestinations.isEmpty())
        clearSelectedWeekdayDestinations();
}

ProgramsPart::~ProgramsPart() = default;

// Puts the whole selection back to "nothing chosen", so no weekday, switch point or mark of the
// last session can address a unit of the next one.
void ProgramsPart::resetForNewSession() {
    m_timeProgramErrorText.clear();
    m_isVentilationTimeProgram.reset();
    m_selectedWeekday.reset();
    m_selectedSwitchPointIndex.reset();
    m_selectedWeekdaySource.reset();
    m_selectedWeekdayDestinations.clear();
    m_editedSwitchPoint.reset();
    // Forgotten before the refresh: followCurrentUnit then has no former unit to unmark and simply
    // records the unit that is current now, if there is one.
    m_editedUnitGuid.reset();
    refreshModels();
}

void ProgramsPart::refreshModels() {
    // The edit follows the open unit before the lists show it.
    followCurrentUnit();
    m_weekdays->refresh();
    m_switchPoints->refresh();
}

QAbstractListModel *ProgramsPart::weekdays() const {
    return m_weekdays.get();
}

QAbstractListModel *ProgramsPart::switchPoints() const {
    return m_switchPoints.get();
}

// --- loading ------------------------------------------------------------------------------

QCoro::Task<std::optional<QList<Weekday>>> ProgramsPart::getTimeProgram(UnitPtr unit, int programNumber) {
    LoadedTimeProgram loaded =
        co_await loadTimeProgram(m_core, std::move(unit), programNumber, m_core.accessToken());
    // Overwritten by each load, so the text belongs to the load that finished last. Nothing is
    // notified here and the days are only returned; storing them in a unit is up to the caller.
    m_timeProgramErrorText = loaded.error;
    co_return loaded.days;
}

// --- editing state ----------------------------------------------------------------------------

void ProgramsPart::setIsVentilationTimeProgram(bool ventilation) {
    // Another program (or another unit's): nothing marked in the last one carries over.
    m_selectedWeekdayDestinations.clear();
    m_selectedWeekdaySource.reset();
    m_editedSwitchPoint.reset();
    m_isVentilationTimeProgram = ventilation;
    // Clears the marks in both programs of the unit, so the order relative to the assignment above
    // does not matter.
    unmarkDaysOfSelectedUnit();
    m_core.notifyListeners();
}

void ProgramsPart::setSelectedWeekday(int day) {
    m_selectedWeekday = day;
    m_core.notifyListeners();
}

// Index and edit copy go together. Without the index captureEdit returns nothing, and an edit
// started afterwards fails with noSwitchPointText.
void ProgramsPart::clearSelectedSwitchPointIndex() {
    m_selectedSwitchPointIndex.reset();
    m_editedSwitchPoint.reset();
    m_core.notifyListeners();
}

// Opens a switch point for editing. The point is looked up in the unit of the given guid, while
// the first value offered depends on the equipment of the current unit.
void ProgramsPart::setSelectedSwitchPointIndex(qint64 guid, int index) {
    m_selectedSwitchPointIndex = index;
    const UnitPtr unit = m_core.unitByGuid(guid);
    // captureEdit reads the index stored above, so the assignment has to come first. Only the
    // address in the result (program, day, switch point) is used here.
    const std::optional<ProgramEdit> edit = captureEdit();
    SwitchPoint *point = edit ? editedSwitchPoint(unit, *edit) : nullptr;
    if (point && !point->active.value_or(false)) {
        // An unused switch point starts at the current time with the first value the
        // selected unit offers; it stays unused until a value or a time is applied.
        const UnitPtr &selected = m_core.currentVentilationUnit();
        UnitEquipment equipment;
        if (selected) {
            equipment.offModeUnavailable = selected->offModeUnavailable;
            equipment.hasVocSensor = selected->hasVocSensor;
        }
        // QList::value returns a default-constructed entry for a missing position, so an empty
        // list does not lead to an access out of range.
        const int firstValue = TimeSwitchOptionsList::list(equipment).value(0).value;
        *point = SwitchPoint::initSwitchPoint(index, firstValue, m_core.now());
    }
    // The page edits this copy from now on, whatever a reload does to the unit.
    m_editedSwitchPoint = point ? std::optional<SwitchPoint>(*point) : std::nullopt;
    m_core.notifyListeners();
}

void ProgramsPart::setSelectedWeekdaySource(int day) {
    m_selectedWeekdaySource = day;
    m_core.notifyListeners();
}

// Toggles a day. With days 1 and 3 ticked, a call with 3 leaves only 1; a second call with 3
// appends it again. The list therefore keeps the order of ticking.
void ProgramsPart::setSelectedWeekdayDestination(int day) {
    // Copying a day onto itself changes nothing: the source is no destination.
    if (m_selectedWeekdaySource == day)
        return;
    const UnitPtr &selected = m_core.currentVentilationUnit();
    // Two levels of "nothing": the pointer is null when no unit or program kind is chosen, and the
    // optional behind it is empty when that program has not been loaded. Both are tested before
    // the day is looked up.
    std::optional<QList<Weekday>> *program =
        selected && m_isVentilationTimeProgram ? &programOf(*selected, *m_isVentilationTimeProgram) : nullptr;
    if (Weekday *weekday = program && *program ? dayOf(**program, day) : nullptr) {
        // The list decides (the unit's marks go with it): a reload may have replaced the
        // unit, and with it its marks, since the day was marked.
        const bool marked = !m_selectedWeekdayDestinations.contains(day);
        m_selectedWeekdayDestinations.removeAll(day);
        if (marked)
            m_selectedWeekdayDestinations.append(day);
        weekday->isSelected = marked;
    }
    m_core.notifyListeners();
}

// The list and the marks in the unit describe the same choice, so they are emptied together before
// the one notification.
void ProgramsPart::clearSelectedWeekdayDestinations() {
    m_selectedWeekdayDestinations.clear();
    unmarkDaysOfSelectedUnit();
    m_core.notifyListeners();
}

void ProgramsPart::unmarkDaysOfSelectedUnit() {
    unmarkDaysOf(m_core.currentVentilationUnit());
}

void ProgramsPart::unmarkDaysOf(const UnitPtr &unit) {
    if (!unit)
        return;
    // Goes through both programs, not just the selected one: the program kind may have changed
    // since a day was marked. A program that is not loaded is skipped.
    for (std::optional<QList<Weekday>> *program : {&unit->timeProgram, &unit->damperTimeProgram}) {
        if (*program) {
            for (Weekday &day : **program)
                day.isSelected = false;
        }
    }
}

// --- reading the selection ---------------------------------------------------------------------

const QList<Weekday> *ProgramsPart::selectedProgramOf(const VentilationUnit *unit) const {
    // Null means no unit, no program kind chosen or a program that is not loaded; callers treat
    // the three alike. The pointer returned leads into the unit and must not be kept across a
    // reload.
    if (!unit || !m_isVentilationTimeProgram)
        return nullptr;
    const std::optional<QList<Weekday>> &program =
        *m_isVentilationTimeProgram ? unit->timeProgram : unit->damperTimeProgram;
    return program ? &*program : nullptr;
}

// Reads the point stored in the unit and ignores the edit copy, which only shownSwitchPoint takes
// into account.
const SwitchPoint *ProgramsPart::selectedSwitchPointOf(const VentilationUnit *unit) const {
    const Weekday *day = selectedDayOf(unit);
    return day && m_selectedSwitchPointIndex ? switchPointOf(*day, *m_selectedSwitchPointIndex) : nullptr;
}

// Finds the point by the address captured in the edit, not by the present selection. A write that
// happens after the user has moved to another day still reaches the point that was edited.
SwitchPoint *ProgramsPart::editedSwitchPoint(const UnitPtr &unit, const ProgramEdit &edit) const {
    if (!unit)
        return nullptr;
    std::optional<QList<Weekday>> &program = programOf(*unit, edit.ventilation);
    Weekday *day = program ? dayOf(*program, edit.day) : nullptr;
    return day ? switchPointOf(*day, edit.switchPoint) : nullptr;
}

const Weekday *ProgramsPart::selectedDayOf(const VentilationUnit *unit) const {
    const QList<Weekday> *program = selectedProgramOf(unit);
    return program && m_selectedWeekday ? dayOf(*program, *m_selectedWeekday) : nullptr;
}

// Hands out a copy, so the caller may keep it while the unit is reloaded; changing it does not
// change the unit.
std::optional<Weekday> ProgramsPart::getSelectedTimeProgramWeekdayCurrentVentilationUnit() const {
    const Weekday *day = selectedDayOf(m_core.currentVentilationUnit().get());
    return day ? std::optional<Weekday>(*day) : std::nullopt;
}

std::optional<Weekday> ProgramsPart::getSelectedTimeProgramWeekdayByGuid(qint64 guid) const {
    const Weekday *day = selectedDayOf(m_core.unitByGuid(guid).get());
    return day ? std::optional<Weekday>(*day) : std::nullopt;
}

// The edit copy wins as long as it belongs to the selected index, which keeps the user's values on
// the page after a reload. With a copy for index 2 and index 3 selected, the point stored in the
// current unit is shown instead.
const SwitchPoint *ProgramsPart::shownSwitchPoint() const {
    if (m_editedSwitchPoint && m_selectedSwitchPointIndex &&
        m_editedSwitchPoint->index == *m_selectedSwitchPointIndex)
        return &*m_editedSwitchPoint;
    return selectedSwitchPointOf(m_core.currentVentilationUnit().get());
}

std::optional<SwitchPoint> ProgramsPart::getSelectedSwitchPointCurrentVentilationUnit() const {
    const SwitchPoint *point = shownSwitchPoint();
    return point ? std::optional<SwitchPoint>(*point) : std::nullopt;
}

std::optional<SwitchPoint> ProgramsPart::getSelectedSwitchPointByGuid(qint64 guid) const {
    const SwitchPoint *point = selectedSwitchPointOf(m_core.unitByGuid(guid).get());
    return point ? std::optional<SwitchPoint>(*point) : std::nullopt;
}

// Without a point the result is a null QTime, which is invalid. The hour and minute getters below
// turn that into 0, so midnight and "no time" look the same to their callers.
QTime ProgramsPart::getSelectedSwitchPointTimeCurrentVentilationUnit() const {
    const SwitchPoint *point = shownSwitchPoint();
    return point ? point->time : QTime();
}

int ProgramsPart::getSelectedSwitchPointTimeHourCurrentVentilationUnit() const {
    const QTime time = getSelectedSwitchPointTimeCurrentVentilationUnit();
    return time.isValid() ? time.hour() : 0;
}

int ProgramsPart::getSelectedSwitchPointTimeMinuteCurrentVentilationUnit() const {
    const QTime time = getSelectedSwitchPointTimeCurrentVentilationUnit();
    return time.isValid() ? time.minute() : 0;
}

// The ByGuid getters read what is stored in that unit, not the edit copy. For the unit being
// edited they can therefore differ from what the page shows.
int ProgramsPart::getSelectedSwitchPointTimeHourByGuid(qint64 guid) const {
    const SwitchPoint *point = selectedSwitchPointOf(m_core.unitByGuid(guid).get());
    return point && point->time.isValid() ? point->time.hour() : 0;
}

int ProgramsPart::getSelectedSwitchPointTimeMinuteByGuid(qint64 guid) const {
    const SwitchPoint *point = selectedSwitchPointOf(m_core.unitByGuid(guid).get());
    return point && point->time.isValid() ? point->time.minute() : 0;
}

QString ProgramsPart::getSelectedSwitchPointValueCurrentVentilationUnit() const {
    const SwitchPoint *point = shownSwitchPoint();
    return QString::number(point ? point->value.value_or(0) : 0);
}

QString ProgramsPart::getSelectedSwitchPointValueByGuid(qint64 guid) const {
    const SwitchPoint *point = selectedSwitchPointOf(m_core.unitByGuid(guid).get());
    return QString::number(point ? point->value.value_or(0) : 0);
}

// An unused point must not pass for one set to 0. If an unused point holding 0 reported "0",
// choosing the value 0 would look as if it were already set; "unbelegt" differs from any number
// text.
QString ProgramsPart::valueIfUsed(const SwitchPoint *point) {
    return point && point->active.value_or(false) ? QString::number(point->value.value_or(0))
                                                  : unusedSwitchPoint;
}

QString ProgramsPart::timeIfUsed(const SwitchPoint *point) {
    return point && point->active.value_or(false) ? point->time.toString(QStringLiteral("HH:mm"))
                                                  : unusedSwitchPoint;
}

// --- taking an edit's address and content ---------------------------------------------------------

std::optional<ProgramsPart::ProgramEdit> ProgramsPart::captureEdit() const {
    // All three parts of the address are needed. The point itself may be missing: the edit then
    // carries 00:00, value 0 and inactive.
    if (!m_isVentilationTimeProgram || !m_selectedWeekday || !m_selectedSwitchPointIndex)
        return std::nullopt;
    ProgramEdit edit;
    edit.ventilation = *m_isVentilationTimeProgram;
    edit.day = *m_selectedWeekday;
    edit.switchPoint = *m_selectedSwitchPointIndex;
    const SwitchPoint *point = shownSwitchPoint();
    // The content comes from the shown point, so the part the user is not changing (the time for a
    // new value, the value for a new time) is sent as the page displays it.
    edit.time = point && point->time.isValid() ? point->time : QTime(0, 0);
    edit.value = point ? point->value.value_or(0) : 0;
    edit.active = point && point->active.value_or(false);
    return edit;
}

std::optional<ProgramsPart::CopyEdit> ProgramsPart::captureCopy() const {
    const QList<Weekday> *program = selectedProgramOf(m_core.currentVentilationUnit().get());
    const Weekday *source =
        program && m_selectedWeekdaySource ? dayOf(*program, *m_selectedWeekdaySource) : nullptr;
    if (!source)
        return std::nullopt;
    // Dereferencing the program kind is allowed here, because a source day is found only through
    // selectedProgramOf, which returns null while the kind is unset. The destinations may be
    // empty; copySelectedWeekday tests that beforehand.
    return CopyEdit{*m_isVentilationTimeProgram, source->switchPoints, m_selectedWeekdayDestinations};
}

// --- sending --------------------------------------------------------------------------------------

QCoro::Task<OpenCommand> ProgramsPart::sendSwitchPoint(qint64 guid, bool ventilation, int day, int index,
                                                       int start, int value, bool active) {
    // Held in a local across the await, because the reply is interpreted with this unit's name and
    // a reload may meanwhile have put another object in its place.
    const UnitPtr unit = m_commands.requireUnit(guid);
    const int number = programNumberOf(*unit, ventilation);
    const HttpReply reply = co_await m_core.deviceClient().setTimeProgram(m_core.accessToken(), guid, number,
                                                                          day, index, start, value, active);
    co_return interpretCommandReply(reply, CommandsPart::displayNameOf(unit));
}

QCoro::Task<OpenCommand> ProgramsPart::sendValue(qint64 guid, ProgramEdit edit, QString valueText) {
    // Parsed before the request, so a malformed text throws without anything being sent. The
    // captured time goes along with the value, and the point is sent as active: setting a value
    // puts an unused point into use.
    const int value = switchValueOf(valueText);
    co_return co_await sendSwitchPoint(guid, edit.ventilation, edit.day, edit.switchPoint,
                                       minutesOf(edit.time), value, true);
}

QCoro::Task<OpenCommand> ProgramsPart::sendCopy(qint64 guid, CopyEdit copy) {
    const UnitPtr unit = m_commands.requireUnit(guid);
    const int number = programNumberOf(*unit, copy.ventilation);
    // One request carries the source day's points and all destination days. Both come from the
    // snapshot, so the body is not affected by ticks changed since.
    const QString body = copyTimeSwitchBody(copy.source, copy.destinations);
    qCDebug(lcState).noquote() << "log(body)" << body;
    const HttpReply reply =
        co_await m_core.deviceClient().setTimeProgramCustomBody(m_core.accessToken(), guid, number, body);
    co_return interpretCommandReply(reply, CommandsPart::displayNameOf(unit));
}

// Sends with the selection of the moment of the call. It neither updates the local unit nor
// compares old and new values; changeSelectedSwitchPointValue does both through applyChanges.
QCoro::Task<OpenCommand> ProgramsPart::setCommandSwitchValue(qint64 guid, QString valueText) {
    const std::optional<ProgramEdit> edit = captureEdit();
    if (!edit)
        throw CustomException(noSwitchPointText);
    co_return co_await sendValue(guid, *edit, valueText);
}

QCoro::Task<OpenCommand> ProgramsPart::setCommandSwitchPointTime(qint64 guid, int hour, int minute) {
    const std::optional<ProgramEdit> edit = captureEdit();
    if (!edit)
        throw CustomException(noSwitchPointText);
    // The hour and minute become minutes since midnight, 22:15 for example 1335, and the captured
    // value is sent along unchanged.
    co_return co_await sendSwitchPoint(guid, edit->ventilation, edit->day, edit->switchPoint,
                                       hour * 60 + minute, edit->value, true);
}

QCoro::Task<OpenCommand> ProgramsPart::setCommandResetSwitchPoint(qint64 guid, QString) {
    const std::optional<ProgramEdit> edit = captureEdit();
    if (!edit)
        throw CustomException(noSwitchPointText);
    // A point is cleared by sending start 0, value 0 and inactive. The text argument is not used.
    co_return co_await sendSwitchPoint(guid, edit->ventilation, edit->day, edit->switchPoint, 0, 0, false);
}

QCoro::Task<OpenCommand> ProgramsPart::setCommandCopyTimeSwitchTime(qint64 guid, QString) {
    const std::optional<CopyEdit> copy = captureCopy();
    if (!copy)
        throw CustomException(noSourceDayText);
    co_return co_await sendCopy(guid, *copy);
}

// --- the local copies -----------------------------------------------------------------------------

void ProgramsPart::mirrorValue(qint64 guid, const ProgramEdit &edit, const QString &valueText) {
    // Converted before the unit is touched: a malformed text throws and leaves both the stored
    // point and the edit copy as they were.
    const int value = switchValueOf(valueText);
    if (SwitchPoint *point = editedSwitchPoint(m_core.unitByGuid(guid), edit)) {
        // The unit holds what was written: the value with the selected unit's time (for
        // several units as for one, whose stored point a reload may have emptied).
        point->setTime(edit.time.hour(), edit.time.minute());
        point->value = value;
        point->active = true;
    }
    // Runs even if the unit has no such point (any more), so the open page still takes over the
    // new value.
    followEdit(guid, edit, value, edit.time);
    m_core.notifyListeners();
}

// Counterpart of mirrorValue: the new time is combined with the captured value, so the stored
// point matches the pair that sendSwitchPoint transmits.
void ProgramsPart::mirrorTime(qint64 guid, const ProgramEdit &edit, QTime time) {
    if (SwitchPoint *point = editedSwitchPoint(m_core.unitByGuid(guid), edit)) {
        // The time with the selected unit's value, as written.
        point->value = edit.value;
        point->setTime(time.hour(), time.minute());
        point->active = true;
    }
    followEdit(guid, edit, edit.value, time);
    m_core.notifyListeners();
}

// Carries an applied change into the edit copy, but only if the page still shows exactly that
// point: same unit, program, day and index. If an edit of day 2 is applied while day 3 is open,
// the copy stays untouched. For changes to several units, only the current one passes the test.
void ProgramsPart::followEdit(qint64 guid, const ProgramEdit &edit, int value, QTime time) {
    const UnitPtr &selected = m_core.currentVentilationUnit();
    if (!m_editedSwitchPoint || !selected || selected->guid != guid ||
        m_editedSwitchPoint->index != edit.switchPoint || m_selectedWeekday != edit.day ||
        m_isVentilationTimeProgram != edit.ventilation)
        return;
    m_editedSwitchPoint->value = value;
    m_editedSwitchPoint->setTime(time.hour(), time.minute());
    m_editedSwitchPoint->active = true;
}

void ProgramsPart::mirrorReset(qint64 guid, const ProgramEdit &edit) {
    if (SwitchPoint *point = editedSwitchPoint(m_core.unitByGuid(guid), edit))
        *point = SwitchPoint::resetSwitchPoint(edit.switchPoint);
    m_core.notifyListeners();
}

// Writes the captured points, not the source day as it is now, so the local days match the body
// that was sent. For several units, each one receives the same points.
void ProgramsPart::mirrorCopy(qint64 guid, const CopyEdit &copy) {
    const UnitPtr unit = m_core.unitByGuid(guid);
    std::optional<QList<Weekday>> *program = unit ? &programOf(*unit, copy.ventilation) : nullptr;
    if (program && *program) {
        for (const int destination : copy.destinations) {
            // Each day gets its own copy (QList copies on write).
            if (Weekday *day = dayOf(**program, destination))
                day->switchPoints = copy.source;
        }
        // Only the marks in the unit are removed here. The destination list stays until
        // finishCopy, after the command has ended.
        for (Weekday &day : **program)
            day.isSelected = false;
    }
    m_core.notifyListeners();
}

// Local change only, nothing is sent. Unlike the setCommand methods, these three do nothing when
// the selection is incomplete instead of throwing.
void ProgramsPart::setSelectedSwitchPointValue(qint64 guid, QString valueText) {
    if (const std::optional<ProgramEdit> edit = captureEdit())
        mirrorValue(guid, *edit, valueText);
}

void ProgramsPart::resetSelectedSwitchPoint(qint64 guid, QString) {
    if (const std::optional<ProgramEdit> edit = captureEdit())
        mirrorReset(guid, *edit);
}

void ProgramsPart::setCopyTimeSwitchTime(qint64 guid, QString) {
    if (const std::optional<CopyEdit> copy = captureCopy())
        mirrorCopy(guid, *copy);
}

// --- the edits the pages start ----------------------------------------------------------------------

QCoro::Task<> ProgramsPart::failInsideWrapper(QString text) {
    // Raises the error inside the loading wrapper, so a missing selection takes the same path as a
    // failed request. The lambda is not a coroutine itself; it passes a copy of the text to
    // failWith, which keeps it.
    co_await m_core.internetRequestLoading([text]() { return failWith(text); });
}

QCoro::Task<> ProgramsPart::changeSelectedSwitchPointValue(QString valueText) {
    const std::optional<ProgramEdit> captured = captureEdit();
    if (!captured) {
        co_await failInsideWrapper(noSwitchPointText);
        co_return;
    }
    // A plain copy for the lambdas, which capture it by value: they stay valid and keep addressing
    // this point however the selection changes while the commands run.
    const ProgramEdit edit = *captured;
    // The functions are, in order, the local write, the sending, the selected unit's present text
    // and the present text of a unit given by guid. The last two are compared with the new text.
    // The selected unit's text comes from the snapshot, that of a given unit from its stored
    // point.
    co_await m_commands.applyChanges(
        {
            [this, edit](qint64 guid, QString text) { mirrorValue(guid, edit, text); },
            [this, edit](qint64 guid, QString text) { return sendValue(guid, edit, std::move(text)); },
            [edit]() { return edit.active ? QString::number(edit.value) : unusedSwitchPoint; },
            [this, edit](qint64 guid) {
                return valueIfUsed(editedSwitchPoint(m_core.unitByGuid(guid), edit));
            },
        },
        valueText);
}

QCoro::Task<> ProgramsPart::changeSelectedSwitchPointTime(int hour, int minute) {
    const std::optional<ProgramEdit> captured = captureEdit();
    // Two failures share the branch, and the missing selection takes precedence in the message.
    // 24:00 is rejected, as QTime accepts hours from 0 to 23 only.
    if (!captured || !QTime::isValid(hour, minute, 0)) {
        co_await failInsideWrapper(captured ? invalidTimeText : noSwitchPointText);
        co_return;
    }
    const ProgramEdit edit = *captured;
    const QTime time(hour, minute);
    co_await m_commands.applyChanges(
        {
            [this, edit, time](qint64 guid, QString) { mirrorTime(guid, edit, time); },
            [this, edit, time](qint64 guid, QString) {
                return sendSwitchPoint(guid, edit.ventilation, edit.day, edit.switchPoint, minutesOf(time),
                                       edit.value, true);
            },
            [edit]() {
                // Has to use the same "HH:mm" format as timeIfUsed and the new text below, since
                // texts are compared: 7:05 is "07:05" in all three places.
                return edit.active ? edit.time.toString(QStringLiteral("HH:mm")) : unusedSwitchPoint;
            },
            [this, edit](qint64 guid) {
                return timeIfUsed(editedSwitchPoint(m_core.unitByGuid(guid), edit));
            },
        },
        time.toString(QStringLiteral("HH:mm")));
}

QCoro::Task<> ProgramsPart::deleteSelectedSwitchPoint() {
    // Taken before the pages close: the day page forgets the selected switch point.
    const std::optional<ProgramEdit> captured = captureEdit();
    m_core.navigator().pop(); // the confirmation dialog
    m_core.navigator().pop(); // the switch point page
    // The pages are closed in either case; a missing selection is reported only after that.
    if (!captured) {
        co_await failInsideWrapper(noSwitchPointText);
        co_return;
    }
    const ProgramEdit edit = *captured;
    // Getters that never match the new value: the clearing is always sent.
    co_await m_commands.applyChanges({
                                         [this, edit](qint64 guid, QString) { mirrorReset(guid, edit); },
                                         [this, edit](qint64 guid, QString) {
                                             return sendSwitchPoint(guid, edit.ventilation, edit.day,
                                                                    edit.switchPoint, 0, 0, false);
                                         },
                                         [] { return QStringLiteral("1"); },
                                         [](qint64) { return QStringLiteral("1"); },
                                     },
                                     QStringLiteral("0"));
}

QCoro::Task<> ProgramsPart::copySelectedWeekday() {
    // Stands before the guard below, so a call without destinations leaves the page open and the
    // chosen source day in place.
    if (m_selectedWeekdayDestinations.isEmpty())
        co_return;
    // Runs on every way out from here: after the commands, after the missing source message and
    // when an exception passes through. The snapshot taken below does not depend on the state it
    // clears.
    const auto finished = qScopeGuard([this] { finishCopy(); });
    const std::optional<CopyEdit> captured = captureCopy();
    if (!captured) {
        co_await failInsideWrapper(noSourceDayText);
        co_return;
    }
    const CopyEdit copy = *captured;
    // The constant texts "0" for the present state and "1" for the new one always differ, so the
    // copy is sent without comparing the days first.
    co_await m_commands.applyChanges({
                                         [this, copy](qint64 guid, QString) { mirrorCopy(guid, copy); },
                                         [this, copy](qint64 guid, QString) { return sendCopy(guid, copy); },
                                         [] { return QStringLiteral("0"); },
                                         [](qint64) { return QStringLiteral("0"); },
                                     },
                                     QStringLiteral("1"));
}

void ProgramsPart::finishCopy() {
    // Emptied before the pages are popped: navigatorEntryRemoved then finds no destinations and
    // does not send a notification of its own. The one at the end covers all the changes.
    m_selectedWeekdayDestinations.clear();
    unmarkDaysOfSelectedUnit();
    m_selectedWeekdaySource.reset();
    m_core.navigator().popUntil(QStringLiteral("/TimeSwitchSettingCopyPage"));
    m_core.notifyListeners();
}

// Returns without waiting for the device. QCoro tasks start running at the call, so the selection
// is captured before this method returns and the page may change it afterwards.
void ProgramsPart::applySwitchPointValue(const QString &valueText) {
    startGuarded(changeSelectedSwitchPointValue(valueText), "applySwitchPointValue");
}

void ProgramsPart::applySwitchPointTime(int hour, int minute) {
    startGuarded(changeSelectedSwitchPointTime(hour, minute), "applySwitchPointTime");
}

// The dialog and the switch point page are popped within this call, before the first wait; the
// clearing itself continues in the background.
void ProgramsPart::startDeleteSwitchPoint() {
    startGuarded(deleteSelectedSwitchPoint(), "startDeleteSwitchPoint");
}

void ProgramsPart::startCopyWeekday() {
    startGuarded(copySelectedWeekday(), "startCopyWeekday");
}

// --- for QML ----------------------------------------------------------------------------------

QVariantList ProgramsPart::selectedWeekdayDestinationList() const {
    QVariantList days;
    for (const int day : m_selectedWeekdayDestinations)
        days.append(day);
    return days;
}

// Also false while a program kind is chosen but the current unit's program has not been loaded.
bool ProgramsPart::hasSelectedProgram() const {
    return selectedProgramOf(m_core.currentVentilationUnit().get()) != nullptr;
}
