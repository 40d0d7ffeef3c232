import QtQuick
import QtCharts
import Vel

// The temperatures as columns: one per measuring point, each labelled with its value and
// shaded from light blue at its foot to red at its top; the value axis reads "21°C".
// Category labels turn by 45 degrees when they would run into each other.
ChartView {
    id: chart

    property var labels: []
    property var temperatures: []
    property real axisMinimum: 0
    property real axisMaximum: 30
    // [{ "value", "label" }]: where the value axis is labelled, and how.
    property var axisTicks: []
    // The presenter that decides on colliding labels and shades the columns.
    property var presenter

    // The axis keeps some room on both sides of a category label and cuts a label that
    // does not fit in what is left, so a label counts with that room.
    readonly property real categoryLabelRoom: 24
    readonly property bool labelsTurned: presenter
        ? presenter.categoryLabelsCollide(labels.map(label => metrics.advanceWidth(label) + categoryLabelRoom),
                                          plotArea.width)
        : false

    antialiasing: true
    legend.visible: false
    backgroundColor: "transparent"
    backgroundRoundness: 0
    margins.top: 8
    margins.bottom: 4
    margins.left: 4
    margins.right: 8
    animationOptions: ChartView.NoAnimation

    function applyTicks() {
        const wanted = axisTicks.map(tick => tick.label);
        const present = Array.from(valueAxis.categoriesLabels); // a copy: removing changes it
        if (JSON.stringify(wanted) === JSON.stringify(present))
            return;
        for (const label of present)
            valueAxis.remove(label);
        for (const tick of axisTicks)
            valueAxis.append(tick.label, tick.value);
    }
    // The labels the value axis shows now.
    function axisLabels() {
        return Array.from(valueAxis.categoriesLabels);
    }
    onAxisTicksChanged: applyTicks()
    Component.onCompleted: applyTicks()

    FontMetrics {
        id: metrics
        font: categories.labelsFont
    }

    BarSeries {
        id: series
        // At most about 110 pixels per column, so that a chart of two columns stays slim.
        barWidth: Math.min(0.55, 110 * Math.max(1, chart.labels.length) / Math.max(1, chart.plotArea.width))
        labelsVisible: true
        labelsPosition: AbstractBarSeries.LabelsOutsideEnd
        labelsFormat: "@value°C"
        axisX: BarCategoryAxis {
            id: categories
            categories: chart.labels
            labelsColor: VelTheme.text
            labelsFont.pixelSize: 13
            labelsAngle: chart.labelsTurned ? -45 : 0
            gridVisible: false
            lineVisible: true
            color: VelTheme.divider
        }
        // Labels such as "25°C" at the given values (a value axis formats its labels with
        // printf, which garbles the degree sign).
        axisY: CategoryAxis {
            id: valueAxis
            min: chart.axisMinimum
            max: chart.axisMaximum
            startValue: chart.axisMinimum - 0.001
            labelsPosition: CategoryAxis.AxisLabelsPositionOnValue
            labelsColor: VelTheme.grey
            labelsFont.pixelSize: 12
            gridLineColor: VelTheme.divider
            lineVisible: false
            minorGridVisible: false
        }
        BarSet {
            id: set
            values: chart.temperatures
            labelColor: VelTheme.text
            labelFont.pixelSize: 12
            labelFont.bold: true
            Component.onCompleted: if (chart.presenter) chart.presenter.shadeColumns(set)
        }
    }
}
