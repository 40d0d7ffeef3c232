// The simulated LAN: discovery over UDP on loopback, the units' parameter interface
// with its framing quirks, and pairing through a unit's token.

#include "sim_test_client.h"
#include "sim_test_scenario.h"
#include "simulator.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtEndian>
#include <QtTest>

using simtest::json;
using simtest::RawResponse;

namespace {

const QByteArray kProbe = QByteArray::fromHex("53688822");

// The JSON of a LAN reply: without the chunk-length line when there is one.
json lanJson(const RawResponse &r) {
    QByteArray body = r.body;
    // A unit may put the length in hexadecimal before the JSON. In "f\r\n{"values":[""]}\r\n" the
    // brace is at index 3 and f means 15, which is exactly the length of {"values":[""]}; cutting
    // there drops the line end and any closing chunk behind it. With the brace at 0 the body is
    // parsed as it is.
    const int brace = body.indexOf('{');
    if (brace > 0) {
        bool ok = false;
        const int length = body.left(brace).trimmed().toInt(&ok, 16);
        if (!ok)
            return nullptr;
        body = body.mid(brace, length);
    }
    // The last argument turns exceptions off, so a malformed reply gives a discarded value and the
    // comparison in the test fails instead of the program ending.
    return json::parse(body.constBegin(), body.constEnd(), nullptr, false);
}

} // namespace

// Each test and data row runs against a fresh simulator whose units answer on loopback addresses
// of their own. The tests act in two roles: lan(), probe() and pairingToken() talk to a unit
// directly, while cloud() talks to the cloud with an account. Pairing joins the two, as the unit
// hands out a token that the account then redeems.
class TestSimLan : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void discoveryRepliesReachTheProber();
    void otherDatagramsAreIgnored_data();
    void otherDatagramsAreIgnored();
    void replyShapeIsSwitchable();
    void framingQuirks_data();
    void framingQuirks();
    void pairingThroughTheUnitsToken();
    void tokenAppearsAfterTheUnitsDelay();
    void tokenlessUnits_data();
    void tokenlessUnits();
    void freeingASlotEndsThatPairing();
    void manualTokenAndUnpairing();
    void parameterInterfaceRejectsOddRequests_data();
    void parameterInterfaceRejectsOddRequests();
    void lanFaultsHitOneUnit();

private:
    // Created in init and deleted in cleanup. The helpers read its ports on each call, so they
    // work only between the two.
    velsim::Simulator *m_sim = nullptr;
    simtest::Client cloud() const { return {QHostAddress::LocalHost, m_sim->port()}; }
    // Reads a reply the way the app does: up to the end of the JSON, as the units may
    // leave the connection open.
    RawResponse lan(const char *address, const QByteArray &method, const QByteArray &path,
                    const QByteArray &body = {}) const {
        // A reply with values ends in "]}", so that text ends the wait even when the unit keeps
        // the connection open. All units share one port and are told apart by address.
        return simtest::exchange(QHostAddress(QString::fromLatin1(address)), m_sim->lanHttpPort(),
                                 simtest::buildRequest(method, path, {}, body), 2000, "]}");
    }
    QList<QNetworkDatagram> probe(const QByteArray &datagram, int waitMs);
    QByteArray pairingToken(const char *address);
};

void TestSimLan::init() {
    m_sim = new velsim::Simulator;
    QString error;
    QVERIFY2(m_sim->start(simtest::testOptions(), &error), qPrintable(error));
    QVERIFY(m_sim->lanHttpPort() != 0);
}

void TestSimLan::cleanup() {
    delete m_sim;
    m_sim = nullptr;
}

