import QtQuick
import QtQuick.Layouts
import Vel

// The picker of a selection row: one wheel with the offered labels.
VelPickerDialogFrame {
    id: dialog

    readonly property var choices: argument.choices !== undefined ? argument.choices : []

    initialFocus: wheel
    accept: function() {
        const picked = choices[wheel.currentIndex];
        dialog.close();
        if (picked !== undefined)
            Pickers.applyPicked(argument.target, wheel.moved, picked.value, argument.startIsStored === true);
    }

    VelWheel {
        id: wheel
        objectName: "pickerWheel"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: Math.min(dialog.cardWidth - 40, 340)
        labels: dialog.choices.map(choice => choice.label)
        startIndex: dialog.argument.index !== undefined ? dialog.argument.index : 0
    }
}
