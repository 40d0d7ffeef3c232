// Start-up of the real app: the host program offscreen against an in-process simulator.
//
//   bench_startup [N ...]        (default: 8 200)
//
// For each N: an account with N units; the app signs in once through its pages (vel_tour)
// so that the account is remembered, then the host is started again and measured:
//  - first frame: process start to the waiting page's first frame;
//  - start page: process start to the first frame of the start page after the silent
//    sign-in and the loading of N units;
//  - memory: resident set size one second after the start page opened;
//  - idle CPU: CPU time over the next 10 idle seconds.

#include "bench_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

const QString hostPath = QStringLiteral(VEL_HOST_EXECUTABLE);
const QString tourPath = QStringLiteral(VEL_TOUR_EXECUTABLE);

// Resident set size in MB and CPU time in ms of a process.
double residentMegabytes(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

double cpuMilliseconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name in parentheses; utime and stime are the 14th and 15th.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return ticks * 1000.0 / sysconf(_SC_CLK_TCK);
}

QProcessEnvironment environmentFor(const QString &home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VEL_TEST_HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("VEL_CRASH_LOG"), home + QStringLiteral("/crash.log"));
    environment.insert(QStringLiteral("VEL_TIMING"), QStringLiteral("1"));
    return environment;
}

bool runOnce(int count) {
    bench::Setup setup;
    velsim::SimulatorOptions options;
    options.port = 0;
    options.scenarioJson = bench::scenarioWithUnits(count, 50000);
    if (!setup.start(options, QStringLiteral("/VelWaitingPage")))
        return false;
    QTemporaryDir home;
    const QStringList appArguments{QStringLiteral("--base-url"), setup.sim.baseUrl().toString(),
                                   QStringLiteral("--data-dir"), home.filePath(QStringLiteral("documents"))};

    // Sign in once through the pages, so the account is remembered.
    QProcess tour;
    tour.setProcessEnvironment(environmentFor(home.path()));
    tour.start(tourPath, QStringList{QStringLiteral("--out"), home.filePath(QStringLiteral("tour")),
                                     QStringLiteral("--email"), QStringLiteral("bench@test.example")} +
                             appArguments);
    while (tour.state() != QProcess::NotRunning)
        QTest::qWait(50);
    if (tour.exitCode() != 0 && !QFile::exists(home.filePath(QStringLiteral("tour/03_HomePage.png")))) {
        std::fprintf(stderr, "N=%d: signing in through the pages failed:\n%s\n", count,
                     tour.readAllStandardError().constData());
        return false;
    }

    QProcess app;
    app.setProcessEnvironment(environmentFor(home.path()));
    app.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    const qint64 startedAt = clock.msecsSinceReference();
    app.start(hostPath, appArguments);
    QMap<QString, qint64> marks;
    QElapsedTimer limit;
    limit.start();
    while (!marks.contains(QStringLiteral("start-page")) && limit.elapsed() < 60000) {
        QTest::qWait(10);
        while (app.canReadLine()) {
            const QList<QByteArray> parts = app.readLine().trimmed().split(' ');
            if (parts.size() == 3 && parts[0] == "vel-timing")
                marks[QString::fromLatin1(parts[1])] = parts[2].toLongLong();
        }
    }
    if (!marks.contains(QStringLiteral("start-page"))) {
        std::fprintf(stderr, "N=%d: the start page did not open\n", count);
        app.kill();
        return false;
    }
    QTest::qWait(1000);
    const double rss = residentMegabytes(app.processId());
    const double cpuBefore = cpuMilliseconds(app.processId());
    QTest::qWait(10000);
    const double cpuAfter = cpuMilliseconds(app.processId());
    app.terminate();
    if (!app.waitForFinished(5000))
        app.kill();

    std::printf("N=%4d  first frame %5lld ms  start page %5lld ms  memory %6.1f MB  idle CPU %.2f %%\n",
                count, marks.value(QStringLiteral("first-frame")) - startedAt,
                marks.value(QStringLiteral("start-page")) - startedAt, rss,
                (cpuAfter - cpuBefore) / 10000.0 * 100.0);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    QList<int> counts;
    for (const QString &argument : application.arguments().mid(1))
        counts << argument.toInt();
    if (counts.isEmpty())
        counts = {8, 200};
    std::printf("host: %s\n", qPrintable(hostPath));
    bool ok = true;
    for (const int count : counts)
        ok = runOnce(count) && ok;
    return ok ? 0 : 1;
}
