import QtQuick 2.15
import OKIRO 1.0

// One global function of the module (placeholder). The list that pushed it
// refreshes its rows on `onAccepted`, which it emits whenever it goes.
PagePlaceholder {
    id: globalFunctionDialog
    objectName: "globalFunctionDialog"

    // The global function edited.
    property int parentFuncId: 0
    readonly property var func: DevSettings.pdm ? DevSettings.pdm.functions[parentFuncId] : undefined

    fullScreen: true
    closesOnNewSettings: true
    // The name comes from the settings image: text, never markup.
    dialogTitle.textFormat: Text.PlainText
    dialogTitle.text: "Настройка функции '" + (func ? func.functionName : "") + "'"
    Component.onDestruction: onAccepted()
}
