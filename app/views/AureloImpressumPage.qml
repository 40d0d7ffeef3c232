import QtQuick
import QtQuick.Controls.Material
import Vel

// The third branding's imprint.
VelPage {
    title: "Impressum"

    ImprintPresenter {
        id: presenter
        aurelo: true
    }

    VelImprint {
        anchors.fill: parent
        presenter: presenter
    }
}
