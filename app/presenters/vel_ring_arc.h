#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The bar of the full-circle gauges: a ring segment from twelve o'clock, clockwise, over
// `fraction` of the circle, shaded along its length from startColor to endColor. Painted
// (not a shape) so that it is clipped and antialiased alike by every scene graph backend.
class VelRingArc : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double fraction READ fraction WRITE setFraction NOTIFY changed)
    Q_PROPERTY(double thickness READ thickness WRITE setThickness NOTIFY changed)
    Q_PROPERTY(QColor startColor READ startColor WRITE setStartColor NOTIFY changed)
    Q_PROPERTY(QColor endColor READ endColor WRITE setEndColor NOTIFY changed)

public:
    explicit VelRingArc(QQuickItem *parent = nullptr);

    double fraction() const { return m_fraction; }
    void setFraction(double fraction);
    double thickness() const { return m_thickness; }
    void setThickness(double thickness);
    QColor startColor() const { return m_startColor; }
    void setStartColor(const QColor &color);
    QColor endColor() const { return m_endColor; }
    void setEndColor(const QColor &color);

    void paint(QPainter *painter) override;

signals:
    void changed();

private:
    void changedValue();

    double m_fraction = 0;
    double m_thickness = 12;
    QColor m_startColor = QColor(0x0E, 0x41, 0x94);
    QColor m_endColor = QColor(0x00, 0x9F, 0xE3);
};
