import QtQuick
import Vel

// What a password must contain.
VelDialogFrame {

    title: "Passwortkriterien"
    text: "Das Passwort muss mindestens 8 Zeichen lang sein, aus Groß- und Kleinbuchstaben sowie Sonderzeichen (!@#$&*~) und Zahlen bestehen."
    buttons: [{ "caption": App.text("ok"), "action": () => Navigator.remove(navEntry) }]
}
