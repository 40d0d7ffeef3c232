#include "sim_state_fixture.h"

#include "change_notifier/failure_dialogs.h"
#include "exceptions/exceptions.h"
#include "platform/http_client.h"
#include "simulator.h"
#include "tls_test_ca.h"
#include "transport_simulator.h"
#include "wait_for_task.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTest>

using testca::Transport;

Q_DECLARE_METATYPE(Transport)
enum class ListFault { StreamReset, ConnectionClosed, ServiceUnavailable, WrongHostCertificate };
Q_DECLARE_METATYPE(ListFault)
Q_DECLARE_METATYPE(velsim::DropMode)
Q_DECLARE_METATYPE(HttpHeaders)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

struct Outcome {
    std::optional<HttpReply> reply;
    std::exception_ptr failure;
    QString what;
};

template <typename T> Outcome outcomeOf(QCoro::Task<T> task) {
    Outcome outcome;
    try {
        outcome.reply = waitForTask(std::move(task));
        outcome.what = QStringLiteral("status %1").arg(outcome.reply->statusCode);
    } catch (const SocketException &e) {
        outcome.failure = std::current_exception();
        outcome.what = QStringLiteral("SocketException %1").arg(e.message());
    } catch (const HttpClientException &e) {
        outcome.failure = std::current_exception();
        outcome.what = QStringLiteral("HttpClientException %1 (%2)").arg(e.message(), e.detail());
    }
    return outcome;
}

} // namespace

// The app's HTTP client against the simulator over plain http and over https with
// HTTP/1.1 and HTTP/2: the bytes that arrive, certificate checks, and the faults a
// server or a proxy can cause on each transport.
class TestHttpsTransport : public QObject {
    Q_OBJECT

    std::unique_ptr<velsim::Simulator> sim;
    std::unique_ptr<NetworkHttpClient> client;

    void start(Transport transport, const char *certificate = "server.pem") {
        sim = testca::startTransportSimulator(transport, certificate);
        QVERIFY(sim);
    }
    QUrl url(const char *path) const { return testca::urlOf(*sim, path); }

private slots:
    void initTestCase() { testca::trustTestCa(); }
    void init() { client = std::make_unique<NetworkHttpClient>(nullptr, 2); }
    void cleanup() {
        client.reset();
        sim.reset();
    }

    // Each transport delivers our request unchanged: the request line, each of our
    // fields once with its value, the body bytes and their length. The log tells the
    // protocol and whether TLS carried it.
    void requestsArriveAsSent_data() {
        QTest::addColumn<Transport>("transport");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<HttpHeaders>("headers");
        QTest::addColumn<std::optional<QByteArray>>("body");
        const HttpHeaders json{{"content-type", "application/json"}, {"authorization", "Bearer t0k"}};
        for (Transport t : {Transport::Http1, Transport::Https1, Transport::Https2}) {
            const auto row = [&](const char *what) -> QTestData & {
                return QTest::newRow(QStringLiteral("%1: %2").arg(testca::nameOf(t), what).toUtf8());
            };
            row("GET") << t << QByteArray("GET") << HttpHeaders{{"authorization", "Bearer t0k"}}
                       << std::optional<QByteArray>();
            row("command POST")
                << t << QByteArray("POST") << json
                << std::optional<QByteArray>(
                       QStringLiteral(R"([{"ParaId":1,"SubId":0,"Value":"Küche"}])").toUtf8());
            row("POST without body") << t << QByteArray("POST") << json << std::optional<QByteArray>();
            row("POST, body without content-type")
                << t << QByteArray("POST") << HttpHeaders{{"authorization", "Bearer t0k"}}
                << std::optional<QByteArray>("{}");
        }
    }
    void requestsArriveAsSent() {
        QFETCH(Transport, transport);
        QFETCH(QByteArray, method);
        QFETCH(HttpHeaders, headers);
        QFETCH(std::optional<QByteArray>, body);
        start(transport);
        const HttpReply reply = waitForTask(client->send(method, url("/api/Command/31?x=1"), headers, body));
        QVERIFY(reply.statusCode >= 400); // unknown token or method: an answer all the same
        QCOMPARE(sim->requests().size(), 1);
        const velsim::RecordedRequest r = sim->requests().first();
        QCOMPARE(r.method, method);
        QCOMPARE(r.target, QByteArray("/api/Command/31?x=1"));
        QCOMPARE(r.version, testca::versionOf(transport));
        QCOMPARE(r.tls, transport != Transport::Http1);
        for (const auto &[name, value] : headers) {
            int count = 0;
            for (const auto &[received, receivedValue] : r.headers)
                if (received == name) {
                    ++count;
                    QCOMPARE(receivedValue, value);
                }
            QVERIFY2(count == 1, name.constData());
        }
        QVERIFY(!r.hasHeader("content-type") || headers.contains({"content-type", "application/json"}));
        QCOMPARE(r.body, body.value_or(QByteArray()));
        if (body || method == "POST")
            QCOMPARE(r.header("content-length"), QByteArray::number(body.value_or(QByteArray()).size()));
    }

