#pragma once

#include "platform/http_reply.h"
#include "platform/net_failure.h"

#include <QCoroTask>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class Http2Transport;

Q_DECLARE_LOGGING_CATEGORY(lcHttp)

// Per-request options. The cloud calls use none of them: they end after the client's
// request time-out.
struct HttpRequestOptions {
    // Abort when no byte moves for this long (0 = the client's request time-out). The
    // failure then reads "Software caused connection abort", as for any aborted connection.
    std::chrono::milliseconds inactivityTimeout{0};
    // Of send(): abort when the body grows past this many bytes, or when the reply has not
    // ended by the deadline (0 = no limit). Fails with "Software caused connection abort".
    qint64 maximumBodyBytes = 0;
    std::chrono::milliseconds deadline{0};
};

// A GET whose body is read piece by piece as it arrives. Units on the LAN may keep the
// connection open after their JSON, so the reader stops when it has what it needs and
// abandons the rest; destroying the stream (or abort()) closes the connection at once.
class HttpStream {
public:
    virtual ~HttpStream() = default;

    virtual int statusCode() const = 0;
    virtual const HttpHeaders &headers() const = 0;
    virtual const QUrl &url() const = 0;
    // The path as "Http Status Code" messages name it: the URL's path unless the caller
    // set another text (requests to a unit on the LAN name the unit's address first).
    QString path() const { return m_messagePath ? *m_messagePath : url().path(); }
    void setMessagePath(QString path) { m_messagePath = std::move(path); }

    // The next piece of the body as it arrived, or nullopt once the body has ended or the
    // stream was aborted. Throws SocketException when the connection fails before the end.
    virtual QCoro::Task<std::optional<QByteArray>> nextPiece() = 0;
    // Stops reading and closes the connection; a waiting nextPiece() then gives nullopt.
    virtual void abort() = 0;

private:
    std::optional<QString> m_messagePath;
};

// The app's HTTP client. All requests of both cloud clients and of the LAN pairing go
// through one instance, so one connection pool and one TLS configuration serve them.
//
// Requests:
//  - header names are sent exactly as given (lower case for this app's services); Qt adds
//    its own fields (host, connection, accept-encoding, accept-language, user-agent and
//    content-length where a body, or an empty POST, needs it) but never a content-type;
//  - no body means none at all: a POST without body sends "Content-Length: 0";
//  - certificates are always checked; cookies are neither stored nor sent; redirects are
//    not followed but handed back as the 3xx reply they are, so a bearer token never
//    travels to another host;
//  - Qt itself sends a request once more on a new connection when the first connection
//    closes before any byte of the reply arrived (a stale keep-alive connection looks
//    the same); it does so for a GET only. A request with a body (every POST) is sent
//    once: the server may have acted on it already, so the failure reaches the caller
//    as a connection reset instead;
//    (The own HTTP/2 transport, see NetworkHttpClient, sends no request twice, a GET
//    neither: a request whose connection ends before the answer fails as a reset.)
//  - https with HTTP/2 where the server offers it (ALPN), HTTP/1.1 otherwise; a refused
//    server certificate throws CertificateException.
// Failures:
//  - HTTP statuses (4xx/5xx) are no failures: the reply comes back with its status;
//  - a connection failure throws SocketException with the OS error text (table in
//    net_failure.h); other transport failures throw HttpClientException.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    // Sends one request and reads the whole reply.
    QCoro::Task<HttpReply> send(QByteArray method, QUrl url, HttpHeaders headers,
                                std::optional<QByteArray> body = std::nullopt,
                                HttpRequestOptions options = {}) {
        return doSend(std::move(method), std::move(url), std::move(headers), std::move(body), options);
    }

    // Sends a GET and completes once the reply's status and headers have arrived.
    QCoro::Task<std::unique_ptr<HttpStream>> openStream(QUrl url, HttpHeaders headers,
                                                        HttpRequestOptions options = {}) {
        return doOpenStream(std::move(url), std::move(headers), options);
    }

