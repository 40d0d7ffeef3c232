import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// Why the open unit's data may be old, and what to check.
VelPage {
    id: page
    title: App.text("errorCauses")

    UnitInfoPresenter {
        id: presenter
    }

    VelLoadingWithTitle {
        anchors.fill: parent
        visible: ChangeProvider.isLoading
        text: ChangeProvider.loadingText
    }

    ScrollView {
        id: body
        anchors.fill: parent
        visible: !ChangeProvider.isLoading
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            x: (body.availableWidth - width) / 2
            width: Math.min(body.availableWidth - 48, 720)
            spacing: 16

            Label {
                Layout.fillWidth: true
                Layout.topMargin: 32
                Layout.bottomMargin: 4
                text: App.text("possibleErrorCauses")
                color: VelTheme.darkBlue
                font.pixelSize: 19
                font.weight: Font.Medium
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Repeater {
                model: [
                    { "icon": "arrow_forward", "text": App.text("errorCauseInternetDesc") },
                    { "icon": "arrow_forward", "text": presenter.connectionHint },
                    { "icon": "info", "text": presenter.restartHint }
                ]
                delegate: RowLayout {
                    id: reasonRow
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 12
                    Image {
                        Layout.alignment: Qt.AlignTop
                        Layout.preferredWidth: 24
                        Layout.preferredHeight: 24
                        source: App.asset("assets/img/icons/" + reasonRow.modelData.icon + ".svg")
                        sourceSize.width: 48
                        sourceSize.height: 48
                    }
                    Label {
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: reasonRow.modelData.text
                        color: VelTheme.text
                        font.pixelSize: VelTheme.bodySize
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
