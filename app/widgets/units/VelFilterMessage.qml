import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// The filter pages' body: where to buy filters and, when the unit has a guide, how to
// change them.
ScrollView {
    id: message

    property string purchaseText
    // Links as UnitInfoPresenter gives them; a link of kind "none" is left out.
    property var purchaseLinks: []
    property infoLink changeLink
    // A quarter of the window's height.
    property real iconSize: 120

    contentWidth: availableWidth
    clip: true

    ColumnLayout {
        width: message.availableWidth
        spacing: 12

        Image {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 24
            Layout.preferredWidth: message.iconSize
            Layout.preferredHeight: message.iconSize
            source: App.asset("assets/img/icons/info_gradient.svg")
            sourceSize.width: 2 * message.iconSize
            sourceSize.height: 2 * message.iconSize
        }
        VelInfoHeading {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(message.availableWidth - 40, 720)
            text: "Filterkauf"
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(message.availableWidth - 40, 720)
            textFormat: Text.PlainText
            text: message.purchaseText
            color: VelTheme.text
            font.pixelSize: VelTheme.bodySize
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Repeater {
            model: message.purchaseLinks.filter(link => link.kind !== "none")
            delegate: VelInfoLink {
                required property infoLink modelData
                Layout.alignment: Qt.AlignHCenter
                link: modelData
            }
        }
        VelInfoHeading {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 16
            Layout.preferredWidth: Math.min(message.availableWidth - 40, 720)
            visible: message.changeLink.kind !== "none"
            text: "Filtertausch"
        }
        VelInfoLink {
            Layout.alignment: Qt.AlignHCenter
            visible: message.changeLink.kind !== "none"
            link: message.changeLink
        }
        Item { Layout.preferredHeight: 24 }
    }
}
