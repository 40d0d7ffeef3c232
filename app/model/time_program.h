#pragma once

#include <QDateTime>
#include <QList>
#include <QTime>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One entry of a day of a weekly time program.
struct SwitchPoint {
    int index = 0;            // position within the day, equal to its wire key
    QTime time;               // only hour and minute carry meaning
    std::optional<int> start; // minutes after midnight (hour * 60 + minute)
    std::optional<int> value; // level or state to switch to
    std::optional<bool> active;

    // Reads {"start": int, "value": int, "active": bool}; `time` is midnight plus
    // "start" minutes, wrapping past midnight (1500 gives 01:00; `start` keeps 1500).
    // Absent or null members stay absent; another JSON type throws MalformedDataError.
    static SwitchPoint fromJson(int index, const nlohmann::json &object);
    // A fresh, inactive entry at the given local time: `start` = hour * 60 + minute.
    static SwitchPoint initSwitchPoint(int index, int value,
                                       const QDateTime &now = QDateTime::currentDateTime());
    // A cleared entry: 00:00, start 0, value 0, inactive.
    static SwitchPoint resetSwitchPoint(int index);

    // Sets `time` to h:m and `start` to h * 60 + m.
    void setTime(int hour, int minute);

    friend bool operator==(const SwitchPoint &, const SwitchPoint &) = default;
};

// One day of a time program.
struct Weekday {
    int index = 0; // day number as used on the wire, 0..6
    bool isSelected = false;
    QList<SwitchPoint> switchPoints;

    // Reads a day object {"0": {...}, "1": {...}, ...}: switch points are taken for
    // "0", "1", ... and reading stops at the first missing number. A day that is no
    // JSON object throws MalformedDataError.
    static Weekday fromJson(int index, const nlohmann::json &day);

    // Replaces the switch point at position `switchPointIndex` by a fresh, inactive
    // one with `value` at the time `now`. Returns false (and changes nothing) when
    // the day has no switch point at that position.
    bool initSwitchPoint(int switchPointIndex, int value,
                         const QDateTime &now = QDateTime::currentDateTime());

    friend bool operator==(const Weekday &, const Weekday &) = default;
};
