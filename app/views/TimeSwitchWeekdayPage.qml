import QtQuick
import QtQuick.Layouts
import Vel

// The seven days of the program, Sunday first. Opened for editing (argument true) or for
// display (argument false or none).
VelPage {
    id: page

    readonly property var argument: navEntry ? navEntry.argument : undefined

    title: presenter.weekdayPageTitle

    TimeSwitchPresenter {
        id: presenter
        editable: page.argument === true || (page.argument !== undefined && page.argument !== null
                                               && page.argument.editable === true)
    }

    VelTimeSwitchFrame {
        anchors.fill: parent
        noData: !presenter.hasUnit

        Repeater {
            model: ChangeProvider.programs.weekdays
            delegate: VelListEntry {
                required property int index
                required property var model
                objectName: "day_" + model.index
                Layout.fillWidth: true
                label: model.label
                arrow: true
                separator: index < 6
                onClicked: presenter.openDay(model.index)
            }
        }
    }
}
