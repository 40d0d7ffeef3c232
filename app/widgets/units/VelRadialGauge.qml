import QtQuick
import QtQuick.Controls.Material
import Vel

// A fan speed gauge: a 270-degree scale from 0 to 5000 shaded from white over light blue
// to dark blue, a needle that moves to the value with an ease animation of one second,
// and the speed with "rpm" under the centre.
Item {
    id: gauge

    property real value: 0
    readonly property real maximum: 5000
    // The needle's angle: -135 degrees at 0, +135 at the maximum.
    property real shownValue: Math.max(0, Math.min(value, maximum))

    implicitWidth: 175
    implicitHeight: 175

    Behavior on shownValue {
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

        Image {
            anchors.fill: parent
            source: App.asset("assets/img/gauges/rpm_scale.svg")
            sourceSize.width: dial.width * 2
            sourceSize.height: dial.height * 2
            smooth: true
        }
        // Scale numbers in thousands at the major ticks.
        Repeater {
            model: 6
            delegate: Text {
                required property int index
                readonly property real angle: (-135 + index * 54) * Math.PI / 180
                readonly property real radius: dial.width * 0.215
                x: dial.width / 2 + radius * Math.sin(angle) - width / 2
                y: dial.height / 2 - radius * Math.cos(angle) - height / 2
                textFormat: Text.PlainText
                text: index
                color: VelTheme.grey
                font.pixelSize: Math.max(9, dial.width * 0.065)
            }
        }
        Image {
            anchors.fill: parent
            source: App.asset("assets/img/gauges/rpm_needle.svg")
            sourceSize.width: dial.width * 2
            sourceSize.height: dial.height * 2
            smooth: true
            rotation: -135 + 270 * gauge.shownValue / gauge.maximum
            antialiasing: true
        }
        Text {
            objectName: "rpmText"
            anchors.horizontalCenter: parent.horizontalCenter
            y: dial.height * 0.72
            textFormat: Text.PlainText
            text: Math.round(gauge.value) + " rpm"
            color: VelTheme.grey
            font.pixelSize: Math.max(11, dial.width * 0.09)
            font.bold: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: dial.height * 0.845
            text: "× 1000"
            color: VelTheme.hintGrey
            font.pixelSize: Math.max(8, dial.width * 0.052)
        }
    }
}
