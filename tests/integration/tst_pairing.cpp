// Pairing against the simulator: the automatic sequence over the units' LAN interface,
// manual pairing with a typed token, and unpairing.

#include "pairing_scenario.h"

#include "change_notifier/chunked_parameter_reader.h"
#include "change_notifier/pairing_models.h"
#include "model/unit_types.h"
#include "navigation/vel_info_dialogs.h"

#include <QCoroTimer>
#include <QSignalSpy>

using namespace pairingtest;
using statetest::Background;

// Lets a velsim::Fault travel as a test data column: lanFailuresEndInADialog_data adds a column of
// this type and the test fetches it back.
Q_DECLARE_METATYPE(velsim::Fault)

namespace {

// Common start of both messages for an empty token. It ends in a space because the rows append
// their hint directly to it.
const QString generationFailed = QStringLiteral("Fehler: Fehler beim Abfragen des Pairing Tokens. ");

// Fills in just the server and the path. The caller adds the effect (status, body, drop or stream)
// before handing the fault to the simulator.
velsim::Fault fault(const QString &server, const QString &path) {
    velsim::Fault f;
    f.server = server;
    f.pathPattern = path;
    return f;
}

// Gives "slot name" per user. The number is the user's own index and not the row, so a freed slot
// shows as a gap: after slot 1 is gone the list reads 0, 2, 3.
QStringList pairedUserNames(const PairingPart &pairing) {
    QStringList names;
    for (const PairedUser &user : pairing.pairedUsers())
        names << QStringLiteral("%1 %2").arg(user.index).arg(user.name);
    return names;
}

// A unit without a guid appears as -1 instead of being left out, so a comparison with the expected
// list fails visibly.
QList<qint64> guidsOf(const StateCore &core) {
    QList<qint64> guids;
    for (const auto &unit : core.units())
        guids << unit->guid.value_or(-1);
    return guids;
}

// Searches, opens the list page and picks the unit at `address`; waits for "/SetPairingInfos".
void chooseUnit(LanFixture &f, const char *address) {
    // A check that fails in here returns from this helper alone; the calling test carries on with
    // its next line.
    QVERIFY(f.waitForRow(QString::fromLatin1(address)));
    waitForTask(f.pairing().chooseFoundVentilationUnit(f.rowOf(QString::fromLatin1(address))));
    QCOMPARE(f.navigator.routes().last(), QStringLiteral("/SetPairingInfos"));
    // Drops the requests of the search and of the choice itself, so that what a test reads
    // afterwards comes from the pairing.
    f.sim.clearRequests();
}

// Runs a task that ends in a dialog: gives the dialog ("title: text") after closing it,
// once the task has ended.
QString dialogOf(LanFixture &f, QCoro::Task<> task) {
    // The task has to run in the background: it stays suspended while its dialog is open, and the
    // button that closes the dialog is pressed from here. The first wait therefore ends on either
    // event, a finished task or an open dialog.
    Background running(std::move(task));
    if (!QTest::qWaitFor([&] { return running.done() || f.dialogs.topDialog(); }, 10000))
        return QStringLiteral("<timed out>");
    // Read before the button is pressed, since the dialog is closed after that. Without a dialog
    // the text is empty, which is what the "Ok" row of unPairing expects.
    const QString dialog = topDialog(f);
    if (!dialog.isEmpty())
        waitForTask(f.dialogs.pressButton(0));
    // Timeouts come back as marker texts because QVERIFY cannot be used in a function that returns
    // a value. The caller's comparison then fails and shows the marker.
    if (!QTest::qWaitFor([&] { return running.done(); }, 5000))
        return QStringLiteral("<still running>");
    return dialog;
}

} // namespace

// The tests build their own fixture, so accounts, units and routes do not carry over from one to
// the next. What they do share is process-wide: the delay scale, the delay function and the LAN
// reply limits. Whatever a test changes there has to be put back, in cleanup() or by a scope
// guard.
class TestPairing : public QObject {
    Q_OBJECT

private slots:
    void init() { setDelayScale(0); }
    void cleanup() {
        // The delay functions set by the tests capture locals by reference, such as the list of
        // waits or the fixture. They must be gone before the next test runs, and cleanup() is also
        // called when a check has ended the test early.
        setDelayFunction({});
        setDelayScale(1);
    }

