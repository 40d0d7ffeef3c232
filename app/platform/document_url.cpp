/*
 * Builds a document's address by joining scheme, host and path as they come, with https lowered to
 * http for a loopback host.
 */
#include "platform/document_url.h"

#include <QHostAddress>
#include <QUrl>

bool isLoopbackHost(const QString &host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    // A name that is no literal IP address gives a null address, so no DNS lookup happens here.
    return !address.isNull() && address.isLoopback();
}

QString documentUrl(const QString &scheme, const QString &host, const QString &path) {
    QString effectiveScheme = scheme;
    if (effectiveScheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        // The host part without a port (and without the brackets of an IPv6 address).
        const QString hostOnly = QUrl(QStringLiteral("http://") + host).host();
        if (isLoopbackHost(hostOnly))
            effectiveScheme = QStringLiteral("http");
    }
    return effectiveScheme + QStringLiteral("://") + host + path;
}
