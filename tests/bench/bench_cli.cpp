// vel-ventaro-cli "units --json" for an account with N units (default 200) against an
// in-process simulator that waits the given latency before every answer (default 40 ms):
// the wall-clock time from the start of the process to its end (silent sign-in, every
// unit's snapshot and programs, the JSON written), over several runs.
//
//   bench_cli [latency-ms] [units] [runs]
#include "bench_state.h"
#include "cli_fixture.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int latencyMs = arguments.size() > 1 ? arguments[1].toInt() : 40;
    const int count = arguments.size() > 2 ? arguments[2].toInt() : 200;
    const int runs = arguments.size() > 3 ? arguments[3].toInt() : 5;
    constexpr double boundMs = 1500;

    clitest::CliFixture fixture;
    fixture.start(bench::scenarioWithUnits(count, 50000), 700, latencyMs);
    const clitest::CliResult login = fixture.login(QStringLiteral("bench@test.example"));
    if (login.exitCode != 0) {
        std::fprintf(stderr, "login failed (%d): %s\n", login.exitCode, qPrintable(login.err));
        return 1;
    }

    std::printf("vel-ventaro-cli units --json, %d units, %d ms per request (bound %.0f ms)\n", count,
                latencyMs, boundMs);
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const clitest::CliResult result = fixture.run({QStringLiteral("units"), QStringLiteral("--json")});
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        const qsizetype listed = QJsonDocument::fromJson(result.out.toUtf8()).array().size();
        if (result.exitCode != 0 || listed != count) {
            std::fprintf(stderr, "run %d: exit %d, %lld units listed\n%s\n", run + 1, result.exitCode,
                         static_cast<long long>(listed), qPrintable(result.err));
            return 1;
        }
        times << ms;
        std::printf("  run %d: %.0f ms\n", run + 1, ms);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("median %.0f ms, worst %.0f ms: %s\n", median, times.last(),
                times.last() < boundMs ? "within the bound" : "OVER the bound");
    return times.last() < boundMs ? 0 : 2;
}
