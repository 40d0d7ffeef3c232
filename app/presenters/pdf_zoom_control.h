#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The zoom of the PDF page: Ctrl + mouse wheel changes the viewer's zoom level (its
// render scale) by 0.1 per wheel notch, within the viewer's own limits; without Ctrl
// the wheel is left to the viewer, which scrolls.
//
// The control key counts as held while a key-down event said so and no key-up event
// came since; the modifiers of the wheel event itself count as well, so zooming also
// works when the keyboard focus was elsewhere while Ctrl went down.
class PdfZoomControl : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double zoom READ zoom WRITE setZoom NOTIFY zoomChanged)
    Q_PROPERTY(double minimum READ minimum CONSTANT)
    Q_PROPERTY(double maximum READ maximum CONSTANT)
    Q_PROPERTY(bool controlHeld READ controlHeld NOTIFY controlHeldChanged)

public:
    // The limits of PdfMultiPageView (its pinch zoom stays within them as well).
    static constexpr double minimumZoom = 0.1;
    static constexpr double maximumZoom = 10.0;
    static constexpr double zoomStep = 0.1;
    // One notch of a mouse wheel, in the units of QWheelEvent::angleDelta().
    static constexpr int notch = 120;

    explicit PdfZoomControl(QObject *parent = nullptr);

    double zoom() const { return m_zoom; }
    // Takes the zoom the viewer set itself (pinch, reset), kept within the limits.
    void setZoom(double zoom);
    double minimum() const { return minimumZoom; }
    double maximum() const { return maximumZoom; }
    bool controlHeld() const { return m_controlHeld; }

    // A key (Qt::Key) went down with these keyboard modifiers (Qt::KeyboardModifiers).
    // Some platforms (X11) leave the control modifier out of the Ctrl key's own press.
    Q_INVOKABLE void keyPressed(int key, int modifiers);
    // A key went up, or the page lost the keyboard: the control key no longer counts.
    Q_INVOKABLE void keyReleased();
    // A wheel event with its vertical angle delta (positive: turned away from the user)
    // and its modifiers. With the control key, each full notch moves the zoom one step
    // (away from the user raises it) and the event is used up (true), also at a limit;
    // without it the event is not used (false) and the viewer scrolls.
    Q_INVOKABLE bool wheel(int angleDeltaY, int modifiers);

signals:
    void zoomChanged();
    void controlHeldChanged();

private:
    void setControlHeld(bool held);

    double m_zoom = 1.0;
    bool m_controlHeld = false;
    int m_pendingDelta = 0; // part of a notch that high-resolution wheels send in pieces
};
