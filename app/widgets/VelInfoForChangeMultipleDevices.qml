import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// Shown on the settings page in multi-selection mode: the values belong to the first unit.
Rectangle {
    implicitHeight: column.implicitHeight + 24
    radius: VelTheme.boxRadius
    color: "transparent"
    border.color: VelTheme.grey
    border.width: 0.8

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 14
        spacing: 4
        Label {
            Layout.fillWidth: true
            text: "Hinweis"
            color: VelTheme.darkBlue
            font.pixelSize: VelTheme.bodySize
            font.weight: Font.Medium
            horizontalAlignment: Text.AlignHCenter
        }
        Label {
            Layout.fillWidth: true
            text: "Die angezeigten Werte beziehen sich auf das zuerst ausgewählte Gerät."
            color: VelTheme.text
            font.pixelSize: VelTheme.smallSize
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