    void automaticPairingFreesTheTickedSlotsInOrder() {
        LanFixture f;
        f.signIn(QStringLiteral("none@test.example"));
        QList<qint64> waits;
        // Records the nominal wait and sleeps 1 ms in its place, so the event loop still gets a
        // turn. The function receives the unscaled value: 600 is recorded below although init()
        // set the scale to 0.
        setDelayFunction([&waits](std::chrono::milliseconds wait) -> QCoro::Task<> {
            waits << wait.count();
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        });

        QVERIFY(f.waitForRow(QStringLiteral("127.0.0.82")));
        waitForTask(f.pairing().chooseFoundVentilationUnit(f.rowOf(QStringLiteral("127.0.0.82"))));

        // The list page was replaced; the search ended; the unit's users are listed by slot.
        QCOMPARE(f.navigator.routes(), (QStringList{"/HomePage", "/SetPairingInfos"}));
        QVERIFY(!f.discovery().searching());
        QCOMPARE(pairedUserNames(f.pairing()), (QStringList{"0 anna@test.example", "1 Jürgen",
                                                            "2 hv@test.example", "3 mieter@test.example"}));
        QCOMPARE(f.pairing().selectedSerialNumber(), QStringLiteral("VRT00802"));
        QCOMPARE(f.pairing().selectedUnitName(), QStringLiteral("Vel50"));
        QCOMPARE(f.pairing().unitTypeNames(),
                 (QStringList{"Vel50", "Vel50QZ", "Vel50T", "Vel80/90", "Vel20"}));
        QVERIFY(!f.core().isLoading());

        // Ticked last row first: slots are freed in list order all the same.
        PairedUsersModel &users = *f.pairing().pairedUsersModel();
        // Ticks one user through the model's role and the other through the pairing part, so both
        // ways of selecting have to reach the same list.
        QVERIFY(users.setData(users.index(3), true, PairedUsersModel::IsSelectedRole));
        f.pairing().setPairedUserSelected(1, true);
        f.pairing().setUnitNameToSelectedVentilationUnitFound(QStringLiteral("Vel50T"));
        // Discards the 100 ms wait and the requests made while the unit was chosen; the lists
        // compared below start with the pairing.
        waits.clear();
        f.sim.clearRequests();

        QStringList loadingTexts;
        // The signal can come several times while one text is shown. Keeping a text once leaves
        // the order in which the steps first appeared.
        connect(f.provider, &ChangeProvider::statusChanged, [&] {
            if (f.core().isLoading() && !loadingTexts.contains(f.core().loadingText()))
                loadingTexts << f.core().loadingText();
        });
        waitForTask(f.pairing().pairSelectedVentilationUnit());

        // The order matters as much as the content: slots 1 and 3 are freed first, then the unit
        // is told to produce a token, and the token is read last.
        QCOMPARE(f.lanRequests(), (QStringList{
                                      R"(POST 127.0.0.82/api/parameter/55008/0 {"value":1})",
                                      R"(POST 127.0.0.82/api/parameter/55008/0 {"value":3})",
                                      R"(POST 127.0.0.82/api/parameter/55005/0 {"value":1})",
                                      "GET 127.0.0.82/api/parameter/55004",
                                  }));
        const QStringList pairRequests = f.cloudRequests("/Pairing/");
        QCOMPARE(pairRequests.size(), 1);
        // The token comes from the unit, so the comparison stops where its value begins.
        QVERIFY(pairRequests[0].startsWith("/Pairing/PairDevice {\"Token\":\""));
        // The prefix ends in 8 to match commands to the units numbered 8xx. The body must carry
        // the type picked above, Vel50T, and not the unit's earlier name Vel50.
        QCOMPARE(f.cloudRequests("/api/Command/8").first(),
                 QStringLiteral(R"(/api/Command/802 [{"ParaId":1001,"SubId":0,"Value":"Vel50T"}])"));
        // Just the first three texts are fixed; later ones may follow without failing the test.
        QCOMPARE(loadingTexts.mid(0, 3),
                 (QStringList{"Ausgewählte Benutzer entkoppeln...", "Koppeln...", "Gerätetyp setzen..."}));
        // The fixed waits: 600 ms for the token (100 ms came before, after the user list
        // command); then only the command's status polls.
        QCOMPARE(waits.value(0), 600);
        QVERIFY(std::all_of(waits.begin() + 1, waits.end(), [](qint64 w) { return w == 500; }));

        // Paired, named, current; everything of the search is gone; the start page is open.
        QCOMPARE(guidsOf(f.core()), QList<qint64>{802});
        QCOMPARE(f.core().currentVentilationUnit()->guid, std::optional<qint64>(802));
        QCOMPARE(f.core().currentVentilationUnit()->unitName->toText(), QStringLiteral("Vel50T"));
        QCOMPARE(f.navigator.routes(), QStringList{"/CurrentValuesPage"});
        QCOMPARE(f.discovery().foundCount(), 0);
        QVERIFY(f.pairing().pairedUsers().isEmpty());
        QVERIFY(!f.pairing().hasSelectedVentilationUnitFound());
        QVERIFY(!f.core().isLoading());
    }

