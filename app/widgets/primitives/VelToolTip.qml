import QtQuick
import QtQuick.Controls.Material
import Vel

// A tooltip in one of the app's coloured boxes (dark blue for field explanations, red for
// warnings), white text, wrapped to a readable width.
ToolTip {
    id: tip

    property color color: VelTheme.tooltipBlue

    delay: 350
    margins: 8
    padding: 10
    font.pixelSize: VelTheme.smallSize
    contentItem: Text {
        textFormat: Text.PlainText
        text: tip.text
        font: tip.font
        color: VelTheme.white
        wrapMode: Text.Wrap
        width: Math.min(implicitWidth, 360)
    }
    contentWidth: Math.min(metrics.advanceWidth + 1, 360)
    background: Rectangle {
        color: tip.color
        radius: 4
    }

    TextMetrics {
        id: metrics
        font: tip.font
        text: tip.text
    }
}
