import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// A link of the information pages, as its presenter describes it (an infoLink): "pdf"
// opens the app's PDF page, "external" hands the address to the system (a failure is
// shown in a dialog), "none" does nothing.
AbstractButton {
    id: control

    property infoLink link
    // A list entry: an arrow in front and a light row highlight; otherwise an underlined
    // text link.
    property bool arrow: false
    property int fontSize: VelTheme.bodySize
    property int textAlignment: Text.AlignLeft

    readonly property string kind: link.kind

    text: link.text
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    padding: arrow ? 6 : 0
    leftPadding: arrow ? 4 : 0
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(implicitContentHeight + topPadding + bottomPadding, arrow ? 40 : 24)

    function openLink() {
        if (kind === "pdf")
            Navigator.push("WebViewPage", {"url": link.url, "title": link.title});
        else if (kind === "external")
            App.openExternalLink(link.url, link.failureText);
    }

    onClicked: openLink()
    Keys.onReturnPressed: openLink()
    Keys.onEnterPressed: openLink()

    contentItem: RowLayout {
        spacing: 8
        Image {
            visible: control.arrow
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            Layout.alignment: Qt.AlignVCenter
            source: App.asset("assets/img/icons/arrow_right.svg")
            sourceSize.width: 48
            sourceSize.height: 48
        }
        Label {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: control.text
            color: VelTheme.darkBlue
            font.pixelSize: control.fontSize
            font.underline: !control.arrow || control.hovered
            horizontalAlignment: control.textAlignment
            wrapMode: Text.Wrap
        }
    }

    background: Rectangle {
        radius: 4
        color: control.arrow && (control.hovered || control.visualFocus) ? VelTheme.lightGrey : "transparent"
        border.width: control.visualFocus ? 1 : 0
        border.color: VelTheme.lightBlue
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
