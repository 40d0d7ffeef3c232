#pragma once

// What the benchmarks share: an in-process simulator serving one account with N Vel50
// units, and the app's state object signed in to it with the app's HTTP client.

#include "change_notifier/change_provider.h"
#include "change_notifier/state_core.h"
#include "change_notifier/state_services.h"
#include "controller/login_register_controller.h"
#include "navigation/navigator.h"
#include "navigation/vel_show_dialog.h"
#include "simulator.h"
#include "tls_test_ca.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>

namespace bench {

// One account "bench@test.example" with `count` Vel50 from guid `firstGuid` on, named
// "Gerät 0", "Gerät 1", ...; `values` are given to every unit.
inline QByteArray scenarioWithUnits(int count, int firstGuid, const nlohmann::ordered_json &values = {}) {
    nlohmann::ordered_json units = nlohmann::ordered_json::array();
    nlohmann::ordered_json guids = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i) {
        const int guid = firstGuid + i;
        guids.push_back(guid);
        nlohmann::ordered_json unitValues = values.is_object() ? values : nlohmann::ordered_json::object();
        unitValues["NameLueftung"] = "Gerät " + std::to_string(i);
        units.push_back(
            {{"guid", guid}, {"productId", 14675}, {"softwareVersion", "V1.29"}, {"values", unitValues}});
    }
    nlohmann::ordered_json scenario = {
        {"settings", {{"liveData", false}}},
        {"accounts", {{{"email", "bench@test.example"}, {"password", "Lueften#2026"}, {"units", guids}}}},
        {"units", units}};
    return QByteArray::fromStdString(scenario.dump());
}

inline quint16 freeUdpPort() {
    QUdpSocket socket;
    socket.bind(QHostAddress::LocalHost, 0);
    return socket.localPort();
}

// The simulator (no LAN units) and the state object pointed at it.
struct Setup {
    velsim::Simulator sim;
    Navigator navigator;
    VelShowDialog dialogs{navigator};
    std::unique_ptr<ChangeProvider> state;

    // False (with the reason on stderr) when the simulator does not start. The cloud is
    // reached over https with HTTP/2 unless another transport is asked for.
    bool start(velsim::SimulatorOptions options, const QString &firstPage,
               testca::Transport transport = testca::Transport::Https2) {
        testca::trustTestCa();
        testca::useTransport(options, transport);
        options.lan = false;
        options.discoveryPort = freeUdpPort();
        options.logSink = [](const QString &) {};
        QString error;
        if (!sim.start(options, &error)) {
            std::fprintf(stderr, "simulator did not start: %s\n", qPrintable(error));
            return false;
        }
        connect(sim.baseUrl().toString(), firstPage);
        return true;
    }

    // The state object against a service somewhere else (a simulator in its own process).
    void connect(const QString &baseUrl, const QString &firstPage) {
        testca::trustTestCa();
        navigator.push(firstPage);
        ChangeProviderServices services;
        services.http = std::make_shared<NetworkHttpClient>(nullptr, NetworkHttpClient::appManagerCount);
        services.settings.baseUrl = baseUrl;
        services.navigator = &navigator;
        services.dialogs = &dialogs;
        services.customerId = [] { return 10; };
        state = std::make_unique<ChangeProvider>(services);
    }

    // "HTTP/2 4711 of 4711": how many of the requests so far went over which protocol.
    QString protocolsUsed() const {
        QMap<QByteArray, int> counts;
        for (const auto &request : sim.requests())
            ++counts[request.version];
        QStringList parts;
        for (auto it = counts.begin(); it != counts.end(); ++it)
            parts << QStringLiteral("%1 %2").arg(QString::fromLatin1(it.key())).arg(it.value());
        return parts.join(QStringLiteral(", "));
    }

    QCoro::Task<> signIn() {
        const HttpReply login = co_await state->core().accountClient().login(
            QStringLiteral("bench@test.example"), QStringLiteral("Lueften#2026"), QStringLiteral("de"));
        User user;
        user.token = interpretLoginReply(login);
        state->core().signIn(user);
    }
};

#ifdef VELSIM_BINARY
// velcloud-sim in a process of its own, as the real service runs on a machine of its
// own: its work (TLS, HTTP/2, JSON) then does not queue behind the app's on one thread.
class SimProcess {
public:
    ~SimProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(3000);
        }
    }

    // False (with the reason on stderr) when it does not come up.
    bool start(const QByteArray &scenarioJson, int latencyMs, int commandDelayMs,
               testca::Transport transport) {
        if (!m_dir.isValid())
            return false;
        const QString scenario = m_dir.filePath(QStringLiteral("scenario.json"));
        QFile file(scenario);
        if (!file.open(QIODevice::WriteOnly) || file.write(scenarioJson) != scenarioJson.size())
            return false;
        file.close();
        QStringList arguments{"--host",
                              "127.0.0.1",
                              "--port",
                              "0",
                              "--no-lan",
                              "--scenario",
                              scenario,
                              "--latency-ms",
                              QString::number(latencyMs),
                              "--command-delay-ms",
                              QString::number(commandDelayMs),
                              "--document-port",
                              "0"};
        if (transport != testca::Transport::Http1)
            arguments << "--tls-cert" << testca::file("server.pem") << "--tls-key"
                      << testca::file("server.key");
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(VELSIM_BINARY), arguments);
        if (!m_process.waitForStarted(5000) || !m_process.waitForReadyRead(10000)) {
            std::fprintf(stderr, "velcloud-sim did not start\n");
            return false;
        }
        const QByteArray line = m_process.readLine().trimmed(); // "velcloud-sim listening on URL"
        m_baseUrl = QString::fromUtf8(line.mid(line.lastIndexOf(' ') + 1));
        return m_baseUrl.startsWith(QStringLiteral("http"));
    }

    QString baseUrl() const { return m_baseUrl; }

    // As Setup::protocolsUsed, read from the simulator's request log.
    QCoro::Task<QString> protocolsUsed(HttpClient &http) const {
        const HttpReply reply =
            co_await http.send("GET", QUrl(m_baseUrl + QStringLiteral("/__sim/requests")), {});
        const auto list = nlohmann::json::parse(reply.body.toStdString(), nullptr, false);
        QMap<QString, int> counts;
        if (list.is_array())
            for (const auto &request : list)
                ++counts[QString::fromStdString(request.value("version", std::string("?")))];
        QStringList parts;
        for (auto it = counts.begin(); it != counts.end(); ++it)
            parts << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
        co_return parts.join(QStringLiteral(", "));
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_baseUrl;
};
#endif

} // namespace bench
