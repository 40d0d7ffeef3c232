import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Vel

// A short confirmation at the bottom of a page (a change was applied): shown at once,
// faded out after a moment. It takes no clicks.
Rectangle {
    id: notice

    property alias text: label.text
    property int showMs: 2500

    function show() {
        fade.stop();
        opacity = 1;
        fade.start();
    }

    objectName: "notice"
    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.bottom
    anchors.bottomMargin: VelTheme.pageMargin
    width: row.implicitWidth + 2 * 18
    height: 44
    radius: height / 2
    color: VelTheme.darkBlue
    opacity: 0
    visible: opacity > 0
    z: 5

    SequentialAnimation {
        id: fade
        PauseAnimation { duration: notice.showMs }
        NumberAnimation { target: notice; property: "opacity"; to: 0; duration: 400 }
    }

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 8
        IconImage {
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            source: App.asset("assets/img/icons/check.svg")
            sourceSize.width: 20
            sourceSize.height: 20
            color: VelTheme.white
        }
        Label {
            id: label
            textFormat: Text.PlainText
            color: VelTheme.white
            font.pixelSize: VelTheme.bodySize
        }
    }
}
