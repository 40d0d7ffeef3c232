import QtQuick
import QtQuick.Layouts
import Vel

// Copying: the day whose switch points are copied.
VelPage {
    id: page

    title: "Schaltuhr - Quelle wählen"

    TimeSwitchPresenter { id: presenter }

    VelTimeSwitchFrame {
        anchors.fill: parent
        noData: !presenter.hasUnit || !presenter.hasProgram

        Repeater {
            model: ChangeProvider.programs.weekdays
            delegate: VelListEntry {
                required property int index
                required property var model
                objectName: "source_" + model.index
                Layout.fillWidth: true
                label: model.label
                separator: index < 6
                onClicked: presenter.chooseSource(model.index)
            }
        }
    }
}
