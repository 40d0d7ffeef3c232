/*
 * Runs the server side of one HTTP/2 connection on top of nghttp2. onReadyRead feeds socket bytes
 * to the session, whose callbacks build one Stream per request in m_streams; requestComplete then
 * hands the request and an exchange to the handler. Answers come back by stream id, at once or
 * later, are queued in the session and leave through flush(), which also closes a finished
 * session. m_receiving holds flush() back while nghttp2 is reading, and m_closing stops further
 * work once the connection is ending.
 */
#include "http2_connection.h"

#include <QScopeGuard>
#include <QSslSocket>
#include <QTimer>

#include <nghttp2/nghttp2.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace velsim {

namespace {

// The user data is the connection itself, passed as "this" when the session is created.
Http2Connection *connectionOf(void *userData) {
    return static_cast<Http2Connection *>(userData);
}

// Makes a copy, since nghttp2's buffers are valid only during the callback.
QByteArray bytes(const uint8_t *data, size_t length) {
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(length));
}

// Only a HEADERS frame that opens a request makes a stream; later header blocks on the same stream
// have another category. Returning 0 lets the session go on, while other values would be taken as
// a failure.
int onBeginHeaders(nghttp2_session *, const nghttp2_frame *frame, void *userData) {
    if (frame->hd.type == NGHTTP2_HEADERS && frame->headers.cat == NGHTTP2_HCAT_REQUEST)
        connectionOf(userData)->beginStream(frame->hd.stream_id);
    return 0;
}

int onHeader(nghttp2_session *, const nghttp2_frame *frame, const uint8_t *name, size_t nameLength,
             const uint8_t *value, size_t valueLength, uint8_t, void *userData) {
    Http2Connection::Stream *stream = connectionOf(userData)->stream(frame->hd.stream_id);
    if (!stream || stream->dispatched)
        return 0; // trailers are not kept
    const QByteArray key = bytes(name, nameLength);
    const QByteArray text = bytes(value, valueLength);
    HttpRequest &request = stream->request;
    // Names that start with a colon are HTTP/2's own request fields. Three of them are stored
    // apart from the headers; the others, such as ":scheme", are left out.
    if (key == ":method")
        request.method = text;
    else if (key == ":path")
        request.target = text;
    else if (key == ":authority")
        stream->authority = text;
    else if (!key.startsWith(':'))
        request.headers.append({key, text});
    return 0;
}

int onDataChunk(nghttp2_session *session, uint8_t, int32_t streamId, const uint8_t *data, size_t length,
                void *userData) {
    Http2Connection::Stream *stream = connectionOf(userData)->stream(streamId);
    if (!stream || stream->tooLarge)
        return 0;
    // Tested before the append, so the stored body never exceeds the limit. The flag makes later
    // chunks count for nothing and keeps requestComplete from calling the handler. The reset is
    // only queued here and goes out with the flush after the read.
    if (stream->request.body.size() + qint64(length) > HttpServer::kMaxBodyBytes) {
        stream->tooLarge = true;
        nghttp2_submit_rst_stream(session, NGHTTP2_FLAG_NONE, streamId, NGHTTP2_REFUSED_STREAM);
        return 0;
    }
    stream->request.body.append(reinterpret_cast<const char *>(data), qsizetype(length));
    return 0;
}

// A request ends with whichever frame carries END_STREAM: HEADERS when there is no body, otherwise
// usually the last DATA frame. nghttp2 calls this after the header and data callbacks of the
// frame, so the Stream is filled by then.
int onFrameReceived(nghttp2_session *, const nghttp2_frame *frame, void *userData) {
    const bool requestPart = frame->hd.type == NGHTTP2_HEADERS || frame->hd.type == NGHTTP2_DATA;
    if (requestPart && (frame->hd.flags & NGHTTP2_FLAG_END_STREAM))
        connectionOf(userData)->requestComplete(frame->hd.stream_id);
    return 0;
}

int onStreamClose(nghttp2_session *, int32_t streamId, uint32_t, void *userData) {
    connectionOf(userData)->streamClosed(streamId);
    return 0;
}

