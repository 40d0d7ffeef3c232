/*
 * Accepts TCP or TLS connections, cuts HTTP/1.x requests out of the received bytes, passes them to
 * a handler and writes the answers in several deliberate shapes. The server picks the connection
 * class from the ALPN result and keeps weak pointers so it can close what is still alive. On an
 * HTTP/1.x connection, bytes gather in a buffer, the parser takes one request off the front, and
 * the handler gets a one-shot exchange that leads back to the connection. Two flags steer the
 * flow: a busy connection holds further requests in its buffer, and a closing one discards input.
 * Objects belong to the Qt object tree and are deleted through the event loop, so a connection may
 * be closed from within its own callbacks.
 */
#include "http_server.h"

#include "http2_connection.h"

#include <QFile>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

#include <sys/socket.h>

namespace velsim {

namespace {

bool isTokenChar(char c) {
    static const QByteArray extra = QByteArrayLiteral("!#$%&'*+-.^_`|~");
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || extra.contains(c);
}

// Used for the method and for header names. An empty name fails, and so does one with a space in
// it, so "Host : x" is rejected rather than read as "Host".
bool isToken(const QByteArray &text) {
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

// Strips only spaces and tabs, the optional whitespace around a field value. A value made of
// nothing else ends with begin equal to end and gives an empty result.
QByteArray trimOws(const QByteArray &value) {
    int begin = 0;
    int end = value.size();
    while (begin < end && (value[begin] == ' ' || value[begin] == '\t'))
        ++begin;
    while (end > begin && (value[end - 1] == ' ' || value[end - 1] == '\t'))
        --end;
    return value.mid(begin, end - begin);
}

// Accepts digits alone: no sign, space or list such as "5, 5". The limit of 15 digits keeps value
// below 10^15, so the multiplication cannot overflow a qint64. On failure out keeps its old value.
bool parseDecimal(const QByteArray &text, qint64 &out) {
    if (text.isEmpty() || text.size() > 15)
        return false;
    qint64 value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

// Twelve hex digits stay below 2^48, so the caller can add a chunk size to a body size without
// overflow. The conversion accepts a sign, hence the test for a negative result.
bool parseHex(const QByteArray &text, qint64 &out) {
    if (text.isEmpty() || text.size() > 12)
        return false;
    bool ok = false;
    out = text.toLongLong(&ok, 16);
    return ok && out >= 0;
}

QByteArray statusLine(int status) {
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
}

// Writes the fields in list order and keeps duplicates. The blank line that ends the head is left
// to the caller, so sendResponse can still add its own fields after these.
QByteArray headerBlock(const HeaderList &headers) {
    QByteArray out;
    for (const auto &[name, value] : headers)
        out += name + ": " + value + "\r\n";
    return out;
}

} // namespace

// Also supplies the body text of parse error answers. A code not listed here gets the generic
// "Status".
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 413:
        return "Payload Too Large";
    case 415:
        return "Unsupported Media Type";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Status";
    }
}

QByteArray HttpRequest::header(const QByteArray &name) const {
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// header() returns an empty value both for a missing field and for one sent empty; this tells the
// two apart.
bool HttpRequest::hasHeader(const QByteArray &name) const {
    for (const auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

HttpResponse HttpResponse::json(int status, const QByteArray &body) {
    return {status, {{"Content-Type", "application/json; charset=utf-8"}}, body};
}

HttpResponse HttpResponse::text(int status, const QByteArray &body) {
    return {status, {{"Content-Type", "text/plain; charset=utf-8"}}, body};
}

HttpResponse HttpResponse::empty(int status) {
    return {status, {}, {}};
}

// ---------------------------------------------------------------------------------------

void HttpExchange::respond(const HttpResponse &response) {
    // An exchange gives one answer at most. The connection pointer is a QPointer and turns null
    // when the connection is deleted, so a handler that answers late does no harm. The other
    // operations below start with the same test.
    if (m_done || !m_connection)
        return;
    // Set before the call, so that anything reached from within it already sees the exchange as
    // used.
    m_done = true;
    m_connection->sendResponse(m_stream, response);
}

void HttpExchange::respondUnframed(int status, const HeaderList &headers, const QByteArray &body,
                                   bool keepOpen) {
    if (m_done || !m_connection)
        return;
    m_done = true;
    m_connection->sendUnframed(m_stream, status, headers, body, keepOpen);
}

void HttpExchange::respondEndless(int status, const HeaderList &headers, const QByteArray &piece,
                                  int intervalMs) {
    if (m_done || !m_connection)
        return;
    m_done = true;
    m_connection->sendEndless(m_stream, status, headers, piece, intervalMs);
}

void HttpExchange::drop(bool reset) {
    if (m_done || !m_connection)
        return;
    m_done = true;
    m_connection->drop(m_stream, reset);
}

void HttpExchange::refuse(bool goaway) {
    if (m_done || !m_connection)
        return;
    m_done = true;
    m_connection->refuse(m_stream, goaway);
}

// Turns false once an answer was given, even if the connection itself stays open for more
// requests.
bool HttpExchange::isOpen() const {
    return !m_done && m_connection && m_connection->isStreamOpen(m_stream);
}

// Loads the chain first, then tries the key as EC and as RSA, since QSslKey has to be told the
// algorithm and is null when the PEM does not match it. The error text is written only on failure,
// and only if the caller passed a pointer.
std::optional<TlsSettings> TlsSettings::fromFiles(const QString &certificateFile, const QString &keyFile,
                                                  QString *error) {
    const auto fail = [&](const QString &why) -> std::optional<TlsSettings> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    TlsSettings tls;
    tls.certificateChain = QSslCertificate::fromPath(certificateFile, QSsl::Pem);
    if (tls.certificateChain.isEmpty())
        return fail(QStringLiteral("no PEM certificate in %1").arg(certificateFile));
    QFile file(keyFile);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read key %1: %2").arg(keyFile, file.errorString()));
    const QByteArray pem = file.readAll();
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Ec, QSsl::Rsa}) {
        tls.privateKey = QSslKey(pem, algorithm, QSsl::Pem);
        if (!tls.privateKey.isNull())
            return tls;
    }
    return fail(QStringLiteral("no usable EC or RSA private key in %1").arg(keyFile));
}

// ---------------------------------------------------------------------------------------

HttpServer::HttpServer(HttpHandler handler, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler)) {}

HttpServer::~HttpServer() {
    close();
}

// Closes the previous listener and its connections first, so a second call starts afresh. On
// failure the server object is deleted again and m_server is null, which makes isListening() false
// and port() zero.
bool HttpServer::listen(const QHostAddress &address, quint16 port, QString *error) {
    close();
    if (m_tls) {
        if (!QSslSocket::supportsSsl()) {
            if (error)
                *error = QStringLiteral("TLS is not available");
            return false;
        }
        auto *server = new QSslServer(this);
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificateChain(m_tls->certificateChain);
        configuration.setPrivateKey(m_tls->privateKey);
        // Clients are not asked for a certificate.
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        configuration.setAllowedNextProtocols(m_tls->protocols);
        server->setSslConfiguration(configuration);
        // In milliseconds: a client that connects but does not finish the TLS handshake is given
        // up after ten seconds.
        server->setHandshakeTimeout(10000);
        m_server = server;
    } else {
        m_server = new QTcpServer(this);
    }
    m_server->setMaxPendingConnections(256);
    if (!m_server->listen(address, port)) {
        if (error)
            *error = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &HttpServer::onNewConnection);
    return true;
}

// Ends the listener before the connections so that no new one comes in between. May be called
// repeatedly, and does nothing when there is nothing open.
void HttpServer::close() {
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    // Works on a copy with the member already cleared, so the loop does not depend on a list that
    // closing a connection might lead back to.
    const auto connections = m_connections;
    m_connections.clear();
    for (const auto &connection : connections) {
        if (connection)
            connection->closeNow();
    }
}

bool HttpServer::isListening() const {
    return m_server && m_server->isListening();
}

QHostAddress HttpServer::address() const {
    return m_server ? m_server->serverAddress() : QHostAddress();
}

// After listening on port 0 this is the port the system picked.
quint16 HttpServer::port() const {
    return m_server ? m_server->serverPort() : 0;
}

// Takes all waiting sockets in one go. Each connection becomes a child of this server and keeps a
// pointer to m_handler, so it must not outlive the server.
void HttpServer::onNewConnection() {
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        // Answers go out at once, not held back for the ACK of the previous segment
        // (HTTP/2 writes its frames, and TLS its records, in several pieces).
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // QSslServer hands sockets out once the handshake is done; ALPN has chosen by then.
        const auto *tlsSocket = qobject_cast<QSslSocket *>(socket);
        ExchangeTarget *connection = nullptr;
        // A plain socket fails the cast, and a TLS client that negotiated nothing has an empty
        // protocol; both get HTTP/1.x.
        if (tlsSocket && tlsSocket->sslConfiguration().nextNegotiatedProtocol() == "h2")
            connection = new Http2Connection(socket, &m_handler, idleTimeoutMs, this);
        else
            connection = new HttpConnection(socket, &m_handler, idleTimeoutMs, this);
        // Connections delete themselves, which leaves null entries behind. Clearing them here
        // keeps the list from growing with every connection ever accepted.
        m_connections.removeIf([](const QPointer<ExchangeTarget> &c) { return c.isNull(); });
        m_connections.append(connection);
    }
}

