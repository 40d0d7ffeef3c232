import QtQuick
import QtQuick.Controls.Material
import Vel

// A row's label with its explanation: hovering the label (or giving the row the keyboard
// focus) shows the tooltip text in a dark-blue box for up to 20 seconds.
VelTextFieldEnabled {
    id: label

    property string tooltip
    // Shows the tooltip while set (the row sets it when it has the keyboard focus).
    property bool forceTooltip: false

    HoverHandler {
        id: hover
        enabled: label.tooltip !== ""
    }

    // Opened and closed from here: a ToolTip that closes itself (after its timeout) would
    // otherwise lose a binding on its visibility.
    readonly property bool tooltipWanted: tooltip !== "" && ((hover.hovered && PointerMotion.moved) || forceTooltip)
                                          && !(Navigator.top && Navigator.top.isDialog)
    onTooltipWantedChanged: tooltipWanted ? tip.open() : tip.close()

    ToolTip {
        id: tip
        delay: hover.hovered ? 350 : 0
        timeout: 20000
        // As wide as its text (at most 420), beside the label's text where there is room,
        // so that it covers the gap before the row's value and no control under the row;
        // otherwise under the label.
        readonly property real textWidth: Math.min(420 - 2 * padding, metrics.advanceWidth + 1)
        readonly property real besideX: label.contentWidth + 16
        readonly property bool beside: label.Window.width - label.mapToItem(null, besideX, 0).x
                                       >= textWidth + 2 * padding + 16
        x: beside ? besideX : 0
        y: beside ? (label.height - implicitHeight) / 2 : label.height + 4
        width: textWidth + 2 * padding
        padding: 10
        TextMetrics {
            id: metrics
            font.pixelSize: VelTheme.smallSize
            text: label.tooltip
        }
        contentItem: Text {
            textFormat: Text.PlainText
            text: label.tooltip
            color: VelTheme.white
            wrapMode: Text.Wrap
            font.pixelSize: VelTheme.smallSize
            lineHeight: 1.15
        }
        background: Rectangle {
            color: VelTheme.darkBlue
            radius: 4
        }
    }
}
