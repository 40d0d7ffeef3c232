// Commands through the simulated cloud: status progression, unit answers, forced
// outcomes, injected faults and the admin interface.

#include "sim_test_client.h"
#include "sim_test_scenario.h"
#include "simulator.h"

#include <QElapsedTimer>
#include <QtTest>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using simtest::json;
using simtest::RawResponse;

namespace {

// Sends a request on a plain socket and tells how the connection ended: the bytes
// received, and errno of the read that ended it (0 for an orderly close).
struct SocketEnd {
    // Bytes that came before the end; empty when the connection ended without any answer.
    QByteArray received;
    int error = -1; // -1: still open at the timeout
};

// Polls a non-blocking socket by hand instead of using a Qt client, because the tests need the
// errno that a reset leaves behind. Each pass runs the Qt events first, so that objects living in
// this thread, such as the simulator made in init(), can work while the loop waits.
SocketEnd sendAndWatch(quint16 port, const QByteArray &request, int timeoutMs = 2000) {
    SocketEnd end;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port and address go into sockaddr_in in network byte order, hence htons() and htonl().
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
    ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
    QElapsedTimer clock;
    clock.start();
    // The connect may still be in progress on the first passes. send() then fails and is tried
    // again on the next pass until the whole request is accepted. MSG_NOSIGNAL makes a write to a
    // closed connection return an error instead of raising SIGPIPE, which would end the test
    // program.
    bool sent = false;
    while (clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!sent)
            sent = ::send(fd, request.constData(), request.size(), MSG_NOSIGNAL) == request.size();
        char buffer[4096];
        // Returns at once in every case: more than 0 is data, 0 is the peer's orderly close, and
        // -1 needs a look at errno. EAGAIN, EWOULDBLOCK and ENOTCONN only mean "nothing yet", so
        // the loop goes on; any other value, such as ECONNRESET, ended the connection.
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n > 0) {
            end.received.append(buffer, static_cast<int>(n));
        } else if (n == 0) {
            end.error = 0;
            break;
        } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOTCONN) {
            end.error = errno;
            break;
        }
    }
    ::close(fd);
    // After a timeout error is still -1, which matches neither 0 nor an errno value, so a
    // connection that stays open cannot pass for a closed or reset one.
    return end;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function, and for data-driven ones around
// each row, so every row starts with a new simulator. A slot named like a test plus _data fills
// the table that the test reads with QFETCH.
class TestSimCommands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void progressesThroughOneTwoZero();
    void unitAnswers_data();
    void unitAnswers();
    void effectsOnTheUnit_data();
    void effectsOnTheUnit();
    void restartGivesFreshTimeStamp_data();
    void restartGivesFreshTimeStamp();
    void forcedOutcomes_data();
    void forcedOutcomes();
    void stuckCommandStaysInStatusOne();
    void httpStatusFaultCountsDown();
    void latencyDelaysTheAnswer();
    void droppedConnections_data();
    void droppedConnections();
    void fansFollowTheLevel();
    void adminRecordsExactBytes();
    void adminFaultsAndUnitState();

private:
    // Owned by the test object: made in init(), deleted in cleanup(), null in between.
    velsim::Simulator *m_sim = nullptr;
    // Builds a client for the port of the current simulator, so it can be called only between
    // init() and cleanup().
    simtest::Client client() const { return {QHostAddress::LocalHost, m_sim->port()}; }
    json waitForFinalStatus(const QByteArray &token, const QByteArray &commandToken);
};

// A failed start fails the check here, with the simulator's error text in the log, and the test
// function is then not run.
void TestSimCommands::init() {
    m_sim = new velsim::Simulator;
    QString error;
    QVERIFY2(m_sim->start(simtest::testOptions(), &error), qPrintable(error));
}

// Deleting the simulator drops its faults, recorded requests and settings with it, so nothing
// carries over to the next row.
void TestSimCommands::cleanup() {
    delete m_sim;
    m_sim = nullptr;
}

