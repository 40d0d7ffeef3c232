import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// The branded frame of every dialog: a round badge with the small logo over a white
// card with the title, the content and the buttons at the bottom right. The area around
// it is transparent and catches every click: dialogs close only through their buttons.
Item {
    id: frame

    property string title
    property string text
    // Extra content under the text (fields, links, check boxes).
    default property alias content: extra.data
    // [{ "caption": text, "action": function }]
    property var buttons: []
    property int cardWidth: Math.min(width - 48, 460)

    // Enter presses the last button (the confirming one); the dialog takes the keyboard.
    focus: true
    Keys.onReturnPressed: pressDefault()
    Keys.onEnterPressed: pressDefault()
    Component.onCompleted: forceActiveFocus()

    function pressDefault() {
        if (buttons.length > 0)
            buttons[buttons.length - 1].action();
    }

    // Swallows clicks and wheel turns outside the card.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        // Pages under the dialog show no hover effects or tooltips.
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        anchors.verticalCenterOffset: badge.height / 4
        width: frame.cardWidth
        height: Math.min(layout.implicitHeight + 2 * 20 + badge.height / 2, frame.height - badge.height - 32)
        radius: VelTheme.cardRadius
        color: VelTheme.white
        border.color: "#22000000"

        // A soft dark shadow under the card.
        Repeater {
            model: 4
            Rectangle {
                required property int index
                z: -1
                anchors.fill: parent
                anchors.margins: -(index + 1)
                anchors.topMargin: -index
                anchors.bottomMargin: -(2 * index + 3)
                radius: VelTheme.cardRadius + index + 1
                color: Qt.rgba(0, 0, 0, 0.07 - index * 0.015)
            }
        }

        Flickable {
            anchors.fill: parent
            anchors.margins: 20
            anchors.topMargin: 20 + badge.height / 2
            contentHeight: layout.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: layout
                width: parent.width
                spacing: 12

                Label {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: frame.title
                    visible: text !== ""
                    font.pixelSize: VelTheme.dialogTitleSize
                    font.bold: true
                    color: VelTheme.darkBlue
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
                Label {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: frame.text
                    visible: text !== ""
                    font.pixelSize: VelTheme.dialogTextSize
                    color: VelTheme.grey
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
                ColumnLayout {
                    id: extra
                    Layout.fillWidth: true
                    spacing: 8
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    spacing: 4
                    Item { Layout.fillWidth: true }
                    Repeater {
                        model: frame.buttons
                        delegate: Button {
                            required property var modelData
                            required property int index
                            text: modelData.caption
                            flat: true
                            font.pixelSize: VelTheme.dialogTextSize
                            font.capitalization: Font.MixedCase
                            Material.foreground: VelTheme.darkBlue
                            onClicked: modelData.action()
                        }
                    }
                }
            }
        }
    }

    // The round logo badge overlapping the card's top edge.
    Rectangle {
        id: badge
        width: 80
        height: 80
        radius: 40
        color: VelTheme.white
        border.color: "#22000000"
        anchors.horizontalCenter: card.horizontalCenter
        anchors.verticalCenter: card.top
        Image {
            anchors.centerIn: parent
            height: 53
            width: 53
            sourceSize.height: 106
            sourceSize.width: 106
            fillMode: Image.PreserveAspectFit
            source: App.asset(App.smallLogo)
        }
    }
}
