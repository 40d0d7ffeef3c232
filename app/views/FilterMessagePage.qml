import QtQuick
import QtQuick.Controls.Material
import Vel

// Where the open unit's filters are bought and how they are changed.
VelPage {
    id: page
    title: "Filtermeldung"

    UnitInfoPresenter {
        id: presenter
    }

    VelNoData {
        anchors.fill: parent
        visible: !presenter.hasUnit
    }

    VelFilterMessage {
        anchors.fill: parent
        visible: presenter.hasUnit
        iconSize: (page.Window.height > 0 ? page.Window.height : page.height) / 4
        purchaseText: "Wir als Hersteller liefern ausschließlich an den Großhandel. Filter können Sie entweder über ihre Siedlungsgenossenschaft oder ihren zuständigen Installateur kaufen."
        purchaseLinks: [presenter.dataSheetLink]
        changeLink: presenter.changeFilterLink
    }
}
