import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// One entry of the time switch pages' lists: a text on the left and, on the right, an
// optional text, an icon and an arrow. A selected entry is dark blue and of medium
// weight. Entries are separated by a line.
ItemDelegate {
    id: entry

    property string label
    property string detail
    // A second column after the detail, of fixed width, so that the rows line up.
    property string trailing
    property int trailingWidth: 190
    property url iconSource
    property bool arrow: false
    property bool selected: false
    property bool clickable: true
    property bool separator: true
    property bool detailBold: selected

    implicitHeight: Math.max(56, content.implicitHeight + 20)
    hoverEnabled: clickable
    focusPolicy: clickable ? Qt.StrongFocus : Qt.NoFocus
    leftPadding: 16
    rightPadding: 12

    background: Item {
        Rectangle {
            anchors.fill: parent
            color: entry.clickable && (entry.hovered || entry.down) ? VelTheme.lightGrey : "transparent"
            border.width: entry.visualFocus ? 2 : 0
            border.color: VelTheme.lightBlue
            radius: 4
        }
        Rectangle {
            visible: entry.separator
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: VelTheme.divider
        }
    }

    contentItem: RowLayout { // qmllint disable deferred-property-id
        id: content
        spacing: 12
        Label {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: entry.label
            color: entry.selected ? VelTheme.darkBlue : VelTheme.text
            font.pixelSize: entry.Window.width > 1000 ? 17 : 16
            font.weight: entry.selected ? Font.Medium : Font.Normal
            elide: Text.ElideRight
        }
        Label {
            visible: entry.detail !== ""
            textFormat: Text.PlainText
            text: entry.detail
            color: entry.selected ? VelTheme.darkBlue : VelTheme.grey
            font.pixelSize: entry.Window.width > 1000 ? 17 : 16
            font.weight: entry.detailBold ? Font.Medium : Font.Normal
        }
        Label {
            visible: entry.trailing !== ""
            Layout.preferredWidth: entry.trailingWidth
            textFormat: Text.PlainText
            // Ends where the rows without a second column end ("unbelegt"): one right edge.
            horizontalAlignment: Text.AlignRight
            text: entry.trailing
            color: entry.selected ? VelTheme.darkBlue : VelTheme.grey
            font.pixelSize: entry.Window.width > 1000 ? 17 : 16
            font.weight: entry.detailBold ? Font.Medium : Font.Normal
            elide: Text.ElideRight
        }
        Image {
            visible: entry.iconSource.toString() !== "" // qmllint disable type
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            source: entry.iconSource
            sourceSize.width: 48
            sourceSize.height: 48
        }
        Image {
            visible: entry.arrow
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            source: App.asset("assets/img/icons/arrow_right.svg")
            sourceSize.width: 48
            sourceSize.height: 48
        }
    }

    HoverHandler { cursorShape: entry.clickable ? Qt.PointingHandCursor : Qt.ArrowCursor }
    Keys.onReturnPressed: if (clickable) clicked()
    Keys.onEnterPressed: if (clickable) clicked()
}
