import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"
import "qrc:/OKIRO/qml/myComponents/FocusHandover.js" as FocusHandover

// What is closed by Escape gives the focus back to what opened it, at the
// three window sizes: a page of the module's menu to the menu's row that
// opened it (by a click, by Return, by Space), whatever row the keys were on
// before; a CAN input's panel of the module, and the CAN decoding panel of
// the dash's sensor data sources, closed from one of their fields, to the
// row's cog that opened them (not to the control nearest to that field); the
// CAN data item editor, which takes the keyboard as it opens, after an apply
// from its page's header, to "Добавить данные"; the gear dialog of the data
// sources, after the window changed its size under it, to its cog, shown.
// An apply from a page's header hides its button: the focus goes with the
// mark to a control of what is on top (the editor or panel left open, and
// the header beside it), where Space does no harm.
HarnessWindow {
    id: oKiro

    TestCase {
        id: testCase
        name: "FocusBackToOpener"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        // The fake module of a test that applies.
        property var device: null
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
            if (device) {
                device.stop()
                device = null
                tryCompare(kernel, "oKiroStatus", 0, 10000)
            }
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

        // ---- the CAN data item editor ----

        // Sent message 0 of the module in use, with its item 0.
        function useFirstCanData() {
            var message = DevSettings.pdm.customCan.canOutMessages[0]
            message.isMessageEnabled = true
            message.frameSize = 8
            var item = message.userData[0]
            item.inChannelType = OkiroEnums.ChannelType_Tic124LogicInput
            item.inChannel = 0
            item.dataSize = 8
            item.dataByteIndex = 0
            item.dataValueMultiplier = 1
            item.dataValueDivider = 1
            DevSettings.pdm.hasChanges = false
        }

        function itemsInUse() {
            return DevSettings.pdm.customCan.canOutMessages[0].userData.filter(function (item) {
                return item.inChannelType !== OkiroEnums.ChannelType_DisabledFunction
            }).length
        }

        // The items in use of sent message 0 in the module's image: the
        // source type of each item, which is none for an unused one.
        function itemsInUseOnTheModule() {
            var image = new Uint8Array(device.image())
            var used = 0
            for (var k = 0; k < 16; ++k) {
                if (image[30536 + 12 * k] !== OkiroEnums.ChannelType_DisabledFunction)
                    ++used
            }
            return used
        }

        // Each key as the platform delivers it, all before the window draws
        // its next frame.
        function keysAtOnce(keys) {
            keys.forEach(function (key) {
                var text = key === Qt.Key_Space ? " " : ""
                harness.sendKey({ type: "press", key: key, text: text })
                harness.sendKey({ type: "release", key: key, text: text })
            })
        }

        // Whether the control that has the focus is marked, and lies in one
        // of `parts`.
        function markedIn(parts) {
            var focus = oKiro.Window.activeFocusItem
            return focus !== null && oKiro.marks(focus) && parts.some(function (part) {
                return FocusHandover.isWithin(focus, part)
            })
        }

        // Space, through `test`, on the control that has the focus, once the
        // link to the fake `peer` is quiet: the device reads nothing besides
        // its keep-alives and keeps its image, and `settings` (the device's
        // tree) has no change to apply. A box opens its list, which Escape
        // closes: the box keeps the mark.
        function spaceDoesNoHarm(test, peer, settings) {
            test.verify(oKiro.settleLink(test, peer))
            peer.clearReceived()
            var image = Array.from(new Uint8Array(peer.image())).join()
            var control = oKiro.Window.activeFocusItem
            var shown = focusName()
            test.keyClick(Qt.Key_Space)
            if (control.popup !== undefined) {
                test.tryVerify(function () { return control.popup.opened }, 5000, "Space opens the list of " + shown)
                test.keyClick(Qt.Key_Escape)
                test.tryVerify(function () { return !control.popup.visible }, 5000, "Escape closes the list")
                test.tryVerify(function () { return oKiro.marks(control) }, 5000, shown + " keeps the mark")
            }
            test.verify(oKiro.settleLink(test, peer))
            test.compare(peer.received.length - peer.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.KeepOnline),
                         0, "Space on " + shown + " sent nothing")
            test.compare(Array.from(new Uint8Array(peer.image())).join(), image)
            test.verify(!settings.hasChanges, "Space on " + shown + " changed nothing")
        }

        function test_dataEditorTakesTheKeyboard_data() {
            var rows = []
            sizes.forEach(function (size) {
                ;[true, false].forEach(function (atOnce) {
                    ;[false, true].forEach(function (space) {
                        rows.push({ tag: (atOnce ? "keys at once, " : "keys once it shows, ")
                                         + (space ? "Space after the apply, " : "") + size.tag,
                                    width: size.width, height: size.height, atOnce: atOnce, space: space })
                    })
                })
            })
            return rows
        }
        // "Добавить данные" by Space opens the editor of the new item, which
        // takes the keyboard at once: the next Tabs walk its controls, also
        // when they come before it has drawn a frame. The apply from the
        // header hides its button, and the focus goes with the mark to a
        // control of the editor or of the header beside it (the editor stays
        // open over "Добавить данные"), where a Space deletes nothing and
        // sends nothing. Escape gives the focus and the mark back to
        // "Добавить данные", and the next Space adds an item: none was
        // deleted.
        // The data items page of the module's sent message 0 (with its item
        // 0), reached by keys from the module's menu against a fake module:
        // the page and its "Добавить данные" (a function, as the list may
        // make its row anew).
        function openCanDataPage(data) {
            setSize(data)
            useFirstCanData()
            device = oKiro.connectDevice(testCase, "pdm")
            var stack = openMenu()
            use(menuRow(stack.currentItem, "Can передача").rowMouseArea, Qt.Key_Space)
            tryVerify(function () {
                return stack.currentItem.objectName === "canOutputMessagesDialog" && stack.currentItem.opacity === 1
                       && !stack.busy
            }, 10000)
            var messages = findChild(stack.currentItem, "listOfMessages")
            tryVerify(function () { return messages.itemAtIndex(0) !== null })
            use(findChild(messages.itemAtIndex(0), "configBtn"), Qt.Key_Space)
            tryVerify(function () {
                return stack.currentItem.objectName === "canOutputDataDialog" && stack.currentItem.opacity === 1
                       && !stack.busy
            }, 10000)
            var page = stack.currentItem
            var rows = findChild(page, "listOfData")
            var addButton = function () {
                var row = rows.itemAtIndex(page.canOutputDataModel.count - 1)
                return row ? findChild(row, "addDataBtn") : null
            }
            tryVerify(function () { return page.canOutputDataModel.count === 2 && addButton() !== null })
            return { page: page, addButton: addButton }
        }

        function test_dataEditorTakesTheKeyboard(data) {
            var opened = openCanDataPage(data)
            var page = opened.page
            var addButton = opened.addButton
            verify(oKiro.tabTo(testCase, addButton()), "Tab reaches Добавить данные")
            var panel = page.settingsPopUp
            if (data.atOnce) {
                keysAtOnce([Qt.Key_Space, Qt.Key_Tab, Qt.Key_Tab])
            } else {
                keyClick(Qt.Key_Space)
                tryVerify(function () { return panel.openness === 1 }, 5000, "the editor shows")
                keyClick(Qt.Key_Tab)
                keyClick(Qt.Key_Tab)
            }
            verify(panel.isActive, "the editor opened")
            compare(itemsInUse(), 2)
            var focus = oKiro.Window.activeFocusItem
            compare(focus, page.inChannelCombo, "the second Tab is on the editor's second control, not on "
                    + focusName())
            tryVerify(function () { return oKiro.marks(page.inChannelCombo) }, 5000, "marked once it shows")

            // On through the editor and the header's Back to Применить.
            var apply = page.applyButtonRight
            verify(apply.visible)
            verify(oKiro.tabTo(testCase, apply), "Tab reaches Применить")
            keyClick(Qt.Key_Space)
            tryVerify(function () { return !apply.visible }, 10000, "the changes went")
            tryVerify(function () { return itemsInUseOnTheModule() === 2 }, 10000, "the module has both items")
            verify(panel.isActive, "the editor stays open")
            tryVerify(function () { return markedIn([panel, page.header]) }, 5000,
                      "a control of the editor or of its header is marked, not " + focusName())
            if (data.space) {
                spaceDoesNoHarm(testCase, device, DevSettings.pdm)
                compare(itemsInUse(), 2, "no item was deleted")
                verify(panel.isActive, "the editor stays open")
            }
            keyClick(Qt.Key_Escape)
            tryVerify(function () { return !panel.isActive && panel.openness === 0 }, 5000, "Escape closes the editor")
            tryVerify(function () { return oKiro.marks(addButton()) }, 5000,
                      "Добавить данные is marked, not " + focusName())
            compare(itemsInUse(), 2, "no item was deleted")
            keyClick(Qt.Key_Space)
            tryVerify(function () { return panel.isActive }, 5000, "Space adds an item")
            compare(itemsInUse(), 3)
            compare(itemsInUseOnTheModule(), 2, "nothing more went to the module")
        }

        function test_applyWithTheEditorClosed_data() {
            return sizes
        }
        // An item added and its editor closed by Escape, the header's
        // "ПРИМЕНИТЬ" by Tab and Space hides itself once the module has the
        // changes: the focus goes with the mark to a control that does no
        // harm, never to a delete button, and a Space there deletes no item
        // and sends nothing.
        function test_applyWithTheEditorClosed(data) {
            var opened = openCanDataPage(data)
            var page = opened.page
            verify(oKiro.tabTo(testCase, opened.addButton()), "Tab reaches Добавить данные")
            var panel = page.settingsPopUp
            keyClick(Qt.Key_Space)
            tryVerify(function () { return panel.isActive && panel.openness === 1 }, 5000, "the editor shows")
            keyClick(Qt.Key_Escape)
            tryVerify(function () { return !panel.isActive && panel.openness === 0 }, 5000, "Escape closes the editor")
            compare(itemsInUse(), 2)
            var apply = page.applyButtonRight
            verify(oKiro.tabTo(testCase, apply), "Tab reaches Применить")
            keyClick(Qt.Key_Space)
            tryVerify(function () { return !apply.visible }, 10000, "the changes went")
            tryVerify(function () { return itemsInUseOnTheModule() === 2 }, 10000, "the module has both items")
            tryVerify(function () { return markedIn([page]) }, 5000, "a control of the page is marked, not "
                      + focusName())
            var focus = oKiro.Window.activeFocusItem
            verify(focus.objectName !== "deleteBtn" && !focus.erases, "the mark is on " + focusName())
            // What the mark is on now opens, at most, the item editor.
            spaceDoesNoHarm(testCase, device, DevSettings.pdm)
            compare(itemsInUse(), 2, "no item was deleted")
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

        function test_applyLeavesTheFocusMarked_data() {
            var rows = []
            testCase.sizes.forEach(function (size) {
                ;[false, true].forEach(function (panelOpen) {
                    rows.push({ tag: (panelOpen ? "CAN panel open, " : "") + size.tag, width: size.width,
                                height: size.height, panelOpen: panelOpen })
                })
            })
            return rows
        }
        // The header's "Применить", by Space, hides once the dash has the
        // changes: the focus goes with the mark to a control of the page,
        // of the CAN panel or the header beside it while the panel stays
        // open over the cog that opened it, where a Space sends and changes
        // nothing. Escape then closes the panel and gives the focus and the
        // mark back to the cog.
        function test_applyLeavesTheFocusMarked(data) {
            testCase.setSize(data)
            var filter = DevSettings.dash.extra.customCan.canInMessages[0]
            filter.canId = 0x360
            filter.isMessageEnabled = true
            var boost = sensor(OkiroEnums.BoostPressure_index)
            boost.inputDataSource = OkiroEnums.InputSourceCustomCan
            boost.inputSourceIndex = 0
            DevSettings.dash.hasChanges = false
            device = oKiro.connectDevice(sensorsCase, "dash")
            openPage()
            var sensorRow = row(OkiroEnums.BoostPressure_index)
            tryCompare(sensorRow, "height", sensorRow.fullHeight)
            var cog = findChild(sensorRow, "configBtn")
            tryVerify(function () { return cog.visible && cog.enabled })
            var can = panel("customCanPopup")
            if (data.panelOpen) {
                verify(oKiro.tabTo(sensorsCase, cog), "Tab reaches the cog")
                keyClick(Qt.Key_Space)
                waitPanel("customCanPopup", true)
            }
            DevSettings.dash.hasChanges = true
            var apply = page.applyButtonRight
            tryVerify(function () { return apply.visible })
            verify(oKiro.tabTo(sensorsCase, apply), "Tab reaches Применить")
            keyClick(Qt.Key_Space)
            tryVerify(function () { return !apply.visible }, 10000, "the changes went")
            // The settings reach the dash a while after the button hides,
            // and a sync check follows them.
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.CheckSettingsSync) > 0
            }, 20000, "the dash got the settings")
            var onTop = data.panelOpen ? [can, page.header] : [page]
            tryVerify(function () { return testCase.markedIn(onTop) }, 5000,
                      "a control of what is on top is marked, not " + testCase.focusName())
            testCase.spaceDoesNoHarm(sensorsCase, device, DevSettings.dash)
            if (!data.panelOpen)
                return
            verify(can.isActive, "the panel stays open")
            keyClick(Qt.Key_Escape)
            waitPanel("customCanPopup", false)
            tryVerify(function () { return oKiro.marks(cog) }, 5000, "the cog is marked, not " + testCase.focusName())
        }

        // The window drags its size to another one and back, a step a
        // frame, as a user drags its corner; the list of the page under the
        // dialog lays its rows out anew at each.
        function dragSize(from, to) {
            var steps = 8
            for (var step = 1; step <= steps; ++step) {
                oKiro.setUp(Math.round(from.width + (to.width - from.width) * step / steps),
                            Math.round(from.height + (to.height - from.height) * step / steps), false)
                tryVerify(function () { return oKiro.sizeApplied })
            }
        }

        function test_gearDialogGivesTheFocusBackToItsCog_data() {
            return testCase.sizes.map(function (size) {
                var other = size.width === 900 ? testCase.sizes[2] : testCase.sizes[0]
                return { tag: size.tag + " to " + other.tag + " and back", width: size.width,
                         height: size.height, other: other }
            })
        }
        // The gear dialog, opened by Space from its cog, closed by Escape
        // after the window changed its size under it and back: the cog has
        // the focus and the mark, shown whole, and Space opens the dialog
        // again.
        function test_gearDialogGivesTheFocusBackToItsCog(data) {
            testCase.setSize(data)
            sensor(OkiroEnums.Gear_index).inputDataSource = OkiroEnums.InputSourceCalculated
            DevSettings.dash.hasChanges = false
            openPage()
            var cog = findChild(row(OkiroEnums.Gear_index), "configBtn")
            tryVerify(function () { return cog.visible && cog.enabled })
            // The list may make the gear's row again as Tab scrolls it from
            // the top: the cog is the one of the row there now.
            var gearCog = function () {
                var made = list().itemAtIndex(listedIds().indexOf(OkiroEnums.Gear_index))
                return made ? findChild(made, "configBtn") : null
            }
            verify(oKiro.tabTo(sensorsCase, gearCog), "Tab reaches the gear's cog")
            keyClick(Qt.Key_Space)
            var dialog = null
            tryVerify(function () {
                dialog = findChild(oKiro, "gearSettingsDialog")
                return dialog !== null && dialog.opacity === 1
            }, 5000, "the gear dialog opens")
            dragSize(data, data.other)
            dragSize(data.other, data)
            // Its rows take their new heights in a short bounce.
            verify(oKiro.waitUntilStill(sensorsCase, function () {
                return list().contentHeight + " " + list().contentY
            }, 500, 10000), "the list under the dialog stands still")
            keyClick(Qt.Key_Escape)
            tryVerify(function () { return findChild(oKiro, "gearSettingsDialog") === null }, 5000)
            tryVerify(function () { return oKiro.marks(gearCog()) }, 5000,
                      "the cog is marked, not " + testCase.focusName())
            keyClick(Qt.Key_Space)
            tryVerify(function () { return findChild(oKiro, "gearSettingsDialog") !== null }, 5000,
                      "Space opens the gear dialog again")
            findChild(oKiro, "gearSettingsDialog").destroy()
        }
    }
}
}
