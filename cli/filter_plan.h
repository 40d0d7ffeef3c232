#pragma once

#include "change_notifier/state_core.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The filter planner's table: when each unit's filters are due. Shared in meaning with
// the filter planner page; the two should become one model.
struct FilterPlanRow {
    qint64 guid = 0;
    QString name;
    std::optional<qint64> remainingDays;    // "remainingTermFilter"; none when the unit does not report it
    std::optional<qint64> filterLifeMonths; // "filterLife"
    std::optional<QDate> dueDate;           // today + remaining days
};

// One row per unit of the list, sorted by due date (earliest first); units whose due
// date is unknown come last. Units due on the same day, and those without a date, keep
// the order of the list.
QList<FilterPlanRow> filterPlan(const StateCore::UnitList &units, const QDate &today);
