/*
 * Runs VentilationUnitController against a loopback server that records what really arrives, so
 * requests are checked as bytes on the connection and not as the client describes them. The data
 * tables hold each operation as a callable; a test queues the server's answer first, runs the
 * callable to its end and then compares the recorded request, the reply or the log lines. Cloud
 * and LAN operations reach the same server and differ in their header fields and in the address
 * put before the reply's path. Further tests cover LAN address checks and a unit that never
 * answers.
 */
#include "controller/ventilation_unit_controller.h"
#include "exceptions/exceptions.h"
#include "log_capture.h"
#include "raw_http_server.h"
#include "wait_for_task.h"
#include "wire_check.h"

#include <QTest>

#include <QCoroTask>

using Call = std::function<QCoro::Task<HttpReply>(VentilationUnitController &)>;
using StreamCall = std::function<QCoro::Task<std::unique_ptr<HttpStream>>(VentilationUnitController &)>;
// These declarations let the callables, header lists and optional bodies be column types of the
// data tables.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(StreamCall)
Q_DECLARE_METATYPE(HttpHeaders)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {
// The token "tok" is the one the rows pass to the controller, so a mix-up of the token with
// another argument shows up here.
const HttpHeaders cloud{{"content-type", "application/json"}, {"authorization", "Bearer tok"}};
// LAN requests are expected without an authorization field: the cloud token is not meant for the
// unit.
const HttpHeaders lan{{"content-type", "application/json"}};
using B = std::optional<QByteArray>;
} // namespace

// The device client on the wire: every cloud and LAN operation with method, path, header
// fields and body bytes; the streamed LAN reads; the debug lines.
class TestVentilationUnitController : public QObject {
    Q_OBJECT

    std::unique_ptr<RawHttpServer> server;
    // Shared with the controller, and used again by the tests that build a second controller with
    // another port or time limit.
    std::shared_ptr<NetworkHttpClient> http;
    std::unique_ptr<VentilationUnitController> controller;

private slots:
    // Runs before every data row, so each row has a fresh server and its own request is the first
    // and only one recorded.
    void init() {
        server = std::make_unique<RawHttpServer>();
        http = std::make_shared<NetworkHttpClient>();
        // The LAN "unit" is the same loopback server: address 127.0.0.1, port from the setting.
        controller = std::make_unique<VentilationUnitController>(http, server->baseUrl(), server->port());
    }
    // The reverse order of init(): the controller and the client are let go before the server they
    // talk to.
    void cleanup() {
        controller.reset();
        http.reset();
        server.reset();
    }

