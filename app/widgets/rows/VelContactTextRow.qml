import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// An editable text of the open unit: the label on the left, the stored text on the
// right; a click (or Enter) opens the edit dialog, whose "Übernehmen" sends the text.
ItemDelegate {
    id: row

    property string label
    property string value
    // The label of the input field in the dialog.
    property string inputLabel
    // Gives "" for a valid text, else the message shown under the field.
    property var validate: text => ""

    signal accepted(string text)

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    leftPadding: 16
    rightPadding: 16

    contentItem: RowLayout {
        spacing: 16
        Label {
            textFormat: Text.PlainText
            text: row.label
            color: VelTheme.text
            font.pixelSize: row.width > 1000 ? 17 : 16
        }
        Label {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: row.value
            color: VelTheme.darkBlue
            font.pixelSize: row.width > 1000 ? 17 : 16
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideRight
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    onClicked: dialog.open()
    Keys.onReturnPressed: dialog.open()
    Keys.onEnterPressed: dialog.open()

    Popup {
        id: dialog
        objectName: "contactEditDialog"
        parent: Overlay.overlay
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        modal: true
        // Like the app's message dialogs: a transparent backdrop that takes every click.
        dim: false
        padding: 0
        closePolicy: Popup.CloseOnEscape
        background: null
        // The popup layer lies outside the root item: it takes the app's colours itself.
        Material.theme: Material.Light
        Material.primary: VelTheme.darkBlue
        Material.accent: VelTheme.darkBlue

        onAboutToShow: {
            field.text = row.value;
            error.text = "";
        }
        onOpened: {
            field.forceActiveFocus();
            field.selectAll();
        }

        function accept() {
            const message = row.validate(field.text); // qmllint disable type
            error.text = message;
            if (message !== "")
                return;
            dialog.close();
            row.accepted(field.text);
        }

        VelDialogFrame {
            anchors.fill: parent
            title: "Ändern"
            buttons: [
                { "caption": App.text("cancel"), "action": () => dialog.close() },
                { "caption": App.text("assume"), "action": () => dialog.accept() }
            ]

            Label {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: row.inputLabel
                color: field.activeFocus ? VelTheme.darkBlue : VelTheme.grey
                font.pixelSize: 13
            }
            TextField {
                id: field
                objectName: "contactEditField"
                Layout.fillWidth: true
                Layout.topMargin: -8
                font.pixelSize: 15
                selectByMouse: true
                Keys.onReturnPressed: dialog.accept()
                Keys.onEnterPressed: dialog.accept()
                onTextChanged: error.text = ""
            }
            Label {
                textFormat: Text.PlainText
                id: error
                Layout.fillWidth: true
                visible: text !== ""
                color: VelTheme.red
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
        }
    }
}
