import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// The red status banners at the bottom of the unit pages; each opens its page. The
// banners come from the page's presenter: [{ "kind", "text", "route" }].
ColumnLayout {
    id: sheet

    property var banners: []

    spacing: 1

    Repeater {
        model: sheet.banners
        delegate: ItemDelegate {
            required property var modelData
            objectName: "banner_" + modelData.kind
            Layout.fillWidth: true
            implicitHeight: Math.max(44, content.implicitHeight + 16)
            background: Rectangle {
                color: parent.hovered ? Qt.lighter(VelTheme.red, 1.1) : VelTheme.red
            }
            contentItem: RowLayout {
                id: content
                spacing: 10
                Item { Layout.fillWidth: true }
                Image {
                    Layout.preferredWidth: 22
                    Layout.preferredHeight: 22
                    source: App.asset("assets/img/icons/info_white.svg")
                    sourceSize: Qt.size(44, 44)
                }
                Label {
                    Layout.maximumWidth: sheet.width - 90
                    text: modelData.text
                    color: VelTheme.white
                    font.pixelSize: VelTheme.bodySize
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
                Item { Layout.fillWidth: true }
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            onClicked: Navigator.push(modelData.route)
        }
    }
}
