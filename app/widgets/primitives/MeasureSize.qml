import QtQuick

// Wraps one piece and reports its size whenever it changes, after the frame in which it
// changed (never during layout). The unit pages keep their content clear of the banners
// with it.
Item {
    id: measure

    default property alias content: holder.data
    // The new size, once per change (handled as onChange).
    signal change(size newSize)
    property size reportedSize: Qt.size(-1, -1)

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    function check() {
        const now = Qt.size(holder.childrenRect.width, holder.childrenRect.height);
        if (now.width === reportedSize.width && now.height === reportedSize.height)
            return;
        reportedSize = now;
        change(now);
    }

    Item {
        id: holder
        anchors.fill: parent
        onChildrenRectChanged: Qt.callLater(measure.check) // qmllint disable type
    }
    Component.onCompleted: Qt.callLater(check) // qmllint disable type
}
