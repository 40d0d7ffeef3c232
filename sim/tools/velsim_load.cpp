// velsim-load: sends a fixed number of snapshot requests over keep-alive connections to a
// simulator on loopback and reports throughput and latencies. Bounded in count and time.
//
//   velsim-load --url http://127.0.0.1:8480 --requests 1000 --connections 20

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Outcome of one request. A status of 0 stands for a socket error, with the error text in body, or
// for a status line without a readable number.
struct Reply {
    int status = 0;
    QByteArray body;
};

// One keep-alive connection that sends requests one after the other.
class Connection : public QObject {
public:
    // Socket errors reach the caller only while a request is pending, so a peer that closes an
    // idle connection causes no callback, and the next send() connects again.
    Connection(const QHostAddress &host, quint16 port)
        : m_host(host)
        , m_port(port) {
        connect(&m_socket, &QTcpSocket::readyRead, this, &Connection::onReadyRead);
        connect(&m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
            if (m_pending)
                finish({0, m_socket.errorString().toUtf8()});
        });
    }

    // Takes one request at a time: there is a single buffer and a single callback, so call it
    // again only once done has run or from inside it. Each line in headers must end with CRLF,
    // because the next header or the blank line is appended directly.
    void send(const QByteArray &method, const QByteArray &path, const QByteArray &headers,
              const QByteArray &body, std::function<void(const Reply &)> done) {
        // Connects on first use and after a disconnect. The write below need not wait for the
        // connection, since QTcpSocket buffers data until it is established.
        if (m_socket.state() != QAbstractSocket::ConnectedState &&
            m_socket.state() != QAbstractSocket::ConnectingState)
            m_socket.connectToHost(m_host, m_port);
        m_done = std::move(done);
        m_pending = true;
        m_buffer.clear();
        QByteArray request = method + ' ' + path + " HTTP/1.1\r\nhost: " + m_host.toString().toLatin1() +
                             ':' + QByteArray::number(m_port) + "\r\n" + headers;
        // A POST states its length even when the body is empty; a GET without a body leaves the
        // header out.
        if (!body.isEmpty() || method == "POST")
            request += "content-length: " + QByteArray::number(body.size()) + "\r\n";
        request += "\r\n" + body;
        m_socket.write(request);
    }

private:
    // One reply may arrive in several pieces, so this gathers bytes and returns until the header
    // block and the announced body are both complete.
    void onReadyRead() {
        m_buffer += m_socket.readAll();
        const int headerEnd = m_buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = m_buffer.left(headerEnd).split('\n');
        // Stays 0 when the header is absent, and the reply then ends at the blank line with an
        // empty body.
        int length = 0;
        for (const QByteArray &line : lines) {
            // The name with its colon is 15 characters long; trimmed() drops the space after it
            // and the CR that splitting at LF leaves behind.
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toInt();
        }
        if (m_buffer.size() < headerEnd + 4 + length)
            return;
        Reply reply;
        // "HTTP/1.1 200 OK" yields 200; a line without a second word yields 0, since value()
        // returns an empty array instead of failing.
        reply.status = lines.value(0).split(' ').value(1).toInt();
        reply.body = m_buffer.mid(headerEnd + 4, length);
        m_buffer.remove(0, headerEnd + 4 + length);
        finish(reply);
    }

    // Clears the pending flag and moves the callback out before running it, because the callback
    // may call send() on this same connection. That call sets both members anew, which would
    // otherwise be overwritten or would replace the function while it runs.
    void finish(const Reply &reply) {
        m_pending = false;
        auto done = std::move(m_done);
        if (done)
            done(reply);
    }

    QHostAddress m_host;
    quint16 m_port;
    QTcpSocket m_socket;
    QByteArray m_buffer;
    bool m_pending = false;
    std::function<void(const Reply &)> m_done;
};

int fail(const QString &message) {
    std::fprintf(stderr, "velsim-load: %s\n", message.toLocal8Bit().constData());
    return 1;
}

} // namespace

