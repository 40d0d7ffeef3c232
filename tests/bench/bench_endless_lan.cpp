// A host on the LAN that answers the app's parameter read with a reply without end,
// streaming about 2 MB/s (20 KB every 10 ms) or dripping two bytes every 20 ms, against
// the production limits (256 KB, 10 s). Reports how long the read took to fail, the
// process's resident memory before and at its peak (simulator included, same process),
// and the longest time the event loop did not run (a frozen window), sampled every 5 ms.
// A third run lifts the size limit, to show what the limit saves.
//
//   bench_endless_lan

#include "pairing_scenario.h"

#include "platform/lan_reply_limits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <limits>

using namespace pairingtest;

namespace {

double residentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

bool run(const char *name, const QByteArray &piece, int intervalMs) {
    LanFixture f;
    f.signIn(QStringLiteral("none@test.example"));
    if (!f.waitForRow(QStringLiteral("127.0.0.81")))
        return false;
    velsim::Fault endless;
    endless.server = QStringLiteral("lan");
    endless.pathPattern = QStringLiteral("/api/parameter/55006");
    endless.host = QStringLiteral("127.0.0.81");
    endless.streamPiece = QByteArray("{\"values\":[") + piece;
    endless.streamIntervalMs = intervalMs;
    f.sim.addFault(endless);

    const double before = residentMb();
    double peak = before;
    qint64 longestGapNs = 0;
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        longestGapNs = std::max(longestGapNs, sinceTick.nsecsElapsed());
        sinceTick.restart();
        peak = std::max(peak, residentMb());
    });
    sampler.start(5);

    QElapsedTimer clock;
    clock.start();
    statetest::Background choosing(
        f.pairing().chooseFoundVentilationUnit(f.rowOf(QStringLiteral("127.0.0.81"))));
    const bool failed = QTest::qWaitFor([&] { return f.dialogs.topDialog() != nullptr; }, 60000);
    const double seconds = clock.nsecsElapsed() / 1e9;
    sampler.stop();
    const QString dialog = failed ? f.dialogs.topDialog()->title() : QStringLiteral("<none>");
    std::printf("%-28s failed after %6.2f s with \"%s\"; RSS %.0f MB before, %.0f MB peak; longest "
                "event-loop gap %.1f ms\n",
                name, seconds, qPrintable(dialog), before, peak, longestGapNs / 1e6);
    if (failed)
        waitForTask(f.dialogs.pressButton(0));
    const bool ended = QTest::qWaitFor([&] { return choosing.done(); }, 5000);
    return failed && ended && !f.core().isLoading();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    setDelayScale(1);
    const bool fast = run("2 MB/s stream:", QByteArray(20 * 1024, ' '), 10);
    const bool slow = run("drip, 100 bytes/s:", QByteArray("0,"), 20);
    // For comparison: the 2 MB/s stream with the size limit lifted, ended by the deadline.
    const LanReplyLimits limits =
        setLanReplyLimits({std::numeric_limits<qsizetype>::max(), std::chrono::seconds(10)});
    const bool unbounded = run("2 MB/s, no size limit:", QByteArray(20 * 1024, ' '), 10);
    setLanReplyLimits(limits);
    return fast && slow && unbounded ? 0 : 1;
}
