#pragma once

#include <QNetworkReply>
#include <QString>

#include <exception>
#include <optional>
#include <string>

// How failures of Qt's HTTP stack (Qt 6.4, Linux) become the operating system's error
// texts that the app classifies ("unit not online" versus "no internet connection").
// Qt reports errno-level failures through QNetworkReply::NetworkError and its own
// English texts; the texts on the right are the strerror() texts of the same failure.
//
// | QNetworkReply::NetworkError  | Qt's errorString (seen here)     | OS text                            |
// |------------------------------|----------------------------------|------------------------------------|
// | ConnectionRefusedError       | "Connection refused"             | "Connection refused"               |
// | RemoteHostClosedError        | "Connection closed" (RST or FIN  | "Connection reset by peer"         |
// |                              |  before the reply was complete)  |                                    |
// | HostNotFoundError            | "Host <name> not found"          | "Name or service not known"        |
// | TimeoutError                 | "Socket operation timed out"     | "Connection timed out"             |
// | OperationCanceledError       | "Operation canceled" (abort(),   | "Software caused connection abort" |
// |                              |  inactivity timeout)             |                                    |
// | TemporaryNetworkFailureError,| -                                | "Network is unreachable"           |
// | NetworkSessionFailedError    |                                  |                                    |
// | UnknownNetworkError          | "Host unreachable" (EHOSTUNREACH)| "No route to host"                 |
// |                              | "Network unreachable"            | "Network is unreachable"           |
// |                              | "Connection timed out"           | "Connection timed out"             |
// |                              | anything else                    | Qt's text unchanged                |
// | Proxy...Error                | Qt's text                        | Qt's text unchanged                |
//
// Qt does not tell an orderly close from a reset: both arrive as RemoteHostClosedError,
// so a dropped connection counts as a reset. A body shorter than its content-length is
// treated the same way (Qt 6.4 sometimes finishes such replies without an error).
//
// Not connection failures (osErrorTextFor gives none): TLS handshake failures (a refused
// certificate becomes CertificateException), protocol
// failures (a reply that is not HTTP), unsupported schemes; they become HttpClientException.
// HTTP error statuses (4xx/5xx) are no failures at all: the reply is handed back with
// its status.
std::optional<QString> osErrorTextFor(QNetworkReply::NetworkError error, const QString &qtErrorString);

// True for the errors Qt raises only because of the HTTP status of a complete reply.
bool isHttpStatusError(QNetworkReply::NetworkError error);

// The OS text used for a connection that ended before the reply was complete.
inline QString connectionResetText() {
    return QStringLiteral("Connection reset by peer");
}

// An HTTP exchange failed for a reason other than an unreachable host: the TLS
// handshake or certificate check failed, or the reply was not HTTP. The message is
// German for the user; detail() keeps Qt's own text for the debug log.
class HttpClientException : public std::exception {
public:
    HttpClientException(QString message, QString detail);
    const QString &message() const noexcept { return m_message; }
    QString toString() const { return m_message; }
    const QString &detail() const noexcept { return m_detail; }
    const char *what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    QString m_detail;
    std::string m_utf8;
};

// The server's certificate failed the check (unknown issuer, wrong host name, expired):
// the connection was refused on purpose. Its message says so in German.
class CertificateException : public HttpClientException {
public:
    explicit CertificateException(QString detail);
    static QString text();
};
