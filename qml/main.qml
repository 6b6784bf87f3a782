import QtQuick 2.15
import QtQuick.Window 2.15
import OKIRO 1.0

// The main window: it creates the one kernel and hands its settings trees to
// DevSettings. For now it shows the state of the device link; the pages of
// the program hang off this window.
Window {
    id: oKiro
    objectName: "oKiro"

    // Access-point name of the connected device; empty until it is known.
    property string wifi_device_name: ""
    readonly property bool isMobile: Qt.platform.os === "android" || Qt.platform.os === "ios"
    readonly property real scaleX: AppStyle.pixelScale
    readonly property int menuWidth: 75

    // Texts the kernel sent last.
    property string lastPopUpText: ""
    property string lastInfoMessage: ""

    // The link status values (SocketStatus). QML cannot reach enumeration
    // keys that begin with a lower-case letter, so they are spelled out here.
    readonly property int statusOffline: 0
    readonly property int statusOnline: 1

    function linkStatusName(status) {
        switch (status) {
        case 0: return "offline"
        case 1: return "online"
        case 2: return "boot loader online"
        case 3: return "live data"
        case 4: return "flashing"
        case 5: return "log transfer"
        }
        return "status " + status
    }

    function deviceName(id) {
        switch (id) {
        case OkiroEnums.Device_oKiro7: return "oKiro 7"
        case OkiroEnums.Device_oKiro7Boot: return "oKiro 7 boot loader"
        case OkiroEnums.Device_oZor12: return "ZOR12"
        case OkiroEnums.Device_oZorBoot: return "ZOR12 boot loader"
        }
        return id === 255 ? "none" : "device " + id
    }

    visible: true
    width: 1280
    height: 800
    minimumWidth: 640
    minimumHeight: 400
    color: AppStyle.windowColor
    title: oKiroKernel.oKiroStatus === statusOnline ? "Подключен " + wifi_device_name : "Оффлайн "

    onWidthChanged: AppStyle.appWindowWidth = width

    Component.onCompleted: {
        DevSettings.pdm = oKiroKernel.currentPdmSettings
        DevSettings.dash = oKiroKernel.currentOkiroSettings
        AppStyle.appWindowWidth = width
    }

    // The application font; styled texts take its family by this id.
    FontLoader {
        id: cFontLoaderMediumItalic
        source: "qrc:/OKIRO/fonts/PF_DinDisplay_Pro_Medium_Italic.ttf"
    }

    OkiroKernel {
        id: oKiroKernel
        objectName: "oKiroKernel"

        onPopUpSignal: (text) => { oKiro.lastPopUpText = text }
        onShowInfoMessage: (text) => { oKiro.lastInfoMessage = text }
        onIncomingEvent_focusWindow_signal: {
            oKiro.raise()
            oKiro.requestActivate()
        }

        Component.onCompleted: {
            oKiroKernel.setDeviceId(AppSettings.lastDeviceIdSelected === OkiroEnums.Device_oZor12
                                    ? OkiroEnums.Device_oZor12 : OkiroEnums.Device_oKiro7)
            oKiroKernel.IsMobile = oKiro.isMobile
        }
    }

    Rectangle {
        id: menuFiller
        objectName: "menuFiller"
        width: oKiro.menuWidth * oKiro.scaleX
        height: parent.height
        color: AppStyle.menuColor
    }

    Column {
        id: statusColumn
        objectName: "statusColumn"
        x: menuFiller.width + 60 * oKiro.scaleX
        y: 60 * oKiro.scaleX
        spacing: 24 * oKiro.scaleX

        Text {
            id: programTitle
            objectName: "programTitle"
            text: "oKiro " + oKiroKernel.oKiroClientVersion
            color: AppStyle.textColor
            font.pixelSize: AppStyle.basicTitleSize * 2
            font.bold: true
        }

        Row {
            id: linkRow
            objectName: "linkRow"
            spacing: 16 * oKiro.scaleX

            Rectangle {
                id: linkLamp
                objectName: "linkLamp"
                anchors.verticalCenter: parent.verticalCenter
                width: AppStyle.basicFontSize
                height: width
                radius: width / 2
                color: oKiroKernel.oKiroStatus === oKiro.statusOffline ? AppStyle.offlineColor
                                                                           : AppStyle.onlineColor
            }
            Text {
                id: linkStatusText
                objectName: "linkStatusText"
                text: oKiro.linkStatusName(oKiroKernel.oKiroStatus)
                color: AppStyle.textColor
                font.pixelSize: AppStyle.basicTitleSize * 1.5
            }
        }

        Text {
            id: deviceText
            objectName: "deviceText"
            text: "device: " + oKiro.deviceName(oKiroKernel.deviceId)
            color: AppStyle.dimTextColor
            font.pixelSize: AppStyle.basicFontSize
        }

        Text {
            id: firmwareText
            objectName: "firmwareText"
            text: "firmware: " + oKiroKernel.currFirmwareVersion
            color: AppStyle.dimTextColor
            font.pixelSize: AppStyle.basicFontSize
        }

        Text {
            id: popUpText
            objectName: "popUpText"
            width: oKiro.width - statusColumn.x - 60 * oKiro.scaleX
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: oKiro.lastPopUpText
            visible: text.length > 0
            color: AppStyle.accentColor
            font.pixelSize: AppStyle.basicFontSize
        }

        Text {
            id: infoMessageText
            objectName: "infoMessageText"
            width: oKiro.width - statusColumn.x - 60 * oKiro.scaleX
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: oKiro.lastInfoMessage
            visible: text.length > 0
            color: AppStyle.textColor
            font.pixelSize: AppStyle.basicFontSize
        }
    }
}
