import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// One switch point: its value (ventilation level, or the state of the supply air flap),
// its start time, and deleting it.
VelPage {
    id: page

    title: presenter.switchPointTitle
    blockBackWhileLoading: true

    TimeSwitchPresenter { id: presenter }

    VelTimeSwitchFrame {
        anchors.fill: parent
        noData: !presenter.hasUnit

        VelTextCustomSelectionListRowOld {
            objectName: "switchPointValueRow"
            Layout.fillWidth: true
            label: presenter.valueLabel
            valueText: presenter.valueText
            choices: presenter.valueChoices
            choiceIndex: presenter.valueChoiceIndex
            startIsStored: presenter.valueStartIsStored
            target: "switchPointValue"
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: VelTheme.divider
        }
        VelTimePickerRow {
            objectName: "switchPointTimeRow"
            Layout.fillWidth: true
            label: "Uhrzeit:"
            tooltip: "Startzeit des Schaltpunkts definieren"
            hour: presenter.hour
            minute: presenter.minute
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: VelTheme.divider
        }
        ToolButton {
            objectName: "deleteSwitchPointButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: VelTheme.gap
            enabled: !ChangeProvider.isLoading
            display: AbstractButton.TextUnderIcon
            text: "Schaltpunkt löschen"
            icon.source: App.asset("assets/img/icons/delete.svg")
            icon.color: VelTheme.red
            icon.width: 28
            icon.height: 28
            font.pixelSize: VelTheme.bodySize
            font.capitalization: Font.MixedCase
            Material.foreground: VelTheme.red
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            onClicked: presenter.askDeleteSwitchPoint()
        }
    }
}