// Called by nghttp2 while flush() collects output, as often as the body needs. With a body of
// 40000 bytes and room for 16384, it gives 16384, 16384 and 7232 bytes, the last with EOF. An
// empty body sets EOF on the first call. The error for a missing stream ends that stream and not
// the connection.
ssize_t readBody(nghttp2_session *, int32_t streamId, uint8_t *buffer, size_t length, uint32_t *flags,
                 nghttp2_data_source *, void *userData) {
    Http2Connection::Stream *stream = connectionOf(userData)->stream(streamId);
    if (!stream)
        return NGHTTP2_ERR_TEMPORAL_CALLBACK_FAILURE;
    const qint64 left = stream->responseBody.size() - stream->sent;
    const size_t count = size_t(std::min<qint64>(left, qint64(length)));
    std::memcpy(buffer, stream->responseBody.constData() + stream->sent, count);
    stream->sent += qint64(count);
    if (stream->sent >= stream->responseBody.size())
        *flags |= NGHTTP2_DATA_FLAG_EOF;
    return ssize_t(count);
}

// Holds pointers and no copies, so both arrays have to live until nghttp2 has taken the fields
// over. The const_cast only satisfies the C struct.
nghttp2_nv field(const QByteArray &name, const QByteArray &value) {
    return {reinterpret_cast<uint8_t *>(const_cast<char *>(name.constData())),
            reinterpret_cast<uint8_t *>(const_cast<char *>(value.constData())), size_t(name.size()),
            size_t(value.size()), NGHTTP2_NV_FLAG_NONE};
}

} // namespace

Http2Connection::Http2Connection(QTcpSocket *socket, HttpHandler *handler, int idleTimeoutMs, QObject *parent)
    : ExchangeTarget(parent)
    , m_socket(socket)
    , m_handler(handler)
    , m_idleTimer(new QTimer(this))
    , m_idleTimeoutMs(idleTimeoutMs) {
    adopt(m_socket, m_idleTimer);
    connect(m_socket, &QTcpSocket::readyRead, this, &Http2Connection::onReadyRead);

    nghttp2_session_callbacks *callbacks = nullptr;
    nghttp2_session_callbacks_new(&callbacks);
    nghttp2_session_callbacks_set_on_begin_headers_callback(callbacks, onBeginHeaders);
    nghttp2_session_callbacks_set_on_header_callback(callbacks, onHeader);
    nghttp2_session_callbacks_set_on_data_chunk_recv_callback(callbacks, onDataChunk);
    nghttp2_session_callbacks_set_on_frame_recv_callback(callbacks, onFrameReceived);
    nghttp2_session_callbacks_set_on_stream_close_callback(callbacks, onStreamClose);
    nghttp2_session_server_new(&m_session, callbacks, this);
    // The session keeps its own copy of the callback table, so this one can go.
    nghttp2_session_callbacks_del(callbacks);

    // Enough streams for a long unit list fired at once on one connection.
    const nghttp2_settings_entry settings[] = {{NGHTTP2_SETTINGS_MAX_CONCURRENT_STREAMS, 512}};
    // A server has to send SETTINGS first, so they are queued before the first flush.
    nghttp2_submit_settings(m_session, NGHTTP2_FLAG_NONE, settings, std::size(settings));
    // The timer runs from the start, so it also covers a client that connects and sends no
    // request.
    restartIdleTimer();
    flush();
    // The client's preface may have come with the handshake's last bytes.
    if (m_socket->bytesAvailable() > 0)
        QTimer::singleShot(0, this, &Http2Connection::onReadyRead);
}

Http2Connection::~Http2Connection() {
    nghttp2_session_del(m_session);
}

// Gives null for an unknown or closed stream. The pointer should not be kept across changes to
// m_streams; exchanges hold the id instead and come back through here.
Http2Connection::Stream *Http2Connection::stream(qint32 id) {
    const auto it = m_streams.find(id);
    return it == m_streams.end() ? nullptr : &*it;
}

