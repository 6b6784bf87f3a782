import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The mode switcher of the dash preview, loaded by its URL into a skin area
// as the window's main screen loader does, with the window's real kernel:
// one new view per reported mode, the mode button's title, the cell-count
// buttons and the bytes they store, and the status labels.
HarnessWindow {
    id: oKiro

    // The skin area right of the main menu, 75 wide.
    Component {
        id: skinAreaComponent
        Item {
            x: 75
            width: 1280
            height: 800
            Loader {
                objectName: "mainScreenLoader"
                anchors.fill: parent
                source: "qrc:/OKIRO/qml/DashRimuSkin.qml"
            }
        }
    }

    TestCase {
        name: "DashSwitcher"
        when: windowShown

        property var savedSkin: []

        function initTestCase() {
            savedSkin = Array.from(DevSettings.dash.commonSettings.skinsSettings[0])
        }

        function cleanup() {
            oKiroKernel.curSkinNum = 0
            oKiroKernel.curSkinMode = 0
            for (var mode = 0; mode < 4; ++mode) {
                var index = OkiroEnums.Mode_0_CellsCount + mode
                if (countByte(mode) !== savedSkin[index])
                    oKiroKernel.saveNewSkinSettings(index, savedSkin[index])
            }
            oKiro.wifi_device_name = ""
            oKiro.setUp(1280, 800, false)
        }

        function makeSwitcher(width, height) {
            var area = createTemporaryObject(skinAreaComponent, oKiro,
                                             { width: width || 1280, height: height || 800 })
            var stack = findChild(area, "dashRimuSkinStack")
            verify(stack !== null)
            tryCompare(stack, "busy", false)
            return stack
        }

        function countByte(mode) {
            return DevSettings.dash.commonSettings.skinsSettings[0][OkiroEnums.Mode_0_CellsCount + mode]
        }

        function showMode(stack, mode) {
            oKiroKernel.skinModeChanged(mode)
            tryCompare(stack, "busy", false)
            compare(stack.currMode, mode)
        }

        function test_startsOnTheKernelsMode() {
            oKiroKernel.curSkinMode = 3
            var stack = makeSwitcher()
            compare(stack.currMode, 3)
            compare(stack.currentItem.objectName, "dashRimuPeaks")
            compare(stack.depth, 1)
            compare(oKiro.mainMenuLeft.listButton.title, "Режим 4")
            compare(harness.loadCount("qrc:/OKIRO/qml/DashRimuSkin.qml"), 1)
        }

        function test_changeSkinModeShowsANewView() {
            var stack = makeSwitcher()
            compare(stack.currMode, 0)
            compare(oKiro.mainMenuLeft.listButton.title, "Режим 1")
            var views = ["dashRimuMain", "dashRimuRound", "dashRimuTable", "dashRimuPeaks", "dashRimuRazgon",
                         "dashRimuMain"]
            // The defaults give skin 0 five modes.
            for (var step = 1; step < views.length; ++step) {
                var before = stack.currentItem
                oKiroKernel.changeSkinMode()
                tryCompare(stack, "busy", false)
                verify(stack.currentItem !== before)
                compare(stack.currentItem.objectName, views[step])
                compare(stack.currMode, step % 5)
                compare(stack.depth, 1)
                compare(oKiro.mainMenuLeft.listButton.title, "Режим " + (step % 5 + 1))
            }
        }

        // The mode already shown is reported again: a new view fills itself.
        function test_sameModeMakesANewView() {
            var stack = makeSwitcher()
            var before = stack.currentItem
            showMode(stack, 0)
            verify(stack.currentItem !== before)
            compare(stack.currentItem.objectName, "dashRimuMain")
            compare(oKiro.mainMenuLeft.listButton.title, "Режим 1")
        }

        function test_modeBeyondTheViewsShowsTheMainView() {
            var stack = makeSwitcher()
            showMode(stack, 5)
            compare(stack.currentItem.objectName, "dashRimuMain")
            compare(oKiro.mainMenuLeft.listButton.title, "Режим 6")
            compare(stack.currModeCellsCountIndex, OkiroEnums.Mode_5_CellsCount)
        }

        function test_countButtons_data() {
            return [
                { tag: "main with 2", mode: 0, count: 2, plus: 3 },
                { tag: "main with 6", mode: 0, count: 6, minus: 5 },
                { tag: "main with 4", mode: 0, count: 4, plus: 5, minus: 3 },
                { tag: "round with 3", mode: 1, count: 3, plus: 4, minus: 2 },
                { tag: "table with 6", mode: 2, count: 6, plus: 8 },
                { tag: "table with 8", mode: 2, count: 8, plus: 12, minus: 6 },
                { tag: "table with 15", mode: 2, count: 15, minus: 12 },
                { tag: "peaks with 12", mode: 3, count: 12, plus: 15, minus: 8 },
                { tag: "peaks with 10 from the dash", mode: 3, count: 10, plus: 12, minus: 12 },
                { tag: "acceleration", mode: 4 },
                { tag: "mode 5", mode: 5 },
                { tag: "mode 7", mode: 7 },
                // Its count byte would be the main mode's configuration.
                { tag: "mode 10", mode: 10 }
            ]
        }
        function test_countButtons(data) {
            var stack = makeSwitcher()
            if (data.count !== undefined)
                oKiroKernel.saveNewSkinSettings(OkiroEnums.Mode_0_CellsCount + data.mode, data.count)
            showMode(stack, data.mode)
            var buttons = { plus: findChild(stack, "plusButton"), minus: findChild(stack, "minusButton") }
            compare(buttons.plus.x + buttons.plus.width, stack.width)
            compare(buttons.minus.x, 0)
            for (var kind in buttons) {
                var button = buttons[kind]
                compare(button.visible, data[kind] !== undefined, kind + " shown")
                var entry = Array.from(DevSettings.dash.commonSettings.skinsSettings[0])
                mouseClick(stack, button.x + button.width / 2, button.y + 0.4 * button.height)
                if (data[kind] === undefined) {
                    // A hidden button takes no click and writes no byte.
                    compare(Array.from(DevSettings.dash.commonSettings.skinsSettings[0]), entry, kind)
                    continue
                }
                compare(countByte(data.mode), data[kind], kind + " stores")
                oKiroKernel.saveNewSkinSettings(OkiroEnums.Mode_0_CellsCount + data.mode, data.count)
            }
        }

        // The buttons follow the stored count at once.
        function test_buttonsFollowTheCount() {
            var stack = makeSwitcher()
            oKiroKernel.saveNewSkinSettings(OkiroEnums.Mode_0_CellsCount, 5)
            var plus = findChild(stack, "plusButton")
            var minus = findChild(stack, "minusButton")
            verify(plus.visible && minus.visible)
            mouseClick(stack, plus.x + plus.width / 2, plus.y + 0.4 * plus.height)
            compare(countByte(0), 6)
            compare(plus.visible, false)
            verify(minus.visible)
        }

        // A skin number beyond the stored skins has no counts: no button, no
        // error, no byte written.
        function test_skinWithoutEntryHasNoCount() {
            var stack = makeSwitcher()
            failOnWarning(harness.anyWarning)
            var skins = JSON.stringify(DevSettings.dash.commonSettings.skinsSettings)
            oKiroKernel.curSkinNum = 12
            for (var mode = 0; mode < 4; ++mode) {
                showMode(stack, mode)
                compare(findChild(stack, "plusButton").visible, false)
                compare(findChild(stack, "minusButton").visible, false)
                stack.list_right_clicked()
                stack.list_left_clicked()
                stack.table_plus_clicked()
                stack.table_minus_clicked()
            }
            compare(JSON.stringify(DevSettings.dash.commonSettings.skinsSettings), skins)
        }

        function test_statusLabels() {
            var stack = makeSwitcher()
            var version = findChild(stack, "clientVerLabel")
            var serial = findChild(stack, "serialNumLbl")
            var wifi = findChild(stack, "wifiNameLabel")
            compare(version.text, "версия клиента: v" + oKiroKernel.oKiroClientVersion)
            compare(version.x + version.width, stack.width)
            compare(version.y + version.height, stack.height)
            compare(version.font.pixelSize, 17)
            compare(oKiroKernel.oKiroSerialNum, 0)
            compare(serial.visible, false)
            compare(wifi.visible, false)

            // A name from the device shows as it is, markup and all.
            var name = "<img src=\"http://127.0.0.1:1/ssid.png\"><b>car</b>"
            oKiro.wifi_device_name = name
            verify(wifi.visible)
            compare(wifi.text, "WIFI SSID: " + name)
            compare(wifi.textFormat, Text.PlainText)
            // The hidden serial label keeps its place in the chain.
            compare(serial.x + serial.width, version.x - 17)
            compare(wifi.x + wifi.width, serial.x - 17)
            verify(serial.width > 0)
            waitForRendering(stack)
            compare(harness.requestCount("ssid.png"), 0)
        }

        function test_buttonsAndLabelsFollowTheWindowScale() {
            oKiro.setUp(640, 400, true)
            var stack = makeSwitcher(565, 353)
            var plus = findChild(stack, "plusButton")
            compare(plus.width, 50)
            compare(plus.height, 89.5)
            compare(plus.y, stack.height - 0.8 * plus.height)
            compare(findChild(stack, "clientVerLabel").font.pixelSize, 8)
            // The views follow the skin area.
            compare(stack.currentItem.width, 565)
            compare(findChild(stack.currentItem, "dashRimuHeader").scaleX, 565 / 1280)
        }

        function test_viewHeaderPlacesTheMaskCog() {
            var stack = makeSwitcher(640, 400)
            var cog = findChild(findChild(stack.currentItem, "dashRimuHeader"), "settings_button")
            verify(cog.x > 0)
            compare(oKiro.disabledModeMask.settings_button.x, cog.x)
            compare(oKiro.disabledModeMask.settings_button.y, cog.y)
        }
    }
}
