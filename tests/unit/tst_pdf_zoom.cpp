// The PDF page's zoom: Ctrl + wheel in steps of 0.1 within the viewer's limits.

#include "presenters/pdf_zoom_control.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Plain integers, because the control's functions are called here with modifiers as int.
constexpr int ctrl = Qt::ControlModifier;
constexpr int none = Qt::NoModifier;

// One wheel event. A delta of 120 is one notch in Qt's units, positive when the wheel turns away
// from the user.
struct Wheel {
    int delta;
    int modifiers;
};

} // namespace

// Makes the list known to Qt's meta-type system, which addColumn and QFETCH need in order to store
// it in a table.
Q_DECLARE_METATYPE(QList<Wheel>)

class TestPdfZoom : public QObject {
    Q_OBJECT

private slots:
    void wheelChangesZoom_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<QList<Wheel>>("wheels");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("lastUsed");

        QTest::newRow("one notch away raises") << 1.0 << QList<Wheel>{{120, ctrl}} << 1.1 << true;
        QTest::newRow("one notch towards lowers") << 1.0 << QList<Wheel>{{-120, ctrl}} << 0.9 << true;
        QTest::newRow("three notches, no drift")
            << 1.0 << QList<Wheel>{{120, ctrl}, {120, ctrl}, {120, ctrl}} << 1.3 << true;
        QTest::newRow("two notches in one event") << 1.0 << QList<Wheel>{{240, ctrl}} << 1.2 << true;
        QTest::newRow("without ctrl the viewer scrolls") << 1.0 << QList<Wheel>{{120, none}} << 1.0 << false;
        // The event still counts as used because Ctrl is held, so being used does not imply that
        // the zoom changed.
        QTest::newRow("zero amount changes nothing") << 1.0 << QList<Wheel>{{0, ctrl}} << 1.0 << true;
        // Parts of a notch are remembered between events: 40 + 40 + 40 = 120 makes one step.
        QTest::newRow("a high-resolution wheel adds up to a notch")
            << 1.0 << QList<Wheel>{{40, ctrl}, {40, ctrl}, {40, ctrl}} << 1.1 << true;
        // 60 - 60 + 60 leaves 60, half a notch, so no step is due.
        QTest::newRow("half a notch back and forth moves nothing")
            << 1.0 << QList<Wheel>{{60, ctrl}, {-60, ctrl}, {60, ctrl}} << 1.0 << true;
        // A full step from 9.95 would give 10.05, so the zoom stops at 10.0 and stays there.
        QTest::newRow("upper limit") << 9.95 << QList<Wheel>{{120, ctrl}, {120, ctrl}} << 10.0 << true;
        QTest::newRow("lower limit") << 0.15 << QList<Wheel>{{-120, ctrl}, {-120, ctrl}} << 0.1 << true;
        // Steps are added to the current value and not snapped to tenths: 1.234 becomes 1.334.
        QTest::newRow("a zoom set by the viewer moves by steps from there")
            << 1.234 << QList<Wheel>{{120, ctrl}} << 1.334 << true;
    }

    void wheelChangesZoom() {
        QFETCH(double, start);
        QFETCH(QList<Wheel>, wheels);
        QFETCH(double, zoom);
        QFETCH(bool, lastUsed);
        PdfZoomControl control;
        control.setZoom(start);
        // Overwritten by each event, so the row checks the answer to the last one.
        bool used = false;
        for (const Wheel &wheel : wheels)
            used = control.wheel(wheel.delta, wheel.modifiers);
        // QCOMPARE allows doubles a tiny relative difference, so rounding in the last digits does
        // not fail a row.
        QCOMPARE(control.zoom(), zoom);
        QCOMPARE(used, lastUsed);
    }

    // The control key seen by the page counts for wheel events that carry no modifiers
    // (focus elsewhere when Ctrl went down is covered by the event's own modifiers).
    void heldControlKeyZoomsUntilReleased() {
        PdfZoomControl control;
        QSignalSpy zoomed(&control, &PdfZoomControl::zoomChanged);
        // The Ctrl key's own press carries no modifier on X11.
        control.keyPressed(Qt::Key_Control, none);
        QVERIFY(control.controlHeld());
        QVERIFY(control.wheel(-120, none));
        QVERIFY(control.wheel(-120, none));
        // A new control starts at 1.0, and two notches down give 0.8, with one signal per notch.
        QCOMPARE(control.zoom(), 0.8);
        QCOMPARE(zoomed.size(), 2);
        control.keyReleased();
        QVERIFY(!control.wheel(-120, none));
        QCOMPARE(control.zoom(), 0.8);
        // Another key going down without Ctrl clears the flag as well.
        control.keyPressed(Qt::Key_C, ctrl);
        QVERIFY(control.controlHeld());
        control.keyPressed(Qt::Key_Shift, Qt::ShiftModifier);
        QVERIFY(!control.controlHeld());
    }

    void viewerZoomIsKeptWithinLimits() {
        PdfZoomControl control;
        control.setZoom(25.0);
        QCOMPARE(control.zoom(), PdfZoomControl::maximumZoom);
        control.setZoom(0.0);
        QCOMPARE(control.zoom(), PdfZoomControl::minimumZoom);
        // NaN compares false with both limits, so an ordinary clamp would let it through; the
        // control must end at the minimum instead.
        control.setZoom(std::nan(""));
        QCOMPARE(control.zoom(), PdfZoomControl::minimumZoom);
    }
};

QTEST_GUILESS_MAIN(TestPdfZoom)
#include "tst_pdf_zoom.moc"
