import QtQuick
import Vel

// A setting chosen from a list: the label of the current value on the right; a click
// opens the picker with the offered entries, the current one preselected. "Übernehmen"
// sends the choice to `target` (a setting's stem, or "switchPointValue").
VelSettingRow {
    id: row

    property var choices: []   // [{ "label", "value" }]
    property int choiceIndex: 0
    property string target

    onActivated: App.openDialog("VelSelectionPickerDialog", {
        "title": row.label,
        "choices": row.choices,
        "index": row.choiceIndex,
        "target": row.target
    })
}
