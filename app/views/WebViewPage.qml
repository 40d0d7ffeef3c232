import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
// qmllint disable import
import QtQuick.Pdf
// qmllint enable import
import Vel

// A PDF document of the web site, opened over the current page with its address and
// title ({"url", "title"}): downloaded with progress, then shown. Ctrl + mouse wheel
// zooms in steps of 0.1; without Ctrl the wheel scrolls.
VelPage {
    id: page
    objectName: "webViewPage"

    readonly property var argument: navEntry && navEntry.argument ? navEntry.argument : ({})
    // True once the first page of the document is drawn.
    readonly property bool firstPageShown: viewerFrame.visible && viewer.currentPageRenderingStatus === Image.Ready
    readonly property bool documentFailed: download.status === PdfDownload.Failed
    // Set when the page leaves the stack: the document is closed, no failure to report.
    property bool closing: false

    title: argument.title || ""

    PdfDownload {
        id: download
        objectName: "pdfDownload"
        url: page.argument.url || ""
    }

    PdfZoomControl {
        id: zoom
        objectName: "pdfZoom"
        onZoomChanged: {
            if (viewer.renderScale !== zoom.zoom)
                zoomCommit.restart();
            zoomBadge.show();
        }
    }

    // The viewer draws its pages anew for every zoom level, which takes a moment: while
    // the wheel turns, the drawn pages are only scaled, and the viewer takes the new
    // zoom once the wheel rests.
    Timer {
        id: zoomCommit
        interval: 120
        onTriggered: viewer.renderScale = zoom.zoom
    }

    // Opens the downloaded file; it is given no address before, so no early failure of
    // an empty one can be taken for the document's.
    PdfDocument {
        id: pdf
        objectName: "pdfDocument"
        onStatusChanged: {
            if (pdf.status === PdfDocument.Error && !page.closing && pdf.source.toString() !== "" // qmllint disable type
                    && download.status === PdfDownload.Ready)
                Qt.callLater(download.reportUnreadable);
        }
    }
    Connections {
        target: download
        function onStatusChanged() {
            if (download.status === PdfDownload.Ready)
                pdf.source = download.localFile;
        }
    }

    Rectangle {
        anchors.fill: parent
        color: VelTheme.lightGrey
    }

    Item {
        id: viewerFrame
        anchors.fill: parent
        clip: true
        visible: download.status === PdfDownload.Ready && pdf.status === PdfDocument.Ready

        PdfMultiPageView {
            id: viewer
            objectName: "pdfViewer"
            anchors.fill: parent
            document: pdf
            // The preview of a zoom the viewer has not taken yet.
            scale: zoom.zoom / renderScale
            // The viewer changes its zoom itself as well (pinch, new document).
            onRenderScaleChanged: {
                zoomCommit.stop();
                zoom.zoom = renderScale;
            }
        }
    }

    // Ctrl + wheel zooms; any other wheel turn goes on to the viewer below, which scrolls.
    MouseArea {
        anchors.fill: viewerFrame
        enabled: viewerFrame.visible
        acceptedButtons: Qt.NoButton
        onWheel: wheel => wheel.accepted = zoom.wheel(wheel.angleDelta.y, wheel.modifiers)
    }

    Keys.onPressed: event => {
        zoom.keyPressed(event.key, event.modifiers);
        event.accepted = false;
    }
    Keys.onReleased: event => {
        zoom.keyReleased();
        event.accepted = false;
    }
    onActiveFocusChanged: {
        if (!activeFocus)
            zoom.keyReleased();
    }

    // The zoom level, shown for a moment after each change.
    Label {
        id: zoomBadge
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        padding: 8
        leftPadding: 12
        rightPadding: 12
        opacity: 0
        textFormat: Text.PlainText
        text: Math.round(zoom.zoom * 100) + " %"
        color: VelTheme.white
        font.pixelSize: VelTheme.smallSize
        background: Rectangle {
            radius: VelTheme.cardRadius
            color: VelTheme.overlay
        }
        function show() {
            opacity = 1;
            hideTimer.restart();
        }
        Behavior on opacity { NumberAnimation { duration: VelTheme.animationMs } }
        Timer {
            id: hideTimer
            interval: 1200
            onTriggered: zoomBadge.opacity = 0
        }
    }

    // Download (and opening) in progress.
    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * VelTheme.pageMargin, 420)
        visible: download.status === PdfDownload.Loading
                 || (download.status === PdfDownload.Ready && pdf.status !== PdfDocument.Ready)
        spacing: 12
        Label {
            Layout.fillWidth: true
            text: "Dokument wird geladen..."
            color: VelTheme.darkBlue
            font.pixelSize: VelTheme.bodySize
            horizontalAlignment: Text.AlignHCenter
        }
        ProgressBar {
            Layout.fillWidth: true
            from: 0
            to: 1
            value: Math.max(0, download.progress)
            indeterminate: download.progress < 0
            Material.accent: VelTheme.darkBlue
        }
        Label {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: download.bytesTotal > 0 // qmllint disable type
                  ? page.megabytes(download.bytesReceived) + " von " + page.megabytes(download.bytesTotal) + " MB"
                  : page.megabytes(download.bytesReceived) + " MB"
            color: VelTheme.grey
            font.pixelSize: VelTheme.smallSize
            horizontalAlignment: Text.AlignHCenter
        }
    }

    // The document cannot be shown: what happened and a way to try again.
    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * VelTheme.pageMargin, 520)
        visible: page.documentFailed
        spacing: 12
        Image {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 56
            Layout.preferredHeight: 56
            source: App.asset("assets/img/icons/warning_red.svg")
            sourceSize.width: 112
            sourceSize.height: 112
        }
        Label {
            Layout.fillWidth: true
            text: "Das Dokument kann nicht angezeigt werden."
            color: VelTheme.red
            font.pixelSize: VelTheme.titleSize
            font.weight: Font.Medium
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: download.errorText
            color: VelTheme.text
            font.pixelSize: VelTheme.bodySize
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        VelPrimaryButton {
            Layout.fillWidth: false
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            text: "Erneut versuchen"
            onClicked: download.retry()
        }
    }

    function megabytes(bytes) {
        return (bytes / (1024 * 1024)).toLocaleString(Qt.locale("de_DE"), "f", 1);
    }

    // The keyboard belongs to the page once its first frame is on screen.
    property bool focusTaken: false
    Connections {
        target: page.Window.window
        enabled: !page.focusTaken
        function onFrameSwapped() {
            page.focusTaken = true;
            page.forceActiveFocus();
        }
    }

    // Closing the page closes the document before its file goes away with the download.
    Connections {
        target: page.navEntry
        ignoreUnknownSignals: true
        function onRemovedFromStack() {
            page.closing = true;
            pdf.source = "";
        }
    }
}
