import QtQuick
import QtQuick.Controls.Material
import Vel

// The maker's manuals, filter guides, error lists and videos.
VelPage {
    title: "Anleitungen"

    InstructionPresenter {
        id: presenter
    }

    VelInstructionList {
        anchors.fill: parent
        sections: presenter.sections
    }
}