// Listens like the app (all IPv4 addresses, discovery port, address reuse) and sends one
// datagram to the loopback broadcast address.
QList<QNetworkDatagram> TestSimLan::probe(const QByteArray &datagram, int waitMs) {
    // The simulator already listens on this port in the same process, so binding works only with
    // address sharing. If it fails, the empty list looks like silence from the units; a test that
    // expects no reply therefore also has to check that the simulator received the datagram.
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::AnyIPv4, m_sim->discoveryPort(),
                     QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
        return {};
    socket.writeDatagram(datagram, QHostAddress(QStringLiteral("127.255.255.255")), m_sim->discoveryPort());
    QList<QNetworkDatagram> received;
    QElapsedTimer clock;
    clock.start();
    // The whole time is waited out, because the callers also test for missing and doubled replies
    // and stopping at the first ones would hide both. Waiting with qWait keeps the event loop
    // running, which the simulator needs to answer from this process.
    while (clock.elapsed() < waitMs) {
        QTest::qWait(10);
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram d = socket.receiveDatagram();
            if (d.data() != datagram) // our own broadcast comes back too
                received.append(d);
        }
    }
    return received;
}

QByteArray TestSimLan::pairingToken(const char *address) {
    if (lan(address, "POST", "/api/parameter/55005/0", R"({"value":1})").body != R"({"message":"SUCCESS"})")
        return {};
    const json token = lanJson(lan(address, "GET", "/api/parameter/55004"));
    return QByteArray::fromStdString(token["values"][0].get<std::string>());
}

void TestSimLan::discoveryRepliesReachTheProber() {
    const QList<QNetworkDatagram> replies = probe(kProbe, 400);
    QCOMPARE(replies.size(), 3);
    QStringList senders;
    for (const QNetworkDatagram &d : replies) {
        // The reply has a fixed layout: the address in bytes 0 to 3, little-endian numbers from
        // byte 4, a 32-byte text at 20 and an 8-byte serial at 52. Both texts are filled up with
        // zeros.
        const QByteArray b = d.data();
        QCOMPARE(b.size(), 72);
        // The casts matter because char may be signed: a byte of 192 would otherwise be printed as
        // -64.
        const QString ip = QStringLiteral("%1.%2.%3.%4")
                               .arg(quint8(b[0]))
                               .arg(quint8(b[1]))
                               .arg(quint8(b[2]))
                               .arg(quint8(b[3]));
        // Sent from the unit's own address, which the reply also carries.
        QCOMPARE(d.senderAddress().toString(), ip);
        senders << ip;
        if (ip == QLatin1String("127.0.0.61")) {
            // 14675 is 0x3953, so the low byte 53 comes first. Comparing the bytes themselves
            // fixes the byte order independently of the conversion used in the next lines.
            QCOMPARE(b.mid(4, 4), QByteArray::fromHex("53390000")); // 14675, little-endian
            QCOMPARE(qFromLittleEndian<quint32>(b.constData() + 8), 1u);
            QCOMPARE(qFromLittleEndian<quint32>(b.constData() + 12), 29u);
            // 6 characters and 26 zeros fill the 32 bytes.
            QCOMPARE(b.mid(20, 32), QByteArray("Vel-RT") + QByteArray(26, '\0'));
            QCOMPARE(b.mid(52, 8), QByteArray("VRT00201"));
        }
        if (ip == QLatin1String("127.0.0.63")) {
            QCOMPARE(qFromLittleEndian<quint32>(b.constData() + 4), 14700u);
            QCOMPARE(b.mid(52, 8), QByteArray("VX9") + QByteArray(5, '\0')); // short serials keep their zeros
        }
    }
    // The units reply independently, so the order of arrival is not fixed.
    senders.sort();
    QCOMPARE(senders, (QStringList{"127.0.0.61", "127.0.0.62", "127.0.0.63"}));
    // The simulator's listener saw the probe, none of the replies.
    const QList<velsim::ReceivedDatagram> seen = m_sim->datagrams();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].data, kProbe);
}

// A datagram has to equal the probe in length and content. The rows cover one that is too short,
// one that merely starts with the probe, one that differs in its last byte, and one as long as a
// unit's reply.
void TestSimLan::otherDatagramsAreIgnored_data() {
    QTest::addColumn<QByteArray>("datagram");
    QTest::newRow("three bytes") << QByteArray::fromHex("536888");
    QTest::newRow("five bytes") << QByteArray::fromHex("5368882200");
    QTest::newRow("other bytes") << QByteArray::fromHex("53688823");
    QTest::newRow("a reply") << QByteArray(72, 'x');
}

