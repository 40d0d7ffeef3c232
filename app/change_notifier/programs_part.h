#pragma once

#include "change_notifier/state_part.h"
#include "model/open_command.h"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QTime>
#include <QVariantList>

#include <memory>
#include <optional>

class CommandsPart;
class VariantRowsModel;

// The weekly time programs: loading a program, the editing state of the time switch
// pages (which program, day, switch point, copy source and destinations) and every
// edit. An edit is a command like any setting: it goes through the commands part's
// applyChanges (to the selected unit or to every unit selected for modification), and
// the local program changes only after the unit applied it. Several units are edited at
// the same day and switch point, always with the selected unit's content.
//
// An edit takes the program, day and switch point (and the content) when it starts and
// keeps them to the end, even when the pages change the selection meanwhile; a unit
// whose program lacks that day or switch point keeps its program as it is.
class ProgramsPart : public StatePart {
    Q_OBJECT
    Q_PROPERTY(bool isVentilationTimeProgram READ isVentilationTimeProgramFlag WRITE
                   setIsVentilationTimeProgram NOTIFY changed)
    // -1 while unset.
    Q_PROPERTY(int selectedWeekday READ selectedWeekdayOrNone NOTIFY changed)
    Q_PROPERTY(int selectedSwitchPointIndex READ selectedSwitchPointIndexOrNone NOTIFY changed)
    Q_PROPERTY(int selectedWeekdaySource READ selectedWeekdaySourceOrNone NOTIFY changed)
    Q_PROPERTY(QVariantList selectedWeekdayDestinations READ selectedWeekdayDestinationList NOTIFY changed)
    Q_PROPERTY(QString timeProgramErrorText READ timeProgramErrorText NOTIFY changed)
    // The selected unit has the program the pages work on (it loaded).
    Q_PROPERTY(bool hasSelectedProgram READ hasSelectedProgram NOTIFY changed)
    Q_PROPERTY(QString selectedSwitchPointValue READ getSelectedSwitchPointValueCurrentVentilationUnit NOTIFY
                   changed)
    Q_PROPERTY(
        int selectedSwitchPointHour READ getSelectedSwitchPointTimeHourCurrentVentilationUnit NOTIFY changed)
    Q_PROPERTY(int selectedSwitchPointMinute READ getSelectedSwitchPointTimeMinuteCurrentVentilationUnit
                   NOTIFY changed)
    // The seven days: index, label, isDestination (marked for the copy), isSource.
    Q_PROPERTY(QAbstractListModel *weekdays READ weekdays CONSTANT)
    // The selected day's switch points of the selected unit: index, label, active,
    // timeText ("06:30"), value, valueLabel, isNight (flap program: night operation).
    Q_PROPERTY(QAbstractListModel *switchPoints READ switchPoints CONSTANT)

public:
    using UnitPtr = StateCore::UnitPtr;

    // The edits are commands to units: they go through these parts.
    ProgramsPart(StateCore &core, CommandsPart &commands, QObject *parent = nullptr);
    ~ProgramsPart() override;

    // --- loading ------------------------------------------------------------------------------
    // Loads one program of the unit: seven days, or none (the reason is then in
    // timeProgramErrorText). A program the cloud could not read from the unit shows that
    // unit as offline.
    // (Units being built load theirs through time_program_loader.h.)
    QCoro::Task<std::optional<QList<Weekday>>> getTimeProgram(UnitPtr unit, int programNumber);

    const QString &timeProgramErrorText() const { return m_timeProgramErrorText; }

    // --- editing state ----------------------------------------------------------------------------
    std::optional<bool> isVentilationTimeProgram() const { return m_isVentilationTimeProgram; }
    std::optional<int> selectedWeekday() const { return m_selectedWeekday; }
    std::optional<int> selectedSwitchPointIndex() const { return m_selectedSwitchPointIndex; }
    std::optional<int> selectedWeekdaySource() const { return m_selectedWeekdaySource; }
    const QList<int> &selectedWeekdayDestinations() const { return m_selectedWeekdayDestinations; }

