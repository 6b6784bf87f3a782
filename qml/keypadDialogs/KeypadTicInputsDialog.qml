import QtQuick 2.15
import OKIRO 1.0

// The extra inputs of a keypad (placeholder).
PagePlaceholder {
    id: keypadTicInputsDialog
    objectName: "keypadTicInputsDialog"

    property int keypadIndex: 0

    fullScreen: true
    dialogTitle.text: "Настройка дополнительных входов кейпад"
}
