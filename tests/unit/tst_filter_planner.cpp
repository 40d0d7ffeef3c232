// The filter planner without a window: the order and marks of its rows, the units whose
// value it cannot rely on, and the iCalendar file it exports (RFC 5545: escaping,
// folding at 75 octets without splitting a UTF-8 sequence, CRLF, DTSTAMP, VALUE=DATE).

#include "model/unit_types.h"
#include "page_rules/filter_planner.h"
#include "page_rules/icalendar_writer.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTest>
#include <QTimeZone>

#include <functional>

using namespace filterplanner;

namespace {

// Filter life and remaining term both come through here, so the two share one Parameter and differ
// in their number alone.
Variable integer(qint64 value) {
    return Variable(value, Parameter{2301, 0});
}

// The result meets every condition the planner asks for: supported, online, a version it accepts.
// A test row then takes away one condition and can blame the outcome on it.
std::shared_ptr<VentilationUnit> unit(qint64 guid, const QString &name, std::optional<qint64> remaining,
                                      qint64 months = 6) {
    auto u = makeVentilationUnit(VentilationUnitKind::Vel50);
    u->guid = guid;
    u->productId = 14675;
    u->softwareVersion = QStringLiteral("V1.29");
    u->isSupported = true;
    u->isOnline = true;
    u->nameLueftung = Variable(name, Parameter{1000, 0});
    u->filterLife = integer(months);
    // The optional is tested for presence, not for its number. A 0 is therefore stored and means
    // due today, while nullopt leaves the field empty and means unknown.
    if (remaining)
        u->remainingTermFilter = integer(*remaining);
    return u;
}

QStringList namesOf(const QList<Entry> &entries) {
    QStringList names;
    for (const Entry &entry : entries)
        names << entry.name;
    return names;
}

// The calendar's content lines with the folding undone (RFC 5545, 3.1).
QStringList unfolded(const QByteArray &data) {
    // Unfolding has to come before the split: a fold is a CRLF plus one blank, so splitting first
    // would turn each continuation into a line of its own. It also works on bytes, before the text
    // is decoded.
    QByteArray joined = data;
    joined.replace("\r\n ", "");
    QStringList lines = QString::fromUtf8(joined).split(QStringLiteral("\r\n"));
    // The CRLF that ends the last content line leaves an empty string behind the split. Dropping
    // it makes last() the closing END:VCALENDAR.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

using Change = std::function<void(VentilationUnit &)>;

} // namespace

// Built units go through entries(), which orders and marks them for a given day. The text
// functions read single entries, and calendarEvents() turns the list into events for
// icalendar::calendar(). The day is passed in and fixed here, so the expected dates do not move
// with the clock.
class TestFilterPlanner : public QObject {
    Q_OBJECT

    const QDate today{2027, 1, 5};

private slots:
    // Sorted by due date, then name; marks up to 14 days; units without a value last.
    void orderAndMarks() {
        // The units are listed out of order on purpose. Küche and Anbau tie at 14 days with the
        // later name first, as do Bad and Altbau without a value, and Arbeitszimmer at 15 lies one
        // day past the mark.
        const QList<std::shared_ptr<VentilationUnit>> units{
            unit(1, "Wohnzimmer", 97),    unit(2, "Keller", 3),           unit(3, "Bad", std::nullopt),
            unit(4, "Arbeitszimmer", 15), unit(5, "Küche", 14),           unit(6, "Anbau", 14),
            unit(7, "Schlafzimmer", 0),   unit(8, "Altbau", std::nullopt)};
        const QList<Entry> list = entries(units, today);
        // By days this is 0, 3, 14, 14, 15, 97, then the two unknown ones. The name decides inside
        // the tie at 14 and again among the unknown units.
        QCOMPARE(namesOf(list), (QStringList{"Schlafzimmer", "Keller", "Anbau", "Küche", "Arbeitszimmer",
                                             "Wohnzimmer", "Altbau", "Bad"}));
        QStringList marked;
        for (const Entry &entry : list) {
            if (entry.dueSoon)
                marked << entry.name;
        }
        // The limit is inclusive: 14 days is still marked and 15 is not.
        QCOMPARE(marked, (QStringList{"Schlafzimmer", "Keller", "Anbau", "Küche"}));
        // With 0 days left the due date is today itself, not the day after.
        QCOMPARE(dueDateText(list.at(0)), QStringLiteral("05.01.2027"));
        // From 5 January there are 26 days to the end of the month, 28 in February and 31 in
        // March, which makes 85; the other 12 lead to 12 April.
        QCOMPARE(dueDateText(list.at(5)), QStringLiteral("12.04.2027")); // 97 days on
        QCOMPARE(remainingText(list.at(5)), QStringLiteral("97 Tage"));
        QCOMPARE(filterLifeText(list.at(5)), QStringLiteral("6 Monate"));
        QCOMPARE(dueDateText(list.last()), QStringLiteral("unbekannt"));
        QCOMPARE(remainingText(list.last()), QStringLiteral("unbekannt"));
        // A missing value must not be read as 0 days, which would set the mark.
        QVERIFY(!list.last().dueSoon);
    }

