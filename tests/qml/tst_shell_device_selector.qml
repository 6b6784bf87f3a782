import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The device strip: where it waits, when it comes down and goes up, how the
// user chooses a device in it, and how a device the link reports is chosen
// by itself through the window's device switch.
HarnessWindow {
    id: oKiro

    Component {
        id: selectorComponent
        DeviceSelector {}
    }

    TestCase {
        id: testCase
        name: "DeviceSelector"
        when: windowShown

        property var changes: []

        function init() {
            // Past the first starts: the strip waits above the top edge.
            AppSettings.deviceSelectorStartupShowCount = 50
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
            oKiro.oKiroKernel.setDeviceId(OkiroEnums.Device_oKiro7)
            oKiro.openerCalls = []
            changes = []
        }

        function cleanup() {
            // The choice first, so that a selector still listening takes the
            // kernel's model for the chosen device.
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
            oKiro.oKiroKernel.setDeviceId(OkiroEnums.Device_oKiro7)
            oKiro.setUp(1280, 800, false)
        }

        function makeSelector() {
            var selector = createTemporaryObject(selectorComponent, oKiro)
            verify(selector !== null)
            selector.deviceSelectorChanged.connect(function () {
                testCase.changes = testCase.changes.concat([selector.isActive])
            })
            return selector
        }

        function switches() {
            return oKiro.callsOf("changeCurrentDeviceInterface")
        }

        function combo(selector) {
            return findChild(selector, "deviceCombo")
        }

        // ---- start-up ----

        function test_startUpShow_data() {
            return [
                { tag: "49th start: comes down", stored: 49, active: true, after: 50 },
                { tag: "50th: stays up", stored: 50, active: false, after: 50 },
                { tag: "first start", stored: 0, active: true, after: 1 }
            ]
        }
        function test_startUpShow(data) {
            AppSettings.deviceSelectorStartupShowCount = data.stored
            var selector = makeSelector()
            compare(selector.isActive, data.active)
            compare(AppSettings.deviceSelectorStartupShowCount, data.after)
            if (data.active) {
                var shownAt = Date.now()
                tryCompare(selector, "isActive", false, 5000)
                verify(Date.now() - shownAt >= 1100, "went up after " + (Date.now() - shownAt) + " ms")
            }
            compare(switches().length, 0)
        }

        function test_comboShowsTheStoredChoice_data() {
            return [
                { tag: "dash", stored: 0, row: 0, text: "oKiro" },
                { tag: "module", stored: 4, row: 1, text: "ZOR12" },
                { tag: "neither: the dash's row", stored: 7, row: 0, text: "oKiro" }
            ]
        }
        function test_comboShowsTheStoredChoice(data) {
            AppSettings.lastDeviceIdSelected = data.stored
            var selector = makeSelector()
            var box = combo(selector)
            compare(box.currentIndex, data.row)
            compare(box.currentText, data.text)
            verify(box.enabled)
            // Setting the index at start-up is no choice.
            compare(switches().length, 0)
            compare(AppSettings.lastDeviceIdSelected, data.stored)
        }

        // ---- place and look ----

        function test_waitsAboveTheTopWithTheTabHanging() {
            var selector = makeSelector()
            var background = findChild(selector, "backgroundTopDeviceSelector")
            var tab = findChild(selector, "dropDownDevice")
            var box = combo(selector)
            compare(selector.x, oKiro.mainMenuLeft.x + oKiro.mainMenuLeft.width)
            compare(selector.width, oKiro.width - oKiro.mainMenuLeft.width)
            compare(selector.height, 50)
            compare(box.width, 160)
            compare(box.height, 55)
            fuzzyCompare(box.anchors.topMargin, 55 / 3, 1e-9)
            fuzzyCompare(background.height, 55 * 5 / 3 + 1, 1e-9)
            compare(background.width, selector.width + 2.5)
            compare(background.color, Qt.color("#222222"))
            fuzzyCompare(selector.y, -background.height, 1e-9)
            compare(tab.height, 35)
            fuzzyCompare(tab.width, 35 * 70 / 21, 1)
            // All of the tab but its top 2.5 + 1 pixels hangs into the window.
            fuzzyCompare(tab.mapToItem(oKiro, 0, 0).y, -3.5, 1e-6)
            compare(findChild(selector, "dropDownArea").height, 2 * tab.height)
            compare(findChild(selector, "triang").rotation, 0)
            var label = findChild(selector, "deviceLabel")
            compare(label.text, "Устройство:")
            fuzzyCompare(label.mapToItem(oKiro, label.width, 0).x, box.mapToItem(oKiro, 0, 0).x - 55 / 2, 1e-6)
        }

        function test_comesDownWithABounce() {
            var selector = makeSelector()
            selector.isActive = true
            var started = Date.now()
            tryCompare(selector, "y", 0, 5000)
            verify(Date.now() - started >= 900, "arrived after " + (Date.now() - started) + " ms")
            tryCompare(findChild(selector, "triang"), "rotation", 180, 5000)
            compare(changes, [true])
        }

        function test_alwaysOnDisplayHidesTheTab() {
            var selector = makeSelector()
            selector.isAlwaysOnDisplay = true
            tryCompare(selector, "y", 0, 5000)
            verify(!findChild(selector, "dropDownDevice").visible)
            selector.isAlwaysOnDisplay = false
            var tab = findChild(selector, "dropDownDevice")
            verify(tab.visible)
            // Fades in over two seconds.
            verify(tab.opacity < 1)
            tryCompare(tab, "opacity", 1, 5000)
        }

        // ---- the device the link reports ----

        function test_theLinkReportsTheModuleWhileTheDashIsChosen() {
            var selector = makeSelector()
            oKiro.oKiroKernel.setDeviceId(OkiroEnums.Device_oZor12)
            var reportedAt = Date.now()
            compare(switches(), [[OkiroEnums.Device_oZor12]])
            compare(AppSettings.lastDeviceIdSelected, OkiroEnums.Device_oZor12)
            compare(combo(selector).currentText, "ZOR12")
            verify(combo(selector).enabled)
            verify(selector.isActive)
            compare(oKiro.mainScreenLoader.source, Qt.resolvedUrl("qrc:/OKIRO/qml/zor12_logo.qml"))
            tryCompare(selector, "isActive", false, 5000)
            verify(Date.now() - reportedAt >= 1100, "went up after " + (Date.now() - reportedAt) + " ms")
            compare(changes, [true, false])
            compare(switches().length, 1)
        }

        function test_reportsOfTheChosenKindChangeNothing_data() {
            return [
                { tag: "dash chosen, its boot loader", chosen: 0, reported: 1 },
                { tag: "module chosen, its boot loader", chosen: 4, reported: 5 },
                { tag: "dash chosen, no device", chosen: 0, reported: 255 },
                { tag: "module chosen, the module", chosen: 4, reported: 4 }
            ]
        }
        function test_reportsOfTheChosenKindChangeNothing(data) {
            AppSettings.lastDeviceIdSelected = data.chosen
            oKiro.oKiroKernel.setDeviceId(data.chosen)
            var selector = makeSelector()
            oKiro.oKiroKernel.setDeviceId(data.reported)
            compare(switches().length, 0)
            verify(!selector.isActive)
            compare(changes, [])
            compare(oKiro.oKiroKernel.deviceId, data.reported)
            compare(AppSettings.lastDeviceIdSelected, data.chosen)
        }

        function test_theDashBootLoaderWhileTheModuleIsChosen() {
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oZor12
            oKiro.oKiroKernel.setDeviceId(OkiroEnums.Device_oZor12)
            var selector = makeSelector()
            oKiro.oKiroKernel.setDeviceId(OkiroEnums.Device_oKiro7Boot)
            compare(switches(), [[OkiroEnums.Device_oKiro7]])
            compare(combo(selector).currentText, "oKiro")
        }

        function test_aFurtherSwitchRestartsTheWait() {
            var selector = makeSelector()
            oKiro.oKiroKernel.setDeviceId(OkiroEnums.Device_oZor12)
            wait(700)
            oKiro.oKiroKernel.setDeviceId(OkiroEnums.Device_oKiro7)
            var lastAt = Date.now()
            compare(switches(), [[OkiroEnums.Device_oZor12], [OkiroEnums.Device_oKiro7]])
            verify(selector.isActive)
            tryCompare(selector, "isActive", false, 5000)
            verify(Date.now() - lastAt >= 1100, "went up after " + (Date.now() - lastAt) + " ms")
        }

        function test_noReportsAfterDestruction() {
            var selector = makeSelector()
            selector.destroy()
            wait(0)
            oKiro.oKiroKernel.setDeviceId(OkiroEnums.Device_oZor12)
            compare(switches().length, 0)
        }

        // ---- the user's choice ----

        function chooseRow(selector, row) {
            selector.isActive = true
            tryCompare(selector, "y", 0, 5000)
            var box = combo(selector)
            mouseClick(box)
            tryCompare(box.popup, "opened", true)
            var item = null
            tryVerify(function () {
                item = findChild(box.popup.contentItem, "comboRow" + row)
                return item !== null && item.height > 0
            })
            mouseClick(item)
        }

        function test_choosingTheModule() {
            var selector = makeSelector()
            chooseRow(selector, 1)
            compare(switches(), [[OkiroEnums.Device_oZor12]])
            compare(AppSettings.lastDeviceIdSelected, OkiroEnums.Device_oZor12)
            compare(oKiro.oKiroKernel.deviceId, OkiroEnums.Device_oZor12)
            verify(!selector.isActive)
            // The kernel's change came back to the selector and stopped there.
            compare(switches().length, 1)
        }

        function test_choosingTheCurrentRowChangesNothing() {
            var selector = makeSelector()
            chooseRow(selector, 0)
            compare(switches().length, 0)
            verify(selector.isActive)
        }

        // ---- the pull tab ----

        function test_pressAndReleaseOnTheTabTogglesOnce() {
            var selector = makeSelector()
            var area = findChild(selector, "dropDownArea")
            mousePress(area, area.width / 2, 10)
            compare(changes, [])
            mouseRelease(area, area.width / 2, 10)
            compare(changes, [true])
            tryCompare(selector, "y", 0, 5000)
            mouseClick(area, area.width / 2, 10)
            compare(changes, [true, false])
        }

        function test_draggingOffTheTabTogglesOnceOnLeaving() {
            var selector = makeSelector()
            var area = findChild(selector, "dropDownArea")
            var start = area.mapToItem(oKiro, area.width / 2, 10)
            mousePress(oKiro, start.x, start.y)
            mouseMove(oKiro, start.x, start.y + 20, -1, Qt.LeftButton)
            compare(changes, [])
            // Out through the bottom of the area: the strip comes down at once.
            mouseMove(oKiro, start.x, start.y + area.height + 40, -1, Qt.LeftButton)
            compare(changes, [true])
            mouseMove(oKiro, start.x, start.y + area.height + 80, -1, Qt.LeftButton)
            mouseRelease(oKiro, start.x, start.y + area.height + 80)
            compare(changes, [true])
            verify(selector.isActive)
        }
    }
}