// Polls until the status is neither 1 nor 2, which count as "in progress" here. Gives up after 40
// polls with 30 ms between them, a little over 1.2 s, and then returns the last reply, so the
// caller's comparison fails on a 1 or 2 instead of the test hanging.
json TestSimCommands::waitForFinalStatus(const QByteArray &token, const QByteArray &commandToken) {
    json status;
    for (int i = 0; i < 40; ++i) {
        status = client().commandStatus(token, commandToken);
        // A reply without a status is final too. contains() has to come first: operator[] on a
        // non-const json object would insert a null "status", and a caller that checks for the
        // missing member would then find one.
        if (!status.contains("status") || (status["status"] != 1 && status["status"] != 2))
            break;
        // qWait() keeps the event loop running, which a plain sleep would not do.
        QTest::qWait(30);
    }
    return status;
}

void TestSimCommands::progressesThroughOneTwoZero() {
    // The waits below are measured against this delay: status 2 is due 500 ms after sending and
    // status 0 after 1000 ms.
    m_sim->setCommandDelayMs(500);
    const auto c = client();
    const QByteArray token = c.login("a@test.example");
    const RawResponse sent = c.post("/api/Command/101", R"([{"ParaId":1200,"SubId":0,"Value":4}])", token);
    QCOMPARE(sent.status, 200);
    const json reply = sent.bodyJson();
    QCOMPARE(reply["status"], 1);
    QVERIFY(reply["timeStamp"].is_string());
    const QByteArray commandToken = QByteArray::fromStdString(reply["token"].get<std::string>());
    QVERIFY(!commandToken.isEmpty());

    QCOMPARE(c.commandStatus(token, commandToken)["status"], 1);
    // The unit still has its starting level 2: an accepted command has not changed anything yet.
    QCOMPARE(c.snapshot(token, 101)["parameters"]["LuftstufeAnwahl"]["value"], 2);
    // Lands at about 600 ms, 100 ms after the first step and 400 ms before the second, which
    // leaves room for slow requests.
    QTest::qWait(600); // the command's timeline: status 2 after one delay
    QCOMPARE(c.commandStatus(token, commandToken)["status"], 2);
    // Status 2 does not mean applied: the old value must still be there.
    QCOMPARE(c.snapshot(token, 101)["parameters"]["LuftstufeAnwahl"]["value"], 2);
    // Brings the total to about 1100 ms, just past the second step at 1000 ms.
    QTest::qWait(500); // the command's timeline: done after the second delay
    const json done = c.commandStatus(token, commandToken);
    QCOMPARE(done["status"], 0);
    QCOMPARE(done["token"].get<std::string>(), commandToken.toStdString());
    QCOMPARE(c.snapshot(token, 101)["parameters"]["LuftstufeAnwahl"]["value"], 4);
    // Each command has its own token; another account cannot poll it.
    QVERIFY(c.command(token, 101, R"([{"ParaId":1200,"SubId":0,"Value":3}])") != commandToken);
    // The token exists, but for account b the answer is 404, the same as for something that is not
    // there.
    QCOMPARE(c.get("/api/Command/Status/" + commandToken, c.login("b@test.example")).status, 404);
}

