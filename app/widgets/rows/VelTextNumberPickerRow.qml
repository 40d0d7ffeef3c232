import QtQuick
import Vel

// A whole-number setting: value and unit on the right; a click opens a wheel from the
// minimum to the maximum, started at `wheelStart`. "Übernehmen" sends the number to the
// setting `target`, unless the wheel was left where it started.
VelSettingRow {
    id: row

    property string unitText
    property int minimum: 0
    property int maximum: 0
    property int wheelStart: minimum
    // The wheel starts at the stored value itself: the unturned wheel sends it.
    property bool startIsStored: false
    property string target

    onActivated: App.openDialog("VelNumberPickerDialog", {
        "title": row.label,
        "unitText": row.unitText,
        "minimum": row.minimum,
        "maximum": row.maximum,
        "start": row.wheelStart,
        "startIsStored": row.startIsStored,
        "target": row.target
    })
}