// ---------------------------------------------------------------------------------------

void ExchangeTarget::adopt(QTcpSocket *socket, QTimer *idleTimer) {
    // The socket came as a child of the QTcpServer and would be destroyed with it. As a child of
    // the connection it lives exactly as long as its user.
    socket->setParent(this);
    idleTimer->setSingleShot(true);
    connect(idleTimer, &QTimer::timeout, this, &ExchangeTarget::closeNow);
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError) {
        // An error that leaves the socket connected does not end the connection. One that leaves
        // it unconnected does, whether or not disconnected() is emitted; a repeated deleteLater()
        // is harmless.
        if (socket->state() == QAbstractSocket::UnconnectedState)
            deleteLater();
    });
}

HttpConnection::HttpConnection(QTcpSocket *socket, HttpHandler *handler, int idleTimeoutMs, QObject *parent)
    : ExchangeTarget(parent)
    , m_socket(socket)
    , m_handler(handler)
    , m_idleTimer(new QTimer(this))
    , m_idleTimeoutMs(idleTimeoutMs) {
    adopt(m_socket, m_idleTimer);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
    // Started at once, so a client that connects and sends nothing is closed too.
    restartIdleTimer();
}

void HttpConnection::restartIdleTimer() {
    m_idleTimer->start(m_idleTimeoutMs);
}

