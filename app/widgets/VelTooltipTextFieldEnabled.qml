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
    readonly property bool tooltipWanted: tooltip !== "" && (hover.hovered || forceTooltip)
                                          && !(Navigator.top && Navigator.top.isDialog)
    onTooltipWantedChanged: tooltipWanted ? tip.open() : tip.close()

    ToolTip {
        id: tip
        delay: hover.hovered ? 350 : 0
        timeout: 20000
        x: 0
        y: label.height + 4
        width: Math.min(420, Math.max(200, label.Window.width - 48))
        padding: 10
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
