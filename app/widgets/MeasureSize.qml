import QtQuick

// Wraps its content and reports the content's size: change(size) is emitted after the
// frame in which the size became different from the one reported last (never while the
// layout is running), and not again while it stays the same.
Item {
    id: measure

    default property alias content: holder.data
    property size reportedSize: Qt.size(-1, -1)

    signal change(size newSize)

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    function report() {
        const current = Qt.size(holder.childrenRect.width, holder.childrenRect.height);
        if (current.width === reportedSize.width && current.height === reportedSize.height)
            return;
        reportedSize = current;
        change(current);
    }

    Item {
        id: holder
        anchors.fill: parent
        onChildrenRectChanged: Qt.callLater(measure.report)
    }
    Component.onCompleted: Qt.callLater(report)
}
