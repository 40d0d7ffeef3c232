import QtQuick
import QtQuick.Layouts
import Vel

// The red status banners at the bottom of the unit pages, for the current unit: not up
// to date, filter message, device error, each only when it applies; nothing while a
// multi-selection runs.
ColumnLayout {
    id: sheet

    spacing: 1

    UnitStatusPresenter { id: status }

    Repeater {
        model: status.banners
        delegate: VelStatusBanner {
            required property var modelData
            objectName: "banner_" + modelData.kind
            Layout.fillWidth: true
            text: modelData.text
            route: modelData.route
        }
    }
}
