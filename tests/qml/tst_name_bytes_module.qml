import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The module's name fields take no more of a name than its settings image
// keeps in the name's record: typed key by key and pasted against the fake
// module, each name reaches the module as the field showed it when
// "Применить" was pressed, and shows the same after the next download. A
// Latin name keeps the field's character limit.
HarnessWindow {
    id: oKiro

    MyTextField { id: clipboardSource; visible: false }

    NameBytesCase {
        id: testCase
        name: "NameBytesModule"
        when: windowShown

        // Where the module's image keeps its records.
        readonly property int outputs: 4096       // 92 bytes each, the name first
        readonly property int inputNames: 2672    // 32 bytes each
        readonly property int functions: 7040     // 88 bytes each, the name first
        readonly property int keypad0: 24640      // button names at 8, extra-input names at 544
        readonly property int customCan: 30464    // CAN analog inputs at 1664, 48 bytes each, the name first

        // The pool slots of the global functions and counters named here.
        readonly property int firstFunction: 50
        readonly property int firstCounter: 60

        function openByName(name, props) {
            page = oKiro.openStackPage(testCase, name, props || {})
        }

        // The list row of function slot `slot`, brought into view.
        function functionRow(slot) {
            var view = findChild(page, "functionsList")
            for (var i = 0; i < view.count; ++i) {
                view.positionViewAtIndex(i, ListView.Contain)
                view.forceLayout()
                var item = view.itemAtIndex(i)
                if (item && item.thisFuncId === slot)
                    return item
            }
            fail("no row of slot " + slot)
        }

        // Opens counter `slot`'s editor from its row, as a tap does, once
        // its override slots have read the counter.
        function openCounter(slot) {
            mouseClick(findChild(functionRow(slot), "rowArea"), 10, 10)
            var editor = null
            tryVerify(function () {
                editor = findChild(oKiro, "counterFunctionDialog")
                return editor !== null && editor.opacity === 1
            }, 5000, "the counter editor")
            tryVerify(function () {
                if (findChild(editor, "laterOverrideSlots").status !== Loader.Ready)
                    return false
                for (var i = 0; i < 4; ++i) {
                    var overrideSlot = findChild(editor, "overrideItem" + i)
                    if (overrideSlot === null || !overrideSlot.thisInited)
                        return false
                }
                return true
            }, 5000, "the override slots")
            return editor
        }

        function rows() {
            var E = OkiroEnums
            return [
                { tag: "output name", device: "pdm", size: 32, chars: 30,
                  open: function () { openByName("pdmOutputsList") },
                  list: "listOfOutputs", field: "nameField",
                  offset: function (k) { return outputs + 92 * k } },
                { tag: "input name", device: "pdm", size: 32, chars: 30,
                  open: function () { openByName("pdmInputsSettings") },
                  list: "listOfInputs", field: "inputNameField",
                  offset: function (k) { return inputNames + 32 * k } },
                { tag: "global function name", device: "pdm", size: 40, chars: 30,
                  prepare: function () {
                      for (var k = 0; k < slotCount; ++k) {
                          var func = DevSettings.pdm.functions[firstFunction + k]
                          func.configBits = 1 << E.FunctionIsGlobal
                          func.functionName = "Функция " + k
                          func.listIndex = k
                      }
                  },
                  open: function () { openByName("globalFunctionsAndCountersDialog") },
                  enter: function (k, act) { return act(findChild(functionRow(firstFunction + k), "nameField")) },
                  shown: function (k) { return findChild(functionRow(firstFunction + k), "nameField").text },
                  offset: function (k) { return functions + 88 * (firstFunction + k) } },
                { tag: "counter name", device: "pdm", size: 40, chars: 38,
                  prepare: function () {
                      for (var k = 0; k < slotCount; ++k) {
                          var func = DevSettings.pdm.functions[firstCounter + k]
                          func.configBits = 1 << E.FunctionIsCounter
                          func.functionName = "Счетчик " + k
                          func.constMaxValueToCompareWith = 10
                          func.additionalConstValueToCompareWith = k
                          func.listIndex = k
                      }
                  },
                  open: function () { openByName("globalFunctionsAndCountersDialog") },
                  enter: function (k, act) {
                      var editor = openCounter(firstCounter + k)
                      var text = act(findChild(editor, "counterNameField"))
                      mouseClick(editor.saveButton)
                      tryVerify(function () { return findChild(oKiro, "counterFunctionDialog") === null },
                                5000, "the editor closed")
                      return text
                  },
                  shown: function (k) {
                      var editor = openCounter(firstCounter + k)
                      var text = findChild(editor, "counterNameField").text
                      editor.destroy()
                      tryVerify(function () { return findChild(oKiro, "counterFunctionDialog") === null })
                      return text
                  },
                  offset: function (k) { return functions + 88 * (firstCounter + k) } },
                { tag: "keypad button name", device: "pdm", size: 32, chars: 30,
                  prepare: function () { DevSettings.pdm.keypads[0].keypadType = E.Device_Keypad8 },
                  open: function () {
                      openByName("keypadButtonsSettingsDialog", { keypads: DevSettings.pdm.keypads, keypadIndex: 0,
                                                                   isDash: false, isCanControlLeds: true })
                  },
                  list: "listOfButtons", field: "buttonNameField",
                  offset: function (k) { return keypad0 + 8 + 32 * k } },
                { tag: "keypad extra input name", device: "pdm", size: 32, chars: 30,
                  open: function () { openByName("keypadTicInputsDialog", { keypadIndex: 0 }) },
                  list: "listOfInputs", field: "nameField",
                  offset: function (k) { return keypad0 + 544 + 32 * k } },
                { tag: "CAN analog input name", device: "pdm", size: 32, chars: 30,
                  prepare: function () {
                      var message = DevSettings.pdm.customCan.canInMessages[0]
                      message.isMessageEnabled = true
                      message.canId = 0x300
                  },
                  open: function () {
                      AppSettings.lastDeviceIdSelected = E.Device_oZor12
                      openByName("canAnalogInputsDialog", { parentDev: E.Device_oZor12 })
                  },
                  list: "listOfMessages", field: "nameField",
                  offset: function (k) { return customCan + 1664 + 48 * k } }
            ]
        }

        // At 560 x 350, a 32-letter Cyrillic name typed into output 1 keeps
        // the letters its record holds, and so do the question that clears
        // the output and the title of the output's page.
        function test_longCyrillicOutputName() {
            oKiro.setUp(560, 350, false)
            tryCompare(oKiro, "sizeApplied", true)
            oKiro.changeCurrentDeviceInterface(OkiroEnums.Device_oZor12)
            openByName("pdmOutputsList")
            var outputsList = { list: "listOfOutputs", field: "nameField" }
            var typed = enterInto(fieldOf(outputsList, 0), { text: "Вентилятор_радиатора_левый_очень" })
            var kept = "Вентилятор_радиа"
            compare(typed, kept)
            compare(DevSettings.pdm.outputs[0].outputName, kept)
            fieldOf(outputsList, 0).focus = false
            oKiro.saveGrab(testCase, "name-bytes-outputs-list-560x350")

            mouseClick(findChild(listRow(outputsList, 0), "clearButton"))
            var question = oKiro.shownPopup(testCase)
            compare(question.dialogText, "Вы действительно хотите удалить настройки выхода 1 " + kept + " ?")
            tryCompare(question, "opacity", 1)
            oKiro.saveGrab(testCase, "name-bytes-clear-question-560x350")
            oKiro.answerPopup(testCase, "cancelBtn")

            mouseClick(findChild(listRow(outputsList, 0), "configureButton"))
            var stack = oKiro.settingsStacks()[0]
            tryCompare(stack, "busy", false)
            var outputPage = stack.currentItem
            compare(outputPage.objectName, "pdmOutputSettingsDialog")
            tryCompare(outputPage, "opacity", 1)
            compare(outputPage.dialogTitle.text, "Настройка выхода #1 " + kept)
            oKiro.saveGrab(testCase, "name-bytes-output-page-560x350")
        }

        function test_names_data() {
            return rows()
        }
        function test_names(data) {
            checkRow(data)
        }

        function test_refusedKey_data() {
            return listRows()
        }
        function test_refusedKey(data) {
            checkRefusedKey(data)
        }
    }
}
