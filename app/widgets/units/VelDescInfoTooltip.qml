import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// The hint on the home page that long presses start the multi-selection, with a button
// that closes it for good.
Rectangle {
    id: box

    signal closeRequested()

    implicitHeight: layout.implicitHeight + 28
    radius: VelTheme.boxRadius
    color: VelTheme.lightGrey
    border.color: VelTheme.grey
    border.width: 0.8

    RowLayout {
        id: layout
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 36
        spacing: 14
        Image {
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: 30
            Layout.preferredHeight: 30
            source: App.asset("assets/img/icons/info.svg")
            sourceSize.width: 60
            sourceSize.height: 60
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                Layout.fillWidth: true
                text: "Mehrfachauswahl"
                color: VelTheme.darkBlue
                font.pixelSize: VelTheme.bodySize
                font.weight: Font.Medium
                horizontalAlignment: Text.AlignHCenter
            }
            Label {
                Layout.fillWidth: true
                text: "Durch langes Drücken auf ein Gerät wird der Mehrfachauswahl-Modus aktiviert. Damit lassen sich mehrere Geräte gleichzeitig bearbeiten."
                color: VelTheme.text
                font.pixelSize: VelTheme.smallSize
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }
    }
    VelIconButton {
        objectName: "closeMultiSelectionHint"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 0
        iconName: "close"
        iconColor: VelTheme.grey
        icon.width: 19
        icon.height: 19
        tooltip: "Hinweis schließen"
        onClicked: box.closeRequested()
    }
}
