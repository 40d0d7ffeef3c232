// Changes to units against the simulator: the command pipeline, the settings family,
// several units at once and the restart.

#include "command_fixture.h"

#include "controller/error_handling.h"
#include "exceptions/exceptions.h"
#include "platform/task_guard.h"

using namespace statetest;
using State = CommandProgressModel::State;

Q_DECLARE_METATYPE(Setting)

namespace {

const QString transferText = QStringLiteral("Änderungen werden zum Server übertragen...");
const QString sendingText = QStringLiteral("Daten werden gesendet...");
const QString processingText = QStringLiteral("Warten bis das Gerät die Daten verarbeitet hat...");
const QString versionHint =
    QStringLiteral(" Möglicherweise handelt es sich um ein Versionsproblem. Bitte "
                   "überprüfen Sie, ob Sie die letzte App Version installiert haben.");

QString timeoutText(const QString &unit) {
    return QStringLiteral("Befehl wurde abgebrochen, da er zu lange dauerte. Möglicherweise ist das "
                          "Lüftungsgerät %1 nicht online. Bitte versuchen Sie es nach einer Zeit erneut.")
        .arg(unit);
}

QString droppedText(const QString &unit) {
    return QStringLiteral("Schreibbefehl wurde verworfen, da das Lüftungsgerät %1 nicht erreichbar ist. "
                          "Stellen Sie sicher, dass das Gerät mit dem Server verbunden ist.")
        .arg(unit);
}

// "<name>:<state>" of every progress row.
QStringList progressOf(const CommandProgressModel &model) {
    QStringList rows;
    for (const auto &row : model.rows())
        rows << row->name + u':' + CommandProgressModel::stateText(row->state);
    return rows;
}

// The timeline of one command followed to its end: sent, then a 500 ms wait before
// each of its status polls.
QStringList followed(const QString &send, int polls) {
    QStringList lines{send};
    for (int i = 0; i < polls; ++i)
        lines << QStringLiteral("wait 500") << QStringLiteral("poll");
    return lines;
}

} // namespace

class TestChangeProviderCommands : public QObject {
    Q_OBJECT

private slots:
    // Status 0 in the send reply: no poll, no loading text of the states 1 and 2, and
    // the local copy takes the value at once.
    void appliedAtOnce() {
        CommandFixture f;
        f.select(11);
        f.sim.addFault(forcedCommand(QStringLiteral("/api/Command/11"), 0, true));
        LoadingTexts loading(f.core());

        QCOMPARE(f.runToEnd(f.commands().changeSetting(Setting::OperationMode, QStringLiteral("3"))),
                 QString());

        QCOMPARE(f.statusPolls(), 0);
        QCOMPARE(loading.texts, QStringList{transferText});
        QCOMPARE(f.commands().getOperationModeCurrentVentilationUnit(), QStringLiteral("3"));
        QVERIFY(!f.core().isLoading());
        QCOMPARE(progressOf(f.progress()), QStringList{"Bad:Übernommen"});
    }

    // The simulator's command goes 1 -> 2 -> 0: both loading texts in turn, the value
    // on the wire as a JSON integer, the local copy after status 0.
    void followsUntilApplied() {
        CommandFixture f;
        f.select(11);
        LoadingTexts loading(f.core());
        QList<int> pollCounts; // of the unit's progress row while it was processing
        connect(&f.progress(), &QAbstractItemModel::dataChanged, this, [&] {
            const auto &row = f.progress().rows().value(0);
            if (row && row->state == State::Processing)
                pollCounts << row->pollCount;
        });

        QCOMPARE(f.runToEnd(f.commands().changeSetting(Setting::VentilationLevel, QStringLiteral("4"))),
                 QString());

        QCOMPARE(f.commandBodies(), QStringList{R"(/api/Command/11 [{"ParaId":1200,"SubId":0,"Value":4}])"});
        QVERIFY(f.statusPolls() >= 2);
        QCOMPARE(f.timeline(), followed(QStringLiteral("POST /api/Command/11"), f.statusPolls()));
        QCOMPARE(loading.texts, (QStringList{transferText, sendingText, processingText}));
        QCOMPARE(f.commands().getVentilationLevelCurrentVentilationUnit(), QStringLiteral("4"));
        QVERIFY(f.unit(11)->setVentilationLevel->isInteger());
        QVERIFY(f.sim.unitParameter(11, QStringLiteral("LuftstufeAnwahl")) == nlohmann::ordered_json(4));
        QVERIFY(!pollCounts.isEmpty() && pollCounts.first() >= 1);
        QCOMPARE(progressOf(f.progress()), QStringList{"Bad:Übernommen"});
        QVERIFY(!f.progress().running());
        QVERIFY(f.progress().allApplied());
    }

