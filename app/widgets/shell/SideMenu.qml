import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Templates as T
import Vel

// The navigation drawer of the home page and the unit pages.
Drawer {
    id: menu

    width: Math.min(320, parent ? parent.width * 0.8 : 320)
    height: parent ? parent.height : 0
    parent: T.Overlay.overlay
    // The back action closes the drawer, except while something is loading.
    closePolicy: ChangeProvider.isLoading ? Popup.CloseOnPressOutside : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)

    function go(action) {
        menu.close();
        action();
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Header on the sky with the full logo, a person symbol and the user's e-mail.
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 150
            Image {
                anchors.fill: parent
                source: App.asset("assets/img/himmel.jpg")
                fillMode: Image.PreserveAspectCrop
                sourceSize.width: 640
            }
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 16
                spacing: 10
                Image {
                    Layout.preferredHeight: 38
                    Layout.preferredWidth: 200
                    Layout.alignment: Qt.AlignLeft
                    fillMode: Image.PreserveAspectFit
                    horizontalAlignment: Image.AlignLeft
                    sourceSize.height: 76
                    source: App.asset(App.fullLogo)
                }
                Item { Layout.fillHeight: true }
                RowLayout {
                    spacing: 8
                    Image {
                        Layout.preferredWidth: 24
                        Layout.preferredHeight: 24
                        source: App.asset("assets/img/icons/person.svg")
                        sourceSize.width: 48
                        sourceSize.height: 48
                    }
                    Label {
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: ChangeProvider.account.email !== undefined ? ChangeProvider.account.email : ""
                        color: VelTheme.darkBlue
                        font.pixelSize: VelTheme.titleSize
                        elide: Label.ElideRight
                    }
                }
            }
        }

        Repeater {
            model: [
                { "icon": "home", "text": App.text("home"),
                  "action": () => ChangeProvider.units.openStartPage() },
                { "icon": "connected_device", "text": App.text("pairingDevice"),
                  "action": () => Navigator.push("/FindDevicesLocalNetworkPage") },
                { "icon": "calendar", "text": "Filterplaner", "action": () => Navigator.push("/FilterPlannerPage") },
                { "icon": "info", "text": "Anleitungen", "action": () => Navigator.push("/InstructionPage") },
                { "icon": "person", "text": App.text("myProfile"), "action": () => Navigator.push("/MyProfilPage") },
                { "icon": "contact_page", "text": "Impressum", "action": () => Navigator.push("/VelImpressumPage") }
            ]
            delegate: ItemDelegate {
                required property var modelData
                objectName: "menu_" + modelData.icon
                Layout.fillWidth: true
                text: modelData.text
                icon.source: App.asset("assets/img/icons/" + modelData.icon + ".svg")
                icon.color: VelTheme.darkBlue
                font.pixelSize: VelTheme.bodySize
                onClicked: menu.go(modelData.action)
            }
        }
        MenuSeparator { Layout.fillWidth: true }
        ItemDelegate {
            Layout.fillWidth: true
            text: App.text("logout")
            icon.source: App.asset("assets/img/icons/exit_dark_blue.svg")
            icon.color: VelTheme.darkBlue
            Material.foreground: VelTheme.darkBlue
            font.pixelSize: VelTheme.bodySize
            onClicked: menu.go(() => Navigator.pushAndRemoveAll("/VelWaitingLogoutPage"))
        }
        Item { Layout.fillHeight: true }
    }
}
