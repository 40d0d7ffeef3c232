#pragma once

#include "platform/http_client.h"
#include "platform/http_reply.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

// A reply body in the content encoding its server named (zstd, br, gzip, deflate: the
// ones Qt asks for), decoded as Qt hands it out; the body itself for none or "identity";
// nullopt when it does not decode (truncated, corrupt, another encoding).
std::optional<QByteArray> decodeContentEncoding(const QByteArray &encoding, const QByteArray &body);

// HTTP/2 over TLS on sockets of its own, one connection per origin (host:port), for the
// https requests of NetworkHttpClient. Qt 6.4's own HTTP stack never turns Nagle's
// algorithm off on its sockets, so a burst of requests written in two pieces waits for
// the server's (delayed) ACK before the second piece leaves: one round trip more per
// burst. These sockets have LowDelayOption on, and every request started in the same
// event-loop turn goes out in one write.
//
// Behaves like NetworkHttpClient: Qt's TLS configuration of the process (so certificates
// are checked exactly the same way, extra CAs included), the same request fields Qt adds,
// the same failures (SocketException texts, CertificateException), never a request sent
// twice that may have been processed. A request the server says it never processed
// (RST_STREAM REFUSED_STREAM, or a stream above a GOAWAY's last stream id) goes out once
// more, whatever its method; refused again, it fails as a connection reset. When the server picks HTTP/1.1
// (or no protocol) by ALPN, send() gives no reply and the caller sends the request its own way; the origin is
// remembered.
class Http2Transport {
public:
    Http2Transport();
    ~Http2Transport();
    Http2Transport(const Http2Transport &) = delete;
    Http2Transport &operator=(const Http2Transport &) = delete;

    // Whether send() may carry this request: https, to an origin not known to speak HTTP/1.1.
    bool mayCarry(const QUrl &url) const;

    // Sends one request and reads the whole reply; nullopt when the server chose HTTP/1.1
    // in the handshake (nothing was sent). `timeout`: the client's request time-out, used
    // when the options give none (0 = none); failures are those of NetworkHttpClient.
    QCoro::Task<std::optional<HttpReply>> send(QByteArray method, QUrl url, HttpHeaders headers,
                                               std::optional<QByteArray> body,
                                               std::chrono::milliseconds timeout, HttpRequestOptions options);

    // The number of connections open or opening (for tests).
    int connectionCount() const;

    class Connection;
    struct Exchange;

private:
    friend class Connection;
    void forget(Connection *connection);

    QHash<QString, std::shared_ptr<Connection>> m_connections;
    std::vector<std::shared_ptr<Connection>> m_retired; // after a GOAWAY, until they close
    QSet<QString> m_http1Origins;
};
