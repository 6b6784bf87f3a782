import QtQuick 2.15
import OKIRO 1.0

// The access point's name and password of a device (placeholder).
PagePlaceholder {
    id: wifi
    objectName: "wifi"

    // The device whose access point is edited.
    property int parentDevice: OkiroEnums.Device_oKiro7

    fullScreen: true
    dialogTitle.text: "Здесь можно изменить настройки Wifi"
}
