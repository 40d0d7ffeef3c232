/*
 * Drives NetworkHttpClient through send() and openStream() against a local server whose replies
 * are scripts of send, delay, close, reset and keep-open steps. init() gives each table row a new
 * server and client; a test then queues a script for one request, sets a default for repeated ones
 * or computes replies in a handler, and waits for the client's task. HTTP error statuses must come
 * back as ordinary replies, while broken connections must surface as SocketException with a fixed
 * osError text. Streams are read piece by piece until an empty optional marks the end.
 */
#include "exceptions/exceptions.h"
#include "platform/http_client.h"
#include "raw_http_server.h"
#include "wait_for_task.h"
#include "wire_check.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <QCoroTask>

using Script = RawHttpServer::Script;
using S = RawHttpServer;

// QTest stores table cells by metatype, so the types used as columns are declared here, at file
// scope and ahead of the tables.
Q_DECLARE_METATYPE(Script)
Q_DECLARE_METATYPE(HttpHeaders)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

// Runs the task to its end and gives the SocketException it failed with, if any.
template <typename T> std::optional<SocketException> socketFailureOf(QCoro::Task<T> task) {
    // Only SocketException is caught. An empty result means that the task succeeded; any other
    // exception passes on to the test.
    try {
        waitForTask(std::move(task));
    } catch (const SocketException &e) {
        return e;
    }
    return std::nullopt;
}

// Listening on port 0 makes the system pick a free port, and closing leaves nobody listening
// there. The number has to be read before close(), because a server that does not listen reports
// port 0.
quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Reads pieces until the text read so far contains the marker; the connection stays
// open throughout, so this only ends if pieces really arrive as they are sent.
QByteArray readUntil(HttpStream &stream, QByteArray &soFar, const QByteArray &marker, int *pieces = nullptr) {
    // The search covers the whole text so far, so a marker split over two pieces, such as "]" and
    // then "}", is still found. If soFar already contains it, nothing is read.
    while (!soFar.contains(marker)) {
        const auto piece = waitForTask(stream.nextPiece());
        // The stream ended before the marker came; the text is returned without it and the
        // caller's comparison has to notice.
        if (!piece)
            break;
        soFar += *piece;
        // The counter is not reset here, so several calls can add up to one total.
        if (pieces)
            ++*pieces;
    }
    return soFar;
}

} // namespace

// The HTTP layer against a raw loopback server: the exact bytes it sends, replies of any
// shape, real connection failures and the streaming GET.
class TestHttpClient : public QObject {
    Q_OBJECT

    std::unique_ptr<RawHttpServer> server;
    std::unique_ptr<NetworkHttpClient> client;

    // The path must start with a slash, as it is appended directly to the base URL.
    QUrl url(const char *path) const { return QUrl(server->baseUrl() + QLatin1String(path)); }

private slots:
    void init() {
        server = std::make_unique<RawHttpServer>();
        // Port 0 would mean that the server is not listening.
        QVERIFY(server->port() != 0);
        client = std::make_unique<NetworkHttpClient>();
    }
    void cleanup() {
        // The client goes first, so that its connections end while the server still exists.
        client.reset();
        server.reset();
    }

    void sendsExactlyOurRequest_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<HttpHeaders>("headers");
        // An empty optional means that no body is passed at all, which is not the same as passing
        // an empty one.
        QTest::addColumn<std::optional<QByteArray>>("body");

