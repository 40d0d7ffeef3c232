import QtQuick
import Vel

// A text setting (the unit's name, the service contact): the stored text on the right; a
// click opens the "Ändern" dialog with a checked input. The row always shows what the
// unit holds: text typed into a dialog that was cancelled or whose change failed is not
// shown as if it were saved.
VelSettingRow {
    id: row

    property string inputLabel
    property int maxLength: 32767
    property bool specialCharactersAllowed: true
    property string target

    onActivated: App.openDialog("VelTextChangeDialog", {
        "text": row.valueText,
        "inputLabel": row.inputLabel,
        "maxLength": row.maxLength,
        "specialCharactersAllowed": row.specialCharactersAllowed,
        "target": row.target
    })
}
