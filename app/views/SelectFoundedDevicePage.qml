import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Vel

// The units found on the local network, one row each, added as their replies arrive.
// A row shows the identification, serial number and firmware, a green check mark when the
// unit is already paired and a red warning sign when it needs a firmware update.
VelPage {
    id: page

    DiscoveryPagesPresenter { id: texts }

    title: App.text("pairingDevice")
    blockBackWhileLoading: true

    readonly property real columnWidth: VelTheme.columnWidth(width)

    VelLoadingWithTitle {
        anchors.fill: parent
        visible: ChangeProvider.isLoading
        text: ChangeProvider.loadingText
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: VelTheme.pageMargin
        anchors.bottomMargin: VelTheme.pageMargin
        visible: !ChangeProvider.isLoading
        spacing: VelTheme.gap

        RowLayout {
            Layout.fillWidth: false
            Layout.preferredWidth: page.columnWidth
            Layout.alignment: Qt.AlignHCenter
            spacing: VelTheme.spacing
            VelHeading {
                Layout.fillWidth: false
                text: "Gefundene Geräte"
            }
            BusyIndicator {
                objectName: "searchingIndicator"
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                running: visible
                visible: ChangeProvider.discovery.searching
                Material.accent: VelTheme.lightBlue
                ToolTip.visible: searchingHover.hovered && PointerMotion.moved
                ToolTip.text: "Die Suche läuft: antwortende Geräte erscheinen sofort in der Liste."
                HoverHandler { id: searchingHover }
            }
            Item { Layout.fillWidth: true }
        }
        Label {
            Layout.preferredWidth: page.columnWidth
            Layout.alignment: Qt.AlignHCenter
            textFormat: Text.PlainText
            text: "Wählen Sie das gewünschte Gerät aus:"
            wrapMode: Text.Wrap
            color: VelTheme.text
            font.pixelSize: VelTheme.bodySize
        }

        // The list in a light frame, with column captions above the rows.
        Rectangle {
            Layout.preferredWidth: page.columnWidth
            Layout.alignment: Qt.AlignHCenter
            // As tall as its rows (room for the note while empty), scrolling beyond the page.
            Layout.fillHeight: true
            Layout.minimumHeight: 120
            Layout.maximumHeight: 42 + Math.max(2, list.count) * 56
            radius: VelTheme.boxRadius
            border.color: VelTheme.divider
            color: VelTheme.white
            clip: true

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 1
                spacing: 0

                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 40
                    color: VelTheme.lightGrey
                    radius: VelTheme.boxRadius
                    Rectangle { // square lower corners
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: parent.radius
                        color: parent.color
                    }
                    FoundUnitColumns {
                        anchors.fill: parent
                        identification: "Identifikation"
                        serialNumber: "Seriennummer"
                        softwareVersion: "Firmwareversion"
                        captions: true
                    }
                }

                ListView {
                    id: list
                    objectName: "foundUnitsList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    model: ChangeProvider.discovery.foundUnits
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}
                    keyNavigationEnabled: true
                    focus: true

                    delegate: ItemDelegate {
                        id: row
                        required property int index
                        required property string identification
                        required property string serialNumber
                        required property string softwareVersion
                        required property int productId
                        required property bool alreadyPaired
                        required property bool needsFirmwareUpdate
                        readonly property bool opens: texts.rowOpens(alreadyPaired, needsFirmwareUpdate)

                        objectName: "foundUnit_" + index
                        width: ListView.view.width
                        height: 56
                        padding: 0
                        hoverEnabled: opens
                        highlighted: ListView.isCurrentItem && list.activeFocus
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        onClicked: ChangeProvider.pairing.selectFoundVentilationUnit(index)

                        contentItem: FoundUnitColumns {
                            identification: row.identification
                            serialNumber: texts.serialNumberText(row.serialNumber)
                            softwareVersion: row.softwareVersion
                            alreadyPaired: row.alreadyPaired
                            needsFirmwareUpdate: row.needsFirmwareUpdate
                            firmwareTooltip: texts.firmwareUpdateTooltip(row.productId)
                            pairedTooltip: "Dieses Gerät ist bereits mit Ihrem Konto gekoppelt."
                            opens: row.opens
                        }
                        Rectangle {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            height: 1
                            color: VelTheme.divider
                        }
                        HoverHandler { cursorShape: row.opens ? Qt.PointingHandCursor : Qt.ArrowCursor }
                    }

                    Label {
                        objectName: "noUnitFound"
                        anchors.centerIn: parent
                        width: parent.width - 2 * VelTheme.pageMargin
                        visible: list.count === 0
                        textFormat: Text.PlainText
                        text: "Es konnte kein Lüftungsgerät gefunden werden."
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        color: VelTheme.grey
                        font.pixelSize: VelTheme.bodySize
                    }
                }
            }
        }

        VelLinkText {
            objectName: "unitNotFoundLink"
            Layout.preferredWidth: page.columnWidth
            Layout.alignment: Qt.AlignHCenter
            text: "Gewünschtes Gerät nicht gefunden?"
            onActivated: ChangeProvider.discovery.openHelpPage()
        }
        Item { Layout.fillHeight: true }
    }

    // The columns of a row (and of the captions above the rows).
    component FoundUnitColumns: RowLayout {
        id: columns

        property string identification
        property string serialNumber
        property string softwareVersion
        property bool captions: false
        property bool alreadyPaired: false
        property bool needsFirmwareUpdate: false
        property string firmwareTooltip
        property string pairedTooltip
        property bool opens: false

        spacing: VelTheme.gap
        // The three texts share what the marks leave: 40, 35 and 25 per cent.
        readonly property real textWidth: Math.max(0, width - marks.Layout.preferredWidth - VelTheme.gap
                                                      - marks.Layout.rightMargin - 3 * spacing)

        Label {
            Layout.leftMargin: VelTheme.gap
            Layout.preferredWidth: columns.textWidth * 0.4
            textFormat: Text.PlainText
            text: columns.identification
            elide: Text.ElideRight
            color: columns.captions ? VelTheme.grey : VelTheme.darkBlue
            font.pixelSize: columns.captions ? VelTheme.smallSize : VelTheme.bodySize
            font.bold: !columns.captions
        }
        Label {
            Layout.preferredWidth: columns.textWidth * 0.35
            textFormat: Text.PlainText
            text: columns.serialNumber
            elide: Text.ElideRight
            color: columns.captions ? VelTheme.grey : VelTheme.text
            font.pixelSize: columns.captions ? VelTheme.smallSize : VelTheme.bodySize
        }
        Label {
            Layout.preferredWidth: columns.textWidth * 0.25
            textFormat: Text.PlainText
            text: columns.softwareVersion
            elide: Text.ElideRight
            color: columns.captions ? VelTheme.grey : VelTheme.text
            font.pixelSize: columns.captions ? VelTheme.smallSize : VelTheme.bodySize
        }
        // The marks and the arrow, in a column of their own so the texts stay aligned.
        Row {
            id: marks
            Layout.preferredWidth: 96
            Layout.rightMargin: VelTheme.spacing
            Layout.alignment: Qt.AlignVCenter
            spacing: 8
            layoutDirection: Qt.RightToLeft

            IconImage {
                width: 22
                height: 22
                visible: !columns.captions
                opacity: columns.opens ? 1 : 0
                source: App.asset("assets/img/icons/arrow_right.svg")
                sourceSize.width: 44
                sourceSize.height: 44
                color: VelTheme.darkBlue
            }
            Image {
                objectName: "firmwareWarning"
                width: 24
                height: 24
                visible: columns.needsFirmwareUpdate
                source: App.asset("assets/img/icons/warning_red.svg")
                sourceSize.width: 48
                sourceSize.height: 48
                HoverHandler { id: warningHover }
                VelToolTip {
                    color: VelTheme.red
                    text: columns.firmwareTooltip
                    visible: warningHover.hovered && PointerMotion.moved
                }
            }
            Image {
                objectName: "alreadyPairedMark"
                width: 24
                height: 24
                visible: columns.alreadyPaired
                source: App.asset("assets/img/icons/check_green.svg")
                sourceSize.width: 48
                sourceSize.height: 48
                HoverHandler { id: pairedHover }
                VelToolTip {
                    text: columns.pairedTooltip
                    visible: pairedHover.hovered && PointerMotion.moved
                }
            }
        }
    }
}
