import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// Registration: e-mail and the password twice.
VelPage {
    id: page

    hasAppBar: false
    hasSideMenu: false
    blockBackWhileLoading: true

    function submit() {
        const valid = [email.validate(), password.validate(), confirmation.validate()].every(ok => ok); // qmllint disable type
        if (valid)
            ChangeProvider.account.submitRegistration(email.text, password.text, remember.checked);
    }

    VelSignInForm {
        anchors.fill: parent
        backArrow: true

        VelEmailFieldWithRoundedBorder {
            id: email
            objectName: "emailField"
            Layout.fillWidth: true
            input.focus: true
            onAccepted: password.input.forceActiveFocus()
        }
        VelPasswordFieldWithRoundBorder {
            id: password
            objectName: "passwordField"
            Layout.fillWidth: true
            compareWith: confirmation
            onAccepted: confirmation.input.forceActiveFocus()
        }
        VelPasswordFieldWithRoundBorder {
            id: confirmation
            objectName: "confirmationField"
            Layout.fillWidth: true
            label: "Passwort bestätigen"
            compareWith: password
            onAccepted: page.submit()
        }
        CheckBox {
            id: remember
            text: "Benutzerdaten speichern"
            checked: true
            Material.accent: VelTheme.darkBlue
        }
        VelPrimaryButton {
            objectName: "registerButton"
            text: App.text("register")
            onClicked: page.submit()
        }
    }
}
