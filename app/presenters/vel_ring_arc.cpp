/*
 * Paints the gauge bar as one thick arc with a gradient pen. The setters ignore an unchanged
 * value; otherwise they store it and go through changedValue(), which signals QML and schedules a
 * repaint, and paint() later reads the members.
 */
#include "vel_ring_arc.h"

#include <QConicalGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

VelRingArc::VelRingArc(QQuickItem *parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void VelRingArc::changedValue() {
    emit changed();
    update();
}

void VelRingArc::setFraction(double fraction) {
    // NaN has to be caught before the clamp, which would let it through; as NaN never equals
    // itself, each later set would then signal again. Infinity becomes 0 too, not 1.
    fraction = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    if (fraction == m_fraction)
        return;
    m_fraction = fraction;
    changedValue();
}

void VelRingArc::setThickness(double thickness) {
    if (thickness == m_thickness)
        return;
    m_thickness = thickness;
    changedValue();
}

void VelRingArc::setStartColor(const QColor &color) {
    if (color == m_startColor)
        return;
    m_startColor = color;
    changedValue();
}

void VelRingArc::setEndColor(const QColor &color) {
    if (color == m_endColor)
        return;
    m_endColor = color;
    changedValue();
}

void VelRingArc::paint(QPainter *painter) {
    if (m_fraction <= 0 || width() <= m_thickness || height() <= m_thickness)
        return;
    // The pen is centred on its path, so half the thickness goes inwards: with 12 on a width of
    // 100 the path spans 6 to 94 and the paint 0 to 100.
    const double inset = m_thickness / 2;
    const QRectF ring = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);

    // A conical gradient runs counter-clockwise from its angle; the bar runs clockwise from
    // twelve o'clock, so its start sits at position 1 and its end at 1 - fraction.
    QConicalGradient gradient(ring.center(), 90);
    gradient.setColorAt(1.0, m_startColor);
    gradient.setColorAt(std::max(0.0, 1.0 - m_fraction), m_endColor);
    if (m_fraction < 1.0)
        gradient.setColorAt(0.0, m_endColor);

    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(QBrush(gradient), m_thickness, Qt::SolidLine, Qt::FlatCap);
    painter->setPen(pen);
    // Angles are in sixteenths of a degree, counted counter-clockwise from three o'clock, hence
    // the negative span. A fraction of 0.25 starts at 1440 and spans -1440, ending at three
    // o'clock.
    painter->drawArc(ring, 90 * 16, -int(std::lround(m_fraction * 360 * 16)));
}
