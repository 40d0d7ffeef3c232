import QtQuick
import Vel

// The rounded box of a row in the home list: a strip at the left edge (`VelTheme.cardStrip`
// pixels) in `stripColor`, fading into the shading by `VelTheme.cardStripFade`. The row
// picks the colours for its look.
Rectangle {
    id: box

    property color stripColor
    property color shadeColor
    property color shadeLightColor

    radius: VelTheme.cardRadius
    clip: true
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: box.stripColor }
        GradientStop { position: VelTheme.cardStrip / Math.max(box.width, 60); color: box.stripColor }
        GradientStop { position: VelTheme.cardStripFade / Math.max(box.width, 60); color: box.shadeColor }
        GradientStop { position: 1; color: box.shadeLightColor }
    }
}
