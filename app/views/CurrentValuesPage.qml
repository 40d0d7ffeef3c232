import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Vel

// The state of the open unit: operation mode and level, filter times, further values for
// experts, air quality and humidity gauges, the temperatures as columns, fan speeds, the
// controller's identity and the time of the last snapshot. Reloaded periodically while
// the page is open, and at once by the last-update row, its button or F5.
VelPage {
    id: page

    title: current.title

    CurrentValuesPresenter {
        id: current
        windowWidth: page.Window.width
        navEntry: page.navEntry !== undefined ? page.navEntry : null
    }

    // A fan gauge: supply air (index 0) or exhaust air (index 1). The gauges stay while
    // their values change, so the needles move from the old value to the new one.
    Component {
        id: fanGauge
        ColumnLayout {
            required property int index
            readonly property string key: index === 0 ? "supplyAir" : "exhaustAir"
            objectName: "fanGauge_" + key
            Layout.fillWidth: true
            spacing: 6
            VelTooltipTextFieldEnabledCentered {
                Layout.fillWidth: true
                text: App.text(parent.key)
            }
            VelRadialGauge {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 175
                Layout.preferredHeight: 175
                value: parent.index === 0 ? current.supplyFanSpeed : current.exhaustFanSpeed
            }
        }
    }

    // The height the banners take at the bottom (reported by MeasureSize).
    property real bannerHeight: 0

    Component.onCompleted: current.startRefresh()
    Component.onDestruction: current.stopRefresh()

    Shortcut {
        sequence: "F5"
        enabled: current.hasUnit && !ChangeProvider.isLoading
        onActivated: current.refreshNow()
    }

    VelLoadingWithTitle {
        anchors.fill: parent
        visible: ChangeProvider.isLoading
        text: ChangeProvider.loadingText
    }
    VelNoData {
        anchors.fill: parent
        visible: !ChangeProvider.isLoading && !current.hasUnit
    }

    // A unit the app cannot control: only the update-necessary block, centred.
    Flickable {
        anchors.fill: parent
        visible: !ChangeProvider.isLoading && current.hasUnit && current.updateNecessary
        contentHeight: Math.max(height, updateText.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        VelVentilationUnitUpdateNecessaryText {
            id: updateText
            width: Math.min(parent.width - 2 * VelTheme.pageMargin, 720)
            anchors.centerIn: parent
            centered: true
        }
    }

    Flickable {
        id: scroller
        objectName: "currentValuesScroller"
        anchors.fill: parent
        visible: !ChangeProvider.isLoading && current.hasUnit && !current.updateNecessary
        contentHeight: content.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: content
            x: (scroller.width - width) / 2
            y: 16
            width: VelTheme.columnWidth(scroller.width)
            spacing: 0

            // Rows 1 to 9.
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: rowsColumn.implicitHeight + 12
                radius: VelTheme.boxRadius
                color: VelTheme.white
                border.color: VelTheme.divider
                ColumnLayout {
                    id: rowsColumn
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 6
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    spacing: 0
                    Repeater {
                        model: current.rows
                        delegate: VelValueRow {
                            required property string rowId
                            required property string label
                            required property string tooltip
                            required property string value
                            required property string action
                            objectName: "row_" + rowId
                            Layout.fillWidth: true
                            labelText: label
                            tooltipText: tooltip
                            valueText: value
                            tappable: action !== ""
                            onActivated: current.openTimeProgram(action)
                        }
                    }
                }
            }

            // Row 10: a gap before the gauges.
            Item {
                Layout.preferredHeight: current.sensorGap ? 24 : 8
            }

            // Row 11: air quality, humidity and, in wide windows for experts, the fans.
            RowLayout {
                id: gaugeRow
                objectName: "gaugeRow"
                // Both sensors (or the fans as well): spread over the width; else centred.
                readonly property bool spread: current.gaugesSpread || current.fanGaugesInGaugeRow
                Layout.fillWidth: true
                spacing: 12
                visible: current.showVocGauge || current.showHumidityGauge || current.fanGaugesInGaugeRow

                Item { Layout.fillWidth: true; visible: !gaugeRow.spread }
                ColumnLayout {
                    objectName: "vocGauge"
                    visible: current.showVocGauge
                    Layout.fillWidth: gaugeRow.spread
                    spacing: 6
                    VelTooltipTextFieldEnabledCentered {
                        Layout.fillWidth: true
                        text: App.text("vocValueInternal")
                        tooltip: App.text("vocValueInternalDesc")
                    }
                    VelRadialGaugeCircle {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredHeight: 170
                        Layout.preferredWidth: 170
                        unitText: "ppm"
                        picture: "assets/img/nose_side.png"
                        value: current.vocValue
                        valueText: current.vocText
                        maximum: 2000
                    }
                }
                ColumnLayout {
                    objectName: "humidityGauge"
                    visible: current.showHumidityGauge
                    Layout.fillWidth: gaugeRow.spread
                    spacing: 6
                    VelTooltipTextFieldEnabledCentered {
                        Layout.fillWidth: true
                        text: App.text("internalRelativeAirHumidity")
                        tooltip: App.text("internalRelativeAirHumidityDesc")
                    }
                    VelRadialGaugeCircle {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredHeight: 170
                        Layout.preferredWidth: 170
                        unitText: "%"
                        picture: "assets/img/waterdrop.png"
                        value: current.humidityValue
                        valueText: current.humidityText
                        maximum: 100
                    }
                }
                Repeater {
                    model: current.fanGaugesInGaugeRow ? 2 : 0
                    delegate: fanGauge
                }
                Item { Layout.fillWidth: true; visible: !gaugeRow.spread }
            }

            // Row 12: the temperatures.
            VelTextFieldEnabled {
                Layout.fillWidth: true
                Layout.topMargin: 24
                text: App.text("temperature")
                font.weight: Font.Medium
                color: VelTheme.darkBlue
            }
            VelTemperatureChart {
                objectName: "temperatureChart"
                Layout.fillWidth: true
                Layout.preferredHeight: 290
                presenter: current
                labels: current.temperatureLabels
                temperatures: current.temperatureValues
                axisMinimum: current.axisMinimum
                axisMaximum: current.axisMaximum
                axisTicks: current.axisTicks
            }

            // Row 13: the fans, for experts in narrower windows.
            VelTextFieldEnabled {
                Layout.fillWidth: true
                Layout.topMargin: 16
                visible: current.fanGaugesInOwnRow
                text: App.text("rotationalSpeed")
                font.weight: Font.Medium
                color: VelTheme.darkBlue
            }
            RowLayout {
                objectName: "fanRow"
                Layout.fillWidth: true
                Layout.topMargin: 8
                visible: current.fanGaugesInOwnRow
                spacing: 12
                Repeater {
                    model: current.fanGaugesInOwnRow ? 2 : 0
                    delegate: fanGauge
                }
            }

            // Row 14: the controller's identity.
            Column {
                objectName: "identity"
                Layout.fillWidth: true
                Layout.topMargin: 24
                spacing: 2
                Repeater {
                    model: current.identityLines
                    delegate: Label {
                        required property string modelData
                        width: parent.width
                        textFormat: Text.PlainText
                        text: modelData
                        color: VelTheme.grey
                        font.pixelSize: VelTheme.smallSize
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }
                }
            }

            // Row 15: the last update; a click (or F5) reloads now.
            ItemDelegate {
                id: lastUpdate
                objectName: "lastUpdateRow"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 12
                padding: 10
                hoverEnabled: true
                contentItem: RowLayout {
                    spacing: 10
                    IconImage {
                        Layout.preferredWidth: 24
                        Layout.preferredHeight: 24
                        source: App.asset("assets/img/icons/update.svg")
                        sourceSize.width: 24
                        sourceSize.height: 24
                        color: VelTheme.darkBlue
                    }
                    Label {
                        textFormat: Text.PlainText
                        text: App.text("lastTimeUpdated") + "\n" + current.lastUpdateTime
                        color: VelTheme.text
                        font.pixelSize: VelTheme.smallSize
                        lineHeight: 1.1
                    }
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                VelToolTip {
                    text: "Jetzt aktualisieren (F5)"
                    visible: lastUpdate.hovered && PointerMotion.moved
                }
                onClicked: current.refreshNow()
            }

            // Row 16: room for the banners.
            Item {
                Layout.preferredHeight: page.bannerHeight + 72
            }
        }
    }

    // The banners of the unit, at the bottom, for a unit the app can read.
    MeasureSize {
        id: banners
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: current.hasUnit && current.isSupported && !ChangeProvider.isLoading
        onChange: size => page.bannerHeight = size.height
        VelBottomSheet {
            width: banners.width
        }
    }

    VelFloatingButton {
        objectName: "settingsButton"
        anchors.right: parent.right
        anchors.bottom: banners.visible ? banners.top : parent.bottom
        anchors.margins: 24
        visible: !ChangeProvider.isLoading
        enabled: current.hasUnit && current.isSupported
        iconName: "settings"
        tooltip: App.text("settings")
        onClicked: current.openSettings()
    }
}
