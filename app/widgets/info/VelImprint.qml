import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// An imprint page's body: company and address, the contact links, the legal lines and
// the link to the privacy statement.
ScrollView {
    id: imprint

    // ImprintPresenter
    property var presenter
    readonly property int margin: width > 1000 ? 25 : 20

    contentWidth: availableWidth
    clip: true

    // The margins are the least; a wide window centres the column at the content width.
    ColumnLayout {
        width: Math.min(imprint.availableWidth - 2 * imprint.margin, VelTheme.contentWidth)
        x: (imprint.availableWidth - width) / 2
        spacing: 4

        Item { Layout.preferredHeight: imprint.margin - 4 }

        Label {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: imprint.presenter.companyName
            color: VelTheme.text
            font.pixelSize: VelTheme.bodySize
            font.weight: Font.Medium
            wrapMode: Text.Wrap
        }
        Repeater {
            model: imprint.presenter.addressLines
            delegate: Label {
                required property string modelData
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: modelData
                color: VelTheme.text
                font.pixelSize: VelTheme.bodySize
                wrapMode: Text.Wrap
            }
        }

        Item { Layout.preferredHeight: 12 }

        Repeater {
            model: imprint.presenter.contacts
            delegate: RowLayout {
                id: contactLine
                required property imprintContact modelData
                spacing: 0
                Label {
                    textFormat: Text.PlainText
                    text: contactLine.modelData.label
                    color: VelTheme.text
                    font.pixelSize: VelTheme.bodySize
                }
                VelInfoLink {
                    link: contactLine.modelData.link
                }
            }
        }

        Item { Layout.preferredHeight: 12 }

        Repeater {
            model: imprint.presenter.legalLines
            // The label underlined, a blank, the value.
            delegate: RowLayout {
                id: legalLine
                required property imprintLine modelData
                required property int index
                Layout.fillWidth: true
                Layout.topMargin: modelData.startsBlock && index > 0 ? 12 : 0
                spacing: 0
                Label {
                    visible: text !== ""
                    Layout.alignment: Qt.AlignTop
                    textFormat: Text.PlainText
                    text: legalLine.modelData.label
                    color: VelTheme.text
                    font.pixelSize: VelTheme.bodySize
                    font.underline: true
                }
                Label {
                    visible: text !== ""
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    textFormat: Text.PlainText
                    text: (legalLine.modelData.label !== "" ? " " : "") + modelData.value
                    color: VelTheme.text
                    font.pixelSize: VelTheme.bodySize
                    wrapMode: Text.Wrap
                }
                Item {
                    Layout.fillWidth: true
                    visible: legalLine.modelData.value === ""
                }
            }
        }

        Item { Layout.preferredHeight: 16 }

        VelInfoLink {
            Layout.alignment: Qt.AlignLeft
            link: imprint.presenter.privacyLink
        }

        Item { Layout.preferredHeight: imprint.margin }
    }
}
