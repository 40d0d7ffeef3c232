/*
 * Sends HTTPS requests over HTTP/2, sharing one TLS connection per origin among the requests that
 * run at the same time. send() builds the header fields, hands an Exchange to the origin's
 * Connection and suspends until that exchange is finished. The Connection queues exchanges until
 * the handshake has settled the protocol, then feeds nghttp2 with socket data, and the nghttp2
 * callbacks fill the exchange in. Finishing an exchange resumes send() through the event loop,
 * which checks and decodes the body. A server that does not choose HTTP/2 makes send() return
 * nothing, and its origin is remembered.
 */
#include "platform/http2_transport.h"

#include "exceptions/exceptions.h"
#include "platform/connection_failures.h"

#include <QLocale>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QTimer>

#include <brotli/decode.h>
#include <nghttp2/nghttp2.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <coroutine>
#include <cstring>
#include <map>
#include <vector>

namespace {

// The key of both the connection table and the set of HTTP/1.1 origins, so requests to the same
// host on different ports do not share a connection.
QString originOf(const QUrl &url) {
    return url.host().toLower() + QLatin1Char(':') + QString::number(portOf(url));
}

// The fields Qt's stack adds to every request (Qt 6.4, QNetworkReplyHttpImpl and
// QHttpNetworkConnection), so both transports send the same request.
QByteArray acceptLanguage() {
    // A system locale of de_DE gives "de-DE,en,*", en_US gives "en-US,*" and C gives "en,*":
    // English is added as a second choice unless it is the first already.
    const QString locale = QLocale::system().name().replace(QLatin1Char('_'), QLatin1Char('-'));
    if (locale == QLatin1String("C"))
        return "en,*";
    if (locale.startsWith(QLatin1String("en-")))
        return (locale + QLatin1String(",*")).toLatin1();
    return (locale + QLatin1String(",en,*")).toLatin1();
}

// Qt's socket errors in the terms of its network replies (as Qt's HTTP stack maps them),
// so that both transports fail with the same texts.
QNetworkReply::NetworkError replyErrorFor(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QNetworkReply::ConnectionRefusedError;
    case QAbstractSocket::RemoteHostClosedError:
        return QNetworkReply::RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError:
        return QNetworkReply::HostNotFoundError;
    case QAbstractSocket::SocketTimeoutError:
        return QNetworkReply::TimeoutError;
    case QAbstractSocket::SslHandshakeFailedError:
        return QNetworkReply::SslHandshakeFailedError;
    // The proxy errors are folded into a single reply error; the socket's own error text, passed
    // along separately, still tells them apart.
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionClosedError:
    case QAbstractSocket::ProxyNotFoundError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
    case QAbstractSocket::ProxyAuthenticationRequiredError:
    case QAbstractSocket::ProxyProtocolError:
        return QNetworkReply::ProxyConnectionRefusedError;
    default:
        return QNetworkReply::UnknownNetworkError;
    }
}

// Throws and catches at once to turn the failure into an exception_ptr. It arises in a socket
// signal, where nobody could catch it, and is rethrown later in send().
std::exception_ptr failureOf(QNetworkReply::NetworkError error, const QString &text,
                             const QStringList &certificateErrors, const QUrl &url) {
    try {
        throwHttpFailure(error, text, certificateErrors, url);
    } catch (...) {
        return std::current_exception();
    }
}

// The common failure for a stream or connection that ended without a usable answer, whatever the
// protocol detail behind it.
std::exception_ptr connectionReset(const QUrl &url) {
    return std::make_exception_ptr(SocketException(connectionResetText(), url.host(), portOf(url)));
}

std::optional<QByteArray> inflated(const QByteArray &body) {
    z_stream z{};
    if (inflateInit2(&z, 15 + 32) != Z_OK) // gzip or zlib, told apart by the header
        return std::nullopt;
    QByteArray out;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(body.constData()));
    z.avail_in = uInt(body.size());
    int result = Z_OK;
    char chunk[16384];
    // The whole body is supplied up front, so a call that can make no progress means truncated
    // input: inflate then returns Z_BUF_ERROR, the loop ends and the result is empty. Only
    // Z_STREAM_END, the proper end of the stream, counts as success.
    while (result == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(chunk);
        z.avail_out = sizeof chunk;
        result = inflate(&z, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof chunk - z.avail_out));
    }
    inflateEnd(&z);
    if (result != Z_STREAM_END)
        return std::nullopt;
    return out;
}

