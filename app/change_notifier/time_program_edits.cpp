/*
 * Finds days and switch points by their index number and writes the text that copies one day's
 * switch points onto other days. The lookups return pointers into the list handed in, or nullptr,
 * so a pointer is good only until that list changes.
 */
#include "change_notifier/time_program_edits.h"

#include <algorithm>

namespace {

// Returns the first match if an index occurs twice; a const list gives a const pointer.
template <typename List, typename Key> auto findByIndex(List &list, Key index) {
    const auto found =
        std::find_if(list.begin(), list.end(), [index](const auto &entry) { return entry.index == index; });
    return found == list.end() ? nullptr : &*found;
}

} // namespace

Weekday *dayOf(QList<Weekday> &program, int dayIndex) {
    return findByIndex(program, dayIndex);
}

const Weekday *dayOf(const QList<Weekday> &program, int dayIndex) {
    return findByIndex(program, dayIndex);
}

SwitchPoint *switchPointOf(Weekday &day, int switchPointIndex) {
    return findByIndex(day.switchPoints, switchPointIndex);
}

const SwitchPoint *switchPointOf(const Weekday &day, int switchPointIndex) {
    return findByIndex(day.switchPoints, switchPointIndex);
}

QString copyTimeSwitchBody(const QList<SwitchPoint> &sourcePoints, const QList<int> &destinations) {
    QString body = QStringLiteral("{");
    for (const int day : destinations) {
        body += QStringLiteral("\"%1\":{").arg(day);
        for (const SwitchPoint &point : sourcePoints) {
            // A missing start or value is sent as 0 and a missing active as false, so a point with
            // index 3 and nothing set gives "3": {"start": 0,"value": 0,"active": false},
            body += QStringLiteral("\"%1\": {\"start\": %2,\"value\": %3,\"active\": %4},")
                        .arg(point.index)
                        .arg(point.start.value_or(0))
                        .arg(point.value.value_or(0))
                        .arg(point.active.value_or(false) ? QStringLiteral("true") : QStringLiteral("false"));
        }
        body += QStringLiteral("},");
    }
    body += QStringLiteral("}");
    return body;
}