protected:
    virtual QCoro::Task<HttpReply> doSend(QByteArray method, QUrl url, HttpHeaders headers,
                                          std::optional<QByteArray> body, HttpRequestOptions options) = 0;
    virtual QCoro::Task<std::unique_ptr<HttpStream>> doOpenStream(QUrl url, HttpHeaders headers,
                                                                  HttpRequestOptions options) = 0;
};

// Throws the failure of a request that Qt's network layer (or the HTTP/2 transport, in
// the same terms) ended with `error` and the text `qtText`: a SocketException for a
// connection failure (net_failure.h), CertificateException when the server's certificate
// was refused for `certificateErrors`, HttpClientException otherwise.
[[noreturn]] void throwHttpFailure(QNetworkReply::NetworkError error, const QString &qtText,
                                   const QStringList &certificateErrors, const QUrl &url);

// HttpClient over one QNetworkAccessManager, on the thread that creates it. With the
// HTTP/2 transport on, whole-body https requests go over Http2Transport instead (its own
// sockets without Nagle's delay) while the server speaks HTTP/2; streams, http:// and
// servers that pick HTTP/1.1 stay with Qt's stack.
class NetworkHttpClient : public HttpClient {
public:
    // Qt 6.4 opens at most six HTTP/1.1 connections per host and manager, with no way to
    // raise that; loading a long unit list fires far more requests at once. The app's
    // client therefore spreads its requests over this many managers of its own.
    static constexpr int appManagerCount = 8;

    // Uses the given manager (not owned), or creates `ownManagers` managers of its own
    // when none is given and hands requests to them in turn.
    explicit NetworkHttpClient(QNetworkAccessManager *manager = nullptr, int ownManagers = 1);
    ~NetworkHttpClient() override;

    QNetworkAccessManager *manager() const { return m_manager; }

    // A request without a time-out of its own fails when no byte moves for this long: a
    // SocketException "Connection timed out", the connection failure that means no
    // internet connection. 0 turns it off.
    static constexpr std::chrono::milliseconds defaultRequestTimeout{30000};
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_requestTimeout = timeout; }

    // Whether https requests go over the HTTP/2 transport. New clients take the process's
    // default: VEL_HTTP2_TRANSPORT ("on"/"off", on when unset) unless the app's setting
    // replaced it with setHttp2TransportDefault().
    void setHttp2Transport(bool on);
    static void setHttp2TransportDefault(bool on);
    static bool http2TransportDefault();
    Http2Transport *http2Transport() const { return m_http2.get(); }

protected:
    QCoro::Task<HttpReply> doSend(QByteArray method, QUrl url, HttpHeaders headers,
                                  std::optional<QByteArray> body, HttpRequestOptions options) override;
    QCoro::Task<std::unique_ptr<HttpStream>> doOpenStream(QUrl url, HttpHeaders headers,
                                                          HttpRequestOptions options) override;

private:
    QNetworkReply *start(const QByteArray &method, const QUrl &url, const HttpHeaders &headers,
                         const std::optional<QByteArray> &body, HttpRequestOptions options);

    // Whether the reply ended by the client's own request time-out.
    bool timedOut(const QNetworkReply &reply, HttpRequestOptions options) const;
    // Of the own managers: the first with room on its connections (six requests, as an
    // HTTP/1.1 manager opens six connections; a hundred once the host answered over
    // HTTP/2, which multiplexes them on one), else the least busy. Single requests so
    // stay on one warm connection (one TLS handshake, not one per manager), and a burst
    // spreads over as many managers as it needs.
    std::size_t managerFor(const QUrl &url) const;
    void track(std::size_t manager, QNetworkReply *reply, const QUrl &url);

    // Declared before the managers: replies still report to them while those go.
    std::vector<int> m_inFlight;
    QSet<QString> m_multiplexedHosts;
    std::vector<std::unique_ptr<QNetworkAccessManager>> m_ownManagers;
    QPointer<QNetworkAccessManager> m_manager;
    std::chrono::milliseconds m_requestTimeout = defaultRequestTimeout;
    std::unique_ptr<Http2Transport> m_http2;
};
