import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// Asks for the e-mail address to which the reset code is sent.
VelDialogFrame {
    id: dialog


    function confirm() {
        if (email.validate())
            ChangeProvider.account.requestResetCode(email.text);
    }

    title: "Passwort zurücksetzen?"
    text: "Wenn Sie mit Ok bestätigen, wird Ihnen ein Authentifizierungscode auf Ihre E-Mail Adresse gesendet, mit dem Sie das Passwort zurücksetzen können."
    buttons: [
        { "caption": App.text("cancel"), "action": () => Navigator.remove(dialog.navEntry) },
        { "caption": App.text("ok"), "action": () => dialog.confirm() }
    ]

    VelEmailFieldWithRoundedBorder {
        id: email
        objectName: "resetEmailField"
        Layout.fillWidth: true
        input.focus: true
    }
}