std::optional<QByteArray> unbrotlied(const QByteArray &body) {
    BrotliDecoderState *state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    QByteArray out;
    size_t availableIn = size_t(body.size());
    auto *in = reinterpret_cast<const uint8_t *>(body.constData());
    BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
    uint8_t chunk[16384];
    // Goes on just while the decoder has more output than the chunk holds. As all input is there
    // from the start, a request for more input means a truncated body and ends in std::nullopt
    // like a damaged one.
    while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
        size_t availableOut = sizeof chunk;
        uint8_t *next = chunk;
        result = BrotliDecoderDecompressStream(state, &availableIn, &in, &availableOut, &next, nullptr);
        out.append(reinterpret_cast<const char *>(chunk), qsizetype(sizeof chunk - availableOut));
    }
    BrotliDecoderDestroyInstance(state);
    if (result != BROTLI_DECODER_RESULT_SUCCESS)
        return std::nullopt;
    return out;
}

std::optional<QByteArray> unzstded(const QByteArray &body) {
    ZSTD_DStream *stream = ZSTD_createDStream();
    QByteArray out;
    ZSTD_inBuffer in{body.constData(), size_t(body.size()), 0};
    // ZSTD_decompressStream() returns 0 once a frame is complete and flushed, an error code, or a
    // hint of how much input it wants next. Starting from 1 gets the loop going.
    size_t result = 1;
    char chunk[16384];
    while (result != 0 && !ZSTD_isError(result)) {
        ZSTD_outBuffer piece{chunk, sizeof chunk, 0};
        result = ZSTD_decompressStream(stream, &piece, &in);
        out.append(chunk, qsizetype(piece.pos));
        // Free space left in the chunk shows that the decoder has nothing more to hand out. With
        // the input used up as well, another call could not finish the frame, and the nonzero
        // result turns into std::nullopt below.
        if (!ZSTD_isError(result) && result != 0 && in.pos == in.size && piece.pos < piece.size)
            break; // the input ended before the frame did
    }
    ZSTD_freeDStream(stream);
    if (result != 0)
        return std::nullopt;
    return out;
}

} // namespace

// Expects the encoding trimmed and in lower case, as send() passes it. An empty body passes
// through whatever the encoding says, since an answer without content has nothing to decode. A
// list such as "gzip, br" matches no name and gives std::nullopt.
std::optional<QByteArray> decodeContentEncoding(const QByteArray &encoding, const QByteArray &body) {
    if (encoding.isEmpty() || encoding == "identity" || body.isEmpty())
        return body;
    if (encoding == "gzip" || encoding == "x-gzip" || encoding == "deflate")
        return inflated(body);
    if (encoding == "br")
        return unbrotlied(body);
    if (encoding == "zstd")
        return unzstded(body);
    return std::nullopt;
}

// One request on its way: what is sent, what came back, who waits for it.
struct Http2Transport::Exchange {
    QUrl url;
    std::vector<QByteArray> fields; // name, value, name, value, ...
    std::optional<QByteArray> body;
    // Offset of the next body byte to hand to nghttp2. It is not rewound for a second attempt;
    // send() makes a fresh exchange instead.
    qint64 bodySent = 0;
    int32_t streamId = -1;

    // Stays 0 until a final status arrives, which is how a stream that ends without an answer is
    // recognised.
    int status = 0;
    HttpHeaders headers;
    QByteArray received;

    bool done = false;
    bool http1 = false; // the server chose HTTP/1.1: nothing was sent
    // The server said it never processed the request (REFUSED_STREAM, or a stream above a
    // GOAWAY's last id): it may be sent again, whatever its method.
    bool unprocessed = false;
    std::exception_ptr failure;

    QObject context; // for queued calls and the timer
    // No byte moved for idleLimit: the timer runs out, the moves only note the time (a
    // timer restarted for every frame would cost more than the frame).
    QTimer idle;
    std::chrono::milliseconds idleLimit{0};
    std::chrono::steady_clock::time_point lastProgress = std::chrono::steady_clock::now();
    bool ownTimeout = false; // the request's own limit, not the client's time-out
    std::coroutine_handle<> waiter;

