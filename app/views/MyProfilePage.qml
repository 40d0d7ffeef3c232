import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// The signed-in user's profile: language, version, view mode, password and deletion.
VelPage {
    id: page

    title: "Mein Profil"
    blockBackWhileLoading: true

    component ProfileRow: ItemDelegate {
        id: profileRow
        property string caption
        property string value
        property bool opens: false

        Layout.fillWidth: true
        Layout.maximumWidth: VelTheme.columnWidth(page.width)
        Layout.alignment: Qt.AlignHCenter
        implicitHeight: 56
        enabled: !ChangeProvider.isLoading || !opens
        // A row that only shows a value does not act like a button.
        hoverEnabled: opens
        focusPolicy: opens ? Qt.StrongFocus : Qt.NoFocus
        background.visible: opens
        contentItem: RowLayout {
            spacing: VelTheme.gap
            Label {
                textFormat: Text.PlainText
                text: profileRow.caption
                font.pixelSize: VelTheme.bodySize
                color: VelTheme.text
            }
            Label {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: profileRow.value
                font.pixelSize: VelTheme.bodySize
                color: VelTheme.grey
                elide: Text.ElideRight
            }
            Image {
                visible: profileRow.opens
                source: App.asset("assets/img/icons/arrow_right.svg")
                sourceSize.width: 24
                sourceSize.height: 24
            }
        }
        HoverHandler { cursorShape: profileRow.opens ? Qt.PointingHandCursor : Qt.ArrowCursor }
    }
    component RowSeparator: MenuSeparator {
        Layout.fillWidth: true
        Layout.maximumWidth: VelTheme.columnWidth(page.width)
        Layout.alignment: Qt.AlignHCenter
    }

    VelLoadingWithTitle {
        anchors.fill: parent
        visible: ChangeProvider.isLoading
        text: ChangeProvider.loadingText
    }

    Flickable {
        anchors.fill: parent
        visible: !ChangeProvider.isLoading
        contentHeight: list.implicitHeight
        clip: true

        ColumnLayout {
            id: list
            width: parent.width
            spacing: 0

            // Header on the sky with the person symbol and the e-mail.
            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 160
                Image {
                    anchors.fill: parent
                    source: App.asset("assets/img/himmel.jpg")
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: 1920
                }
                Column {
                    anchors.centerIn: parent
                    spacing: 8
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 72
                        height: 72
                        radius: 36
                        color: VelTheme.white
                        Image {
                            anchors.centerIn: parent
                            source: App.asset("assets/img/icons/person.svg")
                            sourceSize.width: 96
                            sourceSize.height: 96
                            width: 48
                            height: 48
                        }
                    }
                    Label {
                        objectName: "profileEmail"
                        anchors.horizontalCenter: parent.horizontalCenter
                        textFormat: Text.PlainText
                        text: ChangeProvider.account.email
                        color: VelTheme.darkBlue
                        font.pixelSize: VelTheme.titleSize
                    }
                }
            }

            ProfileRow { caption: "Sprache:"; value: App.text("localeDesc") }
            RowSeparator {}
            ProfileRow { caption: "App Version"; value: ChangeProvider.account.appVersion }
            RowSeparator {}
            ProfileRow {
                caption: "Benutzermodus"
                opens: true
                onClicked: Navigator.push("/ChangeUserModePage")
            }
            RowSeparator {}
            ProfileRow {
                caption: "Passwort ändern"
                opens: true
                onClicked: Navigator.push("/ChangePasswordPage")
            }
            RowSeparator {}
            ProfileRow {
                objectName: "deleteAccountRow"
                caption: "Konto löschen"
                opens: true
                onClicked: ChangeProvider.account.askToDeleteAccount()
            }
        }
    }
}
