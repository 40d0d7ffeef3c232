import QtQuick
import QtQuick.Controls.Material
import Vel

// One wheel of a picker dialog. Turned by dragging, by the mouse wheel (one entry per
// notch) and by the keyboard (arrow keys, Page Up/Down by ten, Home, End). `moved` tells
// whether the user turned it since it was shown.
Tumbler {
    id: wheel

    property var labels: []
    property int startIndex: 0
    property bool moved: false
    property int itemHeight: 44
    property real wheelRest: 0

    function step(delta) {
        if (count === 0)
            return;
        let next = currentIndex + delta;
        next = wrap ? ((next % count) + count) % count : Math.max(0, Math.min(count - 1, next));
        if (next !== currentIndex) {
            currentIndex = next;
            moved = true;
        }
    }

    model: labels
    wrap: false
    visibleItemCount: 5
    implicitWidth: 160
    implicitHeight: visibleItemCount * itemHeight
    activeFocusOnTab: true
    focusPolicy: Qt.StrongFocus
    Component.onCompleted: {
        currentIndex = startIndex;
        // A wrapping wheel does not follow an index set before its first layout.
        Qt.callLater(() => positionViewAtIndex(startIndex, Tumbler.Center)); // qmllint disable type
    }
    onMovingChanged: if (moving) moved = true

    delegate: Label {
        required property var modelData
        required property int index
        readonly property real distance: Math.abs(Tumbler.displacement)
        width: wheel.availableWidth
        height: wheel.availableHeight / wheel.visibleItemCount
        textFormat: Text.PlainText
        text: modelData
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        opacity: Math.max(0.25, 1.0 - distance / (wheel.visibleItemCount / 2 + 0.5))
        color: distance < 0.5 ? VelTheme.darkBlue : VelTheme.text
        font.pixelSize: distance < 0.5 ? 20 : 17
        font.bold: distance < 0.5
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                wheel.forceActiveFocus();
                wheel.step(parent.index - wheel.currentIndex); // qmllint disable type
            }
        }
    }

    // The band of the chosen entry.
    Rectangle {
        z: -1
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: wheel.itemHeight
        radius: 6
        color: VelTheme.lightGrey
        border.width: wheel.activeFocus ? 2 : 1
        border.color: wheel.activeFocus ? VelTheme.lightBlue : VelTheme.divider
    }

    // One entry per notch of the mouse wheel; touchpads add up their small steps.
    MouseArea {
        z: 100
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: event => {
            wheel.wheelRest += event.angleDelta.y;
            const steps = Math.trunc(wheel.wheelRest / 120);
            if (steps !== 0) {
                wheel.wheelRest -= steps * 120;
                wheel.step(-steps);
            }
            event.accepted = true;
        }
    }

    Keys.onPressed: event => {
        const steps = {
            [Qt.Key_Up]: -1, [Qt.Key_Down]: 1, [Qt.Key_PageUp]: -10, [Qt.Key_PageDown]: 10,
            [Qt.Key_Home]: -count, [Qt.Key_End]: count
        };
        if (steps[event.key] !== undefined) {
            if (wrap && (event.key === Qt.Key_Home || event.key === Qt.Key_End)) {
                currentIndex = event.key === Qt.Key_Home ? 0 : count - 1;
                moved = true;
            } else {
                step(steps[event.key]);
            }
            event.accepted = true;
        }
    }
}
