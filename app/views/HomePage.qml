import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// All units of the signed-in user as cards: search, sorting, the error filter, reload,
// the multi-selection with its two floating buttons, and adding a unit.
VelPage {
    id: page

    title: App.text("home")

    HomePresenter { id: home }

    VelLoadingWithTitle {
        anchors.fill: parent
        visible: ChangeProvider.isLoading
        text: ChangeProvider.loadingText
    }
    VelNoData {
        anchors.fill: parent
        visible: !ChangeProvider.isLoading && !home.hasUser
    }
    VentilationUnitList {
        id: list
        anchors.fill: parent
        visible: !ChangeProvider.isLoading && home.hasUser
        home: home
    }

    // While a multi-selection runs: select all of the type, and open the settings.
    Column {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        spacing: 16
        visible: home.selectionRunning && !ChangeProvider.isLoading
        VelFloatingButton {
            objectName: "selectAllButton"
            iconName: home.allOfTypeSelected ? "select_all_empty" : "select_all_filled"
            tooltip: home.allOfTypeSelected ? "Auswahl aufheben" : "Alle Geräte desselben Typs auswählen"
            onClicked: home.toggleSelectAllOfType()
        }
        VelFloatingButton {
            objectName: "selectionSettingsButton"
            iconName: "settings"
            tooltip: "Einstellungen öffnen"
            onClicked: home.openSettingsForSelection()
        }
    }
}
