import QtQuick 2.15
import OKIRO 1.0

// The choice between the device's settings and the program's. Placeholder
// until the full dialog is built: it shows the question and the device's
// access point, follows a later request, closes as the window relies on and
// lowers the window's isSyncDialogOn when it goes.
BasicDialog {
    id: syncDialog
    objectName: "syncDialog"

    // True: the module's settings are locked by a password.
    property bool extra: false

    isModal: true
    backgroundItemHeight: 500 * AppStyle.pixelScale

    function update(isExtra) {
        extra = isExtra
        dialogTitle.text = extra ? "На ZOR12 установлен пароль" : "Синхронизация"
        dialogText.text = extra ? "Настройки устройства защищены паролем"
                                : "Какие настройки вы бы хотели использовать?"
    }

    function closeUnlessSyncable() {
        if (oKiroKernel.oKiroStatus !== 1
                || (oKiroKernel.deviceId !== OkiroEnums.Device_oKiro7 && oKiroKernel.deviceId !== OkiroEnums.Device_oZor12))
            destroyBasicDialog()
    }

    Component.onCompleted: {
        update(extra)
        oKiroKernel.showSyncDiaglog.connect(update)
        oKiroKernel.syncCompletedSignal.connect(destroyBasicDialog)
        oKiroKernel.deviceIdChanged.connect(closeUnlessSyncable)
        oKiroKernel.oKiroStatusChangedSignal.connect(closeUnlessSyncable)
    }
    Component.onDestruction: {
        oKiroKernel.showSyncDiaglog.disconnect(update)
        oKiroKernel.syncCompletedSignal.disconnect(destroyBasicDialog)
        oKiroKernel.deviceIdChanged.disconnect(closeUnlessSyncable)
        oKiroKernel.oKiroStatusChangedSignal.disconnect(closeUnlessSyncable)
        oKiro.isSyncDialogOn = false
    }

    BasicLabel {
        id: deviceNameLbl
        objectName: "deviceNameLbl"
        parent: syncDialog.backgroundItem
        // The name comes from the device: shown as it is.
        textFormat: Text.PlainText
        text: wifi_device_name
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 2 * contentHeight
    }
}