    void choosingAUnitWaitsForItsUserList() {
        LanFixture f;
        QList<qint64> waits;
        // Returns at once, so the nominal waits are collected without any time passing.
        setDelayFunction([&waits](std::chrono::milliseconds wait) -> QCoro::Task<> {
            waits << wait.count();
            co_return;
        });
        chooseUnit(f, "127.0.0.81");
        // The function was set before the search started, so this single entry covers both steps:
        // the search asks for no wait through it, and choosing the unit asks for one of 100 ms.
        QCOMPARE(waits, QList<qint64>{100});
    }

    void aFreedSlotIsNeverFreedTwice() {
        LanFixture f;
        f.signIn(QStringLiteral("none@test.example"));
        chooseUnit(f, "127.0.0.82");
        f.pairing().setPairedUserSelected(1, true);
        velsim::Fault unavailable = fault(QStringLiteral("cloud"), QStringLiteral("/Pairing/PairDevice"));
        unavailable.httpStatus = 503;
        // One failure is enough: the second attempt below must get through to the cloud.
        unavailable.times = 1;
        f.sim.addFault(unavailable);

        QCOMPARE(dialogOf(f, f.pairing().pairSelectedVentilationUnit()),
                 QStringLiteral(
                     "Fehler: Anfrage war nicht erfolgreich. Http Status Code: 503\n/Pairing/PairDevice"));
        // Slot 1 was freed before the failure: its entry is gone, so a retry leaves it alone
        // (another account may hold it by now).
        QCOMPARE(pairedUserNames(f.pairing()),
                 (QStringList{"0 anna@test.example", "2 hv@test.example", "3 mieter@test.example"}));
        QCOMPARE(f.navigator.routes(), (QStringList{"/HomePage", "/SetPairingInfos"}));
        QVERIFY(!f.core().isLoading());

        waitForTask(f.pairing().pairSelectedVentilationUnit());
        // The LAN requests were not cleared between the attempts, so this counts both. One write
        // to 55008 in total means that the retry did not free slot 1 again.
        QCOMPARE(f.lanRequests().filter(QStringLiteral("55008")).size(), 1);
        QCOMPARE(guidsOf(f.core()), QList<qint64>{802});
    }