    // A value the planner cannot rely on gives "unbekannt".
    void unitsWithoutAReliableValue_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("remaining");
        // The control row: an empty Change leaves the unit at 20 days, so the rows below show the
        // effect of the one field they alter.
        QTest::newRow("online and controllable") << Change() << "20 Tage";
        // One day takes the singular "Tag".
        QTest::newRow("one day") << Change([](VentilationUnit &u) { u.remainingTermFilter = integer(1); })
                                 << "1 Tag";
        // The 20 days are still stored in the unit; the online flag alone makes them unusable.
        QTest::newRow("offline: the value is old")
            << Change([](VentilationUnit &u) { u.isOnline = false; }) << "unbekannt";
        QTest::newRow("snapshot not read completely")
            << Change([](VentilationUnit &u) { u.isSupported = false; }) << "unbekannt";
        // Only the version differs from the V1.29 that unit() sets.
        QTest::newRow("firmware the app cannot control")
            << Change([](VentilationUnit &u) { u.softwareVersion = QStringLiteral("V1.26"); }) << "unbekannt";
        QTest::newRow("no value") << Change([](VentilationUnit &u) { u.remainingTermFilter.reset(); })
                                  << "unbekannt";
        // A negative number counts as unknown, not as a change that is overdue.
        QTest::newRow("a negative value")
            << Change([](VentilationUnit &u) { u.remainingTermFilter = integer(-3); }) << "unbekannt";
        // 19.6 becomes 20; cutting off the fraction would give "19 Tage".
        QTest::newRow("a real value is rounded") << Change([](VentilationUnit &u) {
            u.remainingTermFilter = Variable(19.6, Parameter{2301, 0});
        }) << "20 Tage";
    }
    void unitsWithoutAReliableValue() {
        QFETCH(Change, change);
        QFETCH(QString, remaining);
        auto u = unit(1, "A", 20);
        // Calling an empty std::function throws, and the control row carries one.
        if (change)
            change(*u);
        // The second unit is due in 400 days, later than any known value in the table. Unit 1
        // therefore comes first when it has a date and last when it has none, which the final
        // check uses.
        const QList<Entry> list = entries({u, unit(2, "B", 400)}, today);
        const Entry &entry = list.first().guid == 1 ? list.first() : list.last();
        QCOMPARE(remainingText(entry), remaining);
        // Unknown units stand behind every unit with a date.
        QCOMPARE(list.last().guid == 1, remaining == QLatin1String("unbekannt"));
    }

    // --- the calendar -----------------------------------------------------------------------

