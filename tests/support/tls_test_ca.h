#pragma once

// The test certificate authority made at build time (scripts/make-test-ca.sh) and the
// simulator options that serve the cloud over https with it.

#include "platform/tls_trust.h"
#include "sim_types.h"

#include <QString>

namespace testca {

inline QString file(const char *name) {
    return QStringLiteral(VEL_TEST_CA_DIR "/") + QLatin1String(name);
}

inline QString caFile() {
    return file("ca.pem");
}

// Trusts the test CA for every https connection of this process, as --ca-file does.
inline void trustTestCa() {
    static bool trusted = false;
    if (trusted)
        return;
    if (!trustExtraCertificateAuthorities(caFile()))
        qFatal("test CA missing: %s", qPrintable(caFile()));
    trusted = true;
}

// How a test reaches the simulator's cloud port.
enum class Transport { Http1, Https1, Https2 };

inline const char *nameOf(Transport transport) {
    switch (transport) {
    case Transport::Http1:
        return "http/1.1";
    case Transport::Https1:
        return "https, HTTP/1.1";
    case Transport::Https2:
        return "https, HTTP/2";
    }
    return "?";
}

// The protocol version the simulator records for requests over this transport.
inline QByteArray versionOf(Transport transport) {
    return transport == Transport::Https2 ? QByteArray("HTTP/2") : QByteArray("HTTP/1.1");
}

// Serves the cloud over the transport: https with the server certificate `certificate`
// (server.pem, or a faulty one of the test CA's set), offering h2 unless HTTP/1.1 is asked for.
inline void useTransport(velsim::SimulatorOptions &options, Transport transport,
                         const char *certificate = "server.pem") {
    if (transport == Transport::Http1)
        return;
    options.tlsCertificateFile = file(certificate);
    options.tlsKeyFile = file("server.key");
    if (transport == Transport::Https1)
        options.tlsProtocols = {"http/1.1"};
}

} // namespace testca
