/*
 * Holds the parts of the exception types that compose or inspect a message. Each constructor here
 * hands the finished text to VelException and keeps the raw parts for callers that need them.
 */
#include "exceptions/exceptions.h"

namespace {

QString socketText(const QString &osError, const QString &address, int port) {
    QString text = QStringLiteral("SocketException: ") + osError;
    if (!address.isEmpty())
        text += QStringLiteral(", address = %1, port = %2").arg(address).arg(port);
    return text;
}

} // namespace

HttpStatusException httpStatusException(int statusCode, const QString &path) {
    return HttpStatusException(QStringLiteral("Http Status Code: %1\n%2").arg(statusCode).arg(path));
}

const QString &EmailNotConfirmedException::fixedText() {
    static const QString text = QStringLiteral("Email-Adresse wurde noch nicht bestätigt. Überprüfen Sie ihr "
                                               "Email-Postfach und aktivieren Sie ihr Konto.");
    return text;
}

// The base is initialised before the members, so socketText() still sees the full texts; the moves
// come afterwards.
SocketException::SocketException(QString osError, QString address, int port)
    : VelException(socketText(osError, address, port))
    , m_osError(std::move(osError))
    , m_address(std::move(address))
    , m_port(port) {}

// Matches parts of the English system texts, case-sensitively.
bool SocketException::meansUnitNotOnline(bool connectionRefusedCounts) const {
    return m_osError.contains(QLatin1String("No route to host")) ||
           m_osError.contains(QLatin1String("Software caused connection abort")) ||
           m_osError.contains(QLatin1String("Connection reset by peer")) ||
           (connectionRefusedCounts && m_osError.contains(QLatin1String("Connection refused")));
}

// Both markers are filled in one arg() call, so a "%2" inside the code is not replaced.
PushServiceException::PushServiceException(QString code, QString message)
    : VelException(QStringLiteral("[%1] %2").arg(code, message))
    , m_code(std::move(code)) {}
