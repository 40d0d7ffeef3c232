// Time programs against the simulator: loading failures, switch point edits with their
// exact bodies, copying days, and edits of several units at once.

#include "command_fixture.h"

#include "change_notifier/programs_part.h"

using namespace statetest;

namespace {

const QString writePath = QStringLiteral("/TimeProgram/");

QString pointJson(int index, int start, int value, bool active) {
    return QStringLiteral("\"%1\": {\"start\": %2,\"value\": %3,\"active\": %4}")
        .arg(index)
        .arg(start)
        .arg(value)
        .arg(active ? "true" : "false");
}

// The body of a write to one switch point, by unit path.
QString writeBody(qint64 guid, int day, int index, int start, int value, bool active) {
    return QStringLiteral("/TimeProgram/%1/3100 {\"%2\": {%3}}")
        .arg(guid)
        .arg(day)
        .arg(pointJson(index, start, value, active));
}

struct ProgramFixture : CommandFixture {
    ProgramsPart &programs() const { return *provider->programs(); }

    // The selected unit's ventilation program, day and switch point, as the pages set them.
    void edit(qint64 guid, int day, int switchPoint) {
        select(guid);
        programs().setIsVentilationTimeProgram(true);
        programs().setSelectedWeekday(day);
        programs().setSelectedSwitchPointIndex(guid, switchPoint);
    }
    const Weekday &day(qint64 guid, int index) const { return unit(guid)->timeProgram->at(index); }
    const SwitchPoint &point(qint64 guid, int dayIndex, int index) const {
        return day(guid, dayIndex).switchPoints.at(index);
    }
    QStringList programBodies() const {
        QStringList bodies = commandBodies(writePath.toLatin1());
        bodies.sort();
        return bodies;
    }
};

} // namespace

class TestChangeProviderPrograms : public QObject {
    Q_OBJECT

private slots:
    // A program the cloud cannot read marks the unit whose program failed as offline,
    // not the unit whose pages are open.
    void failedLoadMarksTheFailingUnit() {
        ProgramFixture f;
        f.select(11);
        velsim::Fault broken = cloudFault(QStringLiteral("/TimeProgram/12/*"), "GET");
        broken.httpStatus = 502;
        f.sim.addFault(broken);

        const auto program = waitForTask(f.programs().getTimeProgram(f.unit(12), 3100));

        QVERIFY(!program);
        QCOMPARE(f.programs().timeProgramErrorText(),
                 QStringLiteral("Http Status Code: 502\n/TimeProgram/12/3100"));
        QVERIFY(!f.unit(12)->isOnline);
        QVERIFY(f.unit(11)->isOnline);
    }

    // The write body as the cloud expects it, byte for byte; the local copy follows
    // after the unit applied it, and the same value again sends nothing.
    void valueWrite() {
        ProgramFixture f;
        f.edit(11, 1, 2); // Monday 17:00, level 2 (value 3)

        QCOMPARE(f.runToEnd(f.programs().changeSelectedSwitchPointValue(QStringLiteral("4"))), QString());
        QCOMPARE(
            f.programBodies(),
            QStringList{R"(/TimeProgram/11/3100 {"1": {"2": {"start": 1020,"value": 4,"active": true}}})"});
        QCOMPARE(f.point(11, 1, 2).value.value_or(-1), 4);
        QCOMPARE(f.programs().getSelectedSwitchPointValueCurrentVentilationUnit(), QStringLiteral("4"));

        f.sim.clearRequests();
        QCOMPARE(f.runToEnd(f.programs().changeSelectedSwitchPointValue(QStringLiteral("4"))), QString());
        QVERIFY(f.sim.requests().isEmpty());
    }

