#pragma once

#include "lists/selection_list.h"

#include <QList>
#include <QString>

struct VentilationUnit;

// The texts and choices of the time switch pages, decided without a window.
namespace time_switch {

// The time row's text: two-digit hour and minute and " Uhr" ("07:05 Uhr").
QString timeRowText(int hour, int minute);
// The label of a day (0 Sunday ... 6 Saturday); empty for any other number.
QString weekdayLabel(int day);
// "Bearbeite Schaltuhr" for editing, "Anzeige Schaltuhr" for display.
QString weekdayPageTitle(bool editable);
// "Montag - Schaltpunkt 3" for day 1, switch point index 2; empty without a day.
QString switchPointPageTitle(int day, int switchPointIndex);
// "Montag, kopieren nach" for source day 1.
QString destinationPageTitle(int sourceDay);
// The value row of the switch point page: its label, what its picker offers and the
// labels of every stored value, for the ventilation program or the air damper program.
QString valueRowLabel(bool ventilation);
QList<SelectionList> valueChoices(bool ventilation, const UnitEquipment &selectedUnit);
QList<SelectionList> valueDisplayList(bool ventilation);

// The equipment of a unit that decides what the pickers offer (defaults without a unit).
UnitEquipment equipmentOf(const VentilationUnit *unit);

} // namespace time_switch
