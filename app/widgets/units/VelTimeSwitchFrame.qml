import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// The body of the time switch pages: the loading display (with the progress of a change
// to several units), the no-data display, or the page's content in a centred column.
Item {
    id: frame

    property bool noData: false
    default property alias content: column.data

    VelLoadingWithTitle {
        anchors.fill: parent
        visible: ChangeProvider.isLoading
        text: ChangeProvider.loadingText

        VelCommandProgressList {
            width: parent.width
            visible: ChangeProvider.commands.showsCommandProgress
        }
    }

    VelNoData {
        anchors.fill: parent
        visible: !ChangeProvider.isLoading && frame.noData
    }

    // A change (a switch point saved or deleted, a day copied) reached every unit: say so
    // briefly. The page the copy returns to shows it too.
    Connections {
        target: ChangeProvider.commands.commandProgress
        function onChangeApplied() {
            notice.show();
        }
    }
    VelNotice {
        id: notice
        text: "Änderungen übernommen"
    }

    Flickable {
        anchors.fill: parent
        visible: !ChangeProvider.isLoading && !frame.noData
        contentHeight: column.implicitHeight + 2 * VelTheme.gap
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: VelTheme.columnWidth(parent.width)
            x: (parent.width - width) / 2
            y: VelTheme.gap
            spacing: 0
        }
    }
}
