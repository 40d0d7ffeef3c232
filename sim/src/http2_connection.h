#pragma once

#include "http_server.h"

#include <QHash>

struct nghttp2_session;

namespace velsim {

// One HTTP/2 connection (after ALPN chose "h2"), framed and HPACK-coded by nghttp2.
// Each stream becomes the same HttpRequest the HTTP/1.1 parser makes, with version
// "HTTP/2" and the authority as a "host" field, and goes to the same handler; its
// answer goes back on that stream. Requests on one connection are answered
// independently and in any order.
class Http2Connection : public ExchangeTarget {
    Q_OBJECT
public:
    Http2Connection(QTcpSocket *socket, HttpHandler *handler, int idleTimeoutMs, QObject *parent);
    ~Http2Connection() override;

    void sendResponse(qint32 stream, const HttpResponse &response) override;
    // HTTP/2 has no unframed answers: the body goes out as a normal answer.
    void sendUnframed(qint32 stream, int status, const HeaderList &headers, const QByteArray &body,
                      bool keepOpen) override;
    // reset: RST_STREAM for this stream; otherwise GOAWAY and the connection closes.
    void drop(qint32 stream, bool reset) override;
    void refuse(qint32 stream, bool goaway) override;
    bool isStreamOpen(qint32 stream) const override;
    void closeNow() override;

    struct Stream {
        HttpRequest request;
        QByteArray authority;
        QByteArray responseBody;
        qint64 sent = 0;
        bool dispatched = false;
        bool tooLarge = false;
    };

    // nghttp2's callbacks reach the connection through these.
    Stream *stream(qint32 id);
    Stream &beginStream(qint32 id);
    void requestComplete(qint32 id);
    void streamClosed(qint32 id);

private:
    void onReadyRead();
    void flush(); // writes whatever nghttp2 has queued; closes when the session is over
    void restartIdleTimer();

    QTcpSocket *m_socket;
    HttpHandler *m_handler;
    QTimer *m_idleTimer;
    int m_idleTimeoutMs;
    nghttp2_session *m_session = nullptr;
    QHash<qint32, Stream> m_streams;
    bool m_closing = false;
    bool m_receiving = false; // inside nghttp2_session_mem_recv
};

} // namespace velsim
