#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

namespace velsim {

struct SimulatorOptions {
    QHostAddress host{QHostAddress::LocalHost};
    quint16 port = 0;           // 0 picks a free port
    QString scenarioPath;       // empty: the bundled demo scenario (unless scenarioJson is set)
    QByteArray scenarioJson;    // a scenario given inline; wins over scenarioPath
    quint16 lanHttpPort = 8081; // 0 picks a free port, the same for every unit address when possible
    int commandDelayMs = 700;   // time a command spends in status 1 and again in status 2
    int latencyMs = 0;          // added before every answer (admin endpoints excepted)
    bool lan = true;            // simulated LAN units: discovery responder and parameter servers
    bool autoConfirm = false;   // new accounts are confirmed at once
    QHostAddress broadcastAddress{QStringLiteral("127.255.255.255")};
    quint16 discoveryPort = 2904;
    bool logRequests = false; // one log line per request
    // The maker's documents: on the cloud port unless a port of their own is given (0
    // picks a free one); from the built-in set unless a folder is named.
    std::optional<quint16> documentPort;
    QString documentsDir;
    // https on the cloud port (PEM files; both empty: plain http). ALPN offers the
    // protocols in this order; a client that picks "h2" is served HTTP/2. The documents
    // then get a plain-http port of their own, as the app reaches a document host on
    // this machine over http.
    QString tlsCertificateFile;
    QString tlsKeyFile;
    QList<QByteArray> tlsProtocols{"h2", "http/1.1"};
    // Receives every log line (mails with codes and links included). Unset: stderr.
    std::function<void(const QString &)> logSink;
};

// One request as the simulator received it, on the cloud port or a LAN unit.
struct RecordedRequest {
    qint64 seq = 0;
    QDateTime time;
    QString server; // "cloud", "lan" or "documents" (the documents' own port)
    QHostAddress localAddress;
    quint16 localPort = 0;
    QHostAddress peerAddress;
    quint16 peerPort = 0;
    QByteArray method;
    QByteArray target;
    QByteArray path;
    QByteArray version;                           // "HTTP/1.1", "HTTP/1.0" or "HTTP/2"
    bool tls = false;                             // arrived over https
    QList<QPair<QByteArray, QByteArray>> headers; // names exactly as received, in order
    QByteArray body;                              // exact bytes

    QByteArray header(const QByteArray &name) const; // case-insensitive
    bool hasHeader(const QByteArray &name) const;
};

// Stall: the request is read and never answered; the connection stays open.
// Refuse and GoawayUnseen say the request was never processed (it is not recorded):
// over HTTP/2 RST_STREAM REFUSED_STREAM, or a GOAWAY whose last stream id lies below the
// request's stream and the connection's end; over HTTP/1.1 both close the connection.
enum class DropMode { None, Close, Reset, Stall, Refuse, GoawayUnseen };

// A fault injected for requests whose path matches a pattern ('*' matches any text,
// '/' included). The first matching fault applies; `times` counts down when set.
struct Fault {
    int id = 0;
    QString server = QStringLiteral("any"); // "cloud", "lan", "documents" or "any"
    QByteArray method;                      // empty: any method
    QString pathPattern = QStringLiteral("*");
    QString host; // for LAN faults: one unit address; empty: any
    std::optional<int> httpStatus;
    QByteArray body;   // body of a forced HTTP status
    int latencyMs = 0; // added before the answer (or the drop)
    DropMode drop = DropMode::None;
    // A 200 reply without length whose body is this piece, written again every
    // streamIntervalMs for as long as the client reads: a reply without end.
    QByteArray streamPiece;
    int streamIntervalMs = 10;
    // Forced outcome of commands sent to a matching command or time-program path.
    bool forceCommandStatus = false;
    std::optional<int> commandStatus; // unset with forceCommandStatus: the reply lacks "status"
    QString commandStatusMessage;
    bool commandImmediate = false; // the send reply already carries the outcome
    bool commandStuck = false;     // the command never leaves status 1
    int times = -1;                // remaining uses; -1 unlimited
};

// A mail the service "sent": written to the log instead.
struct MailRecord {
    QDateTime time;
    QString to;
    QString kind; // "confirmation", "password-reset", "account-deleted"
    QString code; // the six-digit reset code, or the confirmation code
    QString link; // the confirmation link, when there is one
};

} // namespace velsim