    void requestsOnTheWire_data() {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<HttpHeaders>("headers");
        // B() holds no value and stands for a request without a body, which is different from an
        // empty body.
        QTest::addColumn<B>("body");

        // The callable receives the controller as an argument and does not capture it, because the
        // table is filled before init() creates the controller for the row.
        QTest::newRow("snapshot") << Call([](auto &c) { return c.getSnapshotDevices("tok", 4711); })
                                  << QByteArray("GET") << QByteArray("/api/Snapshot/4711") << cloud << B();
        QTest::newRow("status devices")
            << Call([](auto &c) { return c.getStatusDevices("tok", 14675); }) << QByteArray("GET")
            << QByteArray("/Status/Devices/14675") << cloud << B();
        QTest::newRow("command status: authorization only")
            << Call([](auto &c) { return c.getStatusCommand("tok", "3fa85f64-5717-4562"); })
            << QByteArray("GET") << QByteArray("/api/Command/Status/3fa85f64-5717-4562")
            << HttpHeaders{{"authorization", "Bearer tok"}} << B();
        // The token is appended as the cloud wrote it.
        QTest::newRow("command status: token appended as it is")
            << Call([](auto &c) { return c.getStatusCommand("tok", "a/b-c_d"); }) << QByteArray("GET")
            << QByteArray("/api/Command/Status/a/b-c_d") << HttpHeaders{{"authorization", "Bearer tok"}}
            << B();
        // The guid comes first in the path and the program number second.
        QTest::newRow("time program")
            << Call([](auto &c) { return c.getTimeProgram("tok", 4711, 1); }) << QByteArray("GET")
            << QByteArray("/TimeProgram/4711/1") << cloud << B();
        // The commands take the guid as text and put it into the path; the body is a list with a
        // single entry, even for one value.
        QTest::newRow("int command") << Call([](auto &c) {
            return c.setIntCommand("tok", "4711", 1200, 0, 2);
        }) << QByteArray("POST") << QByteArray("/api/Command/4711")
                                     << cloud << B(R"([{"ParaId":1200,"SubId":0,"Value":2}])");
        QTest::newRow("int command, negative")
            << Call([](auto &c) { return c.setIntCommand("tok", "4711", 7, 3, -5); }) << QByteArray("POST")
            << QByteArray("/api/Command/4711") << cloud << B(R"([{"ParaId":7,"SubId":3,"Value":-5}])");
        // The whole number 21 must go out as 21.0, so that the value is still recognizable as a
        // decimal number in the JSON text.
        QTest::newRow("double command, whole value")
            << Call([](auto &c) { return c.setDoubleCommand("tok", "4711", 1300, 0, 21); })
            << QByteArray("POST") << QByteArray("/api/Command/4711") << cloud
            << B(R"([{"ParaId":1300,"SubId":0,"Value":21.0}])");
        QTest::newRow("double command, fraction")
            << Call([](auto &c) { return c.setDoubleCommand("tok", "4711", 1300, 0, 21.5); })
            << QByteArray("POST") << QByteArray("/api/Command/4711") << cloud
            << B(R"([{"ParaId":1300,"SubId":0,"Value":21.5}])");
        // 0.1 has no exact binary form. The shortest text that reads back as the same double is
        // expected, not a long row of digits.
        QTest::newRow("double command, 0.1 shortest form")
            << Call([](auto &c) { return c.setDoubleCommand("tok", "4711", 1300, 0, 0.1); })
            << QByteArray("POST") << QByteArray("/api/Command/4711") << cloud
            << B(R"([{"ParaId":1300,"SubId":0,"Value":0.1}])");
        QTest::newRow("string command, UTF-8 unescaped")
            << Call([](auto &c) {
                   return c.setStringCommand("tok", "4711", 1500, 0, QStringLiteral("Küche"));
               })
            << QByteArray("POST") << QByteArray("/api/Command/4711") << cloud
            << B(QStringLiteral(R"([{"ParaId":1500,"SubId":0,"Value":"Küche"}])").toUtf8());
        QTest::newRow("string command, only JSON's escapes")
            << Call([](auto &c) {
                   return c.setStringCommand("tok", "4711", 1500, 0, QStringLiteral("a\"b\\c/d\te\x01"));
               })
            << QByteArray("POST") << QByteArray("/api/Command/4711") << cloud
            << B("[{\"ParaId\":1500,\"SubId\":0,\"Value\":\"a\\\"b\\\\c/d\\te\\u0001\"}]");
        // The body is compared byte for byte, including the blanks after the colons and their
        // absence after the commas. A general JSON writer would place them differently.
        QTest::newRow("time program switch point")
            << Call([](auto &c) { return c.setTimeProgram("tok", 4711, 0, 0, 1, 450, 2, true); })
            << QByteArray("POST") << QByteArray("/TimeProgram/4711/0") << cloud
            << B(R"({"0": {"1": {"start": 450,"value": 2,"active": true}}})");
        // The different numbers show where each argument goes: 1 ends the path, 6 is the outer
        // key, 3 the inner key, then follow start 1439, value 0 and the active flag.
        QTest::newRow("time program switch point, inactive")
            << Call([](auto &c) { return c.setTimeProgram("tok", 4711, 1, 6, 3, 1439, 0, false); })
            << QByteArray("POST") << QByteArray("/TimeProgram/4711/1") << cloud
            << B(R"({"6": {"3": {"start": 1439,"value": 0,"active": false}}})");
        QTest::newRow("time program custom body")
            << Call([](auto &c) {
                   // The text is passed on as given, with its uneven blanks and key order; the
                   // only step is the conversion to UTF-8.
                   return c.setTimeProgramCustomBody("tok", 4711, 1,
                                                     QStringLiteral("{\"2\": {\"0\": {}}, \"x\":\"ü\"}"));
               })
            << QByteArray("POST") << QByteArray("/TimeProgram/4711/1") << cloud
            << B(QStringLiteral("{\"2\": {\"0\": {}}, \"x\":\"ü\"}").toUtf8());
        // The pairing token comes before the authorization token here, while the other cloud calls
        // take the authorization token first. Both are strings, so the compiler would not notice a
        // swap.
        QTest::newRow("pair") << Call([](auto &c) { return c.pairDevice("PAIR-123", "tok"); })
                              << QByteArray("POST") << QByteArray("/Pairing/PairDevice") << cloud
                              << B(R"({"Token":"PAIR-123"})");
        QTest::newRow("unpair: guid as a string")
            << Call([](auto &c) { return c.unPairDevice("tok", 42); }) << QByteArray("POST")
            << QByteArray("/Pairing/UnPairDevice") << cloud << B(R"({"Guid":"42"})");
        // This command and the next one write to the same parameter; only the value, 1 or 4, tells
        // the unit which of them is meant.
        QTest::newRow("LAN: generate token")
            << Call([](auto &c) { return c.setPairingCmd("127.0.0.1"); }) << QByteArray("POST")
            << QByteArray("/api/parameter/55005/0") << lan << B(R"({"value":1})");
        QTest::newRow("LAN: prepare user list")
            << Call([](auto &c) { return c.setReadAllUsersCommand("127.0.0.1"); }) << QByteArray("POST")
            << QByteArray("/api/parameter/55005/0") << lan << B(R"({"value":4})");
        // The second argument, 3, becomes the value in the body and not a part of the path.
        QTest::newRow("LAN: remove pairing")
            << Call([](auto &c) { return c.setRemovePairingCmd("127.0.0.1", 3); }) << QByteArray("POST")
            << QByteArray("/api/parameter/55008/0") << lan << B(R"({"value":3})");
    }
    void requestsOnTheWire() {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(HttpHeaders, headers);
        QFETCH(B, body);
        // Queued before the call, because waitForTask returns only once the reply has arrived.
        server->enqueue(RawHttpServer::reply(200, R"({"message":"SUCCESS"})"));
        const HttpReply reply = waitForTask(call(*controller));
        QCOMPARE(reply.statusCode, 200);
        QCOMPARE(reply.body, QByteArray(R"({"message":"SUCCESS"})"));
        // Shows that the call sent exactly one request, and guards the access to the first entry
        // below, since a failed comparison leaves the function.
        QCOMPARE(server->requests().size(), size_t(1));
        const QString problems = checkWireRequest(server->requests()[0], method, path, headers, body);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        // Failure texts name a LAN unit by its address in front of the path.
        const bool toLan = headers == lan;
        QCOMPARE(reply.path, (toLan ? QStringLiteral("127.0.0.1") : QString()) + QString::fromLatin1(path));
    }

