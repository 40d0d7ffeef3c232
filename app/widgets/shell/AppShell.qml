import QtQuick
import QtQuick.Controls.Material
import Vel

// The page stack as the user sees it: the pages of the Navigator in a StackView, and its
// dialog entries over them. The Navigator decides; this only draws what it holds.
Item {
    id: shell

    // The file in views/ of a route or page kind comes from the app's route table; a name
    // that is no route gives no file, and the page host shows its notice.
    function pageUrl(name) {
        return Qt.resolvedUrl("../../views/" + Routes.pageFile(name) + ".qml");
    }

    // Brings the StackView in line with the Navigator's pages: the pages both have in
    // common stay, the rest is popped and pushed.
    // Tooltips wait for a real mouse move after each change of the stack.
    readonly property var shownIn: Window.window
    onShownInChanged: PointerMotion.watch(shownIn)

    function sync() {
        PointerMotion.reset();
        const pages = Navigator.entries.filter(entry => !entry.isDialog); // qmllint disable type
        let keep = 0;
        while (keep < stack.depth && keep < pages.length
               && stack.get(keep, StackView.DontLoad).navEntry === pages[keep])
            ++keep;
        const pushes = pages.length - keep;
        if (keep < stack.depth) {
            const operation = pushes > 0 ? StackView.Immediate : StackView.PopTransition;
            if (keep === 0)
                stack.clear(operation);
            else
                stack.pop(stack.get(keep - 1, StackView.DontLoad), operation);
        }
        for (let i = keep; i < pages.length; ++i) {
            const animated = i === pages.length - 1 && stack.depth > 0;
            stack.push(pageHost, {"navEntry": pages[i], "source": pageUrl(pages[i].name)},
                       animated ? StackView.PushTransition : StackView.Immediate);
        }
        dialogs.model = Navigator.entries.filter((entry, index) => entry.isDialog
            && !Navigator.entries.slice(index + 1).some(above => !above.isDialog));
    }

    Component {
        id: pageHost
        PageHost {}
    }

    StackView {
        id: stack
        anchors.fill: parent
        focus: true
    }

    // Dialog entries above the topmost page, bottom first.
    Repeater {
        id: dialogs
        delegate: VelDialogHost {
            required property var modelData
            required property int index
            anchors.fill: parent
            entry: modelData
            z: 10 + index
        }
    }

    Connections {
        target: Navigator
        // After the change has run its course: pages that navigate while they are being
        // created must not re-enter the StackView's push.
        function onStackChanged() { Qt.callLater(shell.sync) } // qmllint disable type
    }

    // The system back action: Escape, the keyboard's back key and the mouse's back
    // button go through the same guard as the app bar's back button.
    Shortcut {
        sequences: [StandardKey.Back, "Esc"]
        onActivated: Navigator.maybePop()
    }
    TapHandler {
        acceptedButtons: Qt.BackButton
        onTapped: Navigator.maybePop()
    }

    Component.onCompleted: sync()
}
