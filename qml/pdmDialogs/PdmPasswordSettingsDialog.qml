import QtQuick 2.15
import OKIRO 1.0

// The module's settings password: set a new one (typed twice), or give the
// one a locked module asks for. The dialog keeps nothing itself: OK closes it
// and hands the first field and the mode to the kernel, which takes the
// password only from a connected module and reports a refusal itself.
BasicDialog {
    id: pdmPasswordSettingsDialog
    objectName: "pdmPasswordSettingsDialog"

    // True: a new password is set; false: the password is asked for.
    property bool isSetPassword: false

    property alias passwordField: passwordField
    property alias passwordRepeatField: passwordRepeatField

    isModal: true
    fullScreen: false
    showDialogButtons: true
    backgroundItemWidth: 700 * scaleX
    backgroundItemHeight: (isSetPassword ? 400 : 350) * scaleX
    backgroundItem.radius: 10 * scaleX

    dialogTitle.text: isSetPassword ? "Установить парольную защиту на доступ к настройкам?"
                                    : "Введите пароль, чтобы получить доступ к настройкам"
    dialogText.text: isSetPassword ? "введите пароль дважды" : "введите пароль"
    dialogText.font.pixelSize: dialogTitle.font.pixelSize

    saveButton.text: "ОК"
    // Three characters at least; when set, both fields alike.
    saveButton.enabled: isSetPassword
                        ? passwordField.length >= 3 && passwordRepeatField.length >= 3
                          && passwordField.text === passwordRepeatField.text
                        : passwordField.length >= 3
    // The frame has closed the dialog already.
    saveButton.onClicked: oKiroKernel.setPdmPasswordSettings(passwordField.text, isSetPassword)

    // Return and Enter, in a field or anywhere in the dialog, are OK once OK
    // takes the password.
    function pressOk() {
        if (saveButton.visible && saveButton.enabled)
            saveButton.clicked()
    }
    Keys.onReturnPressed: pressOk()
    Keys.onEnterPressed: pressOk()

    // The dialog is there to type: it opens with the focus in its first
    // field, so that nothing typed at once is lost.
    Component.onCompleted: passwordField.forceActiveFocus()

    // Latin letters, digits and the underscore, over the whole text.
    RegularExpressionValidator {
        id: passValidator
        regularExpression: /^[a-zA-Z0-9_]+/
    }

    Column {
        objectName: "passwordFields"
        parent: pdmPasswordSettingsDialog.backgroundItem
        // Midway between the text and the buttons, which lie in the same
        // body.
        readonly property real textBottom: pdmPasswordSettingsDialog.dialogText.y
                                           + pdmPasswordSettingsDialog.dialogText.height
        y: textBottom + (pdmPasswordSettingsDialog.saveButton.y - textBottom - height) / 2
        x: (pdmPasswordSettingsDialog.backgroundItem.width - width) / 2
        spacing: 20 * scaleX

        MyTextField {
            id: passwordField
            objectName: "passwordField"
            width: 400 * scaleX
            echoMode: TextInput.Password
            maximumLength: 30
            validator: passValidator
            color: acceptableInput ? "black" : "red"
        }

        MyTextField {
            id: passwordRepeatField
            objectName: "passwordRepeatField"
            width: 400 * scaleX
            height: 60 * scaleX
            echoMode: TextInput.Password
            maximumLength: 30
            validator: passValidator
            color: acceptableInput ? "black" : "red"
            visible: pdmPasswordSettingsDialog.isSetPassword
        }
    }
}