    // Qt picks h2 by ALPN on its own when the server offers it, and falls back to
    // HTTP/1.1 when the server offers only that. With no protocol in common the server
    // ends the handshake: no certificate problem, the general failure.
    void alpnChoosesTheProtocol_data() {
        QTest::addColumn<QList<QByteArray>>("offered");
        QTest::addColumn<QByteArray>("version"); // empty: the handshake fails
        QTest::newRow("h2 and http/1.1") << QList<QByteArray>{"h2", "http/1.1"} << QByteArray("HTTP/2");
        QTest::newRow("http/1.1 only") << QList<QByteArray>{"http/1.1"} << QByteArray("HTTP/1.1");
        QTest::newRow("no protocol in common") << QList<QByteArray>{"spdy/3"} << QByteArray();
    }
    void alpnChoosesTheProtocol() {
        QFETCH(QList<QByteArray>, offered);
        QFETCH(QByteArray, version);
        sim = testca::startTransportSimulator(Transport::Https2, "server.pem", offered);
        QVERIFY(sim);

        QNetworkAccessManager manager;
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url("/Account/x"))));
        QTRY_VERIFY(reply->isFinished());
        const Outcome o = outcomeOf(client->send("GET", url("/Account/x"), {}));
        if (version.isEmpty()) {
            QCOMPARE(reply->error(), QNetworkReply::SslHandshakeFailedError);
            QVERIFY(sim->requests().isEmpty());
            QVERIFY2(o.failure, qPrintable(o.what));
            const FailureDialog dialog = describeFailure(o.failure, true);
            QCOMPARE(dialog.title, QStringLiteral("Unbekannter Fehler"));
            try {
                std::rethrow_exception(o.failure);
            } catch (const CertificateException &) {
                QFAIL("reported as a certificate failure");
            } catch (const HttpClientException &e) {
                QCOMPARE(
                    e.message(),
                    QStringLiteral("Die sichere Verbindung zum Server konnte nicht hergestellt werden."));
            }
            return;
        }
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
        QCOMPARE(reply->attribute(QNetworkRequest::Http2WasUsedAttribute).toBool(), version == "HTTP/2");
        QVERIFY2(o.reply && o.reply->statusCode == 404, qPrintable(o.what));
        QCOMPARE(sim->requests().size(), 2);
        for (const auto &r : sim->requests())
            QCOMPARE(r.version, version);
    }

    // The certificate is always checked: a wrong host name, an expired certificate or an
    // issuer nobody trusts ends the request before it is sent, with the German text that
    // says why; the user sees it in its own dialog.
    void refusedCertificates_data() {
        QTest::addColumn<QString>("certificate");
        QTest::newRow("wrong host name") << "wrong-host.pem";
        QTest::newRow("expired") << "expired.pem";
        QTest::newRow("unknown issuer") << "untrusted.pem";
    }
    void refusedCertificates() {
        QFETCH(QString, certificate);
        start(Transport::Https2, qPrintable(certificate));
        const Outcome o = outcomeOf(client->send("POST", url("/api/Command/31"), {}, QByteArray("[]")));
        QVERIFY2(o.failure, qPrintable(o.what));
        try {
            std::rethrow_exception(o.failure);
        } catch (const CertificateException &e) {
            QVERIFY(e.message().startsWith(
                QStringLiteral("Das Zertifikat des Servers konnte nicht überprüft werden.")));
        } catch (...) {
            QFAIL(qPrintable(o.what));
        }
        const FailureDialog dialog = describeFailure(o.failure, true);
        QCOMPARE(dialog.title, QStringLiteral("Unsichere Verbindung"));
        QCOMPARE(dialog.text, CertificateException::text());
        QVERIFY(!dialog.unexpected);
        QVERIFY(sim->requests().isEmpty());
    }

    // Without the extra CA the test server's certificate is unknown: the setting adds
    // trust, nothing else does.
    void withoutTheExtraCaTheServerIsRefused() {
        const QSslConfiguration trusted = QSslConfiguration::defaultConfiguration();
        QSslConfiguration systemOnly = trusted;
        systemOnly.setCaCertificates(QSslConfiguration::systemCaCertificates());
        QSslConfiguration::setDefaultConfiguration(systemOnly);
        start(Transport::Https2);
        client = std::make_unique<NetworkHttpClient>();
        const Outcome o = outcomeOf(client->send("GET", url("/Account/x"), {}));
        QSslConfiguration::setDefaultConfiguration(trusted);
        QVERIFY2(o.failure, qPrintable(o.what));
        QCOMPARE(describeFailure(o.failure, true).text, CertificateException::text());
    }

    // A command whose connection breaks after the service received it must not reach
    // the service a second time: Qt re-sends a request once when the connection closes
    // before any reply byte, on a kept-alive connection as on a new one. Over HTTP/2 a
    // stream reset (RST_STREAM) or a GOAWAY ends it the same way. Every case fails as a
    // connection reset.
    void brokenCommandIsSentOnce_data() {
        QTest::addColumn<Transport>("transport");
        QTest::addColumn<velsim::DropMode>("drop");
        for (Transport t : {Transport::Http1, Transport::Https1, Transport::Https2}) {
            QTest::newRow(QStringLiteral("%1, closed").arg(testca::nameOf(t)).toUtf8())
                << t << velsim::DropMode::Close;
            QTest::newRow(QStringLiteral("%1, reset").arg(testca::nameOf(t)).toUtf8())
                << t << velsim::DropMode::Reset;
        }
    }
    void brokenCommandIsSentOnce() {
        QFETCH(Transport, transport);
        QFETCH(velsim::DropMode, drop);
        start(transport);
        // Warm connections on both managers: the command goes out on a kept-alive one.
        outcomeOf(client->send("GET", url("/Account/x"), {}));
        outcomeOf(client->send("GET", url("/Account/x"), {}));
        velsim::Fault fault;
        fault.pathPattern = QStringLiteral("/api/Command/*");
        fault.drop = drop;
        fault.times = 1;
        sim->addFault(fault);
        const Outcome o = outcomeOf(client->send("POST", url("/api/Command/31"),
                                                 {{"content-type", "application/json"}}, QByteArray("[]")));
        QVERIFY2(o.failure, qPrintable(o.what));
        QVERIFY2(o.what.contains(QStringLiteral("Connection reset by peer")), qPrintable(o.what));
        int posts = 0;
        for (const auto &r : sim->requests())
            posts += r.method == "POST" ? 1 : 0;
        QCOMPARE(posts, 1);
    }

    // A GET may be sent again: that is harmless, and spares the user a dialog when a
    // kept-alive connection had gone stale.
    void brokenGetMayBeRetried() {
        start(Transport::Http1);
        outcomeOf(client->send("GET", url("/Account/x"), {}));
        velsim::Fault fault;
        fault.pathPattern = QStringLiteral("/Account/y");
        fault.drop = velsim::DropMode::Close;
        fault.times = 1;
        sim->addFault(fault);
        const Outcome o = outcomeOf(client->send("GET", url("/Account/y"), {}));
        QVERIFY2(o.reply, qPrintable(o.what));
        QCOMPARE(o.reply->statusCode, 404);
    }

    // A fault while the unit list loads, on either transport, ends in the dialog it maps
    // to, reports nothing as loaded and leaves the status ready. Over HTTP/2 the reset is
    // an RST_STREAM and the close a GOAWAY while the other snapshots are still on the way.
    void listFaultEndsInItsDialog_data() {
        QTest::addColumn<Transport>("transport");
        QTest::addColumn<ListFault>("fault");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString offline =
            QStringLiteral("Zum Gerät konnte keine Verbindung aufgebaut werden, da dieses nicht online ist.");
        for (Transport t : {Transport::Http1, Transport::Https2}) {
            const auto row = [&](const char *what) -> QTestData & {
                return QTest::newRow(QStringLiteral("%1: %2").arg(testca::nameOf(t), what).toUtf8());
            };
            // One unit's snapshot fails: the others load, one dialog names it with the reason.
            const QString partial =
                QStringLiteral("Folgende Geräte konnten nicht geladen werden:\nGerät 12: ");
            row("snapshot reset") << t << ListFault::StreamReset << "Nicht alle Geräte geladen"
                                  << partial + offline;
            row("connection closed mid-list")
                << t << ListFault::ConnectionClosed << "Nicht alle Geräte geladen" << partial + offline;
            row("status 503") << t << ListFault::ServiceUnavailable << "Nicht alle Geräte geladen"
                              << partial +
                                     "Anfrage war nicht erfolgreich. Http Status Code: 503\n/api/Snapshot/12";
        }
        QTest::newRow("https, HTTP/2: wrong host name")
            << Transport::Https2 << ListFault::WrongHostCertificate << "Unsichere Verbindung"
            << CertificateException::text();
    }
    void listFaultEndsInItsDialog() {
        QFETCH(Transport, transport);
        QFETCH(ListFault, fault);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // The wrong certificate: a second simulator presents it; the user is signed in
        // already (the token does not matter, the request never leaves the handshake).
        velsim::Simulator wrongHost;
        if (fault == ListFault::WrongHostCertificate) {
            velsim::SimulatorOptions options;
            options.lan = false;
            options.scenarioJson = statetest::scenario();
            options.logSink = [](const QString &) {};
            testca::useTransport(options, Transport::Https2, "wrong-host.pem");
            QVERIFY(wrongHost.start(options));
        }
        statetest::SimFixture f(statetest::scenario(),
                                fault == ListFault::WrongHostCertificate ? wrongHost.baseUrl().toString()
                                                                         : QString(),
                                false, transport);
        if (fault == ListFault::WrongHostCertificate) {
            f.signInWith({});
        } else {
            f.signIn(QStringLiteral("multi@test.example"));
            velsim::Fault forced;
            forced.pathPattern = QStringLiteral("/api/Snapshot/12");
            forced.latencyMs = 100; // the other snapshots are on the way meanwhile
            if (fault == ListFault::StreamReset)
                forced.drop = velsim::DropMode::Reset;
            if (fault == ListFault::ConnectionClosed)
                forced.drop = velsim::DropMode::Close;
            if (fault == ListFault::ServiceUnavailable)
                forced.httpStatus = 503;
            f.sim.addFault(forced);
        }
        f.core().setStatusIsLoading(QStringLiteral("Geräte werden geladen..."));
        statetest::Background run(f.core().internetRequestLoading(
            [&]() -> QCoro::Task<> { co_await f.units().getAllVentilationUnitsPairedWithCurrentUser(); }));
        QTRY_VERIFY(f.dialogs.topDialog() != nullptr);
        QCOMPARE(f.dialogs.topDialog()->title(), title);
        QCOMPARE(f.dialogs.topDialog()->text(), text);
        waitForTask(f.dialogs.pressButton(0));
        QTRY_VERIFY(run.done());
        QVERIFY(!run.state->error);
        QVERIFY(!f.core().isLoading());
        QVERIFY(!f.unitNames().contains(QStringLiteral("Anbau")));
        // Units of the same product id whose snapshots arrived are listed all the same.
        QCOMPARE(f.unitNames().contains(QStringLiteral("Bad")), fault != ListFault::WrongHostCertificate);
    }

    // The app's client with its pool of managers: single requests one after another stay
    // on one kept-alive connection (one TLS handshake); a burst spreads over more than
    // one manager's six HTTP/1.1 connections, and stays on one connection over HTTP/2.
    void managersAreFilledInTurn_data() {
        QTest::addColumn<Transport>("transport");
        QTest::addColumn<int>("burstConnectionsAtLeast");
        QTest::addColumn<int>("burstConnectionsAtMost");
        QTest::newRow("http/1.1") << Transport::Http1 << 7 << 20;
        QTest::newRow("https, HTTP/2") << Transport::Https2 << 1 << 1;
    }
    void managersAreFilledInTurn() {
        QFETCH(Transport, transport);
        QFETCH(int, burstConnectionsAtLeast);
        QFETCH(int, burstConnectionsAtMost);
        start(transport);
        client = std::make_unique<NetworkHttpClient>(nullptr, NetworkHttpClient::appManagerCount);
        for (int i = 0; i < 5; ++i)
            outcomeOf(client->send("GET", url("/Account/x"), {}));
        QSet<quint16> single;
        for (const auto &r : sim->requests())
            single.insert(r.peerPort);
        QCOMPARE(single.size(), 1);

        sim->clearRequests();
        sim->setLatencyMs(50); // all of the burst is open at once
        int done = 0;
        auto one = [&]() -> QCoro::Task<int> {
            co_await client->send("GET", url("/Account/y"), {});
            ++done;
            co_return 0;
        };
        std::vector<QCoro::Task<int>> burst;
        for (int i = 0; i < 20; ++i)
            burst.push_back(one());
        QTRY_COMPARE(done, 20);
        QSet<quint16> connections;
        for (const auto &r : sim->requests())
            connections.insert(r.peerPort);
        QVERIFY2(connections.size() >= burstConnectionsAtLeast &&
                     connections.size() <= burstConnectionsAtMost,
                 qPrintable(QString::number(connections.size())));
    }

    // A body far beyond HTTP/2's flow-control windows arrives whole, on every transport.
    void largeBodyArrivesWhole_data() {
        QTest::addColumn<Transport>("transport");
        for (Transport t : {Transport::Http1, Transport::Https2})
            QTest::newRow(testca::nameOf(t)) << t;
    }
    void largeBodyArrivesWhole() {
        QFETCH(Transport, transport);
        start(transport);
        QByteArray big(3 * 1024 * 1024, 'x');
        for (qsizetype i = 0; i < big.size(); i += 4093)
            big[i] = char('a' + i % 26);
        velsim::Fault fault;
        fault.pathPattern = QStringLiteral("/big");
        fault.httpStatus = 200;
        fault.body = big;
        sim->addFault(fault);
        const HttpReply reply = waitForTask(client->send("GET", url("/big"), {}));
        QCOMPARE(reply.statusCode, 200);
        QCOMPARE(reply.body.size(), big.size());
        QVERIFY(reply.body == big);
    }

    // A forced status and an added latency act per request over HTTP/2 as over HTTP/1.1:
    // a slow answer on one stream holds back no other stream of the same connection.
    void faultsActPerStream() {
        start(Transport::Https2);
        client = std::make_unique<NetworkHttpClient>(); // one manager: one connection
        outcomeOf(client->send("GET", url("/Account/x"), {}));
        velsim::Fault slow;
        slow.pathPattern = QStringLiteral("/api/Snapshot/31");
        slow.httpStatus = 503;
        slow.body = "busy";
        slow.latencyMs = 800;
        sim->addFault(slow);
        QElapsedTimer clock;
        clock.start();
        std::optional<qint64> fastDone;
        std::optional<qint64> slowDone;
        std::optional<HttpReply> slowReply;
        auto run = [&](const char *path, std::optional<qint64> &done,
                       std::optional<HttpReply> *keep) -> QCoro::Task<int> {
            HttpReply reply = co_await client->send("GET", url(path), {});
            done = clock.elapsed();
            if (keep)
                *keep = reply;
            co_return 0;
        };
        auto a = run("/api/Snapshot/31", slowDone, &slowReply);
        auto b = run("/Account/z", fastDone, nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(slowDone && fastDone, 5000);
        QVERIFY2(*fastDone < 400, qPrintable(QString::number(*fastDone)));
        QCOMPARE(slowReply->statusCode, 503);
        QCOMPARE(slowReply->body, QByteArray("busy"));
        QSet<quint16> ports;
        for (const auto &r : sim->requests()) {
            QCOMPARE(r.version, QByteArray("HTTP/2"));
            ports.insert(r.peerPort);
        }
        QCOMPARE(ports.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestHttpsTransport)
#include "tst_https_transport.moc"
