import QtQuick
import QtQuick.Layouts
import Vel

// The picker of a number row: one wheel of whole numbers with the unit text.
VelPickerDialogFrame {
    id: dialog

    readonly property int minimum: argument.minimum !== undefined ? argument.minimum : 0
    readonly property int maximum: argument.maximum !== undefined ? argument.maximum : 0

    initialFocus: wheel
    accept: function() {
        const value = dialog.minimum + wheel.currentIndex;
        dialog.close();
        Pickers.applyPicked(argument.target, wheel.moved, value, argument.startIsStored === true);
    }

    VelWheel {
        id: wheel
        objectName: "pickerWheel"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 220
        labels: {
            const entries = [];
            for (let value = dialog.minimum; value <= dialog.maximum; ++value)
                entries.push(value + " " + dialog.argument.unitText);
            return entries;
        }
        startIndex: (dialog.argument.start !== undefined ? dialog.argument.start : dialog.minimum) - dialog.minimum
    }
}
