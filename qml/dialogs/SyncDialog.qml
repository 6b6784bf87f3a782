import QtQuick 2.15
import OKIRO 1.0

// Settles a difference between the settings stored in the connected device
// and the program's: download the device's settings, or erase them and send
// the program's. With `extra` it is the password form of a locked module,
// whose left button resets the module to its defaults instead. The window
// opens it on the kernel's showSyncDiaglog; a later request switches its
// form. It closes when the kernel reports the sync done, when the link
// leaves the online state and when the device is no longer a dash or a
// module in normal operation; it lowers the window's isSyncDialogOn when it
// goes.
BasicDialog {
    id: syncBasicDialog
    objectName: "syncBasicDialog"

    property bool extra: false
    property string localBtnText: extra ? "Сбросить настройки \nк стандартным" : "СТЕРЕТЬ НАСТРОЙКИ \nи применить новые"
    property var confirmDialog: null
    property string device_name: oKiroKernel.deviceId === OkiroEnums.Device_oZor12 ? "ZOR12" : "oKiro"
    // Both buttons: off after an action until syncTimer or updateAll.
    property bool buttonsEnabled: true

    // Each half: its icon a fifth of its width wide, its button an eighth
    // of its width high at its bottom. The title takes the height above the
    // halves, its font shrunk only where the text would not fit there.
    readonly property real halfWidth: backgroundItem.width / 2
    readonly property real buttonHeight: halfWidth / 8
    readonly property real halvesHeight: 40 * scaleX + halfWidth / 5 + deviceNameLabel.height + 1.5 * buttonHeight

    readonly property string passwordTitle: "На ZOR12 установлен пароль\n\n"
        + "- Если пароль вам известен,\nскачайте настройки с устройста для синхронизации\nи дальнейшей настройки.\n\n"
        + "- Если пароль не известен, вы можете выполнить сброс настроек\n"
        + "сначала экспортируйте резервную копию ваших настроек в файл,\n"
        + "подключитесь к устройству и выполните сброс настроек,\n\n"
        + "после чего парольная защита будет снята и вы сможете загружать любой файл настроек"
    readonly property string syncTitle: "Синхронизация \n какие настройки вы бы хотели использовать?\n"
        + " ранее сохраненные в устройстве, либо применить текущие с "
        + (isMobile ? "мобильного устройства" : "компьютера") + "?"

    fullScreen: false
    showDialogButtons: false
    showWithAnimation: false
    isModal: true
    // Clicks beside the content leave the dialog open.
    destroyOnOverlayClick: false
    backgroundItem.color: "transparent"

    // A new request while the dialog is open: its form, buttons usable again.
    function updateAll(isExtra) {
        extra = isExtra
        buttonsEnabled = true
        syncTimer.stop()
        cornerCloseIcon.visible = isExtra
        if (isExtra)
            titleText.font.pixelSize = Math.floor(syncBasicDialog.width / 15 / 3)
    }

    function downloadClicked() {
        buttonsEnabled = false
        syncTimer.start()
        // The image's progress is the one the dialog shows.
        followWork(OkiroEnums.SettingsDownloadWork)
        oKiroKernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.GetSettings, 0)
    }

    function askLocal() {
        confirmDialog = createDialog({
            dialogTitle: "Вы уверены?",
            dialogText: "Ваши настройки на устройстве " + device_name + " будут удалены и применены "
                        + (extra ? "заводские" : "новые с " + (isMobile ? "вашего телефона" : "вашего компьютера")),
            isCancelBtnVisible: true,
            acceptBtnText: "Да",
            acceptBtnColor: "#975a5a",
            acceptBtnDelay: 2000
        }, function () { syncBasicDialog.localBtnClicked() })
    }

    function localBtnClicked() {
        buttonsEnabled = false
        syncTimer.start()
        if (extra) {
            console.log("RESET PDM SETTINGS CLICKED")
            AppSettings.canInputMessagesIdFormatIsHex = []
            AppSettings.canOutputMessagesIdFormatIsHex = []
            oKiroKernel.loadDefaultPdmSettings(true)
            oKiroKernel.newConfigDownloadedFromOkiro()
            return
        }
        switch (oKiroKernel.deviceId) {
        case OkiroEnums.Device_oKiro7:
            oKiroKernel.applyNewOkiroSettings(true)
            break
        case OkiroEnums.Device_oZor12:
            oKiroKernel.applyNewPdmSettings()
            break
        default:
            console.log("UNKNOWS DEVICE ID ERROR")
        }
    }

    function checkIsBoot() {
        if (oKiroKernel.deviceId !== OkiroEnums.Device_oKiro7 && oKiroKernel.deviceId !== OkiroEnums.Device_oZor12)
            destroyBasicDialog()
    }

    function checkIsOffline() {
        // 1: online.
        if (oKiroKernel.oKiroStatus !== 1)
            destroyBasicDialog()
    }

    Component.onCompleted: {
        oKiroKernel.deviceIdChanged.connect(checkIsBoot)
        oKiroKernel.oKiroStatusChangedSignal.connect(checkIsOffline)
        oKiroKernel.showSyncDiaglog.connect(updateAll)
        oKiroKernel.syncCompletedSignal.connect(destroyBasicDialog)
        // The request that opened the dialog reached the window before this
        // connection existed: it is answered here.
        updateAll(extra)
    }
    Component.onDestruction: {
        if (confirmDialog)
            confirmDialog.destroy()
        oKiroKernel.deviceIdChanged.disconnect(checkIsBoot)
        oKiroKernel.oKiroStatusChangedSignal.disconnect(checkIsOffline)
        oKiroKernel.showSyncDiaglog.disconnect(updateAll)
        oKiroKernel.syncCompletedSignal.disconnect(destroyBasicDialog)
        oKiro.isSyncDialogOn = false
    }

    Timer {
        id: syncTimer
        objectName: "syncTimer"
        interval: 10000
        onTriggered: syncBasicDialog.buttonsEnabled = true
    }

    Text {
        id: titleText
        objectName: "titleText"
        parent: syncBasicDialog.backgroundItem
        anchors.top: parent.top
        anchors.topMargin: 20 * scaleX
        anchors.bottom: localHalf.top
        anchors.bottomMargin: 10 * scaleX
        anchors.horizontalCenter: parent.horizontalCenter
        width: 0.95 * parent.width
        text: syncBasicDialog.extra ? syncBasicDialog.passwordTitle : syncBasicDialog.syncTitle
        textFormat: Text.PlainText
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        // Smaller where the lines need it, down to the smallest readable
        // size; lines that still find no room end in an ellipsis.
        fontSizeMode: Text.VerticalFit
        minimumPixelSize: AppStyle.smallestTextSize
        elide: Text.ElideRight
        font.family: cFontLoaderMediumItalic.name
        font.capitalization: Font.AllUppercase
        font.pixelSize: Math.floor(parent.width / 15 / 2.5)
    }

    // The program's half.
    Item {
        id: localHalf
        objectName: "localHalf"
        parent: syncBasicDialog.backgroundItem
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        width: syncBasicDialog.halfWidth
        height: syncBasicDialog.halvesHeight

        Image {
            id: localIcon
            objectName: "localIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: 20 * scaleX
            width: parent.width / 5
            height: width
            sourceSize.width: width
            fillMode: Image.PreserveAspectFit
            source: isMobile ? "qrc:/OKIRO/images/icons/smartphone_white.svg"
                             : "qrc:/OKIRO/images/icons/laptop_white.svg"
        }

        BasicButton {
            id: localButton
            objectName: "localButton"
            erases: true
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: height / 2
            width: parent.width / 2
            height: syncBasicDialog.buttonHeight
            fontSize: height / 3
            text: syncBasicDialog.localBtnText
            color: syncBasicDialog.extra ? "yellow" : "#975a5a"
            fontColor: syncBasicDialog.extra ? "black" : "white"
            enabled: syncBasicDialog.buttonsEnabled
            opacity: enabled ? 1 : 0.5
            onClicked: syncBasicDialog.askLocal()
        }
    }

    // The device's half.
    Item {
        id: deviceHalf
        objectName: "deviceHalf"
        parent: syncBasicDialog.backgroundItem
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        width: syncBasicDialog.halfWidth
        height: syncBasicDialog.halvesHeight

        Image {
            id: deviceIcon
            objectName: "deviceIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: 20 * scaleX
            width: parent.width / 5
            height: width
            sourceSize.width: width
            fillMode: Image.PreserveAspectFit
            source: oKiroKernel.deviceId === OkiroEnums.Device_oKiro7 ? "qrc:/OKIRO/images/icons/oKiro_white.svg"
                                                                      : "qrc:/OKIRO/images/icons/ZOR12icon_white.svg"
        }

        BasicLabel {
            id: deviceNameLabel
            objectName: "deviceNameLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: deviceIcon.bottom
            anchors.topMargin: 10 * scaleX
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            // The access point's name comes from the device.
            textFormat: Text.PlainText
            text: wifi_device_name
            color: "white"
            font.capitalization: Font.MixedCase
            font.pixelSize: 50 * AppStyle.pixelScale
        }

        // Laid under the button: only the halo shows around it. The effect
        // is made in the background once the dialog's first frame is drawn,
        // where effects can be drawn, and loaded by its URL, so that the
        // dialog does not load the effects' module with it; its colour runs
        // here.
        Item {
            id: okiroGlow
            objectName: "okiroGlow"

            property color color: "#51a65b"

            anchors.fill: okiroButton
            visible: okiroButton.enabled

            SequentialAnimation on color {
                objectName: "okiroGlowAnimation"
                running: okiroButton.enabled
                loops: Animation.Infinite
                ColorAnimation { to: "#41693f"; duration: 400 }
                ColorAnimation { to: "#16c72c"; duration: 400 }
            }

            Loader {
                objectName: "okiroGlowEffect"
                anchors.fill: parent
                asynchronous: true
                active: syncBasicDialog.firstFrameShown && okiroGlow.GraphicsInfo.api !== GraphicsInfo.Software
                source: "qrc:/OKIRO/qml/myComponents/SoftGlow.qml"
                onLoaded: {
                    item.source = okiroButton
                    item.color = Qt.binding(function () { return okiroGlow.color })
                }
            }
        }

        BasicButton {
            id: okiroButton
            objectName: "okiroButton"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: height / 2
            width: parent.width / 1.6
            height: syncBasicDialog.buttonHeight
            fontSize: height / 3
            text: "скачать с устройства"
            color: "#428c4b"
            fontColor: "white"
            enabled: syncBasicDialog.buttonsEnabled
            opacity: enabled ? 1 : 0.5
            onClicked: syncBasicDialog.downloadClicked()
        }
    }
}
