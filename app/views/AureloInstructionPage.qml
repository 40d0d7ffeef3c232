import QtQuick
import QtQuick.Controls.Material
import Vel

// The third branding's manuals, all on its own web site.
VelPage {
    title: "Anleitungen"

    InstructionPresenter {
        id: presenter
        aurelo: true
    }

    VelInstructionList {
        anchors.fill: parent
        sections: presenter.sections
    }
}
