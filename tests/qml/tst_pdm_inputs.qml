import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The module's inputs page on the program's settings stack, with the real
// kernel and model: one row per input of the board, the modes each input is
// offered, what a pick and a name store, what opening and leaving leave
// alone, and the apply that takes the inputs to the stored image and the
// fake module.
HarnessWindow {
    id: oKiro

    TestCase {
        id: testCase
        name: "PdmInputs"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        property var page: null
        property var device: null

        function initTestCase() {
            oKiro.changeCurrentDeviceInterface(OkiroEnums.Device_oZor12)
            compare(kernel.deviceId, OkiroEnums.Device_oZor12)
        }

        function init() {
            kernel.loadDefaultPdmSettings(false)
            DevSettings.pdm.hasChanges = false
        }

        function cleanup() {
            oKiro.settingsStacks().forEach(function (stack) { stack.destroy() })
            page = null
            wait(0)
            if (device) {
                device.stop()
                device = null
                tryCompare(kernel, "oKiroStatus", 0, 10000)
            }
            oKiro.isPdmSettingsOnScreen = false
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
        }

        // ---- helpers ----

        // The page, pushed by name on the stack the menu opens.
        function openPage() {
            page = oKiro.openStackPage(testCase, "pdmInputsSettings")
            tryVerify(function () { return row(0) !== null })
            return page
        }

        function list() {
            return findChild(page, "listOfInputs")
        }

        // A row, brought into view; null while the list has none.
        function row(i) {
            var view = list()
            if (i >= view.count)
                return null
            view.positionViewAtIndex(i, ListView.Contain)
            return view.itemAtIndex(i)
        }

        function combo(i) {
            return findChild(row(i), "inputConfigCombo")
        }

        function nameField(i) {
            return findChild(row(i), "inputNameField")
        }

        function texts(box) {
            var out = []
            for (var i = 0; i < box.model.count; ++i)
                out.push(box.model.get(i).text)
            return out
        }

        function openList(box) {
            mouseClick(box)
            tryCompare(box.popup, "opened", true)
            var rows = box.popup.contentItem
            tryVerify(function () { return rows.itemAtIndex(box.model.count - 1) !== null })
            return rows
        }

        // Picks the row with `text` as a user does.
        function choose(box, text) {
            var index = texts(box).indexOf(text)
            verify(index >= 0, "no entry " + text + " in " + JSON.stringify(texts(box)))
            oKiro.chooseInCombo(testCase, box, index)
        }

        function input(i) {
            return DevSettings.pdm.inputs[i]
        }

        // Stores module inputs as applied, nothing pending.
        function storeInputs(fields) {
            for (var i in fields) {
                for (var key in fields[i])
                    input(Number(i))[key] = fields[i][key]
            }
            DevSettings.pdm.inputsHasChanges = true
            kernel.applyNewPdmSettings()
            compare(DevSettings.pdm.hasChanges, false)
        }

        function flags() {
            return { inputs: DevSettings.pdm.inputsHasChanges, any: DevSettings.pdm.hasChanges,
                     apply: page.applyButtonRight.visible }
        }

        // ---- the rows ----

        function test_rows_data() {
            return [
                { tag: "input 1", index: 0, title: "       Вход #1 пин A-33", options: 4, analogDisabled: true, named: true },
                { tag: "input 10", index: 9, title: "       Вход #10 пин B-33", options: 4, analogDisabled: true, named: true },
                { tag: "input 11", index: 10, title: "       Вход #11 пин B-27", options: 3, analogDisabled: false, named: true },
                { tag: "input 19", index: 18, title: "       Вход #19 пин A-31", options: 3, analogDisabled: false, named: true },
                { tag: "service button", index: 19, title: "       Вход #20 пин A-25", options: 2, named: false }
            ]
        }
        function test_rows(data) {
            openPage()
            compare(list().count, 20)
            compare(page.dialogTitle.text, "Настройка физических входов PDM")
            compare(page.headerIcon, "qrc:/OKIRO/images/icons/inputs_white.svg")
            var label = findChild(row(data.index), "titleLabel")
            compare(label.text, data.title)
            compare(label.textFormat, Text.PlainText)
            var box = combo(data.index)
            var all = ["не используется", "Подтяжка к питанию", "Аналоговый вход(пока не работает)", "Подтяжка к 0 В"]
            compare(texts(box), all.slice(0, data.options))
            if (data.options > 2)
                compare(box.isIndexDisabled(2), data.analogDisabled)
            compare(box.enabled, true)
            compare(nameField(data.index).enabled, data.named)
            compare(nameField(data.index).placeholderText, "название входа")
            compare(nameField(data.index).maximumLength, 30)
        }

        // The board's masks decide the option lists: all three modes give
        // four rows, analog with pull-up three, any other mask two.
        function test_options_by_mask_data() {
            return [
                { tag: "7", mask: 7, count: 4 },
                { tag: "15", mask: 15, count: 4 },
                { tag: "6", mask: 6, count: 3 },
                { tag: "4", mask: 4, count: 2 },
                { tag: "1", mask: 1, count: 2 },
                { tag: "2", mask: 2, count: 2 },
                { tag: "0", mask: 0, count: 2 }
            ]
        }
        function test_options_by_mask(data) {
            openPage()
            compare(page.optionsFor(data.mask).count, data.count)
        }

        // Opening and leaving the page writes nothing; an input whose mode
        // no option matches shows "не используется" and keeps it.
        function test_open_and_leave() {
            storeInputs({ 2: { config: 5, inputName: "Стоп-сигнал" }, 19: { config: 7 } })
            openPage()
            compare(combo(2).currentText, "не используется")
            compare(combo(2).currentIndex, 0)
            compare(combo(19).currentText, "не используется")
            compare(nameField(2).text, "Стоп-сигнал")
            compare(flags(), { inputs: false, any: false, apply: false })
            mouseClick(findChild(page, "backButton"))
            tryVerify(function () { return oKiro.settingsStacks()[0].currentItem !== page }, 5000)
            compare(input(2).config, 5)
            compare(input(19).config, 7)
            compare(DevSettings.pdm.hasChanges, false)
        }

        function test_picks_data() {
            return [
                { tag: "pull-down in row 1", index: 0, pick: "Подтяжка к 0 В", config: 1, color: "#2385b2" },
                { tag: "pull-up in row 1", index: 0, pick: "Подтяжка к питанию", config: 4, color: "#83221d" },
                { tag: "not used in row 2", index: 1, from: 4, pick: "не используется", config: 0, color: "#717171" },
                { tag: "analog in row 11", index: 10, pick: "Аналоговый вход(пока не работает)", config: 2,
                  color: "#717171" },
                { tag: "pull-up over a stored 5", index: 3, from: 5, pick: "Подтяжка к питанию", config: 4,
                  color: "#83221d" },
                { tag: "pull-up on the service button", index: 19, from: 7, pick: "Подтяжка к питанию", config: 4,
                  color: "#83221d" }
            ]
        }
        function test_picks(data) {
            var stored = {}
            stored[data.index] = { config: data.from !== undefined ? data.from : 0 }
            storeInputs(stored)
            openPage()
            choose(combo(data.index), data.pick)
            compare(input(data.index).config, data.config)
            compare(combo(data.index).comboColor, data.color)
            compare(flags(), { inputs: true, any: true, apply: true })
        }

        // The analog row of a full input cannot be chosen.
        function test_analog_refused_on_a_full_input() {
            storeInputs({ 0: { config: 4 } })
            openPage()
            var box = combo(0)
            var rows = openList(box)
            mouseClick(rows.itemAtIndex(2))
            compare(box.currentIndex, 1)
            keyClick(Qt.Key_Escape)
            tryCompare(box.popup, "visible", false)
            compare(input(0).config, 4)
            compare(DevSettings.pdm.inputsHasChanges, false)
        }

        // ---- names ----

        // Every keystroke is stored, without comparing: a letter typed and
        // deleted leaves the flag; an empty field stores the empty name.
        function test_name_keystrokes() {
            storeInputs({ 4: { inputName: "Фары" } })
            openPage()
            var field = nameField(4)
            mouseClick(field)
            field.cursorPosition = field.text.length
            keyClick("x")
            compare(input(4).inputName, "Фарыx")
            keyClick(Qt.Key_Backspace)
            compare(input(4).inputName, "Фары")
            compare(flags(), { inputs: true, any: true, apply: true })
            field.selectAll()
            keyClick(Qt.Key_Delete)
            compare(input(4).inputName, "")
        }

        // Enter stores only a name that differs from the stored one.
        function test_name_enter() {
            storeInputs({ 5: { inputName: "Насос" } })
            openPage()
            var field = nameField(5)
            mouseClick(field)
            keyClick(Qt.Key_Return)
            compare(field.activeFocus, true)
            compare(DevSettings.pdm.inputsHasChanges, false)
            // The stored name changed elsewhere: Enter writes the field's.
            input(5).inputName = "Другое"
            mouseClick(field)
            keyClick(Qt.Key_Return)
            compare(input(5).inputName, "Насос")
            compare(DevSettings.pdm.inputsHasChanges, true)
        }

        function test_name_length_and_service_button() {
            storeInputs({ 19: { inputName: "Сервис" } })
            openPage()
            var field = nameField(6)
            mouseClick(field)
            for (var k = 0; k < 32; ++k)
                keyClick("a")
            compare(input(6).inputName.length, 30)
            compare(nameField(19).text, "Сервис")
            compare(nameField(19).enabled, false)
        }

        // ---- apply and new settings ----

        function test_apply_online() {
            device = oKiro.connectDevice(testCase, "pdm")
            openPage()
            choose(combo(0), "Подтяжка к 0 В")
            choose(combo(10), "Подтяжка к питанию")
            mouseClick(page.applyButtonRight)
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.PdmCommonSettings) === 1
            }, 10000)
            compare(flags(), { inputs: false, any: false, apply: false })
            var image = new Uint8Array(harness.storedValue("pdmCommonSettings"))
            compare(image.length, 40960)
            compare([image[2048], image[2049], image[2068], image[2069]], [0x01, 0x00, 0x04, 0x00])
            tryVerify(function () { return device.image().byteLength === 40960 }, 5000)
            var sent = new Uint8Array(device.image())
            compare([sent[2048], sent[2049], sent[2068], sent[2069]], [0x01, 0x00, 0x04, 0x00])
        }

        // New settings rebuild every row from the model, writing nothing.
        function test_new_settings_rebuild() {
            openPage()
            choose(combo(0), "Подтяжка к питанию")
            kernel.loadDefaultPdmSettings(false)
            DevSettings.pdm.hasChanges = false
            input(0).config = 1
            input(1).inputName = "Новое"
            kernel.newConfigDownloadedFromOkiro()
            tryVerify(function () { return row(0) !== null && combo(0).currentText === "Подтяжка к 0 В" }, 5000)
            compare(nameField(1).text, "Новое")
            compare(input(0).config, 1)
            compare(DevSettings.pdm.hasChanges, false)
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false },
                { tag: "small", width: 672, height: 420, mobile: false },
                { tag: "phone", width: 2340, height: 1080, mobile: true }
            ]
        }
        function test_pictures(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            storeInputs({ 0: { config: 1, inputName: "Кнопка старт" }, 1: { config: 4, inputName: "Датчик двери" },
                          10: { config: 2 } })
            oKiro.isPdmSettingsOnScreen = true
            openPage()
            list().positionViewAtBeginning()
            for (var i = 0; i < 3; ++i) {
                var box = combo(i)
                var field = nameField(i)
                var right = field.mapToItem(row(i), field.width, 0).x
                verify(right <= row(i).width, "row " + i + " fits")
                verify(box.mapToItem(row(i), 0, 0).x >= findChild(row(i), "titleLabel").width, "row " + i)
            }
            tryCompare(combo(0), "opacity", 1)
            oKiro.saveGrab(testCase, "pdm-inputs-" + data.tag)
        }
    }
}
