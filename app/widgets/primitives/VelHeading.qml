import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// The heading of a page's body: bold, dark blue.
Label {
    textFormat: Text.PlainText
    Layout.fillWidth: true
    font.pixelSize: 20
    font.bold: true
    color: VelTheme.darkBlue
    wrapMode: Text.Wrap
}
