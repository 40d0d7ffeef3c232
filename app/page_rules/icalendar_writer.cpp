/*
 * Writes all-day events as an iCalendar text in UTF-8. calendar() emits the properties in order,
 * and each one passes through addLine(), which encodes and folds it. Free text is escaped before
 * that, because folding inserts real line breaks that must not be escaped.
 */
#include "icalendar_writer.h"

#include <QTimeZone>

namespace icalendar {

namespace {

constexpr int maximumOctets = 75;

bool isContinuationByte(char octet) {
    return (static_cast<unsigned char>(octet) & 0xC0) == 0x80;
}

QString dateValue(const QDate &date) {
    return date.toString(QStringLiteral("yyyyMMdd"));
}

void addLine(QByteArray &out, const QString &line) {
    out += foldLine(line.toUtf8());
}

} // namespace

// Works in a single pass over the input, so backslashes it adds are not escaped again: "A;B"
// becomes "A\;B". A lone CR, a lone LF and a CRLF pair each become one \n.
QString escapeText(const QString &text) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        switch (ch.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case ';':
            out += QStringLiteral("\\;");
            break;
        case ',':
            out += QStringLiteral("\\,");
            break;
        case '\r':
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i; // CRLF is one line break
            out += QStringLiteral("\\n");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        default:
            out += ch;
        }
    }
    return out;
}

QByteArray foldLine(const QByteArray &line) {
    QByteArray out;
    // Room for the three octets each fold adds, plus the final CRLF; only an estimate that spares
    // reallocations.
    out.reserve(line.size() + line.size() / 70 * 3 + 2);
    qsizetype start = 0;
    int room = maximumOctets; // the first line has 75 octets, continuations 74 after the space
    // Exactly 75 octets stay on one line. An ASCII line of 160 octets is split into 75, 74 and 11.
    // The loop condition also guarantees that end lies inside the line, so line.at(end) is valid.
    while (line.size() - start > room) {
        qsizetype end = start + room;
        // Never cut inside a UTF-8 sequence: step back to the byte that starts it.
        while (end > start && isContinuationByte(line.at(end)))
            --end;
        if (end == start)
            end = start + room; // no lead byte in reach (not UTF-8): cut where the room ends
        out += line.mid(start, end - start);
        out += "\r\n ";
        start = end;
        // The space that opens a continuation counts towards its 75 octets.
        room = maximumOctets - 1;
    }
    out += line.mid(start);
    out += "\r\n";
    return out;
}

QByteArray calendar(const QList<AllDayEvent> &events, const QDateTime &stamp) {
    // The Z is a quoted literal and converts nothing, so the stamp has to be brought to UTC first.
    const QString stampText =
        stamp.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QByteArray out;
    addLine(out, QStringLiteral("BEGIN:VCALENDAR"));
    addLine(out, QStringLiteral("VERSION:2.0"));
    addLine(out, QStringLiteral("PRODID:-//Vel Ventaro//Filterplaner//DE"));
    addLine(out, QStringLiteral("CALSCALE:GREGORIAN"));
    addLine(out, QStringLiteral("METHOD:PUBLISH"));
    for (const AllDayEvent &event : events) {
        addLine(out, QStringLiteral("BEGIN:VEVENT"));
        addLine(out, QStringLiteral("UID:") + event.uid);
        addLine(out, QStringLiteral("DTSTAMP:") + stampText);
        addLine(out, QStringLiteral("DTSTART;VALUE=DATE:") + dateValue(event.date));
        // DTEND is exclusive: an event on 12 April 2027 runs from 20270412 to 20270413 and covers
        // one day.
        addLine(out, QStringLiteral("DTEND;VALUE=DATE:") + dateValue(event.date.addDays(1)));
        addLine(out, QStringLiteral("SUMMARY:") + escapeText(event.summary));
        if (!event.description.isEmpty())
            addLine(out, QStringLiteral("DESCRIPTION:") + escapeText(event.description));
        // Transparent events do not mark the day as busy.
        addLine(out, QStringLiteral("TRANSP:TRANSPARENT"));
        addLine(out, QStringLiteral("END:VEVENT"));
    }
    addLine(out, QStringLiteral("END:VCALENDAR"));
    return out;
}

} // namespace icalendar
