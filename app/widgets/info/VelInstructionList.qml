import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// The manuals pages' body: sections with a centred heading, each followed by its links,
// in a column of reading width in the middle of the page.
ScrollView {
    id: list

    // [infoSection, ...] from InstructionPresenter
    property var sections: []
    readonly property int margin: width > 1000 ? 40 : 30
    readonly property real columnWidth: Math.min(availableWidth - 2 * margin, 640)

    contentWidth: availableWidth
    clip: true

    Column {
        x: (list.availableWidth - width) / 2
        width: list.columnWidth
        topPadding: list.margin - 16
        bottomPadding: list.margin

        Repeater {
            model: list.sections
            delegate: Column {
                id: section
                required property infoSection modelData
                width: list.columnWidth
                topPadding: 16
                spacing: 0

                Label {
                    width: parent.width
                    bottomPadding: 8
                    textFormat: Text.PlainText
                    text: section.modelData.heading
                    color: VelTheme.darkBlue
                    font.pixelSize: 19
                    font.weight: Font.Medium
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
                Repeater {
                    model: section.modelData.links
                    delegate: Column {
                        id: linkEntry
                        required property infoLink modelData
                        required property int index
                        width: list.columnWidth
                        Rectangle {
                            visible: linkEntry.index > 0
                            width: parent.width
                            height: 1
                            color: VelTheme.divider
                        }
                        VelInfoLink {
                            width: parent.width
                            link: linkEntry.modelData
                            arrow: true
                        }
                    }
                }
            }
        }
    }
}