    // The unit at .82 has four users and none is ticked, so no slot is freed and the cloud refuses
    // the pairing. The account keeps its one unit, 901, and no naming command goes out.
    void maximumNumberOfBindingsLeavesTheUnitsAlone() {
        LanFixture f;
        f.signIn(QStringLiteral("pair@test.example"));
        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        chooseUnit(f, "127.0.0.82"); // nobody ticked

        QCOMPARE(
            dialogOf(f, f.pairing().pairSelectedVentilationUnit()),
            QStringLiteral("Fehler: Das Gerät hat bereits die maximale Anzahl an Verbindungen erreicht. Sie "
                           "müssen einen bereits gekoppelten Benutzer entfernen."));
        QCOMPARE(guidsOf(f.core()), QList<qint64>{901});
        QVERIFY(f.cloudRequests("/api/Command/").isEmpty());
        QCOMPARE(f.navigator.routes(), (QStringList{"/HomePage", "/SetPairingInfos"}));
    }

    void emptyTokenMessageDependsOnTheKindOfUnit_data() {
        // Bytes rather than a QString, because chooseUnit() takes a const char pointer.
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("PN-X2 panel")
            << QByteArray("127.0.0.83")
            << generationFailed +
                   "Überprüfen Sie am Bedienteil, ob der App Zugriff aktiviert ist (dieser Punkt ist "
                   "unter Einstellungen=> App Einstellungen zu finden) und versuchen Sie es bitte "
                   "erneut.";
        QTest::newRow("Vel30") << QByteArray("127.0.0.84")
                               << generationFailed +
                                      "Versuchen Sie es bitte erneut. Sollte es anschließend wieder "
                                      "nicht funktionieren, machen Sie das Gerät für 30 Sekunden "
                                      "stromlos.";
    }

    void emptyTokenMessageDependsOnTheKindOfUnit() {
        QFETCH(QByteArray, address);
        LanFixture f;
        f.signIn(QStringLiteral("none@test.example"));
        chooseUnit(f, address.constData());
        QTEST(dialogOf(f, f.pairing().pairSelectedVentilationUnit()), "dialog");
        // With an empty token the pairing must end before the cloud is asked at all.
        QVERIFY(f.cloudRequests("/Pairing/").isEmpty());
    }

    // The forced reply has status 200 but a result text the app does not know. The HTTP status
    // alone must therefore not count as a successful pairing.
    void anUnknownPairingResultStopsBeforeAnyUnitIsNamed() {
        LanFixture f;
        f.signIn(QStringLiteral("pair@test.example"));
        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        const auto open = f.core().units().first();
        chooseUnit(f, "127.0.0.81");
        velsim::Fault odd = fault(QStringLiteral("cloud"), QStringLiteral("/Pairing/PairDevice"));
        odd.httpStatus = 200;
        odd.body = R"({"resultText":"Pending"})";
        f.sim.addFault(odd);

        QCOMPARE(dialogOf(f, f.pairing().pairSelectedVentilationUnit()),
                 QStringLiteral(
                     "Unbekannter Fehler: Vorgang wurde aufgrund eines unbekannten Fehlers abgebrochen."));
        // The unit that was open before is neither renamed nor replaced.
        QVERIFY(f.cloudRequests("/api/Command/").isEmpty());
        // Compares the pointers, so a new object for the same unit would fail here even with an
        // equal guid.
        QCOMPARE(f.core().currentVentilationUnit(), open);
        QCOMPARE(guidsOf(f.core()), QList<qint64>{901});
    }

    void leavingThePageDoesNotLoseTheChosenUnit() {
        LanFixture f;
        f.signIn(QStringLiteral("none@test.example"));
        chooseUnit(f, "127.0.0.81");
        f.pairing().setUnitNameToSelectedVentilationUnitFound(QStringLiteral("Vel20"));
        // The user leaves while the token is generated.
        setDelayFunction([&f](std::chrono::milliseconds wait) -> QCoro::Task<> {
            // 600 ms is the wait for the token, so the page is removed in the middle of the
            // pairing. From then on the pairing can rely neither on the page nor on a selection
            // tied to it; unit 801 and the type Vel20 must still be known when the naming command
            // is sent.
            if (wait.count() == 600)
                f.navigator.pushAndRemoveAll(QStringLiteral("/FindDevicesLocalNetworkPage"));
            co_return;
        });
        waitForTask(f.pairing().pairSelectedVentilationUnit());

        QCOMPARE(f.cloudRequests("/api/Command/8"),
                 QStringList{R"(/api/Command/801 [{"ParaId":1001,"SubId":0,"Value":"Vel20"}])"});
        QCOMPARE(guidsOf(f.core()), QList<qint64>{801});
        // The finished pairing opens the start page even though the user had moved to another page
        // meanwhile.
        QCOMPARE(f.navigator.routes(), QStringList{"/CurrentValuesPage"});
    }

