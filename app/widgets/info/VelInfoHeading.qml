import QtQuick
import QtQuick.Controls.Material
import Vel

// A centred dark-blue heading of the information pages.
Label {
    textFormat: Text.PlainText
    color: VelTheme.darkBlue
    font.pixelSize: 20
    font.weight: Font.Medium
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
}
