// The state object's unit list, refresh and failure dialogs against the simulator.

#include "sim_state_fixture.h"

#include "controller/ventilation_unit_controller.h"

#include "change_notifier/home_list_model.h"
#include "exceptions/exceptions.h"
#include "platform/crash_reporter.h"
#include "raw_http_server.h"

#include "model/snapshot_mapping.h"

#include <QCoroSignal>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTest>

using namespace statetest;

namespace {

// Runs a task to its end and returns the message of the failure it is expected to throw. E is
// named by the caller, T is deduced from the task, and the task's result is dropped. Only E is
// caught: an exception of another type leaves the function and fails the test, so the comparison
// checks the type as well as the text. A task that ends normally gives the marker text, which
// matches no expected message.
template <typename E, typename T> QString failureOf(QCoro::Task<T> task) {
    try {
        waitForTask(std::move(task));
    } catch (const E &e) {
        return e.message();
    }
    return QStringLiteral("<no failure>");
}

// Aims a fault at the cloud server by path; a pattern may end in "*" to cover a group of paths.
// What goes wrong (status, body, latency or a dropped connection) is set by the caller, and
// nothing happens until the fault is added to the simulator.
velsim::Fault fault(const QString &pattern) {
    velsim::Fault f;
    f.server = QStringLiteral("cloud");
    f.pathPattern = pattern;
    return f;
}

} // namespace

// Opens when the test says so: an operation waiting on it holds the loading status.
class ReleaseGate : public QObject {
    Q_OBJECT
signals:
    // Emitted by the test itself. The waiting coroutine must already be suspended on this signal,
    // because an emission nobody waits for is lost.
    void opened();
};