// sendStatus is what the POST itself answers, finalStatus what polling ends with. Rows with 1 and
// then 4 are accepted first and refused later by the unit; rows with 4 and 4 are refused at once.
// An empty message means that the text is not checked.
void TestSimCommands::unitAnswers_data() {
    QTest::addColumn<int>("guid");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("sendStatus");
    QTest::addColumn<int>("finalStatus");
    QTest::addColumn<QString>("message");

    QTest::newRow("applied") << 101 << QByteArray(R"([{"ParaId":1200,"SubId":0,"Value":3}])") << 1 << 0 << "";
    QTest::newRow("unknown ParaId") << 101 << QByteArray(R"([{"ParaId":9999,"SubId":0,"Value":1}])") << 1 << 4
                                    << "PARA_ACCESS_RES_ParameterDoesNotExist";
    QTest::newRow("unknown SubId") << 101 << QByteArray(R"([{"ParaId":1200,"SubId":5,"Value":1}])") << 1 << 4
                                   << "PARA_ACCESS_RES_ParameterDoesNotExist";
    QTest::newRow("out of range") << 101 << QByteArray(R"([{"ParaId":1200,"SubId":0,"Value":7}])") << 1 << 4
                                  << "PARA_ACCESS_RES_ValueOutOfRange";
    QTest::newRow("below range") << 101 << QByteArray(R"([{"ParaId":2300,"SubId":0,"Value":2}])") << 1 << 4
                                 << "PARA_ACCESS_RES_ValueOutOfRange";
    QTest::newRow("read-only") << 101 << QByteArray(R"([{"ParaId":1202,"SubId":0,"Value":1}])") << 1 << 4
                               << "PARA_ACCESS_RES_AccessDenied";
    // The JSON spelling decides the type: 21.0 is a real and is accepted, while 21 in the next row
    // is an integer and is refused, although the numbers are equal. The bodies are therefore raw
    // text, so that no serializer can change the spelling.
    QTest::newRow("real as 21.0") << 101 << QByteArray(R"([{"ParaId":2010,"SubId":0,"Value":21.0}])") << 1
                                  << 0 << "";
    QTest::newRow("real sent as integer") << 101 << QByteArray(R"([{"ParaId":2010,"SubId":0,"Value":21}])")
                                          << 1 << 4 << "PARA_ACCESS_RES_InvalidDataType";
    QTest::newRow("integer sent as real") << 101 << QByteArray(R"([{"ParaId":1200,"SubId":0,"Value":2.0}])")
                                          << 1 << 4 << "PARA_ACCESS_RES_InvalidDataType";
    QTest::newRow("text for a number") << 101 << QByteArray(R"([{"ParaId":1200,"SubId":0,"Value":"2"}])") << 1
                                       << 4 << "PARA_ACCESS_RES_InvalidDataType";
    // The limit counts characters, not bytes: this name has 15 characters but 16 bytes in UTF-8,
    // because the umlaut takes two. The next row has 16 characters and is refused.
    QTest::newRow("name of 15 with umlaut")
        << 101 << QByteArray(R"([{"ParaId":1000,"SubId":0,"Value":"Küche im Keller"}])") << 1 << 0 << "";
    QTest::newRow("name of 16") << 101
                                << QByteArray(R"([{"ParaId":1000,"SubId":0,"Value":"Küche im Kellerr"}])")
                                << 1 << 4 << "PARA_ACCESS_RES_StringIsEnd";
    QTest::newRow("offline unit") << 105 << QByteArray(R"([{"ParaId":1200,"SubId":0,"Value":3}])") << 1 << 3
                                  << "Device not connected";
    QTest::newRow("unit of another account")
        << 201 << QByteArray(R"([{"ParaId":1200,"SubId":0,"Value":3}])") << 4 << 4 << "not authorized!";
    QTest::newRow("object instead of array")
        << 101 << QByteArray(R"({"ParaId":1200,"SubId":0,"Value":3})") << 4 << 4 << "Command not valid!";
    QTest::newRow("empty array") << 101 << QByteArray("[]") << 4 << 4 << "Command not valid!";
    // Member names are case-sensitive: ParaID is not ParaId, so the command is refused before it
    // gets to the unit.
    QTest::newRow("member misspelt") << 101 << QByteArray(R"([{"ParaID":1200,"SubId":0,"Value":3}])") << 4
                                     << 4 << "Command not valid!";
}

void TestSimCommands::unitAnswers() {
    QFETCH(int, guid);
    QFETCH(QByteArray, body);
    QFETCH(int, sendStatus);
    QFETCH(int, finalStatus);
    QFETCH(QString, message);
    // Two delays of 20 ms keep each row short and far inside the time that waitForFinalStatus()
    // allows.
    m_sim->setCommandDelayMs(20);
    const auto c = client();
    const QByteArray token = c.login("a@test.example");
    const json reply = c.post("/api/Command/" + QByteArray::number(guid), body, token).bodyJson();
    QCOMPARE(reply["status"].get<int>(), sendStatus);
    // A command refused at once has a token as well, and polling it must give the same status 4
    // again.
    const json final =
        waitForFinalStatus(token, QByteArray::fromStdString(reply["token"].get<std::string>()));
    QCOMPARE(final["status"].get<int>(), finalStatus);
    if (!message.isEmpty())
        QCOMPARE(QString::fromStdString(final["statusMessage"]), message);
    // A dropped command never reached the unit: it skips status 2.
    if (finalStatus == 3)
        QVERIFY(c.commandStatus(token,
                                QByteArray::fromStdString(reply["token"].get<std::string>()))["status"] == 3);
}

