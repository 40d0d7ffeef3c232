import QtQuick
import QtQuick.Controls.Material
import Vel

// A label of the unit pages: a little larger in windows wider than 1000 logical pixels.
Label {
    color: VelTheme.text
    font.pixelSize: Window.width > 1000 ? 17 : 16
    horizontalAlignment: Text.AlignLeft
    wrapMode: Text.Wrap
}