// Discards unsent output, unlike disconnectFromHost(). m_closing is set first because abort() can
// emit signals that run other slots before it returns. Deletion waits for the event loop, as this
// may run inside one of the object's own slots.
void HttpConnection::closeNow() {
    m_closing = true;
    m_idleTimer->stop();
    m_socket->abort();
    deleteLater();
}

void HttpConnection::onReadyRead() {
    if (m_closing) {
        // Input is read and thrown away, so it does not pile up in the socket while the last
        // output drains or a connection is held open.
        m_socket->readAll();
        return;
    }
    m_buffer += m_socket->readAll();
    // Requests piling up behind a slow answer are bounded like a single one.
    if (m_buffer.size() > HttpServer::kMaxHeaderBytes + HttpServer::kMaxBodyBytes) {
        // The sum is 65536 + 4194304 = 4259840 bytes. Beyond it the connection is cut without an
        // answer, since an earlier request may still be waiting for its own.
        closeNow();
        return;
    }
    // While a request is being answered the timer stays stopped, so a slow handler is not cut off
    // by pipelined bytes arriving.
    if (!m_busy)
        restartIdleTimer();
    processBuffer();
}

// Starts at most one request per call. It is called for new input and again after an answer; the
// guard makes extra calls harmless.
void HttpConnection::processBuffer() {
    if (m_busy || m_closing || m_buffer.isEmpty())
        return;
    HttpRequest request;
    int consumed = 0;
    int errorStatus = 400;
    switch (parseRequest(request, consumed, errorStatus)) {
    case Parse::Incomplete:
        // Nothing was removed from the buffer, so the next call parses the same request again from
        // its start, into a new HttpRequest.
        return;
    case Parse::Error:
        // After a parse error the start of the next request is unknown, so the connection cannot
        // be reused. Clearing m_keepAlive makes sendResponse close it, and clearing m_head keeps
        // the body even if the previous request was a HEAD.
        m_keepAlive = false;
        m_head = false;
        m_busy = true;
        sendResponse(0, HttpResponse::text(errorStatus, reasonPhrase(errorStatus)));
        return;
    case Parse::Done:
        break;
    }
    // Removed before the handler runs, so that the buffer begins with the next request if the
    // handler answers at once.
    m_buffer.remove(0, consumed);
    request.localAddress = m_socket->localAddress();
    request.localPort = m_socket->localPort();
    request.peerAddress = m_socket->peerAddress();
    request.peerPort = m_socket->peerPort();
    request.tls = qobject_cast<QSslSocket *>(m_socket) != nullptr;

    const QByteArray connectionHeader = request.header("Connection").toLower();
    // HTTP/1.1 stays open unless told "close"; HTTP/1.0 closes unless told "keep-alive".
    if (request.version == "HTTP/1.0")
        m_keepAlive = connectionHeader.contains("keep-alive");
    else
        m_keepAlive = !connectionHeader.contains("close");

    m_head = request.method == "HEAD";
    m_busy = true;
    // Must come before the handler: an immediate answer restarts the timer, and stopping it
    // afterwards would leave the idle connection without a limit.
    m_idleTimer->stop();
    // Shared ownership lets the handler keep the exchange and answer after this function has
    // returned.
    auto exchange = std::make_shared<HttpExchange>(this);
    (*m_handler)(request, exchange);
}

