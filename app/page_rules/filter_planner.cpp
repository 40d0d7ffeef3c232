/*
 * Turns the unit list into sorted planner rows, and those rows into texts and calendar events.
 * entries() reads each unit's filter values and derives the due date from the remaining days and
 * the date passed in. The text functions and calendarEvents() then work on the finished rows
 * alone, so a value absent there shows as "unbekannt" or yields no event.
 */
#include "filter_planner.h"

#include "model/snapshot_mapping.h"

#include <algorithm>
#include <cmath>

namespace filterplanner {

namespace {

const QString unknownText = QStringLiteral("unbekannt");

// Numeric values are rounded, so 96.6 becomes 97. NaN, infinity and magnitudes above 1e9 are
// refused before llround, whose result is unspecified when the value does not fit. A variable
// without a numeric value is left to its own integer conversion.
std::optional<qint64> wholeNumberOf(const std::optional<Variable> &variable) {
    if (!variable)
        return std::nullopt;
    if (const std::optional<double> number = variable->numberValue()) {
        if (!std::isfinite(*number) || std::abs(*number) > 1e9)
            return std::nullopt;
        return qint64(std::llround(*number));
    }
    return variable->toDecimalInteger();
}

} // namespace

std::optional<qint64> remainingDaysOf(const VentilationUnit &unit) {
    if (!unit.isOnline || !unit.isSupported || isFirmwareUpdateNecessary(unit))
        return std::nullopt;
    const std::optional<qint64> days = wholeNumberOf(unit.remainingTermFilter);
    // A negative count is treated as unknown, whereas 0 is valid and means due today.
    if (!days || *days < 0)
        return std::nullopt;
    return days;
}

QList<Entry> entries(const QList<std::shared_ptr<VentilationUnit>> &units, const QDate &today) {
    QList<Entry> result;
    result.reserve(units.size());
    for (const std::shared_ptr<VentilationUnit> &unit : units) {
        // The guid identifies the row, breaks ties in the sort and forms the event UID, so a unit
        // without one gets no row.
        if (!unit || !unit->guid)
            continue;
        Entry entry;
        entry.guid = *unit->guid;
        entry.name = unit->nameLueftung ? unit->nameLueftung->toText() : QString();
        entry.filterLifeMonths = wholeNumberOf(unit->filterLife);
        entry.remainingDays = remainingDaysOf(*unit);
        // Due date and mark are set only together with the remaining days. With today at 1 March,
        // 14 days give 15 March and the mark; 15 days give 16 March without it.
        if (entry.remainingDays) {
            entry.dueDate = today.addDays(*entry.remainingDays);
            entry.dueSoon = *entry.remainingDays <= dueSoonDays;
        }
        result.append(std::move(entry));
    }
    std::stable_sort(result.begin(), result.end(), [](const Entry &a, const Entry &b) {
        // Once this test is passed, both rows are known or both unknown, so checking a alone is
        // enough before dereferencing both dates below.
        if (a.known() != b.known())
            return a.known();
        if (a.known() && *a.dueDate != *b.dueDate)
            return *a.dueDate < *b.dueDate;
        const int byName = a.name.localeAwareCompare(b.name);
        if (byName != 0)
            return byName < 0;
        // The guid settles equal dates and names, so the order of such rows does not depend on the
        // input order.
        return a.guid < b.guid;
    });
    return result;
}

QString remainingText(const Entry &entry) {
    if (!entry.remainingDays)
        return unknownText;
    return QString::number(*entry.remainingDays) +
           (*entry.remainingDays == 1 ? QStringLiteral(" Tag") : QStringLiteral(" Tage"));
}

QString filterLifeText(const Entry &entry) {
    if (!entry.filterLifeMonths)
        return unknownText;
    return QString::number(*entry.filterLifeMonths) +
           (*entry.filterLifeMonths == 1 ? QStringLiteral(" Monat") : QStringLiteral(" Monate"));
}

QString dueDateText(const Entry &entry) {
    return entry.dueDate ? entry.dueDate->toString(QStringLiteral("dd.MM.yyyy")) : unknownText;
}

// Built from the guid alone: when the due date moves, a later export still names the same event.
QString eventUid(qint64 guid) {
    return QStringLiteral("filterwechsel-%1@vel-ventaro").arg(guid);
}

QList<icalendar::AllDayEvent> calendarEvents(const QList<Entry> &entries) {
    QList<icalendar::AllDayEvent> events;
    for (const Entry &entry : entries) {
        if (!entry.dueDate)
            continue;
        QString description = QStringLiteral("Restlaufzeit Filter: ") + remainingText(entry);
        if (entry.filterLifeMonths)
            description += QStringLiteral("\nFilterstandzeit: ") + filterLifeText(entry);
        // The line break in the description is raw here; the calendar writer escapes it.
        events.append({eventUid(entry.guid), *entry.dueDate, QStringLiteral("Filterwechsel: ") + entry.name,
                       description});
    }
    return events;
}

} // namespace filterplanner
