import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// Starts the search for units on the local network; the list of found units opens at once
// and fills as the units answer.
VelPage {
    id: page

    title: App.text("pairingDevice")

    VelPageColumn {
        anchors.fill: parent
        maximumWidth: 640
        centerVertically: true

        Image {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(360, page.width - 2 * VelTheme.pageMargin)
            Layout.preferredHeight: Layout.preferredWidth * 2 / 3
            fillMode: Image.PreserveAspectFit
            source: App.asset("assets/img/help/search_network.svg")
            sourceSize.width: 720
        }
        VelHeading {
            objectName: "searchHeading"
            text: App.text("searchForVentilationUnits")
            horizontalAlignment: Text.AlignHCenter
        }
        Label {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: App.text("conditionFindVentilationUnits")
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: VelTheme.grey
            font.pixelSize: VelTheme.bodySize
        }
        VelPrimaryButton {
            id: startButton
            objectName: "startSearchButton"
            Layout.topMargin: VelTheme.spacing
            Layout.fillWidth: false
            Layout.preferredWidth: Math.min(320, page.width - 2 * VelTheme.pageMargin)
            Layout.alignment: Qt.AlignHCenter
            text: App.text("startSearching")
            focus: true
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: ChangeProvider.discovery.startSearch()
        }
        VelLinkText {
            objectName: "manualConnectLink"
            Layout.alignment: Qt.AlignHCenter
            text: "Gerät manuell verbinden"
            onActivated: Navigator.push("/HelpPairingSelectBDEPage")
        }
    }
}
