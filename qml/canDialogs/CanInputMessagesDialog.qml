import QtQuick 2.15
import OKIRO 1.0

// The received CAN messages of a device (placeholder).
PagePlaceholder {
    id: canInputMessagesDialog
    objectName: "canInputMessagesDialog"

    // The device whose CAN settings are edited.
    property int parentDev: OkiroEnums.Device_oZor12

    fullScreen: true
    dialogTitle.text: "Настройка входных Can пакетов"
}
