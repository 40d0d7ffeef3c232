import QtQuick
import QtQuick.Controls.Material
import Vel

// Shown when there is nothing to show: a note and a way back to the start page.
Item {
    Column {
        anchors.centerIn: parent
        spacing: 12
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: App.asset("assets/img/no_data.svg")
            sourceSize.width: 240
            width: 160
            fillMode: Image.PreserveAspectFit
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Keine Daten vorhanden..."
            color: VelTheme.grey
            font.pixelSize: VelTheme.bodySize
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Zurück"
            color: VelTheme.darkBlue
            font.pixelSize: VelTheme.bodySize
            font.underline: true
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: Navigator.pushAndRemoveAll(ChangeProvider.units.getCorrectStartPage())
            }
        }
    }
}