void TestSimLan::otherDatagramsAreIgnored() {
    QFETCH(QByteArray, datagram);
    // No reply alone could also mean that nothing was sent, which is why the received datagrams
    // are counted next.
    QCOMPARE(probe(datagram, 200).size(), 0);
    QCOMPARE(m_sim->datagrams().size(), 1); // received and ignored
}

void TestSimLan::replyShapeIsSwitchable() {
    QVERIFY(m_sim->setLanUnitOptions(QHostAddress(QStringLiteral("127.0.0.61")), {{"replyLength", 71}}));
    QVERIFY(m_sim->setLanUnitOptions(QHostAddress(QStringLiteral("127.0.0.62")), {{"replyCopies", 2}}));
    QVERIFY(
        m_sim->setLanUnitOptions(QHostAddress(QStringLiteral("127.0.0.63")), {{"answersDiscovery", false}}));
    // Sizes are collected for each sender, so a doubled reply shows as two entries and a silent
    // unit has no key.
    QMap<QString, QList<int>> sizes;
    for (const QNetworkDatagram &d : probe(kProbe, 300))
        sizes[d.senderAddress().toString()].append(d.data().size());
    QCOMPARE(sizes.value(QStringLiteral("127.0.0.61")), QList<int>{71});
    QCOMPARE(sizes.value(QStringLiteral("127.0.0.62")), (QList<int>{72, 72}));
    QVERIFY(!sizes.contains(QStringLiteral("127.0.0.63")));
}

// The body column holds everything after the headers, including the length line, as a client
// without special handling would see it.
void TestSimLan::framingQuirks_data() {
    QTest::addColumn<bool>("chunkLine");
    QTest::addColumn<bool>("keepOpen");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("closed");
    QTest::newRow("both quirks") << true << true << QByteArray("f\r\n{\"values\":[\"\"]}\r\n") << false;
    // When the unit closes, it also sends the final empty chunk, "0\r\n\r\n". The row before lacks
    // it, so there the end of the data is not marked at all.
    QTest::newRow("length line, then closed")
        << true << false << QByteArray("f\r\n{\"values\":[\"\"]}\r\n0\r\n\r\n") << true;
    QTest::newRow("left open without length line")
        << false << true << QByteArray("{\"values\":[\"\"]}") << false;
    // A plain reply carries Content-Length, so its end is known and the closed column is not
    // checked for this row.
    QTest::newRow("plain") << false << false << QByteArray("{\"values\":[\"\"]}") << false;
}

void TestSimLan::framingQuirks() {
    QFETCH(bool, chunkLine);
    QFETCH(bool, keepOpen);
    QFETCH(QByteArray, body);
    QFETCH(bool, closed);
    QVERIFY(m_sim->setLanQuirks(QHostAddress(QStringLiteral("127.0.0.61")), chunkLine, keepOpen));
    // This calls exchange without the end text that lan() passes, since stopping at "]}" would
    // lose the bytes behind the JSON and the way the connection ends. Reading goes on until the
    // unit closes or 400 ms have passed.
    const RawResponse r =
        simtest::exchange(QHostAddress(QStringLiteral("127.0.0.61")), m_sim->lanHttpPort(),
                          simtest::buildRequest("GET", "/api/parameter/55004", {}, {}), 400);
    QCOMPARE(r.status, 200);
    QCOMPARE(r.body, body);
    const bool plain = !chunkLine && !keepOpen;
    QCOMPARE(r.hasHeader("Content-Length"), plain);
    // The header is missing even when the body begins with a chunk length. An HTTP client
    // therefore does not remove that line, and lanJson() has to.
    QCOMPARE(r.hasHeader("Transfer-Encoding"), false);
    if (!plain) {
        // Without framing the client only learns the end when the unit closes.
        QCOMPARE(r.closedByPeer, closed);
        QCOMPARE(r.timedOut, !closed);
    }
}

