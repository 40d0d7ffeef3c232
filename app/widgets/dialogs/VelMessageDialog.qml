import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// A message dialog of the dialog service: title, text, links and buttons of its model.
VelDialogFrame {
    id: dialog

    required property var model

    // The model goes with its stack entry; the dialog may outlive it by a frame.
    title: model ? model.title : ""
    text: model ? model.text : ""
    enterButton: model ? model.enterButton : -1
    buttons: !model ? [] : model.buttons.map((button, index) => ({
        "caption": button.caption,
        "action": () => dialog.model.press(index)
    }))

    Repeater {
        model: dialog.model ? dialog.model.links : []
        delegate: Label {
            id: linkLabel
            required property dialogLink modelData
            required property int index
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: linkLabel.modelData.text
            font.pixelSize: VelTheme.dialogTextSize
            font.underline: true
            color: VelTheme.darkBlue
            MouseArea {
                anchors.centerIn: parent
                width: parent.contentWidth
                height: parent.contentHeight
                cursorShape: Qt.PointingHandCursor
                onClicked: dialog.model.activateLink(linkLabel.index)
            }
        }
    }
}
