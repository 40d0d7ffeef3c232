import QtQuick
import QtQuick.Layouts
import Vel

// The "Ändern" dialog of a text row: a checked input; "Übernehmen" sends the text when
// it is valid.
VelPickerDialogFrame {
    id: dialog

    title: "Ändern"
    initialFocus: field.input
    accept: function() {
        if (!field.validate())
            return;
        const text = field.text;
        dialog.close();
        Pickers.applyText(argument.target, text);
    }

    VelInputField {
        id: field
        objectName: "textChangeField"
        Layout.fillWidth: true
        label: dialog.argument.inputLabel !== undefined ? dialog.argument.inputLabel : ""
        maximum: dialog.argument.maxLength !== undefined ? dialog.argument.maxLength : 32767
        specialCharactersAllowed: dialog.argument.specialCharactersAllowed !== false
        text: dialog.argument.text !== undefined ? dialog.argument.text : ""
        Component.onCompleted: input.selectAll()
        onAccepted: dialog.pressDefault()
    }
}
