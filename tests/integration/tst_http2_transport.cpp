#include "exceptions/exceptions.h"
#include "platform/http2_transport.h"
#include "platform/http_client.h"
#include "simulator.h"
#include "tls_test_ca.h"
#include "transport_simulator.h"
#include "wait_for_task.h"

#include <QTcpServer>
#include <QTest>

#include <brotli/encode.h>
#include <zlib.h>
#include <zstd.h>

using testca::Transport;

Q_DECLARE_METATYPE(HttpHeaders)
Q_DECLARE_METATYPE(velsim::DropMode)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

// What a request ended with: "status N" or the failure's class and text.
template <typename T> QString outcomeOf(QCoro::Task<T> task) {
    try {
        return QStringLiteral("status %1").arg(waitForTask(std::move(task)).statusCode);
    } catch (const CertificateException &e) {
        return QStringLiteral("CertificateException");
    } catch (const SocketException &e) {
        return QStringLiteral("SocketException ") + e.osError();
    } catch (const HttpClientException &e) {
        return QStringLiteral("HttpClientException ") + e.message();
    }
}

// `plain` in a content encoding, made with the encoders' own libraries.
QByteArray encoded(const QByteArray &encoding, const QByteArray &plain) {
    QByteArray out(qsizetype(plain.size() + 1024), Qt::Uninitialized);
    if (encoding == "gzip" || encoding == "deflate") {
        z_stream z{};
        deflateInit2(&z, 6, Z_DEFLATED, encoding == "gzip" ? 16 + 15 : 15, 8, Z_DEFAULT_STRATEGY);
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
        z.avail_in = uInt(plain.size());
        z.next_out = reinterpret_cast<Bytef *>(out.data());
        z.avail_out = uInt(out.size());
        deflate(&z, Z_FINISH);
        out.resize(qsizetype(z.total_out));
        deflateEnd(&z);
    } else if (encoding == "br") {
        size_t size = size_t(out.size());
        BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, size_t(plain.size()),
                              reinterpret_cast<const uint8_t *>(plain.constData()), &size,
                              reinterpret_cast<uint8_t *>(out.data()));
        out.resize(qsizetype(size));
    } else if (encoding == "zstd") {
        out.resize(qsizetype(
            ZSTD_compress(out.data(), size_t(out.size()), plain.constData(), size_t(plain.size()), 3)));
    }
    return out;
}

} // namespace

// The app's own HTTP/2 transport (NetworkHttpClient with the transport on) against the
// simulator's https port: what it sends compared with Qt's stack, multiplexing, and the
// faults of a connection, a stream and a silent server.
class TestHttp2Transport : public QObject {
    Q_OBJECT

    std::unique_ptr<velsim::Simulator> sim;
    std::unique_ptr<NetworkHttpClient> client;

    void start(const QList<QByteArray> &protocols = {}) {
        sim = testca::startTransportSimulator(Transport::Https2, "server.pem", protocols);
        QVERIFY(sim);
    }
    QUrl url(const char *path) const { return testca::urlOf(*sim, path); }
    // Answers requests to `path` after `latencyMs`, or drops them (once).
    void addFault(const char *path, int latencyMs, velsim::DropMode drop = velsim::DropMode::None) {
        velsim::Fault fault;
        fault.pathPattern = QLatin1String(path);
        fault.latencyMs = latencyMs;
        fault.drop = drop;
        fault.times = drop == velsim::DropMode::None ? -1 : 1;
        sim->addFault(fault);
    }
    QSet<quint16> peerPorts() const {
        QSet<quint16> ports;
        for (const auto &r : sim->requests())
            ports.insert(r.peerPort);
        return ports;
    }
    // Runs `count` requests at once; their outcomes in the order they were started.
    QStringList burst(const QList<QByteArray> &paths) {
        QStringList outcomes(paths.size());
        int done = 0;
        auto one = [&](int i) -> QCoro::Task<int> {
            try {
                const HttpReply reply = co_await client->send("GET", url(paths[i].constData()), {});
                outcomes[i] = QStringLiteral("status %1").arg(reply.statusCode);
            } catch (const SocketException &e) {
                outcomes[i] = QStringLiteral("SocketException ") + e.osError();
            }
            ++done;
            co_return 0;
        };
        std::vector<QCoro::Task<int>> tasks;
        for (int i = 0; i < paths.size(); ++i)
            tasks.push_back(one(i));
        if (!QTest::qWaitFor([&] { return done == paths.size(); }, 10000))
            qWarning("burst did not end");
        return outcomes;
    }

private slots:
    void initTestCase() { testca::trustTestCa(); }

