// The PDF page with the simulator's 5 MB test document (about 40 pages of dense vector
// strokes), in the real app in an offscreen window:
//  - download: from opening the page until the file is complete (loopback);
//  - first page: from the end of the download until the first page is rendered, and
//    until that frame is on screen (the goal: under 1 s);
//  - zoom: Ctrl + wheel notches 150 ms apart; per notch the time until the next frame
//    (the page answers), until the page is sharp again at the new zoom, and the longest
//    longest stall of the UI thread while zooming (a 4 ms timer that comes late), which
//    is what a user feels as stutter; pages are drawn in the background;
//  - fast spins of the wheel (10 notches 16 ms apart, in, then out): the longest stall,
//    and the time from the last notch until the page is sharp.
//
//   bench_pdf_page [runs]        default: 5 runs
// Offscreen rendering is done in software: the figures are relative, for this machine.

#include "page_interaction.h"
#include "test_app.h"

#include "simulator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMetaProperty>
#include <QQmlProperty>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

struct Stats {
    QList<double> values;
    void add(double v) { values << v; }
    double median() const {
        QList<double> v = values;
        std::sort(v.begin(), v.end());
        return v.isEmpty() ? 0 : v[v.size() / 2];
    }
    double max() const { return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end()); }
};

// Milliseconds since `clock` started, when `done` first holds (spinning the event loop).
double timeUntil(const QElapsedTimer &clock, const std::function<bool()> &done, int limitMs = 30000) {
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > limitMs)
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return clock.nsecsElapsed() / 1e6;
}