        const HttpHeaders json{{"content-type", "application/json"}, {"authorization", "Bearer t0k"}};
        // The expected headers are exactly those listed in the row, so one that the client added
        // by itself would show up as a problem.
        QTest::newRow("GET, authorization only: no content-type added")
            << QByteArray("GET") << HttpHeaders{{"authorization", "Bearer t0k"}}
            << std::optional<QByteArray>();
        QTest::newRow("GET with content-type") << QByteArray("GET") << json << std::optional<QByteArray>();
        QTest::newRow("POST with JSON body")
            << QByteArray("POST") << json
            << std::optional<QByteArray>(R"([{"ParaId":1,"SubId":0,"Value":21.0}])");
        QTest::newRow("POST without body: no body at all")
            << QByteArray("POST") << json << std::optional<QByteArray>();
        QTest::newRow("POST without body or content-type")
            << QByteArray("POST") << HttpHeaders{{"authorization", "Bearer t0k"}}
            << std::optional<QByteArray>();
        // Qt may fill in a content type of its own when a request has a body but no such header;
        // the sent bytes must not contain one.
        QTest::newRow("POST with body but no content-type: none invented")
            << QByteArray("POST") << HttpHeaders{{"authorization", "Bearer t0k"}}
            << std::optional<QByteArray>("{}");
        QTest::newRow("names keep their case")
            << QByteArray("GET") << HttpHeaders{{"x-Mixed-CASE", "v"}} << std::optional<QByteArray>();
        // The ü takes two bytes, so this body has 13 characters but 14 bytes, and a length counted
        // in characters would be wrong.
        QTest::newRow("UTF-8 body bytes unchanged")
            << QByteArray("POST") << json
            << std::optional<QByteArray>(QStringLiteral("{\"a\":\"Küche\"}").toUtf8());
        QTest::newRow("PUT with body") << QByteArray("PUT") << json << std::optional<QByteArray>("{}");
    }
    void sendsExactlyOurRequest() {
        QFETCH(QByteArray, method);
        QFETCH(HttpHeaders, headers);
        QFETCH(std::optional<QByteArray>, body);
        // Nothing is queued, so the server gives its default reply, a 200.
        const HttpReply reply = waitForTask(client->send(method, url("/api/x/1"), headers, body));
        QCOMPARE(reply.statusCode, 200);
        QCOMPARE(server->requests().size(), size_t(1));
        // The check returns a description of each difference, and an empty text if the request
        // matches.
        const QString problems = checkWireRequest(server->requests()[0], method, "/api/x/1", headers, body);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    void pathSegmentsStayEncoded() {
        // Decoding %2F would split the last segment in two, and decoding %3F would start a query,
        // so both escapes must reach the server as written.
        waitForTask(client->send("GET", QUrl(server->baseUrl() + "/api/Command/Status/a%2Fb%3F"), {}));
        QCOMPARE(server->requests().at(0).target, QByteArray("/api/Command/Status/a%2Fb%3F"));
    }

    void cookiesAreNeitherStoredNorSent() {
        // The queued script serves the first request only; the second gets the default reply and
        // is the one examined for a cookie.
        server->enqueue(S::reply(200, "x", {"Set-Cookie: session=abc; Path=/"}));
        waitForTask(client->send("GET", url("/a"), {}));
        waitForTask(client->send("GET", url("/b"), {}));
        QVERIFY(!server->requests().at(1).hasHeaderAnyCase("cookie"));
    }

    void httpStatusesAreReplies_data() {
        QTest::addColumn<Script>("script");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // A Basic challenge can make Qt look for credentials; the caller must still get the 401
        // and its body.
        QTest::newRow("401 with a challenge")
            << S::reply(401, "USERNAME_PASSWORD_ERROR", {"WWW-Authenticate: Basic realm=\"x\""}) << 401
            << QByteArray("USERNAME_PASSWORD_ERROR");
        QTest::newRow("404") << S::reply(404, "not here") << 404 << QByteArray("not here");
        QTest::newRow("500 empty") << S::reply(500, "") << 500 << QByteArray();
        QTest::newRow("503") << S::reply(503, "busy") << 503 << QByteArray("busy");
        // Following the redirect would lead to another address, so neither this status nor this
        // body would come back.
        QTest::newRow("302 elsewhere is not followed")
            << S::reply(302, "moved", {"Location: http://127.0.0.2:1/other"}) << 302 << QByteArray("moved");
        QTest::newRow("200 empty") << S::reply(200, "") << 200 << QByteArray();
        // Without a declared length the close is the regular end of the body, unlike the cut-short
        // bodies in connectionFailures_data().
        QTest::newRow("no content-length, ends at close")
            << Script{S::send("HTTP/1.1 200 OK\r\n\r\nuntil close"), S::close()} << 200
            << QByteArray("until close");
        // The chunks of 4 and 3 bytes, {"a" and :1}, are joined to 7 bytes, with the size lines
        // removed.
        QTest::newRow("chunked") << Script{S::send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                                   "4\r\n{\"a\"\r\n3\r\n:1}\r\n0\r\n\r\n"),
                                           S::close()}
                                 << 200 << QByteArray("{\"a\":1}");
    }
    void httpStatusesAreReplies() {
        QFETCH(Script, script);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        server->enqueue(script);
        const HttpReply reply = waitForTask(client->send(
            "POST", url("/Account/Login"), {{"authorization", "Bearer secret"}}, QByteArray("{}")));
        QCOMPARE(reply.statusCode, status);
        QCOMPARE(reply.body, body);
        // The reply carries only the path of the URL, without host and port.
        QCOMPARE(reply.path, QStringLiteral("/Account/Login"));
        QCOMPARE(server->requests().size(), size_t(1)); // nothing followed, nothing repeated
    }

    void replyTextUsesTheCharset_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // The literal is split after \xbc because a hex escape takes in every hex digit that
        // follows, and the c of "che" is one.
        QTest::newRow("utf-8") << QByteArray("Content-Type: application/json; charset=utf-8")
                               << QByteArray("\"K\xc3\xbc"
                                             "che\"")
                               << QStringLiteral("\"Küche\"");
        // The same bytes as above without a charset: C3 and BC are read as two separate
        // characters, Ã and ¼.
        QTest::newRow("none: iso-8859-1") << QByteArray("Content-Type: application/json")
                                          << QByteArray("\"K\xc3\xbc"
                                                        "che\"")
                                          << QStringLiteral("\"KÃ¼che\"");
        // Byte 80 is the euro sign in windows-1252 but a control character in ISO-8859-1, so this
        // row tells the two apart.
        QTest::newRow("windows-1252") << QByteArray("Content-Type: text/plain; charset=windows-1252")
                                      << QByteArray("\x80") << QStringLiteral("€");
    }
    void replyTextUsesTheCharset() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        server->enqueue(S::reply(200, body, {contentType}));
        QCOMPARE(waitForTask(client->send("GET", url("/t"), {})).text(), text);
    }

    void connectionFailures_data() {
        QTest::addColumn<Script>("script"); // empty: nobody listens on the port
        QTest::addColumn<QString>("osError");

        QTest::newRow("closed port") << Script{} << "Connection refused";
        QTest::newRow("reset before the reply") << Script{S::reset()} << "Connection reset by peer";
        QTest::newRow("closed before the reply") << Script{S::close()} << "Connection reset by peer";
        // The pause lets the half status line arrive as data before the close, so this differs
        // from a close without any data.
        QTest::newRow("closed inside the status line")
            << Script{S::send("HTTP/1.1 20"), S::delay(30), S::close()} << "Connection reset by peer";
        QTest::newRow("body cut short, closed at once")
            << Script{S::send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc"), S::close()}
            << "Connection reset by peer";
        // Qt 6.4 finishes these two without an error; the layer must still notice.
        QTest::newRow("body cut short, closed later")
            << Script{S::send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc"), S::delay(50), S::close()}
            << "Connection reset by peer";
        // Complete headers and not one body byte: the missing 10 bytes must count as a failure,
        // not as an empty body.
        QTest::newRow("body missing, closed later")
            << Script{S::send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n"), S::delay(50), S::close()}
            << "Connection reset by peer";
        QTest::newRow("body cut short, reset later")
            << Script{S::send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc"), S::delay(50), S::reset()}
            << "Connection reset by peer";
    }
    void connectionFailures() {
        QFETCH(Script, script);
        QFETCH(QString, osError);
        QUrl target = url("/api/Snapshot/1");
        // An empty script marks the row in which the request goes to a port without a listener.
        if (script.empty())
            target.setPort(closedPort());
        else
            server->setDefault(script); // Qt sends once more on a fresh connection: fail that too
        const auto failure = socketFailureOf(
            client->send("POST", target, {{"content-type", "application/json"}}, QByteArray("{}")));
        QVERIFY(failure.has_value());
        // Orderly closes that come too early are reported with the same text as real resets, so
        // callers see one kind of lost connection.
        QCOMPARE(failure->osError(), osError);
        QCOMPARE(failure->address(), QStringLiteral("127.0.0.1"));
        // Compared with the target's port and not the server's, because the closed-port row
        // replaces it.
        QCOMPARE(failure->port(), int(target.port()));
    }

    void garbageNeverHangsOrCrashes_data() {
        QTest::addColumn<Script>("script");
        QTest::newRow("not HTTP") << Script{S::send("garbage\r\n\r\n"), S::close()};
        // The server never closes this connection, so the client has to end the request by itself.
        QTest::newRow("not HTTP, left open") << Script{S::send("garbage\r\n\r\n"), S::keepOpen()};
        QTest::newRow("bad chunk size") << Script{
            S::send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n"), S::close()};
        // Built with an explicit length, because a plain literal would end at its first zero byte.
        QTest::newRow("binary") << Script{S::send(QByteArray(64, '\0') + "\xff\xfe"), S::close()};
        QTest::newRow("header without end") << Script{S::send("HTTP/1.1 200 OK\r\nX: "), S::close()};
    }
    void garbageNeverHangsOrCrashes() {
        QFETCH(Script, script);
        // Set as the default so that a request sent again meets the same garbage and not a normal
        // 200.
        server->setDefault(script);
        QElapsedTimer timer;
        timer.start();
        // Three outcomes are allowed: a reply with status 200, a SocketException or an
        // HttpClientException. Any other exception fails the test.
        try {
            const HttpReply reply = waitForTask(client->send("GET", url("/g"), {}));
            QVERIFY(reply.statusCode == 200); // Qt accepted it: whatever came is the body
        } catch (const SocketException &) {
        } catch (const HttpClientException &) {
        }
        QVERIFY(timer.elapsed() < 5000);
    }

    void slowRepliesAreAwaited() {
        // The reply starts after 400 ms, and its two body bytes come 200 ms apart. The declared
        // length of 2 makes the client wait for the "k" instead of ending with "o".
        server->enqueue({S::delay(400), S::send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\no"),
                         S::delay(200), S::send("k"), S::close()});
        const HttpReply reply = waitForTask(client->send("GET", url("/slow"), {}));
        QCOMPARE(reply.body, QByteArray("ok"));
    }

    void tenMegabyteBody() {
        QByteArray big(10 * 1024 * 1024, '\0');
        // The repeating alphabet makes most lost or misplaced stretches visible in the content. It
        // is pure ASCII, so the text checked below has as many characters as the body has bytes.
        for (qsizetype i = 0; i < big.size(); ++i)
            big[i] = char('a' + i % 26);
        server->enqueue(S::reply(200, big));
        QElapsedTimer timer;
        timer.start();
        const HttpReply reply = waitForTask(client->send("GET", url("/big"), {}));
        qInfo("10 MB whole body read in %lld ms", qint64(timer.elapsed()));
        QCOMPARE(reply.body.size(), big.size());
        QVERIFY(reply.body == big);
        QCOMPARE(reply.text().size(), big.size());

        // Queued again because a queued script answers a single request.
        server->enqueue(S::reply(200, big));
        timer.restart();
        auto stream = waitForTask(client->openStream(url("/big"), {}));
        // Hashing the pieces as they come makes the result independent of where the body was
        // split, and no second full copy has to be collected.
        QCryptographicHash received(QCryptographicHash::Sha1);
        qint64 total = 0;
        int pieces = 0;
        // The loop tests the optional and not the piece's size, so only the end of the stream
        // stops it.
        while (const auto piece = waitForTask(stream->nextPiece())) {
            received.addData(*piece);
            total += piece->size();
            ++pieces;
        }
        qInfo("10 MB streamed in %d pieces in %lld ms", pieces, qint64(timer.elapsed()));
        QCOMPARE(total, qint64(big.size()));
        QCOMPARE(received.result(), QCryptographicHash::hash(big, QCryptographicHash::Sha1));
    }

    void manyRequestsAtOnce() {
        // Echoing the target ties each reply to its request, whatever order the connections are
        // served in.
        server->setHandler([](const RawHttpServer::Request &r) { return S::reply(200, r.target); });
        std::vector<QCoro::Task<HttpReply>> tasks;
        // Tasks start when they are created, so all 20 requests are under way before the first is
        // awaited. The trailing slash in /n/ matters: resolving 7 gives /n/7, without the slash it
        // would be /7.
        for (int i = 0; i < 20; ++i)
            tasks.push_back(client->send("GET", url("/n/").resolved(QUrl(QString::number(i))), {}));
        // The replies may finish in any order; a finished task keeps its result until it is
        // awaited here.
        for (int i = 0; i < 20; ++i)
            QCOMPARE(waitForTask(std::move(tasks[i])).body, QByteArray("/n/") + QByteArray::number(i));
    }

    void sharedManagerIsUsed() {
        // Lives on the stack and is declared before the client, so it outlives it; the client must
        // not delete a manager that was passed in.
        QNetworkAccessManager manager;
        NetworkHttpClient shared(&manager);
        QCOMPARE(shared.manager(), &manager);
        QCOMPARE(waitForTask(shared.send("GET", url("/s"), {})).statusCode, 200);
    }

    void inactivityTimeoutEndsStalledRequest() {
        // Two of ten promised bytes arrive and then nothing more, while the connection stays open,
        // so only the client's own timeout can end the request.
        server->setDefault({S::send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nab"), S::keepOpen()});
        QElapsedTimer timer;
        timer.start();
        const auto failure = socketFailureOf(client->send(
            "GET", url("/stall"), {}, std::nullopt, HttpRequestOptions{std::chrono::milliseconds(300)}));
        QVERIFY(failure.has_value());
        // A different text from the reset cases: here the client gave up, not the server.
        QCOMPARE(failure->osError(), QStringLiteral("Software caused connection abort"));
        QVERIFY(timer.elapsed() < 3000);
    }

    void destroyedClientEndsItsRequests() {
        server->setDefault({S::keepOpen()});
        auto pending = client->send("GET", url("/never"), {});
        // Makes sure the request has reached the server, so that the client is destroyed with a
        // reply still outstanding.
        QVERIFY(server->waitForRequests(1));
        client.reset();
        // The task outlives its client and must still finish, with an exception instead of waiting
        // forever.
        const auto failure = socketFailureOf(std::move(pending));
        QVERIFY(failure.has_value());
        QCOMPARE(failure->osError(), QStringLiteral("Software caused connection abort"));
    }

    // --- streaming GET ---

    void streamDeliversPiecesAsTheyArriveAndLetsGo() {
        // A unit that sends its JSON in two parts and then keeps the connection open.
        server->enqueue(
            {S::send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n1e\r\n{\"values\":"),
             S::delay(150), S::send("[\"tok\"]}\r\n"), S::keepOpen()});
        // Opening finishes once the headers are in, while the body is still on its way.
        auto stream = waitForTask(
            client->openStream(url("/api/parameter/55004"), {{"content-type", "application/json"}}));
        QCOMPARE(stream->statusCode(), 200);
        QCOMPARE(httpHeaderValue(stream->headers(), "content-type"), QByteArray("application/json"));
        QCOMPARE(stream->path(), QStringLiteral("/api/parameter/55004"));

        QByteArray soFar;
        int pieces = 0;
        // Stops at the end of the first part; the 150 ms pause on the server separates it from the
        // second.
        readUntil(*stream, soFar, "{\"values\":", &pieces);
        QVERIFY(!soFar.contains("tok")); // the first part came before the second was sent
        readUntil(*stream, soFar, "]}", &pieces);
        // The reply has no Transfer-Encoding header, so the 1e line is ordinary body text and
        // comes through with everything else.
        QCOMPARE(soFar, QByteArray("1e\r\n{\"values\":[\"tok\"]}\r\n"));
        // The counter runs across both reads, and each part brings at least one piece.
        QVERIFY(pieces >= 2);

        QElapsedTimer timer;
        timer.start();
        stream.reset(); // abandon: the connection must be closed at once
        // The script keeps its side open, so a close seen here can only come from the client
        // letting go of the stream.
        QVERIFY(server->waitForPeerClosed(1, 3000));
        QVERIFY(timer.elapsed() < 3000);
        const QString problems = checkWireRequest(server->requests().at(0), "GET", "/api/parameter/55004",
                                                  {{"content-type", "application/json"}}, std::nullopt);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    void abortWakesAWaitingReader() {
        server->enqueue({S::send("HTTP/1.1 200 OK\r\n\r\n"), S::keepOpen()});
        auto stream = waitForTask(client->openStream(url("/open"), {}));
        // The read is started before the abort, so there is a reader to wake.
        auto pending = stream->nextPiece(); // nothing will come
        // The timer fires while waitForTask() below is running the event loop.
        QTimer::singleShot(100, [&] { stream->abort(); });
        // An abort by the caller looks like the end of the stream, not like a failure, and later
        // reads give the same answer at once.
        QCOMPARE(waitForTask(std::move(pending)), std::optional<QByteArray>());
        QCOMPARE(waitForTask(stream->nextPiece()), std::optional<QByteArray>());
        QVERIFY(server->waitForPeerClosed(1, 3000));
    }

    void streamEndsWithTheBody() {
        server->enqueue(S::reply(404, "{\"values\":[]}"));
        auto stream = waitForTask(client->openStream(url("/api/parameter/55006"), {}));
        QCOMPARE(stream->statusCode(), 404); // an error status is still a reply
        QByteArray all;
        while (const auto piece = waitForTask(stream->nextPiece()))
            all += *piece;
        QCOMPARE(all, QByteArray("{\"values\":[]}"));
        // Reading past the end gives the empty optional again and neither waits nor throws.
        QCOMPARE(waitForTask(stream->nextPiece()), std::optional<QByteArray>());
    }

    void streamFailures_data() {
        QTest::addColumn<Script>("script");
        // Tells whether the exception must already come from openStream() or only while the pieces
        // are being read.
        QTest::addColumn<bool>("failsOnOpen");
        QTest::addColumn<QString>("osError");
        QTest::newRow("closed port") << Script{} << true << "Connection refused";
        QTest::newRow("reset before headers") << Script{S::reset()} << true << "Connection reset by peer";
        // The pause lets the headers and the first bytes arrive before the reset, so the stream
        // opens and fails afterwards.
        QTest::newRow("reset mid-body")
            << Script{S::send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"val"), S::delay(50),
                      S::reset()}
            << false << "Connection reset by peer";
        QTest::newRow("closed mid-body")
            << Script{S::send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"val"), S::delay(50),
                      S::close()}
            << false << "Connection reset by peer";
    }
    void streamFailures() {
        QFETCH(Script, script);
        QFETCH(bool, failsOnOpen);
        QFETCH(QString, osError);
        QUrl target = url("/api/parameter/55004");
        if (script.empty())
            target.setPort(closedPort());
        else
            server->setDefault(script);
        std::optional<SocketException> failure;
        // Opening and reading share one try block, so a failure in either stage ends up in the
        // same variable.
        try {
            auto stream = waitForTask(client->openStream(target, {}));
            // Reached only when the stream has opened, which rows marked true must not allow.
            QVERIFY(!failsOnOpen);
            QByteArray soFar;
            // A body cut short must throw here; ending with an empty optional would leave failure
            // unset and fail the check below.
            while (const auto piece = waitForTask(stream->nextPiece()))
                soFar += *piece;
        } catch (const SocketException &e) {
            failure = e;
        }
        QVERIFY(failure.has_value());
        QCOMPARE(failure->osError(), osError);
    }

    void stalledStreamEndsWithInactivityTimeout() {
        // No length is declared and nothing follows, so neither the body nor the server ends this
        // stream.
        server->enqueue({S::send("HTTP/1.1 200 OK\r\n\r\n1e\r\n{\"val"), S::keepOpen()});
        // The limit given when opening also covers the later reads, since the headers arrive at
        // once and the silence comes afterwards.
        auto stream = waitForTask(client->openStream(url("/api/parameter/55006"), {},
                                                     HttpRequestOptions{std::chrono::milliseconds(300)}));
        QElapsedTimer timer;
        timer.start();
        std::optional<SocketException> failure;
        try {
            // The pieces are discarded; the loop is meant to be left by the exception, and a
            // normal end would leave failure empty.
            while (waitForTask(stream->nextPiece())) {
            }
        } catch (const SocketException &e) {
            failure = e;
        }
        QVERIFY(failure.has_value());
        QCOMPARE(failure->osError(), QStringLiteral("Software caused connection abort"));
        QVERIFY(timer.elapsed() < 3000);
    }
};

// Runs the tests with a QCoreApplication, which gives the sockets and timers their event loop
// without needing a display.
QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_http_client.moc"