    // A command that never leaves state 1: exactly 40 polls, each after its wait, then the
    // time-out; the local copy keeps its value and the status is ready again.
    void timesOutAfterFortyPolls() {
        CommandFixture f;
        f.select(11);
        velsim::Fault stuck = cloudFault(QStringLiteral("/api/Command/11"), "POST");
        stuck.commandStuck = true;
        f.sim.addFault(stuck);

        const QString dialog =
            f.runToEnd(f.commands().changeSetting(Setting::OperationMode, QStringLiteral("3")));

        QCOMPARE(dialog, QStringLiteral("Fehler|") + timeoutText(QStringLiteral("Bad")));
        QCOMPARE(f.statusPolls(), 40);
        QCOMPARE(f.timeline(), followed(QStringLiteral("POST /api/Command/11"), 40));
        QCOMPARE(f.commands().getOperationModeCurrentVentilationUnit(), QStringLiteral("1"));
        QVERIFY(!f.core().isLoading());
        QCOMPARE(f.progress().rows().first()->state, State::Failed);
        QCOMPARE(f.progress().rows().first()->pollCount, 40);
        QVERIFY(!f.progress().allApplied());
    }

    // The follow-up's decisions for a command in a given state after a given number of
    // polls; the time-out is tested before the state, status 0 before the time-out.
    void followUpDecisions_data() {
        QTest::addColumn<int>("status"); // -1: absent
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("pollCount");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("applied after 40 polls") << 0 << "" << 40 << "yes";
        QTest::newRow("dropped at the 39th") << 3 << "" << 39 << "custom: " + droppedText("Bad");
        QTest::newRow("dropped at the 40th times out") << 3 << "" << 40 << "custom: " + timeoutText("Bad");
        QTest::newRow("failed at the 40th times out")
            << 4 << "PARA_ACCESS_RES_ValueOutOfRange" << 40 << "custom: " + timeoutText("Bad");
        QTest::newRow("failed with a message")
            << 4 << "PARA_ACCESS_RES_ValueOutOfRange" << 0
            << "server: Eingabe eines ungültigen Werts." + versionHint + "\nBetroffenes Gerät: Bad";
        QTest::newRow("failed without a message")
            << 4 << "" << 0 << "server: Unbekannter Fehler.\nBetroffenes Gerät: Bad";
        QTest::newRow("another state") << 7 << "" << 0 << "no";
        QTest::newRow("no state") << -1 << "" << 0 << "no";
    }
    void followUpDecisions() {
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(int, pollCount);
        QFETCH(QString, outcome);
        StateFixture f; // no poll is made for these states
        OpenCommand command;
        if (status >= 0)
            command.status = status;
        if (!message.isEmpty())
            command.statusMessage = message;
        command.value = QStringLiteral("Bad");
        QString result;
        try {
            result =
                waitForTask(f.provider->commands()->handleCommandResult(command, pollCount)) ? "yes" : "no";
        } catch (const CustomException &e) {
            result = "custom: " + e.message();
        } catch (const ServerException &e) {
            result = "server: " + e.message();
        }
        QCOMPARE(result, outcome);
    }

