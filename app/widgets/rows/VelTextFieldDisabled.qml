import QtQuick
import QtQuick.Controls.Material
import Vel

// A value that cannot be edited here: grey text over a grey underline, up to five lines.
Item {
    id: field

    property string text

    implicitHeight: label.implicitHeight + 9
    implicitWidth: label.implicitWidth

    Label {
        id: label
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: line.top
        anchors.bottomMargin: 4
        textFormat: Text.PlainText
        text: field.text
        color: VelTheme.hintGrey
        font.pixelSize: Window.width > 1000 ? 17 : 16
        wrapMode: Text.Wrap
        maximumLineCount: 5
        elide: Text.ElideRight
    }
    Rectangle {
        id: line
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: VelTheme.grey
        opacity: 0.6
    }
}
