import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// What is closed by Escape gives the focus back to what opened it, at the
// three window sizes: a page of the module's menu to the menu's row that
// opened it (by a click, by Return, by Space), whatever row the keys were on
// before; a CAN input's panel of the module, and the CAN decoding panel of
// the dash's sensor data sources, closed from one of their fields, to the
// row's cog that opened them (not to the control nearest to that field).
HarnessWindow {
    id: oKiro

    TestCase {
        id: testCase
        name: "FocusBackToOpener"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        readonly property var sizes: [{ tag: "900x562", width: 900, height: 562 },
                                      { tag: "672x420", width: 672, height: 420 },
                                      { tag: "560x350", width: 560, height: 350 }]
        readonly property var ways: [{ tag: "Return", key: Qt.Key_Return },
                                     { tag: "Space", key: Qt.Key_Space },
                                     { tag: "mouse", key: 0 }]

        function initTestCase() {
            oKiro.changeCurrentDeviceInterface(OkiroEnums.Device_oZor12)
        }

        function init() {
            kernel.loadDefaultPdmSettings(false)
            DevSettings.pdm.hasChanges = false
        }

        function cleanup() {
            oKiro.settingsStacks().forEach(function (stack) { stack.destroy() })
            wait(0)
            oKiro.closePopups(testCase)
            oKiro.mainMenuLeft.visible = false
            oKiro.setUp(1280, 800, false)
            tryVerify(function () { return oKiro.sizeApplied })
        }

        function rows() {
            var rows = []
            sizes.forEach(function (size) {
                ways.forEach(function (way) {
                    rows.push({ tag: way.tag + ", " + size.tag, width: size.width, height: size.height,
                                key: way.key })
                })
            })
            return rows
        }

        function setSize(data) {
            oKiro.setUp(data.width, data.height, false)
            tryVerify(function () { return oKiro.sizeApplied })
        }

        function focusName() {
            var focus = oKiro.Window.activeFocusItem
            return focus ? focus.objectName + " " + focus : "nothing"
        }

        // Presses `control` by `key` once Tab has reached it, or clicks it.
        function use(control, key) {
            if (key === 0) {
                mouseClick(control)
                return
            }
            verify(oKiro.tabTo(testCase, control), "Tab reaches " + control.objectName)
            keyClick(key)
        }

        // The module's menu on the settings stack, as the main menu opens it.
        function openMenu() {
            oKiro.mainMenuLeft.visible = true
            mouseClick(oKiro.mainMenuLeft.settingsButton)
            var stack = oKiro.settingsStacks()[0]
            tryVerify(function () {
                return stack.currentItem !== null && stack.currentItem.objectName === "pdmSettingsDialog"
                       && stack.currentItem.opacity === 1 && !stack.busy
            }, 10000)
            return stack
        }

        // The menu's row of `caption`, brought into view.
        function menuRow(menu, caption) {
            var list = findChild(menu, "pdmSettingsListView")
            for (var i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                list.forceLayout()
                var row = list.itemAtIndex(i)
                if (row && row.caption === caption)
                    return row
            }
            return null
        }

        // ---- a page of the module's menu ----

        function test_menuPageGivesTheFocusBackToItsRow_data() {
            return rows()
        }
        function test_menuPageGivesTheFocusBackToItsRow(data) {
            setSize(data)
            var stack = openMenu()
            var menu = stack.currentItem
            // The keys were on the CAN digital inputs' button before.
            var older = findChild(menuRow(menu, "Can прием  ->"), "canInputButton1")
            verify(older !== null, "the CAN digital inputs' button")
            verify(oKiro.tabTo(testCase, older))
            var keypad = menuRow(menu, "Кейпад").rowMouseArea
            use(keypad, data.key)
            tryVerify(function () {
                return stack.currentItem !== menu && stack.currentItem.opacity === 1 && !stack.busy
            }, 10000)
            keyClick(Qt.Key_Escape)
            tryVerify(function () { return stack.currentItem === menu && !stack.busy }, 10000)
            tryVerify(function () { return oKiro.marks(keypad) }, 5000, "the Кейпад row is marked, not " + focusName())
            // Space opens the page the user came from.
            keyClick(Qt.Key_Space)
            tryVerify(function () { return stack.currentItem !== menu && !stack.busy }, 10000)
            compare(stack.currentItem.objectName, "keypadSettingsDialog")
        }

        // ---- a CAN input's panel ----

        // Received message 0 in use, and the module's CAN digital inputs 0
        // and 1 named, reading it by a mask.
        function useFirstCanInputs() {
            var block = DevSettings.pdm.customCan
            var received = block.canInMessages[0]
            received.isMessageEnabled = true
            received.isIdExtended = false
            received.canId = 0x200
            ;[0, 1].forEach(function (i) {
                var input = block.canDigitalInputs[i]
                input.inputName = "Вход " + (i + 1)
                input.isInputEnabled = true
                input.canInMessageIndex = 0
                input.dataMask = 1
                input.isSetupByMask = true
            })
        }

        function test_canPanelGivesTheFocusBackToItsCog_data() {
            return rows()
        }
        function test_canPanelGivesTheFocusBackToItsCog(data) {
            setSize(data)
            useFirstCanInputs()
            var stack = openMenu()
            var menu = stack.currentItem
            use(findChild(menuRow(menu, "Can прием  ->"), "canInputButton1"), data.key)
            tryVerify(function () {
                return stack.currentItem.objectName === "canDigitalInputsDialog" && stack.currentItem.opacity === 1
                       && !stack.busy
            }, 10000)
            var page = stack.currentItem
            var list = findChild(page, "listOfMessages")
            tryVerify(function () { return list.itemAtIndex(1) !== null })
            var cog = findChild(list.itemAtIndex(0), "configBtn")
            tryVerify(function () { return cog.visible && cog.enabled })
            var panel = page.settingsPopUp
            use(cog, data.key)
            tryVerify(function () { return panel.isActive && panel.openness === 1 }, 5000, "the panel opens")
            // A field of the panel, by Tab or by a click.
            var field = findChild(panel, "hexMaskField")
            verify(field !== null)
            tryVerify(function () { return field.visible && field.enabled })
            if (data.key === 0)
                mouseClick(field)
            else
                verify(oKiro.tabTo(testCase, field), "Tab reaches the mask field")
            verify(field.activeFocus)
            keyClick(Qt.Key_Escape)
            tryVerify(function () { return !panel.isActive && panel.openness === 0 }, 5000, "Escape closes the panel")
            compare(stack.currentItem, page)
            tryVerify(function () { return oKiro.marks(cog) }, 5000, "the cog is marked, not " + focusName())
        }
    
    SensorSourcesCase {
        id: sensorsCase
        name: "SensorCanPanelFocus"
        when: windowShown

        function test_canPanelGivesTheFocusBackToItsCog_data() {
            return testCase.rows()
        }
        function test_canPanelGivesTheFocusBackToItsCog(data) {
            testCase.setSize(data)
            var filter = DevSettings.dash.extra.customCan.canInMessages[0]
            filter.canId = 0x360
            filter.isMessageEnabled = true
            var boost = sensor(OkiroEnums.BoostPressure_index)
            boost.inputDataSource = OkiroEnums.InputSourceCustomCan
            boost.inputSourceIndex = 0
            DevSettings.dash.hasChanges = false
            openPage()
            var sensorRow = row(OkiroEnums.BoostPressure_index)
            tryCompare(sensorRow, "height", sensorRow.fullHeight)
            var cog = findChild(sensorRow, "configBtn")
            tryVerify(function () { return cog.visible && cog.enabled })
            if (data.key === 0)
                mouseClick(cog)
            else {
                verify(oKiro.tabTo(sensorsCase, cog), "Tab reaches the cog")
                keyClick(data.key)
            }
            var can = waitPanel("customCanPopup", true)
            var field = findChild(can, "multiplierField")
            tryVerify(function () { return field.visible && field.enabled })
            if (data.key === 0)
                mouseClick(field)
            else
                verify(oKiro.tabTo(sensorsCase, field), "Tab reaches the multiplier")
            verify(field.activeFocus)
            keyClick(Qt.Key_Escape)
            waitPanel("customCanPopup", false)
            tryVerify(function () { return oKiro.marks(cog) }, 5000, "the cog is marked, not " + testCase.focusName())
        }
    }
}
}
