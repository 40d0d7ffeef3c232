// filters: the filter plan of all units.
#include "page_rules/filter_planner.h"
#include "subcommands.h"
#include "text_table.h"

#include <nlohmann/json.hpp>

// Builds the plan once and writes it either as JSON or as a text table, so both carry the same
// units in the same order. What is not known is null in JSON and "unbekannt" in the table.
QCoro::Task<int> runFilters(CliCall call) {
    // The filter planner page's own rules: the same order, marks and unknown units.
    const QList<filterplanner::Entry> plan =
        filterplanner::entries(call.session->core().units(), QDate::currentDate());
    if (call.json) {
        // The ordered type keeps the keys in the sequence written here; the plain json type would
        // sort them by name.
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (const filterplanner::Entry &row : plan) {
            rows.push_back(
                {{"guid", row.guid},
                 {"name", row.name.toStdString()},
                 {"remainingDays", row.remainingDays ? nlohmann::ordered_json(*row.remainingDays) : nullptr},
                 {"filterLifeMonths",
                  row.filterLifeMonths ? nlohmann::ordered_json(*row.filterLifeMonths) : nullptr},
                 {"dueDate", row.dueDate
                                 ? nlohmann::ordered_json(row.dueDate->toString(Qt::ISODate).toStdString())
                                 : nullptr},
                 {"dueSoon", row.dueSoon}});
        }
        printJson(*call.out, rows);
        co_return exitDone;
    }
    // The table leaves out guid and dueSoon, and writes the date day first instead of in ISO form.
    QList<QStringList> rows;
    // Takes both day and month counts; 0 is a known value and prints as "0", since only an absent
    // one is "unbekannt".
    const auto number = [](const std::optional<qint64> &value) {
        return value ? QString::number(*value) : QStringLiteral("unbekannt");
    };
    for (const filterplanner::Entry &row : plan)
        rows << QStringList{row.name, number(row.remainingDays), number(row.filterLifeMonths),
                            row.dueDate ? row.dueDate->toString(QStringLiteral("dd.MM.yyyy"))
                                        : QStringLiteral("unbekannt")};
    *call.out << textTable({QStringLiteral("Name"), QStringLiteral("Restlaufzeit (Tage)"),
                            QStringLiteral("Filterstandzeit (Monate)"), QStringLiteral("Fällig am")},
                           rows);
    co_return exitDone;
}
