import QtQuick
import QtQuick.Controls.Material
import Vel

// A row's label: left aligned, a little larger in wide windows.
Label {
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignLeft
    verticalAlignment: Text.AlignVCenter
    color: VelTheme.text
    font.pixelSize: Window.width > 1000 ? 17 : 16
    wrapMode: Text.Wrap
}