// Returns 0 when every snapshot passed, 1 for a refused URL, failed login, missing unit or failed
// snapshot, and 3 on timeout. The requests run in callbacks under app.exec(), so the locals they
// capture by reference outlive them.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption urlOption(QStringLiteral("url"), QStringLiteral("Simulator base URL."),
                                       QStringLiteral("URL"), QStringLiteral("http://127.0.0.1:8480"));
    const QCommandLineOption emailOption(QStringLiteral("email"), QStringLiteral("Account."),
                                         QStringLiteral("EMAIL"), QStringLiteral("demo@vel.example"));
    const QCommandLineOption passwordOption(QStringLiteral("password"), QStringLiteral("Password."),
                                            QStringLiteral("PASSWORD"), QStringLiteral("Lueften#2026"));
    const QCommandLineOption requestsOption(QStringLiteral("requests"),
                                            QStringLiteral("Number of snapshot requests."),
                                            QStringLiteral("N"), QStringLiteral("1000"));
    const QCommandLineOption connectionsOption(QStringLiteral("connections"),
                                               QStringLiteral("Parallel connections."), QStringLiteral("N"),
                                               QStringLiteral("20"));
    const QCommandLineOption timeoutOption(QStringLiteral("timeout-s"),
                                           QStringLiteral("Give up after this time."), QStringLiteral("S"),
                                           QStringLiteral("60"));
    parser.addOptions(
        {urlOption, emailOption, passwordOption, requestsOption, connectionsOption, timeoutOption});
    parser.process(app);

    const QUrl url(parser.value(urlOption));
    // QHostAddress parses literal addresses and looks up no names, so "localhost" is refused just
    // like the IPv6 loopback.
    const QHostAddress host(url.host());
    // Load is only ever sent to this machine.
    if (host.protocol() != QAbstractSocket::IPv4Protocol || !host.isLoopback())
        return fail(QStringLiteral("--url must name a loopback address"));
    const quint16 port = static_cast<quint16>(url.port(8480));
    // Text that is no number converts to 0 and is raised to 1, so at least one request is made;
    // 200000 is cut to 100000.
    const int total = std::clamp(parser.value(requestsOption).toInt(), 1, 100000);
    const int connectionCount = std::clamp(parser.value(connectionsOption).toInt(), 1, 200);
    const int timeoutS = std::clamp(parser.value(timeoutOption).toInt(), 1, 600);

    // Armed before the login, so the limit covers the whole run and not just the measured part.
    QTimer::singleShot(timeoutS * 1000, &app, [] {
        std::fprintf(stderr, "velsim-load: timed out\n");
        QCoreApplication::exit(3);
    });

    // Sign in and find a unit, then hammer its snapshot.
    Connection setup(host, port);
    QByteArray token;
    QByteArray guid;
    const QByteArray jsonHeader = "content-type: application/json\r\n";
    const QByteArray loginBody =
        QJsonDocument(QJsonObject{{QStringLiteral("Email"), parser.value(emailOption)},
                                  {QStringLiteral("Password"), parser.value(passwordOption)},
                                  {QStringLiteral("Language"), QStringLiteral("de")},
                                  {QStringLiteral("CustomerId"), 10}})
            .toJson(QJsonDocument::Compact);

    // Held by pointer because a QObject can be neither copied nor moved.
    std::vector<std::unique_ptr<Connection>> connections;
    std::vector<qint64> latencies;
    // Counts requests started, while completed counts those answered or failed; the two differ by
    // the requests in flight.
    int sent = 0;
    int completed = 0;
    int failures = 0;
    QElapsedTimer clock;

    // Sends one snapshot and, from its reply, calls itself for the same connection, so each
    // connection has at most one request in flight. With 1000 requests and 20 connections, 20
    // start at once and the other 980 go to whichever connection becomes free.
    std::function<void(Connection *)> next = [&](Connection *connection) {
        if (sent >= total)
            return;
        ++sent;
        const qint64 started = clock.nsecsElapsed();
        connection->send("GET", "/api/Snapshot/" + guid, "authorization: Bearer " + token + "\r\n", {},
                         [&, connection, started](const Reply &reply) {
                             // Failed requests are timed too, and the first one on a connection
                             // includes the connect time.
                             latencies.push_back(clock.nsecsElapsed() - started);
                             const QJsonDocument doc = QJsonDocument::fromJson(reply.body);
                             // A pass needs status 200 and a JSON object whose guid is a number
                             // equal to the requested one.
                             if (reply.status != 200 || !doc.isObject() ||
                                 doc.object().value(QStringLiteral("guid")).toInt() != guid.toInt())
                                 ++failures;
                             // The last completion ends the event loop; the exit code of the
                             // program is settled after the report.
                             if (++completed == total) {
                                 QCoreApplication::exit(0);
                                 return;
                             }
                             next(connection);
                         });
    };

    setup.send("POST", "/Account/Login", jsonHeader, loginBody, [&](const Reply &login) {
        if (login.status != 200) {
            std::fprintf(stderr, "velsim-load: login failed with %d\n", login.status);
            QCoreApplication::exit(1);
            return;
        }
        // The login reply body is used as the bearer token exactly as received.
        token = login.body;
        setup.send("GET", "/Status/Devices/14675", "authorization: Bearer " + token + "\r\n", {},
                   [&](const Reply &devices) {
                       // A missing or mistyped level reads as empty, so a malformed reply ends in
                       // the empty-list branch below.
                       const auto list = QJsonDocument::fromJson(devices.body)
                                             .object()
                                             .value(QStringLiteral("data"))
                                             .toObject()
                                             .value(QStringLiteral("deviceGuidList"))
                                             .toArray();
                       if (list.isEmpty()) {
                           std::fprintf(stderr, "velsim-load: the account has no unit of product 14675\n");
                           QCoreApplication::exit(1);
                           return;
                       }
                       guid = list.first().toString().toLatin1();
                       // Started here to keep login and unit lookup out of the measured time.
                       clock.start();
                       for (int i = 0; i < connectionCount; ++i)
                           connections.push_back(std::make_unique<Connection>(host, port));
                       // Connections beyond the request count stay unopened, since next() returns
                       // before send() would connect them.
                       for (auto &connection : connections)
                           next(connection.get());
                   });
    });

    const int rc = app.exec();
    // An aborted run prints no report. Past this point the total was reached, so latencies holds
    // at least one entry.
    if (rc != 0)
        return rc;
    const double seconds = clock.nsecsElapsed() / 1e9;
    std::sort(latencies.begin(), latencies.end());
    // Needs the sorted list. With 1000 samples p50 reads index 500; with 20 samples p99 gives
    // 19.8, cut to index 19, the largest. Nanoseconds become milliseconds.
    auto percentile = [&](double p) {
        const size_t index = std::min(latencies.size() - 1, static_cast<size_t>(p * latencies.size()));
        return latencies[index] / 1e6;
    };
    std::printf("requests %d, connections %d, failures %d\n", completed, connectionCount, failures);
    std::printf("time %.3f s, throughput %.0f requests/s\n", seconds, completed / seconds);
    std::printf("latency ms: p50 %.2f, p95 %.2f, p99 %.2f, max %.2f\n", percentile(0.50), percentile(0.95),
                percentile(0.99), latencies.back() / 1e6);
    return failures == 0 ? 0 : 1;
}
