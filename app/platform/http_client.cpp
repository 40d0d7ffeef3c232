/*
 * Sends HTTP requests through Qt or Http2Transport and turns Qt's signals into coroutine results:
 * a whole reply, or a stream read piece by piece. doSend() offers a request to Http2Transport when
 * that may carry it and otherwise uses start(); doOpenStream() goes straight to start(). Both then
 * wait on ReplyEvent, look at the reply again after waking, and read it or throw. Across a wait
 * the reply is held by QPointer, because it can vanish meanwhile. Error statuses come back as
 * ordinary answers; a request without a usable answer ends in an exception.
 */
#include "platform/http_client.h"

#include <algorithm>

#include "exceptions/exceptions.h"
#include "platform/abort_at_deadline.h"
#include "platform/connection_failures.h"
#include "platform/http2_transport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>

#include <coroutine>
#include <cstring>
#include <vector>

Q_LOGGING_CATEGORY(lcHttp, "vel.http", QtInfoMsg)

int portOf(const QUrl &url) {
    // A port written in the URL wins; without one, https gives 443 and every other scheme 80.
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

SocketException abortedConnection(const QUrl &url) {
    return SocketException(QStringLiteral("Software caused connection abort"), url.host(), portOf(url));
}

SocketException requestTimedOut(const QUrl &url, std::chrono::milliseconds timeout) {
    qCDebug(lcHttp).noquote() << "no answer within" << timeout.count()
                              << "ms:" << url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    return SocketException(QStringLiteral("Connection timed out"), url.host(), portOf(url));
}

namespace {

// Resumes the awaiting coroutine at the reply's next sign of life. Resuming from within
// the reply's signal is safe because replies are only ever released with deleteLater().
class ReplyEvent {
public:
    // OnFinished lets the coroutine sleep while data arrives, enough for reading a whole body at
    // the end. OnAnyActivity also wakes for headers and data, so the waiter must loop and test its
    // condition again.
    enum class Wake { OnFinished, OnAnyActivity };

    ReplyEvent(QNetworkReply *reply, Wake wake)
        : m_reply(reply)
        , m_wake(wake) {}

    // A reply that is gone or already finished will not emit finished() again; suspending on it
    // could sleep forever.
    bool await_ready() const noexcept { return !m_reply || m_reply->isFinished(); }

    void await_suspend(std::coroutine_handle<> awaiting) {
        auto resume = [this, awaiting] {
            // Disconnecting first makes one wait resume its coroutine once, even when readyRead
            // and finished follow each other. Resuming ends the co_await expression and with it
            // this awaiter, so no member may be touched after resume().
            for (const auto &c : m_connections)
                QObject::disconnect(c);
            awaiting.resume();
        };
        QNetworkReply *reply = m_reply.data();
        m_connections.push_back(QObject::connect(reply, &QNetworkReply::finished, reply, resume));
        // A reply deleted while awaited, for instance along with its manager, may never emit
        // finished(). QPointers to it are already null when destroyed() is emitted, so the resumed
        // code sees a null reply.
        m_connections.push_back(QObject::connect(reply, &QObject::destroyed, reply, resume));
        if (m_wake == Wake::OnAnyActivity) {
            m_connections.push_back(QObject::connect(reply, &QNetworkReply::readyRead, reply, resume));
            m_connections.push_back(QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, resume));
        }
    }

    void await_resume() const noexcept {}

private:
    QPointer<QNetworkReply> m_reply;
    Wake m_wake;
    std::vector<QMetaObject::Connection> m_connections;
};

// Releases a reply at the end of a scope, unless someone else already did.
struct ReplyReleaser {
    // A reference, not a copy: doOpenStream() clears the caller's pointer to hand the reply on,
    // and the destructor then finds null and leaves it alone.
    QPointer<QNetworkReply> &reply;
    ~ReplyReleaser() {
        if (reply)
            reply->deleteLater();
    }
};

// Gives 0 while no status has arrived, since an invalid QVariant converts to 0; hasStatus() tells
// that case apart.
int statusOf(const QNetworkReply &reply) {
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

bool hasStatus(const QNetworkReply &reply) {
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

HttpHeaders headersOf(const QNetworkReply &reply) {
    HttpHeaders headers;
    for (const auto &pair : reply.rawHeaderPairs())
        headers.append({pair.first, pair.second});
    return headers;
}

// A finished reply that carries a usable HTTP answer (possibly an error status).
bool isAnswer(const QNetworkReply &reply) {
    return reply.error() == QNetworkReply::NoError || (isHttpStatusError(reply.error()) && hasStatus(reply));
}

// A request body that can be read once only. Qt sends a request again on a new
// connection when the first one closes before any reply byte (a stale keep-alive
// connection looks the same); it has to read the body again for that, which this
// device refuses, so the reply fails with ContentReSendError instead. A command must
// not reach the unit twice because a connection broke after the service had it.
class SendOnceBody final : public QIODevice {
public:
    explicit SendOnceBody(QByteArray bytes)
        : m_bytes(std::move(bytes)) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    // QIODevice may read ahead into its own buffer, so both parts count. If it fetched all of 10
    // bytes and handed out 4, m_read is 10 and the sum is 0 + 6 = 6. atEnd() waits for that buffer
    // to empty for the same reason.
    qint64 bytesAvailable() const override { return m_bytes.size() - m_read + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return m_read >= m_bytes.size() && QIODevice::bytesAvailable() == 0; }

protected:
    qint64 readData(char *data, qint64 maxSize) override {
        // Clamped to what is left: with 10 bytes, m_read at 8 and maxSize 4, it copies 2.
        const qint64 count = std::min<qint64>(maxSize, m_bytes.size() - m_read);
        std::memcpy(data, m_bytes.constData() + m_read, size_t(count));
        m_read += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_read = 0;
};

// Set on a reply whose peer certificate failed the check: the errors' texts.
constexpr const char *certificateErrorsProperty = "velCertificateErrors";

[[noreturn]] void throwTransportFailure(const QNetworkReply &reply, const QUrl &url) {
    // An error of the kind Qt raises for HTTP statuses, but no status arrived: the request
    // ended without an answer (an HTTP/2 stream reset by the server, or a request Qt was
    // not allowed to send again after its connection closed). For the user that is the
    // same as a connection reset before the reply.
    if (isHttpStatusError(reply.error()) && !hasStatus(reply)) {
        qCDebug(lcHttp).noquote() << "failed:" << url.toDisplayString(QUrl::RemoveUserInfo) << reply.error()
                                  << reply.errorString();
        throw SocketException(connectionResetText(), url.host(), portOf(url));
    }
    // The property is set by the sslErrors handler in start(); on a reply without it the list is
    // empty.
    throwHttpFailure(reply.error(), reply.errorString(),
                     reply.property(certificateErrorsProperty).toStringList(), url);
}

} // namespace

// The order of the tests decides the exception: an error with an operating system text becomes a
// SocketException, and only the rest reaches the switch. Every branch there throws, as
// [[noreturn]] requires.
[[noreturn]] void throwHttpFailure(QNetworkReply::NetworkError error, const QString &qtText,
                                   const QStringList &certificateErrors, const QUrl &url) {
    qCDebug(lcHttp).noquote() << "failed:" << url.toDisplayString(QUrl::RemoveUserInfo) << error << qtText;
    if (const auto osText = osErrorTextFor(error, qtText))
        throw SocketException(*osText, url.host(), portOf(url));
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
        // A handshake can also fail without a certificate error, for example when no common
        // protocol version is found; only recorded certificate texts make it a
        // CertificateException.
        if (!certificateErrors.isEmpty())
            throw CertificateException(qtText + QStringLiteral(": ") + certificateErrors.join(u"; "));
        throw HttpClientException(
            QStringLiteral("Die sichere Verbindung zum Server konnte nicht hergestellt werden."), qtText);
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
        throw HttpClientException(QStringLiteral("Die Adresse wird nicht unterstützt: %1")
                                      .arg(url.toDisplayString(QUrl::RemoveUserInfo)),
                                  qtText);
    default:
        throw HttpClientException(QStringLiteral("Die Antwort des Servers ist ungültig."), qtText);
    }
}

namespace {

// Qt 6.4 may finish a reply without an error although the peer closed the connection
// before the promised content-length arrived; such a body is incomplete.
bool bodyShorterThanPromised(const QNetworkReply &reply, qint64 received) {
    const QByteArray encoding = reply.rawHeader("content-encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return false; // Qt hands out the decoded body; its length differs from the header
    bool ok = false;
    // A missing or unreadable content-length leaves ok false, and the body counts as complete. 600
    // bytes received of 1000 promised is short; 1000 of 1000 is not.
    const qint64 promised = reply.rawHeader("content-length").trimmed().toLongLong(&ok);
    return ok && received < promised;
}

// Owns a reply and hands out its body in pieces. Status and headers are copied at construction, so
// they stay readable after the reply is gone.
class NetworkHttpStream final : public HttpStream {
public:
    NetworkHttpStream(QNetworkReply *reply, QUrl url)
        : m_reply(reply)
        , m_url(std::move(url))
        , m_status(statusOf(*reply))
        , m_headers(headersOf(*reply)) {}

    ~NetworkHttpStream() override { abort(); }

    int statusCode() const override { return m_status; }
    const HttpHeaders &headers() const override { return m_headers; }
    const QUrl &url() const override { return m_url; }

    QCoro::Task<std::optional<QByteArray>> nextPiece() override {
        for (;;) {
            // Tested before the null check: abort() gets the reply deleted, and a reader must then
            // see a quiet end, not a broken connection.
            if (m_aborted)
                co_return std::nullopt;
            if (!m_reply)
                throw abortedConnection(m_url);
            // Buffered data comes before the finished test, so a reply that has ended with bytes
            // unread delivers them first; its end or failure shows on a later call.
            if (m_reply->bytesAvailable() > 0) {
                QByteArray piece = m_reply->readAll();
                // Summed over all pieces because the length check at the end concerns the whole
                // body: 400 and 200 bytes against a promised 1000 fail there.
                m_received += piece.size();
                co_return piece;
            }
            if (m_reply->isFinished()) {
                if (!isAnswer(*m_reply))
                    throwTransportFailure(*m_reply, m_url);
                if (bodyShorterThanPromised(*m_reply, m_received))
                    throw SocketException(connectionResetText(), m_url.host(), portOf(m_url));
                qCDebug(lcHttp).noquote() << "stream ended:" << m_received << "bytes";
                co_return std::nullopt;
            }
            co_await ReplyEvent(m_reply.data(), ReplyEvent::Wake::OnAnyActivity);
        }
    }

    void abort() override {
        if (m_aborted)
            return;
        // Set first, because reply->abort() can emit finished() and run the waiting reader inside
        // this call. It also makes a second abort(), such as the destructor's, a no-op.
        m_aborted = true;
        if (m_reply) {
            // The resumed reader may destroy this stream while reply->abort() is still running,
            // hence the local pointer and no member access after that call. deleteLater() only
            // queues the deletion, so the reply outlives the call.
            QNetworkReply *reply = m_reply.data();
            if (!reply->isFinished())
                qCDebug(lcHttp).noquote() << "stream abandoned after" << m_received << "bytes";
            reply->deleteLater();
            // May resume a reader waiting in nextPiece(), which then sees m_aborted.
            reply->abort();
        }
    }

private:
    QPointer<QNetworkReply> m_reply;
    QUrl m_url;
    int m_status;
    HttpHeaders m_headers;
    qint64 m_received = 0;
    bool m_aborted = false;
};

} // namespace

// With a manager passed in, m_ownManagers and m_inFlight stay empty and start() uses that one.
// Otherwise at least one is created, even for ownManagers of 0 or less, and the first doubles as
// m_manager.
NetworkHttpClient::NetworkHttpClient(QNetworkAccessManager *manager, int ownManagers) {
    if (!manager) {
        for (int i = 0; i < std::max(1, ownManagers); ++i)
            m_ownManagers.push_back(std::make_unique<QNetworkAccessManager>());
        manager = m_ownManagers.front().get();
        m_inFlight.assign(m_ownManagers.size(), 0);
    }
    m_manager = manager;
    setHttp2Transport(http2TransportDefault());
}

namespace {
std::optional<bool> &http2DefaultOverride() {
    // nullopt means that the setter has not been called, which leaves the choice to the
    // environment variable.
    static std::optional<bool> value;
    return value;
}
} // namespace

// Affects clients constructed afterwards; an existing one keeps its setting until its own
// setHttp2Transport() is called.
void NetworkHttpClient::setHttp2TransportDefault(bool on) {
    http2DefaultOverride() = on;
}

bool NetworkHttpClient::http2TransportDefault() {
    if (const auto &set = http2DefaultOverride())
        return *set;
    // Unset reads as an empty string and gives true; "OFF" with spaces around it is trimmed and
    // lowered and gives false; "0" still gives true.
    return qEnvironmentVariable("VEL_HTTP2_TRANSPORT").trimmed().toLower() != QLatin1String("off");
}

void NetworkHttpClient::setHttp2Transport(bool on) {
    if (on && !m_http2)
        m_http2 = std::make_unique<Http2Transport>();
    else if (!on)
        m_http2.reset();
}

// Picks the first manager with room, so requests gather on the earliest ones. The counts cover all
// hosts of a manager; only the limit depends on this URL's host. With counts {6, 2}, a host not
// known to multiplex gets index 1, a multiplexed one index 0. When all are full the lowest count
// wins, the first on a tie: {8, 7, 7} gives 1.
std::size_t NetworkHttpClient::managerFor(const QUrl &url) const {
    const int room = m_multiplexedHosts.contains(url.authority()) ? 100 : 6;
    std::size_t leastBusy = 0;
    for (std::size_t i = 0; i < m_inFlight.size(); ++i) {
        if (m_inFlight[i] < room)
            return i;
        if (m_inFlight[i] < m_inFlight[leastBusy])
            leastBusy = i;
    }
    return leastBusy;
}

void NetworkHttpClient::track(std::size_t manager, QNetworkReply *reply, const QUrl &url) {
    ++m_inFlight[manager];
    // The manager is the context object, so the connection ends with it. Whether HTTP/2 was used
    // is learned here, so a host's first requests are placed with the lower limit.
    QObject::connect(reply, &QNetworkReply::finished, m_ownManagers[manager].get(),
                     [this, manager, reply, url] {
                         --m_inFlight[manager];
                         if (reply->attribute(QNetworkRequest::Http2WasUsedAttribute).toBool())
                             m_multiplexedHosts.insert(url.authority());
                     });
}

NetworkHttpClient::~NetworkHttpClient() = default;

// True only when the client's own time-out was in force: a cancelled reply with an
// inactivityTimeout of 5000 ms gives false and is reported by throwTransportFailure() instead.
bool NetworkHttpClient::timedOut(const QNetworkReply &reply, HttpRequestOptions options) const {
    // Nothing else aborts a reply the client still holds: a cancelled one is the time-out's.
    return reply.error() == QNetworkReply::OperationCanceledError && options.inactivityTimeout.count() == 0 &&
           m_requestTimeout.count() > 0;
}

QNetworkReply *NetworkHttpClient::start(const QByteArray &method, const QUrl &url, const HttpHeaders &headers,
                                        const std::optional<QByteArray> &body, HttpRequestOptions options) {
    QNetworkRequest request(url);
    // setRawHeader() replaces an earlier value, so of two fields with the same name the last one
    // is sent.
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // Redirects go back to the caller as answers, and the manager's cookie jar is neither read nor
    // filled.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // The request's own value beats the client's: 5000 over 30000 gives 5000, 0 gives 30000. If
    // both are 0, no transfer time-out is set.
    const std::chrono::milliseconds timeout =
        options.inactivityTimeout.count() > 0 ? options.inactivityTimeout : m_requestTimeout;
    if (timeout.count() > 0)
        request.setTransferTimeout(int(timeout.count()));

    qCDebug(lcHttp).noquote() << method << url.toDisplayString(QUrl::RemoveUserInfo)
                              << (body ? QStringLiteral("(%1 bytes)").arg(body->size())
                                       : QStringLiteral("(no body)"));
    // With one manager there is nothing to choose or count: index stays 0 and track() is skipped
    // below.
    const std::size_t index = m_ownManagers.size() > 1 ? managerFor(url) : 0;
    QNetworkAccessManager *manager = m_ownManagers.size() > 1 ? m_ownManagers[index].get() : m_manager.data();
    QNetworkReply *reply = nullptr;
    if (method == "GET" && !body) {
        reply = manager->get(request);
    } else if (body || method == "POST") {
        // Sent once only (SendOnceBody). A POST without body still says "Content-Length: 0";
        // a custom request never gets the "application/x-www-form-urlencoded" that post()
        // invents for a body without content-type.
        auto *device = new SendOnceBody(body.value_or(QByteArray()));
        // Unbuffered upload needs the length up front. Buffering would give Qt a copy of the body
        // to send again, which SendOnceBody exists to prevent. Both settings must precede
        // sendCustomRequest(), which takes the request as it is then.
        request.setHeader(QNetworkRequest::ContentLengthHeader, device->bytesAvailable());
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        reply = manager->sendCustomRequest(request, method, device);
        // Qt reads the device while uploading, so it must live as long as the reply, which now
        // deletes it.
        device->setParent(reply);
    } else {
        reply = manager->sendCustomRequest(request, method);
    }
    // The errors are never ignored: the handshake fails, and the failure names them.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [reply](const QList<QSslError> &errors) {
        QStringList texts;
        for (const QSslError &error : errors)
            texts << error.errorString();
        reply->setProperty(certificateErrorsProperty, texts);
    });
    if (m_ownManagers.size() > 1)
        track(index, reply, url);
    return reply;
}

// Parameters are taken by value so that the coroutine keeps its own copies across suspensions.
QCoro::Task<HttpReply> NetworkHttpClient::doSend(QByteArray method, QUrl url, HttpHeaders headers,
                                                 std::optional<QByteArray> body, HttpRequestOptions options) {
    if (!m_manager)
        throw abortedConnection(url);
    // The deadline and the size limit belong to LAN requests, which are plain http.
    if (m_http2 && m_http2->mayCarry(url) && options.deadline.count() == 0 && options.maximumBodyBytes == 0) {
        // An empty result means that nothing was sent, so going on to start() cannot send the
        // request twice. Failures leave as exceptions and do not reach the second path.
        std::optional<HttpReply> reply =
            co_await m_http2->send(method, url, headers, body, m_requestTimeout, options);
        if (reply)
            co_return std::move(*reply);
    }
    QPointer<QNetworkReply> reply = start(method, url, headers, body, options);
    ReplyReleaser release{reply};

    // Captures a copy of the QPointer, so a reply already gone is skipped. Aborting finishes the
    // reply, which wakes the loop below.
    const AbortAtDeadline deadline(options.deadline, [reply] {
        if (reply)
            reply->abort();
    });
    const bool bounded = options.maximumBodyBytes > 0;
    while (reply && !reply->isFinished()) {
        // Nothing is read before the end, so bytesAvailable() is the size of the body so far. With
        // a limit of 1000, 1000 bytes pass this test and 1001 abort.
        if (bounded && reply->bytesAvailable() > options.maximumBodyBytes) {
            qCWarning(lcHttp).noquote() << "reply of" << url.host() << "is larger than"
                                        << options.maximumBodyBytes << "bytes; connection closed";
            reply->abort();
            throw abortedConnection(url);
        }
        co_await ReplyEvent(reply.data(),
                            bounded ? ReplyEvent::Wake::OnAnyActivity : ReplyEvent::Wake::OnFinished);
    }
    // Must come before timedOut(): a reply aborted at the deadline also carries
    // OperationCanceledError and could be taken for a request time-out.
    if (deadline.passed()) {
        qCWarning(lcHttp).noquote() << "reply of" << url.host()
                                    << "has not ended by the deadline; connection closed";
        throw abortedConnection(url);
    }
    if (!reply)
        throw abortedConnection(url);
    if (timedOut(*reply, options))
        throw requestTimedOut(url, m_requestTimeout);
    if (!isAnswer(*reply))
        throwTransportFailure(*reply, url);

    HttpReply result;
    result.statusCode = statusOf(*reply);
    result.headers = headersOf(*reply);
    result.body = reply->isOpen() ? reply->readAll() : QByteArray();
    result.url = url;
    result.path = url.path();
    if (bodyShorterThanPromised(*reply, result.body.size())) {
        qCDebug(lcHttp).noquote() << "reply body incomplete:" << result.body.size() << "bytes";
        throw SocketException(connectionResetText(), url.host(), portOf(url));
    }
    qCDebug(lcHttp).noquote() << "status" << result.statusCode << "," << result.body.size() << "bytes";
    co_return result;
}

QCoro::Task<std::unique_ptr<HttpStream>> NetworkHttpClient::doOpenStream(QUrl url, HttpHeaders headers,
                                                                         HttpRequestOptions options) {
    if (!m_manager)
        throw abortedConnection(url);
    QPointer<QNetworkReply> reply = start("GET", url, headers, std::nullopt, options);
    ReplyReleaser release{reply};

    // Waits for the status, not for the end, so a body can be streamed while it is still arriving.
    while (reply && !reply->isFinished() && !hasStatus(*reply))
        co_await ReplyEvent(reply.data(), ReplyEvent::Wake::OnAnyActivity);
    if (!reply)
        throw abortedConnection(url);
    // The error counts only once the reply has finished; one still running with a status goes
    // straight to the stream.
    if (reply->isFinished() && timedOut(*reply, options))
        throw requestTimedOut(url, m_requestTimeout);
    if (reply->isFinished() && !isAnswer(*reply))
        throwTransportFailure(*reply, url);

    // The pointer is cleared only after the stream exists: if construction throws, ReplyReleaser
    // still releases the reply.
    auto stream = std::make_unique<NetworkHttpStream>(reply.data(), url);
    reply.clear(); // the stream owns it now
    qCDebug(lcHttp).noquote() << "stream status" << stream->statusCode();
    co_return stream;
}
