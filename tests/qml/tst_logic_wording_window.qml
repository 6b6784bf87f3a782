import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"
import "qrc:/harness/qml/LogicWordingCases.js" as Cases

// The program's own window words the module's logic as the stand-in window
// does: every case of the shared table, the keypad models, and the limit
// message of a full pool on the window.
RealWindowCase {
    id: testCase
    name: "LogicWordingWindow"

    function init() {
        failOnWarning(harness.anyWarning)
    }

    function cleanup() {
        closeWindow()
    }

    function test_sameWords() {
        openWindow()
        var cases = Cases.allCases()
        for (var i = 0; i < cases.length; ++i) {
            Cases.apply(DevSettings.pdm, DevSettings.dash, kernel, cases[i].setup)
            compare(cases[i].call(win, DevSettings.pdm, DevSettings.dash), cases[i].expected, cases[i].tag)
            DevSettings.pdm.reloadFromStruct()
            DevSettings.dash.reloadFromStruct()
        }
        compare(win.keypadTypeModel.count, Cases.keypadModelRows.length)
        for (var r = 0; r < win.keypadTypeModel.count; ++r) {
            var row = win.keypadTypeModel.get(r)
            compare([row.text, row.shortName, row.idd, row.defaultCanId, row.defaultSerial],
                    Cases.keypadModelRows[r], "row " + r)
        }
    }

    function test_fullPoolMessage() {
        openWindow()
        var functions = DevSettings.pdm.functions
        for (var i = 0; i < functions.length; ++i)
            functions[i].configBits = 1 << 7
        compare(win.createNewFuncId(functions), -1)
        compare(openedOne("infoDialog").infoMessageText, "Лимит доступного количества функций исчерпан, 200")
        DevSettings.pdm.reloadFromStruct()
        compare(win.createNewFuncId(functions), 0)
    }
}