    // Pairing with a typed token names the unit by its type; the list's copy takes the
    // name only once the unit applied the naming command.
    void manualPairing_data() {
        // Both rows ask for Vel50QZ; typeName is the name that the list and the simulated unit
        // hold afterwards.
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QString>("typeName");
        QTest::newRow("naming applied") << true << "Vel50QZ";
        QTest::newRow("naming not applied") << false << "Vel50"; // the snapshot's
    }
    void manualPairing() {
        QFETCH(bool, applied);
        QFETCH(QString, typeName);
        LanFixture f;
        f.signIn(QStringLiteral("none@test.example"));
        // The failed naming does not undo the pairing: in this row, too, unit 801 is in the list
        // and the start page opens, and just the name remains Vel50.
        if (!applied) {
            velsim::Fault notApplied = fault(QStringLiteral("cloud"), QStringLiteral("/api/Command/801"));
            notApplied.method = "POST";
            notApplied.forceCommandStatus = true; // the poll's reply lacks "status"
            f.sim.addFault(notApplied);
        }
        QStringList loadingTexts;
        connect(f.provider, &ChangeProvider::statusChanged, [&] {
            // Repeated texts are kept here, so the checks below look at the first entry and at
            // containment, not at the whole list.
            if (f.core().isLoading())
                loadingTexts << f.core().loadingText();
        });

        waitForTask(f.pairing().pairManually(QStringLiteral("HAND801"), QStringLiteral("Vel50QZ")));

        QCOMPARE(f.cloudRequests("/Pairing/"), QStringList{R"(/Pairing/PairDevice {"Token":"HAND801"})"});
        QCOMPARE(f.cloudRequests("/api/Command/8"),
                 QStringList{R"(/api/Command/801 [{"ParaId":1001,"SubId":0,"Value":"Vel50QZ"}])"});
        QCOMPARE(loadingTexts.first(), QStringLiteral("Koppeln..."));
        QVERIFY(loadingTexts.contains(QStringLiteral("Gerätetyp setzen...")));
        QCOMPARE(guidsOf(f.core()), QList<qint64>{801});
        QCOMPARE(f.core().units().first()->unitName->toText(), typeName);
        // The list's copy and the unit itself must agree, whichever of the two names it is.
        QCOMPARE(f.sim.unitParameter(801, QStringLiteral("UnitName"))->get<std::string>(),
                 typeName.toStdString());
        QCOMPARE(f.navigator.routes(), QStringList{"/CurrentValuesPage"});
        // A typed token replaces the one read from the unit, so nothing goes over the LAN.
        QVERIFY(f.lanRequests().isEmpty());
    }

    // A search typed on the home page before pairing would hide the new unit: the home
    // page lists every unit again, with an empty search.
    void theNewUnitIsListedAfterASearch() {
        LanFixture f;
        f.signIn(QStringLiteral("three@test.example"));
        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        f.units().filterList(QStringLiteral("Küche"));
        // Makes sure the filter really hides units first: one of the account's three is left, and
        // the new unit would not have to match the search either.
        QCOMPARE(f.core().displayedVentilationUnits().size(), 1);

        waitForTask(f.pairing().pairManually(QStringLiteral("HAND801"), QStringLiteral("Vel50QZ")));

        // With four units in the account the pairing ends on the home page, while manualPairing,
        // with a single one, ends on "/CurrentValuesPage".
        QCOMPARE(f.navigator.routes(), QStringList{"/HomePage"});
        QCOMPARE(f.units().searchText(), QString());
        QList<qint64> shown;
        for (const auto &unit : f.core().displayedVentilationUnits())
            shown << unit->guid.value_or(-1);
        // Sorted because the test is about which units are shown, not about their order.
        std::sort(shown.begin(), shown.end());
        QCOMPARE(shown, (QList<qint64>{801, 911, 912, 913}));
    }

