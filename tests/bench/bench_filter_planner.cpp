// How fast the filter planner opens: the real app in an offscreen window with the software
// renderer, signed in to an in-process simulator whose account has N units with varied
// filter days. Timed from the navigation to the first frame that shows the planner with
// all N rows in its model (the unit list is loaded before; no request is made on the way):
// opened as the only page, and pushed over the home page with its slide-in, until the
// first frame with the page (not the end of the slide).
//
//   bench_filter_planner [N] [runs]        default: 200 units, 15 runs

#include "bench_state.h"
#include "unit_pages_ui.h"

#include "page_rules/filter_planner.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QQuickItem *shownList(uitest::AppWindow &window, int count) {
    QQuickItem *list = uitest::findVisible(window, QStringLiteral("plannerList"));
    if (!list || list->property("count").toInt() != count)
        return nullptr;
    // Its first row is made and laid out.
    const auto content = list->property("contentItem").value<QQuickItem *>();
    for (QQuickItem *row : content->childItems()) {
        if (row->objectName().startsWith(QLatin1String("plannerRow_")) && row->height() > 0)
            return list;
    }
    return nullptr;
}

// From the navigation to the first rendered frame with the planner's rows.
double openOnce(uitest::AppWindow &window, int count, bool overHome) {
    window.navigator().pushAndRemoveAll(QStringLiteral("/HomePage"));
    window.waitForPage(QStringLiteral("/HomePage"));
    (void)window.settle();
    QElapsedTimer clock;
    clock.start();
    if (overHome)
        window.navigator().push(QStringLiteral("/FilterPlannerPage"));
    else
        window.navigator().pushAndRemoveAll(QStringLiteral("/FilterPlannerPage"));
    while (!shownList(window, count)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (clock.elapsed() > 20000)
            return -1;
    }
    window.window().grabWindow(); // polish, sync and render the frame, on this thread
    return double(clock.nsecsElapsed()) / 1e6;
}

void report(const char *what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) {
        return times[std::min(times.size() - 1, size_t(q * double(times.size())))];
    };
    std::printf("%-44s %6zu %8.1f %8.1f %8.1f\n", what, times.size(), times.front(), at(0.5), times.back());
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int count = args.size() > 1 ? args.at(1).toInt() : 200;
    const int runs = args.size() > 2 ? args.at(2).toInt() : 15;

    uitest::TestApp started;
    if (!started.startSimulator({.worldJson = bench::scenarioWithUnits(count, 9000, {{"FeatureWord", 159}})}))
        return 1;
    for (int i = 0; i < count; ++i)
        started.sim.setUnitParameter(9000 + i, QStringLiteral("RestlaufzeitFilterGeraet"), (i * 37) % 300);
    if (!started.startApp())
        return 1;
    uitest::AppWindow &window = started.window();
    started.signIn(QStringLiteral("bench@test.example"), 0, QStringLiteral("/HomePage"));
    if (window.state().core().units().size() != count) {
        std::fprintf(stderr, "the account's %d units did not load\n", count);
        return 1;
    }

    // The planner's rows alone (what every notification of the state object recomputes).
    QElapsedTimer clock;
    clock.start();
    constexpr int computeRuns = 200;
    for (int i = 0; i < computeRuns; ++i)
        (void)filterplanner::entries(window.state().core().units(), QDate::currentDate());
    const double computeMs = double(clock.nsecsElapsed()) / 1e6 / computeRuns;

    std::vector<double> alone, over;
    openOnce(window, count, false); // warm-up: the page's QML, pictures, glyphs
    openOnce(window, count, true);
    for (int run = 0; run < runs; ++run) {
        const double a = openOnce(window, count, false);
        const double b = openOnce(window, count, true);
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "the planner did not show its rows\n");
            return 1;
        }
        alone.push_back(a);
        over.push_back(b);
    }
    std::printf("filter planner, %d units, 1280x720, software renderer, offscreen\n", count);
    std::printf("%-44s %6s %8s %8s %8s\n", "opened", "runs", "min ms", "p50 ms", "max ms");
    report("as the only page", alone);
    report("pushed over the home page (first frame)", over);
    std::printf("rows of %d units worked out: %.3f ms (mean of %d)\n", count, computeMs, computeRuns);
    std::printf("target: the page opens in under 100 ms once the unit list is loaded\n");
    return 0;
}
