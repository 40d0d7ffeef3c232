import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// Sets a new password with the code that was sent by e-mail.
VelPage {
    id: page

    hasAppBar: false
    hasSideMenu: false
    blockBackWhileLoading: true

    function submit() {
        const valid = [email.validate(), code.validate(), password.validate()].every(ok => ok); // qmllint disable type
        if (valid)
            ChangeProvider.account.submitPasswordReset(email.text, code.text, password.text);
    }

    VelSignInForm {
        anchors.fill: parent

        VelEmailFieldWithRoundedBorder {
            id: email
            objectName: "emailField"
            Layout.fillWidth: true
            text: page.navEntry && page.navEntry.argument ? page.navEntry.argument : ""
        }
        VelInputFieldResetPasswordToken {
            id: code
            objectName: "codeField"
            Layout.fillWidth: true
            input.focus: true
            onAccepted: password.input.forceActiveFocus()
        }
        VelPasswordFieldWithRoundBorder {
            id: password
            objectName: "passwordField"
            Layout.fillWidth: true
            label: "Neues Passwort"
            onAccepted: page.submit()
        }
        VelPrimaryButton {
            objectName: "resetButton"
            text: App.text("resetPassword")
            onClicked: page.submit()
        }
    }
}