Http2Connection::Stream &Http2Connection::beginStream(qint32 id) {
    Stream &stream = m_streams[id];
    stream.request.version = "HTTP/2";
    stream.request.tls = qobject_cast<QSslSocket *>(m_socket) != nullptr;
    stream.request.localAddress = m_socket->localAddress();
    stream.request.localPort = m_socket->localPort();
    stream.request.peerAddress = m_socket->peerAddress();
    stream.request.peerPort = m_socket->peerPort();
    // No idle timeout while a stream is open, so a slow answer does not end the connection;
    // streamClosed starts the timer again after the last one.
    m_idleTimer->stop();
    return stream;
}

void Http2Connection::requestComplete(qint32 id) {
    Stream *s = stream(id);
    if (!s || s->dispatched || s->tooLarge)
        return;
    // Set before the handler runs, so that each stream reaches the handler at most once.
    s->dispatched = true;
    HttpRequest &request = s->request;
    // HTTP/2 carries the host in ":authority"; as a "host" header, handlers can read it the way
    // they do for HTTP/1.1.
    if (!s->authority.isEmpty())
        request.headers.prepend({"host", s->authority});
    // "/a?b=1" gives the path "/a" and the query "b=1". Without a question mark the query is
    // empty. The path is still percent-encoded.
    const int q = request.target.indexOf('?');
    request.path = q < 0 ? request.target : request.target.left(q);
    request.query = q < 0 ? QByteArray() : request.target.mid(q + 1);
    // The handler may answer at once; it gets its own copy of the request.
    const HttpRequest copy = request;
    auto exchange = std::make_shared<HttpExchange>(this, id);
    (*m_handler)(copy, exchange); // an answer given at once goes out after mem_recv
}

void Http2Connection::streamClosed(qint32 id) {
    m_streams.remove(id);
    // The timer stays off when the connection is already closing, or it would be started again
    // after flush() or closeNow() stopped it.
    if (m_streams.isEmpty() && !m_closing)
        restartIdleTimer();
}

bool Http2Connection::isStreamOpen(qint32 id) const {
    return !m_closing && m_streams.contains(id);
}

void Http2Connection::sendResponse(qint32 id, const HttpResponse &response) {
    Stream *s = stream(id);
    // An answer may come after the client has reset the stream or the connection has begun to
    // close; it is then dropped silently.
    if (m_closing || !s)
        return;
    const bool head = s->request.method == "HEAD";
    // Kept in the Stream because nghttp2 fetches the body piece by piece, possibly long after this
    // call has returned.
    s->responseBody = head ? QByteArray() : response.body;
    s->sent = 0;
    // Field names go out in lower case, as HTTP/2 wants them; the values as they are.
    std::vector<QByteArray> storage;
    // Room for name and value of each header, plus four for ":status" and "content-length": three
    // headers need 10. The entries in fields point into these arrays, which have to stay alive
    // until the submit.
    storage.reserve(size_t(response.headers.size()) * 2 + 4);
    std::vector<nghttp2_nv> fields;
    const auto add = [&](QByteArray name, QByteArray value) {
        storage.push_back(std::move(name));
        storage.push_back(std::move(value));
        fields.push_back(field(storage[storage.size() - 2], storage.back()));
    };
    // Has to come first: HTTP/2 wants fields with a colon before all others.
    add(":status", QByteArray::number(response.status));
    for (const auto &[name, value] : response.headers) {
        const QByteArray lower = name.toLower();
        // Connection-specific fields are not allowed in HTTP/2.
        if (lower == "connection" || lower == "transfer-encoding" || lower == "keep-alive" ||
            lower == "content-length")
            continue;
        add(lower, value);
    }
    // A HEAD answer tells the length of the body it leaves out.
    add("content-length", QByteArray::number(response.body.size()));
    nghttp2_data_provider provider{};
    provider.read_callback = readBody;
    // Copies the fields, so the local vectors may go afterwards. Without a provider, the HEADERS
    // frame itself ends the stream, as a HEAD answer needs.
    nghttp2_submit_response(m_session, id, fields.data(), fields.size(), head ? nullptr : &provider);
    flush();
}

