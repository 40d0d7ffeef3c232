// program: the weekly time programs of a unit.
#include "change_notifier/programs_part.h"
#include "change_notifier/state_core.h"
#include "change_notifier/units_part.h"
#include "foundation/routes.h"
#include "lists/selection_lists.h"
#include "subcommands.h"
#include "text_table.h"

#include <nlohmann/json.hpp>

namespace {

const QString usageText =
    QStringLiteral("Aufruf: vel-ventaro-cli program show GERÄT N | set-point GERÄT N TAG PUNKT HH:MM WERT | "
                   "copy GERÄT N VON NACH...\n(N: 1 Lüftungsstufen, 2 Luftklappe; TAG: 0 Sonntag bis 6 "
                   "Samstag oder der Name; "
                   "PUNKT: 1 bis 6)");

// A checked choice of unit and program. `days` points into the program list held by the unit, so
// it is valid only while that list stays in place.
struct ProgramChoice {
    StateCore::UnitPtr unit;
    bool ventilation = true;
    const QList<Weekday> *days = nullptr;
};

// The unit and its program N; CliError when the unit has no such program or it did not load.
ProgramChoice requireProgram(const CliSession &session, const QString &unitArgument, const QString &number) {
    ProgramChoice choice;
    choice.unit = requireUnit(session, unitArgument);
    // 1 gives true for the ventilation program, 2 gives false for the damper.
    choice.ventilation = requireNumber(number, 1, 2, QStringLiteral("das Zeitprogramm")) == 1;
    if (!choice.ventilation && !choice.unit->hasAirDamper)
        throw CliError{exitFailed, QStringLiteral("Das Lüftungsgerät hat keine Luftklappe.")};
    // A reference to the unit's own member, not a copy, because `days` keeps an address inside it
    // after this function returns.
    const std::optional<QList<Weekday>> &program =
        choice.ventilation ? choice.unit->timeProgram : choice.unit->damperTimeProgram;
    if (!program)
        throw CliError{exitFailed, choice.unit->timeProgramLoadError.isEmpty()
                                       ? QStringLiteral("Das Zeitprogramm konnte nicht geladen werden.")
                                       : choice.unit->timeProgramLoadError};
    choice.days = &*program;
    return choice;
}

// Tries the day names first, ignoring case, and reads the text as a number from 0 to 6 only when
// none matches.
int requireDay(const QString &text) {
    const QList<WeekdayList> days = WeekdayList::list();
    for (const WeekdayList &day : days) {
        if (day.label.compare(text, Qt::CaseInsensitive) == 0)
            return day.value;
    }
    return requireNumber(text, 0, 6, QStringLiteral("den Wochentag"));
}

// A value without a label is shown as its number, so an unexpected one stays visible.
QString valueLabel(bool ventilation, int value) {
    const std::optional<QString> label = ventilation
                                             ? labelForValue(TimeSwitchOptionsList::displayList(), value)
                                             : labelForValue(DayNightOperationList::displayList(), value);
    return label.value_or(QString::number(value));
}

// Accepts what valueLabel() prints as well as the bare number. For the text "3" with no such
// label, the ventilation program asks for a number from 0 to 5, while the damper allows only 0 and
// 1.
int requireValue(bool ventilation, const QString &text) {
    const auto find = [&text](const auto &entries) -> std::optional<int> {
        for (const auto &entry : entries) {
            if (entry.label.compare(text, Qt::CaseInsensitive) == 0)
                return entry.value;
        }
        return std::nullopt;
    };
    const std::optional<int> named =
        ventilation ? find(TimeSwitchOptionsList::displayList()) : find(DayNightOperationList::displayList());
    return named ? *named : requireNumber(text, 0, ventilation ? 5 : 1, QStringLiteral("den Wert"));
}

// Uses the day as a position in the list, whereas requireDay() returns the entry's value, so the
// list has to run in the order 0 to 6.
QString dayLabel(int day) {
    return WeekdayList::list().value(day).label;
}

// Collects JSON and table rows in one pass and writes the one asked for at the end. Point numbers
// start at 0 in the model and at 1 in the output, so index 0 is shown as 1, the number set-point
// takes.
int showProgram(CliCall &call) {
    const ProgramChoice choice =
        requireProgram(*call.session, call.arguments.value(1), call.arguments.value(2));
    nlohmann::ordered_json days = nlohmann::ordered_json::array();
    QList<QStringList> rows;
    for (const Weekday &day : *choice.days) {
        nlohmann::ordered_json points = nlohmann::ordered_json::array();
        for (const SwitchPoint &point : day.switchPoints) {
            // A point with no active flag counts as unused. JSON still carries its time and value
            // next to active = false, while the table replaces the time and leaves the value
            // blank.
            const bool active = point.active.value_or(false);
            const QString time = point.time.toString(QStringLiteral("HH:mm"));
            const int value = point.value.value_or(0);
            points.push_back({{"index", point.index + 1},
                              {"time", time.toStdString()},
                              {"value", value},
                              {"valueText", valueLabel(choice.ventilation, value).toStdString()},
                              {"active", active}});
            rows << QStringList{dayLabel(day.index), QString::number(point.index + 1),
                                active ? time : QStringLiteral("unbelegt"),
                                active ? valueLabel(choice.ventilation, value) : QString()};
        }
        days.push_back(
            {{"day", day.index}, {"label", dayLabel(day.index).toStdString()}, {"switchPoints", points}});
    }
    if (call.json)
        printJson(*call.out,
                  {{"guid", *choice.unit->guid}, {"program", choice.ventilation ? 1 : 2}, {"days", days}});
    else
        *call.out << textTable({QStringLiteral("Tag"), QStringLiteral("Schaltpunkt"), QStringLiteral("Zeit"),
                                QStringLiteral("Wert")},
                               rows);
    return exitDone;
}

// Opens the unit and its program as the time switch pages do.
void openProgram(CliSession &session, const ProgramChoice &choice) {
    // The later change calls name neither unit nor program, so both have to be selected here
    // first.
    session.units().openVentilationUnit(*choice.unit->guid, QString::fromLatin1(routes::settingsPage));
    session.programs().setIsVentilationTimeProgram(choice.ventilation);
}

// Checks every argument before openProgram(), so a bad one ends the command with the selection
// untouched and nothing sent. The seven arguments are the action, unit, program, day, point, time
// and value.
QCoro::Task<int> setPoint(CliCall call) {
    CliSession &session = *call.session;
    if (call.arguments.size() != 7)
        throw CliError{exitUsage, usageText};
    const ProgramChoice choice = requireProgram(session, call.arguments[1], call.arguments[2]);
    const int day = requireDay(call.arguments[3]);
    // Points 1 to 6 on the command line become indexes 0 to 5.
    const int point = requireNumber(call.arguments[4], 1, 6, QStringLiteral("den Schaltpunkt")) - 1;
    const QTime time = QTime::fromString(call.arguments[5], QStringLiteral("H:mm"));
    if (!time.isValid())
        throw CliError{exitUsage,
                       QStringLiteral("Ungültige Uhrzeit \"%1\" (erwartet HH:MM).").arg(call.arguments[5])};
    const int value = requireValue(choice.ventilation, call.arguments[6]);

    openProgram(session, choice);
    ProgramsPart &programs = session.programs();
    programs.setSelectedWeekday(day);
    programs.setSelectedSwitchPointIndex(*choice.unit->guid, point);
    // The switch point page's two pickers, one after the other.
    co_await programs.changeSelectedSwitchPointTime(time.hour(), time.minute());
    // A failed time change stops here, before the value is sent. If the value fails afterwards,
    // the new time has already been handed over.
    session.failIfDialogsShown();
    co_await programs.changeSelectedSwitchPointValue(QString::number(value));
    session.failIfDialogsShown();
    co_return exitDone;
}

// Destination days may repeat or include the source; both are dropped. Source 1 with 1, 2, 2 and 3
// leaves 2 and 3, copied by one call after all have been selected.
QCoro::Task<int> copyDay(CliCall call) {
    CliSession &session = *call.session;
    if (call.arguments.size() < 5)
        throw CliError{exitUsage, usageText};
    const ProgramChoice choice = requireProgram(session, call.arguments[1], call.arguments[2]);
    const int source = requireDay(call.arguments[3]);
    QList<int> destinations;
    for (const QString &argument : call.arguments.mid(4)) {
        const int day = requireDay(argument);
        if (day != source && !destinations.contains(day))
            destinations << day;
    }
    if (destinations.isEmpty())
        throw CliError{exitUsage, QStringLiteral("Bitte mindestens einen anderen Tag als Ziel angeben.")};

    openProgram(session, choice);
    ProgramsPart &programs = session.programs();
    programs.setSelectedWeekdaySource(source);
    for (const int day : destinations)
        programs.setSelectedWeekdayDestination(day);
    co_await programs.copySelectedWeekday();
    session.failIfDialogsShown();
    co_return exitDone;
}

} // namespace

// value(0) gives an empty text when no action was typed, which matches no branch and ends with the
// usage text.
QCoro::Task<int> runProgram(CliCall call) {
    const QString action = call.arguments.value(0);
    if (action == QLatin1String("show")) {
        if (call.arguments.size() != 3)
            throw CliError{exitUsage, usageText};
        co_return showProgram(call);
    }
    if (action == QLatin1String("set-point"))
        co_return co_await setPoint(call);
    if (action == QLatin1String("copy"))
        co_return co_await copyDay(call);
    throw CliError{exitUsage, usageText};
}