    // Marking 3, then 1, then 5 and unmarking 5 copies to 3 and 1, in that order; the
    // marks and the source are cleared and the pages return to the copy page.
    void copyInMarkingOrder() {
        ProgramFixture f;
        f.select(11);
        for (const char *route :
             {"/TimeSwitchSettingCopyPage", "/TimeSwitchCopySourcePage", "/TimeSwitchCopyDestinationPage"})
            f.navigator.push(QString::fromLatin1(route));
        ProgramsPart &programs = f.programs();
        programs.setIsVentilationTimeProgram(true);
        programs.setSelectedWeekdaySource(0);
        for (const int day : {3, 1, 5, 5})
            programs.setSelectedWeekdayDestination(day);
        QCOMPARE(programs.selectedWeekdayDestinations(), (QList<int>{3, 1}));
        QVERIFY(f.day(11, 3).isSelected && !f.day(11, 5).isSelected);

        QCOMPARE(f.runToEnd(programs.copySelectedWeekday()), QString());

        // Sunday of the default program: three switch points in use, three unused.
        const QString sunday = pointJson(0, 450, 2, true) + u',' + pointJson(1, 720, 3, true) + u',' +
                               pointJson(2, 1380, 1, true) + u',' + pointJson(3, 0, 0, false) + u',' +
                               pointJson(4, 0, 0, false) + u',' + pointJson(5, 0, 0, false) + u',';
        QCOMPARE(f.programBodies(),
                 QStringList{"/TimeProgram/11/3100 {\"3\":{" + sunday + "},\"1\":{" + sunday + "},}"});
        QCOMPARE(f.day(11, 3).switchPoints, f.day(11, 0).switchPoints);
        QCOMPARE(f.day(11, 1).switchPoints, f.day(11, 0).switchPoints);
        QCOMPARE(f.day(11, 5).switchPoints.at(0).start.value_or(-1), 360); // untouched workday
        for (const Weekday &day : *f.unit(11)->timeProgram)
            QVERIFY(!day.isSelected);
        QVERIFY(programs.selectedWeekdayDestinations().isEmpty());
        QVERIFY(!programs.selectedWeekdaySource());
        QCOMPARE(f.navigator.routes(), (QStringList{"/HomePage", "/TimeSwitchSettingCopyPage"}));
    }

    // What the time switch pages hold belongs to the unit they were opened for: a reload
    // of that unit keeps the marks and the edited switch point (with its pre-filled
    // value), opening another unit ends them.
    void editsBelongToTheirUnit() {
        ProgramFixture f;
        ProgramsPart &programs = f.programs();
        f.edit(11, 1, 4); // an unused switch point, filled at the current time
        const SwitchPoint edited = *programs.editedSwitchPoint();
        QVERIFY(!edited.active.value_or(true));
        programs.setSelectedWeekdaySource(0);
        programs.setSelectedWeekdayDestination(3);

        waitForTask(f.units().updateVentilationUnitData());
        QVERIFY(f.unit(11) != nullptr);
        QCOMPARE(f.point(11, 1, 4).start, std::optional<int>(0)); // the stored, unused point
        QCOMPARE(programs.getSelectedSwitchPointCurrentVentilationUnit(), std::optional<SwitchPoint>(edited));
        QCOMPARE(programs.selectedWeekdayDestinations(), QList<int>{3});

        f.select(12);
        QVERIFY(programs.selectedWeekdayDestinations().isEmpty());
        QVERIFY(!programs.editedSwitchPoint());
        QCOMPARE(f.runToEnd(programs.copySelectedWeekday()), QString());
        QVERIFY(f.programBodies().isEmpty());
    }

    // An empty source day copies empty objects and empties the destinations.
    void copyEmptyDay() {
        ProgramFixture f;
        f.select(13);
        f.programs().setIsVentilationTimeProgram(true);
        f.programs().setSelectedWeekdaySource(2); // Tuesday has no switch points
        f.programs().setSelectedWeekdayDestination(4);

        QCOMPARE(f.runToEnd(f.programs().copySelectedWeekday()), QString());

        QCOMPARE(f.programBodies(), QStringList{R"(/TimeProgram/13/3100 {"4":{},})"});
        QVERIFY(f.day(13, 4).switchPoints.isEmpty());
    }

    // A failed copy leaves the program as it was, and still clears the marks and goes back.
    void failedCopyStillClears() {
        ProgramFixture f;
        f.select(11);
        f.navigator.push(QStringLiteral("/TimeSwitchSettingCopyPage"));
        f.navigator.push(QStringLiteral("/TimeSwitchCopyDestinationPage"));
        velsim::Fault refused = cloudFault(QStringLiteral("/TimeProgram/11/*"), "POST");
        refused.httpStatus = 503;
        f.sim.addFault(refused);
        f.programs().setIsVentilationTimeProgram(true);
        f.programs().setSelectedWeekdaySource(0);
        f.programs().setSelectedWeekdayDestination(2);
        const QList<SwitchPoint> tuesday = f.day(11, 2).switchPoints;

        const QString dialog = f.runToEnd(f.programs().copySelectedWeekday());

        QCOMPARE(dialog,
                 QStringLiteral(
                     "Fehler|Anfrage war nicht erfolgreich. Http Status Code: 503\n/TimeProgram/11/3100"));
        QCOMPARE(f.day(11, 2).switchPoints, tuesday);
        QVERIFY(!f.day(11, 2).isSelected);
        QVERIFY(f.programs().selectedWeekdayDestinations().isEmpty());
        QCOMPARE(f.navigator.routes().last(), QStringLiteral("/TimeSwitchSettingCopyPage"));
    }

