import QtQuick
import QtQuick.Controls.Material
import Vel

// Signs the user out, then opens the entry page; a failure is shown and the page stays.
VelPage {
    hasAppBar: false
    hasSideMenu: false
    blockBackWhileLoading: true

    VelSkyBackground {
        anchors.fill: parent
        landscapeDivisor: 7
    }
    BusyIndicator {
        anchors.centerIn: parent
        running: true
        Material.accent: VelTheme.darkBlue
    }

    Component.onCompleted: ChangeProvider.account.logoutPageOpened()
}
