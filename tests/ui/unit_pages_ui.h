#pragma once

// Shared steps of the home and current values page tests: the simulator with the demo
// world, signing in through the state object, finding and pressing items of the window.

#include "app_window.h"
#include "page_interaction.h"

#include "change_notifier/state_core.h"
#include "change_notifier/units_part.h"
#include "controller/login_register_controller.h"
#include "simulator.h"
#include "tls_test_ca.h"
#include "wait_for_task.h"

#include <QQuickItem>
#include <QTest>

namespace uitest {

// The simulator in this process with the demo world (no LAN units).
inline void startDemoSimulator(velsim::Simulator &sim, const QByteArray &scenarioJson = {}) {
    velsim::SimulatorOptions options;
    options.port = 0;
    options.lan = false;
    options.discoveryPort = 0;
    options.commandDelayMs = 50;
    options.scenarioPath = velsim::Simulator::demoScenarioPath();
    options.scenarioJson = scenarioJson;
    options.logSink = [](const QString &) {};
    testca::useTransport(options, testca::Transport::Https2);
    QString error;
    if (!sim.start(options, &error))
        qFatal("simulator did not start: %s", qPrintable(error));
}

// The app in a window against the demo world: one for all functions of a test.
struct DemoApp {
    velsim::Simulator sim;
    std::unique_ptr<AppWindow> window;

    bool start() {
        startDemoSimulator(sim);
        window =
            std::make_unique<AppWindow>(QStringList{QStringLiteral("--base-url"), sim.baseUrl().toString(),
                                                    QStringLiteral("--ca-file"), testca::caFile()});
        return window->app().started();
    }
};

inline void waitFor(QCoro::Task<> task) {
    waitForTask([](QCoro::Task<> inner) -> QCoro::Task<int> {
        co_await std::move(inner);
        co_return 0;
    }(std::move(task)));
}

// Signs the account in through the state object (mode 0 standard, 1 expert), loads its
// units and opens the route as the only page.
inline void signIn(AppWindow &window, const QString &email, int mode, const QString &route) {
    StateCore &core = window.state().core();
    const HttpReply reply =
        waitForTask(core.accountClient().login(email, QStringLiteral("Lueften#2026"), QStringLiteral("de")));
    User user;
    user.email = email;
    user.token = interpretLoginReply(reply);
    user.mode = mode;
    core.signIn(user);
    waitFor(window.state().units()->getAllVentilationUnitsPairedWithCurrentUser());
    core.notifyListeners();
    window.navigator().pushAndRemoveAll(route);
    window.waitForPage(route);
}

inline bool reallyVisible(QQuickItem *item) {
    for (QQuickItem *i = item; i; i = i->parentItem()) {
        if (!i->isVisible() || i->opacity() <= 0)
            return false;
    }
    return true;
}

// Every item with that objectName in the window's item tree (list delegates and loaded
// items are found there, not among the QObject children), in tree order.
inline void collectNamed(QQuickItem *item, const QString &name, QList<QQuickItem *> &found) {
    if (item->objectName() == name)
        found << item;
    for (QQuickItem *child : item->childItems())
        collectNamed(child, name, found);
}

inline QList<QQuickItem *> allNamed(AppWindow &window, const QString &name) {
    QList<QQuickItem *> found;
    collectNamed(window.window().contentItem(), name, found);
    return found;
}

// The newest item with that objectName, visible or not (an older page may still be on its
// way out).
inline QQuickItem *findNewest(AppWindow &window, const QString &name) {
    const QList<QQuickItem *> items = allNamed(window, name);
    return items.isEmpty() ? nullptr : items.last();
}

// The visible item with that objectName (the topmost page's, when several have one).
inline QQuickItem *findVisible(AppWindow &window, const QString &name) {
    const QList<QQuickItem *> items = allNamed(window, name);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (reallyVisible(*it))
            return *it;
    }
    return nullptr;
}

// The non-visual objects of a type that items of the window own (the pages' presenters),
// in tree order.
template <class T> void collectOwned(QQuickItem *item, QList<T *> &found) {
    found << item->findChildren<T *>(Qt::FindDirectChildrenOnly);
    for (QQuickItem *child : item->childItems())
        collectOwned(child, found);
}

template <class T> T *newestOwned(AppWindow &window) {
    QList<T *> found;
    collectOwned(window.window().contentItem(), found);
    return found.isEmpty() ? nullptr : found.last();
}

// Scrolls the flickable (a list, a page) so that the item is wholly inside it.
inline void scrollIntoView(QQuickItem *flickable, QQuickItem *item) {
    const QRectF box = item->mapRectToItem(flickable, QRectF(0, 0, item->width(), item->height()));
    double delta = 0;
    if (box.bottom() > flickable->height())
        delta = box.bottom() - flickable->height() + 16;
    else if (box.top() < 0)
        delta = box.top() - 16;
    if (delta != 0)
        flickable->setProperty("contentY", flickable->property("contentY").toDouble() + delta);
    QTest::qWait(50);
}

inline void click(AppWindow &window, QQuickItem *item, Qt::MouseButton button = Qt::LeftButton) {
    QVERIFY(item);
    QTest::mouseClick(&window.window(), button, {}, centreOf(item));
}

// Press and hold with the mouse, as a user starts the multi-selection.
inline void longPress(AppWindow &window, QQuickItem *item) {
    QVERIFY(item);
    QTest::mousePress(&window.window(), Qt::LeftButton, {}, centreOf(item));
    QTest::qWait(900);
    QTest::mouseRelease(&window.window(), Qt::LeftButton, {}, centreOf(item));
}

inline bool showsText(AppWindow &window, const QString &text) {
    return window.visibleTexts().contains(text);
}

inline bool showsTextContaining(AppWindow &window, const QString &part) {
    return !window.visibleTexts().filter(part).isEmpty();
}

} // namespace uitest