// HTTP/2 frames every body, so there is no unframed form to send. This becomes a normal answer, in
// which sendResponse replaces any given content-length by the real one.
void Http2Connection::sendUnframed(qint32 id, int status, const HeaderList &headers, const QByteArray &body,
                                   bool) {
    sendResponse(id, HttpResponse{status, headers, body});
}

void Http2Connection::drop(qint32 id, bool reset) {
    if (m_closing)
        return;
    if (reset) {
        nghttp2_submit_rst_stream(m_session, NGHTTP2_FLAG_NONE, id, NGHTTP2_INTERNAL_ERROR);
    } else {
        // GOAWAY naming the last stream received: every request on this connection that
        // is still open has been seen, so none of them may be sent again.
        nghttp2_session_terminate_session(m_session, NGHTTP2_INTERNAL_ERROR);
    }
    flush();
}

// Both forms tell the client that the request was not processed, so it may send it again. For
// stream 7 the GOAWAY names 5; for stream 1 the lower bound gives 0, meaning no stream at all.
void Http2Connection::refuse(qint32 id, bool goaway) {
    if (m_closing)
        return;
    if (goaway) {
        // The last stream named is the one before this one (client streams are odd):
        // this request and every later one count as never seen.
        nghttp2_submit_goaway(m_session, NGHTTP2_FLAG_NONE, std::max(0, id - 2), NGHTTP2_NO_ERROR, nullptr,
                              0);
    } else {
        nghttp2_submit_rst_stream(m_session, NGHTTP2_FLAG_NONE, id, NGHTTP2_REFUSED_STREAM);
    }
    flush();
}

// abort() throws unsent bytes away and may emit signals at once, so m_closing is set before it.
// Deletion is deferred because a handler may call this while nghttp2 is still reading further up
// the stack.
void Http2Connection::closeNow() {
    m_closing = true;
    m_idleTimer->stop();
    m_socket->abort();
    deleteLater();
}

void Http2Connection::restartIdleTimer() {
    m_idleTimer->start(m_idleTimeoutMs);
}

void Http2Connection::onReadyRead() {
    if (m_closing) {
        m_socket->readAll();
        return;
    }
    const QByteArray data = m_socket->readAll();
    // The queued first call from the constructor may find that a readyRead signal has already
    // taken the bytes.
    if (data.isEmpty())
        return;
    // Becomes null if the connection is deleted during the read, so that neither the guard nor the
    // code below touches a dead object.
    QPointer<Http2Connection> self(this);
    ssize_t used = 0;
    {
        // Answers given at once while nghttp2 reads are queued; the flush below sends
        // them together. A handler may end the connection meanwhile.
        m_receiving = true;
        const auto received = qScopeGuard([&self] {
            if (self)
                self->m_receiving = false;
        });
        // Runs the callbacks above, and through requestComplete the handler, before it returns.
        used = nghttp2_session_mem_recv(m_session, reinterpret_cast<const uint8_t *>(data.constData()),
                                        size_t(data.size()));
    }
    if (!self)
        return;
    if (used < 0) {
        // Not HTTP/2 as it should be: nghttp2 has queued a GOAWAY where it could.
        nghttp2_session_terminate_session(m_session, NGHTTP2_PROTOCOL_ERROR);
    }
    flush();
}

void Http2Connection::flush() {
    // nghttp2 must not send from within its own callbacks; onReadyRead flushes afterwards.
    if (m_closing || m_receiving)
        return;
    for (;;) {
        const uint8_t *data = nullptr;
        // Returns one piece per call, valid only until the next, which is fine as write() copies
        // it. Zero means nothing is ready: body data held back by flow control goes out in a later
        // flush, after the client has opened its window.
        const ssize_t length = nghttp2_session_mem_send(m_session, &data);
        if (length <= 0)
            break;
        m_socket->write(reinterpret_cast<const char *>(data), length);
    }
    if (!nghttp2_session_want_read(m_session) && !nghttp2_session_want_write(m_session)) {
        // The session is over (GOAWAY sent or received): close once the bytes are out.
        m_closing = true;
        m_idleTimer->stop();
        // Lets the written bytes go out first, unlike the abort() in closeNow.
        m_socket->disconnectFromHost();
    }
}

} // namespace velsim
