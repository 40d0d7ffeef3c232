import QtQuick
import Vel

// A labelled form input with a maximum length and, optionally, plain characters only.
VelTextInput {
    property int maximum: 32767
    property bool specialCharactersAllowed: true

    rule: text => Validators.inputField(text, maximum, specialCharactersAllowed)
}
