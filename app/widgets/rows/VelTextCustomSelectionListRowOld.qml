import QtQuick
import Vel

// A setting chosen from a list: the label of the current value on the right; a click
// opens the picker with the offered entries, the current one preselected. "Übernehmen"
// sends the choice to `target` (a setting's stem, or "switchPointValue").
VelSettingRow {
    id: row

    property var choices: []   // [{ "label", "value" }]
    property int choiceIndex: 0
    // The preselected entry is the stored value (or, for an unused switch point, the value
    // it shows): "Übernehmen" of the unturned wheel sends it.
    property bool startIsStored: false
    property string target

    onActivated: App.openDialog("VelSelectionPickerDialog", {
        "title": row.label,
        "choices": row.choices,
        "index": row.choiceIndex,
        "startIsStored": row.startIsStored,
        "target": row.target
    })
}
