import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// Pairing with a token read on the control panel: numbered steps, one open at a time (a
// tap on a step's title opens it); the last step takes the unit type and the token.
VelPage {
    id: page

    // "smart" or "mini".
    property alias panel: manual.panel

    ManualPairingPresenter {
        id: manual
        navEntry: page.navEntry
    }

    // The token field of the last step (made with the page, kept while other steps are open).
    property var tokenField: null

    function submit() {
        if (page.tokenField && page.tokenField.validate())
            manual.pair(page.tokenField.text);
    }

    title: App.text("pairingDevice")
    blockBackWhileLoading: true

    VelLoadingWithTitle {
        anchors.fill: parent
        visible: ChangeProvider.isLoading
        text: ChangeProvider.loadingText
    }

    VelPageColumn {
        id: body
        anchors.fill: parent
        visible: !ChangeProvider.isLoading
        maximumWidth: 900
        spacing: 0

        VelHeading {
            objectName: "manualHeading"
            Layout.bottomMargin: VelTheme.gap
            text: manual.heading
        }

        Repeater {
            model: manual.steps
            delegate: ColumnLayout {
                id: step
                required property manualStep modelData
                required property int index
                readonly property bool open: manual.openStep === index
                readonly property bool last: index === manual.steps.length - 1

                Layout.fillWidth: true
                spacing: 0
                onOpenChanged: {
                    if (open && modelData.tokenStep && page.tokenField)
                        page.tokenField.input.forceActiveFocus();
                }

                // The step's number and title; a tap opens the step.
                ItemDelegate {
                    id: header
                    objectName: "step_" + step.index
                    Layout.fillWidth: true
                    padding: 6
                    leftPadding: 0
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    onClicked: manual.openStep = step.index
                    background: Rectangle {
                        radius: 4
                        color: VelTheme.darkBlue
                        opacity: header.hovered && !step.open ? 0.05 : 0
                    }
                    contentItem: RowLayout {
                        spacing: 14
                        Rectangle {
                            Layout.preferredWidth: 32
                            Layout.preferredHeight: 32
                            radius: 16
                            color: step.open ? VelTheme.darkBlue : VelTheme.white
                            border.width: step.open ? 0 : 2
                            border.color: VelTheme.grey
                            Label {
                                anchors.centerIn: parent
                                textFormat: Text.PlainText
                                text: step.index + 1
                                color: step.open ? VelTheme.white : VelTheme.grey
                                font.pixelSize: VelTheme.bodySize
                                font.bold: true
                            }
                        }
                        Label {
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: step.modelData.title
                            wrapMode: Text.Wrap
                            color: step.open ? VelTheme.darkBlue : VelTheme.text
                            font.pixelSize: VelTheme.titleSize
                            font.bold: step.open
                        }
                    }
                    HoverHandler { cursorShape: step.open ? Qt.ArrowCursor : Qt.PointingHandCursor }
                }

                // The step's content beside the line that joins the numbers.
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Rectangle {
                        Layout.leftMargin: 15
                        Layout.fillHeight: true
                        Layout.preferredWidth: 2
                        Layout.minimumHeight: 16
                        color: step.last ? "transparent" : VelTheme.divider
                    }
                    GridLayout {
                        Layout.fillWidth: true
                        Layout.leftMargin: 29
                        Layout.topMargin: step.open ? 4 : 0
                        Layout.bottomMargin: step.open ? VelTheme.pageMargin : 0
                        visible: step.open
                        columns: body.width > 860 ? 2 : 1
                        columnSpacing: VelTheme.pageMargin
                        rowSpacing: VelTheme.gap

                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                            spacing: VelTheme.gap
                            Label {
                                Layout.fillWidth: true
                                visible: text !== ""
                                textFormat: Text.PlainText
                                text: step.modelData.text.trim()
                                wrapMode: Text.Wrap
                                color: VelTheme.text
                                font.pixelSize: VelTheme.bodySize
                            }
                            VelLinkText {
                                objectName: "guideLink"
                                visible: step.modelData.linkText !== ""
                                text: step.modelData.linkText
                                onActivated: Navigator.push("WebViewPage", {"url": step.modelData.linkUrl,
                                                                            "title": step.modelData.linkTitle})
                            }
                            Loader {
                                Layout.fillWidth: true
                                active: step.modelData.tokenStep
                                visible: active
                                sourceComponent: tokenForm
                            }
                        }
                        Image {
                            Layout.alignment: Qt.AlignTop | Qt.AlignHCenter
                            Layout.preferredWidth: 300
                            Layout.preferredHeight: 200
                            fillMode: Image.PreserveAspectFit
                            source: App.asset(step.modelData.picture)
                            sourceSize.width: 600
                        }
                    }
                }
            }
        }
    }

    Component {
        id: tokenForm
        ColumnLayout {
            spacing: VelTheme.gap
            VelUnitTypeField {
                objectName: "unitTypeField"
                Layout.fillWidth: true
                presenter: manual
                tooltipText: "Angabe um welchen Gerätetyp es sich handelt. Der Gerätetyp ist am Typenschild des "
                             + "Lüftungsgeräts ablesbar."
            }
            // Field and button line up with the label of the row above.
            VelInputField {
                id: tokenField
                objectName: "tokenField"
                Layout.fillWidth: true
                Layout.leftMargin: 8
                label: App.text("pairingToken")
                maximum: 15
                specialCharactersAllowed: false
                onAccepted: page.submit()
                Component.onCompleted: page.tokenField = tokenField
            }
            VelPrimaryButton {
                objectName: "manualCoupleButton"
                Layout.fillWidth: false
                Layout.leftMargin: 8
                Layout.preferredWidth: 240
                text: App.text("couple")
                enabled: !manual.pairingRunning
                onClicked: page.submit()
            }
        }
    }
}
