#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>

#include <functional>
#include <memory>
#include <optional>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace velsim {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// One parsed request. Header names and the body are kept exactly as they arrived so
// tests can assert the bytes a client sent.
struct HttpRequest {
    QByteArray method;
    QByteArray target;  // request-target as sent, path plus query
    QByteArray path;    // target without the query
    QByteArray query;   // text after '?', without it
    QByteArray version; // "HTTP/1.1", "HTTP/1.0" or "HTTP/2"
    bool tls = false;   // arrived over https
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

// A connection that answers requests: HTTP/1.1 answers one at a time, HTTP/2 one per
// stream (the stream id tells which).
class ExchangeTarget : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void sendResponse(qint32 stream, const HttpResponse &response) = 0;
    virtual void sendUnframed(qint32 stream, int status, const HeaderList &headers, const QByteArray &body,
                              bool keepOpen) = 0;
    // A body without end; only the plain HTTP/1.1 connection of a LAN unit streams one,
    // any other connection drops the request instead.
    virtual void sendEndless(qint32 stream, int status, const HeaderList &headers, const QByteArray &piece,
                             int intervalMs) {
        drop(stream, false);
    }
    virtual void drop(qint32 stream, bool reset) = 0;
    // Ends the request as one never processed; without HTTP/2 the connection closes.
    virtual void refuse(qint32 stream, bool goaway) { drop(stream, false); }
    virtual bool isStreamOpen(qint32 stream) const = 0;
    virtual void closeNow() = 0;

protected:
    // Takes the socket over: the connection ends when the socket does, or when the idle
    // timer runs out.
    void adopt(QTcpSocket *socket, QTimer *idleTimer);
};

// Handle to answer one request, possibly later. All operations are no-ops once the
// request was answered or the client went away.
class HttpExchange {
public:
    explicit HttpExchange(ExchangeTarget *connection, qint32 stream = 0)
        : m_connection(connection)
        , m_stream(stream) {}

    void respond(const HttpResponse &response);
    // Writes a status line and headers without any length, then the body as it is, the
    // way some embedded servers answer. With keepOpen the connection is left open after
    // the body (the client cannot tell where it ends); otherwise it is closed.
    void respondUnframed(int status, const HeaderList &headers, const QByteArray &body, bool keepOpen);
    // Writes a status line and headers without any length, then `piece` again and again,
    // every intervalMs, until the client goes away: a body without end.
    void respondEndless(int status, const HeaderList &headers, const QByteArray &piece, int intervalMs);
    // Ends the connection without an answer: a FIN, or with reset a TCP RST. Over HTTP/2
    // a reset ends only this request's stream (RST_STREAM); a close ends the connection
    // with a GOAWAY, failing every request still open on it.
    void drop(bool reset);
    // Over HTTP/2: RST_STREAM REFUSED_STREAM, or with goaway a GOAWAY whose last stream id
    // lies below this request's (the connection ends); otherwise a close.
    void refuse(bool goaway);
    bool isOpen() const;

private:
    QPointer<ExchangeTarget> m_connection;
    qint32 m_stream;
    bool m_done = false;
};

// What an https server presents: its certificate chain and key, and the protocols it
// offers in the TLS handshake (ALPN), most preferred first.
struct TlsSettings {
    QList<QSslCertificate> certificateChain;
    QSslKey privateKey;
    QList<QByteArray> protocols{"h2", "http/1.1"};

    // Reads PEM files; false with a reason when they cannot be used.
    static std::optional<TlsSettings> fromFiles(const QString &certificateFile, const QString &keyFile,
                                                QString *error);
};

using HttpHandler = std::function<void(const HttpRequest &, std::shared_ptr<HttpExchange>)>;

// A small HTTP/1.1 server over QTcpServer: keep-alive, Content-Length and chunked
// request bodies, one request at a time per connection (pipelined requests wait).
// Its own server gives full control over the bytes on the wire: unframed replies,
// connections left open, dropped or reset connections. With TLS settings it serves
// https over QSslServer, and HTTP/2 (nghttp2) to clients that choose "h2" by ALPN.
class HttpServer : public QObject {
    Q_OBJECT
public:
    explicit HttpServer(HttpHandler handler, QObject *parent = nullptr);
    ~HttpServer() override;

    // Takes effect at the next listen().
    void setTls(std::optional<TlsSettings> tls) { m_tls = std::move(tls); }
    bool isTls() const { return m_tls.has_value(); }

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
    std::optional<TlsSettings> m_tls;
    QTcpServer *m_server = nullptr;
    QList<QPointer<ExchangeTarget>> m_connections;
};

class HttpConnection : public ExchangeTarget {
    Q_OBJECT
public:
    HttpConnection(QTcpSocket *socket, HttpHandler *handler, int idleTimeoutMs, QObject *parent);

    void sendResponse(qint32 stream, const HttpResponse &response) override;
    void sendUnframed(qint32 stream, int status, const HeaderList &headers, const QByteArray &body,
                      bool keepOpen) override;
    void sendEndless(qint32 stream, int status, const HeaderList &headers, const QByteArray &piece,
                     int intervalMs) override;
    void drop(qint32 stream, bool reset) override;
    bool isStreamOpen(qint32) const override { return !m_closing; }
    void closeNow() override;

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
