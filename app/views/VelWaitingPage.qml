import QtQuick
import QtQuick.Controls.Material
import Vel

// Signs the remembered account in (or the one typed on the sign-in page) and opens the
// start page; all further navigation is done by the sign-in flow.
VelPage {
    id: page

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

    // The debug log (vel.ui, silent unless enabled).
    LoggingCategory {
        id: log
        name: "vel.ui"
        defaultLogLevel: LoggingCategory.Info
    }

    // Signs in with what the sign-in page handed over, or silently at start-up.
    Component.onCompleted: {
        console.debug(log, "handleNavigation");
        ChangeProvider.account.waitingPageOpened();
    }
}