    void progress() { lastProgress = std::chrono::steady_clock::now(); }
    // How long is left before the limit passes without progress.
    std::chrono::milliseconds idleLeft() const {
        const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - lastProgress);
        return idleLimit - quiet;
    }
    // Ends the exchange; the waiting coroutine goes on in a later turn of the event loop,
    // never from within nghttp2 or a socket's signal.
    void finish(std::exception_ptr why = nullptr) {
        // The first outcome stands. A stream that ended normally is closed by nghttp2 afterwards,
        // and a timed-out one may still see its connection fail; neither may replace the result or
        // resume the coroutine twice.
        if (done)
            return;
        done = true;
        failure = why;
        idle.stop();
        // Tied to the context object, so the call is dropped if the exchange is destroyed first.
        // The handle is taken out before resuming because the resumed coroutine may run on to its
        // end.
        QMetaObject::invokeMethod(
            &context,
            [this] {
                if (auto h = std::exchange(waiter, {}))
                    h.resume();
            },
            Qt::QueuedConnection);
    }
};

namespace {

// Awaited by send(). An exchange that finished before the wait began, such as one nghttp2 refused
// to submit, does not suspend at all; its queued call then finds no waiter. The outcome is read
// from the exchange itself.
struct ExchangeDone {
    Http2Transport::Exchange &exchange;
    bool await_ready() const noexcept { return exchange.done; }
    void await_suspend(std::coroutine_handle<> h) noexcept { exchange.waiter = h; }
    void await_resume() const noexcept {}
    // A coroutine destroyed while it waits is not resumed any more.
    ~ExchangeDone() { exchange.waiter = {}; }
};

} // namespace

// One TLS connection to an origin with its nghttp2 session.
class Http2Transport::Connection : public std::enable_shared_from_this<Connection> {
public:
    // Only sets the socket up; connecting is left to open(). The handlers call shared_from_this(),
    // which works once a shared_ptr owns the object, and thus not yet in here.
    Connection(Http2Transport *owner, QString origin, const QUrl &url)
        : m_owner(owner)
        , m_origin(std::move(origin))
        , m_url(url)
        , m_socket(new QSslSocket) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // Offered to the server in the TLS handshake (ALPN), in order of preference. onEncrypted()
        // looks at which one was chosen.
        tls.setAllowedNextProtocols({QByteArrayLiteral("h2"), QByteArrayLiteral("http/1.1")});
        m_socket->setSslConfiguration(tls);
        // The errors are never ignored: the handshake fails, and the failure names them.
        QObject::connect(m_socket, &QSslSocket::sslErrors, [this](const QList<QSslError> &errors) {
            for (const QSslError &error : errors)
                m_certificateErrors << error.errorString();
        });
        QObject::connect(m_socket, &QSslSocket::encrypted, [this] {
            // Handling the signal may close the connection and so drop the owner's last reference
            // to it. This copy keeps the object alive until the handler returns; the other
            // handlers that can end in close() do the same.
            auto keep = shared_from_this();
            onEncrypted();
        });
        QObject::connect(m_socket, &QAbstractSocket::errorOccurred,
                         [this](QAbstractSocket::SocketError error) {
                             auto keep = shared_from_this();
                             onSocketError(error);
                         });
        QObject::connect(m_socket, &QAbstractSocket::disconnected, [this] {
            auto keep = shared_from_this();
            close(connectionReset(m_url));
        });
        QObject::connect(m_socket, &QIODevice::readyRead, [this] {
            auto keep = shared_from_this();
            onReadyRead();
        });
        QObject::connect(m_socket, &QIODevice::bytesWritten, [this] {
            // The bytes written cannot be assigned to single streams, so each open one counts as
            // moving. Without this, a long upload would run into its idle limit before the server
            // has answered anything.
            for (const auto &[id, exchange] : m_streams)
                exchange->progress();
        });
        QObject::connect(m_socket, &QAbstractSocket::connected,
                         [this] { m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
    }

    // Called after the first request has been submitted, so that a connection failing at once
    // already has that exchange in its queue and can fail it.
    void open() { m_socket->connectToHostEncrypted(m_url.host(), quint16(portOf(m_url))); }

    ~Connection() {
        failAll(std::make_exception_ptr(abortedConnection(m_url)));
        // Must come before abort(), which emits disconnected: that handler calls
        // shared_from_this(), and this throws while the object is being destroyed.
        QObject::disconnect(m_socket, nullptr, nullptr, nullptr);
        m_socket->abort();
        m_socket->deleteLater();
        if (m_session)
            nghttp2_session_del(m_session);
    }

    bool acceptsRequests() const { return !m_closed && !m_goingAway; }

    void submit(const std::shared_ptr<Exchange> &exchange) {
        // No session means that the handshake is still running. onEncrypted() submits the queued
        // exchanges again once the session exists.
        if (!m_session) {
            m_waiting.push_back(exchange);
            return;
        }
        std::vector<nghttp2_nv> nva;
        for (std::size_t i = 0; i + 1 < exchange->fields.size(); i += 2) {
            const QByteArray &name = exchange->fields[i];
            const QByteArray &value = exchange->fields[i + 1];
            nva.push_back({reinterpret_cast<uint8_t *>(const_cast<char *>(name.constData())),
                           reinterpret_cast<uint8_t *>(const_cast<char *>(value.constData())),
                           size_t(name.size()), size_t(value.size()), NGHTTP2_NV_FLAG_NONE});
        }
        // nghttp2 copies the header fields, but of the body it keeps just this raw pointer. The
        // exchange therefore has to stay in m_streams or m_cancelled until its stream is closed.
        nghttp2_data_provider provider{};
        provider.source.ptr = exchange.get();
        provider.read_callback = &Connection::readBody;
        // Without a provider nghttp2 ends the stream with the header frame. An empty body takes
        // the same path as none.
        const bool hasBody = exchange->body && !exchange->body->isEmpty();
        const int32_t id = nghttp2_submit_request(m_session, nullptr, nva.data(), nva.size(),
                                                  hasBody ? &provider : nullptr, nullptr);
        if (id < 0) {
            exchange->finish(connectionReset(exchange->url));
            return;
        }
        exchange->streamId = id;
        m_streams[id] = exchange;
        // Not flushed right away, so that requests submitted in the same turn of the event loop
        // leave in one write.
        scheduleFlush();
    }

    // Gives up an exchange (its time-out): the server is told to stop (RST_STREAM).
    void cancel(Exchange *exchange) {
        m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(),
                                       [exchange](const auto &e) { return e.get() == exchange; }),
                        m_waiting.end());
        if (!m_session) {
            // Still no handshake after all this time: the next request tries a new connection.
            if (m_waiting.empty())
                close(connectionReset(m_url));
            return;
        }
        // Not found when the stream was closed in the meantime; there is nothing left to stop
        // then. Once moved out of m_streams, the exchange is no longer seen by the callbacks, and
        // data still arriving for it is dropped.
        const auto it = m_streams.find(exchange->streamId);
        if (it == m_streams.end())
            return;
        // Kept until the stream is closed: nghttp2 may still read its body meanwhile.
        m_cancelled[it->first] = it->second;
        m_streams.erase(it);
        nghttp2_submit_rst_stream(m_session, NGHTTP2_FLAG_NONE, exchange->streamId, NGHTTP2_CANCEL);
        scheduleFlush();
    }

