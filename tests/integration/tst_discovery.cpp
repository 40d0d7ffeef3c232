// LAN discovery against the simulator's units: real UDP on loopback, the probe sent to
// 127.255.255.255, replies decoded as they arrive.

#include "pairing_scenario.h"

#include "change_notifier/pairing_models.h"
#include "model/discovery_reply.h"
#include "navigation/vel_info_dialogs.h"

#include <QCoroTimer>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtEndian>

using namespace pairingtest;
using statetest::Background;

namespace {

// One entry per row, in list order: a unit without an address yields an empty string and
// duplicates stay, so callers can count how often an address was listed.
QStringList foundAddresses(const DiscoveryPart &discovery) {
    QStringList addresses;
    for (const auto &unit : discovery.foundVentilationUnits())
        addresses << unit->ipAddress.value_or(QString());
    return addresses;
}

// Both checks are needed: an entry counts only if it is a dialog and carries that name, so pages
// on the navigator's stack never add to the result.
int dialogsOfKind(const Navigator &navigator, const QString &kind) {
    int count = 0;
    for (NavEntry *entry : navigator.entries()) {
        if (entry->isDialog() && entry->name() == kind)
            ++count;
    }
    return count;
}

// A reply as a unit at `address` would send it.
QByteArray replyClaiming(const QHostAddress &address) {
    // Starts from zeros at exactly the accepted length, so each field not written below goes out
    // as zero. The replyShapes rows show that a reply one byte off that length is ignored.
    QByteArray bytes(discoveryReplyLength, '\0');
    qToBigEndian<quint32>(address.toIPv4Address(), bytes.data());
    qToLittleEndian<quint32>(14675, bytes.data() + 4);
    qToLittleEndian<quint32>(1, bytes.data() + 8);
    qToLittleEndian<quint32>(29, bytes.data() + 12);
    // Both replacements are as long as the range they overwrite (6 and 8 bytes). Text of another
    // length would resize the array and shift what follows, unless the count is changed with it.
    bytes.replace(20, 6, "Vel-RT");
    bytes.replace(52, 8, "SPOOF001");
    return bytes;
}

const QStringList knownUnits{"127.0.0.81", "127.0.0.82", "127.0.0.83",
                             "127.0.0.84", "127.0.0.85", "127.0.0.87"};

} // namespace

