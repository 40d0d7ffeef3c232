// Signs in to an in-process simulator and loads N units with a fixed latency per request,
// then prints the time next to the round-trip bound of the loading rules:
// product ids one after another (one status request each), the snapshots of a product
// id together, then each unit's program loads one after another.
//
//   bench_unit_list [latency-ms] [N ...]        default: 40 ms, N = 10 50 200

#include "bench_state.h"

#include "change_notifier/units_part.h"
#include "main/constants.h"
#include "platform/task_guard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

namespace {

QCoro::Task<> runOnce(int count, int latencyMs) {
    bench::Setup setup;
    velsim::SimulatorOptions options;
    options.latencyMs = latencyMs;
    // FeatureWord 141: bypass, VOC, humidity and an air damper, so both programs load.
    options.scenarioJson = bench::scenarioWithUnits(count, 5000, {{"FeatureWord", 141}});
    if (!setup.start(options, QStringLiteral("/VelWaitingPage")))
        co_return;
    ChangeProvider &state = *setup.state;
    co_await setup.signIn();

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