    // Which program the pages work on: the ventilation levels (true) or the air damper.
    Q_INVOKABLE void setIsVentilationTimeProgram(bool ventilation);
    // The day tapped on the weekday page.
    Q_INVOKABLE void setSelectedWeekday(int day);
    // The day page forgets the switch point whenever it is shown.
    Q_INVOKABLE void clearSelectedSwitchPointIndex();
    // A switch point tapped on the day page; an unused one is filled locally with the
    // current time and the first value the unit offers (nothing is sent).
    Q_INVOKABLE void setSelectedSwitchPointIndex(qint64 guid, int index);
    Q_INVOKABLE void setSelectedWeekdaySource(int day);
    // Marks a day as copy destination, or unmarks it; the source day cannot be marked.
    Q_INVOKABLE void setSelectedWeekdayDestination(int day);
    // Forgets the copy destinations and their marks (the destination page closed, another
    // program or unit is opened).
    void clearSelectedWeekdayDestinations();
    // The switch point page's switch point as it was when the user tapped it (an unused
    // one filled with the current time and the first offered value), with the changes the
    // unit applied since; a reload of the unit leaves it as it is. Nothing while no switch
    // point is selected.
    const std::optional<SwitchPoint> &editedSwitchPoint() const { return m_editedSwitchPoint; }

    // --- reading the selection ---------------------------------------------------------------------
    std::optional<Weekday> getSelectedTimeProgramWeekdayCurrentVentilationUnit() const;
    std::optional<Weekday> getSelectedTimeProgramWeekdayByGuid(qint64 guid) const;
    std::optional<SwitchPoint> getSelectedSwitchPointCurrentVentilationUnit() const;
    std::optional<SwitchPoint> getSelectedSwitchPointByGuid(qint64 guid) const;
    // Invalid when there is no selected switch point; hour and minute are then 0.
    QTime getSelectedSwitchPointTimeCurrentVentilationUnit() const;
    int getSelectedSwitchPointTimeHourCurrentVentilationUnit() const;
    int getSelectedSwitchPointTimeMinuteCurrentVentilationUnit() const;
    int getSelectedSwitchPointTimeHourByGuid(qint64 guid) const;
    int getSelectedSwitchPointTimeMinuteByGuid(qint64 guid) const;
    // The value as decimal text; "0" when there is no selected switch point.
    QString getSelectedSwitchPointValueCurrentVentilationUnit() const;
    QString getSelectedSwitchPointValueByGuid(qint64 guid) const;

    // --- the operations of one unit (with the selection as it is now) ---------------------------
    QCoro::Task<OpenCommand> setCommandSwitchValue(qint64 guid, QString valueText);
    void setSelectedSwitchPointValue(qint64 guid, QString valueText);
    QCoro::Task<OpenCommand> setCommandSwitchPointTime(qint64 guid, int hour, int minute);
    QCoro::Task<OpenCommand> setCommandResetSwitchPoint(qint64 guid, QString ignored);
    void resetSelectedSwitchPoint(qint64 guid, QString ignored);
    QCoro::Task<OpenCommand> setCommandCopyTimeSwitchTime(qint64 guid, QString ignored);
    void setCopyTimeSwitchTime(qint64 guid, QString ignored);

    // --- the edits the pages start (each inside the request wrapper) -----------------------------
    // The value picked on the switch point page.
    QCoro::Task<> changeSelectedSwitchPointValue(QString valueText);
    // The start time picked on the switch point page.
    QCoro::Task<> changeSelectedSwitchPointTime(int hour, int minute);
    // The confirmed delete: closes the confirmation dialog and the switch point page,
    // then clears the switch point (always sent, also when it is unused).
    QCoro::Task<> deleteSelectedSwitchPoint();
    // "Kopieren": copies the source day onto the marked days (always sent when a day is
    // marked); afterwards the marks and the source are cleared and the pages go back to
    // "/TimeSwitchSettingCopyPage", whatever the outcome.
    QCoro::Task<> copySelectedWeekday();

    Q_INVOKABLE void applySwitchPointValue(const QString &valueText);
    Q_INVOKABLE void applySwitchPointTime(int hour, int minute);
    Q_INVOKABLE void startDeleteSwitchPoint();
    Q_INVOKABLE void startCopyWeekday();

