// The list of found units as the user sees it grow: the real app in an offscreen window,
// its discovery pointed at an in-process simulator whose five LAN units (127.0.0.21-26,
// the unknown product silenced) answer the probe on loopback. Each run clicks "Suche
// starten" on the search page and times, from that click:
//  - the list page made (its items exist, before they are drawn),
//  - the first frame that shows the list page,
//  - the first unit in the list model (its reply decoded),
//  - the first frame in which a row of the list is drawn,
//  - the first frame with all five rows.
// Nothing waits a fixed time in between: a row is drawn in the frame after its reply.
//
//   bench_pairing_pages [runs]        default: 20

#include "unit_pages_ui.h"

#include "change_notifier/discovery_part.h"
#include "change_notifier/pairing_models.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQuickItem>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

// Rows of the found-unit list drawn now (visible, inside the window).
int drawnRows(QQuickWindow &window) {
    int rows = 0;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (item->objectName().startsWith(QLatin1String("foundUnit_")) && uitest::shownOnScreen(item) &&
            item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
                .intersects(QRectF(0, 0, window.width(), window.height())))
            ++rows;
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(window.contentItem());
    return rows;
}

struct Run {
    std::optional<double> pageCreated, pageShown, firstInModel, firstDrawn, allDrawn;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double maximum(const std::vector<double> &values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

constexpr int unitsAnswering = 5;

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = app.arguments().size() > 1 ? std::max(1, app.arguments().at(1).toInt()) : 20;

    uitest::TestApp started;
    if (!started.startSimulator({.transport = testca::Transport::Http1, .lan = true, .commandDelayMs = 700}))
        return 1;
    // Its dialog would cover the list.
    started.sim.setLanUnitOptions(QHostAddress(QStringLiteral("127.0.0.24")), {{"answersDiscovery", false}});
    if (!started.startApp())
        return 1;
    uitest::AppWindow &window = started.window();
    started.signIn(QStringLiteral("empty@vel.example"), 0, QStringLiteral("/FindDevicesLocalNetworkPage"));

    FoundUnitsModel *model = window.state().discovery()->foundUnits();
    std::vector<double> pageShown, firstInModel, firstDrawn, allDrawn;
    QElapsedTimer clock;
    Run run;
    QObject::connect(model, &QAbstractItemModel::rowsInserted, [&] {
        if (!run.firstInModel)
            run.firstInModel = clock.nsecsElapsed() / 1e6;
    });
    QObject::connect(&window.window(), &QQuickWindow::frameSwapped, [&] {
        if (!clock.isValid())
            return;
        const double now = clock.nsecsElapsed() / 1e6;
        if (!run.pageShown && window.find(QStringLiteral("foundUnitsList")))
            run.pageShown = now;
        const int rows = drawnRows(window.window());
        if (rows > 0 && !run.firstDrawn)
            run.firstDrawn = now;
        if (rows >= unitsAnswering && !run.allDrawn)
            run.allDrawn = now;
    });

    std::vector<double> pageCreated;
    QObject::connect(&window.window(), &QQuickWindow::afterAnimating, [&] {
        if (clock.isValid() && !run.pageCreated && window.find(QStringLiteral("foundUnitsList")))
            run.pageCreated = clock.nsecsElapsed() / 1e6;
    });
    for (int i = 0; i < runs; ++i) {
        // Back from the list to the search page, as the user goes (this ends the search).
        if (i > 0)
            window.navigator().maybePop();
        QTest::qWait(300); // the page has settled; nothing else is drawing
        QQuickItem *button = window.find(QStringLiteral("startSearchButton"));
        if (!window.waitForPage(QStringLiteral("/FindDevicesLocalNetworkPage")) || !button) {
            std::fprintf(stderr, "the search page did not open\n");
            return 1;
        }
        run = Run{};
        const QPoint centre =
            button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        clock.start();
        QTest::mouseClick(&window.window(), Qt::LeftButton, {}, centre);
        if (!QTest::qWaitFor([&] { return run.allDrawn.has_value(); }, 10000)) {
            std::fprintf(stderr, "run %d: the five rows were not drawn (%d in the model, %d drawn, %s)\n",
                         i + 1, model->rowCount(), drawnRows(window.window()),
                         qPrintable(window.navigator().routes().join(QLatin1Char(','))));
            return 1;
        }
        pageCreated.push_back(run.pageCreated.value_or(-1));
        pageShown.push_back(run.pageShown.value_or(-1));
        firstInModel.push_back(run.firstInModel.value_or(-1));
        firstDrawn.push_back(*run.firstDrawn);
        allDrawn.push_back(*run.allDrawn);
        clock.invalidate();
    }

    std::printf("runs: %d (offscreen window, simulator on loopback, 5 units answering)\n", runs);
    const auto line = [](const char *what, const std::vector<double> &values) {
        std::printf("%-44s median %7.2f ms  max %7.2f ms\n", what, median(values), maximum(values));
    };
    line("\"Suche starten\" -> list page made:", pageCreated);
    line("\"Suche starten\" -> list page drawn:", pageShown);
    line("\"Suche starten\" -> first unit in the model:", firstInModel);
    line("\"Suche starten\" -> first row drawn:", firstDrawn);
    line("\"Suche starten\" -> all five rows drawn:", allDrawn);
    std::printf("(no fixed wait: rows are added as replies arrive and drawn in the next frame)\n");
    return 0;
}
