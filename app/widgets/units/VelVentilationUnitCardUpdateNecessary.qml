import QtQuick
import QtQuick.Layouts
import Vel

// A row of the home list for a unit the app cannot control: a rounded box with a red
// strip at the left edge, holding the unit's update-necessary text.
Rectangle { // qmllint disable alias
    id: row

    property alias guid: text.guid
    // A multi-selection runs: this unit cannot take part, so it is shown muted like the
    // cards of another type.
    property bool muted: false

    implicitHeight: text.implicitHeight + 28
    radius: VelTheme.cardRadius
    border.color: VelTheme.grey
    border.width: 0.8
    clip: true
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: row.muted ? VelTheme.cardMutedStrip : VelTheme.red }
        GradientStop { position: VelTheme.cardStrip / Math.max(row.width, 60); color: row.muted ? VelTheme.cardMutedStrip : VelTheme.red }
        GradientStop { position: VelTheme.cardStripFade / Math.max(row.width, 60); color: row.muted ? VelTheme.cardMutedShade : VelTheme.lightGrey }
        GradientStop { position: 1; color: row.muted ? VelTheme.lightGrey : VelTheme.cardShadeLight }
    }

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
