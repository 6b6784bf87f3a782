import QtQuick 2.15
import OKIRO 1.0
import NetHelpers 1.0

// The name and password of a device's access point. They are read from the
// device's web page ("name:password") when the page opens and whenever the
// link comes up, and sent back as a form post; the kernel keeps the last
// pair known of each device, shown as placeholders while the device cannot
// be read. The form is usable only between a successful read and the next
// change of the link or answer to a post.
BasicDialog {
    id: wifi
    objectName: "wifi"

    // The device whose access point is edited; it picks the stored pair.
    property int parentDevice: OkiroEnums.Device_oKiro7

    readonly property string passwordRule: "Пароль должен быть 8-10 знаков\nПароль не должен содержать пробелы"
    readonly property string infoDialogUrl: "qrc:/OKIRO/qml/dialogs/InfoDialog.qml"

    // Reads of the device's page still under way. They end, and the posts'
    // answers are ignored, as soon as the user leaves the page (the frame
    // disables it while it fades out and is popped).
    property var pendingReads: []
    property bool isLeaving: false

    fullScreen: true

    function setFormEnabled(on) {
        ssidField.enabled = on
        passField.enabled = on
        saveButton.enabled = on
    }

    // The stored pair of the device, or none.
    function storedPair() {
        if (parentDevice === OkiroEnums.Device_oKiro7)
            return [oKiroKernel.ssidWifi, oKiroKernel.passWifi]
        if (parentDevice === OkiroEnums.Device_oZor12)
            return [oKiroKernel.pdmSsidWifi, oKiroKernel.pdmPassWifi]
        return ["", ""]
    }

    function updateAll() {
        var stored = storedPair()
        if (stored[0] !== "")
            ssidField.placeholderText = stored[0]
        if (stored[1] !== "")
            passField.placeholderText = stored[1]

        var request = new XMLHttpRequest()
        request.onreadystatechange = function () {
            if (request.readyState !== XMLHttpRequest.DONE || isLeaving)
                return
            pendingReads = pendingReads.filter(function (pending) { return pending !== request })
            // Whatever the status: a text with a colon holds the pair.
            var parts = String(request.responseText).split(":")
            if (parts.length < 2)
                return
            ssidField.text = parts[0]
            passField.text = parts[1]
            setFormEnabled(true)
            oKiroKernel.saveNewWifiData(parts[0], parts[1], parentDevice)
        }
        request.open("GET", oKiroKernel.deviceWebUrl + "/getData.htm")
        request.setRequestHeader("Content-Encoding", "UTF-8")
        request.send()
        pendingReads = pendingReads.concat([request])
    }

    function statusChanged() {
        setFormEnabled(false)
        if (oKiroKernel.oKiroStatus > 0)
            updateAll()
    }

    function isValid(ssid, pass) {
        return ssid.length >= 1 && ssid.length <= 14
                && pass.length >= 8 && pass.length <= 10 && pass.indexOf(" ") < 0
    }

    function save() {
        ssidField.text = ssidField.text.trim()
        if (!isValid(ssidField.text, passField.text)) {
            openDialog(infoDialogUrl, { infoMessageText: passwordRule, busyTimeout: 1500 })
            return
        }
        // The device's web address as configured, never a literal.
        var address = new URL(oKiroKernel.deviceWebUrl)
        var port = address.port === "" ? 80 : Number(address.port)
        var reply = rawHttp.postUrlEncoded(address.hostname, port, "/timeout.htm", {
                                               wifi_ap_psw: passField.text,
                                               wifi_ap_ssid: ssidField.text,
                                               wifi_newcfg: "0x2ffff"
                                           }, 6000)
        reply.finished.connect(function (status, body) { postAnswered(status, body) })
    }

    function postAnswered(status, body) {
        if (isLeaving)
            return
        console.log("HTTP status:", status, "body:", body)
        if (status === 200) {
            oKiroKernel.saveNewWifiData(ssidField.text, passField.text, parentDevice)
            openDialog(infoDialogUrl, {
                           infoMessageText: "Новые параметры сохранены\nТеперь вы можете подключиться\n используя новое имя и пароль",
                           busyTimeout: 0
                       })
        } else {
            openDialog(infoDialogUrl, { infoMessageText: "Ошибка (" + status + ")", busyTimeout: 0 })
        }
        setFormEnabled(false)
    }

    function leave() {
        if (isLeaving)
            return
        isLeaving = true
        oKiroKernel.oKiroStatusChangedSignal.disconnect(statusChanged)
        var reads = pendingReads
        pendingReads = []
        for (var i = 0; i < reads.length; ++i)
            reads[i].abort()
    }

    onEnabledChanged: {
        if (!enabled)
            leave()
    }

    Component.onCompleted: {
        dialogTitle.text = "Здесь можно изменить настройки Wifi"
        headerIcon = "qrc:/OKIRO/images/icons/settings/wifi_white.svg"
        oKiroKernel.oKiroStatusChangedSignal.connect(statusChanged)
        updateAll()
    }
    Component.onDestruction: leave()

    // Its replies go with the page, unanswered posts included.
    HttpRawPost {
        id: rawHttp
        objectName: "rawHttp"
    }

    Column {
        objectName: "wifiForm"
        parent: wifi.backgroundItem
        width: parent.width
        topPadding: AppStyle.textInputHeight

        BasicLabel {
            id: ssidTitle
            objectName: "ssidTitle"
            width: parent.width
            height: AppStyle.textInputHeight
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Math.floor(height / 2)
            color: "gray"
            text: "Имя точки доступа"
        }
        MyTextField {
            id: ssidField
            objectName: "ssidField"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 10 * height
            maximumLength: 14
            placeholderText: "default"
            enabled: false
        }
        BasicLabel {
            id: passTitle
            objectName: "passTitle"
            width: parent.width
            height: AppStyle.textInputHeight
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Math.floor(height / 2)
            color: "gray"
            text: "Пароль"
        }
        MyTextField {
            id: passField
            objectName: "passField"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 10 * height
            placeholderText: "4071592683"
            enabled: false
        }
        // The button's own height above it (the frame has a save button of
        // its own, hidden: this one is found inside "wifiForm").
        Item {
            width: parent.width
            height: saveButton.height
        }
        BasicButton {
            id: saveButton
            objectName: "saveButton"
            anchors.horizontalCenter: parent.horizontalCenter
            color: "#2385b2"
            text: "Сохранить"
            enabled: false
            onClicked: wifi.save()
        }
    }
}