void TestSimCommands::effectsOnTheUnit_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("expected"); // JSON value
    QTest::newRow("filter change resets the remaining days")
        << QByteArray(R"([{"ParaId":2302,"SubId":0,"Value":1}])") << "RestlaufzeitFilterGeraet"
        << QByteArray("184");
    QTest::newRow("filter change acknowledgement clears itself")
        << QByteArray(R"([{"ParaId":2302,"SubId":0,"Value":1}])") << "FilterWechselGeraet" << QByteArray("0");
    QTest::newRow("intensive ventilation runs LS3")
        << QByteArray(R"([{"ParaId":1210,"SubId":0,"Value":1}])") << "AktLuftstufe" << QByteArray("4");
    QTest::newRow("intensive ventilation counts down")
        << QByteArray(R"([{"ParaId":1210,"SubId":0,"Value":1}])") << "StosslueftungRestdauer"
        << QByteArray("30");
    QTest::newRow("pause stops the fans") << QByteArray(R"([{"ParaId":1220,"SubId":0,"Value":1.0}])")
                                          << "DrehzahlVentilatorZuluft" << QByteArray("0");
    // 71999 tenths of a second are 7199.9 s, just under two hours. The test takes 71990 to 72000
    // for this row, as the value falls while it runs.
    QTest::newRow("pause remaining time in tenths of seconds")
        << QByteArray(R"([{"ParaId":1220,"SubId":0,"Value":2.0}])") << "LueftungsPauseRestzeit"
        << QByteArray("71999");
    QTest::newRow("mode off") << QByteArray(R"([{"ParaId":1201,"SubId":0,"Value":0}])") << "AktLuftstufe"
                              << QByteArray("0");
}

void TestSimCommands::effectsOnTheUnit() {
    QFETCH(QByteArray, body);
    QFETCH(QString, name);
    QFETCH(QByteArray, expected);
    m_sim->setCommandDelayMs(0);
    const auto c = client();
    const QByteArray token = c.login("a@test.example");
    // Waits for status 0 before the snapshot is taken; an earlier snapshot could still show the
    // values from before the command.
    QCOMPARE(waitForFinalStatus(token, c.command(token, 101, body))["status"], 0);
    const json value = c.snapshot(token, 101)["parameters"][name.toStdString()]["value"];
    // Parsed so that both sides are json values and are compared as numbers, not as text.
    const json wanted = json::parse(expected.toStdString());
    // The pause count-down runs while the test does: allow a second.
    if (name == QLatin1String("LueftungsPauseRestzeit"))
        QVERIFY2(value.get<int>() <= wanted.get<int>() + 1 && value.get<int>() > wanted.get<int>() - 10,
                 value.dump().c_str());
    else
        QCOMPARE(value, wanted);
}

// The two products restart through different parameters and values, so each row brings its own
// command body along with the product number.
void TestSimCommands::restartGivesFreshTimeStamp_data() {
    QTest::addColumn<int>("productId");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("ResetDevice") << 14675 << QByteArray(R"([{"ParaId":5000,"SubId":0,"Value":8}])");
    QTest::newRow("DeviceResetLT of the panel")
        << 14676 << QByteArray(R"([{"ParaId":5100,"SubId":0,"Value":5}])");
}

