#pragma once

// Finding and using what a page shows, as a user would: items by text or object name,
// scrolled into view and clicked, and mouse-wheel turns with keyboard modifiers.

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <functional>

namespace uitest {

inline bool shownOnScreen(const QQuickItem *item) {
    for (const QQuickItem *i = item; i; i = i->parentItem()) {
        if (!i->isVisible() || i->opacity() == 0)
            return false;
    }
    return true;
}

// Visible items below `root` (depth first, in drawing order) that satisfy `match`.
inline QList<QQuickItem *> findItems(QQuickItem *root, const std::function<bool(QQuickItem *)> &match) {
    QList<QQuickItem *> found;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (!item || !item->isVisible())
            return;
        if (match(item) && shownOnScreen(item))
            found << item;
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(root);
    return found;
}

// The visible texts equal to `text`, in drawing order.
inline QList<QQuickItem *> textItems(QQuickWindow &window, const QString &text) {
    return findItems(window.contentItem(), [&](QQuickItem *item) {
        return item->inherits("QQuickText") && item->property("text").toString() == text;
    });
}

// The first visible text that contains `part`, or nullptr.
inline QQuickItem *textContaining(QQuickWindow &window, const QString &part) {
    return findItems(window.contentItem(),
                     [&](QQuickItem *item) {
                         return item->inherits("QQuickText") &&
                                item->property("text").toString().contains(part);
                     })
        .value(0);
}

// How opaque the item is drawn: its opacity times its parents' (0 for no item), for
// waiting until something has faded in.
inline double shownOpacity(QQuickItem *item) {
    double opacity = item ? 1.0 : 0.0;
    for (QQuickItem *i = item; i; i = i->parentItem())
        opacity *= i->isVisible() ? i->opacity() : 0.0;
    return opacity;
}

// The item with that object name anywhere in the window (visible or not).
inline QQuickItem *itemNamed(QQuickWindow &window, const QString &name) {
    std::function<QQuickItem *(QQuickItem *)> walk = [&](QQuickItem *item) -> QQuickItem * {
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *hit = walk(child))
                return hit;
        }
        return nullptr;
    };
    return walk(window.contentItem());
}

// Scrolls the Flickable that holds the item until the item is inside its view.
inline void scrollIntoView(QQuickItem *item) {
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (!p->inherits("QQuickFlickable"))
            continue;
        const QRectF inView = item->mapRectToItem(p, item->boundingRect());
        const qreal contentY = p->property("contentY").toReal();
        if (inView.top() < 0 || inView.bottom() > p->height())
            p->setProperty("contentY", std::max<qreal>(0, contentY + inView.center().y() - p->height() / 2));
        return;
    }
}

inline QPoint centreOf(QQuickItem *item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Clicks the middle of the item once it has stopped moving (layouts settle on the next
// frames, scrolling and page transitions take a moment).
inline void click(QQuickWindow &window, QQuickItem *item) {
    scrollIntoView(item);
    QPoint at = centreOf(item);
    for (int i = 0; i < 40; ++i) {
        QTest::qWait(50);
        const QPoint now = centreOf(item);
        if (now == at && item->width() > 0)
            break;
        at = now;
    }
    QTest::mouseClick(&window, Qt::LeftButton, {}, at);
}

// Clicks the n-th visible text equal to `text` once it is shown (waiting up to 5 s, for
// a page that is still coming); false when it never was. Clicks at most once: use it
// in QVERIFY, never in QTRY_VERIFY, which evaluates its expression more than once.
inline bool clickText(QQuickWindow &window, const QString &text, int n = 0) {
    QList<QQuickItem *> items;
    (void)QTest::qWaitFor([&] { return (items = textItems(window, text)).size() > n; }, 5000);
    if (items.size() <= n)
        return false;
    click(window, items[n]);
    return true;
}

// The entry a picker wheel shows in its middle band, where the chosen one stands (empty
// when none stands there).
inline QString wheelShows(QQuickItem *wheel) {
    if (!wheel)
        return QStringLiteral("<no wheel>");
    const qreal middle = wheel->mapToScene(QPointF(0, wheel->height() / 2)).y();
    QString shown;
    qreal nearest = 1e9;
    for (QQuickItem *label :
         findItems(wheel, [](QQuickItem *item) { return item->inherits("QQuickText"); })) {
        const qreal distance = std::abs(label->mapToScene(QPointF(0, label->height() / 2)).y() - middle);
        if (distance < nearest) {
            nearest = distance;
            shown = label->property("text").toString();
        }
    }
    return nearest < 4 ? shown : QString();
}

// One turn of the mouse wheel over a point: positive deltaY turns it away from the user.
inline bool turnWheel(QQuickWindow &window, QPoint at, int deltaY, Qt::KeyboardModifiers modifiers = {}) {
    QWheelEvent event(at, window.mapToGlobal(at), QPoint(), QPoint(0, deltaY), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&window, &event);
    return event.isAccepted();
}

} // namespace uitest
