// Stands in for the app in the host's tests: shows and reports the arguments it was
// started with. "--report-and-quit" makes it print them as JSON on the first frame and
// end the program with exit code 0; "--report-and-fail" ends it with 1 as a failing app does.
import QtQuick

Item {
    id: root
    property var arguments: []
    property bool reported: false

    Rectangle {
        anchors.fill: parent
        color: "#0E4194"
        Text {
            anchors.centerIn: parent
            color: "white"
            text: root.arguments.join("\n")
        }
    }

    Connections {
        target: root.Window.window
        function onFrameSwapped() {
            if (root.reported)
                return
            root.reported = true
            if (root.arguments.indexOf("--report-and-quit") >= 0) {
                console.info("ARGUMENTS " + JSON.stringify(root.arguments) + " SIZE " + root.width + "x" + root.height)
                Qt.quit()
            } else if (root.arguments.indexOf("--report-and-fail") >= 0) {
                console.info("ARGUMENTS " + JSON.stringify(root.arguments))
                Qt.exit(1)
            }
        }
    }
}
