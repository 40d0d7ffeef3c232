// Changes one setting on N units at once against an in-process simulator whose commands
// take the given delay in status 1 and again in status 2, with the app's real 500 ms
// between polls, and prints the time next to the time of the same change on one unit
// alone. The commands of different units run side by side, so every N should stay
// within 1.5 times one unit.
//
// It runs over plain http (HTTP/1.1) and then over https with HTTP/2.
//
//   bench_commands [command-delay-ms] [N ...]      default: 700 ms, N = 1 10 50

#include "bench_state.h"
#include "navigation/navigator.h"

#include "change_notifier/command_progress_model.h"
#include "change_notifier/commands_part.h"
#include "change_notifier/units_part.h"
#include "platform/task_guard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int runsPerFigure = 3;

struct Bench {
    ChangeProvider &state;
    int nextLife = 3;

    // One change of the filter life on the given units (none: the selected unit alone);
    // gives the time in ms, or -1 when a unit did not take it.
    QCoro::Task<qint64> change(QList<qint64> guids) {
        UnitsPart &units = *state.units();
        units.clearUnitsForModification();
        for (const qint64 guid : guids)
            units.onPressLongVentilationUnitsIndexForModification(guid, 14675, 0);
        nextLife = nextLife == 12 ? 3 : nextLife + 1; // always a new value
        // Several units are changed from the settings page their selection opened.
        Navigator &navigator = state.core().navigator();
        if (!guids.isEmpty())
            navigator.push(QStringLiteral("/SettingsPage"), true);
        QElapsedTimer timer;
        timer.start();
        co_await state.commands()->changeSetting(Setting::FilterLife, QString::number(nextLife));
        const qint64 elapsed = timer.elapsed();
        if (!guids.isEmpty())
            navigator.pop();
        const auto &rows = state.commands()->commandProgress()->rows();
        const bool allApplied =
            !rows.isEmpty() &&
            std::all_of(rows.begin(), rows.end(), [](const CommandProgressModel::Row &row) {
                return row->state == CommandProgressModel::State::Applied;
            });
        co_return allApplied &&rows.size() == std::max<qsizetype>(guids.size(), 1) ? elapsed : -1;
    }

    QCoro::Task<qint64> median(QList<qint64> guids) {
        std::vector<qint64> times;
        for (int run = 0; run < runsPerFigure; ++run) {
            const qint64 time = co_await change(guids);
            if (time < 0)
                co_return -1;
            times.push_back(time);
        }
        std::sort(times.begin(), times.end());
        co_return times[times.size() / 2];
    }
};

QCoro::Task<> runTransport(int commandDelayMs, QList<int> counts, testca::Transport transport) {
    const int most = *std::max_element(counts.begin(), counts.end());
    bench::Setup setup;
    velsim::SimulatorOptions options;
    options.commandDelayMs = commandDelayMs;
    options.scenarioJson = bench::scenarioWithUnits(most, 7000);
    if (!setup.start(options, QStringLiteral("/SettingsPage"), transport)) {
        QCoreApplication::exit(1);
        co_return;
    }
    ChangeProvider &state = *setup.state;
    Navigator &navigator = setup.navigator;
    VelShowDialog &dialogs = setup.dialogs;
    co_await setup.signIn();
    co_await state.units()->getAllVentilationUnitsPairedWithCurrentUser();
    QList<qint64> guids;
    for (const auto &unit : state.core().units())
        guids << *unit->guid;
    state.core().setCurrentVentilationUnit(state.core().units().first());

    // A failure dialog would hold the change: report it and close it (the run then counts as failed).
    QObject::connect(&navigator, &Navigator::stackChanged, &navigator, [&dialogs] {
        if (VelDialogModel *dialog = dialogs.topDialog()) {
            std::fprintf(stderr, "dialog: %s\n", qPrintable(dialog->text()));
            QTimer::singleShot(0, &dialogs,
                               [&dialogs] { startGuarded(dialogs.pressButton(0), "close dialog"); });
        }
    });
    Bench bench{state};
    std::printf("%s: command delay %d ms (status 1, then 2), polls 500 ms apart, median of %d runs\n",
                testca::nameOf(transport), commandDelayMs, runsPerFigure);
    const qint64 one = co_await bench.median({});
    std::printf("one unit           time=%6lld ms\n", static_cast<long long>(one));
    for (const int count : counts) {
        const qint64 time = co_await bench.median(guids.mid(0, count));
        if (time < 0 || one <= 0) {
            std::printf("N=%3d  a unit did not take the change\n", count);
            continue;
        }
        std::printf("N=%3d side by side time=%6lld ms  ratio=%.2f\n", count, static_cast<long long>(time),
                    double(time) / double(one));
    }
    std::printf("requests: %s\n", qPrintable(setup.protocolsUsed()));
    QObject::disconnect(&navigator, &Navigator::stackChanged, &navigator, nullptr);
}

QCoro::Task<> runAll(int commandDelayMs, QList<int> counts) {
    for (const testca::Transport transport : {testca::Transport::Http1, testca::Transport::Https2})
        co_await runTransport(commandDelayMs, counts, transport);
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const int commandDelayMs = args.isEmpty() ? 700 : args.first().toInt();
    QList<int> counts;
    for (const QString &arg : args.mid(1))
        counts << arg.toInt();
    if (counts.isEmpty())
        counts = {1, 10, 50};
    QTimer::singleShot(0, [&] { startGuarded(runAll(commandDelayMs, counts), "benchmark"); });
    return app.exec();
}
