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

    // The credentials typed on the sign-in page; empty at start-up.
    readonly property var credentials: navEntry && navEntry.argument ? navEntry.argument : ({})

    VelSkyBackground {
        anchors.fill: parent
        landscapeDivisor: 7
    }
    BusyIndicator {
        anchors.centerIn: parent
        running: true
        Material.accent: VelTheme.darkBlue
    }

    Component.onCompleted: {
        console.debug("handleNavigation");
        if (ChangeProvider.account.startLoginAndNavigation !== undefined)
            ChangeProvider.account.startLoginAndNavigation(credentials.email || "", credentials.password || "",
                                                           credentials.save === undefined ? 1 : credentials.save);
    }
}
