// The copy body, byte for byte, as the cloud expects it.

#include "change_notifier/time_program_edits.h"

#include <QTest>

namespace {

SwitchPoint point(int index, int start, int value, bool active) {
    SwitchPoint p;
    p.index = index;
    p.start = start;
    p.value = value;
    p.active = active;
    return p;
}

} // namespace

// Has to stand at global scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(SwitchPoint)

class TestTimeProgramEdits : public QObject {
    Q_OBJECT

private slots:
    // The expected bodies are compared as text because they are not strict JSON: a comma follows
    // each switch point and each day, even the last one, and the blanks are uneven ("start":
    // 360,"value"). Parsing and comparing the content would miss a change in either.
    void copyBody_data() {
        QTest::addColumn<QList<SwitchPoint>>("source");
        QTest::addColumn<QList<int>>("destinations");
        QTest::addColumn<QString>("body");
        const QList<SwitchPoint> single = {point(0, 360, 2, true)};
        QTest::newRow("two destinations")
            << single << QList<int>{1, 2}
            << R"({"1":{"0": {"start": 360,"value": 2,"active": true},},"2":{"0": {"start": 360,"value": 2,"active": true},},})";
        // Day 3 stays ahead of day 1. Collecting the days in a sorted map would turn them round.
        QTest::newRow("marking order, not day order")
            << single << QList<int>{3, 1}
            << R"({"3":{"0": {"start": 360,"value": 2,"active": true},},"1":{"0": {"start": 360,"value": 2,"active": true},},})";
        // Without switch points a day shrinks to {} with no comma inside, but the comma after the
        // day remains.
        QTest::newRow("empty source day")
            << QList<SwitchPoint>{} << QList<int>{1, 5} << R"({"1":{},"5":{},})";
        // The inactive point is written as well, with its index as the key.
        QTest::newRow("unused switch points too")
            << QList<SwitchPoint>{point(0, 1500, 4, true), point(1, 0, 0, false)} << QList<int>{0}
            << R"({"0":{"0": {"start": 1500,"value": 4,"active": true},"1": {"start": 0,"value": 0,"active": false},},})";
    }
    void copyBody() {
        QFETCH(QList<SwitchPoint>, source);
        QFETCH(QList<int>, destinations);
        QFETCH(QString, body);
        QCOMPARE(copyTimeSwitchBody(source, destinations), body);
    }

    // Days and switch points are found by their index: a program read with a gap never
    // hands out the neighbour.
    void lookupsByIndex() {
        // Position and index differ on purpose: position 2 holds day 3, so a lookup by position
        // would return the wrong day for 2. In the same way, position 1 of the switch points holds
        // index 2.
        QList<Weekday> program;
        for (int day : {0, 1, 3}) {
            Weekday weekday;
            weekday.index = day;
            weekday.switchPoints = {point(0, 60, 1, true), point(2, 120, 2, true)};
            program.append(weekday);
        }
        QCOMPARE(dayOf(program, 3)->index, 3);
        QVERIFY(!dayOf(program, 2));
        QVERIFY(!dayOf(program, 7));
        Weekday &day = program[1];
        QCOMPARE(switchPointOf(day, 2)->start, 120);
        QVERIFY(!switchPointOf(day, 1));
        QVERIFY(!switchPointOf(day, -1));
    }
};

QTEST_GUILESS_MAIN(TestTimeProgramEdits)
#include "tst_time_program_edits.moc"
