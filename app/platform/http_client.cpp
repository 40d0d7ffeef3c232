#include "platform/http_client.h"

#include <algorithm>

#include "exceptions/exceptions.h"
#include "platform/abort_at_deadline.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <coroutine>
#include <vector>

Q_LOGGING_CATEGORY(lcHttp, "vel.http", QtInfoMsg)

namespace {

// Resumes the awaiting coroutine at the reply's next sign of life. Resuming from within
// the reply's signal is safe because replies are only ever released with deleteLater().
class ReplyEvent {
public:
    enum class Wake { OnFinished, OnAnyActivity };

    ReplyEvent(QNetworkReply *reply, Wake wake)
        : m_reply(reply)
        , m_wake(wake) {}

    bool await_ready() const noexcept { return !m_reply || m_reply->isFinished(); }

    void await_suspend(std::coroutine_handle<> awaiting) {
        auto resume = [this, awaiting] {
            for (const auto &c : m_connections)
                QObject::disconnect(c);
            awaiting.resume();
        };
        QNetworkReply *reply = m_reply.data();
        m_connections.push_back(QObject::connect(reply, &QNetworkReply::finished, reply, resume));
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
    QPointer<QNetworkReply> &reply;
    ~ReplyReleaser() {
        if (reply)
            reply->deleteLater();
    }
};

int portOf(const QUrl &url) {
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

SocketException abortedConnection(const QUrl &url) {
    return SocketException(QStringLiteral("Software caused connection abort"), url.host(), portOf(url));
}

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

[[noreturn]] void throwTransportFailure(const QNetworkReply &reply, const QUrl &url) {
    const QString qtText = reply.errorString();
    qCDebug(lcHttp).noquote() << "failed:" << url.toDisplayString(QUrl::RemoveUserInfo) << reply.error()
                              << qtText;
    if (const auto osText = osErrorTextFor(reply.error(), qtText))
        throw SocketException(*osText, url.host(), portOf(url));
    switch (reply.error()) {
    case QNetworkReply::SslHandshakeFailedError:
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

// Qt 6.4 may finish a reply without an error although the peer closed the connection
// before the promised content-length arrived; such a body is incomplete.
bool bodyShorterThanPromised(const QNetworkReply &reply, qint64 received) {
    const QByteArray encoding = reply.rawHeader("content-encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return false; // Qt hands out the decoded body; its length differs from the header
    bool ok = false;
    const qint64 promised = reply.rawHeader("content-length").trimmed().toLongLong(&ok);
    return ok && received < promised;
}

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
            if (m_aborted)
                co_return std::nullopt;
            if (!m_reply)
                throw abortedConnection(m_url);
            if (m_reply->bytesAvailable() > 0) {
                QByteArray piece = m_reply->readAll();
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
        m_aborted = true;
        if (m_reply) {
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

NetworkHttpClient::NetworkHttpClient(QNetworkAccessManager *manager, int ownManagers) {
    if (!manager) {
        for (int i = 0; i < std::max(1, ownManagers); ++i)
            m_ownManagers.push_back(std::make_unique<QNetworkAccessManager>());
        manager = m_ownManagers.front().get();
    }
    m_manager = manager;
}

QNetworkAccessManager *NetworkHttpClient::nextManager() {
    if (m_ownManagers.size() < 2)
        return m_manager;
    QNetworkAccessManager *manager = m_ownManagers[m_nextManager].get();
    m_nextManager = (m_nextManager + 1) % m_ownManagers.size();
    return manager;
}

NetworkHttpClient::~NetworkHttpClient() = default;

QNetworkReply *NetworkHttpClient::start(const QByteArray &method, const QUrl &url, const HttpHeaders &headers,
                                        const std::optional<QByteArray> &body, HttpRequestOptions options) {
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    if (options.inactivityTimeout.count() > 0)
        request.setTransferTimeout(int(options.inactivityTimeout.count()));

    qCDebug(lcHttp).noquote() << method << url.toDisplayString(QUrl::RemoveUserInfo)
                              << (body ? QStringLiteral("(%1 bytes)").arg(body->size())
                                       : QStringLiteral("(no body)"));
    QNetworkAccessManager *manager = nextManager();
    if (method == "GET" && !body)
        return manager->get(request);
    // post() sends "Content-Length: 0" for a POST without body, but it also invents
    // "application/x-www-form-urlencoded" for a body without content-type; a custom POST
    // sends such a body with its length and without the invented field.
    if (method == "POST" && (!body || !httpHeaderValue(headers, "content-type").isNull()))
        return manager->post(request, body.value_or(QByteArray()));
    return body ? manager->sendCustomRequest(request, method, *body)
                : manager->sendCustomRequest(request, method);
}

QCoro::Task<HttpReply> NetworkHttpClient::doSend(QByteArray method, QUrl url, HttpHeaders headers,
                                                 std::optional<QByteArray> body, HttpRequestOptions options) {
    if (!m_manager)
        throw abortedConnection(url);
    QPointer<QNetworkReply> reply = start(method, url, headers, body, options);
    ReplyReleaser release{reply};

    const AbortAtDeadline deadline(options.deadline, [reply] {
        if (reply)
            reply->abort();
    });
    const bool bounded = options.maximumBodyBytes > 0;
    while (reply && !reply->isFinished()) {
        if (bounded && reply->bytesAvailable() > options.maximumBodyBytes) {
            qCWarning(lcHttp).noquote() << "reply of" << url.host() << "is larger than"
                                        << options.maximumBodyBytes << "bytes; connection closed";
            reply->abort();
            throw abortedConnection(url);
        }
        co_await ReplyEvent(reply.data(),
                            bounded ? ReplyEvent::Wake::OnAnyActivity : ReplyEvent::Wake::OnFinished);
    }
    if (deadline.passed()) {
        qCWarning(lcHttp).noquote() << "reply of" << url.host()
                                    << "has not ended by the deadline; connection closed";
        throw abortedConnection(url);
    }
    if (!reply)
        throw abortedConnection(url);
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

    while (reply && !reply->isFinished() && !hasStatus(*reply))
        co_await ReplyEvent(reply.data(), ReplyEvent::Wake::OnAnyActivity);
    if (!reply)
        throw abortedConnection(url);
    if (reply->isFinished() && !isAnswer(*reply))
        throwTransportFailure(*reply, url);

    auto stream = std::make_unique<NetworkHttpStream>(reply.data(), url);
    reply.clear(); // the stream owns it now
    qCDebug(lcHttp).noquote() << "stream status" << stream->statusCode();
    co_return stream;
}
