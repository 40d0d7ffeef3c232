import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// The home page's list: the multi-selection hint, the search row with its three tools,
// one row per displayed unit (a delegate exists only for the rows on screen) and the
// button that adds a unit.
ListView {
    id: list

    property HomePresenter home
    // The width the rows use; the list itself fills the page so that the wheel scrolls
    // it anywhere.
    readonly property real rowWidth: VelTheme.columnWidth(width)
    readonly property real rowX: (width - rowWidth) / 2

    objectName: "ventilationUnitList"
    model: ChangeProvider.units.homeList
    spacing: 12
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    reuseItems: true
    cacheBuffer: 240
    bottomMargin: 24
    focus: true
    keyNavigationEnabled: false
    // No current row: a current row would take the keyboard focus from the search field
    // whenever the list changes under it.
    currentIndex: -1
    onCountChanged: currentIndex = -1
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    Keys.onPressed: event => {
        const page = height * 0.9;
        if (event.key === Qt.Key_PageDown)
            list.contentY = Math.min(list.contentY + page, list.contentHeight - list.height + list.originY + list.bottomMargin);
        else if (event.key === Qt.Key_PageUp)
            list.contentY = Math.max(list.contentY - page, list.originY - list.topMargin);
        else if (event.key === Qt.Key_Home)
            list.positionViewAtBeginning();
        else if (event.key === Qt.Key_End)
            list.positionViewAtEnd();
        else
            return;
        event.accepted = true;
    }

    // The space above the header is part of it: a top margin of the list would open the
    // page scrolled down by that margin.
    header: Item {
        // The height the view was last laid out with: when the hint appears or its text
        // wraps after the first layout, a view that stood at its top stays there.
        property real laidOutHeight: 0
        width: list.width
        height: headerColumn.implicitHeight + list.spacing + 16
        onHeightChanged: {
            const wasAtTop = list.contentY - list.originY <= Math.max(0, height - laidOutHeight) + 0.5;
            laidOutHeight = height;
            // Not while the view is still being built: it lays itself out afterwards.
            if (wasAtTop)
                Qt.callLater(list.positionViewAtBeginning);
        }
        ColumnLayout {
            id: headerColumn
            x: list.rowX
            y: 16
            width: list.rowWidth
            spacing: 12
            VelDescInfoTooltip {
                objectName: "multiSelectionHint"
                Layout.fillWidth: true
                visible: list.home && list.home.showMultiSelectionHint
                onCloseRequested: list.home.closeMultiSelectionHint()
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 0
                VelSearchField {
                    objectName: "searchField"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 8
                }
                Repeater {
                    model: [
                        { "name": "sortButton", "icon": "sort", "tooltip": "Geräte alphabetisch sortieren" },
                        { "name": "errorFilterButton", "icon": "warning", "tooltip": "Geräte mit Fehler anzeigen" },
                        { "name": "reloadButton", "icon": "refresh", "tooltip": "Geräte neu laden" }
                    ]
                    delegate: Item {
                        id: tool
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.preferredHeight: 48
                        VelIconButton {
                            objectName: tool.modelData.name
                            anchors.centerIn: parent
                            iconName: tool.modelData.icon
                            tooltip: tool.modelData.tooltip
                            iconColor: tool.modelData.name !== "errorFilterButton" ? VelTheme.darkBlue
                                       : ChangeProvider.units.errorFilterActive ? VelTheme.red : VelTheme.grey
                            onClicked: {
                                if (tool.modelData.name === "sortButton")
                                    ChangeProvider.units.sortVentilationUnitsAlphabetic();
                                else if (tool.modelData.name === "errorFilterButton")
                                    ChangeProvider.units.filterVentilationUnitsErrorState();
                                else
                                    ChangeProvider.units.startReloadVentilationUnits();
                            }
                        }
                    }
                }
            }
        }
    }

    delegate: Item {
        id: row

        required property int index
        required property var guid
        required property string name
        required property int productId
        required property var featureWord
        required property bool isOnline
        required property bool updateNecessary
        required property bool isSelected
        required property bool matchesSelection
        required property bool isSelectable
        required property string tooltipMessage
        required property string deviceErrorText
        required property bool hasDeviceError
        required property bool filterMessageDue
        required property string operationModeText
        required property string ventilationLevelText
        required property string remainingTermFilterText
        required property string imagePath
        required property string loadFailureText

        width: list.width
        height: loader.item ? loader.item.implicitHeight : 0 // qmllint disable type

        Loader {
            id: loader
            x: list.rowX
            width: list.rowWidth
            height: item ? item.implicitHeight : 0 // qmllint disable type
            sourceComponent: row.loadFailureText !== "" ? failedRow : row.updateNecessary ? updateRow : card
        }
        Component {
            id: card
            VelVentilationUnitCard {
                objectName: "card_" + row.guid
                name: row.name
                guid: row.guid
                productId: row.productId
                featureWord: row.featureWord
                isOnline: row.isOnline
                isSelected: row.isSelected
                matchesSelection: row.matchesSelection
                isSelectable: row.isSelectable
                tooltipMessage: row.tooltipMessage
                deviceErrorText: row.deviceErrorText
                hasDeviceError: row.hasDeviceError
                filterMessageDue: row.filterMessageDue
                operationModeText: row.operationModeText
                ventilationLevelText: row.ventilationLevelText
                remainingTermFilterText: row.remainingTermFilterText
                imagePath: row.imagePath
                onLongPress: (guid, productId, featureWord) =>
                    ChangeProvider.units.onPressLongVentilationUnitsIndexForModification(guid, productId, featureWord)
                onOpened: list.home.openUnit(row.guid)
                onActiveFocusChanged: if (activeFocus) list.positionViewAtIndex(row.index, ListView.Contain)
            }
        }
        Component {
            id: failedRow
            // A unit whose data could not be loaded: the reason, and a reload of the list.
            Rectangle {
                objectName: "failedRow_" + row.guid
                implicitHeight: failedColumn.implicitHeight + 28
                radius: VelTheme.cardRadius
                border.color: VelTheme.red
                border.width: 0.8
                color: VelTheme.lightGrey
                ColumnLayout {
                    id: failedColumn
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.leftMargin: 24
                    anchors.rightMargin: 20
                    spacing: 8
                    Label {
                        objectName: "loadFailureText"
                        Layout.fillWidth: true
                        text: row.loadFailureText
                        textFormat: Text.PlainText
                        color: VelTheme.red
                        font.pixelSize: VelTheme.bodySize
                        wrapMode: Text.Wrap
                    }
                    Button {
                        objectName: "reloadFailedUnit"
                        text: "Neu laden"
                        flat: true
                        Material.foreground: VelTheme.darkBlue
                        onClicked: ChangeProvider.units.startReloadVentilationUnits()
                    }
                }
            }
        }
        Component {
            id: updateRow
            VelVentilationUnitCardUpdateNecessary {
                objectName: "updateRow_" + row.guid
                guid: row.guid // qmllint disable type
                muted: list.home && list.home.selectionRunning
            }
        }
    }

    footer: Item {
        width: list.width
        height: 120
        ToolButton {
            objectName: "addDeviceButton"
            anchors.centerIn: parent
            anchors.verticalCenterOffset: 10
            display: AbstractButton.TextUnderIcon
            text: App.text("addDevice")
            font.pixelSize: VelTheme.bodySize
            font.capitalization: Font.MixedCase
            icon.source: App.asset("assets/img/icons/plus.svg")
            icon.color: VelTheme.darkBlue
            icon.width: 28
            icon.height: 28
            Material.foreground: VelTheme.darkBlue
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            onClicked: Navigator.push("/FindDevicesLocalNetworkPage")
        }
    }
}