private:
    static ssize_t readBody(nghttp2_session *, int32_t, uint8_t *buffer, size_t length, uint32_t *flags,
                            nghttp2_data_source *source, void *) {
        auto *exchange = static_cast<Exchange *>(source->ptr);
        const QByteArray &body = *exchange->body;
        // A body of 40000 bytes read in pieces of up to 16384 goes out as 16384, 16384 and 7232
        // bytes. The last piece carries the EOF flag, which ends the stream on the sending side.
        const auto count = std::min<qint64>(qint64(length), body.size() - exchange->bodySent);
        std::memcpy(buffer, body.constData() + exchange->bodySent, size_t(count));
        exchange->bodySent += count;
        if (exchange->bodySent >= body.size())
            *flags |= NGHTTP2_DATA_FLAG_EOF;
        return ssize_t(count);
    }

    Exchange *exchangeOf(int32_t id) const {
        const auto it = m_streams.find(id);
        return it == m_streams.end() ? nullptr : it->second.get();
    }

    static int onHeader(nghttp2_session *, const nghttp2_frame *frame, const uint8_t *name, size_t nameLength,
                        const uint8_t *value, size_t valueLength, uint8_t, void *user) {
        auto *self = static_cast<Connection *>(user);
        Exchange *exchange = self->exchangeOf(frame->hd.stream_id);
        if (!exchange)
            return 0;
        // Copied, because nghttp2's buffers are valid only during the callback.
        const QByteArray n(reinterpret_cast<const char *>(name), qsizetype(nameLength));
        const QByteArray v(reinterpret_cast<const char *>(value), qsizetype(valueLength));
        // Each answer starts with ":status", so the fields gathered so far are dropped here: after
        // a 103 and a 200, the headers of the 200 remain. Trailers bring no status and are
        // appended to the headers of the answer.
        if (n == ":status") {
            exchange->status = v.toInt();
            if (exchange->status >= 100 && exchange->status < 200) // an interim answer: the final one follows
                exchange->status = 0;
            exchange->headers.clear();
        } else if (!n.startsWith(':')) {
            exchange->headers.append({n, v});
        }
        exchange->progress();
        return 0;
    }

    static int onDataChunk(nghttp2_session *, uint8_t, int32_t id, const uint8_t *data, size_t length,
                           void *user) {
        auto *self = static_cast<Connection *>(user);
        if (Exchange *exchange = self->exchangeOf(id)) {
            // Stored as received, still in its content encoding; send() decodes the whole body at
            // the end.
            exchange->received.append(reinterpret_cast<const char *>(data), qsizetype(length));
            exchange->progress();
        }
        return 0;
    }

    static int onFrame(nghttp2_session *, const nghttp2_frame *frame, void *user) {
        auto *self = static_cast<Connection *>(user);
        if (frame->hd.type == NGHTTP2_GOAWAY) {
            // Streams above its last id are closed by nghttp2 (as refused).
            self->m_goingAway = true;
            // A server may send several GOAWAY frames with falling ids, so the lowest one counts.
            // With a last id of 5, stream 5 may still be answered and stream 7 was not processed.
            self->m_lastStreamId = std::min(self->m_lastStreamId, frame->goaway.last_stream_id);
            return 0;
        }
        const bool ends = (frame->hd.type == NGHTTP2_HEADERS || frame->hd.type == NGHTTP2_DATA) &&
                          (frame->hd.flags & NGHTTP2_FLAG_END_STREAM);
        // nghttp2 reports a frame after its headers or data have been delivered, so the answer is
        // complete at this point. The exchange stays in m_streams until onStreamClose() takes it
        // out.
        if (Exchange *exchange = ends ? self->exchangeOf(frame->hd.stream_id) : nullptr) {
            if (exchange->status == 0)
                exchange->finish(connectionReset(exchange->url));
            else
                exchange->finish();
        }
        return 0;
    }

    static int onStreamClose(nghttp2_session *, int32_t id, uint32_t errorCode, void *user) {
        auto *self = static_cast<Connection *>(user);
        self->m_cancelled.erase(id);
        const auto it = self->m_streams.find(id);
        if (it == self->m_streams.end())
            return 0;
        // A copy of the pointer, since erasing the map entry could otherwise destroy the exchange
        // that is used below.
        const std::shared_ptr<Exchange> exchange = it->second;
        self->m_streams.erase(it);
        // Ended before the answer was complete. Refused, or above a GOAWAY's last stream id:
        // the server never processed it, and it may go out once more. Otherwise it may have
        // reached the server, so it is not sent again; the caller sees a connection reset.
        if (!exchange->done) {
            // Set before finish(), as send() reads it to decide about a second attempt.
            exchange->unprocessed = errorCode == NGHTTP2_REFUSED_STREAM || id > self->m_lastStreamId;
            exchange->finish(connectionReset(exchange->url));
        }
        return 0;
    }

    void onEncrypted() {
        if (m_socket->sslConfiguration().nextNegotiatedProtocol() != QByteArrayLiteral("h2")) {
            // mayCarry() says no for this origin from now on, which spares later requests the
            // failed attempt here.
            m_owner->m_http1Origins.insert(m_origin);
            auto waiting = std::exchange(m_waiting, {});
            for (const auto &exchange : waiting) {
                exchange->http1 = true;
                exchange->finish();
            }
            // Set before disconnecting, so that the disconnected signal finds the connection
            // closed already and close() does nothing. The exchanges have been ended as
            // "HTTP/1.1", not as failures.
            m_closed = true;
            m_socket->disconnectFromHost();
            m_owner->forget(this);
            return;
        }
        nghttp2_session_callbacks *callbacks = nullptr;
        nghttp2_session_callbacks_new(&callbacks);
        nghttp2_session_callbacks_set_on_header_callback(callbacks, &Connection::onHeader);
        nghttp2_session_callbacks_set_on_data_chunk_recv_callback(callbacks, &Connection::onDataChunk);
        nghttp2_session_callbacks_set_on_frame_recv_callback(callbacks, &Connection::onFrame);
        nghttp2_session_callbacks_set_on_stream_close_callback(callbacks, &Connection::onStreamClose);
        nghttp2_session_client_new(&m_session, callbacks, this);
        // The session has made its own copy of the callback table.
        nghttp2_session_callbacks_del(callbacks);
        // Large windows: a big body needs few WINDOW_UPDATE round trips.
        const nghttp2_settings_entry settings[] = {
            {NGHTTP2_SETTINGS_ENABLE_PUSH, 0},
            {NGHTTP2_SETTINGS_INITIAL_WINDOW_SIZE, windowSize},
        };
        // The settings apply to single streams; the window of the connection as a whole (stream 0)
        // is separate and has to be raised by its own call. Without it, all streams together would
        // stay at the protocol's default of 65535 bytes.
        nghttp2_submit_settings(m_session, NGHTTP2_FLAG_NONE, settings, std::size(settings));
        nghttp2_session_set_local_window_size(m_session, NGHTTP2_FLAG_NONE, 0, windowSize);
        // The queue is emptied first, and submit() now finds a session and no longer puts
        // exchanges back. The settings and the queued requests then go out together in the flush
        // below.
        for (const auto &exchange : std::exchange(m_waiting, {}))
            submit(exchange);
        flush();
    }

    void onSocketError(QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError && m_session) {
            close(connectionReset(m_url));
            return;
        }
        // The error text is read here, before close() aborts the socket. The certificate errors
        // were gathered by the sslErrors handler, which runs before the handshake is reported as
        // failed.
        close(failureOf(replyErrorFor(error), m_socket->errorString(), m_certificateErrors, m_url));
    }

    void onReadyRead() {
        const QByteArray data = m_socket->readAll();
        if (!m_session || data.isEmpty())
            return;
        const ssize_t used = nghttp2_session_mem_recv(
            m_session, reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
        if (used < 0) {
            close(connectionReset(m_url));
            return;
        }
        // Reading can leave something to send, such as acknowledgements and window updates. Once
        // the session wants neither to read nor to write, for instance after a GOAWAY when the
        // last stream has ended, the connection has served its purpose.
        flush();
        if (!nghttp2_session_want_read(m_session) && !nghttp2_session_want_write(m_session))
            close(connectionReset(m_url));
    }

    void scheduleFlush() {
        // One flush is queued at a time: ten requests submitted in one turn cause a single one.
        // The weak pointer is needed because the socket, deleted later, can outlive the
        // connection.
        if (m_flushScheduled)
            return;
        m_flushScheduled = true;
        std::weak_ptr<Connection> weak = weak_from_this();
        QMetaObject::invokeMethod(
            m_socket,
            [weak] {
                if (auto self = weak.lock()) {
                    self->m_flushScheduled = false;
                    self->flush();
                }
            },
            Qt::QueuedConnection);
    }

    // Everything nghttp2 has to send, in one write.
    void flush() {
        if (!m_session || m_closed)
            return;
        QByteArray out;
        for (;;) {
            const uint8_t *data = nullptr;
            const ssize_t n = nghttp2_session_mem_send(m_session, &data);
            if (n < 0) {
                close(connectionReset(m_url));
                return;
            }
            if (n == 0)
                break;
            // The pointer nghttp2 returns is valid until the next call, so the piece is copied
            // before the loop goes on.
            out.append(reinterpret_cast<const char *>(data), qsizetype(n));
        }
        if (!out.isEmpty())
            m_socket->write(out);
    }

    void failAll(const std::exception_ptr &why) {
        // Both lists are taken out first, so the connection holds no open exchange any more when
        // the finishing starts. These exchanges are not marked as unprocessed, and send() does not
        // repeat them.
        auto streams = std::exchange(m_streams, {});
        auto waiting = std::exchange(m_waiting, {});
        for (const auto &[id, exchange] : streams)
            exchange->finish(why);
        for (const auto &exchange : waiting)
            exchange->finish(why);
    }

    // The connection is over: every open request fails with `why`; the next one opens a
    // new connection.
    void close(const std::exception_ptr &why) {
        if (m_closed)
            return;
        // Set first because abort() emits disconnected, which leads back into this method.
        // forget() comes last: it may drop the owner's reference, and the caller must hold one of
        // its own until it returns.
        m_closed = true;
        failAll(why);
        m_socket->abort();
        m_owner->forget(this);
    }

    static constexpr uint32_t windowSize = 16 * 1024 * 1024;

    Http2Transport *m_owner;
    QString m_origin;
    QUrl m_url;
    QSslSocket *m_socket; // released with deleteLater(): it may be in one of its signals
    nghttp2_session *m_session = nullptr;
    std::vector<std::shared_ptr<Exchange>> m_waiting; // until the handshake is done
    std::map<int32_t, std::shared_ptr<Exchange>> m_streams;
    // Kept just so that the exchange outlives its stream; onStreamClose() removes the entry.
    std::map<int32_t, std::shared_ptr<Exchange>> m_cancelled; // timed out, stream not yet closed
    QStringList m_certificateErrors;
    bool m_flushScheduled = false;
    bool m_goingAway = false;
    int32_t m_lastStreamId = INT32_MAX; // of the GOAWAY received
    bool m_closed = false;
};

