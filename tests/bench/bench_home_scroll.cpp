// Frame times of the home page while its list of unit cards scrolls: the real app in an
// offscreen window with the software renderer, signed in to an in-process simulator whose
// account has N units. Every frame (scroll step, polish, sync, render) is timed; the
// figures are relative (a software renderer, no display), the budget line is 16.7 ms.
//
//   bench_home_scroll [N] [width height]        default: 200 units, 1280 x 720

#include "app_window.h"

#include "change_notifier/state_core.h"
#include "change_notifier/units_part.h"
#include "controller/login_register_controller.h"
#include "simulator.h"
#include "wait_for_task.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQuickItem>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Builds the simulator's world as JSON text: one account that owns `count` units. Every trait
// hangs on the index through a remainder, so the same count gives the same list in each run and
// figures stay comparable. The divisors 7, 11, 13 and 29 share no factor, so the special cases
// drift apart and sometimes meet: index 38 has both the filter message and the error code.
QByteArray scenarioWithUnits(int count) {
    // The names hold umlauts, so this source has to stay UTF-8: dump() throws on bytes that are
    // not valid UTF-8.
    const char *const names[] = {"Wohnzimmer", "Küche", "Schlafzimmer", "Bad",
                                 "Keller",     "Büro",  "Flur",         "Gäste"};
    const char *const models[] = {"Vel50", "Vel50QZ", "Vel50T", "Vel80/90"};
    nlohmann::ordered_json units = nlohmann::ordered_json::array();
    nlohmann::ordered_json guids = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i) {
        // The guid goes both into the unit and into the account's list, which is what ties the two
        // together.
        const int guid = 5000 + i;
        guids.push_back(guid);
        nlohmann::ordered_json values = {
            {"NameLueftung", std::string(names[i % 8]) + " " + std::to_string(i + 1)},
            {"UnitName", models[i % 4]},
            {"FeatureWord", 159},
            {"Betriebsart", i % 4},
            {"RestlaufzeitFilterGeraet", 30 + i % 150}};
        if (i % 7 == 3)
            values["FilterMeldungGeraet"] = 1;
        if (i % 11 == 5)
            values["FehlerCode"] = 258;
        nlohmann::ordered_json unit = {{"guid", guid},
                                       {"productId", 14675},
                                       {"softwareVersion", i % 29 == 13 ? "V1.26" : "V1.29"},
                                       {"serialNumber", "VRT" + std::to_string(guid)},
                                       {"identification", "Vel-RT"},
                                       {"updateRate", 5.0},
                                       {"values", values}};
        // Offline units are indices 7, 20, 33 and so on, 15 of the default 200.
        if (i % 13 == 7) {
            unit["online"] = false;
            unit["lastReportMinutesAgo"] = 600;
        }
        units.push_back(unit);
    }
    // The extra braces around the account make "accounts" an array with one object. Its address
    // and password must match those main() logs in with.
    const nlohmann::ordered_json scenario = {
        {"settings", {{"liveData", false}}},
        {"accounts", {{{"email", "bench@test.example"}, {"password", "Lueften#2026"}, {"units", guids}}}},
        {"units", units}};
    return QByteArray::fromStdString(scenario.dump());
}

// CPU time of this thread in ms: what a frame cost us, without the time other processes
// of a shared machine held the core.
double threadCpuMs() {
    // Only the difference between two readings on the same thread means anything; work done on
    // other threads is not counted.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Both lists are in ms and get one entry per frame, so equal indices belong to the same frame.
struct Samples {
    std::vector<double> wall;
    std::vector<double> cpu;
};

// Milliseconds, except `over`, which counts the frames longer than 1000/60 ms.
struct Figures {
    double mean = 0, p50 = 0, p95 = 0, p99 = 0, max = 0;
    int over = 0;
};

// Takes a copy, so sorting leaves the caller's frame order alone.
Figures figuresOf(std::vector<double> times) {
    Figures f;
    // No samples means all zeros; below, size() - 1 would wrap around and back() would have no
    // element.
    if (times.empty())
        return f;
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times) {
        sum += t;
        if (t > 1000.0 / 60)
            ++f.over;
    }
    // Takes the sample at index q * n, rounded down, without interpolating. With 10 samples p50 is
    // index 5, while p95 and p99 both land on index 9, the maximum.
    auto at = [&](double q) { return times[std::min(times.size() - 1, size_t(q * double(times.size())))]; };
    f.mean = sum / double(times.size());
    f.p50 = at(0.5);
    f.p95 = at(0.95);
    f.p99 = at(0.99);
    f.max = times.back();
    return f;
}

