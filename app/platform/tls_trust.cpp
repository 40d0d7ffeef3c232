/*
 * Merges the certificates of a PEM file with the system's roots and installs the result as Qt's
 * process-wide default TLS configuration.
 */
#include "platform/tls_trust.h"

#include <QSslCertificate>
#include <QSslConfiguration>

bool trustExtraCertificateAuthorities(const QString &pemFile) {
    const QList<QSslCertificate> extra = QSslCertificate::fromPath(pemFile, QSsl::Pem);
    if (extra.isEmpty())
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // The system's roots stay; the file's authorities come on top.
    QList<QSslCertificate> authorities = QSslConfiguration::systemCaCertificates();
    // Certificates already present are skipped: a file of three, one of them a system root, adds
    // two.
    for (const QSslCertificate &certificate : extra)
        if (!authorities.contains(certificate))
            authorities.append(certificate);
    configuration.setCaCertificates(authorities);
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return true;
}
