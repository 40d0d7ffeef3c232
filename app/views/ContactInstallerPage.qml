import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// The open unit's service contact: name, telephone and e-mail, each editable.
VelPage {
    id: page
    title: "Servicekontakt"
    blockBackWhileLoading: true

    readonly property bool wide: width > 1000

    ContactInstallerPresenter {
        id: presenter
    }

    VelLoadingWithTitle {
        anchors.fill: parent
        visible: ChangeProvider.isLoading
        text: ChangeProvider.loadingText
    }

    ScrollView {
        id: body
        anchors.fill: parent
        visible: !ChangeProvider.isLoading
        contentWidth: availableWidth
        clip: true

        // The margins are the least; a wide window centres the column at the content width.
        ColumnLayout {
            width: Math.min(body.availableWidth - (page.wide ? 50 : 0), VelTheme.contentWidth)
            x: (body.availableWidth - width) / 2
            spacing: 0

            Item { Layout.preferredHeight: page.wide ? 30 : 20 }
            Repeater {
                model: presenter.rows
                delegate: ColumnLayout {
                    id: serviceRow
                    required property contactRow modelData
                    required property int index
                    Layout.fillWidth: true
                    spacing: 0
                    VelContactTextRow {
                        Layout.fillWidth: true
                        label: serviceRow.modelData.label
                        value: serviceRow.modelData.value
                        inputLabel: serviceRow.modelData.dialogTitle
                        validate: text => presenter.validate(text)
                        onAccepted: text => presenter.save(serviceRow.index, text)
                    }
                    MenuSeparator {
                        Layout.fillWidth: true
                        padding: 0
                    }
                }
            }
            Item { Layout.preferredHeight: page.wide ? 30 : 10 }
        }
    }
}
