import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Vel

// What to check when the wanted unit was not found, the way to connect it by hand, and
// a new search once the conditions are checked.
VelPage {
    id: page

    title: App.text("pairingDevice")
    blockBackWhileLoading: true

    VelLoadingWithTitle {
        anchors.fill: parent
        visible: ChangeProvider.isLoading
        text: ChangeProvider.loadingText
    }

    VelPageColumn {
        anchors.fill: parent
        visible: !ChangeProvider.isLoading
        maximumWidth: 760

        Image {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(300, page.width - 2 * VelTheme.pageMargin)
            Layout.preferredHeight: Layout.preferredWidth * 2 / 3
            fillMode: Image.PreserveAspectFit
            source: App.asset("assets/img/help/pairing_conditions.svg")
            sourceSize.width: 600
        }
        VelHeading { text: App.text("conditions") }

        Repeater {
            model: [App.text("deviceOn"), App.text("deviceInSameNetwork"),
                "Gerät hat eine IP Adresse sowie eine Verbindung ins Internet?", App.text("deviceSn")]
            delegate: RowLayout {
                id: stepRow
                required property string modelData
                Layout.fillWidth: true
                spacing: 12
                IconImage {
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 1
                    Layout.preferredWidth: 22
                    Layout.preferredHeight: 22
                    source: App.asset("assets/img/icons/arrow_right.svg")
                    sourceSize.width: 44
                    sourceSize.height: 44
                    color: VelTheme.darkBlue
                }
                Label {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: stepRow.modelData
                    wrapMode: Text.Wrap
                    color: VelTheme.text
                    font.pixelSize: VelTheme.bodySize
                }
            }
        }

        VelValueRow {
            objectName: "manualConnectEntry"
            Layout.fillWidth: true
            Layout.topMargin: VelTheme.spacing
            labelText: "Gerät manuell verbinden"
            tappable: true
            activeFocusOnTab: true
            Keys.onReturnPressed: activated()
            Keys.onEnterPressed: activated()
            onActivated: Navigator.push("/HelpPairingSelectBDEPage")
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                height: 1
                color: VelTheme.divider
            }
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                color: VelTheme.divider
            }
        }

        VelLinkText {
            objectName: "tryAgainLink"
            Layout.fillWidth: true
            Layout.topMargin: VelTheme.gap
            horizontalAlignment: Text.AlignHCenter
            text: App.text("tryAgainAfterCheckingConditions")
            onActivated: ChangeProvider.discovery.searchAgain()
        }
    }
}