// Each test builds its own fixture, so users, faults and dialogs do not carry over between tests.
// Two ways of running a task recur: waitForTask for operations that finish by themselves, and
// Background for those that stay suspended until a dialog is closed or a gate opens. Waiting
// directly for the second kind would never reach the step that presses the button.
class TestChangeProviderUnits : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row. The crash reporter is
    // reached through a global function and not through a fixture, so its records would otherwise
    // add up across tests and spoil the exact count that generalWrapperDialogs expects.
    void init() {
        crashReporter().clearRecords();
        crashReporter().setLogFilePath(QString());
    }

    void loadsUnitsProductIdByProductId() {
        SimFixture f;
        f.signIn(QStringLiteral("multi@test.example"));
        // Forget whatever the sign-in sent, so that the checks on the requests below see the load
        // alone.
        f.sim.clearRequests();

        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());

        // The list keeps the order in which the product ids are asked, not an alphabetical one.
        QCOMPARE(f.unitNames(), (QStringList{"Bad", "Anbau", "Küche"}));
        QVERIFY(!f.core().currentVentilationUnit()); // more than one unit after the first product id
        QVERIFY(f.core().displaysUserList());
        QCOMPARE(f.displayedNames(), f.unitNames());
        for (const auto &unit : f.core().units()) {
            QVERIFY2(unit->isSupported, qPrintable(unit->nameLueftung->toText()));
            QVERIFY(unit->timeProgram.has_value());
        }
        QCOMPARE(f.core().units()[2]->kind(), VentilationUnitKind::Vel30);

        // Product ids one after another; every request carries the user's bearer token.
        QStringList statusPaths;
        // The method, header and body checks cover snapshot and time program requests too; only
        // the status paths are collected, because their order is what gets compared.
        for (const auto &request : f.sim.requests()) {
            QCOMPARE(request.method, QByteArray("GET"));
            QCOMPARE(request.header("authorization"), "Bearer " + f.core().accessToken().toUtf8());
            QCOMPARE(request.header("content-type"), QByteArray("application/json"));
            QVERIFY(request.body.isEmpty());
            if (request.path.startsWith("/Status/Devices/"))
                statusPaths << QString::fromLatin1(request.path);
        }
        // The simulator logs requests as they arrive, so this pins the sequence. It is not
        // ascending: 14677 is asked before 14676, and sorting the ids would change the order of
        // the units on the home page.
        QCOMPARE(statusPaths,
                 (QStringList{"/Status/Devices/14675", "/Status/Devices/14677", "/Status/Devices/14676",
                              "/Status/Devices/14682", "/Status/Devices/14689"}));
    }

    // The demo world as the app reads it: every unit complete, the old firmware flagged.
    void demoScenarioLoads() {
        QFile file(velsim::Simulator::demoScenarioPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        SimFixture f(file.readAll());
        f.signIn(QStringLiteral("demo@vel.example"));
        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());

        const auto &units = f.core().units();
        // A lower bound, so units can be added to the demo scenario without touching this test;
        // removing units until fewer than seven remain breaks it.
        QVERIFY(units.size() >= 7);
        QStringList needUpdate;
        for (const auto &unit : units) {
            // The guid stands in the failure message because a unit that was not read properly may
            // have no usable name. It is dereferenced here, so every loaded unit must have one.
            QVERIFY2(unit->isSupported, qPrintable(QString::number(*unit->guid)));
            // The demo keeps one empty program on purpose: it comes back as "{}".
            if (!unit->timeProgram)
                QVERIFY2(
                    unit->timeProgramLoadError.startsWith(QStringLiteral(
                        "Leeres Zeitprogramm wurde zurückgegeben. Http Status Code: 200\n/TimeProgram/")),
                    qPrintable(unit->timeProgramLoadError));
            // Names are gathered and looked up after the loop, so other demo units may need an
            // update too without failing the test.
            if (isFirmwareUpdateNecessary(*unit))
                needUpdate << unit->nameLueftung->toText();
        }
        QVERIFY(needUpdate.contains(QStringLiteral("Gästezimmer"))); // Vel50 on V1.26
        const auto panelUnit = f.units().getVentilationUnitByGuid(10104);
        QVERIFY(panelUnit && panelUnit->controlPanel);
        QCOMPARE(panelUnit->kind(), VentilationUnitKind::Vel20);
        QCOMPARE(panelUnit->softwareVersion, QStringLiteral("1.35"));
    }

    void currentUnitRule_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<qint64>("expectedCurrent"); // 0: none
        QTest::newRow("exactly one unit") << "one@test.example" << qint64(31);
        QTest::newRow("one per product id: the first stays") << "split@test.example" << qint64(41);
        QTest::newRow("no unit") << "none@test.example" << qint64(0);
    }

    void currentUnitRule() {
        QFETCH(QString, email);
        QFETCH(qint64, expectedCurrent);
        SimFixture f;
        f.signIn(email);
        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        // The case without a unit is split off because the comparison below dereferences the
        // current unit.
        if (expectedCurrent == 0)
            QVERIFY(!f.core().currentVentilationUnit());
        else
            QCOMPARE(f.core().currentVentilationUnit()->guid, expectedCurrent);
    }

    void startPage_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("route");
        QTest::newRow("one") << "one@test.example"
                             << "/CurrentValuesPage";
        QTest::newRow("none") << "none@test.example"
                              << "/FindDevicesLocalNetworkPage";
        QTest::newRow("several") << "multi@test.example"
                                 << "/HomePage";
    }

    void startPage() {
        QFETCH(QString, email);
        QFETCH(QString, route);
        SimFixture f;
        f.signIn(email);
        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        f.core().setCurrentVentilationUnit(nullptr);
        QCOMPARE(f.units().getCorrectStartPage(), route);
        // Asking for the start page has a side effect: for a single unit it also makes that unit
        // current, which the values page needs. The other two routes leave the current unit empty.
        QCOMPARE(f.core().currentVentilationUnit() != nullptr, route == "/CurrentValuesPage");
    }

    void listFailures_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // An empty pattern means that no fault is added; the test spoils the token instead, and
        // the status and body of this row are not used.
        QTest::newRow("unknown token") << QString() << 0 << QByteArray()
                                       << "Bitte melden Sie sich erneut an und versuchen Sie es nochmals.";
        QTest::newRow("status list 500") << "/Status/Devices/14675" << 500 << QByteArray("oops")
                                         << "Http Status Code: 500\n/Status/Devices/14675";
        // The status and resultText are fine here, and only the list elements are wrong: a number
        // and an object where texts are expected. The load has to refuse the whole list and not
        // pick out what it can read.
        QTest::newRow("guid list not texts")
            << "/Status/Devices/14675" << 200
            << QByteArray(R"({"resultText":"Ok","data":{"deviceGuidList":[11,{"x":1}]}})")
            << "Die Geräteliste des Servers konnte nicht gelesen werden. Bitte versuchen Sie es später "
               "erneut.";
    }

    void listFailures() {
        QFETCH(QString, pattern);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        SimFixture f;
        f.signIn(QStringLiteral("multi@test.example"));
        if (pattern.isEmpty()) {
            // The session stays open and only its token is replaced, so the load starts normally
            // and is turned down by the cloud.
            f.core().currentUser()->token = QStringLiteral("not-a-token");
        } else {
            velsim::Fault forced = fault(pattern);
            forced.httpStatus = status;
            forced.body = body;
            f.sim.addFault(forced);
        }
        QString message;
        // Two exception types are caught because a plain HTTP failure and a failure with a text
        // for the user arrive as different classes. The HTTP message is the bare "Http Status
        // Code: 500" with the path; the sentence "Anfrage war nicht erfolgreich." seen in the
        // dialogs is not part of it.
        try {
            waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());
            message = QStringLiteral("<no failure>");
        } catch (const CustomException &e) {
            message = e.message();
        } catch (const HttpStatusException &e) {
            message = e.message();
        }
        QCOMPARE(message, expected);
        // A failed product id adds none of its units.
        QVERIFY(f.core().units().isEmpty());
    }

    // A unit whose snapshot fails costs the user neither the other units nor the sign-in:
    // the rest load, the unit is listed with the reason it could not be loaded, and one
    // dialog names it. A reload without the fault loads it again.
    void failedSnapshotBecomesACard_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("status");
        // The "?" is how the unit that failed shows up among the names. It stands at the unit's
        // usual position, so the order of the list does not depend on which snapshot failed.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("reason");
        QTest::newRow("500 in the first product id")
            << "/api/Snapshot/12" << 500 << QStringList{"Bad", "?", "Küche"}
            << "Anfrage war nicht erfolgreich. Http Status Code: 500\n/api/Snapshot/12";
        // The status is 200 but the fault sets no body, so the failure comes from reading the
        // reply and not from the HTTP status.
        QTest::newRow("empty snapshot")
            << "/api/Snapshot/12" << 200 << QStringList{"Bad", "?", "Küche"}
            << "Daten konnten nicht geladen werden. Bitte melden Sie sich erneut an und versuchen Sie es "
               "nochmal.";
        QTest::newRow("503 in a later product id")
            << "/api/Snapshot/21" << 503 << QStringList{"Bad", "Anbau", "?"}
            << "Anfrage war nicht erfolgreich. Http Status Code: 503\n/api/Snapshot/21";
    }

    void failedSnapshotBecomesACard() {
        QFETCH(QString, pattern);
        QFETCH(int, status);
        QFETCH(QStringList, names);
        QFETCH(QString, reason);
        SimFixture f;
        f.signIn(QStringLiteral("multi@test.example"));
        velsim::Fault forced = fault(pattern);
        forced.httpStatus = status;
        f.sim.addFault(forced);
        // The guid is the last part of the path: "/api/Snapshot/12" gives 12. The dialog and the
        // card name the unit by it, since its real name was in the snapshot that failed.
        const qint64 guid = pattern.section(u'/', -1).toLongLong();

        // The load shows the dialog itself and stays suspended until it is closed, so it has to
        // run in the background while the test looks at the screen and presses the button.
        Background load(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        QTRY_VERIFY(f.dialogs.topDialog() != nullptr);
        QCOMPARE(f.dialogs.topDialog()->title(), QStringLiteral("Nicht alle Geräte geladen"));
        QCOMPARE(f.dialogs.topDialog()->text(),
                 QStringLiteral("Folgende Geräte konnten nicht geladen werden:\nGerät %1: %2")
                     .arg(guid)
                     .arg(reason));
        // The list and the cards are complete while the dialog is still open; closing it is not
        // what publishes them.
        QCOMPARE(f.unitNames(), names);
        QCOMPARE(f.displayedNames(), names);
        // The card of the unit says so; the other cards are ordinary.
        const HomeListModel &home = *f.units().homeList();
        QCOMPARE(home.rowCount(), 3);
        // The row follows from the expected names: 1 when unit 12 fails, 2 when unit 21 fails. The
        // ordinary card checked for contrast is row 0, or row 1 if the failed one were first.
        const int failedRow = int(names.indexOf(QStringLiteral("?")));
        const QByteArray role = "loadFailureText";
        const int roleId = home.roleNames().key(role);
        QCOMPARE(home.data(home.index(failedRow), roleId).toString(),
                 QStringLiteral("Gerät %1 konnte nicht geladen werden.\n%2").arg(guid).arg(reason));
        QCOMPARE(home.data(home.index(failedRow == 0 ? 1 : 0), roleId).toString(), QString());
        // The failed unit has a card but cannot be selected, so its pages cannot be opened without
        // data.
        QVERIFY(!home.data(home.index(failedRow), home.roleNames().key("isSelectable")).toBool());
        waitForTask(f.dialogs.pressButton(0));
        QTRY_VERIFY(load.done());
        // A failed snapshot is reported by the dialog alone. If it also left the load as an
        // exception, the caller would treat the whole list as failed.
        QVERIFY(!load.state->error);

        f.sim.clearFaults();
        // The second load replaces the placeholder with the real unit instead of adding to the
        // list. It can be awaited directly because no dialog is expected.
        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        QCOMPARE(f.unitNames(), (QStringList{"Bad", "Anbau", "Küche"}));
        QVERIFY(!f.dialogs.topDialog());
    }

    // A user whose only unit cannot be loaded lands on the home page with its card, not
    // on the unit's pages.
    void singleFailedUnitOpensTheHomePage() {
        SimFixture f;
        f.signIn(QStringLiteral("one@test.example"));
        velsim::Fault forced = fault(QStringLiteral("/api/Snapshot/31"));
        forced.httpStatus = 500;
        f.sim.addFault(forced);
        Background load(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        QTRY_VERIFY(f.dialogs.topDialog() != nullptr);
        waitForTask(f.dialogs.pressButton(0));
        QTRY_VERIFY(load.done());
        // One entry in the list is not enough to become current: the unit must also have loaded.
        // With a working snapshot the same user gets unit 31 and starts on "/CurrentValuesPage".
        QVERIFY(!f.core().currentVentilationUnit());
        QCOMPARE(f.units().getCorrectStartPage(), QStringLiteral("/HomePage"));
    }

    // A list that finishes loading after the user signed out and another signed in must
    // not land on the new user.
    void loadAcrossSessionChangeIsDropped() {
        SimFixture f;
        f.signIn(QStringLiteral("multi@test.example"));
        velsim::Fault slow = fault(QStringLiteral("/api/Snapshot/*"));
        // The delay keeps the snapshot replies outstanding long enough for the user to change in
        // between.
        slow.latencyMs = 300;
        f.sim.addFault(slow);
        Background load(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        // True once the simulator has received a snapshot request. Signing out before that point
        // would end the load at an earlier stage and miss the case where a late reply finds
        // another user.
        const auto snapshotAsked = [&] {
            const auto requests = f.sim.requests();
            return std::any_of(requests.begin(), requests.end(),
                               [](const auto &request) { return request.path.startsWith("/api/Snapshot/"); });
        };
        QTRY_VERIFY(snapshotAsked());

        f.core().signOut();
        f.signIn(QStringLiteral("one@test.example"));
        QTRY_VERIFY_WITH_TIMEOUT(load.done(), 5000);
        // Being overtaken by a new session is not a failure: the old load ends quietly, without an
        // exception, and leaves the new user's lists empty.
        QVERIFY(!load.state->error);
        QVERIFY(f.core().units().isEmpty());
        QVERIFY(!f.core().currentVentilationUnit());
        QVERIFY(f.core().displayedVentilationUnits().isEmpty());

        // The new user's own load is unaffected.
        f.sim.clearFaults();
        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        QCOMPARE(f.unitNames(), QStringList{"Wohnung"});
        QCOMPARE(f.core().currentVentilationUnit()->guid, 31);
    }

    // Operations that overlap: the loading display ends with the last one that holds it
    // (a refresh's or another operation's end does not end it), and holds of a session
    // that ended no longer keep it.
    void loadingBelongsToItsHolders() {
        StateFixture f;
        f.signInWith({});
        ReleaseGate first, second, third;
        // Starts an operation that sets its own loading text and then holds the display until its
        // gate opens. The text and the gate are captured by value because this lambda returns
        // while the operation is still suspended; references to its parameters would dangle by the
        // time the gate opens.
        const auto holding = [&f](QString text, ReleaseGate *gate) {
            return f.core().internetRequestLoading([&f, text, gate]() -> QCoro::Task<> {
                f.core().setStatusIsLoading(text);
                co_await qCoro(gate, &ReleaseGate::opened);
            });
        };
        Background a(holding(QStringLiteral("A"), &first));
        Background b(holding(QStringLiteral("B"), &second));
        // A direct call to ready does not count as the end of a holder: with A and B still
        // running, the display has to stay.
        f.core().setStatusIsReady(); // as a refresh ends
        QVERIFY(f.core().isLoading());
        emit first.opened();
        QTRY_VERIFY(a.done());
        QVERIFY(f.core().isLoading());
        QCOMPARE(f.core().loadingText(), QStringLiteral("B"));

        // B belongs to the session that ends now; C to the next one.
        f.signInWith({});
        Background c(holding(QStringLiteral("C"), &third));
        // B ends after C has started. Its clean-up must not touch the display that now belongs to
        // C, neither the status nor the text.
        emit second.opened();
        QTRY_VERIFY(b.done());
        QVERIFY(f.core().isLoading());
        QCOMPARE(f.core().loadingText(), QStringLiteral("C"));
        emit third.opened();
        QTRY_VERIFY(c.done());
        QVERIFY(!f.core().isLoading());
        QCOMPARE(f.core().loadingText(), QString());
    }

    // A cloud that takes the request and never answers: after the request time-out the
    // wrapper shows the connection failure and the loading display ends.
    void stalledCloudEndsAsNoConnection() {
        SimFixture f;
        // Shortened before any request is sent, so that the stall ends within the test's patience.
        f.http->setRequestTimeout(std::chrono::milliseconds(300));
        f.signIn(QStringLiteral("multi@test.example"));
        velsim::Fault stall = fault(QStringLiteral("/Status/Devices/*"));
        stall.drop = velsim::DropMode::Stall;
        f.sim.addFault(stall);

        QElapsedTimer waited;
        waited.start();
        Background reload(f.core().internetRequestLoading(
            [&]() -> QCoro::Task<> { co_await f.units().reloadVentilationUnits(); }));
        QTRY_VERIFY_WITH_TIMEOUT(f.dialogs.topDialog() != nullptr, 5000);
        // Shows that the failure came from the time-out and not from an immediate error. The bound
        // lies a little under the 300 ms because a timer may fire slightly early.
        QVERIFY(waited.elapsed() >= 280);
        QCOMPARE(f.dialogs.topDialog()->title(), QStringLiteral("Keine Internetverbindung"));
        QCOMPARE(f.dialogs.topDialog()->text(),
                 QStringLiteral("Bitte überprüfen Sie Ihre Internetverbindung und versuchen Sie es erneut."));
        // The wrapper holds the loading status until the dialog is closed, not just until the
        // request has failed.
        QVERIFY(f.core().isLoading());
        waitForTask(f.dialogs.pressButton(0));
        QTRY_VERIFY(reload.done());
        QVERIFY(!f.core().isLoading());
    }

    // A reload that fails, or where no product id answers "Ok", gives the user an empty
    // list, but the home page keeps its cards behind the dialog.
    void failedReloadKeepsTheCards_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("first status request fails") << 500 << QByteArray("oops");
        // The request itself succeeds here; "Busy" instead of "Ok" makes the load skip the product
        // id. No exception arises, so the reload ends by itself with an empty list.
        QTest::newRow("no product id answers Ok") << 200 << QByteArray(R"({"resultText":"Busy"})");
    }

    void failedReloadKeepsTheCards() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        SimFixture f;
        f.signIn(QStringLiteral("multi@test.example"));
        // A successful load first, so that there are cards which the failing reload could lose.
        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        QCOMPARE(f.displayedNames(), (QStringList{"Bad", "Anbau", "Küche"}));

        velsim::Fault broken = fault(QStringLiteral("/Status/Devices/*"));
        broken.httpStatus = status;
        broken.body = body;
        f.sim.addFault(broken);
        Background reload(f.core().internetRequestLoading(
            [&]() -> QCoro::Task<> { co_await f.units().reloadVentilationUnits(); }));
        // Only the row with status 500 opens a dialog and needs a button press. The cards are
        // checked while it is open, since that is when the user sees them behind it.
        if (status != 200) {
            QTRY_VERIFY(f.dialogs.topDialog() != nullptr);
            QCOMPARE(f.displayedNames(), (QStringList{"Bad", "Anbau", "Küche"}));
            QCOMPARE(f.provider->units()->homeList()->rowCount(), 3);
            waitForTask(f.dialogs.pressButton(0));
        }
        QTRY_VERIFY(reload.done());
        // The two lists part on purpose: units() is emptied by the reload, while the displayed
        // units keep their last content. Code that needs current data must not take it from the
        // displayed list.
        QVERIFY(f.core().units().isEmpty());
        QCOMPARE(f.displayedNames(), (QStringList{"Bad", "Anbau", "Küche"}));
        QVERIFY(!f.core().isLoading());
    }

    // The general wrapper shows one dialog per failure and always ends ready.
    void generalWrapperDialogs_data() {
        QTest::addColumn<int>("mode"); // 0 closed port, 1 reset, 2 http 503, 3 not JSON, 4 access refused
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // Shared by the refused and the reset connection, which this wrapper does not tell apart.
        // The refresh does: there a refused connection is shown as "Keine Internetverbindung".
        const QString offline =
            QStringLiteral("Zum Gerät konnte keine Verbindung aufgebaut werden, da dieses nicht online ist.");
        QTest::newRow("connection refused") << 0 << "Gerät nicht online" << offline;
        QTest::newRow("connection reset") << 1 << "Gerät nicht online" << offline;
        QTest::newRow("http status")
            << 2 << "Fehler"
            << "Anfrage war nicht erfolgreich. Http Status Code: 503\n/Status/Devices/14675";
        QTest::newRow("not JSON") << 3 << "Unbekannter Fehler"
                                  << "Vorgang wurde aufgrund eines unbekannten Fehlers abgebrochen.";
        QTest::newRow("custom") << 4 << "Fehler"
                                << "Bitte melden Sie sich erneut an und versuchen Sie es nochmals.";
    }

    void generalWrapperDialogs() {
        QFETCH(int, mode);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // For mode 0 the cloud address itself is a port where nobody listens, so no fault is
        // needed. The session is then opened with an empty unit list instead of a simulator
        // account.
        SimFixture f(scenario(), mode == 0 ? closedPortUrl() : QString());
        if (mode == 0) {
            f.signInWith({});
        } else {
            f.signIn(QStringLiteral("multi@test.example"));
        }
        // Product id 14675 is the first one asked, so the failure hits the first request of the
        // load.
        velsim::Fault forced = fault(QStringLiteral("/Status/Devices/14675"));
        if (mode == 1)
            forced.drop = velsim::DropMode::Reset;
        if (mode == 2)
            forced.httpStatus = 503;
        if (mode == 3) {
            forced.httpStatus = 200;
            forced.body = "<html>kaputt</html>";
        }
        if (mode == 4) {
            forced.httpStatus = 200;
            forced.body = R"({"resultText":"UserAccessFailed"})";
        }
        if (mode != 0)
            f.sim.addFault(forced);

        int notifications = 0;
        // Connected before the status is set, so the count covers both the start and the end of
        // loading; that is why at least two are expected below.
        connect(&f.core(), &StateCore::changed, this, [&] { ++notifications; });
        f.core().setStatusIsLoading(QStringLiteral("Geräte werden geladen..."));
        Background run(f.core().internetRequestLoading(
            [&]() -> QCoro::Task<> { co_await f.units().getAllVentilationUnitsPairedWithCurrentUser(); }));

        QTRY_VERIFY(f.dialogs.topDialog() != nullptr);
        QCOMPARE(f.dialogs.topDialog()->title(), title);
        QCOMPARE(f.dialogs.topDialog()->text(), text);
        QVERIFY(!run.done()); // the wrapper waits for the dialog
        QVERIFY(f.core().isLoading());
        waitForTask(f.dialogs.pressButton(0));
        QTRY_VERIFY(run.done());
        QVERIFY(!run.state->error);
        // The dialog is a route on the navigator, so only the home page being left shows that it
        // was closed and that no second one was opened.
        QCOMPARE(f.navigator.routes(), QStringList{"/HomePage"});
        QVERIFY(!f.core().isLoading());
        QCOMPARE(f.core().loadingText(), QString());
        QVERIFY(notifications >= 2);
        // Only the failure nobody foresaw, a reply that is not JSON, goes to the crash reporter.
        // Connection failures, HTTP statuses and refused access are ordinary events and leave no
        // record.
        QCOMPARE(crashReporter().records().size(), mode == 3 ? 1 : 0);
        if (mode == 3) {
            const CrashRecord record = crashReporter().records().first();
            QCOMPARE(record.reason, QStringLiteral("a non-fatal error"));
            QCOMPARE(record.information, (QStringList{"Show custom dialog: Unbekannter Fehler", QString()}));
        }
    }

    void wrapperWithoutNotify() {
        SimFixture f;
        int notifications = 0;
        connect(&f.core(), &StateCore::changed, this, [&] { ++notifications; });
        int statusSignals = 0;
        connect(&f.core(), &StateCore::statusChanged, this, [&] { ++statusSignals; });
        f.core().setStatusIsLoading(QStringLiteral("Bitte warten..."));
        // Setting the status may itself have announced a change, so counting restarts here. The
        // counter for status signals is left running: it is to see the start and the end, two in
        // all.
        notifications = 0;
        waitForTask(f.core().internetRequestLoading([]() -> QCoro::Task<> { co_return; }, false));
        QCOMPARE(notifications, 0);
        // Pages still see the loading display end.
        QCOMPARE(statusSignals, 2);
        QVERIFY(!f.provider->isLoading());
        waitForTask(f.core().internetRequestLoading([]() -> QCoro::Task<> { co_return; }));
        // Without the second argument the wrapper announces the change, and does so once even
        // though the status was already ready before it ran.
        QCOMPARE(notifications, 1);
    }

    void refreshReplacesTheUnit() {
        SimFixture f;
        f.signIn(QStringLiteral("multi@test.example"));
        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        // Kept to compare object identity: the refresh puts a new object into the list instead of
        // updating this one. A pointer taken before a refresh therefore shows old data, and
        // callers have to look the unit up again by its guid.
        const auto before = f.units().getVentilationUnitByGuid(12);
        f.core().setCurrentVentilationUnit(before);
        QVERIFY(f.sim.setUnitParameter(12, QStringLiteral("NameLueftung"), "Anbau Süd"));

        waitForTask(f.units().updateVentilationUnitData());

        const auto after = f.units().getVentilationUnitByGuid(12);
        QVERIFY(after != before);
        QCOMPARE(f.core().currentVentilationUnit(), after);
        QCOMPARE(after->nameLueftung->toText(), QStringLiteral("Anbau Süd"));
        // The new object takes the place of the old one, so the cards do not change their order.
        QCOMPARE(f.unitNames(), (QStringList{"Bad", "Anbau Süd", "Küche"}));
        QVERIFY(!f.core().lastPushedWidget());
    }

    // Refresh failures of one kind open one dialog until it is closed.
    void refreshDialogsAreDeduplicated() {
        SimFixture f;
        f.signIn(QStringLiteral("multi@test.example"));
        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        f.core().setCurrentVentilationUnit(f.units().getVentilationUnitByGuid(11));
        velsim::Fault reset = fault(QStringLiteral("/api/Snapshot/*"));
        reset.drop = velsim::DropMode::Reset;
        f.sim.addFault(reset);

        // The first refresh opens the dialog and waits for it. The two that follow are awaited
        // directly, which works only because a refresh that finds the same kind already on screen
        // returns without waiting.
        Background first(f.units().updateVentilationUnitData());
        QTRY_VERIFY(f.dialogs.topDialog() != nullptr);
        QCOMPARE(f.dialogs.topDialog()->title(), QStringLiteral("Gerät nicht online"));
        QCOMPARE(f.core().lastPushedWidget(), LastPushedWidget::socketexception);
        waitForTask(f.units().updateVentilationUnitData());
        waitForTask(f.units().updateVentilationUnitData());
        QCOMPARE(f.navigator.depth(), 2); // still the one dialog

        waitForTask(f.dialogs.pressButton(0));
        QTRY_VERIFY(first.done());
        // The marker is cleared when the dialog closes. If it stayed set, later failures of this
        // kind would be hidden, which the next refresh checks.
        QVERIFY(!f.core().lastPushedWidget());

        Background again(f.units().updateVentilationUnitData());
        QTRY_VERIFY(f.dialogs.topDialog() != nullptr);
        waitForTask(f.dialogs.pressButton(0));
        QTRY_VERIFY(again.done());
    }

    void refreshTreatsRefusedAsNoInternet() {
        SimFixture f(scenario(), closedPortUrl());
        // Nothing can be loaded from a closed port, so the unit is made by hand. A refresh needs
        // only a current unit with a guid that is part of the signed-in user's list.
        UnitPtr unit = makeVentilationUnit(VentilationUnitKind::Vel50);
        unit->guid = 11;
        f.signInWith({unit});
        QVERIFY(f.core().setCurrentVentilationUnit(unit));

        Background run(f.units().updateVentilationUnitData());
        QTRY_VERIFY(f.dialogs.topDialog() != nullptr);
        QCOMPARE(f.dialogs.topDialog()->title(), QStringLiteral("Keine Internetverbindung"));
        // Refused and reset connections have separate markers, so a dialog for one kind does not
        // suppress a dialog for the other.
        QCOMPARE(f.core().lastPushedWidget(), LastPushedWidget::socketexceptionnointernet);
        waitForTask(f.dialogs.pressButton(0));
        QTRY_VERIFY(run.done());
    }

    void refreshShowsEachDistinctMessage() {
        SimFixture f;
        f.signIn(QStringLiteral("multi@test.example"));
        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        f.core().setCurrentVentilationUnit(f.units().getVentilationUnitByGuid(11));
        velsim::Fault empty = fault(QStringLiteral("/api/Snapshot/*"));
        empty.httpStatus = 200;
        // The empty reply is given once, so the next refresh runs into the fault added further
        // down and gets a different message.
        empty.times = 1;
        const int emptyId = f.sim.addFault(empty);
        Q_UNUSED(emptyId);

        Background first(f.units().updateVentilationUnitData());
        QTRY_VERIFY(f.dialogs.topDialog() != nullptr);
        QVERIFY(f.dialogs.topDialog()->text().startsWith("Daten konnten nicht geladen werden."));

        velsim::Fault unknown = fault(QStringLiteral("/api/Snapshot/*"));
        unknown.httpStatus = 200;
        unknown.body = R"({"guid":11,"productId":99999})";
        f.sim.addFault(unknown);
        Background second(f.units().updateVentilationUnitData());
        // Depth 3 is the home page and two dialogs. The comparison is by message here, so a new
        // text opens its own dialog on top of the one still open.
        QTRY_COMPARE(f.navigator.depth(), 3); // a second dialog for a different message
        QCOMPARE(f.dialogs.topDialog()->text(),
                 QStringLiteral("Unbekanntes Produkt. Möglicherweise ist ein App Update erforderlich."));
        // The same message again opens nothing more.
        waitForTask(f.units().updateVentilationUnitData());
        QCOMPARE(f.navigator.depth(), 3);

        // Buttons act on the topmost dialog, so the second refresh ends before the first.
        waitForTask(f.dialogs.pressButton(0));
        QTRY_VERIFY(second.done());
        waitForTask(f.dialogs.pressButton(0));
        QTRY_VERIFY(first.done());
        QVERIFY(!f.core().isLoading());
    }

    void chunkedReader_data() {
        QTest::addColumn<QByteArray>("wire"); // body bytes as sent, connection then kept open
        QTest::addColumn<QString>("expected");
        // The length is hexadecimal: 12 means 18, the number of bytes in {"values":["abc"]}.
        QTest::newRow("length line") << QByteArray("12\r\n{\"values\":[\"abc\"]}\r\n0\r\n\r\n")
                                     << R"({"values":["abc"]})";
        // 16 in hexadecimal is 22 bytes, but the text has only 21 characters because the "ü" takes
        // two bytes. A reader that counted characters after decoding would look for one more than
        // there is.
        QTest::newRow("length counts bytes")
            << QByteArray("16\r\n{\"values\":[\"J\xc3\xbcrgen\"]}\r\n0\r\n\r\n")
            << QString::fromUtf8("{\"values\":[\"J\xc3\xbcrgen\"]}");
        // No length and no end of the connection: the reader has to see from the text itself that
        // the JSON is complete.
        QTest::newRow("no length line")
            << QByteArray(R"({"values":["TOKEN1"]})") << R"({"values":["TOKEN1"]})";
        // 1A is 26 bytes. The closing chunk is missing as well, so waiting for the final "0" line
        // would never end.
        QTest::newRow("upper-case hex")
            << QByteArray("1A\r\n{\"values\":[\"abcdefghijk\"]}") << R"({"values":["abcdefghijk"]})";
    }

    void chunkedReader() {
        QFETCH(QByteArray, wire);
        QFETCH(QString, expected);
        RawHttpServer server;
        // Announced without a length: the unit's body simply follows and the connection stays.
        QByteArray head = "HTTP/1.1 200 OK\r\ncontent-type: application/json\r\n\r\n";
        // Split the body in two pieces, the second arriving later, to read piece by piece.
        const qsizetype half = wire.size() / 2;
        // For the first row the 29 bytes are cut after 14, so the first piece ends with {"values":
        // and cannot be parsed alone. The reader must keep it and carry on when the rest arrives.
        server.setDefault({RawHttpServer::send(head + wire.left(half)), RawHttpServer::delay(50),
                           RawHttpServer::send(wire.mid(half)), RawHttpServer::keepOpen()});
        StateFixture f;
        auto http = std::make_shared<NetworkHttpClient>();
        VentilationUnitController lan(http, QString(), server.port());
        // The reply is handed over as a stream as soon as the head is in. The status is checked
        // first because the stream is moved into the reader, which owns it from then on.
        auto stream = waitForTask(lan.getNimboPairingToken(QStringLiteral("127.0.0.1")));
        QCOMPARE(stream->statusCode(), 200);
        QCOMPARE(waitForTask(f.units().getJsonFromChunkedParameterHttpResponse(std::move(stream))), expected);
        QVERIFY(server.waitForPeerClosed(1)); // the reader let go of the open connection
    }

    void chunkedReaderRejectsBrokenReplies_data() {
        QTest::addColumn<QByteArray>("wire");
        // ff announces 255 bytes while 13 follow. The connection stays open, so the reader has to
        // give up on what it has instead of waiting for the remainder.
        QTest::newRow("length beyond the text") << QByteArray("ff\r\n{\"values\":[]}");
        QTest::newRow("length not hex") << QByteArray("zz\r\n{\"values\":[]}");
        // Ends with the same two characters as a complete reply but never opens an object, so the
        // ending alone must not be accepted as JSON.
        QTest::newRow("no JSON at all") << QByteArray("hello]}");
        QTest::newRow("invalid UTF-8") << QByteArray("{\"values\":[\"\xff\xfe\"]}");
    }

    void chunkedReaderRejectsBrokenReplies() {
        QFETCH(QByteArray, wire);
        RawHttpServer server;
        // The connection is kept open after the reply, so the failure has to come from the
        // reader's own check and not from the peer closing.
        server.setDefault({RawHttpServer::send("HTTP/1.1 200 OK\r\n\r\n" + wire), RawHttpServer::keepOpen()});
        StateFixture f;
        VentilationUnitController lan(std::make_shared<NetworkHttpClient>(), QString(), server.port());
        auto stream = waitForTask(lan.getNimboPairingToken(QStringLiteral("127.0.0.1")));
        // Whatever is wrong with the bytes, the caller gets one exception type with one text for
        // the user; errors from parsing or decoding do not come through as they are.
        QCOMPARE(
            failureOf<CustomException>(f.units().getJsonFromChunkedParameterHttpResponse(std::move(stream))),
            QStringLiteral(
                "Die Antwort des Geräts konnte nicht gelesen werden. Bitte versuchen Sie es erneut."));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed: dialogs and pages are checked
// through the navigator's routes and not through windows.
QTEST_GUILESS_MAIN(TestChangeProviderUnits)
#include "tst_change_provider_units.moc"
