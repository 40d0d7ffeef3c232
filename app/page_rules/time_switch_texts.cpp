#include "time_switch_texts.h"

#include "generated/intl/l10n.h"
#include "lists/selection_lists.h"
#include "model/ventilation_unit.h"

namespace time_switch {

namespace {

template <class Entry> QList<SelectionList> plain(const QList<Entry> &entries) {
    return QList<SelectionList>(entries.begin(), entries.end());
}

} // namespace

QString timeRowText(int hour, int minute) {
    return QStringLiteral("%1:%2 Uhr")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'));
}

QString weekdayLabel(int day) {
    return labelForValue(WeekdayList::list(), day).value_or(QString());
}

QString weekdayPageTitle(bool editable) {
    return editable ? QStringLiteral("Bearbeite Schaltuhr") : QStringLiteral("Anzeige Schaltuhr");
}

QString switchPointPageTitle(int day, int switchPointIndex) {
    const QString label = weekdayLabel(day);
    if (label.isEmpty() || switchPointIndex < 0)
        return label;
    return label + QStringLiteral(" - Schaltpunkt ") + QString::number(switchPointIndex + 1);
}

QString destinationPageTitle(int sourceDay) {
    return weekdayLabel(sourceDay) + QStringLiteral(", kopieren nach");
}

QString valueRowLabel(bool ventilation) {
    return ventilation ? S().operationMode() : QStringLiteral("Zustand Zuluftklappe:");
}

QList<SelectionList> valueChoices(bool ventilation, const UnitEquipment &selectedUnit) {
    return ventilation ? plain(TimeSwitchOptionsList::list(selectedUnit))
                       : plain(DayNightOperationList::list());
}

QList<SelectionList> valueDisplayList(bool ventilation) {
    return ventilation ? plain(TimeSwitchOptionsList::displayList())
                       : plain(DayNightOperationList::displayList());
}

UnitEquipment equipmentOf(const VentilationUnit *unit) {
    UnitEquipment equipment;
    if (unit) {
        equipment.offModeUnavailable = unit->offModeUnavailable;
        equipment.hasVocSensor = unit->hasVocSensor;
    }
    return equipment;
}

} // namespace time_switch
