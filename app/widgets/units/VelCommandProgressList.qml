import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// Where a change to several units stands, unit by unit: name, state, status polls so
// far and, for a unit whose command failed, the reason.
Rectangle {
    id: box

    readonly property var progress: ChangeProvider.commands.commandProgress

    implicitHeight: Math.min(list.contentHeight, 6 * 58) + 2
    radius: VelTheme.boxRadius
    color: VelTheme.white
    border.color: VelTheme.divider

    ListView {
        id: list
        objectName: "commandProgressList"
        anchors.fill: parent
        anchors.margins: 1
        clip: true
        model: box.progress
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            id: bar
            policy: list.contentHeight > list.height + 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        delegate: Item {
            id: entry
            required property int index
            required property string name
            required property var model
            required property string stateText
            required property int pollCount
            required property string message
            required property bool finished
            // CommandProgressModel.State: 3 is Applied.
            readonly property bool applied: model.state === 3
            width: ListView.view.width
            height: layout.implicitHeight + 16

            RowLayout {
                id: layout
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14 + (bar.policy === ScrollBar.AlwaysOn ? bar.width : 0)
                spacing: 12
                Item {
                    Layout.preferredWidth: 22
                    Layout.preferredHeight: 22
                    Layout.alignment: Qt.AlignTop | Qt.AlignLeft
                    Layout.topMargin: 11
                    BusyIndicator {
                        anchors.centerIn: parent
                        width: 26
                        height: 26
                        padding: 2
                        visible: !entry.finished
                        running: visible
                        Material.accent: VelTheme.lightBlue
                    }
                    Image {
                        anchors.fill: parent
                        visible: entry.finished
                        sourceSize.width: 44
                        sourceSize.height: 44
                        source: App.asset(entry.applied ? "assets/img/icons/check_green.svg"
                                                        : "assets/img/icons/warning_red.svg")
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    Layout.bottomMargin: 8
                    spacing: 2
                    RowLayout {
                        Layout.fillWidth: true
                        Label {
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: entry.name
                            elide: Text.ElideRight
                            color: VelTheme.text
                            font.pixelSize: VelTheme.bodySize
                            font.weight: Font.Medium
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: entry.stateText
                            color: entry.applied ? VelTheme.darkBlue
                                   : entry.finished ? VelTheme.red : VelTheme.grey
                            font.pixelSize: VelTheme.smallSize
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: entry.pollCount === 1 ? "1 Statusabfrage" : entry.pollCount + " Statusabfragen"
                        color: VelTheme.grey
                        font.pixelSize: 12
                    }
                    Label {
                        Layout.fillWidth: true
                        visible: entry.message !== ""
                        textFormat: Text.PlainText
                        text: entry.message
                        color: VelTheme.red
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                    }
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: VelTheme.divider
                visible: entry.index < list.count - 1
            }
        }
    }
}
