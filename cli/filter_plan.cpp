/*
 * Derives a due date for each unit from the days its filters have left, then sorts the finished
 * rows by that date. The day counted from is passed in and not read from the clock, so the same
 * input gives the same plan. Numbers are first brought to whole values, and one that cannot be
 * read stays absent instead of becoming 0, which would look like a filter due today.
 */
#include "filter_plan.h"

#include "model/ventilation_unit.h"

#include <algorithm>
#include <cmath>

namespace {

// Whole days or months; a real value counts by its whole part.
std::optional<qint64> wholeNumber(const std::optional<Variable> &variable) {
    const std::optional<double> number = variable ? variable->numberValue() : std::nullopt;
    // A variable without a numeric value gets a second try as a decimal integer; an unset one
    // gives nothing.
    if (!number)
        return variable ? variable->toDecimalInteger() : std::nullopt;
    // Converting NaN or infinity to an integer is undefined, so these count as unknown. Finite
    // values are cut towards zero: 12.9 gives 12, -0.5 gives 0.
    if (!std::isfinite(*number))
        return std::nullopt;
    return qint64(std::trunc(*number));
}

} // namespace

QList<FilterPlanRow> filterPlan(const StateCore::UnitList &units, const QDate &today) {
    QList<FilterPlanRow> rows;
    for (const StateCore::UnitPtr &unit : units) {
        // A row is identified by its guid, so a unit without one gets no row.
        if (!unit || !unit->guid)
            continue;
        FilterPlanRow row;
        row.guid = *unit->guid;
        row.name = unit->nameLueftung ? unit->nameLueftung->toText() : QString();
        row.remainingDays = wholeNumber(unit->remainingTermFilter);
        row.filterLifeMonths = wholeNumber(unit->filterLife);
        // Negative days are kept: -3 on 10 March gives 7 March, which sorts ahead of filters due
        // later.
        if (row.remainingDays)
            row.dueDate = today.addDays(*row.remainingDays);
        rows << row;
    }
    // Two rows without a date compare as equal in both directions, as do two with the same date;
    // the stable sort then leaves them in list order. A dated row precedes an undated one.
    std::stable_sort(rows.begin(), rows.end(), [](const FilterPlanRow &a, const FilterPlanRow &b) {
        if (a.dueDate && b.dueDate)
            return *a.dueDate < *b.dueDate;
        return a.dueDate.has_value() && !b.dueDate.has_value();
    });
    return rows;
}
