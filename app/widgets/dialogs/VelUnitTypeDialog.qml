import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// Chooses the unit type of a unit being paired: one entry per name, the current one
// preselected; "Übernehmen" hands the choice to the page's presenter.
VelDialogFrame {
    id: dialog

    readonly property var presenter: navEntry && navEntry.model ? navEntry.model.argument.presenter : null
    property string chosen: presenter ? presenter.unitTypeName : ""

    function close() {
        Navigator.remove(dialog.navEntry);
    }
    // Up and Down move the choice (the dialog has the keyboard; Enter takes the choice).
    function move(step) {
        const list = dialog.presenter ? dialog.presenter.unitTypeNames : [];
        const next = list.indexOf(dialog.chosen) + step;
        if (next >= 0 && next < list.length) {
            dialog.chosen = list[next];
            names.positionViewAtIndex(next, ListView.Contain);
        }
    }
    function assume() {
        if (dialog.presenter && dialog.chosen !== "")
            dialog.presenter.setUnitTypeName(dialog.chosen);
        close();
    }

    title: "Gerätetyp"
    buttons: [
        { "caption": App.text("cancel"), "action": () => dialog.close() },
        { "caption": App.text("assume"), "action": () => dialog.assume() }
    ]
    Keys.onUpPressed: move(-1)
    Keys.onDownPressed: move(1)

    ListView {
        id: names
        objectName: "unitTypeList"
        Layout.fillWidth: true
        Layout.preferredHeight: dialog.presenter
                                ? Math.min(contentHeight, dialog.presenter.unitTypeListHeight(dialog.width, dialog.height))
                                : 0
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: dialog.presenter ? dialog.presenter.unitTypeNames : []
        currentIndex: model.indexOf ? model.indexOf(dialog.chosen) : -1
        keyNavigationEnabled: false
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        Component.onCompleted: positionViewAtIndex(currentIndex, ListView.Contain)
        onHeightChanged: positionViewAtIndex(currentIndex, ListView.Contain)

        delegate: RadioDelegate {
            required property string modelData
            required property int index
            objectName: "unitType_" + modelData
            width: ListView.view.width
            focusPolicy: Qt.NoFocus
            text: modelData
            checked: modelData === dialog.chosen
            font.pixelSize: VelTheme.dialogTextSize
            Material.accent: VelTheme.darkBlue
            onClicked: dialog.chosen = modelData
            onDoubleClicked: {
                dialog.chosen = modelData;
                dialog.assume();
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
    }
}