void TestSimCommands::restartGivesFreshTimeStamp() {
    QFETCH(int, productId);
    QFETCH(QByteArray, body);
    // The product number is spliced into the scenario text. The unit's last report lies 3 minutes
    // back, which gives the old time stamp that the restart has to replace.
    const QByteArray scenario = QByteArray(R"({"settings":{"liveData":false},
        "accounts":[{"email":"a@test.example","password":"Lueften#2026","units":[1]}],
        "units":[{"guid":1,"productId":)") +
                                QByteArray::number(productId) +
                                R"(,"updateRate":5.0,"lastReportMinutesAgo":3,
        "values":{"ResetDevice":7}}]})";
    QString error;
    // The scenario brings its own accounts and units, so it is loaded before the login, and the
    // unit is number 1 here instead of 101.
    QVERIFY2(m_sim->loadScenario(scenario, &error), qPrintable(error));
    m_sim->setCommandDelayMs(0);
    const auto c = client();
    const QByteArray token = c.login("a@test.example");
    // Fetches a new snapshot on each call, so the two checks below see the time stamp before and
    // after the command.
    const auto stamp = [&] {
        return QDateTime::fromString(QString::fromStdString(c.snapshot(token, 1)["timeStamp"]), Qt::ISODate);
    };
    // 3 minutes are 180 s; 170 leaves 10 s of slack. A stamp that cannot be parsed gives 0 s and
    // fails here.
    QVERIFY(stamp().secsTo(QDateTime::currentDateTime()) >= 170);
    QCOMPARE(waitForFinalStatus(token, c.command(token, 1, body))["status"], 0);
    // Only a stamp renewed by the restart can be this young; the old one would be 180 s or more in
    // the past.
    QVERIFY(stamp().secsTo(QDateTime::currentDateTime()) <= 2);
}

