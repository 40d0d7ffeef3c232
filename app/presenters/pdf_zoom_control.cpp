#include "presenters/pdf_zoom_control.h"

#include <algorithm>
#include <cmath>

namespace {

// Whole steps of 0.1 added up as doubles drift (1.0 + 3 * 0.1 is 1.3000000000000003).
double tidy(double zoom) {
    return std::round(zoom * 1e6) / 1e6;
}

} // namespace

PdfZoomControl::PdfZoomControl(QObject *parent)
    : QObject(parent) {}

void PdfZoomControl::setZoom(double zoom) {
    if (!std::isfinite(zoom))
        return;
    const double bounded = tidy(std::clamp(zoom, minimumZoom, maximumZoom));
    if (bounded == m_zoom)
        return;
    m_zoom = bounded;
    emit zoomChanged();
}

void PdfZoomControl::keyPressed(int key, int modifiers) {
    setControlHeld(key == Qt::Key_Control || (modifiers & Qt::ControlModifier) != 0);
}

void PdfZoomControl::keyReleased() {
    setControlHeld(false);
}

void PdfZoomControl::setControlHeld(bool held) {
    if (held == m_controlHeld)
        return;
    m_controlHeld = held;
    m_pendingDelta = 0;
    emit controlHeldChanged();
}

bool PdfZoomControl::wheel(int angleDeltaY, int modifiers) {
    if (!m_controlHeld && (modifiers & Qt::ControlModifier) == 0)
        return false;
    if (angleDeltaY == 0)
        return true;
    // A turn in the other direction starts a new notch.
    if ((m_pendingDelta > 0) != (angleDeltaY > 0))
        m_pendingDelta = 0;
    m_pendingDelta += angleDeltaY;
    const int steps = m_pendingDelta / notch;
    m_pendingDelta -= steps * notch;
    if (steps != 0)
        setZoom(m_zoom + steps * zoomStep);
    return true;
}
