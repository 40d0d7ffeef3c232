import QtQuick
import QtQuick.Controls.Material
import Vel

// A label that explains itself: the tooltip text in a dark-blue box, shown while the mouse
// rests on the label or after a tap, for up to 20 seconds.
VelTextFieldEnabled {
    id: field

    property string tooltip
    // A tap shows the tooltip too, unless the tap belongs to a row that opens something.
    property bool showOnTap: true

    HoverHandler {
        id: hover
        enabled: field.tooltip !== ""
        cursorShape: Qt.WhatsThisCursor
    }
    TapHandler {
        enabled: field.tooltip !== "" && field.showOnTap
        onTapped: tip.visible = !tip.visible
        onLongPressed: tip.visible = true
    }
    VelToolTip {
        id: tip
        text: field.tooltip
        timeout: 20000
        visible: hover.hovered && field.tooltip !== ""
    }
}
