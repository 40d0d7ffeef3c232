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
            id: banner
            required property statusBanner modelData
            objectName: "banner_" + banner.modelData.kind
            Layout.fillWidth: true
            text: banner.modelData.text
            route: banner.modelData.route
        }
    }
}
