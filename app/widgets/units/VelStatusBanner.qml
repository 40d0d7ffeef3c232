import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// One red status banner of the unit pages (data not up to date, filter message, device
// error): white info icon and white centred text over the full width; a tap opens the
// page that explains it.
Rectangle {
    id: banner

    property string text
    property string route

    implicitHeight: Math.max(44, label.implicitHeight + 20)
    color: mouse.containsMouse ? Qt.darker(VelTheme.red, 1.12) : VelTheme.red

    RowLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, implicitWidth)
        spacing: 10
        Image {
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            source: App.asset("assets/img/icons/info_white.svg")
            sourceSize.width: 44
            sourceSize.height: 44
        }
        Label {
            id: label
            Layout.maximumWidth: banner.width - 80
            textFormat: Text.PlainText
            text: banner.text
            color: VelTheme.white
            font.pixelSize: VelTheme.bodySize
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: Navigator.push(banner.route)
    }
}
