import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// What the app says about a unit it cannot control with its firmware: name, the
// identification lines (panel first), the request to contact the service with the last
// update. The texts come from a presenter: { name, hasName, lines, message, link,
// lastUpdated }. A tap on the text opens the service contact of the current unit.
ColumnLayout {
    id: block

    property var texts: ({})

    signal contactRequested()

    spacing: 8

    Label {
        Layout.fillWidth: true
        visible: block.texts.hasName === true
        text: block.texts.name !== undefined ? block.texts.name : ""
        color: VelTheme.darkBlue
        font.pixelSize: VelTheme.titleSize
        wrapMode: Text.Wrap
    }
    Repeater {
        model: block.texts.lines !== undefined ? block.texts.lines : []
        delegate: Label {
            required property var modelData
            Layout.fillWidth: true
            text: modelData
            color: VelTheme.grey
            font.pixelSize: VelTheme.smallSize
            wrapMode: Text.Wrap
        }
    }
    Label {
        objectName: "updateNecessaryMessage"
        Layout.fillWidth: true
        Layout.topMargin: 4
        textFormat: Text.StyledText
        wrapMode: Text.Wrap
        color: VelTheme.text
        font.pixelSize: VelTheme.bodySize
        linkColor: VelTheme.darkBlue
        lineHeight: 1.15
        text: block.texts.message === undefined ? ""
              : block.escaped(block.texts.message) + "<a href=\"contact\">" + block.escaped(block.texts.link)
                + "</a><br>" + block.escaped(block.texts.lastUpdated)
        onLinkActivated: block.contactRequested()
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: block.contactRequested()
        }
    }

    function escaped(text) {
        return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
    }
}
