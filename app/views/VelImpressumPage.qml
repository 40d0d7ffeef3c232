import QtQuick
import QtQuick.Controls.Material
import Vel

// The maker's imprint.
VelPage {
    title: "Impressum"

    ImprintPresenter {
        id: presenter
    }

    VelImprint {
        anchors.fill: parent
        presenter: presenter
    }
}
