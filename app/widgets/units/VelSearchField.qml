import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import Vel

// The home page's search: a search symbol, the hint "Suche" and an underline, dark blue
// while the field has the focus. Every change of the text filters the list.
TextField {
    id: field

    readonly property color accent: activeFocus ? VelTheme.darkBlue : VelTheme.grey

    placeholderText: "Suche"
    text: ChangeProvider.units.searchText
    leftPadding: 34
    rightPadding: text !== "" ? 40 : 8
    font.pixelSize: VelTheme.bodySize
    selectByMouse: true
    Material.accent: VelTheme.darkBlue
    placeholderTextColor: accent
    Accessible.name: "Suche"

    onTextEdited: ChangeProvider.units.filterList(text)
    Keys.onEscapePressed: event => {
        if (text !== "") {
            ChangeProvider.units.filterList("");
        } else {
            event.accepted = false;
        }
    }

    IconImage {
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: 2
        width: 22
        height: 22
        source: App.asset("assets/img/icons/search.svg")
        sourceSize.width: 22
        sourceSize.height: 22
        color: field.accent
    }

    // Empties the search: the whole list again.
    VelIconButton {
        objectName: "searchClearButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: 2
        width: 36
        height: 36
        visible: field.text !== ""
        iconName: "close"
        iconColor: VelTheme.grey
        icon.width: 18
        icon.height: 18
        tooltip: "Suche leeren"
        focusPolicy: Qt.NoFocus
        onClicked: ChangeProvider.units.filterList("")
    }
}
