/*
 * Builds the days and switch points of a weekly time program from JSON and replaces or clears
 * single entries. Weekday::fromJson hands each numbered member of a day to SwitchPoint::fromJson,
 * which keeps the raw minute count and derives a clock time from it. The functions that create or
 * change an entry set `time` and `start` together, because both describe the same moment.
 */
#include "model/time_program.h"

#include "model/json_fields.h"
#include "model/malformed_data_error.h"

#include <nlohmann/json.hpp>

#include <string>

namespace fields = vel::json_fields;

namespace {
constexpr int minutesPerDay = 24 * 60;

// The added day and the second modulo handle negative input, as % keeps the sign in C++: -30 stays
// -30, becomes 1410 and gives 23:30.
QTime timeOfStart(int start) {
    const int minuteOfDay = ((start % minutesPerDay) + minutesPerDay) % minutesPerDay;
    return QTime(minuteOfDay / 60, minuteOfDay % 60);
}
} // namespace

SwitchPoint SwitchPoint::fromJson(int index, const nlohmann::json &object) {
    if (!object.is_object())
        throw MalformedDataError(QStringLiteral("Schaltpunkt ist kein JSON-Objekt"));
    SwitchPoint point;
    point.index = index;
    point.start = fields::optionalInt(object, "start");
    point.value = fields::optionalInt(object, "value");
    point.active = fields::optionalBool(object, "active");
    // An absent "start" shows as 00:00 while `start` itself stays empty, so it can still be told
    // from a real midnight entry.
    point.time = timeOfStart(point.start.value_or(0));
    return point;
}

SwitchPoint SwitchPoint::initSwitchPoint(int index, int value, const QDateTime &now) {
    SwitchPoint point;
    point.index = index;
    point.time = now.time();
    // `start` drops the seconds of `now`, but `time` keeps them, and they count in operator==.
    point.start = point.time.hour() * 60 + point.time.minute();
    point.value = value;
    point.active = false;
    return point;
}

SwitchPoint SwitchPoint::resetSwitchPoint(int index) {
    SwitchPoint point;
    point.index = index;
    point.time = QTime(0, 0);
    point.start = 0;
    point.value = 0;
    point.active = false;
    return point;
}

void SwitchPoint::setTime(int hour, int minute) {
    time = QTime(hour, minute);
    start = hour * 60 + minute;
}

Weekday Weekday::fromJson(int index, const nlohmann::json &day) {
    if (!day.is_object())
        throw MalformedDataError(QStringLiteral("Tag %1 des Zeitprogramms ist kein JSON-Objekt").arg(index));
    Weekday weekday;
    weekday.index = index;
    // A day cannot hold more entries than members, which bounds the loop.
    for (int j = 0; j < int(day.size()); ++j) {
        // Looking up each number by its text gives numeric order; iterating over the object would
        // visit "10" before "2".
        const auto it = day.find(std::to_string(j));
        if (it == day.end())
            break;
        weekday.switchPoints.append(SwitchPoint::fromJson(j, *it));
    }
    return weekday;
}

bool Weekday::initSwitchPoint(int switchPointIndex, int value, const QDateTime &now) {
    if (switchPointIndex < 0 || switchPointIndex >= switchPoints.size())
        return false;
    switchPoints[switchPointIndex] = SwitchPoint::initSwitchPoint(switchPointIndex, value, now);
    return true;
}