// Notes when the viewer's current page was last rendered (status 1, Image.Ready).
class RenderWatch : public QObject {
    Q_OBJECT
public:
    explicit RenderWatch(const QElapsedTimer &clock)
        : m_clock(clock) {}
    std::function<int()> status;
    double lastReady = 0;

public slots:
    void changed() {
        if (status && status() == 1)
            lastReady = m_clock.nsecsElapsed() / 1e6;
    }

private:
    const QElapsedTimer &m_clock;
};

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    uitest::TestApp started;
    if (!started.start({.transport = testca::Transport::Http1, .commandDelayMs = 700, .documents = true}))
        return 1;
    const velsim::Simulator &sim = started.sim;
    uitest::AppWindow &window = started.window();
    QQuickWindow &quick = window.window();

    qint64 frames = 0;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&quick, &QQuickWindow::frameSwapped, &quick, [&] { ++frames; });

    const QString url =
        QStringLiteral("http://") + sim.documentHost() + QStringLiteral("/test/large-5mb.pdf");
    Stats download, firstRendered, firstOnScreen, zoomHandled, zoomAnswer, zoomSharp, zoomStall, spinSharp,
        spinStall;
    qint64 bytes = 0;
    int pages = 0;
    for (int run = 0; run < runs; ++run) {
        window.navigator().pushAndRemoveAll(QStringLiteral("/InstructionPage"));
        QTest::qWait(300);
        clock.restart();
        window.navigator().push(QStringLiteral("WebViewPage"),
                                QVariantMap{{"url", url}, {"title", QStringLiteral("Lasttest")}});
        QQuickItem *page = nullptr;
        timeUntil(clock, [&] { return (page = uitest::itemNamed(quick, "webViewPage")) != nullptr; });
        QObject *pdf = page->findChild<QObject *>("pdfDownload");
        QObject *zoom = page->findChild<QObject *>("pdfZoom");
        const double loaded = timeUntil(clock, [&] { return pdf->property("status").toInt() == 2; });
        const double rendered = timeUntil(clock, [&] { return page->property("firstPageShown").toBool(); });
        const qint64 framesBefore = frames;
        const double shown = timeUntil(clock, [&] { return frames > framesBefore; });
        if (loaded < 0 || rendered < 0 || shown < 0) {
            std::fprintf(stderr, "run %d: the document did not show (%s)\n", run + 1,
                         qPrintable(pdf->property("errorText").toString()));
            return 1;
        }
        bytes = pdf->property("bytesReceived").toLongLong();
        pages = page->findChild<QObject *>("pdfDocument")->property("pageCount").toInt();
        download.add(loaded);
        firstRendered.add(rendered - loaded);
        firstOnScreen.add(shown - loaded);

        // Zoom in five notches, out five notches.
        QQuickItem *viewer = uitest::itemNamed(quick, "pdfViewer");
        // When the current page was last rendered completely (status Image.Ready).
        RenderWatch watch(clock);
        const QMetaProperty status = viewer->metaObject()->property(
            viewer->metaObject()->indexOfProperty("currentPageRenderingStatus"));
        QObject::connect(viewer, status.notifySignal(), &watch,
                         watch.metaObject()->method(watch.metaObject()->indexOfSlot("changed()")));
        watch.status = [viewer, status] { return status.read(viewer).toInt(); };
        const QPoint over = uitest::centreOf(viewer);
        QTest::qWait(300);
        // The UI thread's stalls: the gaps between ticks of a 4 ms timer.
        double lastTick = 0;
        double longestStall = 0;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const double now = clock.nsecsElapsed() / 1e6;
            longestStall = std::max(longestStall, now - lastTick);
            lastTick = now;
        });
        const auto startTicking = [&] {
            longestStall = 0;
            lastTick = clock.nsecsElapsed() / 1e6;
            ticker.start(4);
        };

        // Single notches, 150 ms apart: five in, five out.
        startTicking();
        for (int notch = 0; notch < 10; ++notch) {
            const double before = zoom->property("zoom").toDouble();
            const qint64 framesAtWheel = frames;
            const double at = clock.nsecsElapsed() / 1e6;
            uitest::turnWheel(quick, over, notch < 5 ? 120 : -120, Qt::ControlModifier);
            zoomHandled.add(clock.nsecsElapsed() / 1e6 - at);
            if (zoom->property("zoom").toDouble() == before) {
                std::fprintf(stderr, "a notch did not zoom\n");
                return 1;
            }
            zoomAnswer.add(timeUntil(clock, [&] { return frames > framesAtWheel; }) - at);
            if (timeUntil(
                    clock, [&] { return watch.lastReady > at; }, 3000) >= 0)
                zoomSharp.add(watch.lastReady - at);
            QTest::qWait(150);
        }
        ticker.stop();
        zoomStall.add(longestStall);

        // Fast spins: ten notches 16 ms apart in, then ten out.
        for (const int direction : {120, -120}) {
            QTest::qWait(300);
            startTicking();
            double lastNotch = 0;
            for (int notch = 0; notch < 10; ++notch) {
                lastNotch = clock.nsecsElapsed() / 1e6;
                uitest::turnWheel(quick, over, direction, Qt::ControlModifier);
                QTest::qWait(16);
            }
            if (timeUntil(
                    clock, [&] { return watch.lastReady > lastNotch; }, 3000) >= 0)
                spinSharp.add(watch.lastReady - lastNotch);
            ticker.stop();
            spinStall.add(longestStall);
        }
    }

    std::printf("PDF page, %d runs, document %.1f MB, %d pages (offscreen, software rendering)\n", runs,
                bytes / (1024.0 * 1024.0), pages);
    const auto row = [](const char *what, const Stats &stats) {
        std::printf("  %-46s median %7.1f ms   max %7.1f ms\n", what, stats.median(), stats.max());
    };
    row("download (loopback)", download);
    row("download end -> first page rendered", firstRendered);
    row("download end -> first page on screen", firstOnScreen);
    row("zoom notch handled (wheel event)", zoomHandled);
    row("zoom notch -> next frame", zoomAnswer);
    row("zoom notch -> page sharp at new zoom", zoomSharp);
    row("longest UI-thread stall per zoom sequence", zoomStall);
    row("fast spin (10 notches): last notch -> sharp", spinSharp);
    row("fast spin: longest UI-thread stall", spinStall);
    return 0;
}

#include "bench_pdf_page.moc"
