#pragma once

#include "lists/selection_list.h"

#include <QList>

// The fixed choices of the pickers. list() gives what a picker offers (for some
// lists depending on the selected unit's equipment); displayList() gives every
// entry, so that any stored value can be labelled.

// The unit's operation mode.
class OperationModeList : public SelectionList {
public:
    using SelectionList::SelectionList;
    static QList<OperationModeList> list(const UnitEquipment &selectedUnit);
    static QList<OperationModeList> displayList();
};

// The chosen ventilation level.
class VentilationLevelList : public SelectionList {
public:
    using SelectionList::SelectionList;
    static QList<VentilationLevelList> list(const UnitEquipment &selectedUnit);
    static QList<VentilationLevelList> displayList();
};

// The value of a switch point of the ventilation-level time program.
class TimeSwitchOptionsList : public SelectionList {
public:
    using SelectionList::SelectionList;
    static QList<TimeSwitchOptionsList> list(const UnitEquipment &selectedUnit);
    static QList<TimeSwitchOptionsList> displayList();
};

// The value of a switch point of the air damper time program.
class DayNightOperationList : public SelectionList {
public:
    using SelectionList::SelectionList;
    static QList<DayNightOperationList> list();
    static QList<DayNightOperationList> displayList() { return list(); }
};

// The sensitivity of the air quality sensor.
class SensorSensitivityList : public SelectionList {
public:
    using SelectionList::SelectionList;
    static QList<SensorSensitivityList> list();
    static QList<SensorSensitivityList> displayList() { return list(); }
};

// Yes/no settings such as the intensive ventilation or the bypass state.
class ActiveInactiveList : public SelectionList {
public:
    using SelectionList::SelectionList;
    static QList<ActiveInactiveList> list();
    static QList<ActiveInactiveList> displayList() { return list(); }
};

// The ventilation pause in hours.
class LueftungPauseList : public SelectionList {
public:
    using SelectionList::SelectionList;
    static QList<LueftungPauseList> list();
    static QList<LueftungPauseList> displayList() { return list(); }
};

// The shift of the air volume of levels 1 and 2, in steps of 3 %.
class AirLevelShiftList : public SelectionList {
public:
    using SelectionList::SelectionList;
    static QList<AirLevelShiftList> list();
    static QList<AirLevelShiftList> displayList() { return list(); }
};

// The six switch points of a day.
class SwitchPointList : public SelectionList {
public:
    using SelectionList::SelectionList;
    static QList<SwitchPointList> list();
};

// The days of a time program, Sunday first.
class WeekdayList : public SelectionList {
public:
    using SelectionList::SelectionList;
    static QList<WeekdayList> list();
};