void TestSimCommands::forcedOutcomes_data() {
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<int>("sendStatus");
    QTest::addColumn<QByteArray>("finalReply"); // the members that must be in the final reply
    QTest::addColumn<bool>("applied");
    QTest::newRow("dropped") << QByteArray(R"({"path":"/api/Command/*","commandStatus":3})") << 1
                             << QByteArray(R"({"status":3})") << false;
    QTest::newRow("failed with message")
        << QByteArray(
               R"({"path":"/api/Command/*","commandStatus":4,"statusMessage":"PARA_ACCESS_RES_BufferError"})")
        << 1 << QByteArray(R"({"status":4,"statusMessage":"PARA_ACCESS_RES_BufferError"})") << false;
    QTest::newRow("applied at once")
        << QByteArray(R"({"path":"/api/Command/*","commandStatus":0,"commandImmediate":true})") << 0
        << QByteArray(R"({"status":0})") << true;
    // 7 is neither 1 nor 2, so waitForFinalStatus() takes it as final and hands it back unchanged.
    QTest::newRow("odd status") << QByteArray(R"({"path":"/api/Command/101","commandStatus":7})") << 1
                                << QByteArray(R"({"status":7})") << false;
    // A null commandStatus takes the member out of the reply. The empty object expected here
    // switches the test to its check that "status" is absent.
    QTest::newRow("no status member")
        << QByteArray(R"({"path":"/api/Command/*","commandStatus":null})") << 1 << QByteArray("{}") << false;
    // The fault names unit 102 while the test sends to 101, so the command must run as if there
    // were no fault.
    QTest::newRow("other path unaffected") << QByteArray(R"({"path":"/api/Command/102","commandStatus":3})")
                                           << 1 << QByteArray(R"({"status":0})") << true;
}

void TestSimCommands::forcedOutcomes() {
    QFETCH(QByteArray, fault);
    QFETCH(int, sendStatus);
    QFETCH(QByteArray, finalReply);
    QFETCH(bool, applied);
    m_sim->setCommandDelayMs(10);
    const auto c = client();
    // Goes in over the admin interface, without a token, and before the command is sent, so that
    // the fault is in place when the command arrives.
    QCOMPARE(c.post("/__sim/faults", fault).status, 200);
    const QByteArray token = c.login("a@test.example");
    const json reply =
        c.post("/api/Command/101", R"([{"ParaId":1200,"SubId":0,"Value":4}])", token).bodyJson();
    QCOMPARE(reply["status"].get<int>(), sendStatus);
    const json final =
        waitForFinalStatus(token, QByteArray::fromStdString(reply["token"].get<std::string>()));
    const json expected = json::parse(finalReply.toStdString());
    // Compares only the members named in the row; others in the reply are ignored. For an empty
    // object the loop does nothing and the check below takes over.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(final[it.key()], it.value());
    if (expected.empty())
        QVERIFY2(!final.contains("status"), final.dump().c_str());
    // Compares two bools: the level is 4 exactly when the row says applied. Otherwise it must
    // still differ from 4, as the starting level is 2.
    QCOMPARE(c.snapshot(token, 101)["parameters"]["LuftstufeAnwahl"]["value"] == 4, applied);
}

// Also shows that a time program sent to its own path returns a command token that is polled like
// any other.
void TestSimCommands::stuckCommandStaysInStatusOne() {
    m_sim->setCommandDelayMs(10);
    velsim::Fault fault;
    fault.pathPattern = QStringLiteral("/TimeProgram/*");
    fault.commandStuck = true;
    m_sim->addFault(fault);
    const auto c = client();
    const QByteArray token = c.login("a@test.example");
    const json reply =
        c.post("/TimeProgram/101/3100", R"({"0": {"0": {"start": 60,"value": 2,"active": true}}})", token)
            .bodyJson();
    // Without the fault the command would be done after two delays, 20 ms, so 60 ms is long enough
    // to tell stuck from slow.
    QTest::qWait(60); // a short wait: the command must still be in status 1
    QCOMPARE(c.commandStatus(token, QByteArray::fromStdString(reply["token"].get<std::string>()))["status"],
             1);
}

void TestSimCommands::httpStatusFaultCountsDown() {
    const auto c = client();
    const QByteArray token = c.login("a@test.example");
    velsim::Fault fault;
    fault.pathPattern = QStringLiteral("/api/Snapshot/*");
    fault.httpStatus = 503;
    fault.body = "Wartung";
    // The fault serves two requests and is then used up: the loop gets 503 twice and the third
    // request is answered normally.
    fault.times = 2;
    m_sim->addFault(fault);
    for (int i = 0; i < 2; ++i) {
        const RawResponse r = c.get("/api/Snapshot/101", token);
        QCOMPARE(r.status, 503);
        QCOMPARE(r.body, QByteArray("Wartung"));
    }
    QCOMPARE(c.get("/api/Snapshot/101", token).status, 200);
    // A used-up fault leaves the list; it does not stay there with a count of zero.
    QVERIFY(m_sim->faults().isEmpty());
}

void TestSimCommands::latencyDelaysTheAnswer() {
    const auto c = client();
    const QByteArray token = c.login("a@test.example");
    velsim::Fault fault;
    fault.method = "GET";
    // No wildcard, so the fault holds for this one product; the request for 14677 further down
    // must not be slowed.
    fault.pathPattern = QStringLiteral("/Status/Devices/14675");
    fault.latencyMs = 600;
    m_sim->addFault(fault);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(c.get("/Status/Devices/14675", token).status, 200);
    QVERIFY(clock.elapsed() >= 600);
    clock.restart();
    QCOMPARE(c.get("/Status/Devices/14677", token).status, 200);
    QVERIFY(clock.elapsed() < 600);
    // Applies to requests in general, not to one path: 14677, quick a moment ago, now takes at
    // least 200 ms.
    m_sim->setLatencyMs(200);
    clock.restart();
    QCOMPARE(c.get("/Status/Devices/14677", token).status, 200);
    QVERIFY(clock.elapsed() >= 200);
}

// The mode is stored as an int, a type that QFETCH knows without registration, and is cast back in
// the test. The error column uses the meaning of SocketEnd::error: 0 for an orderly close,
// otherwise the errno.
void TestSimCommands::droppedConnections_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("error");
    QTest::newRow("close") << int(velsim::DropMode::Close) << 0;
    QTest::newRow("reset") << int(velsim::DropMode::Reset) << int(ECONNRESET);
}

void TestSimCommands::droppedConnections() {
    QFETCH(int, mode);
    QFETCH(int, error);
    velsim::Fault fault;
    fault.pathPattern = QStringLiteral("/api/Snapshot/101");
    fault.drop = static_cast<velsim::DropMode>(mode);
    fault.latencyMs = 20;
    m_sim->addFault(fault);
    const SocketEnd end =
        sendAndWatch(m_sim->port(), simtest::buildRequest("GET", "/api/Snapshot/101", "t", {}, {}));
    // Not even a status line may arrive before the connection ends.
    QCOMPARE(end.received, QByteArray());
    QCOMPARE(end.error, error);
}

void TestSimCommands::fansFollowTheLevel() {
    m_sim->setCommandDelayMs(0);
    const auto c = client();
    const QByteArray token = c.login("a@test.example");
    // Live data off: the fans take the level's speed at once.
    QCOMPARE(waitForFinalStatus(token,
                                c.command(token, 101, R"([{"ParaId":1200,"SubId":0,"Value":4}])"))["status"],
             0);
    // One snapshot serves all three checks, so level and fan speeds belong to the same moment.
    json p = c.snapshot(token, 101)["parameters"];
    QCOMPARE(p["AktLuftstufe"]["value"], 4);
    QCOMPARE(p["DrehzahlVentilatorZuluft"]["value"], 2450);
    QCOMPARE(p["DrehzahlVentilatorAbluft"]["value"], 2410);

    // Live data on: they ramp up towards it.
    QString error;
    // Replaces accounts and units, which is why a new login follows and the unit is now number 1.
    // This scenario does not switch liveData off.
    QVERIFY(
        m_sim->loadScenario(R"({"accounts":[{"email":"a@test.example","password":"Lueften#2026","units":[1]}],
        "units":[{"guid":1,"productId":14675,"values":{"Betriebsart":1,"LuftstufeAnwahl":1}}]})",
                            &error));
    const QByteArray live = c.login("a@test.example");
    // Read before the command is sent, to have the speed at level 1 as the start of the ramp.
    const int before = c.snapshot(live, 1)["parameters"]["DrehzahlVentilatorZuluft"]["value"];
    QCOMPARE(
        waitForFinalStatus(live, c.command(live, 1, R"([{"ParaId":1200,"SubId":0,"Value":4}])"))["status"],
        0);
    QTest::qWait(100); // the fan's ramp over time: one sample early, one later
    const int early = c.snapshot(live, 1)["parameters"]["DrehzahlVentilatorZuluft"]["value"];
    QTest::qWait(700);
    const int later = c.snapshot(live, 1)["parameters"]["DrehzahlVentilatorZuluft"]["value"];
    // The speed must start low, rise between the samples and still be short of 2450, the full
    // speed of level 4. For example 900, 1100, 1900 passes, while 900, 2450, 2450 is a jump and
    // fails.
    QVERIFY2(before < 1000 && early < later && later < 2450,
             qPrintable(QStringLiteral("%1 %2 %3").arg(before).arg(early).arg(later)));
}

void TestSimCommands::adminRecordsExactBytes() {
    const auto c = client();
    // The literal is split after \xbc because a hex escape takes in all hex digits that follow,
    // and the "c" of "che" is one. The bytes c3 bc are the umlaut in UTF-8.
    const QByteArray body = "[{\"ParaId\":1000,\"SubId\":0,\"Value\":\"K\xc3\xbc"
                            "che\"}]";
    // Written out by hand so that order and spelling of the headers are known exactly. The length
    // is counted in bytes, so the umlaut counts as two.
    const QByteArray raw =
        "POST /api/Command/101 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
        "X-Mixed-Case: eins\r\nauthorization: Bearer nope\r\ncontent-length: " +
        QByteArray::number(body.size()) + "\r\n\r\n" + body;
    // The bearer value was not issued by a login, hence 401; the refused request must be recorded
    // all the same.
    QCOMPARE(c.send(raw).status, 401);
    c.get("/__sim/health"); // admin requests are not recorded

    const QList<velsim::RecordedRequest> recorded = m_sim->requests();
    QCOMPARE(recorded.size(), 1);
    QCOMPARE(recorded[0].body, body);
    // Headers keep the order in which they were sent: Host is index 0, Content-Type 1 and
    // X-Mixed-Case 2.
    QCOMPARE(recorded[0].headers.value(1).first, QByteArray("Content-Type"));
    QCOMPARE(recorded[0].headers.value(2), qMakePair(QByteArray("X-Mixed-Case"), QByteArray("eins")));
    // Sent in lower case and asked for in upper case: header() ignores case, while the stored
    // names keep their spelling.
    QCOMPARE(recorded[0].header("AUTHORIZATION"), QByteArray("Bearer nope"));

    // The same over the admin interface.
    const json list = c.get("/__sim/requests").bodyJson();
    QCOMPARE(list.size(), 1u);
    QCOMPARE(list[0]["method"], "POST");
    QCOMPARE(list[0]["path"], "/api/Command/101");
    QCOMPARE(list[0]["headers"][2], json::array({"X-Mixed-Case", "eins"}));
    // The base64 member carries the exact bytes; "body" holds the same content as text.
    QCOMPARE(QByteArray::fromBase64(QByteArray::fromStdString(list[0]["bodyBase64"])), body);
    QCOMPARE(list[0]["body"].get<std::string>(), body.toStdString());
    const qint64 seq = list[0]["seq"];
    // Adds a second record, so that the two filters below have something to leave out.
    c.get("/api/Snapshot/1");
    // since is exclusive: two requests are recorded, and only the one after seq is returned.
    QCOMPARE(c.get("/__sim/requests?since=" + QByteArray::number(seq)).bodyJson().size(), 1u);
    QCOMPARE(c.get("/__sim/requests?path=/api/Command").bodyJson().size(), 1u);
    QCOMPARE(c.send(simtest::buildRequest("DELETE", "/__sim/requests", {}, {}, {})).status, 204);
    QCOMPARE(c.get("/__sim/requests").bodyJson(), json::array());
}

void TestSimCommands::adminFaultsAndUnitState() {
    const auto c = client();
    const QByteArray token = c.login("a@test.example");
    // An unknown member makes the whole fault invalid. Nothing is added, as the list has just one
    // entry after the next POST.
    QCOMPARE(c.post("/__sim/faults", R"({"path":"/Status/*","status":500,"bogus":1})").status, 400);
    // The method is given in lower case and must still match the GET below.
    const json added =
        c.post("/__sim/faults", R"({"path":"/Status/*","method":"get","status":500})").bodyJson();
    QVERIFY(added["id"].is_number_integer());
    QCOMPARE(c.get("/__sim/faults").bodyJson().size(), 1u);
    QCOMPARE(c.get("/Status/Devices/14675", token).status, 500);
    QCOMPARE(c.send(simtest::buildRequest(
                        "DELETE", "/__sim/faults/" + QByteArray::number(added["id"].get<int>()), {}, {}, {}))
                 .status,
             204);
    // Normal again straight after the DELETE, so the 500 came from the fault alone.
    QCOMPARE(c.get("/Status/Devices/14675", token).status, 200);

    // Sets the unit's values directly, without a command, so they are in the next snapshot without
    // any waiting.
    QCOMPARE(c.post("/__sim/units/101", R"({"parameters":{"FehlerCode":513,"TempRaum":19.5}})").status, 204);
    const json p = c.snapshot(token, 101)["parameters"];
    QCOMPARE(p["FehlerCode"]["value"], 513);
    QCOMPARE(p["TempRaum"]["value"], 19.5);
    QCOMPARE(c.post("/__sim/units/101", R"({"parameters":{"Gibtsnicht":1}})").status, 400);
    // Takes the unit off line, so the command sent next must end in status 3.
    QCOMPARE(c.post("/__sim/units/101", R"({"online":false})").status, 204);
    const QByteArray commandToken = c.command(token, 101, R"([{"ParaId":1200,"SubId":0,"Value":3}])");
    // Set after the command was sent. The first poll must already give the final status, with no
    // waiting in between.
    m_sim->setCommandDelayMs(0);
    QCOMPARE(c.commandStatus(token, commandToken)["status"], 3);

    QCOMPARE(c.post("/__sim/settings", R"({"commandDelayMs":0,"latencyMs":0})").status, 204);
    // %40 is the encoded @ of the address in the path. The login below relies on this confirmation
    // having been made.
    QCOMPARE(c.post("/__sim/accounts/pending%40test.example/confirm", {}).status, 204);
    QVERIFY(!c.login("pending@test.example").isEmpty());
    // The logins and status requests above were recorded, so the empty list afterwards is the work
    // of the reset.
    QCOMPARE(c.post("/__sim/reset", {}).status, 204);
    QVERIFY(m_sim->requests().isEmpty());
    QCOMPARE(c.get("/__sim/units/999").status, 404);
}

// Runs the tests with a QCoreApplication, which gives an event loop without needing a display. The
// moc file is included below because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(TestSimCommands)
#include "tst_sim_commands.moc"
