import QtQuick
import QtQuick.Controls.Material
import Vel

// A small red warning symbol of a unit card that explains itself in a red tooltip (on
// hover or a long press). A tap does nothing; in particular it does not open the card.
Item {
    id: icon

    property string tooltip

    implicitWidth: 22
    implicitHeight: 22

    Image {
        anchors.fill: parent
        source: App.asset("assets/img/icons/warning_red.svg")
        sourceSize.width: 44
        sourceSize.height: 44
    }
    HoverHandler { id: hover }
    MouseArea {
        anchors.fill: parent
        anchors.margins: -4
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        pressAndHoldInterval: 500
        onPressAndHold: tip.visible = true
    }
    VelToolTip {
        id: tip
        color: VelTheme.red
        text: icon.tooltip
        timeout: 4000
        visible: hover.hovered && PointerMotion.moved
    }
}
