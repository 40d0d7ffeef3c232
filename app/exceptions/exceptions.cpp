#include "exceptions/exceptions.h"

HttpStatusException httpStatusException(int statusCode, const QString &path)
{
    return HttpStatusException(QStringLiteral("Http Status Code: %1\n%2").arg(statusCode).arg(path));
}

const QString &EmailNotConfirmedException::fixedText()
{
    static const QString text = QStringLiteral("Email-Adresse wurde noch nicht bestätigt. Überprüfen Sie ihr "
                                               "Email-Postfach und aktivieren Sie ihr Konto.");
    return text;
}

SocketException::SocketException(QString osError, QString address, int port)
    : m_osError(std::move(osError)), m_address(std::move(address)), m_port(port), m_text(toString().toStdString())
{
}

QString SocketException::toString() const
{
    QString text = QStringLiteral("SocketException: ") + m_osError;
    if (!m_address.isEmpty())
        text += QStringLiteral(", address = %1, port = %2").arg(m_address).arg(m_port);
    return text;
}

bool SocketException::meansUnitNotOnline(bool connectionRefusedCounts) const
{
    return m_osError.contains(QLatin1String("No route to host"))
        || m_osError.contains(QLatin1String("Software caused connection abort"))
        || m_osError.contains(QLatin1String("Connection reset by peer"))
        || (connectionRefusedCounts && m_osError.contains(QLatin1String("Connection refused")));
}

PushServiceException::PushServiceException(QString code, QString message)
    : m_code(std::move(code)), m_text((QStringLiteral("[%1] %2").arg(m_code, message)).toStdString())
{
}
