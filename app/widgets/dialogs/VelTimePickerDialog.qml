import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// The picker of the time row: hours and minutes, separated by a colon.
VelPickerDialogFrame {
    id: dialog

    function twoDigits(count) {
        const entries = [];
        for (let i = 0; i < count; ++i)
            entries.push(i < 10 ? "0" + i : String(i));
        return entries;
    }

    initialFocus: hours
    accept: function() {
        const hour = hours.currentIndex;
        const minute = minutes.currentIndex;
        dialog.close();
        Pickers.applyTime(hour, minute);
    }

    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        spacing: 12
        VelWheel {
            id: hours
            objectName: "hourWheel"
            Layout.preferredWidth: 90
            wrap: true
            labels: dialog.twoDigits(24)
            startIndex: dialog.argument.hour !== undefined ? dialog.argument.hour : 0
        }
        Label {
            text: ":"
            color: VelTheme.darkBlue
            font.pixelSize: 24
            font.bold: true
        }
        VelWheel {
            id: minutes
            objectName: "minuteWheel"
            Layout.preferredWidth: 90
            wrap: true
            labels: dialog.twoDigits(60)
            startIndex: dialog.argument.minute !== undefined ? dialog.argument.minute : 0
        }
        Label {
            text: "Uhr"
            color: VelTheme.grey
            font.pixelSize: VelTheme.bodySize
        }
    }
}