    // The token leads to unit 901, which the account already holds. The list must still have one
    // entry, a new object, and the current unit must be that object and not the replaced one.
    void pairingAgainReplacesTheEntry() {
        LanFixture f;
        f.signIn(QStringLiteral("pair@test.example"));
        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        const auto before = f.core().units().first();

        waitForTask(f.pairing().pairManually(QStringLiteral("HAND901"), QStringLiteral("Vel50")));

        QCOMPARE(guidsOf(f.core()), QList<qint64>{901});
        QVERIFY(f.core().units().first() != before);
        QCOMPARE(f.core().currentVentilationUnit(), f.core().units().first());
    }

    void wrongManualToken() {
        LanFixture f;
        f.signIn(QStringLiteral("none@test.example"));
        QCOMPARE(dialogOf(f, f.pairing().pairManually(QStringLiteral("FALSCH1"), QStringLiteral("Vel50"))),
                 QStringLiteral("Fehler: Der Pairing-Token ist ungültig. Bitte versuchen Sie es erneut."));
        QVERIFY(f.core().units().isEmpty());
        QCOMPARE(f.navigator.routes(), QStringList{"/HomePage"});
    }

    void choosingAnOldOrPairedUnit() {
        LanFixture f;
        f.signIn(QStringLiteral("pair@test.example"));
        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        f.discovery().startSearch();
        // Waits for all six expected units, so that both addresses used below have a row.
        QVERIFY(QTest::qWaitFor([&] { return f.discovery().foundCount() == 6; }, 5000));
        f.sim.clearRequests();

        // Already paired: nothing happens.
        waitForTask(f.pairing().chooseFoundVentilationUnit(f.rowOf(QStringLiteral("127.0.0.85"))));
        QCOMPARE(f.navigator.routes(), (QStringList{"/HomePage", "/SelectFoundedDevicePage"}));
        QVERIFY(f.discovery().searching());

        // Too old: the firmware dialog, nothing sent.
        waitForTask(f.pairing().chooseFoundVentilationUnit(f.rowOf(QStringLiteral("127.0.0.87"))));
        QCOMPARE(f.navigator.top()->name(), VelFirmwareUpdateIsNecessary::kind());
        // The requests were last cleared before the first choice, so this covers the paired unit
        // as well as the old one.
        QVERIFY(f.lanRequests().isEmpty());
        QVERIFY(!f.pairing().hasSelectedVentilationUnitFound());
        waitForTask(f.dialogs.pressButton(0));
    }