class TestDiscovery : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each test function and each data row, also when a check
    // fails, so the scale is back at 1 whatever happened.
    void init() { setDelayScale(0); }
    void cleanup() { setDelayScale(1); }

    void listsEveryKnownUnitAndWarnsOnceAboutTheUnknownOne() {
        LanFixture f;
        QVERIFY(f.sim.setLanUnitOptions(QHostAddress(QStringLiteral("127.0.0.86")),
                                        {{"answersDiscovery", true}}));
        f.signIn(QStringLiteral("pair@test.example"));
        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        QSignalSpy inserted(f.discovery().foundUnits(), &QAbstractItemModel::rowsInserted);

        QVERIFY(f.search(6));
        QTest::qWait(100); // the unknown unit's second reply, and anything else late

        // The probe: four fixed bytes to the loopback broadcast address, from the discovery port.
        const auto datagrams = f.sim.datagrams();
        // A failed QCOMPARE returns from the test, so this size check also guards the indexing
        // below.
        QCOMPARE(datagrams.size(), 1);
        QCOMPARE(datagrams[0].data, QByteArray::fromHex("53688822"));
        QCOMPARE(datagrams[0].senderPort, f.sim.discoveryPort());

        // Replies arrive in no fixed order, so the addresses are sorted before the comparison.
        QStringList addresses = foundAddresses(f.discovery());
        addresses.sort();
        QCOMPARE(addresses, knownUnits);
        QCOMPARE(inserted.size(), 6); // one row at a time, as the replies came
        // Finding units does not end a search; the socket stays open for further replies.
        QVERIFY(f.discovery().searching());

        // 14700 answered twice: one dialog, nothing listed.
        QCOMPARE(dialogsOfKind(f.navigator, VelInfoUnknownDevice::kind()), 1);
        QCOMPARE(topDialog(f), VelInfoUnknownDevice::title() + ": " + VelInfoUnknownDevice::text());
        waitForTask(f.dialogs.pressButton(0));
        QCOMPARE(dialogsOfKind(f.navigator, VelInfoUnknownDevice::kind()), 0);

        // The list's rows: the paired unit has its check mark, the old one its warning.
        FoundUnitsModel &model = *f.discovery().foundUnits();
        // Looks the row up by address on each call, since a unit's row depends on when its reply
        // came in.
        const auto roleAt = [&](const char *address, int role) {
            return model.data(model.index(f.rowOf(QString::fromLatin1(address))), role);
        };
        QCOMPARE(roleAt("127.0.0.85", FoundUnitsModel::AlreadyPairedRole).toBool(), true);
        QCOMPARE(roleAt("127.0.0.81", FoundUnitsModel::AlreadyPairedRole).toBool(), false);
        QCOMPARE(roleAt("127.0.0.87", FoundUnitsModel::NeedsFirmwareUpdateRole).toBool(), true);
        QCOMPARE(roleAt("127.0.0.81", FoundUnitsModel::NeedsFirmwareUpdateRole).toBool(), false);
        QCOMPARE(roleAt("127.0.0.83", FoundUnitsModel::IdentificationRole).toString(),
                 QStringLiteral("PN-X2"));
        QCOMPARE(roleAt("127.0.0.84", FoundUnitsModel::SoftwareVersionRole).toString(),
                 QStringLiteral("V1.35"));
        // Uses a model row as an index into the unit list, which relies on both having the same
        // order. The address comparison above has already shown that this unit is present, so the
        // row is not -1.
        const auto panel = f.discovery().foundVentilationUnits()[f.rowOf("127.0.0.83")];
        QCOMPARE(panel->kind(), VentilationUnitKind::Vel50);
        QCOMPARE(panel->serialNumber, std::optional<QString>(QStringLiteral("PNX00803")));
    }

    void replyShapes_data() {
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<int>("entries"); // of 127.0.0.81
        // The options travel as JSON text and are parsed in the test. Identical replies are not
        // merged: two copies give two rows, 5 + 2 = 7 in total, while a reply of the wrong length
        // leaves 5 + 0 = 5.
        QTest::newRow("two identical replies, two entries") << QByteArray(R"({"replyCopies": 2})") << 2;
        QTest::newRow("71 bytes") << QByteArray(R"({"replyLength": 71})") << 0;
        QTest::newRow("73 bytes") << QByteArray(R"({"replyLength": 73})") << 0;
    }

    void replyShapes() {
        QFETCH(QByteArray, options);
        QFETCH(int, entries);
        LanFixture f;
        QVERIFY(f.sim.setLanUnitOptions(QHostAddress(QStringLiteral("127.0.0.81")),
                                        nlohmann::ordered_json::parse(options.toStdString())));
        QVERIFY(f.search(5));
        QTest::qWait(100); // a short wait for late replies: none may add an entry
        QCOMPARE(foundAddresses(f.discovery()).count(QStringLiteral("127.0.0.81")), entries);
        QCOMPARE(f.discovery().foundCount(), 5 + entries);
    }

    void aReplyNamingAnotherHostIsDropped() {
        LanFixture f;
        QVERIFY(f.sim.setLanUnitOptions(QHostAddress(QStringLiteral("127.0.0.81")),
                                        {{"answersDiscovery", false}}));
        QVERIFY(f.search(5));
        QUdpSocket unit;
        // Binding sets the source address the receiver sees, which is what the address inside the
        // reply has to match. Port 0 lets the system pick a free one.
        QVERIFY(unit.bind(QHostAddress(QStringLiteral("127.0.0.88")), 0));
        // Claims to be 127.0.0.81 (pairing would then talk to that host), then tells the truth.
        unit.writeDatagram(replyClaiming(QHostAddress(QStringLiteral("127.0.0.81"))), QHostAddress::LocalHost,
                           f.sim.discoveryPort());
        unit.writeDatagram(replyClaiming(QHostAddress(QStringLiteral("127.0.0.88"))), QHostAddress::LocalHost,
                           f.sim.discoveryPort());
        // The truthful reply is sent second, so once it has brought the count from 5 to 6 the
        // forged one has normally been read too. Had the forged one been accepted instead, the row
        // checks below would fail.
        QVERIFY(QTest::qWaitFor([&] { return f.discovery().foundCount() == 6; }, 3000));
        QTest::qWait(50); // a short wait: no late reply may change the rows
        QCOMPARE(f.rowOf(QStringLiteral("127.0.0.81")), -1);
        QVERIFY(f.rowOf(QStringLiteral("127.0.0.88")) >= 0);
    }

    void aFloodOfRepliesFillsTheListOnlyToItsLimit() {
        LanFixture f;
        f.signIn(QStringLiteral("pair@test.example"));
        waitForTask(f.units().getAllVentilationUnitsPairedWithCurrentUser());
        QVERIFY(f.search(6));
        FoundUnitsModel &model = *f.discovery().foundUnits();
        // The spies are created after the first six units are in, so they record only what the
        // flood causes.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy rowsChanged(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy stateChanges(f.provider, &ChangeProvider::changed);

        QUdpSocket flooder;
        QVERIFY(flooder.bind(QHostAddress(QStringLiteral("127.0.0.88")), 0));
        // The claimed address equals the one the flooder is bound to; otherwise every reply would
        // be dropped and the limit never reached. The same bytes serve for all, as duplicates get
        // rows of their own.
        const QByteArray reply = replyClaiming(QHostAddress(QStringLiteral("127.0.0.88")));
        const qsizetype room = DiscoveryPart::maximumFoundUnits - 6;
        // In bursts the socket's receive buffer holds; each burst is read before the next.
        for (qsizetype sent = 0; sent < room + 40; sent += 20) {
            for (int i = 0; i < 20; ++i)
                QCOMPARE(flooder.writeDatagram(reply, QHostAddress::LocalHost, f.sim.discoveryPort()),
                         qint64(reply.size()));
            // The first burst should bring the count to 6 + 0 + 20 = 26, capped at the limit. Once
            // the limit is reached the wait returns at once, so surplus replies may still be
            // unread when the loop ends; the wait after it gives them time to arrive.
            const int expected = int(std::min<qsizetype>(6 + sent + 20, DiscoveryPart::maximumFoundUnits));
            QVERIFY(QTest::qWaitFor([&] { return f.discovery().foundCount() == expected; }, 3000));
        }
        QTest::qWait(50); // a short wait: no late reply may pass the limit

        QCOMPARE(f.discovery().foundCount(), int(DiscoveryPart::maximumFoundUnits));
        QCOMPARE(model.rowCount(), int(DiscoveryPart::maximumFoundUnits));
        // Surplus replies must not even signal an insertion, so the signals equal the free room
        // exactly.
        QCOMPARE(inserted.size(), int(room));
        // Each reply inserted its row and touched no other row, nor the rest of the state.
        QCOMPARE(rowsChanged.size(), 0);
        QCOMPARE(stateChanges.size(), 0);
        QVERIFY(f.discovery().searching());
    }

    void aNewSearchReplacesTheOpenOne() {
        LanFixture f;
        QVERIFY(f.search(6));
        // A QPointer turns null if the socket is deleted, so the checks below hold whether the old
        // socket is only closed or already gone.
        const QPointer<QUdpSocket> first = f.discovery().udpSocket();
        QVERIFY(first);

        QVERIFY(f.search(6));
        // Closed: bound no more, so it can neither take replies nor keep the port.
        QTRY_VERIFY(!first || first->state() == QAbstractSocket::UnconnectedState);
        QVERIFY(f.discovery().udpSocket() != first.data());
        // Only the second search's replies: the first socket no longer adds to the list.
        QCOMPARE(f.discovery().foundCount(), 6);
        QCOMPARE(f.sim.datagrams().size(), 2);
    }

    void leavingTheListPageEndsTheSearch() {
        LanFixture f;
        f.discovery().startSearch();
        // Checked without waiting: startSearch opens the page before it returns, ahead of any
        // reply.
        QCOMPARE(f.navigator.routes().last(), QStringLiteral("/SelectFoundedDevicePage"));
        QVERIFY(QTest::qWaitFor([&] { return f.discovery().foundCount() == 6; }, 5000));
        QVERIFY(f.discovery().searching());

        QVERIFY(f.navigator.pop());
        QVERIFY(!f.discovery().searching());
        // What was found stays until the next search.
        QCOMPARE(f.discovery().foundCount(), 6);
    }

    void helpLinkEndsTheSearch() {
        LanFixture f;
        f.discovery().startSearch();
        QVERIFY(QTest::qWaitFor([&] { return f.discovery().foundCount() == 6; }, 5000));
        f.discovery().openHelpPage();
        QVERIFY(!f.discovery().searching());
        // The list page is still on the stack beneath the help page, so here the search ends
        // without that page being popped.
        QCOMPARE(f.navigator.routes(),
                 (QStringList{"/HomePage", "/SelectFoundedDevicePage", "/HelpPagePairingDevice"}));
    }

    void searchClosedWhileTheAddressIsWorkedOutBindsNothing() {
        LanFixture f;
        // The sleep suspends the coroutine before it has an address. The task has started by the
        // time closeUdpSocket is called, so the close falls between the start of the send and the
        // binding of the socket.
        f.discovery().setNetworkInfoSource([]() -> QCoro::Task<WifiNetworkInfo> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(50));
            co_return WifiNetworkInfo{std::nullopt, std::nullopt, QStringLiteral("127.255.255.255")};
        });
        Background search(f.discovery().sendBroadcastDiscoverLocalNetwork());
        f.discovery().closeUdpSocket();
        QVERIFY(QTest::qWaitFor([&] { return search.done(); }, 3000));
        // Being closed midway is a normal end for the task, not an error.
        QVERIFY(!search.state->error);
        QVERIFY(!f.discovery().searching());
        QCOMPARE(f.sim.datagrams().size(), 0);
    }

    void noAddressFailsBeforeAnythingIsSent() {
        LanFixture f;
        // Returns at once with no address at all, so the search fails on the missing data and not
        // on a delay.
        f.discovery().setNetworkInfoSource(
            []() -> QCoro::Task<WifiNetworkInfo> { co_return WifiNetworkInfo{}; });
        QSignalSpy status(f.provider, &ChangeProvider::statusChanged);
        f.discovery().startSearch();
        QVERIFY(QTest::qWaitFor([&] { return f.dialogs.topDialog(); }, 3000));
        // The request wrapper reports it as a missing connection.
        QCOMPARE(topDialog(f), QStringLiteral("Keine Internetverbindung: Bitte überprüfen Sie Ihre "
                                              "Internetverbindung und versuchen Sie es erneut."));
        // Only the first two routes are compared, so entries above the list page do not matter
        // here.
        QCOMPARE(f.navigator.routes().mid(0, 2), (QStringList{"/HomePage", "/SelectFoundedDevicePage"}));
        waitForTask(f.dialogs.pressButton(0));
        QVERIFY(!f.discovery().searching());
        // The failure must also take back the loading state, or the app would stay busy after the
        // dialog is closed.
        QVERIFY(!f.core().isLoading());
        QCOMPARE(f.sim.datagrams().size(), 0);
    }

    void searchAgainOpensTheListOnlyAfterTheProbeWasSent() {
        LanFixture f;
        waitForTask(f.discovery().runSearchAgain());
        QCOMPARE(f.navigator.routes(), (QStringList{"/HomePage", "/SelectFoundedDevicePage"}));
        // The task ends without waiting for the units, so the replies are awaited separately.
        QVERIFY(QTest::qWaitFor([&] { return f.discovery().foundCount() == 6; }, 5000));
    }
};

// Runs the tests with a QCoreApplication: sockets and timers get their event loop without a
// display. The moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDiscovery)
#include "tst_discovery.moc"
