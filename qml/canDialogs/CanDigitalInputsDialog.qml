import QtQuick 2.15
import OKIRO 1.0

// The CAN digital inputs of a device (placeholder).
PagePlaceholder {
    id: canDigitalInputsDialog
    objectName: "canDigitalInputsDialog"

    // The device whose CAN settings are edited.
    property int parentDev: OkiroEnums.Device_oZor12

    fullScreen: true
    dialogTitle.text: "Настройка цифровых Can входов"
}
