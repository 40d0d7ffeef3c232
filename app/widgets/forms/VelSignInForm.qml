import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// The frame of the sign-in pages: the sky with the logo, an optional back arrow, and a
// centred white column for the form (or the loading display while loading).
Item {
    id: form

    default property alias content: column.data
    property bool backArrow: false
    property real landscapeDivisor: 6

    VelSkyBackground {
        id: sky
        anchors.fill: parent
        landscapeDivisor: form.landscapeDivisor
    }

    ToolButton {
        objectName: "signInBackArrow"
        // While loading the back action is refused: the arrow goes with the form.
        visible: form.backArrow && !ChangeProvider.isLoading
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 8
        icon.source: App.asset("assets/img/icons/back.svg")
        icon.color: VelTheme.darkBlue
        ToolTip.visible: hovered && PointerMotion.moved
        ToolTip.text: "Zurück"
        onClicked: Navigator.pushAndRemoveAll("/LoginRegisterPage")
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: sky.logoHeight * 1.75
        contentHeight: column.implicitHeight + 2 * VelTheme.gap
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        visible: !ChangeProvider.isLoading

        ColumnLayout {
            id: column
            width: Math.min(scroller.width - 2 * VelTheme.pageMargin, VelTheme.formWidth)
            x: (scroller.width - width) / 2
            y: VelTheme.gap
            spacing: 14
        }
    }

    VelLoadingWithTitle {
        anchors.fill: parent
        anchors.topMargin: sky.logoHeight * 1.75
        visible: ChangeProvider.isLoading
        text: ChangeProvider.loadingText
    }
}
