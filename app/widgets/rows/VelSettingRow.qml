import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// The frame of the rows of the settings and time switch pages: the label with its
// tooltip on the left, the value (or a link text) in dark blue on the right. A row with
// an action reacts to a click, Enter and Space, and shows a hand cursor.
ItemDelegate {
    id: row

    property string label
    property string tooltip
    property string valueText
    property bool clickable: true
    property color valueColor: VelTheme.darkBlue
    // The value is a link text: underlined while the pointer is over the row.
    property bool isLink: false

    signal activated()

    implicitHeight: Math.max(52, content.implicitHeight + 20)
    hoverEnabled: clickable
    focusPolicy: clickable ? Qt.StrongFocus : Qt.NoFocus
    leftPadding: 12
    rightPadding: 12

    background: Rectangle {
        color: row.clickable && (row.hovered || row.down) ? VelTheme.lightGrey : "transparent"
        radius: 4
        border.width: row.visualFocus ? 2 : 0
        border.color: VelTheme.lightBlue
    }

    contentItem: RowLayout { // qmllint disable deferred-property-id
        id: content
        spacing: VelTheme.gap
        VelTooltipTextFieldEnabled {
            Layout.fillWidth: true
            Layout.preferredWidth: 3
            text: row.label
            tooltip: row.tooltip
            forceTooltip: row.visualFocus
        }
        Label {
            objectName: "rowValue"
            Layout.fillWidth: true
            Layout.preferredWidth: 2
            textFormat: Text.PlainText
            text: row.valueText
            color: row.valueColor
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: row.Window.width > 1000 ? 17 : 16
            font.underline: row.isLink && row.hovered
            font.weight: row.isLink ? Font.Medium : Font.Normal
            wrapMode: Text.Wrap
        }
    }

    // A row reached with the Tab key scrolls into view.
    onVisualFocusChanged: {
        if (!visualFocus)
            return;
        for (let view = parent; view; view = view.parent) {
            if (view.contentY !== undefined && view.contentItem !== undefined && view.flick !== undefined) {
                const top = mapToItem(view.contentItem, 0, 0).y;
                if (top < view.contentY)
                    view.contentY = Math.max(0, top - 8);
                else if (top + height > view.contentY + view.height)
                    view.contentY = top + height - view.height + 8;
                return;
            }
        }
    }

    HoverHandler { cursorShape: row.clickable ? Qt.PointingHandCursor : Qt.ArrowCursor }
    Keys.onReturnPressed: if (clickable) activated()
    Keys.onEnterPressed: if (clickable) activated()
    onClicked: if (clickable) activated()
}
