import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// The entry page: sign in or register.
VelPage {
    hasAppBar: false
    hasSideMenu: false

    VelSignInForm {
        anchors.fill: parent

        Item { Layout.preferredHeight: VelTheme.gap }
        VelPrimaryButton {
            objectName: "loginButton"
            text: App.text("login")
            focus: true
            onClicked: Navigator.push("/LoginPage")
        }
        VelPrimaryButton {
            objectName: "registerButton"
            text: App.text("register")
            onClicked: Navigator.push("/RegisterPage")
        }
    }
}