// Reads m_buffer without changing it. Done sets consumed to the count of bytes to remove,
// including skipped empty lines; Error relies on the caller's preset of 400 unless a more specific
// status is set; after Incomplete or Error the request may be partly filled and must be discarded.
HttpConnection::Parse HttpConnection::parseRequest(HttpRequest &request, int &consumed, int &errorStatus) {
    // Empty lines before a request line are tolerated (RFC 9112, 2.2).
    int start = 0;
    while (m_buffer.size() >= start + 2 && m_buffer.mid(start, 2) == "\r\n")
        start += 2;
    const int headerEnd = m_buffer.indexOf("\r\n\r\n", start);
    if (headerEnd < 0) {
        // Without this test a head that never ends would be buffered up to the larger total limit.
        // The one below covers a head that arrives complete but too long.
        if (m_buffer.size() - start > HttpServer::kMaxHeaderBytes) {
            errorStatus = 431;
            return Parse::Error;
        }
        return Parse::Incomplete;
    }
    if (headerEnd - start > HttpServer::kMaxHeaderBytes) {
        errorStatus = 431;
        return Parse::Error;
    }
    const QList<QByteArray> lines = m_buffer.mid(start, headerEnd - start).split('\n');
    QList<QByteArray> clean;
    for (int i = 0; i < lines.size(); ++i) {
        // Every line but the last ends in CR; the last one's CR LF belongs to the terminator.
        const bool last = i == lines.size() - 1;
        // One comparison covers two errors: an earlier line without CR, meaning a bare LF, and a
        // last line with a stray CR. For "GET / HTTP/1.1\r\nHost: a" the pieces are "GET /
        // HTTP/1.1\r" and "Host: a", and both pass.
        if (last == lines[i].endsWith('\r'))
            return Parse::Error;
        clean.append(last ? lines[i] : lines[i].chopped(1));
    }
    const QList<QByteArray> requestLine = clean.value(0).split(' ');
    // Exactly two single spaces are allowed, and the target must be a path: "*" and absolute URLs
    // give 400.
    if (requestLine.size() != 3 || !isToken(requestLine[0]) || !requestLine[1].startsWith('/'))
        return Parse::Error;
    request.method = requestLine[0];
    request.target = requestLine[1];
    request.version = requestLine[2];
    if (request.version != "HTTP/1.1" && request.version != "HTTP/1.0") {
        // "HTTP/3.0" gives 505, while "FOO" is not HTTP at all and gives 400.
        errorStatus = request.version.startsWith("HTTP/") ? 505 : 400;
        return Parse::Error;
    }
    for (char c : request.target) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative and fail the
        // test, but they are let through.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return Parse::Error;
    }
    // "/a?b=1" gives the path "/a" and the query "b=1". Only the first '?' splits; later ones
    // belong to the query.
    const int q = request.target.indexOf('?');
    request.path = q < 0 ? request.target : request.target.left(q);
    request.query = q < 0 ? QByteArray() : request.target.mid(q + 1);

    for (int i = 1; i < clean.size(); ++i) {
        const QByteArray &line = clean[i];
        const int colon = line.indexOf(':');
        // Covers both a line without a colon (-1) and an empty name (0).
        if (colon <= 0)
            return Parse::Error;
        const QByteArray name = line.left(colon);
        if (!isToken(name))
            return Parse::Error; // also rejects obsolete line folding
        request.headers.append({name, trimOws(line.mid(colon + 1))});
    }

    int bodyStart = headerEnd + 4;
    const QByteArray transferEncoding = request.header("Transfer-Encoding").toLower();
    const bool hasLength = request.hasHeader("Content-Length");
    if (!transferEncoding.isEmpty()) {
        // A length next to chunked coding is refused, because the two could disagree about where
        // the body ends and the next request begins.
        if (hasLength || transferEncoding.trimmed() != "chunked") {
            errorStatus = transferEncoding.trimmed() != "chunked" ? 501 : 400;
            return Parse::Error;
        }
        // Traced with pos counted from the body, "5\r\nhello\r\n0\r\n\r\n" goes: size 5, data at
        // 3, next chunk at 10, size 0, trailers at 13, end at 15. consumed is then bodyStart + 15.
        int pos = bodyStart;
        QByteArray body;
        while (true) {
            const int lineEnd = m_buffer.indexOf("\r\n", pos);
            if (lineEnd < 0)
                return Parse::Incomplete;
            QByteArray sizeText = m_buffer.mid(pos, lineEnd - pos);
            // Chunk extensions after the semicolon are ignored.
            const int semicolon = sizeText.indexOf(';');
            if (semicolon >= 0)
                sizeText.truncate(semicolon);
            qint64 size = 0;
            if (!parseHex(sizeText.trimmed(), size))
                return Parse::Error;
            pos = lineEnd + 2;
            if (size == 0) {
                // Trailer fields, then an empty line.
                while (true) {
                    // Trailer fields are skipped, not added to request.headers.
                    const int end = m_buffer.indexOf("\r\n", pos);
                    if (end < 0)
                        return Parse::Incomplete;
                    const bool emptyLine = end == pos;
                    pos = end + 2;
                    if (emptyLine)
                        break;
                }
                break;
            }
            // Checked before waiting for the data, so a chunk announced too large is answered with
            // 413 at once. It also bounds size for the additions to pos below.
            if (body.size() + size > HttpServer::kMaxBodyBytes) {
                errorStatus = 413;
                return Parse::Error;
            }
            if (m_buffer.size() < pos + size + 2)
                return Parse::Incomplete;
            if (m_buffer.mid(pos + size, 2) != "\r\n")
                return Parse::Error;
            body += m_buffer.mid(pos, size);
            pos += size + 2;
        }
        request.body = body;
        consumed = pos;
        return Parse::Done;
    }

    qint64 length = 0;
    if (hasLength) {
        QByteArray first;
        for (const auto &[name, value] : request.headers) {
            if (name.compare("Content-Length", Qt::CaseInsensitive) != 0)
                continue;
            // Repeated Content-Length fields are accepted if their values are identical; "5" and
            // "6" together give 400.
            if (!first.isNull() && value != first)
                return Parse::Error;
            first = value;
        }
        if (!parseDecimal(first, length))
            return Parse::Error;
        if (length > HttpServer::kMaxBodyBytes) {
            errorStatus = 413;
            return Parse::Error;
        }
    }
    // Without a Content-Length the length is 0: the body is empty and whatever follows the head is
    // taken as the next request.
    if (m_buffer.size() < bodyStart + length)
        return Parse::Incomplete;
    request.body = m_buffer.mid(bodyStart, length);
    consumed = bodyStart + length;
    return Parse::Done;
}