// The steps build on each other: both slots of the unit are taken, so pairing is refused; slot 1
// is freed; the same token then pairs and the account moves into that slot. The refused attempt
// must not use up the token, or the second one would fail.
void TestSimLan::pairingThroughTheUnitsToken() {
    const auto c = cloud();
    const QByteArray token = c.login("a@test.example");
    // The user list reads empty until the unit was asked to prepare it.
    QCOMPARE(lanJson(lan("127.0.0.62", "GET", "/api/parameter/55006"))["values"], json::array({"", ""}));
    // Command 4 prepares the user list, just as command 1 prepares a token.
    QCOMPARE(lan("127.0.0.62", "POST", "/api/parameter/55005/0", R"({"value":4})").body,
             QByteArray(R"({"message":"SUCCESS"})"));
    QCOMPARE(lanJson(lan("127.0.0.62", "GET", "/api/parameter/55006"))["values"],
             json::array({"x@test.example", "Jürgen"}));

    const QByteArray pairing = pairingToken("127.0.0.62");
    // The size limit guards the length of the token, and the check for empty keeps the pairing
    // requests below meaningful.
    QVERIFY(!pairing.isEmpty() && pairing.size() <= 15);
    const QByteArray pairBody = "{\"Token\":\"" + pairing + "\"}";
    QCOMPARE(c.post("/Pairing/PairDevice", pairBody, token).body,
             QByteArray(R"({"resultText":"MaximumNumberOfBindingsReached"})"));

    QCOMPARE(lan("127.0.0.62", "POST", "/api/parameter/55008/0", R"({"value":1})").body,
             QByteArray(R"({"message":"SUCCESS"})"));
    // A freed slot reads as the number 0, unlike the empty text of a list that has not been
    // prepared. Code reading this list has to accept both types.
    QCOMPARE(lanJson(lan("127.0.0.62", "GET", "/api/parameter/55006"))["values"],
             json::array({"x@test.example", 0}));
    QCOMPARE(c.post("/Pairing/PairDevice", pairBody, token).body,
             QByteArray(R"({"resultText":"Ok","data":{"guid":202}})"));
    // The pairing is checked from three sides: the simulator's own account data, the cloud's
    // snapshot for the account, and the unit's user list.
    QVERIFY(m_sim->accountUnits(QStringLiteral("a@test.example")).contains(202));
    QCOMPARE(c.snapshot(token, 202)["guid"], 202);
    QCOMPARE(lanJson(lan("127.0.0.62", "GET", "/api/parameter/55006"))["values"],
             json::array({"x@test.example", "a@test.example"}));

    // A token is good for one pairing; the unit then has none.
    QCOMPARE(c.post("/Pairing/PairDevice", pairBody, c.login("b@test.example")).body,
             QByteArray(R"({"resultText":"TokenNotValid"})"));
    // The token is gone from the unit as well, so the next pairing has to ask for a new one.
    QCOMPARE(lanJson(lan("127.0.0.62", "GET", "/api/parameter/55004"))["values"], json::array({""}));
}

void TestSimLan::tokenAppearsAfterTheUnitsDelay() {
    QCOMPARE(lan("127.0.0.61", "POST", "/api/parameter/55005/0", R"({"value":1})").body,
             QByteArray(R"({"message":"SUCCESS"})"));
    // The command is confirmed before the token exists, so success followed by an empty value is a
    // normal state that a client has to wait out.
    QCOMPARE(lanJson(lan("127.0.0.61", "GET", "/api/parameter/55004"))["values"], json::array({""}));
    // The macro evaluates the expression again on each try, so every try sends a new request to
    // the unit.
    QTRY_VERIFY(
        !lanJson(lan("127.0.0.61", "GET", "/api/parameter/55004"))["values"][0].get<std::string>().empty());
}

