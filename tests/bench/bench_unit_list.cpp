// Signs in to a simulator and loads N units with a fixed latency per request,
// then prints the time next to the round-trip bound of the loading rules:
// product ids one after another (one status request each), the snapshots of a product
// id together, then each unit's program loads one after another.
//
// Each N runs over plain http (HTTP/1.1: at most six connections per manager) and over
// https with HTTP/2 (every request of a manager multiplexed on one connection), first with
// the simulator in this process (its work and the app's share one thread), then with the
// simulator in a process of its own, as the real service runs elsewhere.
//
//   bench_unit_list [latency-ms] [N ...]        default: 40 ms, N = 10 50 200
//
// With VEL_BENCH_TRACE=1 the in-process runs also print when each request arrived.

#include "bench_state.h"

#include "change_notifier/units_part.h"
#include "foundation/constants.h"
#include "platform/task_guard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

namespace {

// When each request reached the simulator, from the first one after the sign-in on: shows
// which requests of a burst went out together and which waited.
void printArrivals(const QList<velsim::RecordedRequest> &requests) {
    QDateTime first;
    for (const velsim::RecordedRequest &request : requests) {
        if (request.path.endsWith("/Login"))
            continue;
        if (!first.isValid())
            first = request.time;
        std::printf("  +%4lld ms  port %5d  %s %s\n", static_cast<long long>(first.msecsTo(request.time)),
                    request.peerPort, request.method.constData(), request.target.constData());
    }
}

QCoro::Task<> runOnce(int count, int latencyMs, testca::Transport transport, bool ownProcess) {
    bench::Setup setup;
    bench::SimProcess process;
    velsim::SimulatorOptions options;
    options.latencyMs = latencyMs;
    // FeatureWord 141: bypass, VOC, humidity and an air damper, so both programs load.
    options.scenarioJson = bench::scenarioWithUnits(count, 5000, {{"FeatureWord", 141}});
    if (ownProcess) {
        if (!process.start(options.scenarioJson, latencyMs, options.commandDelayMs, transport))
            co_return;
        setup.connect(process.baseUrl(), QStringLiteral("/VelWaitingPage"));
    } else if (!setup.start(options, QStringLiteral("/VelWaitingPage"), transport)) {
        co_return;
    }
    ChangeProvider &state = *setup.state;
    co_await setup.signIn();

    QElapsedTimer timer;
    timer.start();
    co_await state.units()->getAllVentilationUnitsPairedWithCurrentUser();
    const qint64 elapsed = timer.elapsed();
    if (!ownProcess && qEnvironmentVariableIsSet("VEL_BENCH_TRACE"))
        printArrivals(setup.sim.requests());

    // Five status requests, then for the one product id with units: the snapshots
    // together and the two program loads of each unit one after another.
    const int roundTrips = static_cast<int>(productIds.size()) + 1 + 2;
    const double bound = roundTrips * latencyMs;
    const qsizetype loaded = state.core().units().size();
    NetworkHttpClient logReader;
    const QString protocols = ownProcess ? co_await process.protocolsUsed(logReader) : setup.protocolsUsed();
    std::printf(
        "%-12s %-16s N=%4d  loaded=%4lld  time=%6lld ms  bound=%6.0f ms (%d round trips)  ratio=%.2f  [%s]\n",
        ownProcess ? "own process" : "in-process", testca::nameOf(transport), count,
        static_cast<long long>(loaded), static_cast<long long>(elapsed), bound, roundTrips,
        bound > 0 ? elapsed / bound : 0.0, qPrintable(protocols));
}

QCoro::Task<> runAll(int latencyMs, QList<int> counts) {
    std::printf("latency per request: %d ms\n", latencyMs);
    for (const bool ownProcess : {false, true})
        for (const int count : counts)
            for (const testca::Transport transport : {testca::Transport::Http1, testca::Transport::Https2})
                co_await runOnce(count, latencyMs, transport, ownProcess);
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
