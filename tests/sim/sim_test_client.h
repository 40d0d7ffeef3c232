/*
 * Sends raw request bytes over a new TCP connection for each call and gathers the answer, for
 * tests that must see exactly what came back. exchange() runs a local event loop, passes the
 * growing buffer through parseHead() and returns a RawResponse that also tells how the wait ended.
 * buildRequest() makes the bytes, and Client joins both for one host and port. Nothing is
 * remembered between calls, so the token from login() has to be handed to later requests.
 */
#pragma once

// A raw HTTP/1.1 client for the simulator's tests: it writes exactly the bytes given and
// keeps everything that comes back, so framing quirks and dropped connections show.

#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QTcpSocket>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace simtest {

using json = nlohmann::ordered_json;

// Without a Content-Length in the answer, complete stays false even though status, headers and
// body are filled in.
struct RawResponse {
    QByteArray raw;        // everything received
    bool complete = false; // a full response by its Content-Length
    bool closedByPeer = false;
    bool timedOut = false;
    // UnknownSocketError also stands for "no error seen", since exchange() overwrites it only when
    // errorOccurred fires.
    QAbstractSocket::SocketError error = QAbstractSocket::UnknownSocketError;
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body; // after the header block (framed by Content-Length when present)

    // Names compare without regard to case and the first match wins. A missing header and an empty
    // one both give an empty array; hasHeader() tells them apart.
    QByteArray header(const QByteArray &name) const {
        for (const auto &[key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }
    bool hasHeader(const QByteArray &name) const {
        for (const auto &entry : headers) {
            if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
    // The last argument turns exceptions off, so an empty or broken body gives a discarded value,
    // for which is_object() is false.
    json bodyJson() const { return json::parse(body.constBegin(), body.constEnd(), nullptr, false); }
};

// Parses raw from its start on every call, so it may run after each chunk; until the blank line
// has arrived it changes nothing.
inline void parseHead(RawResponse &r) {
    const int end = r.raw.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = r.raw.left(end).split('\n');
    // "HTTP/1.1 404 Not Found" gives 404. value() returns an empty array for a missing part, and
    // the status then becomes 0.
    r.status = lines.value(0).split(' ').value(1).toInt();
    r.headers.clear();
    for (int i = 1; i < lines.size(); ++i) {
        // The split was at \n alone, so trimmed() also removes the \r left at the line's end.
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        if (colon > 0)
            r.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    r.body = r.raw.mid(end + 4);
    if (r.hasHeader("Content-Length")) {
        const int length = r.header("Content-Length").toInt();
        // Bytes beyond the announced length are cut from body but stay in raw.
        if (r.body.size() >= length) {
            r.body.truncate(length);
            r.complete = true;
        }
    }
}

// Sends the bytes and collects the answer until it is complete by Content-Length, the
// body holds stopAt (when given), the peer closes, or the timeout passes.
inline RawResponse exchange(const QHostAddress &host, quint16 port, const QByteArray &request,
                            int timeoutMs = 3000, const QByteArray &stopAt = {}) {
    RawResponse r;
    QTcpSocket socket;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        r.timedOut = true;
        loop.quit();
    });
    // Capturing by reference holds because loop.exec() ends before exchange() returns.
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        r.raw += socket.readAll();
        parseHead(r);
        if (r.complete || (!stopAt.isEmpty() && r.body.contains(stopAt)))
            loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, [&] {
        r.closedByPeer = true;
        loop.quit();
    });
    // A refused connection emits no disconnected signal, so without this handler the call would
    // wait for the whole timeout.
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError e) {
        r.error = e;
        if (e == QAbstractSocket::RemoteHostClosedError)
            r.closedByPeer = true;
        loop.quit();
    });
    // One timer spans connecting, sending and receiving; arriving data does not restart it.
    timer.start(timeoutMs);
    socket.connectToHost(host, port);
    loop.exec();
    QObject::disconnect(&socket, nullptr, &loop, nullptr); // abort() below is ours, not the peer's
    // Collects what was still buffered when the loop ended, then parses again so that status and
    // body match raw.
    r.raw += socket.readAll();
    parseHead(r);
    socket.abort();
    return r;
}

// An empty token or contentType leaves that header out, which lets tests provoke 401 and 415. A
// POST with an empty body still announces content-length: 0.
inline QByteArray buildRequest(const QByteArray &method, const QByteArray &path, const QByteArray &token,
                               const QByteArray &body, const QByteArray &contentType = "application/json") {
    QByteArray request = method + ' ' + path + " HTTP/1.1\r\nhost: 127.0.0.1\r\n";
    if (!contentType.isEmpty())
        request += "content-type: " + contentType + "\r\n";
    if (!token.isEmpty())
        request += "authorization: Bearer " + token + "\r\n";
    if (!body.isEmpty() || method == "POST")
        request += "content-length: " + QByteArray::number(body.size()) + "\r\n";
    request += "\r\n" + body;
    return request;
}

// Talks to one simulator's cloud port.
class Client {
public:
    Client(const QHostAddress &host, quint16 port)
        : m_host(host)
        , m_port(port) {}

    RawResponse get(const QByteArray &path, const QByteArray &token = {}) const {
        return exchange(m_host, m_port, buildRequest("GET", path, token, {}, {}));
    }
    RawResponse post(const QByteArray &path, const QByteArray &body, const QByteArray &token = {},
                     const QByteArray &contentType = "application/json") const {
        return exchange(m_host, m_port, buildRequest("POST", path, token, body, contentType));
    }
    RawResponse send(const QByteArray &raw, int timeoutMs = 3000) const {
        return exchange(m_host, m_port, raw, timeoutMs);
    }

    // The token is the whole reply body; a status other than 200 gives an empty array, so a
    // refused login shows as isEmpty().
    QByteArray login(const QByteArray &email, const QByteArray &password = "Lueften#2026") const {
        const json body = {{"Email", email.toStdString()},
                           {"Password", password.toStdString()},
                           {"Language", "de"},
                           {"CustomerId", 10}};
        const RawResponse r = post("/Account/Login", QByteArray::fromStdString(body.dump()));
        return r.status == 200 ? r.body : QByteArray();
    }

    // Sends a command and returns its token ("" when the reply had none).
    QByteArray command(const QByteArray &token, int guid, const QByteArray &body) const {
        const RawResponse r = post("/api/Command/" + QByteArray::number(guid), body, token);
        const json j = r.bodyJson();
        return j.is_object() && j.contains("token") ? QByteArray::fromStdString(j["token"].get<std::string>())
                                                    : QByteArray();
    }

    // token signs the request, while commandToken is the value that command() returned.
    json commandStatus(const QByteArray &token, const QByteArray &commandToken) const {
        return get("/api/Command/Status/" + commandToken, token).bodyJson();
    }

    json snapshot(const QByteArray &token, int guid) const {
        return get("/api/Snapshot/" + QByteArray::number(guid), token).bodyJson();
    }

private:
    QHostAddress m_host;
    quint16 m_port;
};

} // namespace simtest
