import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// What the app shows of a unit it cannot control with its firmware: the name, the
// identification lines, the text with the link to the service contact and the time of
// the last snapshot, and a button that removes the unit from the app. Shows the current
// unit, or the unit with the given guid.
GridLayout { // qmllint disable alias
    id: block

    property alias guid: status.guid
    // Centre the texts (the unit pages) or align them left (a row of the home list).
    property bool centered: false
    // The delete button at the right of the texts (a row of the home list) or under them.
    property bool deleteAtSide: false

    columns: deleteAtSide ? 2 : 1
    columnSpacing: 16
    rowSpacing: 8

    UnitStatusPresenter { id: status }

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        Label {
            Layout.fillWidth: true
            visible: status.hasName
            textFormat: Text.PlainText
            text: status.name
            color: VelTheme.darkBlue
            font.pixelSize: VelTheme.titleSize
            font.weight: Font.Medium
            horizontalAlignment: block.centered ? Text.AlignHCenter : Text.AlignLeft
            elide: Text.ElideRight
        }
        Repeater {
            model: status.identificationLines
            delegate: Label {
                required property string modelData
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: modelData
                color: VelTheme.grey
                font.pixelSize: VelTheme.smallSize
                horizontalAlignment: block.centered ? Text.AlignHCenter : Text.AlignLeft
                wrapMode: Text.Wrap
            }
        }
        Label {
            objectName: "updateNecessaryMessage"
            Layout.fillWidth: true
            Layout.topMargin: 4
            textFormat: Text.StyledText
            text: block.escaped(status.message)
                  + "<u><font color=\"" + VelTheme.darkBlue + "\">" + block.escaped(status.linkText) + "</font></u>"
                  + "<br>" + block.escaped(status.lastUpdateLine)
            color: "black"
            font.pixelSize: VelTheme.bodySize
            lineHeight: 1.15
            wrapMode: Text.Wrap
            horizontalAlignment: block.centered ? Text.AlignHCenter : Text.AlignLeft
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: status.openContactInstaller()
            }
        }
    }
    VelIconButton {
        objectName: "deleteUnit"
        Layout.alignment: block.deleteAtSide ? Qt.AlignVCenter : Qt.AlignHCenter
        visible: status.canDelete
        iconName: "delete"
        iconColor: VelTheme.red
        tooltip: "Gerät aus der App löschen"
        onClicked: status.askToDelete()
    }
}
