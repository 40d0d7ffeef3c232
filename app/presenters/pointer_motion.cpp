#include "pointer_motion.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWindow>

PointerMotion::PointerMotion(QObject *parent)
    : QObject(parent) {}

void PointerMotion::watch(QWindow *window) {
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

void PointerMotion::reset() {
    setMoved(false);
}

bool PointerMotion::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseMove) {
        const QPointF at = static_cast<QMouseEvent *>(event)->scenePosition();
        if (at != m_last) {
            m_last = at;
            setMoved(true);
        }
    }
    return QObject::eventFilter(watched, event);
}

void PointerMotion::setMoved(bool moved) {
    if (m_moved == moved)
        return;
    m_moved = moved;
    emit movedChanged();
}
