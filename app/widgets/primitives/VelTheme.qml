pragma Singleton
import QtQuick

// Colours, sizes, spacing and radii of the app, in one place.
QtObject {
    readonly property color darkBlue: "#0E4194"
    readonly property color lightBlue: "#009FE3"
    readonly property color red: "#B22222"
    readonly property color grey: "#606060"
    readonly property color hintGrey: "#808080"
    readonly property color lightGrey: "#F2F3F5"
    readonly property color divider: "#DDE1E6"
    readonly property color white: "#FFFFFF"
    readonly property color text: "#1F2328"
    readonly property color selection: Qt.rgba(14 / 255, 65 / 255, 148 / 255, 0.3)
    readonly property color overlay: "#AA333333"
    readonly property color scrim: "#66000000"
    // Shadings of the unit cards (normal, selected, not matching a running selection).
    readonly property color cardShadeLight: "#F7F8FA"
    readonly property color cardSelectedShade: "#DDF1FB"
    readonly property color cardSelectedShadeLight: "#F3FAFE"
    readonly property color cardMutedStrip: "#A9AEB4"
    readonly property color cardMutedShade: "#E9EAEC"
    readonly property color cardMutedText: "#8A8F96"
    // A filter planner row whose filter is due soon: a pale red behind the red mark.
    readonly property color dueSoonShade: "#FDF0EF"
    // The unit cards' coloured edge: solid for `cardStrip` pixels, faded out by
    // `cardStripFade`; the texts start past it.
    readonly property int cardStrip: 6
    readonly property int cardStripFade: 32
    readonly property int cardTextInset: 44
    // The dark box of the field tooltips.
    readonly property color tooltipBlue: "#0E4194"
    // A disabled main button: a pale pill with grey text (about 5:1), plainly not live.
    readonly property color disabledFill: "#E1E4E8"
    readonly property color disabledText: "#606060"
    // The edge of a dialog card and its logo badge.
    readonly property color dialogBorder: "#4D0E4194"

    readonly property int appBarHeight: 56
    readonly property int spacing: 8
    readonly property int gap: 16
    readonly property int pageMargin: 24
    readonly property int formWidth: 440
    // The widest column of the reading pages (lists, settings, profile, texts); narrower
    // windows use their width less the page margins.
    readonly property int contentWidth: 960
    // The main buttons: pills of this height.
    readonly property int buttonHeight: 48
    readonly property int cardRadius: 5
    readonly property int boxRadius: 10
    readonly property int animationMs: 200

    // The width of a page's content column in a page `available` wide.
    function columnWidth(available) {
        return Math.max(0, Math.min(available - 2 * pageMargin, contentWidth));
    }

    readonly property int titleSize: 18
    readonly property int bodySize: 16
    readonly property int smallSize: 14
    readonly property int dialogTitleSize: 19
    readonly property int dialogTextSize: 15
}
