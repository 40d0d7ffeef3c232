import QtQuick
import Vel

// The e-mail field of the sign-in forms.
VelTextInput {
    label: "E-Mail"
    rounded: true
    inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
    rule: text => Validators.email(text)
}
