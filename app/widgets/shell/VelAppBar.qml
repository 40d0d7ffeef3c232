import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// The page header: menu button on the first page (back button on later ones), the title
// and the small logo, over the sky picture.
ToolBar {
    id: bar

    // The debug log (vel.ui, silent unless enabled).
    LoggingCategory {
        id: log
        name: "vel.ui"
        defaultLogLevel: LoggingCategory.Info
    }

    property string title
    // The page's drawer; the menu button opens it.
    property var drawer: null
    // The page's stack entry: decides between menu and back.
    property var navEntry: null

    readonly property bool firstPage: !navEntry || Navigator.indexOf(navEntry) <= 0

    height: VelTheme.appBarHeight
    Material.foreground: VelTheme.darkBlue
    background: Image {
        source: App.asset("assets/img/himmel.jpg")
        fillMode: Image.PreserveAspectCrop
        sourceSize.width: 1920
        clip: true
    }

    RowLayout {
        anchors.fill: parent
        anchors.rightMargin: 15
        spacing: 4

        ToolButton {
            icon.source: App.asset(bar.firstPage ? "assets/img/icons/menu.svg" : "assets/img/icons/back.svg")
            icon.color: VelTheme.darkBlue
            ToolTip.visible: hovered && PointerMotion.moved
            ToolTip.text: bar.firstPage ? "Menü" : "Zurück"
            onClicked: {
                if (!bar.firstPage)
                    Navigator.maybePop();
                else if (bar.drawer)
                    bar.drawer.open();
                else
                    console.debug(log, "app bar: this page has no menu");
            }
        }
        Label {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: bar.title
            color: VelTheme.darkBlue
            font.pixelSize: VelTheme.titleSize
            elide: Label.ElideRight
        }
        Image {
            Layout.preferredHeight: bar.height - 13
            Layout.preferredWidth: bar.height - 13
            fillMode: Image.PreserveAspectFit
            sourceSize.height: 2 * (bar.height - 13)
            source: App.asset("assets/logos/vel.png")
        }
    }
}
