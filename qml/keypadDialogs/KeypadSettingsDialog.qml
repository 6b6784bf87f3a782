import QtQuick 2.15
import OKIRO 1.0

// The keypads of a device (placeholder).
PagePlaceholder {
    id: keypadSettingsDialog
    objectName: "keypadSettingsDialog"

    // The device whose keypads are edited.
    property int parentDev: OkiroEnums.Device_oZor12

    fullScreen: true
    dialogTitle.text: "Настройки клавиатур и кейпадов"
}
