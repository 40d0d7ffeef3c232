import QtQuick
import QtQuick.Layouts
import Vel

// A row of the home list for a unit the app cannot control: a rounded box with a red
// strip at the left edge, holding the unit's update-necessary text.
Rectangle {
    id: row

    property alias guid: text.guid

    implicitHeight: text.implicitHeight + 28
    radius: VelTheme.cardRadius
    border.color: VelTheme.grey
    border.width: 0.8
    clip: true
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: VelTheme.red }
        GradientStop { position: 6 / Math.max(row.width, 60); color: VelTheme.red }
        GradientStop { position: 40 / Math.max(row.width, 60); color: VelTheme.lightGrey }
        GradientStop { position: 1; color: VelTheme.cardShadeLight }
    }

    VelVentilationUnitUpdateNecessaryText {
        id: text
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 24
        anchors.rightMargin: 20
        deleteAtSide: true
    }
}
