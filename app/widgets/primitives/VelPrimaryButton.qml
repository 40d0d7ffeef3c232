import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// The main button of a form: wide, rounded, dark blue with white text.
Button {
    id: button

    Layout.fillWidth: true
    Layout.preferredHeight: VelTheme.buttonHeight
    font.pixelSize: VelTheme.bodySize
    font.capitalization: Font.MixedCase
    Material.foreground: VelTheme.white
    leftPadding: 24
    rightPadding: 24

    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        font: button.font
        color: button.enabled ? VelTheme.white : VelTheme.disabledText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        implicitHeight: VelTheme.buttonHeight
        radius: height / 2
        color: !button.enabled ? VelTheme.disabledFill
               : button.down ? Qt.darker(VelTheme.darkBlue, 1.25)
               : button.hovered ? Qt.lighter(VelTheme.darkBlue, 1.15) : VelTheme.darkBlue
        border.width: button.visualFocus ? 2 : 0
        border.color: VelTheme.lightBlue
    }
    HoverHandler { cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
}
