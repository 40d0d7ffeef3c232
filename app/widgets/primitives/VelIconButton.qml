import QtQuick
import QtQuick.Controls.Material
import Vel

// A round icon button with a tooltip (the home page's tools, delete buttons).
ToolButton {
    id: button

    property string iconName
    property color iconColor: VelTheme.darkBlue
    property string tooltip

    icon.source: iconName !== "" ? App.asset("assets/img/icons/" + iconName + ".svg") : ""
    icon.color: iconColor
    icon.width: 24
    icon.height: 24
    Accessible.name: tooltip
    hoverEnabled: true

    HoverHandler { cursorShape: Qt.PointingHandCursor }
    VelToolTip {
        text: button.tooltip
        visible: button.hovered && PointerMotion.moved && button.tooltip !== ""
    }
}
