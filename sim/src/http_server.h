#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace velsim {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// One parsed request. Header names and the body are kept exactly as they arrived so
// tests can assert the bytes a client sent.
struct HttpRequest {
    QByteArray method;
    QByteArray target; // request-target as sent, path plus query
    QByteArray path;   // target without the query
    QByteArray query;  // text after '?', without it
    QByteArray version;
    HeaderList headers;
    QByteArray body;
    QHostAddress localAddress;
    quint16 localPort = 0;
    QHostAddress peerAddress;
    quint16 peerPort = 0;

    // Case-insensitive lookup, as HTTP header names are; the first occurrence wins.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
};

struct HttpResponse {
    int status = 200;
    HeaderList headers;
    QByteArray body;

    static HttpResponse json(int status, const QByteArray &body);
    static HttpResponse text(int status, const QByteArray &body);
    static HttpResponse empty(int status);
};

class HttpConnection;

// Handle to answer one request, possibly later. All operations are no-ops once the
// request was answered or the client went away.
class HttpExchange {
public:
    explicit HttpExchange(HttpConnection *connection)
        : m_connection(connection) {}

    void respond(const HttpResponse &response);
    // Writes a status line and headers without any length, then the body as it is, the
    // way some embedded servers answer. With keepOpen the connection is left open after
    // the body (the client cannot tell where it ends); otherwise it is closed.
    void respondUnframed(int status, const HeaderList &headers, const QByteArray &body, bool keepOpen);
    // Writes a status line and headers without any length, then `piece` again and again,
    // every intervalMs, until the client goes away: a body without end.
    void respondEndless(int status, const HeaderList &headers, const QByteArray &piece, int intervalMs);
    // Ends the connection without an answer: a FIN, or with reset a TCP RST.
    void drop(bool reset);
    bool isOpen() const;

private:
    QPointer<HttpConnection> m_connection;
    bool m_done = false;
};

using HttpHandler = std::function<void(const HttpRequest &, std::shared_ptr<HttpExchange>)>;

// A small HTTP/1.1 server over QTcpServer: keep-alive, Content-Length and chunked
// request bodies, one request at a time per connection (pipelined requests wait).
// Its own server gives full control over the bytes on the wire: unframed replies,
// connections left open, dropped or reset connections.
class HttpServer : public QObject {
    Q_OBJECT
public:
    explicit HttpServer(HttpHandler handler, QObject *parent = nullptr);
    ~HttpServer() override;

    bool listen(const QHostAddress &address, quint16 port, QString *error = nullptr);
    void close();
    bool isListening() const;
    QHostAddress address() const;
    quint16 port() const;

    // Upper bounds that keep a misbehaving client from exhausting memory.
    static constexpr int kMaxHeaderBytes = 64 * 1024;
    static constexpr int kMaxBodyBytes = 4 * 1024 * 1024;
    // An idle keep-alive connection, or one left open after an unframed reply, is
    // closed after this time.
    int idleTimeoutMs = 60000;

private:
    void onNewConnection();

    HttpHandler m_handler;
    QTcpServer *m_server = nullptr;
    QList<QPointer<HttpConnection>> m_connections;
};

class HttpConnection : public QObject {
    Q_OBJECT
public:
    HttpConnection(QTcpSocket *socket, HttpHandler *handler, int idleTimeoutMs, QObject *parent);

    void sendResponse(const HttpResponse &response);
    void sendUnframed(int status, const HeaderList &headers, const QByteArray &body, bool keepOpen);
    void sendEndless(int status, const HeaderList &headers, const QByteArray &piece, int intervalMs);
    void drop(bool reset);
    void closeNow();

private:
    enum class Parse { Incomplete, Done, Error };
    void onReadyRead();
    void processBuffer();
    Parse parseRequest(HttpRequest &request, int &consumed, int &errorStatus);
    void writeAndFinish(const QByteArray &bytes, bool closeAfter);
    void restartIdleTimer();

    QTcpSocket *m_socket;
    HttpHandler *m_handler;
    QTimer *m_idleTimer;
    QByteArray m_buffer;
    bool m_busy = false;     // a request is being answered
    bool m_closing = false;  // no more requests will be read
    bool m_keepAlive = true; // of the request being answered
    bool m_head = false;     // the request being answered is a HEAD
    int m_idleTimeoutMs;
};

QByteArray reasonPhrase(int status);

} // namespace velsim
