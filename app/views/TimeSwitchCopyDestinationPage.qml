import QtQuick
import QtQuick.Layouts
import Vel

// Copying: mark the days that receive the source day's switch points, then "Kopieren".
VelPage {
    id: page

    title: presenter.destinationTitle
    blockBackWhileLoading: true

    TimeSwitchPresenter { id: presenter }

    VelTimeSwitchFrame {
        anchors.fill: parent
        noData: !presenter.hasUnit || !presenter.hasProgram

        Repeater {
            model: ChangeProvider.programs.weekdays
            delegate: VelListEntry {
                required property int index
                required property var model
                objectName: "destination_" + model.index
                Layout.fillWidth: true
                label: model.label
                selected: model.isDestination
                detail: model.isSource ? "Quelle" : ""
                detailBold: false
                // No box to tick for the source day.
                iconSource: model.isSource ? ""
                                           : App.asset(model.isDestination ? "assets/img/icons/checkbox_filled.svg"
                                                                           : "assets/img/icons/checkbox_empty.svg")
                separator: index < 6
                // The source day is not copied onto itself.
                clickable: !model.isSource
                onClicked: presenter.toggleDestination(model.index)
            }
        }
        VelPrimaryButton {
            objectName: "copyButton"
            Layout.topMargin: VelTheme.pageMargin
            Layout.preferredHeight: 52
            text: "Kopieren"
            font.pixelSize: 20
            enabled: presenter.hasDestinations
            onClicked: presenter.copy()
        }
    }
}
