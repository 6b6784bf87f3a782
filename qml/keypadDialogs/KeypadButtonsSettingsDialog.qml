import QtQuick 2.15
import OKIRO 1.0

// The buttons and lamps of one keypad (placeholder).
PagePlaceholder {
    id: keypadButtonsSettingsDialog
    objectName: "keypadButtonsSettingsDialog"

    property var keypads: DevSettings.pdm ? DevSettings.pdm.keypads : []
    property int keypadIndex: 0
    property bool isDash: false
    property bool isCanControlLeds: true

    fullScreen: true
    dialogTitle.text: "Кнопки, здесь можно здать условия работы ламп"
}
