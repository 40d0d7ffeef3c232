import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// Changes the signed-in user's password.
VelPage {
    id: page

    title: "Passwort ändern"
    blockBackWhileLoading: true

    function submit() {
        const valid = [current.validate(), fresh.validate()].every(ok => ok); // qmllint disable type
        if (!valid)
            return;
        ChangeProvider.account.submitPasswordChange(current.text, fresh.text);
    }

    // The flow empties the fields after a successful change, before its dialog shows.
    Connections {
        target: ChangeProvider.account
        function onPasswordChangeSucceeded() {
            page.forceActiveFocus();
            current.text = "";
            fresh.text = "";
        }
    }

    VelLoadingWithTitle {
        anchors.fill: parent
        visible: ChangeProvider.isLoading
        text: ChangeProvider.loadingText
    }

    ColumnLayout {
        visible: !ChangeProvider.isLoading
        width: Math.min(parent.width - 2 * VelTheme.pageMargin, VelTheme.formWidth)
        x: (parent.width - width) / 2
        y: VelTheme.pageMargin
        spacing: 18

        VelPasswordField {
            id: current
            objectName: "currentPasswordField"
            Layout.fillWidth: true
            label: "Aktuelles Passwort"
            input.focus: true
            onAccepted: fresh.input.forceActiveFocus()
        }
        VelPasswordField {
            id: fresh
            objectName: "newPasswordField"
            Layout.fillWidth: true
            label: "Neues Passwort"
            showInfo: true
            onAccepted: page.submit()
        }
        VelPrimaryButton {
            objectName: "changePasswordButton"
            text: "Änderungen übernehmen"
            onClicked: page.submit()
        }
    }
}