    // A fault of the unit at .81 while it is chosen ends in a dialog on the list page. A
    // unit (or a host posing as one) that streams without end is cut off by size or by its
    // deadline, and ends like a unit that cannot be reached.
    void lanFailuresEndInADialog_data() {
        QTest::addColumn<velsim::Fault>("fault");
        QTest::addColumn<QString>("dialog");
        const auto atUnit = [](const QString &path) {
            velsim::Fault f = fault(QStringLiteral("lan"), path);
            f.host = QStringLiteral("127.0.0.81");
            return f;
        };
        // A reply with that status and body; no status: the connection is reset.
        const auto reply = [&](const QString &path, std::optional<int> status, const QByteArray &body) {
            velsim::Fault f = atUnit(path);
            // An empty status leaves httpStatus unset and resets the connection; otherwise the
            // status and body are sent as the reply.
            f.httpStatus = status;
            if (!status)
                f.drop = velsim::DropMode::Reset;
            f.body = body;
            return f;
        };
        const auto endless = [&](const QString &path, const QByteArray &piece, int intervalMs) {
            velsim::Fault f = atUnit(path);
            // Opens a JSON array that is not closed, so the reply cannot be complete at any point
            // and reading has to be ended by a limit.
            f.streamPiece = QByteArray("{\"values\":[") + piece;
            f.streamIntervalMs = intervalMs;
            return f;
        };
        const QString read = QStringLiteral("/api/parameter/55006");
        const QString write = QStringLiteral("/api/parameter/55005/0");
        const QString offline = QStringLiteral("Gerät nicht online: Zum Gerät konnte keine Verbindung "
                                               "aufgebaut werden, da dieses nicht online ist.");
        // "zz" stands where a chunk size is expected and is no hexadecimal number. The JSON after
        // it is valid, so the chunk line is what makes the reply unreadable.
        QTest::newRow("broken chunk line")
            << reply(read, 200, QByteArray("zz\r\n{\"values\":[]}"))
            << "Fehler: Die Antwort des Geräts konnte nicht gelesen werden. Bitte versuchen Sie es erneut.";
        QTest::newRow("user list refused")
            << reply(read, 404, QByteArray())
            << "Fehler: Anfrage war nicht erfolgreich. Http Status Code: 404\n127.0.0.81/api/parameter/55006";
        // The status is 200 here, so the failure has to be recognised from the message in the
        // body.
        QTest::newRow("command refused") << reply(write, 200, QByteArray(R"({"message":"BUSY"})"))
                                         << "Fehler: Gekoppelte Benutzer konnten nicht geladen werden.";
        QTest::newRow("connection reset") << reply(write, std::nullopt, QByteArray()) << offline;
        // With the limits set in the test, a piece is 64 KiB plus the 11 bytes that open the
        // array: 65547 bytes. Four of them make 262188, over the 262144 allowed, after a few
        // milliseconds and long before the 700 ms deadline.
        QTest::newRow("read, fast: over the size limit")
            << endless(read, QByteArray(64 * 1024, ' '), 1) << offline;
        // Here a piece is 13 bytes every 20 ms. In 700 ms that is about 35 pieces or 455 bytes, so
        // the deadline strikes while the size is still far below its limit.
        QTest::newRow("read, slow: past the deadline") << endless(read, QByteArray("0,"), 20) << offline;
        QTest::newRow("write, fast: over the size limit")
            << endless(write, QByteArray(64 * 1024, ' '), 1) << offline;
        QTest::newRow("write, slow: past the deadline") << endless(write, QByteArray("0,"), 20) << offline;
    }

    void lanFailuresEndInADialog() {
        QFETCH(velsim::Fault, fault);
        // Lowered so that the endless replies are cut off quickly. The limits apply beyond this
        // test, and the guard restores them even when a check returns early.
        const LanReplyLimits previous = setLanReplyLimits({256 * 1024, std::chrono::milliseconds(700)});
        const auto restore = qScopeGuard([previous] { setLanReplyLimits(previous); });
        LanFixture f;
        f.signIn(QStringLiteral("none@test.example"));
        // The unit must be found before the fault is added; this way the fault meets the choice of
        // the unit and not the search.
        QVERIFY(f.waitForRow(QStringLiteral("127.0.0.81")));
        f.sim.addFault(fault);

        QTEST(dialogOf(f, f.pairing().chooseFoundVentilationUnit(f.rowOf(QStringLiteral("127.0.0.81")))),
              "dialog");
        QCOMPARE(f.navigator.routes(), (QStringList{"/HomePage", "/SelectFoundedDevicePage"}));
        QVERIFY(!f.core().isLoading());
        QVERIFY(!f.pairing().hasSelectedVentilationUnitFound());
    }

