import QtQuick
import QtQuick.Controls.Material
import Vel

// One dialog entry of the page stack: a message dialog of the dialog service, or a
// dialog of a page (its kind names the file in widgets/dialogs/).
Item {
    id: host

    property var entry

    Loader {
        anchors.fill: parent
        focus: true
        Component.onCompleted: {
            if (host.entry.model && host.entry.model.buttons !== undefined)  // the dialog service's
                setSource(Qt.resolvedUrl("VelMessageDialog.qml"), {"model": host.entry.model, "navEntry": host.entry});
            else
                setSource(Qt.resolvedUrl(host.entry.name + ".qml"), {"navEntry": host.entry});
        }
    }
}
