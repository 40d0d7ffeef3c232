import QtQuick
import QtQuick.Controls.Material
import Vel

// The frame of a page: its stack entry, the header with title and drawer, and the back
// guard (refused while the state object is loading when the page asks for it).
Page {
    id: page

    property var navEntry
    property bool hasAppBar: true
    property bool hasSideMenu: true
    property bool blockBackWhileLoading: false

    readonly property alias sideMenu: menuLoader.item

    header: hasAppBar ? appBarComponent.createObject(page) : null // qmllint disable type
    background: Rectangle { color: VelTheme.white }

    Component {
        id: appBarComponent
        VelAppBar {
            title: page.title
            navEntry: page.navEntry
            drawer: page.sideMenu
        }
    }

    Loader {
        id: menuLoader
        active: page.hasSideMenu
        sourceComponent: SideMenu {}
    }

    Binding {
        target: page.navEntry
        property: "backAllowed"
        value: !(page.blockBackWhileLoading && ChangeProvider.isLoading)
        when: page.navEntry !== undefined && page.navEntry !== null
    }
}
