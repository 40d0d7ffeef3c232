import QtQuick
import Vel

// The password field of the sign-in forms; with `compareWith` set, the other field's text
// must be equal.
VelTextInput {
    property var compareWith: null

    label: "Passwort"
    rounded: true
    password: true
    infoButton: true
    rule: text => Validators.roundedPassword(text, compareWith !== null, compareWith ? compareWith.text : "")
}