void TestSimLan::tokenlessUnits_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QByteArray>("options");
    QTest::addColumn<QByteArray>("pairReply"); // empty: no token is handed out
    // This unit does give a token with its normal options, as the pairing test shows, so the
    // missing token here comes from the switched-off access.
    QTest::newRow("app access off") << "127.0.0.62" << QByteArray(R"({"appAccess":false})") << QByteArray();
    // The unit hands out a token like any other, but the cloud knows no unit for it and rejects
    // it.
    QTest::newRow("no cloud counterpart")
        << "127.0.0.63" << QByteArray("{}") << QByteArray(R"({"resultText":"TokenNotValid"})");
}

void TestSimLan::tokenlessUnits() {
    QFETCH(QString, address);
    QFETCH(QByteArray, options);
    QFETCH(QByteArray, pairReply);
    QVERIFY(m_sim->setLanUnitOptions(QHostAddress(address), json::parse(options.toStdString())));
    const QByteArray token = pairingToken(address.toLatin1().constData());
    // Having a token and expecting a pairing reply must go together; either one without the other
    // fails.
    QCOMPARE(token.isEmpty(), pairReply.isEmpty());
    if (!token.isEmpty()) {
        const auto c = cloud();
        QCOMPARE(
            c.post("/Pairing/PairDevice", "{\"Token\":\"" + token + "\"}", c.login("b@test.example")).body,
            pairReply);
    }
}

void TestSimLan::freeingASlotEndsThatPairing() {
    const auto c = cloud();
    const QByteArray token = c.login("b@test.example");
    QCOMPARE(lan("127.0.0.61", "POST", "/api/parameter/55005/0", R"({"value":1})").status, 200);
    // .61 hands out its token after 50 ms.
    QTRY_VERIFY(
        !lanJson(lan("127.0.0.61", "GET", "/api/parameter/55004"))["values"][0].get<std::string>().empty());
    // Read once more, because the polling macro does not keep the value it saw.
    const json values = lanJson(lan("127.0.0.61", "GET", "/api/parameter/55004"))["values"];
    const QByteArray pairing = QByteArray::fromStdString(values[0].get<std::string>());
    QCOMPARE(c.post("/Pairing/PairDevice", "{\"Token\":\"" + pairing + "\"}", token).bodyJson()["resultText"],
             "Ok");
    // The complete list is compared, so the account had no other unit before this pairing.
    QCOMPARE(m_sim->accountUnits(QStringLiteral("b@test.example")), QList<int>{201});
    // The list has to be prepared before it is read, otherwise it would come back with empty
    // texts. The new account is expected in slot 0, the first of two free ones.
    lan("127.0.0.61", "POST", "/api/parameter/55005/0", R"({"value":4})");
    const json userSlots = lanJson(lan("127.0.0.61", "GET", "/api/parameter/55006"))["values"];
    QCOMPARE(userSlots, json::array({"b@test.example", 0}));
    // Writing 0 to parameter 55008 frees slot 0. This happens at the unit, and the next two checks
    // show that the cloud side follows: the account loses the unit and its snapshot comes back
    // empty.
    lan("127.0.0.61", "POST", "/api/parameter/55008/0", R"({"value":0})");
    QVERIFY(m_sim->accountUnits(QStringLiteral("b@test.example")).isEmpty());
    QCOMPARE(c.get("/api/Snapshot/201", token).body, QByteArray());
}

