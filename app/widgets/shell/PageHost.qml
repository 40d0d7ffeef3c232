import QtQuick
import QtQuick.Controls.Material
import Vel

// One page of the stack: loads the page's file with its Navigator entry. A page that is
// not part of this build shows a plain notice instead of failing.
Item {
    id: host

    property var navEntry
    property url source

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        Component.onCompleted: setSource(host.source, {"navEntry": host.navEntry})
    }

    Label {
        anchors.centerIn: parent
        visible: loader.status === Loader.Error
        text: "Diese Seite ist noch nicht verfügbar."
        color: VelTheme.grey
        font.pixelSize: VelTheme.bodySize
    }
}