    // Bodies in each encoding Qt asks for come out as Qt hands them out, also when they
    // are far longer than one piece of the decoder's output; a cut-off body, a corrupt
    // one or an encoding nobody asked for does not decode.
    void contentEncodingsDecode_data() {
        QTest::addColumn<QByteArray>("encoding");
        for (const char *e : {"gzip", "deflate", "br", "zstd"})
            QTest::newRow(e) << QByteArray(e);
    }
    void contentEncodingsDecode() {
        QFETCH(QByteArray, encoding);
        QByteArray plain;
        for (int i = 0; plain.size() < 200000; ++i)
            plain += "{\"ParaId\":" + QByteArray::number(i * 7919 % 100003) + "},";
        const QByteArray body = encoded(encoding, plain);
        QVERIFY(!body.isEmpty() && body.size() < plain.size() / 2);
        QCOMPARE(decodeContentEncoding(encoding, body), std::optional<QByteArray>(plain));
        QCOMPARE(decodeContentEncoding(encoding, body.left(body.size() / 2)), std::nullopt);
        QByteArray corrupt = body;
        for (qsizetype i = body.size() / 3; i < body.size() / 3 + 16; ++i)
            corrupt[i] = char(~corrupt[i]);
        QVERIFY(decodeContentEncoding(encoding, corrupt) != std::optional<QByteArray>(plain));
        QCOMPARE(decodeContentEncoding("identity", body), std::optional<QByteArray>(body));
        QCOMPARE(decodeContentEncoding("compress", body), std::nullopt);
    }
    void init() {
        client = std::make_unique<NetworkHttpClient>(nullptr, NetworkHttpClient::appManagerCount);
        client->setHttp2Transport(true);
    }
    void cleanup() {
        client.reset();
        sim.reset();
    }