    void escaping_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("plain") << "Küche"
                               << "Küche";
        QTest::newRow("comma and semicolon") << "Bad, oben; links"
                                             << "Bad\\, oben\\; links";
        // The input holds one backslash and a comma. Doubling the backslash first and then
        // escaping the comma gives three backslashes; the other order would double the new one as
        // well and give four.
        QTest::newRow("backslash first") << "a\\,b"
                                         << "a\\\\\\,b";
        // CRLF is one line break and gives a single \n. Replacing CR and LF one by one would give
        // two.
        QTest::newRow("LF, CRLF and CR") << "a\nb\r\nc\rd"
                                         << "a\\nb\\nc\\nd";
        QTest::newRow("colon stays") << "Filterwechsel: Bad"
                                     << "Filterwechsel: Bad";
    }
    void escaping() {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(icalendar::escapeText(text), escaped);
    }

    void folding_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QList<int>>("octets"); // of each physical line, without CRLF
        QTest::newRow("75 octets stay one line") << QByteArray(75, 'a') << QList<int>{75};
        // The first line takes 75 octets; the last one follows the folding blank, and 1 + 1 = 2.
        QTest::newRow("76 octets fold once") << QByteArray(76, 'a') << QList<int>{75, 2};
        // 150 octets split into 75, then a blank with 74, then a blank with the last one.
        QTest::newRow("continuations hold 74 after the space")
            << QByteArray(75 + 74 + 1, 'a') << QList<int>{75, 75, 2};
        // "ä" is two octets; at 74 + 2 the sequence would cross octet 75.
        QTest::newRow("a two-octet sequence is not split")
            << QByteArray(74, 'a') + QByteArray("\xc3\xa4") + "b" << QList<int>{74, 4};
        // "€" is three octets, starting at octet 74.
        QTest::newRow("a three-octet sequence is not split")
            << QByteArray(73, 'a') + QByteArray("\xe2\x82\xac") + "bc" << QList<int>{73, 6};
        // 71 + 4 = 75, so the sequence ends exactly at the limit and must not be moved to a new
        // line.
        QTest::newRow("a four-octet sequence right at the end fits")
            << QByteArray(71, 'a') + QByteArray("\xf0\x9f\x8c\x80") << QList<int>{75};
    }
    void folding() {
        QFETCH(QByteArray, line);
        QFETCH(QList<int>, octets);
        const QByteArray folded = icalendar::foldLine(line);
        // foldLine() adds the closing CRLF itself. It is cut off before the split, which would
        // otherwise end in an empty part.
        QVERIFY(folded.endsWith("\r\n"));
        QList<QByteArray> physical = folded.left(folded.size() - 2).split('\n');
        QList<int> sizes;
        // The split at LF leaves a CR on every part but the last. The loop takes a reference so
        // that chop() changes the stored parts, which the later checks read again.
        for (QByteArray &part : physical) {
            if (part.endsWith('\r'))
                part.chop(1);
            sizes << int(part.size());
            QVERIFY(part.size() <= 75);
        }
        QCOMPARE(sizes, octets);
        for (int i = 1; i < physical.size(); ++i)
            QVERIFY(physical.at(i).startsWith(' '));
        // Every physical line is valid UTF-8 on its own, and unfolding gives the line back.
        for (const QByteArray &part : physical) {
            // A new decoder for each line carries no state over, so a continuation starting in the
            // middle of a sequence is an error. The conversion to QString is what runs the
            // decoding; without it hasError() would have nothing to report.
            QStringDecoder decoder(QStringDecoder::Utf8);
            (void)decoder.decode(part).operator QString();
            QVERIFY2(!decoder.hasError(), part.constData());
        }
        QByteArray joined = folded;
        joined.replace("\r\n ", "");
        QCOMPARE(joined, line + "\r\n");
    }

    // One all-day event per unit with a date; stable UIDs; the unit's name in the summary.
    void calendarOfThePlanner() {
        // Keller has no value: it stays in the list of entries but gets no event, hence two VEVENT
        // blocks for three units.
        const QList<Entry> list = entries(
            {unit(10101, "Wohnzimmer", 97), unit(10104, "Bad, oben", 0), unit(10106, "Keller", std::nullopt)},
            today);
        // The stamp is one hour ahead of UTC, so 05:06:07 has to appear as 04:06:07Z. Writing the
        // local time with a Z behind it would fail.
        const QDateTime stamp(QDate(2027, 1, 5), QTime(5, 6, 7), QTimeZone(3600));
        const QByteArray data = icalendar::calendar(calendarEvents(list), stamp);
        // Every line ends in CRLF; no bare LF.
        QCOMPARE(data.count("\n"), data.count("\r\n"));
        // On unfolded lines a property can be compared as a whole, wherever a fold falls.
        const QStringList lines = unfolded(data);
        QCOMPARE(lines.first(), QStringLiteral("BEGIN:VCALENDAR"));
        QCOMPARE(lines.last(), QStringLiteral("END:VCALENDAR"));
        QVERIFY(lines.contains(QStringLiteral("VERSION:2.0")));
        QVERIFY(lines.filter(QRegularExpression(QStringLiteral("^PRODID:.+"))).size() == 1);
        QCOMPARE(lines.count(QStringLiteral("BEGIN:VEVENT")), 2);
        QCOMPARE(lines.filter(QStringLiteral("DTSTAMP:")),
                 (QStringList{"DTSTAMP:20270105T040607Z", "DTSTAMP:20270105T040607Z"}));
        // The search text has no colon because the VALUE parameter stands between the name and the
        // colon.
        QCOMPARE(lines.filter(QStringLiteral("DTSTART")),
                 (QStringList{"DTSTART;VALUE=DATE:20270105", "DTSTART;VALUE=DATE:20270412"}));
        // DTEND is exclusive: an all-day event on 5 January ends on 6 January.
        QCOMPARE(lines.filter(QStringLiteral("DTEND")),
                 (QStringList{"DTEND;VALUE=DATE:20270106", "DTEND;VALUE=DATE:20270413"}));
        // Events keep the order of the entries, so the unit due today comes before the one passed
        // in first. The comma in the name is escaped, the colon is not.
        QCOMPARE(lines.filter(QStringLiteral("SUMMARY:")),
                 (QStringList{"SUMMARY:Filterwechsel: Bad\\, oben", "SUMMARY:Filterwechsel: Wohnzimmer"}));
        QCOMPARE(lines.filter(QStringLiteral("UID:")),
                 (QStringList{"UID:filterwechsel-10104@vel-ventaro", "UID:filterwechsel-10101@vel-ventaro"}));
        QVERIFY(lines.contains(
            QStringLiteral("DESCRIPTION:Restlaufzeit Filter: 97 Tage\\nFilterstandzeit: 6 Monate")));
        // The same units give the same UIDs on the next export, whatever their dates.
        const QList<Entry> later = entries({unit(10101, "Wohnzimmer", 40)}, today.addDays(57));
        // After 57 days, 40 of the 97 are left, so the due date is 12 April again. The UID is
        // built on the guid and not on the remaining term or the position in the list.
        QCOMPARE(calendarEvents(later).first().uid, QStringLiteral("filterwechsel-10101@vel-ventaro"));
    }
};

QTEST_GUILESS_MAIN(TestFilterPlanner)
#include "tst_filter_planner.moc"
