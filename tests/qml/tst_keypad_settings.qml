import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The keypad settings page of both devices on the program's settings stack,
// with the real kernel and model: choosing a model, the use and configure
// boxes with the tabs' status, the CAN id and keypad id fields, the
// brightness sliders, the colour chooser (its stand-in) and the colour list,
// the Blink Marine address repair, the help texts, the buttons page it
// pushes, a download while it is open, and the apply that takes a keypad to
// the stored image and a fake dash.
HarnessWindow {
    id: oKiro

    readonly property string colorDialogUrl: "qrc:/OKIRO/qml/myComponents/ColorPickerDialog.qml"
    // The first module keypad record and the dash's second, in the stored
    // images.
    readonly property int moduleKeypad0: 24640
    readonly property int dashKeypad1: 16588 + 10460

    TestCase {
        id: testCase
        name: "KeypadSettings"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        property var page: null
        property var device: null

        function initTestCase() {
            harness.redirect(oKiro.colorDialogUrl, "qrc:/harness/qml/ColorDialogStandIn.qml")
            oKiro.changeCurrentDeviceInterface(OkiroEnums.Device_oZor12)
        }

        function init() {
            failOnWarning(harness.anyWarning)
            kernel.loadDefaultPdmSettings(false)
            kernel.resetOkiroSettings()
            DevSettings.pdm.hasChanges = false
            DevSettings.dash.hasChanges = false
            oKiro.openerCalls = []
        }

        function cleanup() {
            var info = findChild(oKiro, "infoDialog")
            while (info) {
                info.destroy()
                wait(0)
                info = findChild(oKiro, "infoDialog")
            }
            oKiro.settingsStacks().forEach(function (stack) { stack.destroy() })
            page = null
            wait(0)
            if (device) {
                device.stop()
                device = null
                tryCompare(kernel, "oKiroStatus", 0, 10000)
            }
            oKiro.changeCurrentDeviceInterface(OkiroEnums.Device_oZor12)
            oKiro.isPdmSettingsOnScreen = false
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
        }

        // ---- helpers ----

        function openPage(dash) {
            page = oKiro.openStackPage(testCase, "keypadSettinsDialog",
                                       dash ? { parentDev: OkiroEnums.Device_oKiro7 } : {})
            return page
        }

        function control(name) {
            var item = findChild(page, name)
            verify(item !== null, name)
            return item
        }

        function keypad(index, dash) {
            return (dash ? DevSettings.dash.extra.keypads : DevSettings.pdm.keypads)[index]
        }

        function setKeypad(index, fields, dash) {
            var k = keypad(index, dash)
            for (var key in fields)
                k[key] = fields[key]
            DevSettings.pdm.hasChanges = false
            DevSettings.dash.hasChanges = false
        }

        function chooseModel(row) {
            var combo = control("keypadTypeCombo")
            oKiro.chooseInCombo(testCase, combo, row)
            compare(combo.currentIndex, row)
        }

        function tab(i) {
            return findChild(page, "keypadTab" + i)
        }
        function tabStatus(i) {
            return findChild(tab(i), "tabStatus").text
        }
        function selectTab(i) {
            mouseClick(tab(i))
            compare(page.selectedKeypadIndex, i)
            // The rows the slot shows take their places.
            waitForItemPolished(control("settingsGrid"))
        }

        function tick(name) {
            waitForItemPolished(control("settingsGrid"))
            var box = control(name)
            verify(box.visible && box.enabled, name)
            mouseClick(box)
        }

        // Replaces a field's text key by key, as a user does, leaving the
        // field focused; `done` presses Return.
        function typeInto(field, digits, done) {
            mouseClick(field)
            tryVerify(function () { return field.activeFocus })
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (var i = 0; i < digits.length; ++i)
                keyClick(digits[i])
            if (done)
                keyClick(Qt.Key_Return)
        }

        // Moves a slider to `value` with a click on its track.
        function slideTo(slider, value) {
            var handle = slider.handle
            var span = slider.availableWidth - handle.width
            var x = slider.leftPadding + handle.width / 2 + (value - slider.from) / (slider.to - slider.from) * span
            mouseClick(slider, x, slider.height / 2)
            compare(slider.value, value)
        }

        function storedModuleBytes(at, length) {
            var image = new Uint8Array(harness.storedValue("pdmCommonSettings"))
            return Array.from(image.slice(at, at + length))
        }

        // ---- the module ----

        // A single-device model: the use box ties use and configure, and the
        // apply stores the keypad's model, address, colour and bits.
        function test_blinkMarineUsedAndApplied() {
            setKeypad(0, { keypadConfigBits: 0 })
            openPage()
            chooseModel(4)
            compare(control("keypadTypeCombo").currentText, "Blink Marine 12 (Link, Ecumaster ID 0x15)")
            compare(control("keypadSlaveEnableCheckbox").text, "Использовать")
            verify(!control("keypadEnableCheckbox").visible)
            tick("keypadSlaveEnableCheckbox")
            compare(keypad(0).keypadConfigBits, 0x05)
            compare(tabStatus(0), "Используется")
            verify(control("backlightRow").visible)
            verify(control("ledsRow").visible)
            compare(control("backlightBrigthnessSlider").to, 15)
            verify(control("ecumasterColorCombo").visible)
            compare(control("ecumasterColorCombo").currentText, "Белый")
            verify(!control("colorSwatch").visible)
            var apply = control("applyButtonRight")
            verify(apply.visible)
            mouseClick(apply)
            tryCompare(apply, "visible", false)
            var at = oKiro.moduleKeypad0
            compare(storedModuleBytes(at + 3, 5), [0x07, 0x05, 0x0A, 0x15, 0x00])
            compare(storedModuleBytes(at + 1312, 2), [0x80, 0x01])
            // Unticked, both bits go.
            tick("keypadSlaveEnableCheckbox")
            compare(keypad(0).keypadConfigBits, 0)
            compare(tabStatus(0), "")
            verify(!control("backlightRow").visible)
        }

        // A multi-device model: the use box alone, then the configure box
        // it brings up, then the use box off again; the sleep bit stays.
        function test_multiDeviceUseAndConfigure() {
            setKeypad(1, { keypadConfigBits: 0x02, keypadType: OkiroEnums.Device_GrayHill_CanOpen_Keypad })
            openPage()
            selectTab(1)
            chooseModel(1)
            compare(keypad(1).keypadType, OkiroEnums.Device_Keypad8)
            compare(keypad(1).keypadConfigBits, 0x02)
            verify(!control("keypadEnableCheckbox").visible)
            verify(!control("buttonsSetBtn").enabled)

            tick("keypadSlaveEnableCheckbox")
            compare(keypad(1).keypadConfigBits, 0x06)
            compare(tabStatus(1), "Используется, без настройки")
            compare(control("keypadSlaveEnableCheckbox").text, "Использовать\nно без настройки")
            verify(control("keypadEnableCheckbox").visible)
            verify(!control("backlightRow").visible)
            verify(control("buttonsSetBtn").enabled)

            tick("keypadEnableCheckbox")
            compare(keypad(1).keypadConfigBits, 0x07)
            compare(tabStatus(1), "Используется")
            compare(control("keypadSlaveEnableCheckbox").text, "Использовать")
            verify(control("backlightRow").visible)
            verify(control("ledsRow").visible)
            compare(control("backlightBrigthnessSlider").to, 10)
            verify(control("colorSwatch").visible)

            tick("keypadSlaveEnableCheckbox")
            compare(keypad(1).keypadConfigBits, 0x02)
            compare(tabStatus(1), "")
            verify(!control("keypadEnableCheckbox").visible)
            verify(!control("keypadEnableCheckbox").checked)
            verify(DevSettings.pdm.keypadsHasChanges)
            // The other slots were not touched.
            compare(keypad(0).keypadConfigBits, 0x02)
        }

        // A model change clears use and configure, keeps the sleep bit and
        // the brightness, writes the model's address and colours.
        function test_modelChange_data() {
            return [
                { tag: "to GrayHill-J1939", row: 6, type: 23, canId: 0, serial: 0x80, canIdText: "0x0",
                  serialText: "0x80", colors: [3, 253, 181], canIdEditable: false },
                { tag: "to Blink Marine 4-8", row: 2, type: 11, canId: 0x180, serial: 0x15, canIdText: "0x180",
                  serialText: "0x15", colors: [10, 20, 7], canIdEditable: false },
                { tag: "to oTap-I-X", row: 8, type: 24, canId: 0x180, serial: 0, canIdText: "0x180",
                  serialText: "0x0", colors: [3, 253, 181], canIdEditable: true }
            ]
        }
        function test_modelChange(data) {
            setKeypad(2, { keypadConfigBits: 0x07, ledsAndWs2812bBrightness: 0x5A, redColor: 10, greenColor: 20,
                           blueColor: 30 })
            openPage()
            selectTab(2)
            chooseModel(data.row)
            var k = keypad(2)
            compare(k.keypadType, data.type)
            compare(k.keypadConfigBits, 0x02)
            compare(k.canId, data.canId)
            compare(k.keypadSerial, data.serial)
            compare(k.ledsAndWs2812bBrightness, 0x5A)
            compare([k.redColor, k.greenColor, k.blueColor], data.colors)
            compare(control("canIdField").text, data.canIdText)
            compare(control("keyPadSerial").text, data.serialText)
            compare(control("canIdField").enabled, data.canIdEditable)
            verify(!control("keypadSlaveEnableCheckbox").checked)
            compare(tabStatus(2), "")
            verify(DevSettings.pdm.keypadsHasChanges)
        }

        // What a loaded slot shows; loading writes nothing.
        function test_loadedFields_data() {
            return [
                { tag: "one-digit CAN id", fields: { canId: 5, keypadSerial: 0x15 }, canIdText: "0x05",
                  serialText: "0x0015" },
                { tag: "defaults", fields: {}, canIdText: "0x118", serialText: "0xFFFF" },
                { tag: "model outside the table", fields: { keypadType: 0, canId: 0x7FF, keypadSerial: 0xABC },
                  canIdText: "0x7FF", serialText: "0x0ABC", comboRow: 0 },
                { tag: "oKiro backlight above 10, indicators 0", fields: { ledsAndWs2812bBrightness: 0x0F },
                  backlight: 10, leds: 1 },
                { tag: "indicators 15", fields: { ledsAndWs2812bBrightness: 0xF3 }, backlight: 3, leds: 13 },
                { tag: "Blink Marine colour 0", fields: { keypadType: 10, blueColor: 0, keypadConfigBits: 7 },
                  colour: "Белый" },
                { tag: "Blink Marine colour 3", fields: { keypadType: 10, blueColor: 3, keypadConfigBits: 7 },
                  colour: "Синий" },
                { tag: "configure bit alone", fields: { keypadConfigBits: 0x01 }, use: true, configure: true,
                  status: "Используется" }
            ]
        }
        function test_loadedFields(data) {
            setKeypad(3, Object.assign({ canId: 0x118, keypadSerial: 0xFFFF, keypadType: 8,
                                         ledsAndWs2812bBrightness: 0xF6, keypadConfigBits: 0x02 }, data.fields))
            var before = JSON.stringify(keypadState(3))
            openPage()
            selectTab(3)
            if (data.canIdText !== undefined) {
                compare(control("canIdField").text, data.canIdText)
                compare(control("keyPadSerial").text, data.serialText)
            }
            if (data.comboRow !== undefined)
                compare(control("keypadTypeCombo").currentIndex, data.comboRow)
            if (data.backlight !== undefined) {
                compare(control("backlightBrigthnessSlider").value, data.backlight)
                compare(control("ledsBrigthnessSlider").value, data.leds)
            }
            if (data.colour !== undefined)
                compare(control("ecumasterColorCombo").currentText, data.colour)
            if (data.use !== undefined) {
                compare(control("keypadSlaveEnableCheckbox").checked, data.use)
                compare(control("keypadEnableCheckbox").checked, data.configure)
                compare(tabStatus(3), data.status)
            }
            compare(JSON.stringify(keypadState(3)), before)
            compare(DevSettings.pdm.hasChanges, false)
        }

        function keypadState(i) {
            var k = keypad(i)
            return [k.keypadType, k.canId, k.keypadSerial, k.keypadConfigBits, k.ledsAndWs2812bBrightness,
                    k.redColor, k.greenColor, k.blueColor]
        }

        // A Blink Marine keypad still at the old address is moved to the
        // new one as the slot loads, which shows the apply button.
        function test_blinkMarineAddressRepair() {
            setKeypad(1, { keypadType: OkiroEnums.Device_EcumasterKeypad10, keypadSerial: 0xFFFF, canId: 0x195 })
            openPage()
            compare(keypad(1).canId, 0x195)
            selectTab(1)
            compare(keypad(1).keypadSerial, 0x15)
            compare(keypad(1).canId, 0x180)
            compare(control("keyPadSerial").text, "0x0015")
            compare(control("canIdField").text, "0x180")
            verify(control("applyButtonRight").visible)
        }

        // Each valid keystroke is written; a value above the field's limit is
        // not: the field shows it in red, the keypad holds the CAN id from
        // before the edit, and Return shows that id again.
        function test_canIdTyped() {
            setKeypad(0, { keypadType: OkiroEnums.Device_oTap_I_Keypad, canId: 0x180 })
            openPage()
            var field = control("canIdField")
            verify(field.enabled)
            var written = []
            var note = function () {
                if (written[written.length - 1] !== keypad(0).canId)
                    written.push(keypad(0).canId)
            }
            keypad(0).settingsChanged.connect(note)
            typeInto(field, "181", true)
            keypad(0).settingsChanged.disconnect(note)
            compare(written, [0x1, 0x18, 0x181])
            compare(field.text, "0x181")

            typeInto(field, "800", false)
            compare(keypad(0).canId, 0x181)
            compare(field.borderColor, "red")
            keyClick(Qt.Key_Return)
            compare(field.text, "0x181")
            compare(keypad(0).canId, 0x181)
            // The keypad id takes up to 0xFFFF.
            typeInto(control("keyPadSerial"), "BEEF", true)
            compare(keypad(0).keypadSerial, 0xBEEF)
        }

        // A refused id turns red and leaves nothing to apply: the keypad
        // keeps the id it held before the edit, never one the keys passed on
        // their way (0x1FFF for 0x1FFFF, 0x80 for 0x800), "Применить" goes
        // and the module receives nothing.
        function test_refusedIdApplied_data() {
            return [
                { tag: "keypad ID 0x1FFFF", field: "keyPadSerial", typed: "1FFFF", key: "keypadSerial",
                  held: 0xBEEF, at: 6, bytes: [0xEF, 0xBE] },
                { tag: "CAN ID 0x800", field: "canIdField", typed: "800", key: "canId", held: 0x181, at: 1312,
                  bytes: [0x81, 0x01] }
            ]
        }
        function test_refusedIdApplied(data) {
            var fields = { keypadType: OkiroEnums.Device_oTap_I_Keypad, canId: 0x180, keypadSerial: 0x15 }
            fields[data.key] = data.held
            setKeypad(0, fields)
            DevSettings.pdm.keypadsHasChanges = true
            kernel.applyNewPdmSettings()
            device = oKiro.connectDevice(testCase, "pdm")
            openPage()
            var field = control(data.field)
            verify(field.enabled)
            typeInto(field, data.typed, false)
            compare(field.text, "0x" + data.typed)
            compare(field.borderColor, "red")
            compare(keypad(0)[data.key], data.held)
            var apply = control("applyButtonRight")
            tryVerify(function () { return !apply.visible }, 5000, "nothing to apply")
            verify(!DevSettings.pdm.hasChanges)
            keyClick(Qt.Key_Return)
            compare(field.text, "0x" + data.held.toString(16).toUpperCase())
            verify(!apply.visible)
            verify(oKiro.settleLink(testCase, device))
            compare(device.receivedCount(OkiroEnums.FlashData, OkiroEnums.PdmCommonSettings), 0)
            var at = oKiro.moduleKeypad0 + data.at
            compare(Array.from(new Uint8Array(device.image()).slice(at, at + 2)), data.bytes)
            compare(keypad(0)[data.key], data.held)
        }

        // The sliders write their nibble of the brightness byte, and only
        // when moved.
        function test_brightness() {
            setKeypad(0, { keypadConfigBits: 0x07, ledsAndWs2812bBrightness: 0xF6 })
            openPage()
            slideTo(control("backlightBrigthnessSlider"), 7)
            compare(keypad(0).ledsAndWs2812bBrightness, 0xF7)
            slideTo(control("ledsBrigthnessSlider"), 12)
            compare(keypad(0).ledsAndWs2812bBrightness, 0xC7)
            verify(DevSettings.pdm.keypadsHasChanges)
        }

        // The colour chooser opens on the keypad's colour; its choice is
        // stored as whole components, a cancel changes nothing.
        function test_colourChooser() {
            setKeypad(0, { keypadConfigBits: 0x07, redColor: 255, greenColor: 0, blueColor: 64 })
            openPage()
            mouseClick(control("colorSettingsButton"))
            var chooser = page.colorDialog
            verify(chooser !== null)
            compare(chooser.openCount, 1)
            compare(String(chooser.presetColor), "#ff0040")
            chooser.reject()
            compare(DevSettings.pdm.hasChanges, false)

            mouseClick(control("colorSettingsButton"))
            chooser.pick("#804021")
            compare([keypad(0).redColor, keypad(0).greenColor, keypad(0).blueColor], [0x80, 0x40, 0x21])
            compare(String(control("colorSwatch").color), "#804021")
            verify(DevSettings.pdm.keypadsHasChanges)
        }

        // A Blink Marine keypad takes its colour number from the list.
        function test_colourList() {
            setKeypad(0, { keypadConfigBits: 0x05, keypadType: OkiroEnums.Device_EcumasterKeypad12, blueColor: 7,
                           redColor: 1, greenColor: 2 })
            openPage()
            oKiro.chooseInCombo(testCase, control("ecumasterColorCombo"), 7)
            compare([keypad(0).redColor, keypad(0).greenColor, keypad(0).blueColor], [1, 2, 8])
            verify(DevSettings.pdm.keypadsHasChanges)
        }

        // New settings reload the slot shown; edits made after them are
        // written and applied as before.
        function test_editAfterDownload() {
            var folder = harness.makeFolder("keypad download")
            setKeypad(0, { keypadConfigBits: 0, keypadType: OkiroEnums.Device_BMW_IDrive_Joystic })
            DevSettings.pdm.keypadsHasChanges = true
            kernel.applyNewPdmSettings()
            kernel.exportFile(folder + "/module.zor12", OkiroEnums.Device_oZor12, OkiroEnums.Settings_FileType)
            setKeypad(0, { keypadType: OkiroEnums.Device_Keypad7 })
            openPage()
            compare(control("keypadTypeCombo").currentIndex, 0)
            kernel.loadDataFromFile(folder + "/module.zor12", OkiroEnums.Device_oZor12, OkiroEnums.Settings_FileType)
            tryCompare(control("keypadTypeCombo"), "currentIndex", 7)
            verify(!control("keyPadSerial").enabled)
            tick("keypadSlaveEnableCheckbox")
            compare(keypad(0).keypadConfigBits, 0x05)
            mouseClick(control("applyButtonRight"))
            tryCompare(control("applyButtonRight"), "visible", false)
            compare(storedModuleBytes(oKiro.moduleKeypad0 + 4, 2), [0x05, OkiroEnums.Device_BMW_IDrive_Joystic])
        }

        // The help texts keep their case and stay past the end of a busy
        // display.
        function test_helpTexts_data() {
            return [
                { tag: "keypad id", button: "serialHelpBtn", timeout: 60000, lines: 15,
                  has: "\nEсли кейпадов несколько,\n", last: "Haltech 0xC" },
                { tag: "use", button: "useKeypadHelpBtn", timeout: 120000, lines: 14,
                  has: "\noKiro 1x7\noKiro 1x8\nGrayHill-J1939\n\n", last: "" }
            ]
        }
        function test_helpTexts(data) {
            openPage()
            mouseClick(control(data.button))
            var calls = oKiro.callsOf("openDialog")
            compare(calls.length, 1)
            compare(calls[0][0], "qrc:/OKIRO/qml/dialogs/InfoDialog.qml")
            var props = calls[0][1]
            compare(props.busyTimeout, data.timeout)
            compare(props.ignoreHideBusy, true)
            compare(props.isAllUppercase, false)
            var lines = props.infoMessageText.split("\n")
            compare(lines.length, data.lines)
            compare(lines[0], "")
            compare(lines[lines.length - 1], data.last)
            verify(props.infoMessageText.indexOf(data.has) > 0, props.infoMessageText)
            // The first letter of "Eсли" is the Latin capital E.
            if (data.tag === "keypad id")
                compare(lines[3].charCodeAt(0), 0x45)
            verify(findChild(oKiro, "infoDialog") !== null)
        }

        // "кнопки" pushes the buttons page of the selected slot, telling it
        // whether this device may drive the indicators.
        function test_buttonsPage_data() {
            return [
                { tag: "module J1939, used only", dash: false, slot: 1,
                  fields: { keypadType: 23, keypadConfigBits: 0x04 }, leds: true },
                { tag: "module Blink Marine, configured", dash: false, slot: 2,
                  fields: { keypadType: 10, keypadConfigBits: 0x05 }, leds: true },
                { tag: "dash Blink Marine", dash: true, slot: 1,
                  fields: { keypadType: 10, keypadConfigBits: 0x04 }, leds: false }
            ]
        }
        function test_buttonsPage(data) {
            setKeypad(data.slot, data.fields, data.dash)
            openPage(data.dash)
            selectTab(data.slot)
            mouseClick(control("buttonsSetBtn"))
            var stack = oKiro.settingsStacks()[0]
            tryCompare(stack, "busy", false)
            var buttons = stack.currentItem
            compare(buttons.objectName, "keypadButtonsSettingsDialog")
            compare(buttons.keypadIndex, data.slot)
            compare(buttons.isDash, data.dash)
            compare(buttons.isCanControlLeds, data.leds)
            compare(buttons.keypads, data.dash ? DevSettings.dash.extra.keypads : DevSettings.pdm.keypads)
        }

        // ---- the dash ----

        // On the dash only the use bit is set; its apply sends the extra
        // settings section alone to a dash that takes it.
        function test_dashUseApplied() {
            oKiro.changeCurrentDeviceInterface(OkiroEnums.Device_oKiro7)
            device = harness.startDevice("dash")
            verify(device !== null)
            device.setFirmwareText("0095")
            device.takeImageOf(kernel)
            harness.redial(kernel)
            tryCompare(kernel, "oKiroStatus", 1, 10000)
            verify(oKiro.settleLink(testCase, device))
            device.clearReceived()

            openPage(true)
            compare(page.maxKeypads, 2)
            verify(tab(2) === null)
            selectTab(1)
            compare(control("keypadSlaveEnableCheckbox").text, "Использовать\nно без настройки")
            tick("keypadSlaveEnableCheckbox")
            var bits = keypad(1, true).keypadConfigBits
            compare(bits & 0x05, 0x04)
            compare(tabStatus(1), "Используется, без настройки")
            verify(!control("keypadEnableCheckbox").visible)
            verify(!control("backlightRow").visible)
            verify(DevSettings.dash.extra.keypadsHasChanges)
            verify(!DevSettings.pdm.hasChanges)

            var apply = control("applyButtonRight")
            verify(apply.visible)
            mouseClick(apply)
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.DashExtraSettingsData) === 1
            }, 10000)
            compare(device.receivedCount(OkiroEnums.FlashData, OkiroEnums.AllData), 0)
            tryCompare(apply, "visible", false)
            var image = new Uint8Array(harness.storedValue("allSettingsData"))
            compare(image[oKiro.dashKeypad1 + 4], bits)
            compare(image[oKiro.dashKeypad1 + 4] & 0x05, 0x04)
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "module-desktop", width: 1280, height: 800, mobile: false, dash: false },
                { tag: "module-phone", width: 2340, height: 1080, mobile: true, dash: false },
                { tag: "module-blink-desktop", width: 1280, height: 800, mobile: false, dash: false, blink: true },
                { tag: "module-narrow", width: 960, height: 600, mobile: false, dash: false },
                { tag: "module-800", width: 800, height: 600, mobile: false, dash: false },
                { tag: "dash-desktop", width: 1280, height: 800, mobile: false, dash: true },
                { tag: "dash-phone", width: 2340, height: 1080, mobile: true, dash: true }
            ]
        }
        function test_pictures(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            setKeypad(0, data.blink ? { keypadType: 10, keypadConfigBits: 0x05, blueColor: 5 }
                                    : { keypadConfigBits: data.dash ? 0x06 : 0x07, redColor: 3, greenColor: 253,
                                        blueColor: 181 }, data.dash)
            oKiro.isPdmSettingsOnScreen = !data.dash
            openPage(data.dash)
            wait(1500)
            oKiro.saveGrab(testCase, "keypad-settings-" + data.tag)
            // The tabs' notes are no smaller than the window's smallest text.
            var status = findChild(tab(0), "tabStatus")
            verify(status.text !== "")
            verify(status.font.pixelSize >= AppStyle.smallestTextSize, status.font.pixelSize + " px")
            verify(status.contentWidth <= tab(0).width, "the note " + status.contentWidth + " wide on a tab of " + tab(0).width)
            // Every shown control of the grid lies within the page.
            var grid = control("settingsGrid")
            for (var name of ["keypadTypeCombo", "buttonsSetBtn", "canIdField", "keypadSlaveEnableCheckbox",
                              "useKeypadHelpBtn", "keyPadSerial", "serialHelpBtn", "backlightBrigthnessSlider"]) {
                var item = control(name)
                if (!item.visible)
                    continue
                var at = item.mapToItem(grid, 0, 0)
                verify(at.x >= 0 && at.x + item.width <= grid.width + 1, name + " at " + at.x)
            }
        }
    }
}
