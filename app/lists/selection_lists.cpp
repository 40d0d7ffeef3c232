/*
 * Builds the picker choices as pairs of label and value, anew on every call. Fixed lists are
 * written as rows that entries() filters by the unit's equipment and turns into the wanted list
 * class; the level shifts and switch points are computed in loops instead. The values are what
 * units store and commands carry, so they must stay as they are even when a label changes. Labels
 * from S are read at the time of the call, so a list that is kept also keeps the texts it was
 * built with.
 */
#include "lists/selection_lists.h"

#include "generated/intl/l10n.h"

#include <initializer_list>

namespace {

// Which units a row is offered to.
enum class OfferedWhen { always, offModeAvailable, hasVocSensor };

// The condition defaults to always, so a row names one only when some units must not be offered
// it.
struct Row {
    int value;
    QString label;
    OfferedWhen offeredWhen = OfferedWhen::always;
};

// offModeUnavailable is a negative flag and is turned round here. A default UnitEquipment
// therefore passes every condition and gets the full list.
bool isOffered(OfferedWhen condition, const UnitEquipment &unit) {
    switch (condition) {
    case OfferedWhen::always:
        return true;
    case OfferedWhen::offModeAvailable:
        return !unit.offModeUnavailable;
    case OfferedWhen::hasVocSensor:
        return unit.hasVocSensor;
    }
    // Reached only when a number outside the enumerators was cast to OfferedWhen; such a row is
    // offered.
    return true;
}

// All rows when no unit is given (display lists), else the rows offered to it.
template <class Entry>
QList<Entry> entries(std::initializer_list<Row> rows, const UnitEquipment *unit = nullptr) {
    QList<Entry> result;
    // Rows keep their order, and leaving one out does not renumber the others, because the value
    // is written in the row and not taken from its position.
    for (const Row &row : rows) {
        if (!unit || isOffered(row.offeredWhen, *unit))
            result.append(Entry(row.label, row.value));
    }
    return result;
}

// With every condition met the values are 0 to 3. For a unit with neither an off mode nor a VOC
// sensor only 1 (manual) and 3 (time program) remain.
template <class Entry> QList<Entry> operationModes(const UnitEquipment *unit) {
    const S s;
    return entries<Entry>({{0, s.off(), OfferedWhen::offModeAvailable},
                           {1, s.manual()},
                           {2, s.automatic(), OfferedWhen::hasVocSensor},
                           {3, s.timeProgram()}},
                          unit);
}

// The ventilation levels; the time switch options add "Automatik" as value 5.
template <class Entry> QList<Entry> ventilationLevels(const UnitEquipment *unit, bool withAutomatic) {
    const S s;
    QList<Entry> result = entries<Entry>({{0, s.off(), OfferedWhen::offModeAvailable},
                                          {1, s.basicVentilation()},
                                          {2, s.ventilationLevel1()},
                                          {3, s.ventilationLevel2()},
                                          {4, s.ventilationLevel3()}},
                                         unit);
    // Value 5 is filtered by the same unit and comes last. Without a VOC sensor the inner list is
    // empty, so nothing is appended and the result ends with level value 4.
    if (withAutomatic)
        result.append(entries<Entry>({{5, s.automatic(), OfferedWhen::hasVocSensor}}, unit));
    return result;
}

} // namespace

QList<OperationModeList> OperationModeList::list(const UnitEquipment &selectedUnit) {
    return operationModes<OperationModeList>(&selectedUnit);
}

// No unit means no filtering. A stored 2 can thus still be labelled for a unit without a VOC
// sensor, where list() has no entry for it.
QList<OperationModeList> OperationModeList::displayList() {
    return operationModes<OperationModeList>(nullptr);
}

QList<VentilationLevelList> VentilationLevelList::list(const UnitEquipment &selectedUnit) {
    return ventilationLevels<VentilationLevelList>(&selectedUnit, false);
}

QList<VentilationLevelList> VentilationLevelList::displayList() {
    return ventilationLevels<VentilationLevelList>(nullptr, false);
}

QList<TimeSwitchOptionsList> TimeSwitchOptionsList::list(const UnitEquipment &selectedUnit) {
    return ventilationLevels<TimeSwitchOptionsList>(&selectedUnit, true);
}

QList<TimeSwitchOptionsList> TimeSwitchOptionsList::displayList() {
    return ventilationLevels<TimeSwitchOptionsList>(nullptr, true);
}

QList<DayNightOperationList> DayNightOperationList::list() {
    return entries<DayNightOperationList>(
        {{0, QStringLiteral("Tagbetrieb")}, {1, QStringLiteral("Nachtbetrieb")}});
}

// The values start at 1, so labelForValue finds nothing for a stored 0.
QList<SensorSensitivityList> SensorSensitivityList::list() {
    const S s;
    return entries<SensorSensitivityList>({{1, s.low()}, {2, s.middle()}, {3, s.high()}});
}

QList<ActiveInactiveList> ActiveInactiveList::list() {
    const S s;
    return entries<ActiveInactiveList>({{0, s.inactive()}, {1, s.active()}});
}

// The value is the number of hours, with 0 for no pause.
QList<LueftungPauseList> LueftungPauseList::list() {
    return entries<LueftungPauseList>({{0, QStringLiteral("Inaktiv")},
                                       {1, QStringLiteral("1 Stunde")},
                                       {2, QStringLiteral("2 Stunden")},
                                       {3, QStringLiteral("3 Stunden")},
                                       {4, QStringLiteral("4 Stunden")}});
}

QList<AirLevelShiftList> AirLevelShiftList::list() {
    QList<AirLevelShiftList> result;
    // Gives 15 entries, lowest shift first. The entry stores the step and not the percentage: step
    // -7 is shown as -21 %, but -7 is what gets stored and sent.
    for (int value = -7; value <= 7; ++value) {
        const int percent = value * 3;
        // QString::number writes a minus itself, so only the plus has to be added. Zero counts as
        // positive here: -1 gives "-3%", 0 gives "+0%" and 7 gives "+21%".
        const QString sign = percent >= 0 ? QStringLiteral("+") : QString();
        result.append(AirLevelShiftList(sign + QString::number(percent) + QLatin1Char('%'), value));
    }
    return result;
}

QList<SwitchPointList> SwitchPointList::list() {
    QList<SwitchPointList> result;
    // Stored values count from 0 and labels from 1: value 0 is "Schaltpunkt 1" and value 5 is
    // "Schaltpunkt 6".
    for (int value = 0; value < 6; ++value)
        result.append(SwitchPointList(QStringLiteral("Schaltpunkt ") + QString::number(value + 1), value));
    return result;
}

// Sunday has the value 0 and Saturday 6. Qt's QDate::dayOfWeek() counts Monday as 1 and Sunday as
// 7, so a day from there needs "% 7" before it fits these values.
QList<WeekdayList> WeekdayList::list() {
    return entries<WeekdayList>({{0, QStringLiteral("Sonntag")},
                                 {1, QStringLiteral("Montag")},
                                 {2, QStringLiteral("Dienstag")},
                                 {3, QStringLiteral("Mittwoch")},
                                 {4, QStringLiteral("Donnerstag")},
                                 {5, QStringLiteral("Freitag")},
                                 {6, QStringLiteral("Samstag")}});
}
