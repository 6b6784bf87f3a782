import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The extra inputs page of a module keypad on the program's settings stack,
// with the real kernel and model: the choices of each input, what a pick and
// a name store (the whole list, flagged), stored modes it does not offer,
// leaving without applying, and new settings closing it.
HarnessWindow {
    id: oKiro

    TestCase {
        id: testCase
        name: "KeypadInputs"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        property var page: null

        function initTestCase() {
            oKiro.changeCurrentDeviceInterface(OkiroEnums.Device_oZor12)
        }

        function init() {
            failOnWarning(harness.anyWarning)
            kernel.loadDefaultPdmSettings(false)
            DevSettings.pdm.hasChanges = false
        }

        function cleanup() {
            oKiro.settingsStacks().forEach(function (stack) { stack.destroy() })
            page = null
            wait(0)
        }

        // ---- helpers ----

        function openPage(index) {
            page = oKiro.openStackPage(testCase, "keypadTicInputsDialog", { keypadIndex: index })
            return page
        }

        function row(i) {
            var list = findChild(page, "listOfInputs")
            list.positionViewAtIndex(i, ListView.Contain)
            var item = list.itemAtIndex(i)
            verify(item !== null, "row " + i)
            return item
        }

        function texts(box) {
            var out = []
            for (var i = 0; i < box.model.count; ++i)
                out.push(box.model.get(i).text)
            return out
        }

        // The keypad's modes with entries 20 to 23 marked, so that a change
        // of them shows.
        function setModes(k, entries) {
            var modes = []
            for (var i = 0; i < 24; ++i)
                modes.push(i >= 20 ? 0x40 + i : entries[i] || 0)
            DevSettings.pdm.keypads[k].tic124InputsConfig = modes
            DevSettings.pdm.hasChanges = false
            return modes
        }

        // ---- modes ----

        // Each input offers its own choices; a pick stores its byte into the
        // whole list, flagged, and colours the box by the choice's place.
        function test_modes_data() {
            var pullDown = ["не используется", "Подтяжка к питанию", "Подтяжка к 0 В"]
            var pullUp = ["не используется", "Подтяжка к питанию"]
            var analog = ["не используется", "Подтяжка к питанию", "Аналоговый вход"]
            return [
                { tag: "input 1 pull-down", input: 0, choices: pullDown, pick: 2, byte: 1, color: "#2385b2" },
                { tag: "input 10 pull-up", input: 9, choices: pullDown, pick: 1, byte: 4, color: "#83221d" },
                { tag: "input 11 pull-up", input: 10, choices: pullUp, pick: 1, byte: 4, color: "#83221d" },
                { tag: "input 16 not used", input: 15, choices: pullUp, pick: 0, byte: 0, color: "#717171",
                  stored: 4 },
                { tag: "input 17 analog", input: 16, choices: analog, pick: 2, byte: 2, color: "#2385b2" },
                { tag: "input 20 pull-up", input: 19, choices: analog, pick: 1, byte: 4, color: "#83221d" }
            ]
        }
        function test_modes(data) {
            var entries = {}
            entries[data.input] = data.stored || 0
            var modes = setModes(2, entries)
            openPage(2)
            var combo = findChild(row(data.input), "modeCombo")
            compare(texts(combo), data.choices)
            compare(findChild(row(data.input), "titleLabel").text, "       Вход #" + (data.input + 1))
            compare(DevSettings.pdm.hasChanges, false)
            oKiro.chooseInCombo(testCase, combo, data.pick)
            modes[data.input] = data.byte
            compare(Array.from(DevSettings.pdm.keypads[2].tic124InputsConfig), modes)
            compare(combo.comboColor, data.color)
            verify(DevSettings.pdm.keypadsHasChanges)
            verify(page.applyButtonRight.visible)
        }

        // A stored byte the input does not offer shows "не используется"
        // and stays as stored.
        function test_unofferedModes_data() {
            return [
                { tag: "pull-down on input 11", input: 10, byte: 1 },
                { tag: "analog on input 5", input: 4, byte: 2 },
                { tag: "several bits on input 18", input: 17, byte: 6 }
            ]
        }
        function test_unofferedModes(data) {
            var entries = {}
            entries[data.input] = data.byte
            var modes = setModes(0, entries)
            openPage(0)
            var combo = findChild(row(data.input), "modeCombo")
            compare(combo.currentText, "не используется")
            compare(combo.comboColor, "#717171")
            verify(combo.enabled)
            compare(Array.from(DevSettings.pdm.keypads[0].tic124InputsConfig), modes)
            compare(DevSettings.pdm.hasChanges, false)
        }

        // ---- names, leaving and new settings ----

        // A name lands whole in the keypad's list with the flag; leaving
        // the page applies nothing.
        function test_nameAndLeaving() {
            var names = []
            for (var i = 0; i < 24; ++i)
                names.push("Вход " + i)
            DevSettings.pdm.keypads[3].tic124InputsNames = names
            DevSettings.pdm.hasChanges = false
            var before = harness.storedValue("pdmCommonSettings")
            openPage(3)
            var field = findChild(row(6), "nameField")
            compare(field.text, "Вход 6")
            mouseClick(field)
            tryVerify(function () { return field.activeFocus })
            field.selectAll()
            keyClick(Qt.Key_Delete)
            harness.typeText("Тормоз")
            keyClick(Qt.Key_Return)
            names[6] = "Тормоз"
            compare(Array.from(DevSettings.pdm.keypads[3].tic124InputsNames), names)
            verify(DevSettings.pdm.keypadsHasChanges)

            mouseClick(findChild(page, "backButton"))
            tryVerify(function () { return findChild(oKiro, "keypadTicInputsDialog") === null })
            verify(DevSettings.pdm.keypadsHasChanges)
            compare(harness.storedValue("pdmCommonSettings"), before)
            compare(Array.from(DevSettings.pdm.keypads[3].tic124InputsNames), names)
        }

        // New settings from a file close the page.
        function test_newSettingsClose() {
            var folder = harness.makeFolder("keypad inputs")
            kernel.exportFile(folder + "/module.zor12", OkiroEnums.Device_oZor12, OkiroEnums.Settings_FileType)
            openPage(1)
            kernel.loadDataFromFile(folder + "/module.zor12", OkiroEnums.Device_oZor12, OkiroEnums.Settings_FileType)
            tryVerify(function () { return findChild(oKiro, "keypadTicInputsDialog") === null })
        }
    }
}