    // --- for QML ----------------------------------------------------------------------------------
    bool isVentilationTimeProgramFlag() const { return m_isVentilationTimeProgram.value_or(true); }
    int selectedWeekdayOrNone() const { return m_selectedWeekday.value_or(-1); }
    int selectedSwitchPointIndexOrNone() const { return m_selectedSwitchPointIndex.value_or(-1); }
    int selectedWeekdaySourceOrNone() const { return m_selectedWeekdaySource.value_or(-1); }
    QVariantList selectedWeekdayDestinationList() const;
    bool hasSelectedProgram() const;
    QAbstractListModel *weekdays() const;
    QAbstractListModel *switchPoints() const;

private:
    // What an edit works on, taken when it starts.
    struct ProgramEdit {
        bool ventilation = true;
        int day = 0;
        int switchPoint = 0;
        QTime time; // of the selected unit's switch point (midnight when it has none)
        int value = 0;
        bool active = false; // the selected unit's switch point is in use
    };
    struct CopyEdit {
        bool ventilation = true;
        QList<SwitchPoint> source;
        QList<int> destinations;
    };

    std::optional<ProgramEdit> captureEdit() const;
    std::optional<CopyEdit> captureCopy() const;
    const QList<Weekday> *selectedProgramOf(const VentilationUnit *unit) const;
    // The switch point an edit addresses in the unit's program; nullptr when the unit
    // has no such program, day or switch point.
    SwitchPoint *editedSwitchPoint(const UnitPtr &unit, const ProgramEdit &edit) const;
    const Weekday *selectedDayOf(const VentilationUnit *unit) const;
    const SwitchPoint *selectedSwitchPointOf(const VentilationUnit *unit) const;
    // The selected unit's switch point as the page shows it: the edited one.
    const SwitchPoint *shownSwitchPoint() const;
    // The edited switch point follows a change the selected unit applied.
    void followEdit(qint64 guid, const ProgramEdit &edit, int value, QTime time);
    void navigatorEntryRemoved(QObject *entry);
    void unmarkDaysOfSelectedUnit();
    void unmarkDaysOf(const UnitPtr &unit);
    // What was marked or tapped on one unit's pages ends when another unit is opened.
    void followCurrentUnit();
    // The point's value or time as text for the "already set" test; an unused or missing
    // switch point never counts as set.
    static QString valueIfUsed(const SwitchPoint *point);
    static QString timeIfUsed(const SwitchPoint *point);

    QCoro::Task<OpenCommand> sendSwitchPoint(qint64 guid, bool ventilation, int day, int index, int start,
                                             int value, bool active);
    QCoro::Task<OpenCommand> sendValue(qint64 guid, ProgramEdit edit, QString valueText);
    QCoro::Task<OpenCommand> sendCopy(qint64 guid, CopyEdit copy);
    void finishCopy();
    void mirrorValue(qint64 guid, const ProgramEdit &edit, const QString &valueText);
    void mirrorTime(qint64 guid, const ProgramEdit &edit, QTime time);
    void mirrorReset(qint64 guid, const ProgramEdit &edit);
    void mirrorCopy(qint64 guid, const CopyEdit &copy);
    QCoro::Task<> failInsideWrapper(QString text);
    void refreshModels() override;
    void resetForNewSession() override;

    CommandsPart &m_commands;
    QString m_timeProgramErrorText;
    std::optional<bool> m_isVentilationTimeProgram;
    std::optional<int> m_selectedWeekday;
    std::optional<int> m_selectedSwitchPointIndex;
    std::optional<int> m_selectedWeekdaySource;
    QList<int> m_selectedWeekdayDestinations;
    std::optional<SwitchPoint> m_editedSwitchPoint;
    // The unit whose pages are open, as the last notification found it: the destinations
    // and the edited switch point belong to it.
    std::optional<qint64> m_editedUnitGuid;
    std::unique_ptr<VariantRowsModel> m_weekdays;
    std::unique_ptr<VariantRowsModel> m_switchPoints;
};