Http2Transport::Http2Transport() = default;

// Dropping the connections fails the requests still open as aborted; their coroutines go on in a
// later turn of the event loop.
Http2Transport::~Http2Transport() = default;

// To be asked before send(), which writes "https" into the request whatever the URL says.
bool Http2Transport::mayCarry(const QUrl &url) const {
    return url.scheme() == QLatin1String("https") && !m_http1Origins.contains(originOf(url));
}

int Http2Transport::connectionCount() const {
    // Connections still in their handshake are counted; retired ones that are finishing their last
    // streams are not.
    return int(m_connections.size());
}

void Http2Transport::forget(Connection *connection) {
    // Searched by pointer, not by origin: a retired connection may have a successor under the same
    // origin, which must stay.
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
        if (it.value().get() == connection) {
            m_connections.erase(it);
            break;
        }
    std::erase_if(m_retired, [connection](const auto &c) { return c.get() == connection; });
}

// The parameters are taken by value because the coroutine goes on using them after it has
// suspended and the caller's frame may be gone. Returns std::nullopt when the server chose
// HTTP/1.1; in that case nothing was sent, so any method may go out by another route.
QCoro::Task<std::optional<HttpReply>> Http2Transport::send(QByteArray method, QUrl url, HttpHeaders headers,
                                                           std::optional<QByteArray> body,
                                                           std::chrono::milliseconds timeout,
                                                           HttpRequestOptions options) {
    const QString origin = originOf(url);
    QByteArray authority = url.host(QUrl::FullyEncoded).toLatin1();
    // QUrl gives an IPv6 host without brackets, but the authority needs them to set the port
    // apart: "::1" with port 8443 becomes "[::1]:8443". The port is left out when it is 443, the
    // default for https.
    if (authority.contains(':'))
        authority = '[' + authority + ']';
    if (url.port() != -1 && url.port() != 443)
        authority += ':' + QByteArray::number(url.port());
    QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    if (path.isEmpty())
        path = "/";
    if (url.hasQuery())
        path += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    std::vector<QByteArray> fields;
    auto &f = fields;
    // HTTP/2 requires the fields starting with a colon to come before all others, and field names
    // in lower case, hence the order here and the toLower() below.
    f = {":method", method, ":scheme", "https", ":authority", authority, ":path", path};
    for (const auto &[name, value] : headers)
        f.insert(f.end(), {name.toLower(), value});
    // A POST without a body still announces a length of 0; other methods without a body send no
    // length.
    if (body || method == "POST")
        f.insert(f.end(), {"content-length", QByteArray::number(body ? body->size() : 0)});
    // Looks at the caller's own headers, so that a default is added only where the caller gave no
    // value and no field is sent twice.
    const auto hasField = [&headers](const char *name) { return !httpHeaderValue(headers, name).isNull(); };
    if (!hasField("accept-encoding"))
        f.insert(f.end(), {"accept-encoding", "zstd, br, gzip, deflate"});
    if (!hasField("accept-language"))
        f.insert(f.end(), {"accept-language", acceptLanguage()});
    if (!hasField("user-agent"))
        f.insert(f.end(), {"user-agent", "Mozilla/5.0"});

    // A request the server never processed goes out once more (on a new connection after
    // a GOAWAY); a second refusal fails as a connection reset.
    std::shared_ptr<Exchange> exchange;
    std::shared_ptr<Exchange> refused; // kept: its queued call is what resumed this coroutine
    for (int attempt = 0;; ++attempt) {
        // Each attempt gets a new exchange, which resets the body offset, status and received
        // data. The body and fields are copied, not moved, because a second attempt needs them
        // again.
        refused = std::exchange(exchange, std::make_shared<Exchange>());
        exchange->url = url;
        exchange->body = body;
        exchange->fields = fields;
        std::shared_ptr<Connection> connection = m_connections.value(origin);
        bool opening = false;
        if (connection && !connection->acceptsRequests()) {
            // It must stay owned by someone until its open streams have ended, since the new
            // connection takes its place in the table. forget() removes it from here once it
            // closes.
            m_retired.push_back(connection); // a GOAWAY came: its open streams end on their own
            connection.reset();
        }
        if (!connection) {
            connection = std::make_shared<Connection>(this, origin, url);
            m_connections.insert(origin, connection);
            opening = true;
        }

        const bool ownTimeout = options.inactivityTimeout.count() > 0;
        // A limit given in the options replaces the general time-out and also changes the failure:
        // 5 s there and 30 s here means an aborted connection after 5 s of quiet. When neither is
        // above zero, no timer runs and the wait has no limit.
        const std::chrono::milliseconds idle = ownTimeout ? options.inactivityTimeout : timeout;
        if (idle.count() > 0) {
            exchange->idle.setSingleShot(true);
            exchange->idleLimit = idle;
            exchange->ownTimeout = ownTimeout;
            QObject::connect(&exchange->idle, &QTimer::timeout, &exchange->context,
                             [raw = exchange.get(), weak = std::weak_ptr<Connection>(connection)] {
                                 if (const auto left = raw->idleLeft(); left.count() > 0) {
                                     raw->idle.start(left);
                                     return;
                                 }
                                 // Held by the connection or the waiting coroutine, which waits for this.
                                 raw->finish(std::make_exception_ptr(
                                     raw->ownTimeout ? abortedConnection(raw->url)
                                                     : requestTimedOut(raw->url, raw->idleLimit)));
                                 if (auto c = weak.lock())
                                     c->cancel(raw);
                             });
            exchange->idle.start(idle);
        }
        qCDebug(lcHttp).noquote() << method << url.toDisplayString(QUrl::RemoveUserInfo) << "over HTTP/2"
                                  << (body ? QStringLiteral("(%1 bytes)").arg(body->size())
                                           : QStringLiteral("(no body)"));
        // Submitted before open(), so the exchange is queued when the connection starts.
        connection->submit(exchange);
        if (opening)
            connection->open();
        // The suspended coroutine must not own the connection: dropping it from the transport
        // would then not destroy it, and its open requests would not be failed.
        connection.reset();

        co_await ExchangeDone{*exchange};
        // At most two attempts are made. The second one's failure is reported like any other.
        if (!exchange->unprocessed || attempt > 0)
            break;
        qCDebug(lcHttp).noquote() << "not processed by the server, sent again:"
                                  << url.toDisplayString(QUrl::RemoveUserInfo);
    }
    // Checked first: such an exchange has neither a failure nor a status.
    if (exchange->http1)
        co_return std::nullopt;
    if (exchange->failure)
        std::rethrow_exception(exchange->failure);

    HttpReply reply;
    reply.statusCode = exchange->status;
    reply.headers = exchange->headers;
    reply.body = std::move(exchange->received);
    reply.url = url;
    reply.path = url.path();
    const QByteArray encoding = reply.header("content-encoding").trimmed().toLower();
    bool ok = false;
    // Compared with the body as received, since content-length counts the encoded bytes: 400 bytes
    // of a promised 1000 fail as a connection reset. A missing or unreadable length skips the
    // check.
    const qint64 promised = reply.header("content-length").trimmed().toLongLong(&ok);
    if (ok && reply.body.size() < promised)
        throw SocketException(connectionResetText(), url.host(), portOf(url));
    auto decoded = decodeContentEncoding(encoding, reply.body);
    if (!decoded)
        throw HttpClientException(
            QStringLiteral("Die Antwort des Servers ist ungültig."),
            QStringLiteral("body does not decode as %1").arg(QString::fromLatin1(encoding)));
    // The headers keep describing the body as it was sent: content-encoding and content-length are
    // left in, although the body is decoded now. Code that uses the reply must not decode it
    // again.
    reply.body = std::move(*decoded);
    qCDebug(lcHttp).noquote() << "status" << reply.statusCode << "," << reply.body.size() << "bytes";
    co_return reply;
}