    // A value change on several units gives every unit the selected unit's start time.
    void valueOnSeveralUnitsTakesTheSelectedTime() {
        ProgramFixture f;
        f.edit(11, 1, 0); // 11: Monday 06:00; 13: Monday 10:00
        f.modify({11, 13});

        QCOMPARE(f.runToEnd(f.programs().changeSelectedSwitchPointValue(QStringLiteral("3"))), QString());

        QCOMPARE(f.programBodies(),
                 (QStringList{writeBody(11, 1, 0, 360, 3, true), writeBody(13, 1, 0, 360, 3, true)}));
        const SwitchPoint &other = f.point(13, 1, 0);
        QCOMPARE(other.time, QTime(6, 0));
        QCOMPARE(other.start.value_or(-1), 360);
        QCOMPARE(other.value.value_or(-1), 3);
        QCOMPARE(f.point(11, 1, 0).value.value_or(-1), 3);
    }

    // Units without that switch point (fewer points, no program) get the command but
    // keep their program as it is.
    void unitsWithoutTheSwitchPointKeepTheirProgram() {
        ProgramFixture f;
        f.edit(11, 1, 2);
        f.modify({11, 13, 14});
        const QList<Weekday> program13 = *f.unit(13)->timeProgram;
        QVERIFY(!f.unit(14)->timeProgram);

        QCOMPARE(f.runToEnd(f.programs().changeSelectedSwitchPointValue(QStringLiteral("4"))), QString());
        QCOMPARE(f.programBodies(),
                 (QStringList{writeBody(11, 1, 2, 1020, 4, true), writeBody(13, 1, 2, 1020, 4, true),
                              writeBody(14, 1, 2, 1020, 4, true)}));
        f.sim.clearRequests();
        QCOMPARE(f.runToEnd(f.programs().changeSelectedSwitchPointTime(7, 5)), QString());
        QCOMPARE(f.programBodies(),
                 (QStringList{writeBody(11, 1, 2, 425, 4, true), writeBody(13, 1, 2, 425, 4, true),
                              writeBody(14, 1, 2, 425, 4, true)}));

        QCOMPARE(f.point(11, 1, 2).time, QTime(7, 5));
        QCOMPARE(*f.unit(13)->timeProgram, program13);
        QVERIFY(!f.unit(14)->timeProgram);
    }

    // A start time change on several units ends with the summary when one unit did not take it.
    void timeOnSeveralUnitsWithSummary() {
        ProgramFixture f;
        f.edit(11, 1, 0);
        f.modify({11, 12});
        f.sim.addFault(forcedCommand(QStringLiteral("/TimeProgram/12/*"), std::nullopt));

        const QString dialog = f.runToEnd(f.programs().changeSelectedSwitchPointTime(7, 5));

        QCOMPARE(dialog, QStringLiteral("Vorgang fehlgeschlagen|Änderungen an folgenden Geräten war nicht "
                                        "erfolgreich: Anbau"));
        QCOMPARE(f.programBodies(),
                 (QStringList{writeBody(11, 1, 0, 425, 2, true), writeBody(12, 1, 0, 425, 2, true)}));
        QCOMPARE(f.point(11, 1, 0).time, QTime(7, 5));
        QCOMPARE(f.point(12, 1, 0).time, QTime(6, 0));
    }

    // The delete closes the pages, and the day page forgets the switch point at once;
    // the clearing still goes to the switch point the delete started with.
    void deleteKeepsItsSwitchPoint() {
        ProgramFixture f;
        f.navigator.push(QStringLiteral("TimeSwitchDisplayDetailPage"));
        f.edit(11, 1, 1); // 08:30, in use
        f.navigator.push(QStringLiteral("/TimeSwitchSettingPage"));
        f.dialogs.showCustomOkCancelDialog(QStringLiteral("Schaltpunkt löschen"),
                                           QStringLiteral("Möchten Sie den Schaltpunkt löschen?"), {}, {});
        QObject pageHook;
        connect(&f.navigator, &Navigator::stackChanged, &pageHook, [&] {
            if (f.navigator.top()->name() == QLatin1String("TimeSwitchDisplayDetailPage"))
                f.programs().clearSelectedSwitchPointIndex();
        });

        QCOMPARE(f.runToEnd(f.programs().deleteSelectedSwitchPoint()), QString());

        QCOMPARE(f.navigator.routes(), (QStringList{"/HomePage", "TimeSwitchDisplayDetailPage"}));
        QVERIFY(!f.programs().selectedSwitchPointIndex());
        QCOMPARE(f.programBodies(), QStringList{writeBody(11, 1, 1, 0, 0, false)});
        QCOMPARE(f.point(11, 1, 1), SwitchPoint::resetSwitchPoint(1));
    }

