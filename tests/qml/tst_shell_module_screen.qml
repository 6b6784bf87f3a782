import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The module's start screen in the main screen area, with the fake module,
// its boot loader or no device at the other end of the kernel's link; and
// the kernel's status texts reaching the toast.
HarnessWindow {
    id: oKiro

    Component {
        id: toastComponent
        PopUpMessage {}
    }

    // The main screen area of a 1280 x 800 window.
    Item {
        id: screenArea
        x: 75
        width: 1205
        height: width / 1.6
    }

    TestCase {
        id: testCase
        name: "ModuleScreen"
        when: windowShown

        property var device: null
        property var screen: null

        function init() {
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oZor12
            oKiro.oKiroKernel.setDeviceId(OkiroEnums.Device_oZor12)
            oKiro.wifi_device_name = ""
        }

        function cleanup() {
            if (screen) {
                screen.destroy()
                screen = null
            }
            if (device) {
                device.stop()
                device = null
                tryCompare(oKiro.oKiroKernel, "oKiroStatus", 0, 10000)
            }
            oKiro.wifi_device_name = ""
        }

        function openScreen() {
            var component = Qt.createComponent("qrc:/OKIRO/qml/zor12_logo.qml")
            compare(component.status, Component.Ready, component.errorString())
            screen = component.createObject(screenArea)
            verify(screen !== null)
            return screen
        }

        function part(name) {
            return findChild(screen, name)
        }

        function connectDevice(role, serial) {
            device = harness.startDevice(role, null)
            verify(device !== null)
            if (serial !== undefined)
                device.setSerialNumber(serial)
            verify(harness.redial(oKiro.oKiroKernel))
        }

        function test_withoutLinkOrSerial() {
            harness.removeStoredValue("pdmSerialNumber")
            openScreen()
            var line = part("linkStateLbl")
            verify(line.visible)
            compare(line.text, "Нет связи")
            compare(line.color, Qt.color("#ff8c90"))
            compare(part("serialNumLbl").text, "серийный номер PDM: ----")
            verify(!part("ssidLbl").visible)
            compare(part("clientVerLabel").text, "версия клиента: v1.86")
        }

        function test_theModuleAnswersAndReportsItsSerial() {
            openScreen()
            connectDevice("pdm", 4321)
            tryCompare(oKiro.oKiroKernel, "oKiroStatus", 1, 10000)
            var line = part("linkStateLbl")
            compare(line.text, "Подключен")
            compare(line.color, Qt.color("#b8a870"))
            tryCompare(part("serialNumLbl"), "text", "серийный номер PDM: 4321", 5000)
            verify(device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.DeviceSerialNum) >= 1)
            // The link drops: the line turns back.
            device.stop()
            device = null
            tryCompare(line, "text", "Нет связи", 10000)
            verify(line.visible)
        }

        function test_theBootLoaderHidesTheLine() {
            openScreen()
            connectDevice("pdmBootLoader")
            tryCompare(oKiro.oKiroKernel, "deviceId", OkiroEnums.Device_oZorBoot, 10000)
            verify(!part("linkStateLbl").visible)
        }

        function test_lineByDeviceModel_data() {
            return [
                { tag: "module", model: 4, visible: true },
                { tag: "module boot loader", model: 5, visible: false },
                { tag: "dash", model: 0, visible: false },
                { tag: "dash boot loader", model: 1, visible: false },
                { tag: "none yet", model: 255, visible: false }
            ]
        }
        function test_lineByDeviceModel(data) {
            openScreen()
            oKiro.oKiroKernel.setDeviceId(data.model)
            compare(part("linkStateLbl").visible, data.visible)
        }

        function test_accessPointNameShownLiterally() {
            openScreen()
            harness.clear()
            var name = "<img src=\"http://127.0.0.1:1/ssid.png\"><b>MyDash</b>"
            oKiro.wifi_device_name = name
            var label = part("ssidLbl")
            verify(label.visible)
            compare(label.text, "WIFI SSID: " + name)
            compare(label.textFormat, Text.PlainText)
            wait(100)
            compare(harness.requestCount("ssid.png"), 0)
            compare(harness.requests.length, 0)
        }

        function test_bottomLine() {
            openScreen()
            var ssid = part("ssidLbl")
            var serial = part("serialNumLbl")
            var version = part("clientVerLabel")
            var gap = 17 * oKiro.scaleX
            compare(version.x + version.width, screen.width)
            compare(version.y + version.height, screen.height)
            fuzzyCompare(serial.x + serial.width, version.x - gap, 1e-9)
            compare(serial.font.pixelSize, 17)
            compare(serial.z, 999)
            // The access point's label drops out; the others keep their places.
            var serialX = serial.x
            oKiro.wifi_device_name = "ZOR12_0042"
            verify(ssid.visible)
            fuzzyCompare(ssid.x + ssid.width, serial.x - gap, 1e-9)
            compare(serial.x, serialX)
        }

        function test_logoAndLine() {
            openScreen()
            var logo = part("logoImg")
            compare(logo.sourceSize.width, Math.floor(0.8 * 1205))
            tryCompare(logo, "status", Image.Ready)
            fuzzyCompare(logo.height, logo.width * 208 / 893, 1)
            fuzzyCompare(logo.x + logo.width / 2, screen.width / 2, 0.5)
            fuzzyCompare(logo.y + logo.height / 2, screen.height / 2, 0.5)
            compare(logo.opacity, 0.95)
            var line = part("linkStateLbl")
            compare(line.font.pixelSize, 30)
            fuzzyCompare(line.y + line.height, logo.y - 2 * line.contentHeight, 1e-6)
        }

        // The debug request stays off: the kernel keeps IsDEBUG false.
        function test_logoClickAsksNothing() {
            openScreen()
            connectDevice("pdm")
            tryCompare(oKiro.oKiroKernel, "oKiroStatus", 1, 10000)
            verify(oKiro.settleLink(testCase, device), "the connection's exchanges went on")
            var before = device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.GetSettings)
            mouseClick(part("logoImg"))
            wait(1000)
            compare(device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.GetSettings), before)
        }

        // The kernel's texts reach the toast through its own connection, once.
        function test_theKernelsTextsReachTheToast() {
            var toast = createTemporaryObject(toastComponent, oKiro)
            var texts = []
            toast.popUp.connect(function (text) { texts.push(text) })
            oKiro.oKiroKernel.popUpSignal("Ок")
            compare(texts, ["Ок"])
            compare(findChild(toast, "popUpLabel").text, "Ок")
            connectDevice("pdm")
            tryVerify(function () { return texts.indexOf("есть связь с PDM") >= 0 }, 10000)
        }
    }
}
