import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// A time program could not be loaded: the reason (when there is one) and what may help.
// Only its button closes it.
VelDialogFrame {
    id: dialog


    title: "Fehler beim Laden des Zeitprogramms"
    text: navEntry && navEntry.model && navEntry.model.argument !== undefined ? String(navEntry.model.argument) : ""
    buttons: [{ "caption": App.text("ok"), "action": () => Navigator.remove(dialog.navEntry) }]

    Label {
        Layout.fillWidth: true
        text: "Möglicherweise kann der Fehler behoben, werden wenn das Lüftungsgerät für kurze Zeit stromlos gemacht wird."
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: VelTheme.grey
        font.pixelSize: VelTheme.dialogTextSize
    }
}
