import QtQuick 2.15
import OKIRO 1.0

// The module's physical inputs (placeholder).
PagePlaceholder {
    id: pdmInputsSettingsDialog
    objectName: "pdmInputsSettingsDialog"
    fullScreen: true
    dialogTitle.text: "Настройка физических входов PDM"
}
