import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// The settings of the selected unit, or of every unit selected for modification (route
// argument true): one row per setting the user may change, links to the time programs,
// the filter reset, the service contact, the restart and the removal of the unit. Which
// rows show, and their texts, come from the presenter.
VelPage {
    id: page

    property real bannerHeight: 0

    title: presenter.title
    blockBackWhileLoading: true

    SettingsPagePresenter {
        id: presenter
        multiSelection: page.navEntry !== undefined && page.navEntry !== null && page.navEntry.argument === true
    }

    VelLoadingWithTitle {
        anchors.fill: parent
        anchors.bottomMargin: page.bannerHeight
        visible: presenter.body === "loading"
        text: ChangeProvider.loadingText

        VelCommandProgressList {
            width: parent.width
            visible: ChangeProvider.commands.showsCommandProgress
        }
    }

    VelNoData {
        anchors.fill: parent
        visible: presenter.body === "noUnit"
    }

    Flickable {
        anchors.fill: parent
        anchors.bottomMargin: page.bannerHeight
        visible: presenter.body === "updateNecessary"
        contentHeight: Math.max(height, updateText.implicitHeight + 2 * VelTheme.pageMargin)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        VelVentilationUnitUpdateNecessaryText {
            id: updateText
            width: Math.min(parent.width - 2 * VelTheme.pageMargin, 720)
            x: (parent.width - width) / 2
            y: Math.max(VelTheme.pageMargin, (parent.height - implicitHeight) / 2)
            centered: true
        }
    }

    Flickable {
        id: list
        objectName: "settingsList"

        property bool restoring: false

        // The position survives the loading display and a new set of rows.
        function restore() {
            restoring = true;
            contentY = Math.max(0, Math.min(presenter.scrollPosition, contentHeight - height));
            restoring = false;
        }

        anchors.fill: parent
        visible: presenter.body === "rows"
        contentHeight: column.implicitHeight + VelTheme.gap + page.bannerHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        onContentYChanged: if (!restoring) presenter.scrollPosition = contentY
        onContentHeightChanged: restore()
        onVisibleChanged: if (visible) restore()

        ColumnLayout {
            id: column
            width: VelTheme.columnWidth(list.width)
            x: (list.width - width) / 2
            y: VelTheme.spacing
            spacing: 0

            Repeater {
                model: presenter.rows
                delegate: Loader {
                    id: row
                    required property var model
                    objectName: "row_" + model.rowId
                    Layout.fillWidth: true
                    sourceComponent: {
                        switch (model.kind) {
                        case "hint": return hintRow;
                        case "text": return textRow;
                        case "selection": return selectionRow;
                        case "number": return numberRow;
                        case "link": return linkRow;
                        case "readOnly": return readOnlyRow;
                        case "remove": return removeRow;
                        default: return dividerRow;
                        }
                    }

                    Component {
                        id: hintRow
                        Item {
                            implicitHeight: hint.implicitHeight + 2 * VelTheme.spacing
                            VelInfoForChangeMultipleDevices {
                                id: hint
                                anchors.fill: parent
                                anchors.topMargin: VelTheme.spacing
                                anchors.bottomMargin: VelTheme.spacing
                            }
                        }
                    }
                    Component {
                        id: textRow
                        VelTextCustomTextChangeRow {
                            label: row.model.label
                            valueText: row.model.valueText
                            inputLabel: row.model.inputLabel
                            maxLength: row.model.maxLength
                            specialCharactersAllowed: row.model.specialCharactersAllowed
                            target: row.model.stem
                        }
                    }
                    Component {
                        id: selectionRow
                        VelTextCustomSelectionListRowOld {
                            label: row.model.label
                            tooltip: row.model.tooltip
                            valueText: row.model.valueText
                            choices: row.model.choices
                            choiceIndex: row.model.choiceIndex
                            startIsStored: row.model.startIsStored
                            target: row.model.stem
                        }
                    }
                    Component {
                        id: numberRow
                        VelTextNumberPickerRow {
                            label: row.model.label
                            tooltip: row.model.tooltip
                            valueText: row.model.valueText
                            unitText: row.model.unitText
                            minimum: row.model.minimum
                            maximum: row.model.maximum
                            wheelStart: row.model.wheelStart
                            startIsStored: row.model.startIsStored
                            target: row.model.stem
                        }
                    }
                    Component {
                        id: linkRow
                        VelSettingRow {
                            label: row.model.label
                            tooltip: row.model.tooltip
                            valueText: row.model.valueText
                            isLink: true
                            onActivated: presenter.runAction(row.model.action)
                        }
                    }
                    Component {
                        id: readOnlyRow
                        VelSettingRow {
                            label: row.model.label
                            tooltip: row.model.tooltip
                            valueText: row.model.valueText
                            valueColor: VelTheme.text
                            clickable: false
                        }
                    }
                    Component {
                        id: dividerRow
                        Item {
                            implicitHeight: 17
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width
                                height: 1
                                color: VelTheme.divider
                            }
                        }
                    }
                    Component {
                        id: removeRow
                        Item {
                            implicitHeight: 64
                            Button {
                                objectName: "removeUnitButton"
                                anchors.centerIn: parent
                                flat: true
                                text: row.model.valueText
                                icon.source: App.asset("assets/img/icons/delete.svg")
                                icon.color: VelTheme.red
                                font.pixelSize: VelTheme.bodySize
                                font.capitalization: Font.MixedCase
                                Material.foreground: VelTheme.red
                                HoverHandler { cursorShape: Qt.PointingHandCursor }
                                onClicked: presenter.runAction(row.model.action)
                            }
                        }
                    }
                }
            }
        }
    }

    MeasureSize {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        onChange: size => page.bannerHeight = size.height

        VelBottomSheet {
            width: page.width
        }
    }
}
