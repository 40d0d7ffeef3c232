import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Vel

// The chosen found unit before pairing: what it is, its unit type (tappable), the users
// already paired with it (ticked ones lose their pairing) and "Koppeln". Back is refused
// while the pairing runs.
VelPage {
    id: page

    PairingInfoPresenter {
        id: info
        navEntry: page.navEntry
    }

    title: App.text("pairingDevice")
    blockBackWhileLoading: true

    VelLoadingWithTitle {
        anchors.fill: parent
        visible: ChangeProvider.isLoading
        text: ChangeProvider.loadingText
    }
    VelNoData {
        anchors.fill: parent
        visible: !ChangeProvider.isLoading && !info.hasUnit
    }

    VelPageColumn {
        anchors.fill: parent
        visible: !ChangeProvider.isLoading && info.hasUnit
        maximumWidth: 760
        spacing: VelTheme.spacing

        Repeater {
            model: info.rows
            delegate: Loader {
                id: infoRow
                required property pairingInfoRow modelData
                Layout.fillWidth: true
                sourceComponent: modelData.id === "unitType" ? unitTypeRow : valueRow
                Component {
                    id: valueRow
                    VelValueRow {
                        objectName: "infoRow_" + infoRow.modelData.id
                        labelText: infoRow.modelData.label
                        tooltipText: infoRow.modelData.tooltip
                        valueText: infoRow.modelData.value
                    }
                }
                Component {
                    id: unitTypeRow
                    VelUnitTypeField {
                        objectName: "unitTypeField"
                        presenter: info
                        tooltipText: infoRow.modelData.tooltip
                    }
                }
            }
        }

        VelTooltipTextFieldEnabled {
            objectName: "pairedUsersLabel"
            Layout.fillWidth: true
            Layout.topMargin: VelTheme.gap
            Layout.leftMargin: 8
            visible: info.showsPairedUsers
            text: "Bereits gekoppelte Benutzer entfernen:"
            tooltip: "Zeigt alle Benutzer an, die mit diesem Gerät verbunden sind. Wird ein Benutzer "
                     + "ausgewählt, wird die Verbindung gelöscht. Dieser Benutzer kann anschließend "
                     + "nicht mehr auf das Gerät zugreifen."
        }
        Repeater {
            model: info.showsPairedUsers ? ChangeProvider.pairing.pairedUsers : null
            delegate: CheckBox {
                id: userBox
                required property int index
                required property string name
                required property bool isSelected
                objectName: "pairedUser_" + index
                Layout.fillWidth: true
                text: name
                checked: isSelected
                font.pixelSize: VelTheme.bodySize
                Material.accent: VelTheme.darkBlue
                onToggled: ChangeProvider.pairing.setPairedUserSelected(index, checked)
                // The style's label, showing the name the unit reports as it is, never as markup.
                contentItem: CheckLabel {
                    leftPadding: userBox.indicator && !userBox.mirrored ? userBox.indicator.width + userBox.spacing : 0
                    rightPadding: userBox.indicator && userBox.mirrored ? userBox.indicator.width + userBox.spacing : 0
                    textFormat: Text.PlainText
                    text: userBox.text
                    font: userBox.font
                    color: userBox.enabled ? userBox.Material.foreground : userBox.Material.hintTextColor
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
        }

        VelPrimaryButton {
            objectName: "coupleButton"
            Layout.topMargin: VelTheme.gap
            Layout.fillWidth: false
            Layout.preferredWidth: Math.min(320, page.width - 2 * VelTheme.pageMargin)
            Layout.alignment: Qt.AlignHCenter
            text: App.text("couple")
            enabled: !info.pairingRunning
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: info.pair()
        }
    }
}
