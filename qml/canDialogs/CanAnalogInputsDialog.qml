import QtQuick 2.15
import OKIRO 1.0

// The module's CAN analog inputs (placeholder).
PagePlaceholder {
    id: canAnalogInputsDialog
    objectName: "canAnalogInputsDialog"

    // The device whose CAN settings are edited.
    property int parentDev: OkiroEnums.Device_oZor12

    fullScreen: true
    dialogTitle.text: "Настройка приема данных кан"
}
