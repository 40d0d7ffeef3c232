import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import Vel

// A round floating action button with an icon and a tooltip to its left. Drawn by itself
// (circle and soft shadow) so that it looks the same with every scene graph backend.
AbstractButton {
    id: button

    property string iconName
    property string tooltip

    implicitWidth: 58
    implicitHeight: 58
    hoverEnabled: true
    Accessible.name: tooltip
    Accessible.role: Accessible.Button
    opacity: enabled ? 1 : 0.45

    background: Item {
        // The shadow: a few widening translucent circles under the button.
        Repeater {
            model: 4
            Rectangle {
                required property int index
                x: -index
                y: 2 - index + 2
                width: button.width + 2 * index
                height: button.height + 2 * index
                radius: width / 2
                color: Qt.rgba(0, 0, 0, 0.10 - index * 0.022)
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: button.pressed ? Qt.darker(VelTheme.darkBlue, 1.25)
                 : button.hovered ? Qt.lighter(VelTheme.darkBlue, 1.18) : VelTheme.darkBlue
        }
    }
    contentItem: Item {
        IconImage {
            anchors.centerIn: parent
            width: 26
            height: 26
            source: App.asset("assets/img/icons/" + button.iconName + ".svg")
            sourceSize.width: 26
            sourceSize.height: 26
            color: VelTheme.white
        }
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }
    VelToolTip {
        x: -implicitWidth - 12
        y: (button.height - implicitHeight) / 2
        text: button.tooltip
        visible: button.hovered && PointerMotion.moved && button.tooltip !== ""
    }
}
