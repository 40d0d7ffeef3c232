#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

// Whether the user has moved the mouse since the page stack last changed. Qt Quick reports
// a hover when a page slides in under a resting pointer; tooltips wait for a real move, so
// they never pop up after navigation wherever the pointer happens to rest.
class PointerMotion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool moved READ moved NOTIFY movedChanged)

public:
    explicit PointerMotion(QObject *parent = nullptr);

    bool moved() const { return m_moved; }

    // Watches the mouse moves the window receives from the system.
    Q_INVOKABLE void watch(QWindow *window);
    // The page stack changed: hovers count again only after the next move.
    Q_INVOKABLE void reset();

signals:
    void movedChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setMoved(bool moved);

    QPointer<QWindow> m_window;
    QPointF m_last{-1, -1};
    bool m_moved = false;
};
