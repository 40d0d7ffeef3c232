import QtQuick
import QtQuick.Controls.Material
import Vel

// Wraps one piece and reacts to a long press on it (press and hold, or a right click as a
// desktop user tries it). When enabled it emits longPress(guid, productId, featureWord)
// (handled as onLongPress) and shows nothing; otherwise a non-blank message is shown over the piece for
// showDuration. A plain click is passed on as tapped().
Item {
    id: wrapper

    default property alias content: holder.data
    property string message
    // "enabled" of the original piece; an Item's own `enabled` would switch off the input.
    property bool longPressEnabled: false
    property var guid: 0
    property int productId: 0
    property var featureWord: 0
    property int showDuration: 2000
    property color textColor: VelTheme.white
    property color backgroundColor: VelTheme.overlay
    property int padding: 8
    property int borderRadius: 5
    readonly property bool overlayVisible: overlay.visible
    readonly property bool hovered: mouse.containsMouse
    readonly property bool pressed: mouse.pressed

    signal tapped()
    signal longPress(var guid, int productId, var featureWord)

    // The keyboard: Enter opens, Space or the menu key acts as a long press.
    activeFocusOnTab: true
    Keys.onReturnPressed: tapped()
    Keys.onEnterPressed: tapped()
    Keys.onSpacePressed: handleLongPress()
    Keys.onMenuPressed: handleLongPress()

    implicitHeight: holder.childrenRect.height
    implicitWidth: holder.childrenRect.width

    function handleLongPress() {
        if (longPressEnabled) {
            longPress(guid, productId, featureWord);
        } else if (message.trim() !== "") {
            overlay.visible = true;
            hideTimer.createObject(wrapper);
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        pressAndHoldInterval: 600
        property bool held: false
        onPressed: event => held = false
        onPressAndHold: event => {
            held = true;
            wrapper.handleLongPress();
        }
        onClicked: event => {
            if (event.button === Qt.RightButton)
                wrapper.handleLongPress();
            else if (!held)
                wrapper.tapped();
        }
    }

    // Over the mouse area: pieces of the content that handle the mouse themselves (the
    // warning symbols of a card) get their events first.
    Item {
        id: holder
        anchors.fill: parent
    }

    // Each long press starts its own timer; the first to run out hides the message.
    Component {
        id: hideTimer
        Timer {
            interval: wrapper.showDuration
            running: true
            onTriggered: {
                overlay.visible = false;
                destroy();
            }
        }
    }

    Rectangle {
        id: overlay
        visible: false
        anchors.centerIn: parent
        width: Math.min(parent.width - 16, overlayText.implicitWidth + 2 * wrapper.padding)
        height: overlayText.implicitHeight + 2 * wrapper.padding
        radius: wrapper.borderRadius
        color: wrapper.backgroundColor
        z: 10
        Text {
            id: overlayText
            anchors.centerIn: parent
            width: Math.min(implicitWidth, wrapper.width - 16 - 2 * wrapper.padding)
            textFormat: Text.PlainText
            text: wrapper.message
            color: wrapper.textColor
            font.pixelSize: VelTheme.bodySize
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
