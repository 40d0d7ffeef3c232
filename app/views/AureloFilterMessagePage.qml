import QtQuick
import QtQuick.Controls.Material
import Vel

// The third branding's filter page: its filter shop and its filter change guide.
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
        purchaseText: "Sie können unsere Originalfilter nur über unseren Filtershop käuflich erwerben. Hierzu verwenden Sie bitte den QR-Code auf dem Filter in ihrem/n Lüftungsgerät/en oder über unsere Webseite."
        purchaseLinks: [presenter.aureloShopLink]
        changeLink: presenter.aureloChangeFilterLink
    }
}
