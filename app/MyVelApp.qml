import QtQuick
import QtQuick.Controls.Material
import Vel

// The root of the app: starts it with the host's arguments, then shows the page stack.
Item {
    id: root

    // The command-line arguments, without the program path (set by the host).
    property var arguments: []

    Material.theme: Material.Light
    Material.primary: VelTheme.darkBlue
    Material.accent: VelTheme.darkBlue
    Material.foreground: VelTheme.text

    Loader {
        id: shell
        anchors.fill: parent
        active: App.started
        sourceComponent: AppShell {}
    }

    // A setting the app cannot run with (a rejected base URL, say) is told in the window.
    Rectangle {
        anchors.fill: parent
        visible: App.startupError !== ""
        color: VelTheme.white
        Column {
            anchors.centerIn: parent
            width: Math.min(parent.width - 2 * VelTheme.pageMargin, 560)
            spacing: VelTheme.gap
            Label {
                width: parent.width
                text: "Die App konnte nicht gestartet werden."
                font.pixelSize: VelTheme.titleSize
                font.bold: true
                color: VelTheme.darkBlue
                wrapMode: Text.Wrap
            }
            Label {
                width: parent.width
                text: App.startupError
                font.pixelSize: VelTheme.bodySize
                color: VelTheme.grey
                wrapMode: Text.Wrap
            }
        }
    }

    // A later start handed over a notification: bring the window forward.
    Connections {
        target: App
        function onActivated() {
            if (root.Window.window) {
                root.Window.window.raise();
                root.Window.window.requestActivate();
            }
        }
    }

    // The start-up benchmark's marks: the first frame, and the first frame of a start page.
    Connections {
        target: root.Window.window
        function onFrameSwapped() {
            App.reportTiming("first-frame");
            const top = App.started ? Navigator.top : null;
            if (top && ["/HomePage", "/CurrentValuesPage", "/FindDevicesLocalNetworkPage"].includes(top.name)) // qmllint disable type
                App.reportTiming("start-page");
        }
    }

    Component.onCompleted: App.main(root.arguments)
}
