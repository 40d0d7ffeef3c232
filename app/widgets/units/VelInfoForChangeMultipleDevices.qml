import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// The hint of the settings page in multi-selection: the values shown are those of the
// unit selected first.
Rectangle {
    implicitHeight: column.implicitHeight + 2 * VelTheme.gap
    radius: VelTheme.boxRadius
    color: VelTheme.lightGrey
    border.color: VelTheme.grey
    border.width: 0.8

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: VelTheme.gap
        spacing: 6
        Label {
            Layout.fillWidth: true
            text: "Hinweis"
            horizontalAlignment: Text.AlignHCenter
            color: VelTheme.darkBlue
            font.pixelSize: 16
            font.bold: true
        }
        Label {
            Layout.fillWidth: true
            text: "Die angezeigten Werte beziehen sich auf das zuerst ausgewählte Gerät."
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: VelTheme.text
            font.pixelSize: 14
        }
    }
}
