import QtQuick
import Vel

// The underlined password field of the profile pages.
VelTextInput {
    property bool showInfo: false

    label: "Passwort"
    password: true
    infoButton: showInfo
    rule: text => Validators.underlinedPassword(text)
}