void TestSimLan::manualTokenAndUnpairing() {
    const auto c = cloud();
    const QByteArray token = c.login("b@test.example");
    // This token works without a command to the unit first, unlike those that the unit hands out
    // on request.
    QCOMPARE(c.post("/Pairing/PairDevice", R"({"Token":"HAND123"})", token).body,
             QByteArray(R"({"resultText":"Ok","data":{"guid":201}})"));
    // The list gives the guid as text, while the pairing answer gives it as a number. Unpairing
    // below takes it as text too.
    QCOMPARE(c.get("/Status/Devices/14675", token).body,
             QByteArray(R"({"resultText":"Ok","data":{"deviceGuidList":["201"]}})"));
    QCOMPARE(c.post("/Pairing/UnPairDevice", R"({"Guid":"201"})", token).body,
             QByteArray(R"({"resultText":"Ok"})"));
    // Unpairing through the cloud also frees the slot in the unit, the opposite direction to the
    // test before.
    QCOMPARE(m_sim->unitState(201)["slots"], json::array({0, 0}));
    // Doing it twice is an error and not a silent success, as the account no longer has access to
    // the unit.
    QCOMPARE(c.post("/Pairing/UnPairDevice", R"({"Guid":"201"})", token).body,
             QByteArray(R"({"resultText":"DeviceAccessFailed"})"));
}

// Two kinds of refusal are kept apart. A well-formed value outside the range gets status 200 with
// the error in the message, so a client has to read the body; a malformed request gets an HTTP
// error. An empty reply column means that the body is not compared.
void TestSimLan::parameterInterfaceRejectsOddRequests_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("unknown command value")
        << QByteArray("POST") << QByteArray("/api/parameter/55005/0") << QByteArray(R"({"value":9})") << 200
        << QByteArray(R"({"message":"PARA_ACCESS_RES_ValueOutOfRange"})");
    // The unit has slots 0 and 1, so 2 is the first value out of range.
    QTest::newRow("slot out of range")
        << QByteArray("POST") << QByteArray("/api/parameter/55008/0") << QByteArray(R"({"value":2})") << 200
        << QByteArray(R"({"message":"PARA_ACCESS_RES_ValueOutOfRange"})");
    // A number written as text is not converted, although "1" would be a valid command.
    QTest::newRow("value as text") << QByteArray("POST") << QByteArray("/api/parameter/55005/0")
                                   << QByteArray(R"({"value":"1"})") << 400 << QByteArray();
    QTest::newRow("not JSON") << QByteArray("POST") << QByteArray("/api/parameter/55008/0") << QByteArray("{")
                              << 400 << QByteArray();
    QTest::newRow("unknown parameter")
        << QByteArray("GET") << QByteArray("/api/parameter/55007") << QByteArray() << 404 << QByteArray();
    // The parameter exists but cannot be written, hence 405 and not the 404 of an unknown one.
    QTest::newRow("read by POST") << QByteArray("POST") << QByteArray("/api/parameter/55004")
                                  << QByteArray("{}") << 405 << QByteArray();
}

void TestSimLan::parameterInterfaceRejectsOddRequests() {
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    const RawResponse r = lan("127.0.0.62", method, path, body);
    QCOMPARE(r.status, status);
    if (!reply.isEmpty())
        QCOMPARE(r.body, reply);
}

void TestSimLan::lanFaultsHitOneUnit() {
    // The fault is added by a direct call, so no control request of its own adds to the recorded
    // requests counted below.
    velsim::Fault fault;
    fault.server = QStringLiteral("lan");
    // The path pattern fits both units, so the host alone decides which one fails.
    fault.host = QStringLiteral("127.0.0.61");
    fault.pathPattern = QStringLiteral("/api/parameter/*");
    fault.httpStatus = 500;
    m_sim->addFault(fault);
    QCOMPARE(lan("127.0.0.61", "GET", "/api/parameter/55006").status, 500);
    QCOMPARE(lan("127.0.0.62", "GET", "/api/parameter/55006").status, 200);
    // LAN requests are recorded with the unit's address.
    const QList<velsim::RecordedRequest> recorded = m_sim->requests();
    QCOMPARE(recorded.size(), 2);
    QCOMPARE(recorded[0].server, QStringLiteral("lan"));
    // The port is the same for all units, so the local address is what tells their requests apart.
    QCOMPARE(recorded[0].localAddress.toString(), QStringLiteral("127.0.0.61"));
}

// Sockets and timers need an event loop but no GUI, so this test also runs without a display.
QTEST_GUILESS_MAIN(TestSimLan)
#include "tst_sim_lan.moc"
