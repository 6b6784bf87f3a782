import QtQuick 2.15
import OKIRO 1.0

// The CAN messages a device sends (placeholder).
PagePlaceholder {
    id: canOutputMessagesDialog
    objectName: "canOutputMessagesDialog"

    // The device whose CAN settings are edited.
    property int parentDev: OkiroEnums.Device_oZor12

    fullScreen: true
    dialogTitle.text: "Настройка передачи Can пакетов"
}
