import QtQuick
import QtQuick.Layouts
import Vel

// A row of the home list for a unit the app cannot control: a rounded box with a red
// strip at the left edge, holding the unit's update-necessary text.
VelCardStripBox { // qmllint disable alias
    id: row

    property alias guid: text.guid
    // A multi-selection runs: this unit cannot take part, so it is shown muted like the
    // cards of another type.
    property bool muted: false

    implicitHeight: text.implicitHeight + 28
    border.color: VelTheme.grey
    border.width: 0.8
    stripColor: row.muted ? VelTheme.cardMutedStrip : VelTheme.red
    shadeColor: row.muted ? VelTheme.cardMutedShade : VelTheme.lightGrey
    shadeLightColor: row.muted ? VelTheme.lightGrey : VelTheme.cardShadeLight

    VelVentilationUnitUpdateNecessaryText {
        id: text
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: VelTheme.cardTextInset
        anchors.rightMargin: 20
        deleteAtSide: true
        opacity: row.muted ? 0.55 : 1
    }
}
