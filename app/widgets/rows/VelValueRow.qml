import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Vel

// A row of the current values page: the label with its tooltip on the left, the value in
// a grey field on the right. A row with an action shows an arrow and opens something.
Item {
    id: row

    property string labelText
    property string tooltipText
    property string valueText
    property bool tappable: false

    signal activated()

    implicitHeight: Math.max(layout.implicitHeight + 14, 48)

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: VelTheme.darkBlue
        opacity: row.tappable && mouse.containsMouse ? 0.05 : 0
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: row.tappable
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.activated()
    }
    RowLayout {
        id: layout
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 16
        VelTooltipTextFieldEnabled {
            Layout.fillWidth: true
            Layout.preferredWidth: 5
            text: row.labelText
            tooltip: row.tooltipText
        }
        VelTextFieldDisabled {
            Layout.fillWidth: true
            Layout.preferredWidth: 4
            Layout.alignment: Qt.AlignVCenter
            text: row.valueText
            visible: !row.tappable
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 4
            visible: row.tappable
            spacing: 4
            Label {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: row.valueText
                color: VelTheme.darkBlue
                font.pixelSize: Window.width > 1000 ? 17 : 16
                font.weight: Font.Medium
            }
            IconImage {
                Layout.preferredWidth: 22
                Layout.preferredHeight: 22
                source: App.asset("assets/img/icons/arrow_right.svg")
                sourceSize.width: 22
                sourceSize.height: 22
                color: VelTheme.darkBlue
            }
        }
    }
}
