import QtQuick
import Vel

// The unit type row of the pairing pages: label with tooltip and the chosen name, which
// opens the unit type dialog of the page's presenter.
VelValueRow {
    id: field

    // A PairingPagePresenter: the names offered, the chosen one, and where "Übernehmen" goes.
    property var presenter

    labelText: "Gerätetyp:"
    valueText: presenter ? presenter.unitTypeName : ""
    tappable: true
    activeFocusOnTab: true
    Keys.onReturnPressed: activated()
    Keys.onEnterPressed: activated()
    Keys.onSpacePressed: activated()
    onActivated: App.openDialog("VelUnitTypeDialog", {"presenter": field.presenter})

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: "transparent"
        border.width: field.activeFocus ? 1 : 0
        border.color: VelTheme.lightBlue
    }
}