    void unPairing_data() {
        QTest::addColumn<qint64>("guid");
        QTest::addColumn<int>("status");      // forced status of the reply, 0: none
        QTest::addColumn<QByteArray>("body"); // body of the forced reply
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QList<qint64>>("unitsAfter");
        QTest::addColumn<QStringList>("routesAfter");
        // Removing the last unit shows no dialog, hence the empty text, and leads to the page that
        // searches for units.
        QTest::newRow("Ok") << qint64(901) << 0 << QByteArray() << "" << QList<qint64>{}
                            << QStringList{"/FindDevicesLocalNetworkPage"};
        // 801 is not in this account's list, so the cloud reports that there is no connection and
        // 901 stays.
        QTest::newRow("DeviceAccessFailed")
            << qint64(801) << 0 << QByteArray()
            << "Fehler: Zu diesem Gerät wurden keine bestehenden Verbindungen gefunden." << QList<qint64>{901}
            << QStringList{"/HomePage"};
        // No "Anfrage war nicht erfolgreich." in front: it is no HttpStatusException.
        QTest::newRow("server error")
            << qint64(901) << 500 << QByteArray() << "Fehler: Http Status Code: 500\n/Pairing/UnPairDevice"
            << QList<qint64>{901} << QStringList{"/HomePage"};
        // A result the app does not know is no success: the unit stays, the start page does not open.
        QTest::newRow("unknown result")
            << qint64(901) << 200 << QByteArray(R"({"resultText":"Pending"})")
            << "Unbekannter Fehler: Vorgang wurde aufgrund eines unbekannten Fehlers abgebrochen."
            << QList<qint64>{901} << QStringList{"/HomePage"};
    }

    void unPairing() {
        QFETCH(qint64, guid);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        LanFixture f;
        f.signIn(QStringLiteral("pair@test.example"));
        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        QVERIFY(f.core().currentVentilationUnit()); // the only unit is open
        // Status 0 adds no fault, and the simulator answers by its own rules.
        if (status) {
            velsim::Fault refused = fault(QStringLiteral("cloud"), QStringLiteral("/Pairing/UnPairDevice"));
            refused.httpStatus = status;
            refused.body = body;
            f.sim.addFault(refused);
        }

        QTEST(dialogOf(f, f.pairing().removeVentilationUnit(guid)), "dialog");
        QTEST(guidsOf(f.core()), "unitsAfter");
        QTEST(f.navigator.routes(), "routesAfter");
        // A current unit exists exactly when the list has units: gone after "Ok", still there
        // after the refused rows.
        QCOMPARE(f.core().currentVentilationUnit() != nullptr, !f.core().units().isEmpty());
        QVERIFY(!f.core().isLoading());
    }

    void alreadyPairedIncludesUnitsBehindAPanel_data() {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("paired");
        QTest::newRow("unit of its own") << "VRT00001" << true;
        QTest::newRow("the panel of a unit") << "PNX00002" << true;
        QTest::newRow("a unit behind a panel is known by the panel") << "U0000002" << false;
        QTest::newRow("another") << "VRT00003" << false;
        // The two added characters are null characters, not the digit 0. The serial is then ten
        // characters long and must not match the eight of "VRT00001".
        QTest::newRow("with trailing zeros") << QStringLiteral("VRT00001") + QString(2, QChar(0)) << false;
    }

    void alreadyPairedIncludesUnitsBehindAPanel() {
        QFETCH(QString, serial);
        auto direct = makeVentilationUnit(VentilationUnitKind::Vel50);
        direct->guid = 1;
        direct->serialNumber = QStringLiteral("VRT00001");
        auto behindPanel = makeVentilationUnit(VentilationUnitKind::Vel20);
        behindPanel->guid = 2;
        behindPanel->serialNumber = QStringLiteral("U0000002");
        // With a panel set, the unit is matched by the panel's serial number: PNX00002 counts as
        // paired, and its own U0000002 does not.
        behindPanel->controlPanel = ControlPanelPNX2{};
        behindPanel->controlPanel->serialNumber = QStringLiteral("PNX00002");
        // The check works on the signed-in state alone, so the plain state fixture with two
        // handmade units is enough and no search is run.
        statetest::StateFixture f;
        f.signInWith({direct, behindPanel});
        QTEST(f.provider->pairing()->checkVentilationUnitIsAlreadyPaired(serial), "paired");
    }
};

// Creates a QCoreApplication without a GUI; the dialogs are read and pressed through the fixture,
// not on a screen.
QTEST_GUILESS_MAIN(TestPairing)
#include "tst_pairing.moc"