    // What the user sees for each way a command can end badly, in the dialog and in the
    // unit's progress row; the local copy never changes.
    void failedCommands_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("progress");
        QTest::newRow("dropped") << 0 << "Fehler|" + droppedText("Bad") << "Bad:Verworfen";
        QTest::newRow("failed with message")
            << 1 << "Server Fehler|Eingabe eines ungültigen Werts." + versionHint + "\nBetroffenes Gerät: Bad"
            << "Bad:Fehlgeschlagen";
        QTest::newRow("failed without message")
            << 2 << "Server Fehler|Unbekannter Fehler.\nBetroffenes Gerät: Bad"
            << "Bad:Fehlgeschlagen";
        QTest::newRow("send refused")
            << 3 << "Fehler|Anfrage war nicht erfolgreich. Http Status Code: 503\n/api/Command/11"
            << "Bad:Fehlgeschlagen";
        QTest::newRow("reply without members") << 4 << ""
                                               << "Bad:Nicht übernommen";
        QTest::newRow("status of the wrong type")
            << 5 << "Unbekannter Fehler|Vorgang wurde aufgrund eines unbekannten Fehlers abgebrochen."
            << "Bad:Fehlgeschlagen";
        QTest::newRow("poll refused")
            << 6 << "Fehler|Anfrage war nicht erfolgreich. Http Status Code: 500\n/api/Command/Status/"
            << "Bad:Fehlgeschlagen";
    }
    void failedCommands() {
        QFETCH(int, mode);
        QFETCH(QString, dialog);
        QFETCH(QString, progress);
        CommandFixture f;
        f.select(11);
        const QString path = QStringLiteral("/api/Command/11");
        velsim::Fault fault = cloudFault(path, "POST");
        switch (mode) {
        case 0:
            fault = forcedCommand(path, 3);
            break;
        case 1:
            fault = forcedCommand(path, 4, false, QStringLiteral("PARA_ACCESS_RES_ValueOutOfRange"));
            break;
        case 2:
            fault = forcedCommand(path, 4);
            break;
        case 3:
            fault.httpStatus = 503;
            break;
        case 4:
            fault.httpStatus = 200;
            fault.body = "{}";
            break;
        case 5:
            fault.httpStatus = 200;
            fault.body = R"({"status":"1","token":"x"})";
            break;
        case 6:
            fault = cloudFault(QStringLiteral("/api/Command/Status/*"), "GET");
            fault.httpStatus = 500;
            break;
        }
        f.sim.addFault(fault);

        const QString shown =
            f.runToEnd(f.commands().changeSetting(Setting::OperationMode, QStringLiteral("3")));

        if (mode == 6)
            QVERIFY2(shown.startsWith(dialog), qPrintable(shown));
        else
            QCOMPARE(shown, dialog);
        QCOMPARE(f.commands().getOperationModeCurrentVentilationUnit(), QStringLiteral("1"));
        QVERIFY(!f.core().isLoading());
        QCOMPARE(f.core().loadingText(), QString());
        QCOMPARE(progressOf(f.progress()), QStringList{progress});
    }

    // The value the unit already has is not sent: "21" is not "21.0", "21.0" is.
    void equalValueIsNotSent_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("bodies");
        QTest::newRow("same text") << "21.0" << QStringList{};
        QTest::newRow("whole text of a real")
            << "21" << QStringList{R"(/api/Command/11 [{"ParaId":2010,"SubId":0,"Value":21.0}])"};
    }
    void equalValueIsNotSent() {
        QFETCH(QString, value);
        QFETCH(QStringList, bodies);
        CommandFixture f;
        f.select(11);
        QCOMPARE(f.commands().getTargetRoomTemperatureCurrentVentilationUnit(), QStringLiteral("21.0"));
        LoadingTexts loading(f.core());

        QCOMPARE(f.runToEnd(f.commands().changeSetting(Setting::TargetRoomTemperature, value)), QString());

        QCOMPARE(f.commandBodies(), bodies);
        QCOMPARE(loading.texts.isEmpty(), bodies.isEmpty());
        QCOMPARE(f.commands().getTargetRoomTemperatureCurrentVentilationUnit(), QStringLiteral("21.0"));
    }

    // Several units: all commands are sent before the first poll, units with the value
    // are left out, and the units whose command did not end applied are named in one dialog.
    void severalUnitsSummary() {
        CommandFixture f;
        setDelayScale(0.2); // 100 ms before the first poll: every command is out by then
        f.select(11);
        f.modify({11, 12, 13});
        f.sim.addFault(forcedCommand(QStringLiteral("/api/Command/12"), std::nullopt)); // no "status"
        QVERIFY(f.unit(13)->setVentilationLevel);
        f.unit(13)->setVentilationLevel->setInteger(4); // already there

        const QString dialog =
            f.runToEnd(f.commands().changeSetting(Setting::VentilationLevel, QStringLiteral("4")));

        QCOMPARE(dialog, QStringLiteral("Vorgang fehlgeschlagen|Änderungen an folgenden Geräten war nicht "
                                        "erfolgreich: Anbau"));
        QCOMPARE(f.commandBodies(),
                 (QStringList{R"(/api/Command/11 [{"ParaId":1200,"SubId":0,"Value":4}])",
                              R"(/api/Command/12 [{"ParaId":1200,"SubId":0,"Value":4}])"}));
        const auto requests = f.sim.requests();
        QVERIFY(requests.size() >= 3);
        QCOMPARE(requests[0].method, QByteArray("POST"));
        QCOMPARE(requests[1].method, QByteArray("POST"));
        QCOMPARE(f.commands().getVentilationLevelByGuid(11), QStringLiteral("4"));
        QCOMPARE(f.commands().getVentilationLevelByGuid(12), QStringLiteral("2"));
        QCOMPARE(progressOf(f.progress()), (QStringList{"Bad:Übernommen", "Anbau:Nicht übernommen"}));
        // One unit did not take it: no confirmation.
        QVERIFY(!f.progress().allApplied());
    }

    void severalUnitsWithTheValueAlready() {
        CommandFixture f;
        f.select(11);
        f.modify({11, 12});
        QCOMPARE(f.runToEnd(f.commands().changeSetting(Setting::VentilationLevel, QStringLiteral("2"))),
                 QString());
        QVERIFY(f.sim.requests().isEmpty());
        QVERIFY(!f.core().isLoading());
    }

    // A failed request of one unit ends the change with its dialog once every unit is
    // done; the others keep their new value and no summary follows.
    void severalUnitsWithAFailedRequest() {
        CommandFixture f;
        f.select(11);
        f.modify({11, 12, 13});
        velsim::Fault refused = cloudFault(QStringLiteral("/api/Command/12"), "POST");
        refused.httpStatus = 503;
        f.sim.addFault(refused);

        const QString dialog =
            f.runToEnd(f.commands().changeSetting(Setting::FilterLife, QStringLiteral("9")));

        QCOMPARE(dialog, QStringLiteral(
                             "Fehler|Anfrage war nicht erfolgreich. Http Status Code: 503\n/api/Command/12"));
        QCOMPARE(f.commands().getFilterLifeByGuid(11), QStringLiteral("9"));
        QCOMPARE(f.commands().getFilterLifeByGuid(12), QStringLiteral("6"));
        QCOMPARE(f.commands().getFilterLifeByGuid(13), QStringLiteral("9"));
        QCOMPARE(progressOf(f.progress()),
                 (QStringList{"Bad:Übernommen", "Anbau:Fehlgeschlagen", "Keller:Übernommen"}));
        QCOMPARE(f.progress().rows()[1]->message,
                 QStringLiteral("Anfrage war nicht erfolgreich. Http Status Code: 503\n/api/Command/12"));
    }

    // A unit that leaves the list while its command runs: nothing is written for it,
    // the others finish normally.
    void unitRemovedWhileItsChangeRuns() {
        CommandFixture f(300);
        setDelayScale(0.1); // 40 polls outlast the longer command
        f.select(11);
        f.modify({11, 12});
        Background run(f.commands().changeSetting(Setting::FilterLife, QStringLiteral("9")));
        QTRY_COMPARE(f.commandBodies().size(), 2);
        const UnitPtr removed = f.unit(12);
        f.core().removeUnits(12);
        QTRY_VERIFY_WITH_TIMEOUT(run.done(), 10000);
        QVERIFY(!run.state->error);
        QVERIFY(f.dialogs.topDialog() == nullptr);
        QCOMPARE(f.commands().getFilterLifeByGuid(11), QStringLiteral("9"));
        QCOMPARE(removed->filterLife->toText(), QStringLiteral("6"));
        QVERIFY(!f.core().isLoading());
    }

    // The progress list belongs under the loading text only while a change to the units
    // selected for modification runs; a change to the open unit alone never shows it.
    void commandProgressShownForSeveralUnits_data() {
        QTest::addColumn<QList<qint64>>("modified");
        QTest::addColumn<bool>("shown");
        QTest::newRow("open unit alone") << QList<qint64>{} << false;
        QTest::newRow("several units") << QList<qint64>{11, 12} << true;
    }

    void commandProgressShownForSeveralUnits() {
        QFETCH(QList<qint64>, modified);
        QFETCH(bool, shown);
        CommandFixture f(300);
        setDelayScale(0.1);
        f.select(11);
        if (!modified.isEmpty())
            f.modify(modified);
        bool everShown = false;
        QObject::connect(&f.commands(), &CommandsPart::showsCommandProgressChanged, &f.commands(),
                         [&] { everShown = everShown || f.commands().showsCommandProgress(); });
        QVERIFY(!f.commands().showsCommandProgress());

        Background run(f.commands().changeSetting(Setting::FilterLife, QStringLiteral("9")));
        QTRY_VERIFY_WITH_TIMEOUT(run.done(), 10000);

        QVERIFY(!run.state->error);
        QCOMPARE(everShown, shown);
        QVERIFY(!f.commands().showsCommandProgress()); // the loading display ended
        QCOMPARE(f.commands().getFilterLifeByGuid(11), QStringLiteral("9"));
    }

    // VocValueLS1 follows the selected unit's sensitivity on every unit; LS2 each unit's own.
    void vocThresholdsOnSeveralUnits_data() {
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<QStringList>("bodies");
        QTest::newRow("LS1") << Setting::VocValueLS1
                             << QStringList{R"(/api/Command/11 [{"ParaId":2111,"SubId":0,"Value":1500}])",
                                            R"(/api/Command/12 [{"ParaId":2111,"SubId":0,"Value":1500}])",
                                            R"(/api/Command/13 [{"ParaId":2111,"SubId":0,"Value":1500}])"};
        QTest::newRow("LS2") << Setting::VocValueLS2
                             << QStringList{R"(/api/Command/11 [{"ParaId":2111,"SubId":1,"Value":1500}])",
                                            R"(/api/Command/12 [{"ParaId":2112,"SubId":1,"Value":1500}])",
                                            R"(/api/Command/13 [{"ParaId":2113,"SubId":1,"Value":1500}])"};
    }
    void vocThresholdsOnSeveralUnits() {
        QFETCH(Setting, setting);
        QFETCH(QStringList, bodies);
        CommandFixture f;
        f.select(11); // sensitivity 1: low
        f.modify({11, 12, 13});
        QCOMPARE(f.runToEnd(f.commands().changeSetting(setting, QStringLiteral("1500"))), QString());
        QStringList sent = f.commandBodies();
        sent.sort();
        QCOMPARE(sent, bodies);
        for (const qint64 guid : {11, 12, 13}) {
            if (setting == Setting::VocValueLS2)
                QCOMPARE(f.commands().getVocValueLS2ByGuid(guid), QStringLiteral("1500"));
        }
        QCOMPARE(f.commands().getVocValueLS1ByGuid(11),
                 QString::fromLatin1(setting == Setting::VocValueLS1 ? "1500" : "1000"));
    }

    // The bypass temperature on a unit type without bypass fails before any request.
    void bypassRefusedOnOtherTypes() {
        CommandFixture f;
        f.select(21);
        QCOMPARE(f.commands().getBypassSwitchingTemperatureCurrentVentilationUnit(), QString());
        const QString dialog =
            f.runToEnd(f.commands().changeSetting(Setting::BypassSwitchingTemperature, QStringLiteral("22")));
        QCOMPARE(dialog,
                 QStringLiteral("Fehler|Bypass Funktion nur bei Gerätetyp VelOra und Vel-RT verfügbar."));
        QVERIFY(f.sim.requests().isEmpty());

        f.select(11);
        QCOMPARE(
            f.runToEnd(f.commands().changeSetting(Setting::BypassSwitchingTemperature, QStringLiteral("22"))),
            QString());
        QCOMPARE(f.commandBodies(),
                 QStringList{R"(/api/Command/11 [{"ParaId":2500,"SubId":0,"Value":22.0}])"});
        QCOMPARE(f.commands().getBypassSwitchingTemperatureCurrentVentilationUnit(), QStringLiteral("22.0"));
    }

    // The filter change is always sent, to every unit of the set, and restarts the
    // remaining term of the filter (6 months: 184 days).
    void filterChangeAlwaysSent() {
        CommandFixture f;
        f.select(11);
        f.modify({11, 12});
        QCOMPARE(f.runToEnd(f.commands().changeFilter()), QString());
        QStringList sent = f.commandBodies();
        sent.sort();
        QCOMPARE(sent, (QStringList{R"(/api/Command/11 [{"ParaId":2302,"SubId":0,"Value":1}])",
                                    R"(/api/Command/12 [{"ParaId":2302,"SubId":0,"Value":1}])"}));
        QCOMPARE(f.unit(11)->remainingTermFilter->toText(), QStringLiteral("184"));
        QCOMPARE(f.unit(12)->remainingTermFilter->toText(), QStringLiteral("184"));
    }

    // The filter change of chosen units (the filter planner): sent to exactly those units,
    // whatever the home page selected, through the multi-unit path with its progress and
    // failure summary; the selection stays as it was.
    void filterChangeOfChosenUnits() {
        CommandFixture f;
        f.select(11);
        f.modify({11, 13});
        f.sim.addFault(forcedCommand(QStringLiteral("/api/Command/21"), std::nullopt)); // no "status"

        const QString dialog = f.runToEnd(f.commands().changeFilterOf({12, 21}));

        QCOMPARE(dialog, QStringLiteral("Vorgang fehlgeschlagen|Änderungen an folgenden Geräten war nicht "
                                        "erfolgreich: Küche"));
        QStringList sent = f.commandBodies();
        sent.sort();
        QCOMPARE(sent, (QStringList{R"(/api/Command/12 [{"ParaId":2302,"SubId":0,"Value":1}])",
                                    R"(/api/Command/21 [{"ParaId":2302,"SubId":0,"Value":1}])"}));
        QCOMPARE(progressOf(f.progress()), (QStringList{"Anbau:Übernommen", "Küche:Nicht übernommen"}));
        QCOMPARE(f.unit(12)->remainingTermFilter->toText(), QStringLiteral("184"));
        QVERIFY(f.unit(21)->remainingTermFilter->toText() != QStringLiteral("184"));
        QCOMPARE(f.units().unitsForModification(), (QList<qint64>{11, 13}));
        QVERIFY(!f.core().isLoading());

        // No units: nothing is sent and nothing loads.
        f.sim.clearRequests();
        QCOMPARE(f.runToEnd(f.commands().changeFilterOf({})), QString());
        QVERIFY(f.sim.requests().isEmpty());
    }

    // The restart of a unit behind a control panel writes the panel's counter + 1,
    // closes the confirmation dialog, and 5 s after the unit applied it the reloaded unit
    // is the selected unit and stands in the user's list in place of the old object.
    void restartOnPanelUnit() {
        CommandFixture f;
        f.select(51);
        const UnitPtr before = f.unit(51);
        const qsizetype position = f.core().units().indexOf(before);
        f.dialogs.showCustomOkCancelDialog(QStringLiteral("Softwareneustart Steuerung"),
                                           QStringLiteral("Softwareneustart Befehl an die Steuerung senden?"),
                                           {}, {});
        LoadingTexts loading(f.core());

        QCOMPARE(f.runToEnd(f.commands().restartVentilationUnits()), QString());

        QCOMPARE(f.navigator.routes(), QStringList{"/HomePage"});
        QCOMPARE(f.commandBodies(), QStringList{R"(/api/Command/51 [{"ParaId":5100,"SubId":0,"Value":2}])"});
        QCOMPARE(loading.texts.first(), QStringLiteral("Neustart Befehl wird zum Gerät übertragen..."));
        // The reload starts with the snapshot (its time programs follow).
        const QStringList timeline = f.timeline();
        QCOMPARE(timeline.mid(0, timeline.indexOf(QStringLiteral("GET /api/Snapshot/51")) + 1),
                 followed(QStringLiteral("POST /api/Command/51"), f.statusPolls())
                     << QStringLiteral("wait 5000") << QStringLiteral("GET /api/Snapshot/51"));
        const UnitPtr after = f.core().currentVentilationUnit();
        QVERIFY(after && after != before);
        QCOMPARE(f.core().units().at(position), after);
        QVERIFY(!f.core().units().contains(before));
        QCOMPARE(after->controlPanel->deviceResetLT->toText(), QStringLiteral("2"));
    }

    // Several units restart side by side; each reloaded unit takes its place in the list,
    // one whose command was not applied is named in the summary and not reloaded.
    void restartSeveralUnits() {
        CommandFixture f;
        f.select(11);
        f.modify({11, 12});
        f.sim.addFault(forcedCommand(QStringLiteral("/api/Command/12"), std::nullopt));
        const UnitPtr old11 = f.unit(11);
        const UnitPtr old12 = f.unit(12);

        const QString dialog = f.runToEnd(f.commands().restartVentilationUnits());

        QCOMPARE(dialog, QStringLiteral("Vorgang fehlgeschlagen|Änderungen an folgenden Geräten war nicht "
                                        "erfolgreich: Anbau"));
        QStringList sent = f.commandBodies();
        sent.sort();
        QCOMPARE(sent, (QStringList{R"(/api/Command/11 [{"ParaId":5000,"SubId":0,"Value":4}])",
                                    R"(/api/Command/12 [{"ParaId":5000,"SubId":0,"Value":4}])"}));
        QVERIFY(f.unit(11) != old11);
        QCOMPARE(f.core().currentVentilationUnit(), f.unit(11));
        QCOMPARE(f.unit(12), old12);
        QCOMPARE(f.requestsTo("/api/Snapshot/").size(), 1);
        const QStringList timeline = f.timeline();
        QCOMPARE(timeline.count(QStringLiteral("wait 5000")), 1);
        QVERIFY(timeline.indexOf(QStringLiteral("wait 5000")) <
                timeline.indexOf(QStringLiteral("GET /api/Snapshot/11")));
    }

    // A unit removed from the list while the restarted units wait is not reloaded (and
    // so not brought back); the other is.
    void restartSkipsAUnitRemovedDuringTheWait() {
        CommandFixture f;
        f.select(11);
        f.modify({11, 12});
        int restartWaits = 0;
        f.onWait = [&](std::chrono::milliseconds wait) {
            if (wait.count() == 5000 && ++restartWaits == 2) // both units wait now
                f.core().removeUnits(12);
        };
        const UnitPtr old11 = f.unit(11);

        QCOMPARE(f.runToEnd(f.commands().restartVentilationUnits()), QString());

        QCOMPARE(restartWaits, 2);
        QCOMPARE(f.requestsTo("/api/Snapshot/").size(), 1);
        QCOMPARE(f.requestsTo("/api/Snapshot/").first().path, QByteArray("/api/Snapshot/11"));
        QVERIFY(!f.unit(12));
        QVERIFY(f.unit(11) && f.unit(11) != old11);
        QCOMPARE(progressOf(f.progress()), (QStringList{"Bad:Übernommen", "Anbau:Übernommen"}));
    }

    // A refresh that was on its way when a change started ends while the command is still
    // followed: the loading display (and with it the back guard) stays until the change ends.
    void refreshEndingDuringAChange() {
        CommandFixture f(500);
        setDelayScale(0.05); // polls 25 ms apart: 40 of them outlast the command by far
        f.select(11);
        velsim::Fault slowSnapshot = cloudFault(QStringLiteral("/api/Snapshot/11"), "GET");
        slowSnapshot.latencyMs = 150;
        slowSnapshot.times = 1;
        f.sim.addFault(slowSnapshot);

        // What the status is the moment the refresh has ended (a later poll sets it again).
        std::optional<QString> textAfterRefresh;
        const auto refreshThenLook = [&f, &textAfterRefresh]() -> QCoro::Task<> {
            co_await f.units().updateVentilationUnitData();
            textAfterRefresh = f.core().isLoading() ? f.core().loadingText() : QStringLiteral("ready");
        };
        Background refresh(refreshThenLook());
        Background change(f.commands().changeSetting(Setting::OperationMode, QStringLiteral("3")));
        QTRY_VERIFY(refresh.done());

        QVERIFY(!change.done());
        QVERIFY(textAfterRefresh);
        QVERIFY2(QStringList({transferText, sendingText, processingText}).contains(*textAfterRefresh),
                 qPrintable(*textAfterRefresh));
        QTRY_VERIFY_WITH_TIMEOUT(change.done() || f.dialogs.topDialog(), 10000);
        QVERIFY2(!f.dialogs.topDialog(),
                 qPrintable(f.dialogs.topDialog() ? f.dialogs.topDialog()->text() : ""));
        QVERIFY(!f.core().isLoading());
        QCOMPARE(f.core().loadingText(), QString());
        QCOMPARE(f.commands().getOperationModeCurrentVentilationUnit(), QStringLiteral("3"));
    }

    // A sign-in while a command is followed: the command is polled with the token it was
    // sent with to its end, and nothing of it (loading text, progress, local copy, failure
    // dialog) reaches the new session, whether the unit dropped or applied it.
    void commandOfAnEndedSession_data() {
        QTest::addColumn<bool>("dropped");
        QTest::newRow("dropped") << true;
        QTest::newRow("applied") << false;
    }
    void commandOfAnEndedSession() {
        QFETCH(bool, dropped);
        CommandFixture f(400);
        setDelayScale(0.05); // polls 25 ms apart: 40 of them outlast the command by far
        f.select(11);
        if (dropped)
            f.sim.addFault(forcedCommand(QStringLiteral("/api/Command/11"), 3)); // after a while
        const QByteArray oldToken = "Bearer " + f.core().accessToken().toUtf8();

        Background change(f.commands().changeSetting(Setting::OperationMode, QStringLiteral("3")));
        QTRY_VERIFY(f.statusPolls() >= 1);
        f.signIn(QStringLiteral("cmd@test.example"));
        QVERIFY("Bearer " + f.core().accessToken().toUtf8() != oldToken);
        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        f.select(11);
        const int pollsBefore = f.statusPolls();
        LoadingTexts loading(f.core());

        bool dialogShown = false;
        (void)QTest::qWaitFor(
            [&] {
                dialogShown = dialogShown || f.dialogs.topDialog();
                return change.done();
            },
            10000);
        QVERIFY(change.done());
        QVERIFY(!change.state->error);

        QVERIFY(f.statusPolls() > pollsBefore); // followed to its end
        for (const auto &poll : f.requestsTo("/api/Command/Status/"))
            QCOMPARE(poll.header("authorization"), oldToken);
        QVERIFY(!dialogShown);
        QVERIFY(!f.dialogs.topDialog());
        QCOMPARE(loading.texts, QStringList());
        QCOMPARE(f.progress().rowCount(), 0);
        // The new session's copy was read while the command ran; only a reload shows the
        // unit's new mode.
        QCOMPARE(f.commands().getOperationModeCurrentVentilationUnit(), QStringLiteral("1"));
        QCOMPARE(f.sim.unitParameter(11, QStringLiteral("Betriebsart")) == nlohmann::ordered_json(3),
                 !dropped);
        QVERIFY(!f.core().isLoading());
    }

    // The pages' entries: a stem and a text start the change through the same table.
    void pageEntries() {
        CommandFixture f;
        f.select(11);
        QCOMPARE(f.commands().currentSettings().value(QStringLiteral("TargetRoomTemperature")).toString(),
                 QStringLiteral("21.0"));
        QVERIFY(!f.commands().applySetting(QStringLiteral("FilterChange"), QStringLiteral("1")));
        QVERIFY(!f.commands().applySetting(QStringLiteral("Unbekannt"), QStringLiteral("1")));
        QVERIFY(
            f.commands().applySetting(QStringLiteral("ServiceContact"), QStringLiteral("Haustechnik Ost")));
        QTRY_COMPARE(f.commands().getServiceContactCurrentVentilationUnit(),
                     QStringLiteral("Haustechnik Ost"));
        QTRY_VERIFY(!f.core().isLoading());
        QCOMPARE(f.commandBodies(),
                 QStringList{R"(/api/Command/11 [{"ParaId":4000,"SubId":0,"Value":"Haustechnik Ost"}])"});
    }
};

QTEST_GUILESS_MAIN(TestChangeProviderCommands)
#include "tst_change_provider_commands.moc"
