import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// Chooses between the standard and the expert view.
VelPage {
    id: page

    title: App.text("changeUserMode")

    // The page's own selection: it starts at the stored mode and follows every choice
    // (the state object does not announce the change).
    property int selectedMode: ChangeProvider.account.mode

    function choose(value) {
        if (value === selectedMode)
            return;
        selectedMode = value;
        ChangeProvider.account.chooseUserMode(value);
    }

    ButtonGroup { id: modes }

    VelNoData {
        anchors.fill: parent
        visible: !ChangeProvider.account.signedIn
    }

    Flickable {
        anchors.fill: parent
        visible: ChangeProvider.account.signedIn
        contentHeight: column.implicitHeight + 2 * VelTheme.pageMargin
        clip: true

        ColumnLayout {
            id: column
            width: VelTheme.columnWidth(parent.width)
            x: (parent.width - width) / 2
            y: VelTheme.pageMargin
            spacing: VelTheme.gap

            Label {
                text: "Benutzermodus"
                font.pixelSize: 20
                font.bold: true
                color: VelTheme.darkBlue
            }
            Label {
                Layout.fillWidth: true
                text: App.text("userModeDesc")
                wrapMode: Text.Wrap
                font.pixelSize: VelTheme.bodySize
                color: VelTheme.text
            }
            Label {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                font.pixelSize: VelTheme.smallSize
                color: VelTheme.grey
                textFormat: Text.StyledText
                linkColor: VelTheme.darkBlue
                text: "HINWEIS: Es wird empfohlen nach dem Ändern des Benutzermodus, die App neu zu starten und sich das <a href=\"instruction\">Erklärvideo</a> dazu anzusehen."
                onLinkActivated: Navigator.push("/InstructionPage")
                HoverHandler { cursorShape: parent.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: VelTheme.pageMargin
                Repeater {
                    model: [
                        { "value": 0, "caption": "Standard", "picture": App.standardModePicture },
                        { "value": 1, "caption": "Experte", "picture": App.expertModePicture }
                    ]
                    delegate: ColumnLayout {
                        id: modeChoice
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        RadioButton {
                            objectName: "mode" + modeChoice.modelData.value
                            text: modeChoice.modelData.caption
                            font.pixelSize: VelTheme.bodySize
                            ButtonGroup.group: modes
                            checked: page.selectedMode === modelData.value
                            Material.accent: VelTheme.darkBlue
                            onClicked: page.choose(modelData.value)
                        }
                        Image {
                            Layout.fillWidth: true
                            Layout.preferredHeight: Math.min(page.width / 1.8, 360)
                            fillMode: Image.PreserveAspectFit
                            source: App.asset(modeChoice.modelData.picture)
                            sourceSize.height: 720
                            MouseArea {
                                objectName: "modePicture" + modeChoice.modelData.value
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: page.choose(modelData.value)
                            }
                        }
                    }
                }
            }
        }
    }
}