// The stream id is ignored, as one request is answered at a time. Content-Length is added here
// from the body, so a handler should not put it in the headers.
void HttpConnection::sendResponse(qint32, const HttpResponse &response) {
    if (m_closing)
        return;
    QByteArray out = statusLine(response.status);
    out += headerBlock(response.headers);
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    if (!m_keepAlive)
        out += "Connection: close\r\n";
    out += "\r\n";
    if (!m_head) // a HEAD answer tells the length of the body it leaves out
        out += response.body;
    writeAndFinish(out, !m_keepAlive);
}

void HttpConnection::sendUnframed(qint32, int status, const HeaderList &headers, const QByteArray &body,
                                  bool keepOpen) {
    if (m_closing)
        return;
    QByteArray out = statusLine(status) + headerBlock(headers) + "\r\n" + body;
    if (keepOpen) {
        // The client cannot tell where the body ends; it has to stop reading on its own.
        m_closing = true;
        // m_busy stays set and m_closing discards input, so the idle timer is what ends the
        // connection if the client does not.
        m_socket->write(out);
        m_idleTimer->start(m_idleTimeoutMs);
        return;
    }
    writeAndFinish(out, true);
}

namespace {

// Sets SO_LINGER to zero so that closing the socket sends a TCP RST.
void armReset(QTcpSocket *socket) {
    // Linger with a zero timeout makes close() send a TCP RST.
    struct linger lingerOption {
        1, 0
    };
    ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &lingerOption,
                 sizeof(lingerOption));
}

} // namespace

