#pragma once

// What the benchmarks share: an in-process simulator serving one account with N Vel50
// units, and the app's state object signed in to it with the app's HTTP client.

#include "change_notifier/change_provider.h"
#include "change_notifier/state_core.h"
#include "change_notifier/state_services.h"
#include "controller/login_register_controller.h"
#include "simulator.h"
#include "ui/navigator.h"
#include "ui/vel_show_dialog.h"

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

    // False (with the reason on stderr) when the simulator does not start.
    bool start(velsim::SimulatorOptions options, const QString &firstPage) {
        options.lan = false;
        options.discoveryPort = freeUdpPort();
        options.logSink = [](const QString &) {};
        QString error;
        if (!sim.start(options, &error)) {
            std::fprintf(stderr, "simulator did not start: %s\n", qPrintable(error));
            return false;
        }
        navigator.push(firstPage);
        ChangeProviderServices services;
        services.http = std::make_shared<NetworkHttpClient>(nullptr, NetworkHttpClient::appManagerCount);
        services.settings.baseUrl = sim.baseUrl().toString();
        services.navigator = &navigator;
        services.dialogs = &dialogs;
        services.customerId = [] { return 10; };
        state = std::make_unique<ChangeProvider>(services);
        return true;
    }

    QCoro::Task<> signIn() {
        const HttpReply login = co_await state->core().accountClient().login(
            QStringLiteral("bench@test.example"), QStringLiteral("Lueften#2026"), QStringLiteral("de"));
        User user;
        user.token = interpretLoginReply(login);
        state->core().signIn(user);
    }
};

} // namespace bench
