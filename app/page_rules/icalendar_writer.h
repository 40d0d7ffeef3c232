#pragma once

// A small iCalendar (RFC 5545) writer for all-day events: what the filter planner exports.
// Content lines end in CRLF and are folded at 75 octets without splitting a UTF-8
// sequence; TEXT values escape backslash, semicolon, comma and line breaks.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace icalendar {

struct AllDayEvent {
    QString uid; // stable: the same event keeps it across exports, so calendars update it
    QDate date;
    QString summary;
    QString description;
};

// A TEXT value with "\\", ";", "," and line breaks (CRLF, CR or LF) escaped.
QString escapeText(const QString &text);

// One content line (UTF-8, without its line end) folded into lines of at most 75 octets:
// each continuation starts with one space; every line ends in CRLF.
QByteArray foldLine(const QByteArray &line);

// The whole calendar: VCALENDAR with one VEVENT per event (DTSTART;VALUE=DATE and the next
// day as DTEND), each stamped with `stamp` in UTC.
QByteArray calendar(const QList<AllDayEvent> &events, const QDateTime &stamp);

} // namespace icalendar
