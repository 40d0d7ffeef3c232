import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// The scrolling body of a text page: one column, centred, at most maximumWidth wide, with
// the page margin around it. With centerVertically a short column stands in the middle.
Flickable {
    id: flick

    default property alias content: column.data
    property real maximumWidth: VelTheme.contentWidth
    property bool centerVertically: false
    property alias spacing: column.spacing

    contentWidth: width
    contentHeight: column.implicitHeight + 2 * VelTheme.pageMargin
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: flick.contentHeight > flick.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

    ColumnLayout {
        id: column
        width: Math.min(flick.width - 2 * VelTheme.pageMargin, flick.maximumWidth)
        x: (flick.width - width) / 2
        y: flick.centerVertically ? Math.max(VelTheme.pageMargin, (flick.height - implicitHeight) / 2)
                                  : VelTheme.pageMargin
        spacing: VelTheme.gap
    }
}