    void lanReadsAreStreamed_data() {
        QTest::addColumn<StreamCall>("call");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("pairing token")
            << StreamCall([](auto &c) { return c.getNimboPairingToken("127.0.0.1"); })
            << QByteArray("/api/parameter/55004");
        QTest::newRow("paired users")
            << StreamCall([](auto &c) { return c.getAllPairedUsersCommand("127.0.0.1"); })
            << QByteArray("/api/parameter/55006");
    }
    void lanReadsAreStreamed() {
        QFETCH(StreamCall, call);
        QFETCH(QByteArray, path);
        // Like a real unit: a chunk-length line, the JSON, and the connection stays open.
        server->enqueue({RawHttpServer::send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n"
                                             "12\r\n{\"values\":[\"ab\"]}\r\n"),
                         RawHttpServer::keepOpen()});
        // The answer has no length field and the connection is not closed, so the body has no
        // recognizable end. A call that waited for the whole body would not come back; this one
        // returns the stream with status and path already known.
        auto stream = waitForTask(call(*controller));
        QCOMPARE(stream->statusCode(), 200);
        QCOMPARE(stream->path(), QStringLiteral("127.0.0.1") + QString::fromLatin1(path));
        QByteArray soFar;
        // A piece can end anywhere in the text, so the pieces are joined until the end of the JSON
        // has been seen.
        while (!soFar.contains("]}")) {
            const auto piece = waitForTask(stream->nextPiece());
            // A piece without a value means that the stream has ended; stopping here also keeps
            // the next line from reading an empty optional.
            QVERIFY(piece.has_value());
            soFar += *piece;
        }
        // The answer announces no chunked encoding, so the length line belongs to the body and
        // reaches the reader, who has to cope with it.
        QCOMPARE(soFar, QByteArray("12\r\n{\"values\":[\"ab\"]}\r\n"));
        stream.reset(); // the reader has what it needs
        // Destroying the stream is what closes the connection. Without that it would stay open,
        // since the server side never ends it.
        QVERIFY(server->waitForPeerClosed(1, 3000));
        const QString problems = checkWireRequest(server->requests().at(0), "GET", path, lan, std::nullopt);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    void lanUrl_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("url"); // empty: refused
        // 80 is the default port of http, so leaving it out names the same target.
        QTest::newRow("port 80 is not written") << 80 << "192.168.178.20"
                                                << "http://192.168.178.20/api/parameter/55004";
        QTest::newRow("other port is written") << 8080 << "127.0.0.5"
                                               << "http://127.0.0.5:8080/api/parameter/55004";
        QTest::newRow("path in the address") << 80 << "127.0.0.1/x"
                                             << "";
        QTest::newRow("port in the address") << 80 << "127.0.0.1:81"
                                             << "";
        QTest::newRow("user info") << 80 << "evil@127.0.0.1"
                                   << "";
        QTest::newRow("host name") << 80 << "unit.example.com"
                                   << "";
        QTest::newRow("IPv6") << 80 << "::1"
                              << "";
        QTest::newRow("short form") << 80 << "127.1"
                                    << "";
        QTest::newRow("empty") << 80 << ""
                               << "";
    }
    void lanUrl() {
        QFETCH(int, port);
        QFETCH(QString, address);
        QFETCH(QString, url);
        // The port is fixed when a controller is built, so each row needs its own. No request is
        // sent, lanUrl only puts the text together.
        const VentilationUnitController c(http, server->baseUrl(), quint16(port));
        if (url.isEmpty())
            QVERIFY_THROWS_EXCEPTION(CustomException,
                                     c.lanUrl(address, QStringLiteral("/api/parameter/55004")));
        else
            QCOMPARE(c.lanUrl(address, QStringLiteral("/api/parameter/55004")), url);
    }

    // Tries one plain and one streamed operation, since both have to check the address. The
    // exception passes through the task and is thrown again by waitForTask.
    void badLanAddressSendsNothing() {
        QVERIFY_THROWS_EXCEPTION(CustomException,
                                 waitForTask(controller->setPairingCmd(QStringLiteral("127.0.0.1/x"))));
        QVERIFY_THROWS_EXCEPTION(CustomException,
                                 waitForTask(controller->getNimboPairingToken(QStringLiteral("unit.local"))));
        // Counts connections and not requests: the refusal has to come before the client connects
        // at all.
        QCOMPARE(server->connectionCount(), 0);
    }

    void unitThatStallsIsGivenUp() {
        // The last argument shortens the time limit to 300 ms, so the test does not have to sit
        // through the normal one.
        VentilationUnitController c(http, server->baseUrl(), server->port(),
                                    QStringLiteral("application/json"), std::chrono::milliseconds(300));
        server->setDefault({RawHttpServer::keepOpen()}); // accepts, never answers
        // A try block instead of the throw macro, because the caught exception is examined
        // further.
        try {
            waitForTask(c.setPairingCmd(QStringLiteral("127.0.0.1")));
            QFAIL("no failure");
        } catch (const SocketException &e) {
            QVERIFY(e.meansUnitNotOnline(false));
        }
    }

    void debugLines_data() {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QStringList>("lines"); // "URL" stands for the request URL

        // This operation logs no request line, only the answer.
        QTest::newRow("snapshot") << Call([](auto &c) { return c.getSnapshotDevices("tok", 1); })
                                  << QStringList{"Response status: 200", "Response body: {\"a\":\"ü\"}"};
        QTest::newRow("int command") << Call([](auto &c) {
            return c.setIntCommand("tok", "1", 1200, 0, 2);
        }) << QStringList{"set int command URL", "Response status: 200", "Response body: {\"a\":\"ü\"}"};
        // The URL appears twice, once before the answer and once after it.
        QTest::newRow("status poll") << Call([](auto &c) {
            return c.getStatusCommand("tok", "c1");
        }) << QStringList{"URL", "Response status: 200", "Response body: {\"a\":\"ü\"}", "URL"};
        QTest::newRow("time program")
            << Call([](auto &c) { return c.getTimeProgram("tok", 1, 0); })
            << QStringList{"URL", "Response status: 200", "Response body: {\"a\":\"ü\"}"};
        // The body is logged ahead of the URL, so the order of the lines differs from the other
        // operations.
        QTest::newRow("time program switch point")
            << Call([](auto &c) { return c.setTimeProgram("tok", 1, 0, 0, 1, 450, 2, true); })
            << QStringList{"setTimeProgram", R"({"0": {"1": {"start": 450,"value": 2,"active": true}}})",
                           "URL", "Response status: 200", "Response body: {\"a\":\"ü\"}"};
        QTest::newRow("time program custom body")
            << Call([](auto &c) { return c.setTimeProgramCustomBody("tok", 1, 0, "{}"); })
            << QStringList{"setTimeProgramCustomBody", "{}", "URL", "Response status: 200",
                           "Response body: {\"a\":\"ü\"}"};
        QTest::newRow("LAN generate token")
            << Call([](auto &c) { return c.setPairingCmd("127.0.0.1"); })
            << QStringList{"URL", "Response status: 200", "Response body: {\"a\":\"ü\"}"};
        // Unlike the token request above, this one does not log its URL.
        QTest::newRow("LAN remove pairing")
            << Call([](auto &c) { return c.setRemovePairingCmd("127.0.0.1", 1); })
            << QStringList{"Response status: 200", "Response body: {\"a\":\"ü\"}"};
    }
    void debugLines() {
        QFETCH(Call, call);
        QFETCH(QStringList, lines);
        // The umlaut in the answer shows that the body is decoded as UTF-8 before it is logged.
        server->enqueue(RawHttpServer::reply(200, QStringLiteral("{\"a\":\"ü\"}").toUtf8(),
                                             {"Content-Type: application/json; charset=utf-8"}));
        // Created before the call, so that the lines written ahead of the answer are captured too.
        LogCapture log;
        waitForTask(call(*controller));
        // The port of the server differs from run to run, so the URL is put together from what the
        // server recorded and then replaces the placeholder in the expected lines.
        const QString url = server->baseUrl() + QString::fromLatin1(server->requests().at(0).target);
        for (QString &line : lines)
            line.replace(QLatin1String("URL"), url);
        // Compares the whole list: an extra line, a missing one or another order fails.
        QCOMPARE(LogCapture::of("vel.device"), lines);
        // The cloud requests do carry the token in their authorization field, but it must not end
        // up in the log.
        QVERIFY(!LogCapture::anyContains(QStringLiteral("Bearer")));
    }
};

// Runs with a core application only, so no display is needed. The moc file is included below
// because the test class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestVentilationUnitController)
#include "tst_ventilation_unit_controller.moc"
