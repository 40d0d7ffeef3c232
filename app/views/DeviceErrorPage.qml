import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// The open unit's error: its code, its short description and the list of all errors.
VelPage {
    id: page
    title: App.text("error")

    readonly property real iconSize: (page.Window.height > 0 ? page.Window.height : page.height) / 4

    UnitInfoPresenter {
        id: presenter
    }

    VelNoData {
        anchors.fill: parent
        visible: !presenter.hasDeviceError
    }

    ScrollView {
        id: body
        anchors.fill: parent
        visible: presenter.hasDeviceError
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: body.availableWidth
            spacing: 12

            Image {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 24
                Layout.preferredWidth: page.iconSize
                Layout.preferredHeight: page.iconSize
                source: App.asset("assets/img/icons/search_gradient.svg")
                sourceSize.width: 2 * page.iconSize
                sourceSize.height: 2 * page.iconSize
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Math.min(body.availableWidth - 40, 720)
                textFormat: Text.PlainText
                text: presenter.errorTitle
                color: VelTheme.red
                font.pixelSize: 20
                font.weight: Font.Medium
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Math.min(body.availableWidth - 40, 720)
                visible: text !== ""
                textFormat: Text.PlainText
                text: presenter.errorDescription
                color: VelTheme.text
                font.pixelSize: VelTheme.bodySize
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            VelInfoLink {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                link: presenter.errorListLink
            }
            Item { Layout.preferredHeight: 24 }
        }
    }
}
