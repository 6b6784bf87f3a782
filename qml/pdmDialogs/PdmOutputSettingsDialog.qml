import QtQuick 2.15
import OKIRO 1.0

// The settings of one output of the module (placeholder).
PagePlaceholder {
    id: pdmOutputSettingsDialog
    objectName: "pdmOutputSettingsDialog"

    // The output edited, from 0.
    property int currOutput: 0
    readonly property var output: DevSettings.pdm ? DevSettings.pdm.outputs[currOutput] : undefined

    fullScreen: true
    // The name comes from the settings image: text, never markup.
    dialogTitle.textFormat: Text.PlainText
    dialogTitle.text: "Настройка выхода #" + (currOutput + 1) + " " + (output ? output.outputName : "")
}
