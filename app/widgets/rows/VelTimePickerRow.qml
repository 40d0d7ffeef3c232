import QtQuick
import Vel

// The start time of the selected switch point: "06:30 Uhr" on the right; a click opens
// two wheels (hours, minutes). "Übernehmen" sends the picked time.
VelSettingRow {
    id: row

    property int hour: 0
    property int minute: 0

    valueText: Pickers.timeText(hour, minute)
    onActivated: App.openDialog("VelTimePickerDialog", {"title": row.label, "hour": row.hour, "minute": row.minute})
}
