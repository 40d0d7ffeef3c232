import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// The branded frame of every dialog: a round badge with the small logo over a white
// card with the title, the content and the buttons at the bottom right. The area around
// it is transparent and catches every click: dialogs close only through their buttons.
Item {
    id: frame
    objectName: "dialogFrame"

    property string title
    property string text
    // Extra content under the text (fields, links, check boxes).
    default property alias content: extra.data
    // [{ "caption": text, "action": function }]
    property var buttons: []
    property int cardWidth: Math.min(width - 48, 460)
    // The dialog's entry on the page stack (null for a dialog outside it).
    property var navEntry: null
    // The button Enter presses: the last (the confirming one); -1 for none, where the
    // answer cannot be undone and wants a click (or Tab to the button, then Enter).
    property int enterButton: buttons.length - 1

    // The dialog takes the keyboard. A field's Enter reaches the frame too (text inputs
    // pass it on after their own accepted signal): one answer per key press.
    focus: true
    Keys.onReturnPressed: pressDefault()
    Keys.onEnterPressed: pressDefault()
    Component.onCompleted: forceActiveFocus()
    // Tab moves through the dialog's own fields and buttons, never to the page under it.
    Keys.onTabPressed: moveFocus(true)
    Keys.onBacktabPressed: moveFocus(false)

    function moveFocus(forward) {
        const stops = [];
        const collect = item => {
            if (!item.visible || !item.enabled)
                return;
            if (item.activeFocusOnTab)
                stops.push(item);
            for (let i = 0; i < item.children.length; ++i)
                collect(item.children[i]);
        };
        collect(card);
        if (stops.length === 0)
            return;
        const at = stops.findIndex(item => item.activeFocus);
        const next = at < 0 ? (forward ? 0 : stops.length - 1)
                            : (at + (forward ? 1 : stops.length - 1)) % stops.length;
        stops[next].forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
    }

    function pressDefault() {
        if (enterButton >= 0 && enterButton < buttons.length)
            answer(buttons[enterButton].action);
    }

    // Runs a button's operation unless one already ran for this key press or click, or
    // the dialog has left the stack and only lingers for a frame.
    property bool answering: false
    function answer(action) {
        if (answering || (navEntry && !navEntry.onStack))
            return;
        answering = true;
        answered.restart();
        action();
    }
    Timer {
        id: answered
        interval: 0
        onTriggered: frame.answering = false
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
        border.color: VelTheme.dialogBorder

        // A dark drop shadow, deeper below than at the sides: the card stands clearly
        // above the page under it, whose texts must not read as part of the dialog.
        Repeater {
            model: 12
            Rectangle {
                required property int index
                z: -1
                anchors.fill: parent
                anchors.leftMargin: -(index + 1)
                anchors.rightMargin: -(index + 1)
                anchors.topMargin: -index / 2
                anchors.bottomMargin: -(1.5 * index + 4)
                radius: VelTheme.cardRadius + index + 1
                color: Qt.rgba(0, 0, 0, 0.05 - index * 0.0035)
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
                    objectName: "dialogTitle"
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
                    objectName: "dialogText"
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
                    // Centred: content without a filling item (a picker wheel) keeps its
                    // own width and sits under the centred title.
                    Layout.alignment: Qt.AlignHCenter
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
                            onClicked: frame.answer(modelData.action)
                            // A button reached with Tab takes Enter for itself.
                            Keys.onReturnPressed: frame.answer(modelData.action)
                            Keys.onEnterPressed: frame.answer(modelData.action)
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
        border.color: VelTheme.dialogBorder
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
