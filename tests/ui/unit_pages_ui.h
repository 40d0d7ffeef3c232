#pragma once

// Shared steps of the unit pages' tests: the app against the simulator (TestApp), finding
// and pressing items of the window.

#include "page_interaction.h"
#include "test_app.h"

#include <QQuickItem>
#include <QTest>

#include <algorithm>

namespace uitest {

// No gauge in the item's tree is still moving its needle or bar to its value.
inline bool gaugesAtRest(QQuickItem *item) {
    const QVariant shownFraction = item->property("shownFraction");
    if (shownFraction.isValid() &&
        !qFuzzyCompare(1 + shownFraction.toDouble(), 1 + item->property("fraction").toDouble()))
        return false;
    const QVariant shownValue = item->property("shownValue");
    if (shownValue.isValid() && item->property("maximum").isValid()) {
        const double target =
            std::clamp(item->property("value").toDouble(), 0.0, item->property("maximum").toDouble());
        if (!qFuzzyCompare(1 + shownValue.toDouble(), 1 + target))
            return false;
    }
    const auto children = item->childItems();
    return std::all_of(children.begin(), children.end(),
                       [](QQuickItem *child) { return gaugesAtRest(child); });
}

// Waits until the window has settled and its gauges stand at their values.
inline bool settleWithGauges(AppWindow &window) {
    return QTest::qWaitFor([&] { return gaugesAtRest(window.window().contentItem()); }, 5000) &&
           window.settle();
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
    return window.find(name);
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
    // The list makes the delegates that came into view when it is next laid out.
    (void)QQuickTest::qWaitForPolish(flickable->window(), 5000);
}

inline void click(AppWindow &window, QQuickItem *item, Qt::MouseButton button = Qt::LeftButton) {
    QVERIFY(item);
    QTest::mouseClick(&window.window(), button, {}, centreOf(item));
}

// Press and hold with the mouse, as a user starts the multi-selection.
inline void longPress(AppWindow &window, QQuickItem *item) {
    QVERIFY(item);
    QTest::mousePress(&window.window(), Qt::LeftButton, {}, centreOf(item));
    QTest::qWait(900); // the hold itself, longer than the press-and-hold interval
    QTest::mouseRelease(&window.window(), Qt::LeftButton, {}, centreOf(item));
}

inline bool showsText(AppWindow &window, const QString &text) {
    return window.shows(text);
}

inline bool showsTextContaining(AppWindow &window, const QString &part) {
    return !window.visibleTexts().filter(part).isEmpty();
}

} // namespace uitest
