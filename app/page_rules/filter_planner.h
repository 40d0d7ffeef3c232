#pragma once

// The filter planner: when each unit's filter is due, across all units of the user, and
// the calendar events of those dates. Pure functions over the unit list, tested without
// a window; the presenter binds them to the state object.

#include "icalendar_writer.h"
#include "model/ventilation_unit.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace filterplanner {

// A filter due within this many days (today included) is marked.
inline constexpr int dueSoonDays = 14;

struct Entry {
    qint64 guid = 0;
    QString name;
    std::optional<qint64> remainingDays;    // "RestlaufzeitFilterGeraet"
    std::optional<qint64> filterLifeMonths; // "FilterStandzeitGeraet"
    std::optional<QDate> dueDate;           // today + remaining days
    bool dueSoon = false;
    // The filter change can be confirmed: the unit is online and the app controls it.
    bool known() const { return dueDate.has_value(); }
    friend bool operator==(const Entry &, const Entry &) = default;
};

// The remaining filter days of a unit the planner can rely on: nothing for a unit that is
// offline (its value is old), not read completely, or one the app cannot control.
std::optional<qint64> remainingDaysOf(const VentilationUnit &unit);

// One entry per unit with a guid, sorted by due date (then name); units without the value
// last, by name.
QList<Entry> entries(const QList<std::shared_ptr<VentilationUnit>> &units, const QDate &today);

// The texts of a row: "97 Tage" ("1 Tag"), "6 Monate", "12.04.2027"; "unbekannt" when absent.
QString remainingText(const Entry &entry);
QString filterLifeText(const Entry &entry);
QString dueDateText(const Entry &entry);

// The calendar: one all-day event per unit with a due date, its UID stable per unit.
QString eventUid(qint64 guid);
QList<icalendar::AllDayEvent> calendarEvents(const QList<Entry> &entries);

} // namespace filterplanner
