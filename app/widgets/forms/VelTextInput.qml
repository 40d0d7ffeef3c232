import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vel

// A labelled single-line input with its validation message under it. The rounded look is
// the sign-in forms', the underlined one the other forms'. validate() runs the rule and
// shows its message; it gives true when the text is fine.
ColumnLayout {
    id: field

    property alias text: input.text
    property string label
    property bool rounded: false
    property bool password: false
    property bool infoButton: false
    property bool digitsOnly: false
    property int maximumLength: 32767
    property int inputMethodHints: Qt.ImhNone
    // The rule: text -> message ("" when fine).
    property var rule: text => ""
    property string errorText
    property bool revealed: false
    property alias input: input

    signal accepted()

    function validate() {
        errorText = rule(input.text); // qmllint disable type
        return errorText === "";
    }

    spacing: 2

    // The label stays readable above the field once something is typed. Its line is
    // kept while it is hidden: the form does not jump when it appears.
    Label {
        Layout.leftMargin: field.rounded ? 14 : 0
        textFormat: Text.PlainText
        text: field.label
        opacity: input.text !== "" ? 1 : 0
        color: input.activeFocus ? VelTheme.darkBlue : VelTheme.grey
        font.pixelSize: 12
    }

    TextField {
        id: input
        Layout.fillWidth: true
        placeholderText: field.label
        echoMode: field.password && !field.revealed ? TextInput.Password : TextInput.Normal
        inputMethodHints: field.inputMethodHints | (field.password ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText : 0)
        maximumLength: field.maximumLength
        validator: field.digitsOnly ? digits : null
        font.pixelSize: VelTheme.dialogTextSize
        selectByMouse: true
        selectionColor: VelTheme.selection
        selectedTextColor: VelTheme.text
        rightPadding: (field.password ? 40 : 0) + (field.infoButton ? 40 : 0) + 12
        leftPadding: field.rounded ? 14 : 0
        Material.accent: VelTheme.darkBlue
        onAccepted: field.accepted()
        onTextEdited: if (field.errorText !== "") field.validate()

        background: Loader {
            sourceComponent: field.rounded ? roundedBackground : underlineBackground
        }
        // The underlined look: dark blue while focused, red with a message.
        Component {
            id: underlineBackground
            Item {
                implicitHeight: 40
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 4
                    height: field.input.activeFocus ? 2 : 1
                    color: field.errorText !== "" ? VelTheme.red
                           : input.activeFocus ? VelTheme.darkBlue : VelTheme.grey
                }
            }
        }
        Component {
            id: roundedBackground
            Rectangle {
                implicitHeight: 48
                radius: VelTheme.boxRadius
                color: Qt.rgba(1, 1, 1, 0.92)
                border.width: field.input.activeFocus ? 2 : 1
                border.color: field.errorText !== "" ? VelTheme.red
                              : input.activeFocus ? VelTheme.darkBlue : VelTheme.grey
            }
        }

        RowLayout {
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0
            ToolButton {
                visible: field.password
                focusPolicy: Qt.NoFocus
                icon.source: App.asset(field.revealed ? "assets/img/icons/visibility_off.svg"
                                                      : "assets/img/icons/visibility.svg")
                icon.color: VelTheme.grey
                ToolTip.visible: hovered && PointerMotion.moved
                ToolTip.text: field.revealed ? "Passwort verbergen" : "Passwort anzeigen"
                onClicked: field.revealed = !field.revealed
            }
            ToolButton {
                visible: field.infoButton
                focusPolicy: Qt.NoFocus
                icon.source: App.asset("assets/img/icons/info.svg")
                icon.color: VelTheme.darkBlue
                ToolTip.visible: hovered && PointerMotion.moved
                ToolTip.text: "Passwortkriterien"
                onClicked: App.openDialog("VelPasswordCriteriaDialog")
            }
        }
    }

    RegularExpressionValidator {
        id: digits
        regularExpression: /[0-9]*/
    }

    Label {
        Layout.fillWidth: true
        Layout.leftMargin: field.rounded ? 14 : 0
        visible: field.errorText !== ""
        textFormat: Text.PlainText
        text: field.errorText
        color: VelTheme.red
        font.pixelSize: 12
        wrapMode: Text.Wrap
        maximumLineCount: 5
    }
}
