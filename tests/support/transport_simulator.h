#pragma once

// The simulator alone for the transport tests: the one-unit world (tests/data/worlds/
// transport.json) over plain http or https with a certificate of the test CA.

#include "simulator.h"
#include "test_data.h"
#include "tls_test_ca.h"

#include <QUrl>

#include <memory>

namespace testca {

// Started on a free loopback port; https offers `protocols` by ALPN (the simulator's
// default when empty). Null, with a warning, when it cannot start.
inline std::unique_ptr<velsim::Simulator> startTransportSimulator(Transport transport,
                                                                  const char *certificate = "server.pem",
                                                                  const QList<QByteArray> &protocols = {}) {
    velsim::SimulatorOptions options;
    options.lan = false;
    options.scenarioJson = testdata::world("transport");
    options.logSink = [](const QString &) {};
    useTransport(options, transport, certificate);
    if (!protocols.isEmpty())
        options.tlsProtocols = protocols;
    auto sim = std::make_unique<velsim::Simulator>();
    QString error;
    if (!sim->start(options, &error)) {
        qWarning("simulator did not start: %s", qPrintable(error));
        return nullptr;
    }
    return sim;
}

inline QUrl urlOf(const velsim::Simulator &sim, const char *path) {
    return QUrl(sim.baseUrl().toString() + QLatin1String(path));
}

} // namespace testca
