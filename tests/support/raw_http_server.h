#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <vector>

// A loopback TCP server for tests that records the exact bytes of each HTTP request
// and answers with a scripted sequence of raw steps, faults included: it can reset
// the connection, close it mid-reply, answer slowly or keep it open after the body.
class RawHttpServer : public QObject {
    Q_OBJECT
public:
    struct Step {
        enum class Kind { Send, Delay, Close, Reset, KeepOpen };
        Kind kind = Kind::Send;
        QByteArray bytes;
        int delayMs = 0;
    };
    using Script = std::vector<Step>;

    static Step send(QByteArray bytes) { return {Step::Kind::Send, std::move(bytes), 0}; }
    static Step delay(int ms) { return {Step::Kind::Delay, {}, ms}; }
    static Step close() { return {Step::Kind::Close, {}, 0}; }
    // Closes with SO_LINGER 0, so the peer receives a TCP reset.
    static Step reset() { return {Step::Kind::Reset, {}, 0}; }
    // Leaves the connection open with nothing more to send.
    static Step keepOpen() { return {Step::Kind::KeepOpen, {}, 0}; }

    // A complete response with content-length, then the connection is closed.
    static Script reply(int status, const QByteArray &body, const QList<QByteArray> &extraHeaders = {});

    // One recorded request: the raw bytes and their parts.
    struct Request {
        QByteArray raw;
        QByteArray method;
        QByteArray target;
        QList<QPair<QByteArray, QByteArray>> headers; // names exactly as received
        QByteArray body;
        bool hasHeader(const QByteArray &name) const;        // exact, case-sensitive
        bool hasHeaderAnyCase(const QByteArray &name) const; // case-insensitive
        QByteArray header(const QByteArray &name) const;     // case-insensitive
    };

    // Listens on 127.0.0.1 (or the given loopback address) on an ephemeral port.
    explicit RawHttpServer(const QHostAddress &address = QHostAddress::LocalHost, QObject *parent = nullptr);
    ~RawHttpServer() override;

    quint16 port() const { return m_server.serverPort(); }
    QString baseUrl() const;

    // Each request takes the next queued script; when none is queued, the default one.
    void enqueue(Script script);
    void setDefault(Script script) { m_default = std::move(script); }
    // Called with each complete request; may return a script that overrides the queue.
    void setHandler(std::function<Script(const Request &)> handler) { m_handler = std::move(handler); }

    const std::vector<Request> &requests() const { return m_requests; }
    int connectionCount() const { return m_connectionCount; }
    // Connections whose peer closed them (used to prove that an abandoned reader let go).
    int peerClosedCount() const { return m_peerClosed; }

    // Waits (spinning the event loop) until n requests were received or the timeout ends.
    bool waitForRequests(int n, int timeoutMs = 5000);
    bool waitForPeerClosed(int n, int timeoutMs = 5000);

private:
    struct Connection {
        QPointer<QTcpSocket> socket;
        QByteArray buffer;
        bool answered = false;
    };

    void onNewConnection();
    void onReadyRead(Connection *connection);
    void runScript(QPointer<QTcpSocket> socket, Script script, size_t index);
    Script nextScript(const Request &request);

    QTcpServer m_server;
    std::vector<Script> m_scripts;
    Script m_default = reply(200, "{}");
    std::function<Script(const Request &)> m_handler;
    std::vector<Request> m_requests;
    std::vector<std::unique_ptr<Connection>> m_connections;
    int m_connectionCount = 0;
    int m_peerClosed = 0;
};
