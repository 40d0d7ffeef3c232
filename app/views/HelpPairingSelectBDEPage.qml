import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// Which control panel the unit has: Mini (or none), Smart or Touch, each with its picture.
// Side by side in windows wider than 700, one below the other in narrower ones.
VelPage {
    id: page

    ControlPanelChoicePresenter {
        id: choice
        width: page.width
    }

    title: App.text("pairingDevice")

    VelLoadingWithTitle {
        anchors.fill: parent
        visible: ChangeProvider.isLoading
        text: ChangeProvider.loadingText
    }
    VelPageColumn {
        anchors.fill: parent
        visible: !ChangeProvider.isLoading
        maximumWidth: 100000
        centerVertically: choice.sideBySide

        VelHeading {
            text: App.text("selectBDE")
            horizontalAlignment: Text.AlignHCenter
        }

        GridLayout {
            objectName: "controlPanelChoices"
            Layout.alignment: Qt.AlignHCenter
            columns: choice.sideBySide ? 3 : 1
            columnSpacing: VelTheme.pageMargin
            rowSpacing: VelTheme.gap

            Repeater {
                model: choice.choices
                delegate: ItemDelegate {
                    id: card
                    required property controlPanelChoice modelData
                    required property int index
                    objectName: "controlPanel_" + index
                    Layout.alignment: Qt.AlignHCenter | Qt.AlignTop
                    padding: 12
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    onClicked: Navigator.push(modelData.route)

                    background: Rectangle {
                        radius: VelTheme.boxRadius
                        color: card.down ? VelTheme.cardSelectedShade
                               : card.hovered ? VelTheme.cardSelectedShadeLight : VelTheme.white
                        border.color: card.visualFocus || card.hovered ? VelTheme.lightBlue : VelTheme.divider
                        border.width: card.visualFocus ? 2 : 1
                    }
                    contentItem: ColumnLayout {
                        spacing: VelTheme.spacing
                        Image {
                            objectName: "controlPanelPicture"
                            Layout.preferredWidth: choice.pictureWidth
                            Layout.preferredHeight: choice.pictureWidth
                            fillMode: Image.PreserveAspectFit
                            source: App.asset(card.modelData.picture)
                            sourceSize.width: 2 * choice.pictureWidth
                        }
                        Label {
                            Layout.preferredWidth: choice.pictureWidth
                            textFormat: Text.PlainText
                            text: card.modelData.caption
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            color: VelTheme.darkBlue
                            font.pixelSize: VelTheme.titleSize
                        }
                    }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                }
            }
        }
    }
}