// Scrolls from the top to the end at `step` pixels per frame and times every frame.
Samples scrollThrough(uitest::AppWindow &window, QQuickItem *list, double step, int *maxDelegates) {
    // The top margin lies before the first row, so the topmost position is originY less that
    // margin.
    const double start = list->property("originY").toDouble() - list->property("topMargin").toDouble();
    list->setProperty("contentY", start);
    // Draws the jump back to the top outside the timing, so it does not count as the first frame.
    window.window().grabWindow();
    Samples times;
    QElapsedTimer clock;
    for (;;) {
        // Worked out anew for each frame, because a ListView estimates its content height from the
        // rows it has made and may shift its origin while scrolling.
        const double end = list->property("contentHeight").toDouble() + list->property("originY").toDouble() +
                           list->property("bottomMargin").toDouble() - list->height();
        const double y = list->property("contentY").toDouble();
        // The last step is cut to `end`, so this check ends the loop: with end 100, y 90 and step
        // 24 the list goes to 100 and stops. `step` must be positive. A list that fits its view
        // gives no samples.
        if (y >= end)
            break;
        clock.start();
        const double cpuBefore = threadCpuMs();
        list->setProperty("contentY", std::min(end, y + step));
        window.window().grabWindow(); // polish, sync and render one frame, on this thread
        times.cpu.push_back(threadCpuMs() - cpuBefore);
        times.wall.push_back(double(clock.nsecsElapsed()) / 1e6);
        // Counted after both clocks are read, so it adds nothing to the frame. The maximum is only
        // ever raised; the caller resets it.
        const auto contentItem = list->property("contentItem").value<QQuickItem *>();
        *maxDelegates = std::max(*maxDelegates, int(contentItem->childItems().size()));
    }
    return times;
}

} // namespace

int main(int argc, char **argv) {
    // Both variables must be set before QApplication, which picks its platform plugin when
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int count = args.size() > 1 ? args.at(1).toInt() : 200;
    // A width without a height is ignored.
    const QSize size = args.size() > 3 ? QSize(args.at(2).toInt(), args.at(3).toInt()) : QSize(1280, 720);

    // Declared before the window, so it is destroyed after it and outlives the app's use of it.
    velsim::Simulator sim;
    velsim::SimulatorOptions options;
    options.port = 0;
    options.lan = false;
    options.discoveryPort = 0;
    options.scenarioJson = scenarioWithUnits(count);
    options.logSink = [](const QString &) {};
    QString error;
    if (!sim.start(options, &error)) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(error));
        return 1;
    }

    // The base URL is read only after start(), since port 0 names no fixed port.
    uitest::AppWindow window({QStringLiteral("--base-url"), sim.baseUrl().toString()}, size);
    StateCore &core = window.state().core();
    const HttpReply reply =
        waitForTask(core.accountClient().login(QStringLiteral("bench@test.example"),
                                               QStringLiteral("Lueften#2026"), QStringLiteral("de")),
                    60000);
    User user;
    user.email = QStringLiteral("bench@test.example");
    // The token comes from the login reply, so the login has to finish before signIn().
    user.token = interpretLoginReply(reply);
    core.signIn(user);
    waitForTask(window.state().units()->getAllVentilationUnitsPairedWithCurrentUser(), 120000);
    core.notifyListeners();
    window.navigator().pushAndRemoveAll(QStringLiteral("/HomePage"));

    QQuickItem *list = nullptr;
    // Looks the list up again on each poll, as it may not exist until the page is built. The count
    // is that of the model, not of the rows made.
    const bool listed = QTest::qWaitFor(
        [&] {
            list = window.find(QStringLiteral("ventilationUnitList"));
            return list && list->property("count").toInt() == count;
        },
        20000);
    if (!listed || !list) {
        std::fprintf(stderr, "the home list did not appear\n");
        return 1;
    }
    QTest::qWait(500);

    std::printf("home page, %d units, %dx%d, software renderer, offscreen\n", count, size.width(),
                size.height());
    std::printf("%-26s %6s %5s %7s %7s %7s %7s %7s %8s %10s\n", "scroll speed", "frames", "clock", "mean",
                "p50", "p95", "p99", "max", ">16.7ms", "delegates");
    // At 60 frames a second these are 480, 1440 and 3840 px/s; the printed speed is this product,
    // not a measurement.
    for (const double step : {8.0, 24.0, 64.0}) {
        int maxDelegates = 0;
        scrollThrough(window, list, step, &maxDelegates); // warm-up: pictures, glyphs
        // Reset so that the reported figure comes from the measured pass alone.
        maxDelegates = 0;
        const Samples times = scrollThrough(window, list, step, &maxDelegates);
        const auto row = [&](const char *clock, const std::vector<double> &samples) {
            const Figures f = figuresOf(samples);
            std::printf("%5.0f px/frame (%4.0f px/s) %6d %5s %7.2f %7.2f %7.2f %7.2f %7.2f %8d %10d\n", step,
                        step * 60, int(samples.size()), clock, f.mean, f.p50, f.p95, f.p99, f.max, f.over,
                        maxDelegates);
        };
        row("wall", times.wall);
        row("cpu", times.cpu);
    }
    std::printf(
        "ms per frame (scroll step + polish + sync + software render): wall clock, and this thread's\n"
        "CPU time (the work itself, without waiting for a busy machine); delegates = most row items\n"
        "alive at once (the list keeps only the rows on screen and in its cache buffer)\n");
    return 0;
}
