import QtQuick
import QtQuick.Layouts
import Vel

// "Schaltuhr": edit the program, or copy a day onto other days.
VelPage {
    id: page

    title: "Schaltuhr"

    TimeSwitchPresenter { id: presenter }

    VelTimeSwitchFrame {
        anchors.fill: parent
        noData: !presenter.hasUnit

        VelListEntry {
            objectName: "editProgram"
            Layout.fillWidth: true
            label: "Schaltuhr bearbeiten"
            arrow: true
            onClicked: presenter.openEditing()
        }
        VelListEntry {
            objectName: "copyProgram"
            Layout.fillWidth: true
            label: "Schaltuhr kopieren"
            arrow: true
            separator: false
            onClicked: presenter.openCopying()
        }
    }
}
