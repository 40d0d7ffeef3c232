import QtQuick
import QtQuick.Controls.Material
import Vel

// What a page shows while the state object is loading: a spinner and the loading text.
Item {
    id: loading

    property string text
    // More content under the text (the per-unit progress of a change).
    default property alias content: column.data

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * VelTheme.pageMargin, 480)
        spacing: 15
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: true
            Material.accent: VelTheme.darkBlue
        }
        Label {
            width: parent.width
            textFormat: Text.PlainText
            text: loading.text
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: VelTheme.text
            font.pixelSize: VelTheme.bodySize
        }
    }
}
