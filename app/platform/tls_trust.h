#pragma once

#include <QString>

// Adds the certificate authorities of a PEM file to the system's roots for every https
// connection the app opens from now on (Qt's default TLS configuration). Peer checks
// stay on. False when the file holds no certificate; the configuration is then unchanged.
bool trustExtraCertificateAuthorities(const QString &pemFile);
