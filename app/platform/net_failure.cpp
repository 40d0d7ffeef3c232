/*
 * Sorts the errors of Qt's network layer into connection failures, which get a text, and HTTP
 * status errors, and defines the exceptions for other failures. The two switches share no error
 * code; a code that neither lists gives nullopt from the first and false from the second.
 */
#include "platform/net_failure.h"

std::optional<QString> osErrorTextFor(QNetworkReply::NetworkError error, const QString &qtErrorString) {
    using E = QNetworkReply::NetworkError;
    switch (error) {
    case E::ConnectionRefusedError:
        return QStringLiteral("Connection refused");
    case E::RemoteHostClosedError:
        return connectionResetText();
    case E::HostNotFoundError:
        return QStringLiteral("Name or service not known");
    case E::TimeoutError:
        return QStringLiteral("Connection timed out");
    case E::OperationCanceledError:
        return QStringLiteral("Software caused connection abort");
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
        return QStringLiteral("Network is unreachable");
    // Qt reports several different failures under this one code, so its English text decides. The
    // match is on a part of the text, without case: "Network unreachable" becomes "Network is
    // unreachable". A text that matches nothing passes through as it is, and an empty one is
    // replaced.
    case E::UnknownNetworkError:
        if (qtErrorString.contains(QLatin1String("Host unreachable"), Qt::CaseInsensitive))
            return QStringLiteral("No route to host");
        if (qtErrorString.contains(QLatin1String("Network unreachable"), Qt::CaseInsensitive))
            return QStringLiteral("Network is unreachable");
        if (qtErrorString.contains(QLatin1String("timed out"), Qt::CaseInsensitive))
            return QStringLiteral("Connection timed out");
        return qtErrorString.isEmpty() ? QStringLiteral("Unknown network error") : qtErrorString;
    // These return a value even when Qt's text is empty, so they still count as connection
    // failures.
    case E::BackgroundRequestNotAllowedError:
    case E::ProxyConnectionRefusedError:
    case E::ProxyConnectionClosedError:
    case E::ProxyNotFoundError:
    case E::ProxyTimeoutError:
    case E::ProxyAuthenticationRequiredError:
    case E::UnknownProxyError:
        return qtErrorString;
    default:
        return std::nullopt;
    }
}

bool isHttpStatusError(QNetworkReply::NetworkError error) {
    using E = QNetworkReply::NetworkError;
    switch (error) {
    case E::ContentAccessDenied:
    case E::ContentOperationNotPermittedError:
    case E::ContentNotFoundError:
    case E::AuthenticationRequiredError:
    case E::ContentReSendError:
    case E::ContentConflictError:
    case E::ContentGoneError:
    case E::UnknownContentError:
    // Despite its name this is the code Qt gives a reply with status 400, so it belongs to the
    // statuses.
    case E::ProtocolInvalidOperationError:
    case E::InternalServerError:
    case E::OperationNotImplementedError:
    case E::ServiceUnavailableError:
    case E::UnknownServerError:
        return true;
    default:
        return false;
    }
}

// m_utf8 reads the member m_message, as the parameter has been moved from by then; this relies on
// m_message being declared before m_utf8. The stored copy keeps the pointer from what() valid as
// long as the exception lives.
HttpClientException::HttpClientException(QString message, QString detail)
    : m_message(std::move(message))
    , m_detail(std::move(detail))
    , m_utf8(m_message.toStdString()) {}

CertificateException::CertificateException(QString detail)
    : HttpClientException(text(), std::move(detail)) {}

QString CertificateException::text() {
    return QStringLiteral(
        "Das Zertifikat des Servers konnte nicht überprüft werden. Die Verbindung wurde zu Ihrer Sicherheit "
        "nicht aufgebaut. Wenn Sie über einen Proxy oder ein Firmennetz verbunden sind, wenden Sie sich "
        "bitte an dessen Betreuer.");
}
