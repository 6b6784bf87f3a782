import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml/LogicWordingCases.js" as Cases

// The window's words for the module's logic: the sentence of a condition,
// the summaries of a global function and of a counter, channel names and
// keypad models, read from the real model, including what an image may hold
// that no list has (all without a warning); the free slot a new condition
// gets; names holding markup shown as written; a binding that follows the
// model.
HarnessWindow {
    id: oKiro

    // How the list pages show the summaries: rich text recognised by itself.
    BasicLabel { id: richLabel; width: 600; wrapMode: Text.Wrap }
    // The same text as a reader sees it.
    TextEdit { id: richReader; textFormat: TextEdit.RichText; readOnly: true }
    // A page's row bound to a condition's sentence.
    Text { id: boundRow; textFormat: Text.PlainText; text: oKiro.getPdmFunctionDescription(10) }

    TestCase {
        id: testCase
        name: "LogicWording"
        when: windowShown

        function init() {
            failOnWarning(harness.anyWarning)
        }

        function cleanup() {
            DevSettings.pdm.reloadFromStruct()
            DevSettings.dash.reloadFromStruct()
            var dialog = findChild(oKiro, "infoDialog")
            if (dialog)
                dialog.destroy()
            oKiro.openerCalls = []
            wait(0)
        }

        function apply(setup) {
            Cases.apply(DevSettings.pdm, DevSettings.dash, oKiroKernel, setup)
        }

        function test_wording_data() {
            return Cases.allCases()
        }
        function test_wording(data) {
            apply(data.setup)
            compare(data.call(oKiro, DevSettings.pdm, DevSettings.dash), data.expected)
            // Wording reads only.
            compare(DevSettings.pdm.hasChanges, false)
        }

        function test_keypadModels() {
            var model = oKiro.keypadTypeModel
            compare(model.count, Cases.keypadModelRows.length)
            for (var i = 0; i < model.count; ++i) {
                var row = model.get(i)
                compare([row.text, row.shortName, row.idd, row.defaultCanId, row.defaultSerial],
                        Cases.keypadModelRows[i], "row " + i)
            }
        }

        // The first slot without the counter, global and condition bits and
        // without a channel; other bits do not count, and nothing is claimed.
        function test_freeSlot() {
            var functions = DevSettings.pdm.functions
            compare(oKiro.createNewFuncId(functions), 0)
            apply([["fn", 0, { bits: [Cases.INTERNAL] }],
                   ["fn", 1, { inChannelType: 3 }],
                   ["fn", 2, { bits: [Cases.COUNTER] }],
                   ["fn", 3, { bits: [Cases.GLOBAL] }],
                   ["fn", 4, { bits: [8, Cases.INVERT], functionName: "старое имя" }]])
            compare(oKiro.createNewFuncId(functions), 4)
            compare(oKiro.createNewFuncId(functions), 4)
            compare(functions[4].configBits, 0x101)
            compare(oKiro.callsOf("infoDialog"), [])
        }

        function test_fullPool() {
            var functions = DevSettings.pdm.functions
            for (var i = 0; i < functions.length; ++i)
                functions[i].inChannelType = 1
            compare(oKiro.createNewFuncId(functions), -1)
            compare(oKiro.callsOf("infoDialog"), [["Лимит доступного количества функций исчерпан, 200"]])
            var dialog = findChild(oKiro, "infoDialog")
            verify(dialog !== null)
            compare(dialog.infoMessageText, "Лимит доступного количества функций исчерпан, 200")
            // A list of another length names its own.
            compare(oKiro.createNewFuncId([functions[0], functions[1]]), -1)
            compare(oKiro.callsOf("infoDialog")[1], ["Лимит доступного количества функций исчерпан, 2"])
        }

        // A row bound to a sentence follows the names and fields it reads.
        function test_bindingFollowsModel() {
            apply([["input", 2, "Насос"], Cases.condition({ inChannelType: 1, inChannel: 2 })])
            compare(boundRow.text, "вход PDM #3(Насос) активен")
            DevSettings.pdm.inputs[2].inputName = "Вентилятор"
            compare(boundRow.text, "вход PDM #3(Вентилятор) активен")
            DevSettings.pdm.functions[10].conditionOperator = Cases.IF_FALSE
            compare(boundRow.text, "вход PDM #3(Вентилятор) не активен")
        }

        // A name holding a picture (as short as an input's record keeps it)
        // shows as written in either summary and loads nothing.
        function test_markupInNames_data() {
            return [
                { tag: "global function", global: true },
                { tag: "counter", global: false }
            ]
        }
        function test_markupInNames(data) {
            var name = "<img src=http://127.0.0.1:1/p>"
            apply([["input", 0, name],
                   ["fn", 11, { bits: [Cases.INTERNAL], inChannelType: 1 }],
                   ["fn", 30, { bits: [Cases.GLOBAL], functionsCount: 1, functionsOrder: Cases.order([11]) }],
                   ["fn", 40, { bits: [Cases.COUNTER], inChannelType: 1 }]])
            var text = data.global ? oKiro.getGlobalFuncDescription(DevSettings.pdm.functions, 30)
                                   : oKiro.getCounterDescription(DevSettings.pdm.functions, 40)
            richLabel.text = text
            richReader.text = text
            waitForRendering(richLabel)
            verify(richReader.getText(0, richReader.length).indexOf(name) >= 0, richReader.getText(0, richReader.length))
            compare(harness.requestCount("127.0.0.1:1/p"), 0)
        }
    }
}
