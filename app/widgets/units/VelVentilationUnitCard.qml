import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// One unit of the home list: its name with warning symbols, operation mode, running level
// and the days until the filter change, over a shading with the unit's picture. Three
// looks: normal, selected (light blue) and not matching a running selection (grey). A tap
// opens the unit; a long press (or a right click) adds it to or removes it from the
// multi-selection, or says why it cannot be selected.
VelInlineOverlayTooltip {
    id: card

    property string name
    property bool isOnline: true
    property bool isSelected: false
    property bool matchesSelection: true
    property bool isSelectable: false
    property string tooltipMessage
    property string deviceErrorText
    property bool hasDeviceError: false
    property bool filterMessageDue: false
    property string operationModeText
    property string ventilationLevelText
    property string remainingTermFilterText
    property string imagePath

    // A running selection of another type or equipment: the card is muted.
    readonly property bool muted: !isSelected && !matchesSelection
    readonly property color stripColor: isSelected ? VelTheme.lightBlue : muted ? VelTheme.cardMutedStrip : VelTheme.darkBlue
    readonly property color shadeColor: isSelected ? VelTheme.cardSelectedShade : muted ? VelTheme.cardMutedShade : VelTheme.lightGrey
    readonly property color shadeLightColor: isSelected ? VelTheme.cardSelectedShadeLight : muted ? VelTheme.lightGrey : VelTheme.cardShadeLight

    signal opened()

    implicitHeight: 118
    message: isSelected ? "" : tooltipMessage
    longPressEnabled: isSelectable
    onTapped: opened()
    Accessible.role: Accessible.Button
    Accessible.name: name

    VelCardStripBox {
        id: box
        width: card.width
        height: card.height
        border.width: card.activeFocus ? 2 : card.isSelected ? 1.0 : 0.8
        border.color: card.activeFocus ? VelTheme.darkBlue : card.isSelected ? VelTheme.lightBlue : VelTheme.grey
        stripColor: card.stripColor
        shadeColor: card.shadeColor
        shadeLightColor: card.shadeLightColor

        // Hover feedback for the mouse.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: VelTheme.darkBlue
            opacity: card.pressed ? 0.08 : card.hovered ? 0.04 : 0
        }

        Image {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 14
            anchors.bottomMargin: 4
            height: parent.height - 14
            width: height * 4 / 3
            fillMode: Image.PreserveAspectFit
            source: card.imagePath !== "" ? App.asset(card.imagePath) : ""
            sourceSize.width: width * 1.5
            sourceSize.height: height * 1.5
            asynchronous: true
            opacity: card.muted ? 0.55 : 1
        }

        ColumnLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: VelTheme.cardTextInset
            anchors.rightMargin: box.height * 4 / 3 + 24
            spacing: 3

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Label {
                    objectName: "cardName"
                    Layout.maximumWidth: parent.width - warnings.implicitWidth - 8
                    textFormat: Text.PlainText
                    text: card.name
                    color: card.muted ? VelTheme.cardMutedText : VelTheme.darkBlue
                    font.pixelSize: VelTheme.titleSize
                    font.weight: Font.Medium
                    elide: Text.ElideRight
                }
                Row {
                    id: warnings
                    spacing: 4
                    VelWarningIcon {
                        objectName: "warningOffline"
                        visible: !card.isOnline
                        tooltip: "Daten sind nicht aktuell."
                    }
                    VelWarningIcon {
                        objectName: "warningDeviceError"
                        visible: card.hasDeviceError
                        tooltip: card.deviceErrorText
                    }
                    VelWarningIcon {
                        objectName: "warningFilter"
                        visible: card.filterMessageDue
                        tooltip: "Filtermeldung: Die Filter sollten getauscht werden."
                    }
                }
                Item { Layout.fillWidth: true }
            }
            Repeater {
                model: [card.operationModeText, card.ventilationLevelText, card.remainingTermFilterText]
                delegate: Label {
                    required property string modelData
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: modelData
                    color: card.muted ? VelTheme.cardMutedText : VelTheme.text
                    font.pixelSize: VelTheme.bodySize
                    elide: Text.ElideRight
                }
            }
        }
    }
}
