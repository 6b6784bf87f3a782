import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// Pictures of the window's frame as the user sees it: the main menu of
// either device, the device strip pulled down and the module's start screen,
// at the desktop size and at a phone's, to be looked at (README.md of this
// folder names the grab folder).
HarnessWindow {
    id: oKiro

    Component {
        id: selectorComponent
        DeviceSelector {}
    }

    TextMetrics { id: inkMetrics }

    TestCase {
        id: testCase
        name: "ShellScreens"
        when: windowShown

        property var selector: null

        function initTestCase() {
            AppSettings.deviceSelectorStartupShowCount = 50
            oKiro.mainMenuLeft.visible = true
        }

        function cleanup() {
            if (selector) {
                selector.destroy()
                selector = null
            }
            oKiro.mainScreenLoader.active = false
            while (oKiro.oKiroKernel.curSkinMode !== 0)
                oKiro.oKiroKernel.changeSkinMode()
            oKiro.skinScale = 1
            oKiro.wifi_device_name = ""
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
            oKiro.oKiroKernel.setDeviceId(OkiroEnums.Device_oKiro7)
            oKiro.setUp(1280, 800, false)
            tryVerify(function () { return oKiro.sizeApplied })
        }

        function show(width, height, mobile, device, pulledDown) {
            oKiro.setUp(width, height, mobile)
            tryVerify(function () { return oKiro.sizeApplied })
            AppSettings.lastDeviceIdSelected = device
            oKiro.oKiroKernel.setDeviceId(device)
            // The start screen of the device, as the window loads it.
            oKiro.skinScale = oKiro.mainScreenLoader.width / 1280
            oKiro.mainScreenLoader.source = oKiro.startScreenUrl(device)
            oKiro.mainScreenLoader.active = true
            tryCompare(oKiro.mainScreenLoader, "status", Loader.Ready)
            oKiro.wifi_device_name = device === OkiroEnums.Device_oZor12 ? "ZOR12_0042" : "oKiro_7"
            selector = selectorComponent.createObject(oKiro)
            selector.isActive = pulledDown
            tryCompare(selector, "y", pulledDown ? 0 : -findChild(selector, "backgroundTopDeviceSelector").height,
                       5000)
            wait(700)
        }

        function test_grabs_data() {
            return [
                { tag: "menu-dash-desktop", width: 1280, height: 800, mobile: false, device: 0, down: false },
                { tag: "menu-dash-phone", width: 2340, height: 1080, mobile: true, device: 0, down: false },
                { tag: "selector-down-desktop", width: 1280, height: 800, mobile: false, device: 4, down: true },
                { tag: "selector-down-phone", width: 2340, height: 1080, mobile: true, device: 4, down: true },
                { tag: "module-screen-desktop", width: 1280, height: 800, mobile: false, device: 4, down: false },
                { tag: "module-screen-phone", width: 2340, height: 1080, mobile: true, device: 4, down: false }
            ]
        }
        function test_grabs(data) {
            show(data.width, data.height, data.mobile, data.device, data.down)
            var path = oKiro.saveGrab(testCase, data.tag)
            verify(path.indexOf(data.tag + ".png") > 0)
        }

        // The client's version stands against the window's right edge on
        // both start screens: its letters lean right (an italic font), and
        // the last one's ink stays inside the window all the same, at the
        // window sizes of 1280 x 800, 960 x 600 and 800 x 600 screens.
        function test_versionInkInsideTheWindow_data() {
            var rows = []
            for (var size of [[900, 562], [672, 420], [560, 350]]) {
                for (var device of [OkiroEnums.Device_oKiro7, OkiroEnums.Device_oZor12])
                    rows.push({ tag: size[0] + " x " + size[1] + (device === OkiroEnums.Device_oZor12 ? ", module" : ", dash"),
                                size: size, device: device })
            }
            return rows
        }
        function test_versionInkInsideTheWindow(data) {
            show(data.size[0], data.size[1], false, data.device, false)
            var label = findChild(oKiro.mainScreenLoader.item, "clientVerLabel")
            verify(label.visible)
            inkMetrics.font = label.font
            inkMetrics.text = String(label.text).toUpperCase()
            var ink = inkMetrics.tightBoundingRect
            // Left aligned in its box, from its padding on.
            var inkRight = label.mapToItem(oKiro, label.leftPadding + ink.x + ink.width, 0).x
            oKiro.saveGrab(testCase, "version-" + data.tag.replace(/[ ,]+/g, "-"))
            verify(inkRight <= oKiro.width, "the letters reach " + inkRight + ", past " + oKiro.width)
            // The label still ends at the window's edge.
            fuzzyCompare(label.mapToItem(oKiro, label.width, 0).x, oKiro.width, 0.5)
        }

        // The dash's start screen in each of its modes at the window sizes
        // of 1280 x 800, 960 x 600 and 800 x 600 screens, to be looked at.
        function test_previewGrabs_data() {
            var rows = []
            for (var size of [[900, 562], [672, 420], [560, 350]]) {
                for (var mode = 0; mode < 5; ++mode)
                    rows.push({ tag: "preview-mode-" + (mode + 1) + "-" + size[0] + "x" + size[1], size: size,
                                mode: mode })
            }
            return rows
        }
        function test_previewGrabs(data) {
            var kernel = oKiro.oKiroKernel
            show(data.size[0], data.size[1], false, OkiroEnums.Device_oKiro7, false)
            var stack = oKiro.mainScreenLoader.item
            while (kernel.curSkinMode !== data.mode)
                kernel.changeSkinMode()
            tryVerify(function () { return stack.currMode === data.mode && !stack.busy }, 5000)
            // The values count up to their thresholds.
            wait(1500)
            oKiro.saveGrab(testCase, data.tag)
        }

        function test_grabSelectorList() {
            show(1280, 800, false, OkiroEnums.Device_oZor12, true)
            var box = findChild(selector, "deviceCombo")
            mouseClick(box)
            tryCompare(box.popup, "opened", true)
            wait(300)
            oKiro.saveGrab(testCase, "selector-list-desktop")
            box.popup.close()
        }
    }
}
