import QtQuick 2.15
import OKIRO 1.0

// The firmware of a device: listed, downloaded and installed (placeholder).
PagePlaceholder {
    id: update
    objectName: "update"

    // The device whose firmware is listed.
    property int parentDevice: OkiroEnums.Device_oKiro7

    fullScreen: true
    dialogTitle.text: "Загружайте и устанавливайте обновления"
}
