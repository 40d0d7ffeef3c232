import QtQuick
import Vel

// The six-digit code of the password reset: digits only.
VelTextInput {
    label: App.text("token")
    rounded: true
    digitsOnly: true
    inputMethodHints: Qt.ImhDigitsOnly
    rule: text => Validators.resetToken(text)
}
