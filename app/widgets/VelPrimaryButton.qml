import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// The main button of a form: wide, rounded, dark blue with white text.
Button {
    id: button

    Layout.fillWidth: true
    Layout.preferredHeight: 48
    font.pixelSize: VelTheme.bodySize
    font.capitalization: Font.MixedCase
    Material.foreground: VelTheme.white

    background: Rectangle {
        radius: height / 2
        color: !button.enabled ? VelTheme.grey
               : button.down ? Qt.darker(VelTheme.darkBlue, 1.25)
               : button.hovered ? Qt.lighter(VelTheme.darkBlue, 1.15) : VelTheme.darkBlue
        border.width: button.visualFocus ? 2 : 0
        border.color: VelTheme.lightBlue
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
