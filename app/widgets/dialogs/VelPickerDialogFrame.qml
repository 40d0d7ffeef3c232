import QtQuick
import Vel

// The frame of the pickers of the setting rows: title, content, "Abbrechen" and
// "Übernehmen". Escape and the back action cancel, Enter takes the choice.
VelDialogFrame {
    id: dialog

    // What the row opened the dialog with (the argument of App.openDialog).
    readonly property var argument: navEntry && navEntry.model && navEntry.model.argument !== undefined
                                    ? navEntry.model.argument : ({})

    // Runs when "Übernehmen" is pressed.
    property var accept: function() {}
    // The item that takes the keyboard when the dialog opens (the wheel, the input).
    property Item initialFocus: null

    // Set once the dialog closed: a second Enter or click does nothing.
    property bool finished: false

    function close() {
        finished = true;
        if (navEntry && navEntry.onStack)
            Navigator.remove(navEntry);
    }

    title: argument.title !== undefined ? String(argument.title).replace(/:\s*$/, "") : ""
    buttons: [
        { "caption": App.text("cancel"), "action": () => dialog.close() },
        { "caption": App.text("assume"), "action": () => { if (!dialog.finished) dialog.accept(); } }
    ]
    Component.onCompleted: {
        if (navEntry)
            navEntry.backAllowed = true;
        // After the frame took the keyboard for itself.
        Qt.callLater(() => { if (dialog.initialFocus) dialog.initialFocus.forceActiveFocus(); });
    }
}
