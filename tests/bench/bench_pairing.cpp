// Discovery and automatic pairing against an in-process simulator without latency, with
// the production waits (delay scale 1):
//  - discovery: the time from starting a search to the first listed unit and to the last
//    of the six that answer (no fixed wait is involved: units are listed as they answer);
//  - pairing: choosing a found unit (fixed wait 100 ms after the user-list command) and
//    "Koppeln" (fixed wait 600 ms for the token, then 500 ms before each status poll of
//    the unit type command), each against the sum of its fixed waits.
//
//   bench_pairing [runs]        default: 5

#include "pairing_scenario.h"

#include "change_notifier/pairing_models.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

using namespace pairingtest;

namespace {

struct Figures {
    QList<double> firstUnit, allUnits;
    QList<double> choose, chooseFixed, chooseWaited, pair, pairFixed, pairWaited;
};

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

double maximum(const QList<double> &values) {
    return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Waits as production does (its precise timer), noting what was asked for and how long
// the timer really took.
struct WaitLog {
    qint64 asked = 0;
    double waited = 0;
    WaitLog() {
        setDelayFunction([this](std::chrono::milliseconds wait) -> QCoro::Task<> {
            QElapsedTimer timer;
            timer.start();
            asked += wait.count();
            co_await timerWait(wait);
            waited += timer.nsecsElapsed() / 1e6;
        });
    }
    ~WaitLog() { setDelayFunction({}); }
    void reset() {
        asked = 0;
        waited = 0;
    }
};

bool runOnce(Figures &figures) {
    LanFixture f;
    f.signIn(QStringLiteral("none@test.example"));

    QElapsedTimer clock;
    int listed = 0;
    QObject::connect(f.discovery().foundUnits(), &QAbstractItemModel::rowsInserted, [&] {
        if (++listed == 1)
            figures.firstUnit << clock.nsecsElapsed() / 1e6;
        if (listed == 6)
            figures.allUnits << clock.nsecsElapsed() / 1e6;
    });
    clock.start();
    f.discovery().startSearch();
    if (!QTest::qWaitFor([&] { return listed == 6; }, 5000))
        return false;

    WaitLog waits;
    clock.restart();
    waitForTask(f.pairing().chooseFoundVentilationUnit(f.rowOf(QStringLiteral("127.0.0.81"))));
    figures.choose << clock.nsecsElapsed() / 1e6;
    figures.chooseFixed << double(waits.asked);
    figures.chooseWaited << waits.waited;

    waits.reset();
    clock.restart();
    waitForTask(f.pairing().pairSelectedVentilationUnit());
    figures.pair << clock.nsecsElapsed() / 1e6;
    figures.pairFixed << double(waits.asked);
    figures.pairWaited << waits.waited;
    return f.core().units().size() == 1 && f.navigator.routes() == QStringList{"/CurrentValuesPage"};
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    setDelayScale(1);
    Figures figures;
    for (int i = 0; i < runs; ++i) {
        if (!runOnce(figures)) {
            std::fprintf(stderr, "run %d did not pair\n", i + 1);
            return 1;
        }
    }
    std::printf("runs: %d (simulator without latency, production waits)\n", runs);
    std::printf("discovery, first unit listed:   median %7.2f ms  max %7.2f ms  (no fixed wait)\n",
                median(figures.firstUnit), maximum(figures.firstUnit));
    std::printf("discovery, all six listed:      median %7.2f ms  max %7.2f ms\n", median(figures.allUnits),
                maximum(figures.allUnits));
    const auto report = [](const char *what, const QList<double> &total, const QList<double> &fixed,
                           const QList<double> &waited) {
        QList<double> work;
        for (int i = 0; i < total.size(); ++i)
            work << total[i] - waited[i];
        std::printf("%-31s median %7.2f ms  max %7.2f ms  fixed waits %4.0f ms (timers took %7.2f ms)  "
                    "work median %5.2f ms  max %5.2f ms\n",
                    what, median(total), maximum(total), median(fixed), median(waited), median(work),
                    maximum(work));
    };
    report("choose a unit:", figures.choose, figures.chooseFixed, figures.chooseWaited);
    report("pair (Koppeln):", figures.pair, figures.pairFixed, figures.pairWaited);
    return 0;
}
