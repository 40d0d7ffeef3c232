#pragma once

// The state object wired to a simulator running in this process: real HTTP over loopback.

#include "state_fixture.h"
#include "test_data.h"

#include "controller/login_register_controller.h"
#include "simulator.h"
#include "tls_test_ca.h"

#include <QTcpServer>
#include <QUdpSocket>

namespace statetest {

// multi@ has two Vel50 (11, 12) and a Vel30 (21); one@ a single Vel50; split@ one Vel50
// and one Vel30; none@ nothing.
inline QByteArray scenario() {
    return testdata::world("state");
}

// A loopback URL where nothing listens: requests fail with "Connection refused".
inline QString closedPortUrl() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

inline quint16 freeUdpPort() {
    QUdpSocket socket;
    socket.bind(QHostAddress::LocalHost, 0);
    return socket.localPort();
}

// The requests the simulator received whose path starts with `prefix`, in the order
// received; only those of `method` unless it is empty.
inline QList<velsim::RecordedRequest> requestsTo(const velsim::Simulator &sim, const QByteArray &prefix,
                                                 const QByteArray &method = {}) {
    QList<velsim::RecordedRequest> found;
    for (const auto &request : sim.requests()) {
        if (request.path.startsWith(prefix) && (method.isEmpty() || request.method == method))
            found << request;
    }
    return found;
}

// Signs an account of the scenario in through the account client and installs the user
// (in that user mode), as the sign-in flow does.
inline void signInThroughCloud(StateCore &core, const QString &email, int mode = 0) {
    const HttpReply reply =
        waitForTask(core.accountClient().login(email, QStringLiteral("Lueften#2026"), QStringLiteral("de")));
    User user;
    user.email = email;
    user.token = interpretLoginReply(reply);
    user.mode = mode;
    core.signIn(user);
}

// Starts the simulator and gives the settings the state object should use. With `lan`
// the scenario's LAN units answer discovery on the loopback broadcast address and serve
// their parameter interface on a free port. The cloud is reached the way users reach
// it, over https with HTTP/2 (the test CA trusted as --ca-file does), unless a test asks
// for another transport.
inline AppSettings startSimulator(velsim::Simulator &sim, const QByteArray &scenarioJson,
                                  const QString &baseUrlOverride, bool lan = false,
                                  testca::Transport transport = testca::Transport::Https2) {
    testca::trustTestCa();
    velsim::SimulatorOptions options;
    testca::useTransport(options, transport);
    options.port = 0;
    options.lan = lan;
    options.lanHttpPort = 0;
    options.commandDelayMs = 50;
    options.discoveryPort = freeUdpPort();
    options.scenarioJson = scenarioJson;
    options.logSink = [](const QString &) {};
    QString error;
    if (!sim.start(options, &error))
        qFatal("simulator did not start: %s", qPrintable(error));
    AppSettings settings =
        StateFixture::settingsFor(baseUrlOverride.isEmpty() ? sim.baseUrl().toString() : baseUrlOverride);
    if (lan) {
        settings.discoveryBroadcast = options.broadcastAddress.toString();
        settings.discoveryPort = sim.discoveryPort();
        settings.lanHttpPort = sim.lanHttpPort();
    }
    return settings;
}

struct SimFixture : StateFixture {
    velsim::Simulator &sim;
    const testca::Transport transport;

    explicit SimFixture(const QByteArray &scenarioJson = scenario(), const QString &baseUrlOverride = {},
                        bool lan = false, testca::Transport transport = testca::Transport::Https2)
        : SimFixture(std::make_unique<velsim::Simulator>(), scenarioJson, baseUrlOverride, lan, transport) {}
    explicit SimFixture(testca::Transport transport)
        : SimFixture(scenario(), {}, false, transport) {}

    // Signs in through the account client and installs the user, as the sign-in flow does.
    void signIn(const QString &email) {
        signInThroughCloud(core(), email);
        // The transport asked for is the one used (Qt chose h2 by ALPN over https).
        const velsim::RecordedRequest last = sim.requests().value(sim.requests().size() - 1);
        if (last.version != testca::versionOf(transport) ||
            last.tls != (transport != testca::Transport::Http1))
            qFatal("signed in over %s, not %s", last.version.constData(), testca::nameOf(transport));
    }

private:
    SimFixture(std::unique_ptr<velsim::Simulator> owned, const QByteArray &scenarioJson,
               const QString &baseUrlOverride, bool lan, testca::Transport transport)
        : StateFixture(startSimulator(*owned, scenarioJson, baseUrlOverride, lan, transport))
        , sim(*owned)
        , transport(transport)
        , m_sim(std::move(owned)) {}

    std::unique_ptr<velsim::Simulator> m_sim;
};

} // namespace statetest