// The head goes out now and the first piece one interval later. With the idle timer stopped, the
// stream runs until the socket ends or closeNow() is called. The pump is a child of the connection
// and dies with it.
void HttpConnection::sendEndless(qint32, int status, const HeaderList &headers, const QByteArray &piece,
                                 int intervalMs) {
    if (m_closing)
        return;
    m_closing = true;
    m_idleTimer->stop();
    m_socket->write(statusLine(status) + headerBlock(headers) + "\r\n");
    auto *pump = new QTimer(this);
    connect(pump, &QTimer::timeout, this, [this, piece] {
        // Only as much as the client takes: the simulator's own memory stays bounded.
        if (m_socket->bytesToWrite() < 4 * piece.size() + 64 * 1024)
            m_socket->write(piece);
    });
    // A zero interval would make the timer fire on every pass of the event loop.
    pump->start(std::max(1, intervalMs));
}

void HttpConnection::drop(qint32, bool reset) {
    if (m_closing)
        return;
    m_closing = true;
    if (reset) {
        // Has to come before abort(), which closes the descriptor the option is set on.
        armReset(m_socket);
        m_socket->abort();
        deleteLater();
        return;
    }
    // Sends what is still queued and then closes; the disconnected signal leads to deletion, as
    // set up in adopt().
    m_socket->disconnectFromHost();
}

// Common end of the length-framed and the closing unframed answer: either the connection winds
// down after its output is sent, or it becomes free for the next request.
void HttpConnection::writeAndFinish(const QByteArray &bytes, bool closeAfter) {
    m_socket->write(bytes);
    if (closeAfter) {
        m_closing = true;
        m_socket->disconnectFromHost();
        return;
    }
    m_busy = false;
    restartIdleTimer();
    // Goes through the event loop instead of calling directly. With a handler that answers at
    // once, a long run of pipelined requests would otherwise nest one call inside another and
    // deepen the stack.
    if (!m_buffer.isEmpty())
        QTimer::singleShot(0, this, &HttpConnection::processBuffer);
}

} // namespace velsim
