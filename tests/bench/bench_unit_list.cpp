// Signs in to an in-process simulator and loads N units with a fixed latency per request,
// then prints the time next to the round-trip bound of the loading rules:
// product ids one after another (one status request each), the snapshots of a product
// id together, then each unit's program loads one after another.
//
//   bench_unit_list [latency-ms] [N ...]        default: 40 ms, N = 10 50 200

#include "change_notifier/change_provider.h"
#include "change_notifier/state_core.h"
#include "change_notifier/state_services.h"
#include "change_notifier/units_part.h"
#include "controller/login_register_controller.h"
#include "main/constants.h"
#include "platform/task_guard.h"
#include "simulator.h"
#include "ui/navigator.h"
#include "ui/vel_show_dialog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QUdpSocket>

#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

QByteArray scenarioWithUnits(int count) {
    nlohmann::ordered_json units = nlohmann::ordered_json::array();
    nlohmann::ordered_json guids = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i) {
        const int guid = 5000 + i;
        guids.push_back(guid);
        // FeatureWord 141: bypass, VOC, humidity and an air damper, so both programs load.
        units.push_back({{"guid", guid},
                         {"productId", 14675},
                         {"softwareVersion", "V1.29"},
                         {"values", {{"NameLueftung", "Gerät " + std::to_string(i)}, {"FeatureWord", 141}}}});
    }
    nlohmann::ordered_json scenario = {
        {"settings", {{"liveData", false}}},
        {"accounts", {{{"email", "bench@test.example"}, {"password", "Lueften#2026"}, {"units", guids}}}},
        {"units", units}};
    return QByteArray::fromStdString(scenario.dump());
}

quint16 freeUdpPort() {
    QUdpSocket socket;
    socket.bind(QHostAddress::LocalHost, 0);
    return socket.localPort();
}

QCoro::Task<> runOnce(int count, int latencyMs) {
    velsim::Simulator sim;
    velsim::SimulatorOptions options;
    options.lan = false;
    options.latencyMs = latencyMs;
    options.discoveryPort = freeUdpPort();
    options.scenarioJson = scenarioWithUnits(count);
    options.logSink = [](const QString &) {};
    QString error;
    if (!sim.start(options, &error)) {
        std::fprintf(stderr, "simulator did not start: %s\n", qPrintable(error));
        co_return;
    }

    Navigator navigator;
    navigator.push(QStringLiteral("/VelWaitingPage"));
    VelShowDialog dialogs(navigator);
    ChangeProviderServices services;
    services.http = std::make_shared<NetworkHttpClient>(nullptr, NetworkHttpClient::appManagerCount);
    services.settings.baseUrl = sim.baseUrl().toString();
    services.navigator = &navigator;
    services.dialogs = &dialogs;
    services.customerId = [] { return 10; };
    ChangeProvider state(services);

    const HttpReply login = co_await state.core().accountClient().login(
        QStringLiteral("bench@test.example"), QStringLiteral("Lueften#2026"), QStringLiteral("de"));
    User user;
    user.token = interpretLoginReply(login);
    state.core().signIn(user);

    QElapsedTimer timer;
    timer.start();
    co_await state.units()->getAllVentilationUnitsPairedWithCurrentUser();
    const qint64 elapsed = timer.elapsed();

    // Five status requests, then for the one product id with units: the snapshots
    // together and the two program loads of each unit one after another.
    const int roundTrips = static_cast<int>(productIds.size()) + 1 + 2;
    const double bound = roundTrips * latencyMs;
    const qsizetype loaded = state.core().units().size();
    std::printf("N=%4d  loaded=%4lld  time=%6lld ms  bound=%6.0f ms (%d round trips)  ratio=%.2f\n", count,
                static_cast<long long>(loaded), static_cast<long long>(elapsed), bound, roundTrips,
                bound > 0 ? elapsed / bound : 0.0);
}

QCoro::Task<> runAll(int latencyMs, QList<int> counts) {
    std::printf("latency per request: %d ms\n", latencyMs);
    for (const int count : counts)
        co_await runOnce(count, latencyMs);
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const int latencyMs = args.isEmpty() ? 40 : args.first().toInt();
    QList<int> counts;
    for (const QString &arg : args.mid(1))
        counts << arg.toInt();
    if (counts.isEmpty())
        counts = {10, 50, 200};
    QTimer::singleShot(0, [&] { startGuarded(runAll(latencyMs, counts), "benchmark"); });
    return app.exec();
}
