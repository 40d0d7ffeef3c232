import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// The Touch control panel cannot be used with the app.
VelPage {
    id: page

    title: App.text("pairingDevice")

    VelLoadingWithTitle {
        anchors.fill: parent
        visible: ChangeProvider.isLoading
        text: ChangeProvider.loadingText
    }
    VelPageColumn {
        anchors.fill: parent
        visible: !ChangeProvider.isLoading
        maximumWidth: 640
        centerVertically: true

        Image {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(330, page.width - 2 * VelTheme.pageMargin)
            Layout.preferredHeight: Layout.preferredWidth * 2 / 3
            fillMode: Image.PreserveAspectFit
            source: App.asset("assets/img/help/touch_no_app.svg")
            sourceSize.width: 660
        }
        VelHeading {
            text: App.text("bdeTouch")
            horizontalAlignment: Text.AlignHCenter
        }
        Label {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: "Das Bedienteil Touch unterstützt keine App Funktion."
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: VelTheme.text
            font.pixelSize: VelTheme.bodySize
        }
    }
}
