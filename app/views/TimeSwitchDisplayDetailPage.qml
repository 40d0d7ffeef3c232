import QtQuick
import QtQuick.Layouts
import Vel

// The switch points of the selected day. Editable (argument true): a tap opens the
// switch point; for display, rows do nothing. The page forgets the selected switch point
// whenever it is shown.
VelPage {
    id: page

    readonly property var argument: navEntry ? navEntry.argument : undefined

    title: presenter.dayTitle

    TimeSwitchPresenter {
        id: presenter
        editable: page.argument === true || (page.argument !== undefined && page.argument !== null
                                               && page.argument.editable === true)
    }

    Component.onCompleted: presenter.dayPageShown()
    Connections {
        target: Navigator
        function onStackChanged() {
            if (Navigator.top === page.navEntry)
                presenter.dayPageShown();
        }
    }

    VelTimeSwitchFrame {
        anchors.fill: parent
        noData: !presenter.programHasDays

        Repeater {
            model: ChangeProvider.programs.switchPoints
            delegate: VelListEntry {
                required property int index
                required property var model
                objectName: "switchPoint_" + model.index
                Layout.fillWidth: true
                label: model.label
                selected: model.active
                clickable: presenter.editable
                separator: index < ChangeProvider.programs.switchPoints.count - 1 // qmllint disable type
                detail: model.active ? model.timeText : "unbelegt"
                trailing: model.active && presenter.ventilation ? model.valueLabel : ""
                iconSource: model.active && !presenter.ventilation
                            ? App.asset(model.isNight ? "assets/img/icons/moon.svg" : "assets/img/icons/sun.svg")
                            : ""
                onClicked: presenter.openSwitchPoint(model.index)
            }
        }
    }
}