    // An unused switch point tapped on the day page is filled with the current time and
    // the first offered value; its first save goes out even when it matches that.
    void unusedSwitchPointIsSavedTheFirstTime() {
        ProgramFixture f;
        f.edit(11, 1, 4); // unused
        const SwitchPoint fresh = f.point(11, 1, 4);
        QCOMPARE(fresh.active.value_or(true), false);
        QCOMPARE(fresh.value.value_or(-1), 0); // "Aus" is offered
        QCOMPARE(fresh.start.value_or(-1), fresh.time.hour() * 60 + fresh.time.minute());
        const int apart = qAbs(fresh.time.secsTo(QTime::currentTime()));
        QVERIFY(qMin(apart, 86400 - apart) < 120);
        QVERIFY(f.sim.requests().isEmpty());

        QCOMPARE(f.runToEnd(f.programs().changeSelectedSwitchPointValue(QStringLiteral("0"))), QString());
        QCOMPARE(f.programBodies(), QStringList{writeBody(11, 1, 4, *fresh.start, 0, true)});
        QCOMPARE(f.point(11, 1, 4).active.value_or(false), true);

        // The time the unused point already shows is saved too; an active point's own time is not.
        f.sim.clearRequests();
        f.programs().setSelectedSwitchPointIndex(11, 5);
        const QTime shown = f.point(11, 1, 5).time;
        QCOMPARE(f.runToEnd(f.programs().changeSelectedSwitchPointTime(shown.hour(), shown.minute())),
                 QString());
        QCOMPARE(f.programBodies().size(), 1);
        f.sim.clearRequests();
        f.programs().setSelectedSwitchPointIndex(11, 0); // 06:00, in use
        QCOMPARE(f.runToEnd(f.programs().changeSelectedSwitchPointTime(6, 0)), QString());
        QVERIFY(f.sim.requests().isEmpty());

        // A unit that cannot be switched off starts unused points at "Grundlüftung" (1).
        f.edit(12, 2, 4);
        QCOMPARE(f.point(12, 2, 4).value.value_or(-1), 1);
        QCOMPARE(f.point(12, 2, 4).active.value_or(true), false);

        // Deleting an unused switch point is sent all the same.
        f.navigator.push(QStringLiteral("/TimeSwitchSettingPage"));
        f.navigator.push(QStringLiteral("confirmation"));
        QCOMPARE(f.runToEnd(f.programs().deleteSelectedSwitchPoint()), QString());
        QCOMPARE(f.programBodies(), QStringList{writeBody(12, 2, 4, 0, 0, false)});
    }

    // The lists the pages show follow the selection and the marks.
    void pageLists() {
        ProgramFixture f;
        f.edit(11, 0, 0);
        QAbstractListModel *points = f.programs().switchPoints();
        QCOMPARE(points->rowCount(), 6);
        const auto valueOf = [](QAbstractListModel *model, int row, const QByteArray &role) {
            return model->data(model->index(row), model->roleNames().key(role));
        };
        QCOMPARE(valueOf(points, 1, "timeText").toString(), QStringLiteral("12:00"));
        QCOMPARE(valueOf(points, 1, "valueLabel").toString(), QStringLiteral("Lüftungsstufe 2"));
        QCOMPARE(valueOf(points, 4, "active").toBool(), false);
        QCOMPARE(valueOf(points, 4, "label").toString(), QStringLiteral("Schaltpunkt 5"));

        f.programs().setSelectedWeekday(2);
        QCOMPARE(points->rowCount(), 6);
        // When the part announces a change, its lists show it already.
        int rowsWhenAnnounced = -1;
        QObject::connect(&f.programs(), &ProgramsPart::changed, &f.programs(), [&] {
            if (rowsWhenAnnounced < 0)
                rowsWhenAnnounced = points->rowCount();
        });
        f.select(13);
        QCOMPARE(rowsWhenAnnounced, 0);
        QCOMPARE(points->rowCount(), 0);

        QAbstractListModel *days = f.programs().weekdays();
        f.programs().setSelectedWeekdayDestination(3);
        QCOMPARE(valueOf(days, 3, "isDestination").toBool(), true);
        QCOMPARE(valueOf(days, 0, "label").toString(), QStringLiteral("Sonntag"));
    }
};

QTEST_GUILESS_MAIN(TestChangeProviderPrograms)
#include "tst_change_provider_programs.moc"
