import QtQuick
import QtQuick.Controls.Material
import Vel

// A text link: underlined dark blue, hand cursor; a click, Enter or Space activates it.
Label {
    textFormat: Text.PlainText
    id: link

    signal activated()

    color: VelTheme.darkBlue
    font.pixelSize: VelTheme.bodySize
    font.underline: true
    wrapMode: Text.Wrap
    activeFocusOnTab: true
    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.onPressAction: link.activated()

    Keys.onReturnPressed: link.activated()
    Keys.onEnterPressed: link.activated()
    Keys.onSpacePressed: link.activated()

    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: 3
        color: "transparent"
        border.width: link.activeFocus ? 1 : 0
        border.color: VelTheme.lightBlue
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: link.activated()
    }
}
