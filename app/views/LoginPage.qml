import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// The sign-in form. The remembered account fills it in when it allowed that.
VelPage {
    id: page

    hasAppBar: false
    hasSideMenu: false

    function submit() {
        const valid = [email.validate(), password.validate()].every(ok => ok); // qmllint disable type
        if (!valid)
            return;
        ChangeProvider.account.login(email.text, password.text, remember.checked);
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
            onAccepted: page.submit()
        }
        Label {
            objectName: "resetPasswordLink"
            Layout.alignment: Qt.AlignRight
            text: "Passwort vergessen?"
            color: VelTheme.darkBlue
            font.pixelSize: VelTheme.smallSize
            font.underline: true
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: App.openDialog("VelAlertResetPassword")
            }
        }
        CheckBox {
            id: remember
            objectName: "rememberBox"
            text: "Benutzerdaten speichern"
            checked: true
            Material.accent: VelTheme.darkBlue
        }
        VelPrimaryButton {
            objectName: "loginButton"
            text: App.text("login")
            onClicked: page.submit()
        }
    }

    Component.onCompleted: {
        const remembered = ChangeProvider.account.rememberedAccount();
        if (remembered && remembered.email) {
            email.text = remembered.email;
            password.text = remembered.password;
        }
    }
}
