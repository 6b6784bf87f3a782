import QtQuick 2.15
import OKIRO 1.0

// The module's start screen: its logo, the state of the link while the
// module is the device the link knows, and a bottom line with the access
// point's name, the module's serial number and the program's version.
// Everything on it is a binding to the kernel or to the window.
Rectangle {
    id: zor12Logo
    objectName: "zor12Logo"
    anchors.fill: parent
    color: "black"

    readonly property bool isOnline: oKiroKernel.oKiroStatus === 1

    BasicLabel {
        id: linkStateLbl
        objectName: "linkStateLbl"
        text: zor12Logo.isOnline ? "Подключен" : "Нет связи"
        color: zor12Logo.isOnline ? "#b8a870" : "#ff8c90"
        font.pixelSize: 30 * scaleX
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: logoImg.top
        anchors.bottomMargin: 2 * contentHeight
        visible: oKiroKernel.deviceId === OkiroEnums.Device_oZor12
    }

    Image {
        id: logoImg
        objectName: "logoImg"
        anchors.centerIn: parent
        source: "qrc:/OKIRO/images/ZOR12_LOGO.svg"
        sourceSize.width: Math.floor(0.8 * zor12Logo.width)
        smooth: true
        antialiasing: true
        opacity: 0.95

        // Asks the device for its whole settings image, in debug builds only
        // (elsewhere the logo takes no click and no Tab).
        ClickArea {
            objectName: "logoClickArea"
            anchors.fill: parent
            enabled: oKiroKernel.IsDEBUG
            onClicked: oKiroKernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.GetSettings, 0)
        }
    }

    BasicLabel {
        id: ssidLbl
        objectName: "ssidLbl"
        // The name comes from the device: shown as it is, never as markup.
        text: "WIFI SSID: " + wifi_device_name
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 17 * scaleX
        z: 999
        anchors.bottom: parent.bottom
        anchors.right: serialNumLbl.left
        anchors.rightMargin: 17 * scaleX
        visible: wifi_device_name !== ""
    }

    BasicLabel {
        id: serialNumLbl
        objectName: "serialNumLbl"
        text: "серийный номер PDM: " + (oKiroKernel.pdmSerialNum > 0 ? String(oKiroKernel.pdmSerialNum) : "----")
        color: "white"
        font.pixelSize: 17 * scaleX
        z: 999
        anchors.bottom: parent.bottom
        anchors.right: clientVerLabel.left
        anchors.rightMargin: 17 * scaleX
    }

    EdgeLabel {
        id: clientVerLabel
        objectName: "clientVerLabel"
        text: "версия клиента: v" + oKiroKernel.oKiroClientVersion
        color: "white"
        font.pixelSize: 17 * scaleX
        z: 999
        width: implicitWidth
        anchors.bottom: parent.bottom
        anchors.right: parent.right
    }
}
