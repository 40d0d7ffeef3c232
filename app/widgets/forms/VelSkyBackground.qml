import QtQuick
import Vel

// The sign-in pages' background: the sky picture over the whole page, and the branding's
// full logo at the top, its height a share of the window's height.
Item {
    id: sky

    // The logo's height is the window's height divided by this (portrait: 9).
    property real landscapeDivisor: 6
    readonly property real logoHeight: height / (width > height ? landscapeDivisor : 9)

    Image {
        anchors.fill: parent
        source: App.asset("assets/img/himmel.jpg")
        fillMode: Image.PreserveAspectCrop
        sourceSize.width: 1920
    }
    Image {
        id: logo
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: sky.logoHeight / 2
        height: sky.logoHeight
        width: parent.width * 0.8
        fillMode: Image.PreserveAspectFit
        sourceSize.height: 2 * sky.logoHeight
        source: App.asset(App.fullLogo)
    }
}