    // The request that reaches the server is the one Qt's own stack sends: the same
    // fields with the same values in the same order, the same body.
    void sameRequestAsQtsStack_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<HttpHeaders>("headers");
        QTest::addColumn<std::optional<QByteArray>>("body");
        const HttpHeaders json{{"content-type", "application/json"}, {"authorization", "Bearer t0k"}};
        QTest::newRow("GET") << QByteArray("GET") << HttpHeaders{{"authorization", "Bearer t0k"}}
                             << std::optional<QByteArray>();
        QTest::newRow("command POST")
            << QByteArray("POST") << json
            << std::optional<QByteArray>(QByteArray(R"([{"ParaId":1,"Value":"x"}])"));
        QTest::newRow("POST without body") << QByteArray("POST") << json << std::optional<QByteArray>();
        QTest::newRow("PUT, body without content-type")
            << QByteArray("PUT") << HttpHeaders{{"authorization", "Bearer t0k"}}
            << std::optional<QByteArray>("{}");
    }
    void sameRequestAsQtsStack() {
        QFETCH(QByteArray, method);
        QFETCH(HttpHeaders, headers);
        QFETCH(std::optional<QByteArray>, body);
        start();
        NetworkHttpClient qtStack;
        qtStack.setHttp2Transport(false);
        QVERIFY(waitForTask(qtStack.send(method, url("/api/Command/31?x=1&y=%C3%A4"), headers, body))
                    .statusCode >= 400);
        QVERIFY(waitForTask(client->send(method, url("/api/Command/31?x=1&y=%C3%A4"), headers, body))
                    .statusCode >= 400);
        QCOMPARE(client->http2Transport()->connectionCount(), 1); // it went over the own transport
        QCOMPARE(sim->requests().size(), 2);
        const velsim::RecordedRequest qt = sim->requests().at(0);
        const velsim::RecordedRequest own = sim->requests().at(1);
        QCOMPARE(own.version, QByteArray("HTTP/2"));
        QCOMPARE(qt.version, QByteArray("HTTP/2"));
        QCOMPARE(own.method, qt.method);
        QCOMPARE(own.target, qt.target);
        QCOMPARE(own.headers, qt.headers);
        QCOMPARE(own.body, qt.body);
    }

    // A burst shares one connection (HTTP/2 multiplexing) and every request gets its answer.
    void burstSharesOneConnection() {
        start();
        addFault("/Account/*", 50);
        QList<QByteArray> paths;
        for (int i = 0; i < 40; ++i)
            paths << "/Account/" + QByteArray::number(i);
        const QStringList outcomes = burst(paths);
        QCOMPARE(outcomes, QStringList(40, QStringLiteral("status 404")));
        QCOMPARE(peerPorts().size(), 1);
        QCOMPARE(client->http2Transport()->connectionCount(), 1);
    }

    // A GOAWAY with close fails every request open on that connection as a connection
    // reset; the next request opens a new connection and gets its answer.
    void goawayFailsOpenRequestsAndTheNextOneReconnects() {
        start();
        QCOMPARE(outcomeOf(client->send("GET", url("/Account/warm"), {})), QStringLiteral("status 404"));
        addFault("/Account/slow*", 400);
        addFault("/Account/closing", 100, velsim::DropMode::Close);
        const QStringList outcomes = burst({"/Account/slow1", "/Account/closing", "/Account/slow2"});
        QCOMPARE(outcomes, QStringList(3, QStringLiteral("SocketException Connection reset by peer")));
        QCOMPARE(peerPorts().size(), 1);
        QCOMPARE(outcomeOf(client->send("GET", url("/Account/after"), {})), QStringLiteral("status 404"));
        QCOMPARE(peerPorts().size(), 2);
    }

    // RST_STREAM ends that request only: a POST is not sent again and fails as a
    // connection reset; the other request on the connection gets its answer, and the
    // connection carries on.
    void streamResetFailsOnlyItsRequest() {
        start();
        addFault("/api/Command/*", 50, velsim::DropMode::Reset);
        addFault("/Account/*", 150);
        QString post;
        auto command = [&]() -> QCoro::Task<int> {
            post = outcomeOf(client->send("POST", url("/api/Command/31"),
                                          {{"content-type", "application/json"}}, QByteArray("[]")));
            co_return 0;
        };
        // The POST runs beside the GET: both started in this turn of the event loop.
        std::optional<QCoro::Task<int>> running;
        QTimer::singleShot(0, [&] { running.emplace(command()); });
        const QStringList outcomes = burst({"/Account/other"});
        QTRY_VERIFY(!post.isEmpty());
        QCOMPARE(post, QStringLiteral("SocketException Connection reset by peer"));
        QCOMPARE(outcomes, QStringList{QStringLiteral("status 404")});
        int posts = 0;
        for (const auto &r : sim->requests())
            posts += r.method == "POST" ? 1 : 0;
        QCOMPARE(posts, 1);
        QCOMPARE(outcomeOf(client->send("GET", url("/Account/after"), {})), QStringLiteral("status 404"));
        QCOMPARE(peerPorts().size(), 1);
    }

    // A command POST the server says it never processed (refused stream, or above the last
    // stream id of a GOAWAY) goes out once more and gets its answer; the server sees it
    // once. Refused again, it fails. A stream reset otherwise, or a GOAWAY that names the
    // stream as seen, may have been processed: never sent again, it fails as a reset.
    void unprocessedRequestIsSentOnceMore_data() {
        QTest::addColumn<velsim::DropMode>("drop");
        QTest::addColumn<int>("times");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("posts");       // as recorded by the server
        QTest::addColumn<int>("connections"); // in the server's log: a GOAWAY ends its connection
        const QString reset = QStringLiteral("SocketException Connection reset by peer");
        QTest::newRow("GOAWAY below the stream")
            << velsim::DropMode::GoawayUnseen << 1 << "status 401" << 1 << 2;
        QTest::newRow("REFUSED_STREAM") << velsim::DropMode::Refuse << 1 << "status 401" << 1 << 1;
        QTest::newRow("refused twice") << velsim::DropMode::Refuse << 2 << reset << 0 << 1;
        QTest::newRow("GOAWAY below, then refused") << velsim::DropMode::GoawayUnseen << 2 << reset << 0 << 2;
        QTest::newRow("RST_STREAM INTERNAL_ERROR") << velsim::DropMode::Reset << 1 << reset << 1 << 1;
        QTest::newRow("GOAWAY naming the stream") << velsim::DropMode::Close << 1 << reset << 1 << 2;
    }
    void unprocessedRequestIsSentOnceMore() {
        QFETCH(velsim::DropMode, drop);
        QFETCH(int, times);
        QFETCH(QString, outcome);
        QFETCH(int, posts);
        QFETCH(int, connections);
        start();
        QCOMPARE(outcomeOf(client->send("GET", url("/Account/warm"), {})), QStringLiteral("status 404"));
        velsim::Fault fault;
        fault.method = "POST";
        fault.pathPattern = QStringLiteral("/api/Command/*");
        fault.latencyMs = 30;
        fault.drop = drop;
        fault.times = times;
        sim->addFault(fault);
        QCOMPARE(
            outcomeOf(client->send("POST", url("/api/Command/31"), {{"content-type", "application/json"}},
                                   QByteArray(R"([{"ParaId":1,"Value":"x"}])"))),
            outcome);
        int recorded = 0;
        for (const auto &r : sim->requests())
            recorded += r.method == "POST" ? 1 : 0;
        QCOMPARE(recorded, posts);
        QCOMPARE(outcomeOf(client->send("GET", url("/Account/after"), {})), QStringLiteral("status 404"));
        QCOMPARE(peerPorts().size(), connections);
    }

    // A GOAWAY below one stream ends only the streams above its last id: the request on a
    // lower stream is still answered on that connection, the higher one goes out again on a
    // new connection.
    void goawayRetriesOnlyTheStreamsAboveItsLastId() {
        start();
        QCOMPARE(outcomeOf(client->send("GET", url("/Account/warm"), {})), QStringLiteral("status 404"));
        addFault("/Account/slow", 300);
        addFault("/Account/unseen", 50, velsim::DropMode::GoawayUnseen);
        const QStringList outcomes = burst({"/Account/slow", "/Account/unseen"});
        QCOMPARE(outcomes, QStringList(2, QStringLiteral("status 404")));
        QStringList paths;
        for (const auto &r : sim->requests())
            paths << QString::fromUtf8(r.path);
        QCOMPARE(paths, (QStringList{"/Account/warm", "/Account/slow", "/Account/unseen"}));
        QCOMPARE(peerPorts().size(), 2);
        QCOMPARE(sim->requests().at(1).peerPort, sim->requests().at(0).peerPort);
    }

    // A server that goes silent: the client's request time-out ends the request as "no
    // internet connection", a request's own inactivity limit as an aborted connection.
    // The connection stays usable for the next request.
    void silentServerTimesOut_data() {
        QTest::addColumn<int>("clientTimeoutMs");
        QTest::addColumn<int>("ownTimeoutMs");
        QTest::addColumn<QString>("failure");
        QTest::newRow("request time-out") << 300 << 0 << "SocketException Connection timed out";
        QTest::newRow("own inactivity limit")
            << 30000 << 300 << "SocketException Software caused connection abort";
    }
    void silentServerTimesOut() {
        QFETCH(int, clientTimeoutMs);
        QFETCH(int, ownTimeoutMs);
        QFETCH(QString, failure);
        start();
        client->setRequestTimeout(std::chrono::milliseconds(clientTimeoutMs));
        QCOMPARE(outcomeOf(client->send("GET", url("/Account/warm"), {})), QStringLiteral("status 404"));
        addFault("/Account/stalled", 3000);
        HttpRequestOptions options;
        options.inactivityTimeout = std::chrono::milliseconds(ownTimeoutMs);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(outcomeOf(client->send("GET", url("/Account/stalled"), {}, std::nullopt, options)), failure);
        QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(outcomeOf(client->send("GET", url("/Account/after"), {})), QStringLiteral("status 404"));
        QCOMPARE(peerPorts().size(), 1);
    }

    // A port that accepts but never answers the TLS handshake times out like any silent
    // server; a closed port is refused. Neither leaves a connection behind.
    void connectionFailures() {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        client->setRequestTimeout(std::chrono::milliseconds(300));
        const QUrl silentUrl(QStringLiteral("https://127.0.0.1:%1/Account/x").arg(silent.serverPort()));
        QCOMPARE(outcomeOf(client->send("GET", silentUrl, {})),
                 QStringLiteral("SocketException Connection timed out"));
        QCOMPARE(client->http2Transport()->connectionCount(), 0);

        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        const QUrl closedUrl(QStringLiteral("https://127.0.0.1:%1/Account/x").arg(port));
        QCOMPARE(outcomeOf(client->send("GET", closedUrl, {})),
                 QStringLiteral("SocketException Connection refused"));
        QCOMPARE(client->http2Transport()->connectionCount(), 0);
    }

    // A refused certificate ends the request before anything is sent, as CertificateException.
    void refusedCertificate() {
        sim = testca::startTransportSimulator(Transport::Https2, "wrong-host.pem");
        QVERIFY(sim);
        QCOMPARE(outcomeOf(client->send("POST", url("/api/Command/31"), {}, QByteArray("[]"))),
                 QStringLiteral("CertificateException"));
        QVERIFY(sim->requests().isEmpty());
        QCOMPARE(client->http2Transport()->connectionCount(), 0);
    }

    // A server that picks HTTP/1.1 gets the request from Qt's stack, once; the origin is
    // remembered, so later requests go there directly.
    void http1ServerGetsQtsStack() {
        start({"http/1.1"});
        QCOMPARE(outcomeOf(client->send("POST", url("/api/Command/31"), {}, QByteArray("[]"))),
                 QStringLiteral("status 401"));
        QCOMPARE(sim->requests().size(), 1);
        QCOMPARE(sim->requests().first().version, QByteArray("HTTP/1.1"));
        QVERIFY(!client->http2Transport()->mayCarry(url("/api/Command/31")));
        QCOMPARE(client->http2Transport()->connectionCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestHttp2Transport)
#include "tst_http2_transport.moc"
