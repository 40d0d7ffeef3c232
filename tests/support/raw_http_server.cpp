/*
 * Accepts loopback connections, cuts complete HTTP requests out of the received bytes and plays a
 * script of raw steps back for each. Incoming data goes from onReadyRead through parseRequest into
 * m_requests, then nextScript picks the answer and runScript carries it out. Each connection keeps
 * its own buffer, while the recorded requests, queued scripts and counters belong to the server.
 * Everything is driven by Qt signals and timers, so a test has to let the event loop run, which
 * the two wait methods do.
 */
#include "raw_http_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <sys/socket.h>

namespace {

// Parses one complete request from the buffer; returns false while bytes are missing.
bool parseRequest(const QByteArray &buffer, RawHttpServer::Request &request) {
    // Until the blank line that ends the headers has arrived, the request is left untouched and
    // the caller keeps its buffer for the next read.
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    request.headers.clear();
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const qsizetype colon = line.indexOf(':');
        // Skips lines without a colon and lines that begin with one, since neither yields a header
        // name.
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        // A missing or non-numeric length counts as 0, so the request ends at the blank line; if
        // the header is repeated, the last one wins.
        if (name.compare("content-length", Qt::CaseInsensitive) == 0)
            contentLength = value.toLongLong();
    }
    // The 4 skips the blank-line marker itself: with headerEnd 20 and a content length of 5, the
    // body starts at 24 and 29 bytes must be present.
    const qsizetype bodyStart = headerEnd + 4;
    if (buffer.size() < bodyStart + contentLength)
        return false;
    request.body = buffer.mid(bodyStart, contentLength);
    // Covers exactly the bytes this request used, because onReadyRead removes that many from the
    // buffer.
    request.raw = buffer.left(bodyStart + contentLength);
    return true;
}

} // namespace

bool RawHttpServer::Request::hasHeader(const QByteArray &name) const {
    for (const auto &h : headers)
        if (h.first == name)
            return true;
    return false;
}

bool RawHttpServer::Request::hasHeaderAnyCase(const QByteArray &name) const {
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QByteArray RawHttpServer::Request::header(const QByteArray &name) const {
    // The first match wins; an absent header and one with an empty value both give an empty array.
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

RawHttpServer::Script RawHttpServer::reply(int status, const QByteArray &body,
                                           const QList<QByteArray> &extraHeaders) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
    for (const QByteArray &h : extraHeaders)
        head += h + "\r\n";
    // The length is taken from the body, so extraHeaders should not carry another one. Their
    // entries come without a line ending, which the loop above adds.
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    return {send(head + body), close()};
}

RawHttpServer::RawHttpServer(const QHostAddress &address, QObject *parent)
    : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, &RawHttpServer::onNewConnection);
    m_server.listen(address, 0);
}

RawHttpServer::~RawHttpServer() {
    // Aborting here, while the members still exist, matters because the disconnected handler may
    // still write to m_peerClosed. Sockets already deleted have become null.
    for (auto &c : m_connections)
        if (c->socket)
            c->socket->abort();
}

QString RawHttpServer::baseUrl() const {
    return QStringLiteral("http://%1:%2").arg(m_server.serverAddress().toString()).arg(port());
}

void RawHttpServer::enqueue(Script script) {
    m_scripts.push_back(std::move(script));
}

RawHttpServer::Script RawHttpServer::nextScript(const Request &request) {
    // The handler is asked first, and a script from it leaves the queue unconsumed; an empty one
    // falls through to the queue, then to the reusable default.
    if (m_handler) {
        Script s = m_handler(request);
        if (!s.empty())
            return s;
    }
    if (m_scripts.empty())
        return m_default;
    Script s = std::move(m_scripts.front());
    m_scripts.erase(m_scripts.begin());
    return s;
}

void RawHttpServer::onNewConnection() {
    // One signal can stand for several pending connections, so the queue is drained.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        ++m_connectionCount;
        // Held by pointer so that the address captured below stays valid when the vector grows.
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        Connection *c = connection.get();
        m_connections.push_back(std::move(connection));
        connect(socket, &QTcpSocket::readyRead, this, [this, c] { onReadyRead(c); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Our own close() and reset also end in disconnected; count the peer's only.
            if (!socket->property("closedByUs").toBool())
                ++m_peerClosed;
            socket->deleteLater();
        });
    }
}

void RawHttpServer::onReadyRead(Connection *c) {
    if (!c->socket)
        return;
    // A read may bring part of a request or several at once; whatever is incomplete stays
    // buffered.
    c->buffer += c->socket->readAll();
    // Keep-alive: a connection may carry several requests one after another.
    while (!c->answered) {
        Request request;
        if (!parseRequest(c->buffer, request))
            return;
        c->buffer.remove(0, request.raw.size());
        // Recorded before the script is chosen, so a handler already finds this request in
        // requests().
        m_requests.push_back(request);
        c->answered = true;
        runScript(c->socket, nextScript(request), 0);
        // A script that closes ends the connection; otherwise the next request is answered anew.
        c->answered = false;
        if (!c->socket || c->socket->property("closedByUs").toBool())
            return;
    }
}

void RawHttpServer::runScript(QPointer<QTcpSocket> socket, Script script, size_t index) {
    for (; index < script.size(); ++index) {
        // The peer may have gone during a delay, which leaves the pointer null.
        if (!socket)
            return;
        const Step &step = script[index];
        switch (step.kind) {
        case Step::Kind::Send:
            socket->write(step.bytes);
            // Hands the bytes to the system now; a following Reset would discard what still sat in
            // Qt's write buffer.
            socket->flush();
            break;
        case Step::Kind::Delay:
            // Resumes after the delay: in {send, delay, close} the delay has index 1, so the timer
            // continues at 2.
            QTimer::singleShot(step.delayMs, this,
                               [this, socket, script, index] { runScript(socket, script, index + 1); });
            return;
        case Step::Kind::Close:
            // Must be set before disconnecting, as disconnected can be emitted within that call
            // and would then count as the peer's.
            socket->setProperty("closedByUs", true);
            socket->disconnectFromHost();
            return;
        case Step::Kind::Reset: {
            socket->setProperty("closedByUs", true);
            linger l{1, 0};
            ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &l, sizeof l);
            socket->abort();
            return;
        }
        case Step::Kind::KeepOpen:
            return;
        }
    }
}

bool RawHttpServer::waitForRequests(int n, int timeoutMs) {
    // n is a total since construction, not since this call: after two requests, waiting for a
    // third takes n = 3.
    QDeadlineTimer deadline(timeoutMs);
    while (int(m_requests.size()) < n && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return int(m_requests.size()) >= n;
}

bool RawHttpServer::waitForPeerClosed(int n, int timeoutMs) {
    // Connections ended by a Close or Reset step are not counted, so the script under test must
    // leave the closing to the peer.
    QDeadlineTimer deadline(timeoutMs);
    while (m_peerClosed < n && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return m_peerClosed >= n;
}
