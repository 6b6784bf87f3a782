import QtQuick 2.15
import OKIRO 1.0

// The data items of one sent CAN message (placeholder).
PagePlaceholder {
    id: canOutputDataDialog
    objectName: "canOutputDataDialog"

    // The device whose CAN settings are edited.
    property int parentDev: OkiroEnums.Device_oZor12
    // The device's CAN settings.
    property var customCanSettings: parentDev === OkiroEnums.Device_oKiro7
                                    ? DevSettings.dash.extra.customCan : DevSettings.pdm.customCan
    // The sent message whose items are edited.
    property int parentMessage: 0

    fullScreen: true
    dialogTitle.text: "Настройка передачи данных по Can"
}
