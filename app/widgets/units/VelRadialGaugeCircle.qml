import QtQuick
import QtQuick.Controls.Material
import Vel

// A full-circle gauge: a bar from 0 to the value on a scale from 0 to the maximum, shaded
// from dark to light blue and moving with an ease animation of one second; in the centre
// a picture and the value with its unit.
Item {
    id: gauge

    property real value: 0
    property real maximum: 100
    property string unitText
    property string valueText: value + " " + unitText
    property string picture

    readonly property real fraction: maximum > 0 ? Math.max(0, Math.min(value / maximum, 1)) : 0
    property real shownFraction: fraction

    implicitWidth: 170
    implicitHeight: 170

    Behavior on shownFraction {
        NumberAnimation {
            duration: 1000
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.25, 0.1, 0.25, 1.0, 1.0, 1.0]
        }
    }

    Item {
        id: dial
        width: Math.min(gauge.width, gauge.height)
        height: width
        anchors.centerIn: parent

        readonly property real scaleFactor: width / 170

        Image {
            anchors.fill: parent
            source: App.asset("assets/img/gauges/circle_track.svg")
            sourceSize.width: dial.width * 2
            sourceSize.height: dial.height * 2
        }

        // The bar: a ring segment from the top, clockwise, over the track's ring.
        VelRingArc {
            objectName: "gaugeBar"
            anchors.fill: parent
            anchors.margins: 9 * dial.scaleFactor
            thickness: 12 * dial.scaleFactor
            fraction: gauge.shownFraction
            startColor: VelTheme.darkBlue
            endColor: VelTheme.lightBlue
        }

        Column {
            anchors.centerIn: parent
            spacing: 2 * dial.scaleFactor
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                height: 60 * dial.scaleFactor
                width: height
                fillMode: Image.PreserveAspectFit
                source: gauge.picture !== "" ? App.asset(gauge.picture) : ""
                sourceSize.width: width * 2
                sourceSize.height: height * 2
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                text: gauge.valueText
                color: VelTheme.grey
                font.pixelSize: Math.max(11, 16 * dial.scaleFactor)
                font.bold: true
            }
        }
    }
}
