import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Dialogs
import QtQuick.Layouts
import Vel

// When each unit's filter is due, across all units of the user: one row per unit, sorted
// by due date, filters due within 14 days marked, units without the value last. The dates
// go to a calendar file; a row (or the picked rows) confirms the filter change.
VelPage {
    id: page

    title: "Filterplaner"
    blockBackWhileLoading: true

    FilterPlannerPresenter {
        id: planner
    }

    FileDialog {
        id: saveDialog
        objectName: "calendarSaveDialog"
        title: "In Kalender exportieren"
        fileMode: FileDialog.SaveFile
        defaultSuffix: "ics"
        nameFilters: ["iCalendar (*.ics)"]
        acceptLabel: "Speichern"
        rejectLabel: "Abbrechen"
        currentFolder: planner.exportFolder
        selectedFile: planner.exportFileUrl
        onAccepted: planner.exportCalendar(selectedFile)
    }

    VelLoadingWithTitle {
        anchors.fill: parent
        visible: planner.loading
        text: ChangeProvider.loadingText

        VelCommandProgressList {
            width: parent.width
            visible: planner.showsProgress
        }
    }

    VelNoData {
        anchors.fill: parent
        visible: !planner.loading && planner.count === 0
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.topMargin: VelTheme.gap
        visible: !planner.loading && planner.count > 0
        spacing: VelTheme.spacing

        readonly property real columnWidth: VelTheme.columnWidth(width)
        // The rows' confirm buttons keep their width; the value columns share the rest.
        readonly property real actionWidth: 184

        // The summary and the page's two actions.
        RowLayout {
            Layout.fillWidth: false
            Layout.preferredWidth: content.columnWidth
            Layout.alignment: Qt.AlignHCenter
            spacing: VelTheme.gap
            Label {
                objectName: "plannerSummary"
                Layout.fillWidth: true
                text: planner.summary
                textFormat: Text.PlainText
                color: VelTheme.grey
                font.pixelSize: VelTheme.bodySize
                wrapMode: Text.Wrap
            }
            Button {
                objectName: "confirmSelectedButton"
                visible: planner.selectedCount > 0
                text: planner.confirmSelectedText
                flat: true
                font.pixelSize: VelTheme.bodySize
                font.capitalization: Font.MixedCase
                Material.foreground: VelTheme.darkBlue
                onClicked: planner.confirmSelected()
            }
            VelPrimaryButton {
                objectName: "exportCalendarButton"
                Layout.fillWidth: false
                Layout.preferredWidth: implicitWidth + 24
                text: "In Kalender exportieren"
                icon.source: App.asset("assets/img/icons/calendar.svg")
                icon.color: VelTheme.white
                onClicked: saveDialog.open()
            }
        }

        // Column heads.
        Item {
            Layout.preferredWidth: content.columnWidth
            Layout.alignment: Qt.AlignHCenter
            // A narrow window breaks a head into two lines rather than cutting it.
            Layout.preferredHeight: Math.max(36, heads.implicitHeight + 12)
            RowLayout {
                id: heads
                anchors.fill: parent
                anchors.leftMargin: 52
                anchors.rightMargin: 8
                spacing: VelTheme.gap
                // The heads' shares of the width, as the rows' value columns below.
                readonly property var weights: [5, 4, 4, 3]
                Repeater {
                    model: planner.headTexts
                    delegate: Label {
                        required property int index
                        required property string modelData
                        objectName: "plannerHead"
                        Layout.fillWidth: true
                        Layout.preferredWidth: heads.weights[index]
                        text: modelData
                        textFormat: Text.PlainText
                        color: VelTheme.grey
                        font.pixelSize: VelTheme.smallSize
                        font.weight: Font.Medium
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Label.ElideRight
                    }
                }
                Item { Layout.preferredWidth: content.actionWidth }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: VelTheme.divider
            }
        }

        ListView {
            id: list
            objectName: "plannerList"
            Layout.preferredWidth: content.columnWidth
            Layout.alignment: Qt.AlignHCenter
            Layout.fillHeight: true
            clip: true
            model: planner.rows
            boundsBehavior: Flickable.StopAtBounds
            reuseItems: true
            ScrollBar.vertical: ScrollBar {}

            delegate: Item {
                id: row
                required property int index
                required property var guid
                required property string name
                required property string remainingText
                required property string filterLifeText
                required property string dueDateText
                required property bool dueSoon
                required property bool known
                required property bool selected

                objectName: "plannerRow_" + guid
                width: ListView.view.width
                height: 56

                Rectangle {
                    anchors.fill: parent
                    color: row.selected ? VelTheme.cardSelectedShade
                         : row.dueSoon ? VelTheme.dueSoonShade : (row.index % 2 === 0 ? VelTheme.white : VelTheme.cardShadeLight)
                }
                // The mark of a filter due within 14 days.
                Rectangle {
                    objectName: "dueSoonMark"
                    visible: row.dueSoon
                    width: 4
                    height: parent.height
                    color: VelTheme.red
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: VelTheme.divider
                }

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    spacing: VelTheme.gap

                    CheckBox {
                        objectName: "plannerCheck"
                        Layout.preferredWidth: 28
                        enabled: row.known
                        opacity: row.known ? 1 : 0.35
                        checked: row.selected
                        Material.accent: VelTheme.darkBlue
                        onClicked: planner.toggleSelected(row.guid)
                        ToolTip.visible: hovered && row.known
                        ToolTip.text: "Für den gemeinsamen Filterwechsel auswählen"
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 5
                        spacing: 6
                        IconImage {
                            visible: row.dueSoon
                            Layout.preferredWidth: 20
                            Layout.preferredHeight: 20
                            source: App.asset("assets/img/icons/warning_red.svg")
                            sourceSize.width: 20
                            sourceSize.height: 20
                        }
                        Label {
                            Layout.fillWidth: true
                            text: row.name
                            textFormat: Text.PlainText
                            color: row.known ? VelTheme.text : VelTheme.grey
                            font.pixelSize: VelTheme.bodySize
                            font.weight: row.dueSoon ? Font.DemiBold : Font.Normal
                            elide: Label.ElideRight
                        }
                    }
                    Label {
                        objectName: "remainingText"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 4
                        text: row.remainingText
                        textFormat: Text.PlainText
                        color: row.dueSoon ? VelTheme.red : row.known ? VelTheme.text : VelTheme.grey
                        font.pixelSize: VelTheme.bodySize
                        font.weight: row.dueSoon ? Font.DemiBold : Font.Normal
                        elide: Label.ElideRight
                    }
                    Label {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 4
                        text: row.filterLifeText
                        textFormat: Text.PlainText
                        color: row.known ? VelTheme.text : VelTheme.grey
                        font.pixelSize: VelTheme.bodySize
                        elide: Label.ElideRight
                    }
                    Label {
                        objectName: "dueDateText"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 3
                        text: row.dueDateText
                        textFormat: Text.PlainText
                        color: row.dueSoon ? VelTheme.red : row.known ? VelTheme.text : VelTheme.grey
                        font.pixelSize: VelTheme.bodySize
                        elide: Label.ElideRight
                    }
                    Item {
                        Layout.preferredWidth: content.actionWidth
                        Layout.fillHeight: true
                        Button {
                            objectName: "confirmRowButton"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            visible: row.known
                            text: "Filterwechsel bestätigen"
                            flat: true
                            font.pixelSize: VelTheme.smallSize
                            font.capitalization: Font.MixedCase
                            Material.foreground: VelTheme.darkBlue
                            onClicked: planner.confirmFilterChange(row.guid)
                        }
                    }
                }
            }
        }
    }
}
