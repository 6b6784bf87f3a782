import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml/LogicWordingCases.js" as Cases

// The module's output page, right side: the switching conditions and the
// PWM duty steps, driven by their buttons with the condition editor's
// stand-in. What each operation leaves in the output and on the rows, the
// limits, ids outside the function pool, and the flags raised.
HarnessWindow {
    id: oKiro

    readonly property string editorUrl: "qrc:/OKIRO/qml/logicDialogs/InternalFunctionSettingsDialog.qml"
    // Output 29, a PWM output. Conditions A, B and C are functions 11 to 13;
    // functions 0 to 4 are taken, so a new condition takes 5.
    readonly property int outputIndex: 28
    readonly property int freeSlot: 5

    TestCase {
        id: testCase
        name: "PdmOutputConditions"
        when: windowShown

        property var page: null

        function initTestCase() {
            harness.redirect(oKiro.editorUrl, "qrc:/harness/qml/ConditionEditorStandIn.qml")
        }

        function init() {
            failOnWarning(harness.anyWarning)
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oZor12
            var setup = Cases.children.slice()
            for (var i = 0; i < oKiro.freeSlot; ++i)
                setup.push(["fn", i, { bits: [Cases.INTERNAL], inChannelType: 6 }])
            Cases.apply(DevSettings.pdm, DevSettings.dash, oKiroKernel, setup)
            DevSettings.pdm.hasChanges = false
        }

        function cleanup() {
            for (var name of ["internalFunctionSettingsDialog", "infoDialog"]) {
                var left = findChild(oKiro, name)
                if (left)
                    left.destroy()
            }
            oKiro.settingsStacks().forEach(function (stack) { stack.destroy() })
            page = null
            wait(0)
            oKiro.openerCalls = []
            oKiroKernel.loadDefaultPdmSettings(false)
            DevSettings.pdm.hasChanges = false
        }

        // ---- helpers ----

        function output() {
            return DevSettings.pdm.outputs[oKiro.outputIndex]
        }
        function setConditions(ids, operators) {
            output().functionsOrder = Cases.order(ids)
            output().functionsCount = ids.length
            output().operatorsBetweenFunctions = operators
            DevSettings.pdm.hasChanges = false
        }
        // PWM on with a minimum duty and duty steps: { slot: function id }.
        function setDuty(minDuty, steps) {
            var order = Cases.order([])
            var bits = 0
            for (var slot in steps) {
                order[slot] = steps[slot]
                bits |= 1 << slot
            }
            output().configBits = 1 << OkiroEnums.OutputPwmModeActive
            output().minDuty = minDuty
            output().pwmFunctionsOrder = order
            output().pwmFunctionsActiveBits = bits
            DevSettings.pdm.hasChanges = false
        }
        function open() {
            page = oKiro.openStackPage(testCase, "pdmOutputSettingsDialog", { currOutput: oKiro.outputIndex })
            return page
        }
        function list() {
            return findChild(page, page.normalFuncTab ? "listOfFunctions" : "listOfPwmFunctions")
        }
        function row(index) {
            list().positionViewAtIndex(index, ListView.Contain)
            return list().itemAtIndex(index)
        }
        function part(index, name) {
            return findChild(row(index), name)
        }
        function press(index, name) {
            var button = part(index, name)
            verify(button.visible && button.enabled && button.opacity === 1, name + " of row " + index)
            mouseClick(button)
        }
        function editor() {
            return findChild(oKiro, "internalFunctionSettingsDialog")
        }
        function editorGone() {
            tryVerify(function () { return editor() === null })
        }

        // What the condition rows show: "text" for the first, "operator text"
        // for the others, "+" for the add row.
        function shownRows() {
            var shown = []
            for (var i = 0; i < list().count; ++i) {
                if (row(i).isAddNewButton) {
                    shown.push("+")
                    continue
                }
                var title = part(i, "conditionTitle").text
                shown.push(i === 0 ? title : part(i, "operatorCombo").currentText + " " + title)
            }
            return shown
        }
        // The same read from the output.
        function modelRows() {
            var words = { 11: Cases.A, 12: Cases.B, 13: Cases.C, 5: added, 250: "" }
            var shown = []
            for (var i = 0; i < output().functionsCount; ++i) {
                var text = words[output().functionsOrder[i]]
                shown.push(i === 0 ? text : (((output().operatorsBetweenFunctions >> (i - 1)) & 1) ? "И " : "Или ") + text)
            }
            return shown.concat(["+"])
        }
        // Adds a condition through the stand-in, saved as it opened.
        function addCondition() {
            press(list().count - 1, "addConditionButton")
            verify(editor() !== null)
            mouseClick(editor().saveButton)
            editorGone()
        }
        function settled() {
            // Rows come and go with a 300 ms animation.
            tryVerify(function () {
                return list().count === output().functionsCount + 1 && !page.removalPending
            }, 5000)
            wait(0)
        }
        // What the duty rows show: "duty text", or "duty +" for an empty step.
        function shownDuties() {
            var shown = []
            for (var i = 0; i < list().count; ++i) {
                var active = row(i).isFunctionActive
                compare(part(i, "addDutyButton").visible, !active)
                shown.push(part(i, "dutyLabel").text + " " + (active ? part(i, "dutyTitle").text : "+"))
            }
            return shown
        }

        // The stand-in's condition: input 1 with its on delay.
        readonly property string added: Cases.A + " (\u2B060.10с)"

        // ---- the switching conditions ----

        function test_operations_data() {
            var A = Cases.A, B = Cases.B, C = Cases.C, N = added
            return [
                { tag: "first add leaves the operators", ids: [], operators: 0, act: function () { addCondition() },
                  order: [5], bits: 0, shown: [N, "+"], functions: true },
                { tag: "second add joins by AND", ids: [11], operators: 0, act: function () { addCondition() },
                  order: [11, 5], bits: 1, shown: [A, "И " + N, "+"], functions: true },
                { tag: "delete A of A AND B OR C", ids: [11, 12, 13], operators: 1,
                  act: function () { press(0, "deleteButton") }, order: [12, 13], bits: 0,
                  shown: [B, "Или " + C, "+"], functions: true },
                { tag: "delete B of A AND B OR C", ids: [11, 12, 13], operators: 1,
                  act: function () { press(1, "deleteButton") }, order: [11, 13], bits: 0,
                  shown: [A, "Или " + C, "+"], functions: true },
                { tag: "B down gives A OR C AND B", ids: [11, 12, 13], operators: 1,
                  act: function () { press(1, "downButton") }, order: [11, 13, 12], bits: 2,
                  shown: [A, "Или " + C, "И " + B, "+"] },
                { tag: "C up gives A OR C AND B", ids: [11, 12, 13], operators: 1,
                  act: function () { press(2, "upButton") }, order: [11, 13, 12], bits: 2,
                  shown: [A, "Или " + C, "И " + B, "+"] },
                { tag: "the first down keeps the operator between", ids: [11, 12, 13], operators: 2,
                  act: function () { press(0, "downButton") }, order: [12, 11, 13], bits: 2,
                  shown: [B, "Или " + A, "И " + C, "+"] },
                { tag: "an id listed twice: the pressed row goes", ids: [11, 12, 11], operators: 1,
                  act: function () { press(2, "deleteButton") }, order: [11, 12], bits: 1,
                  shown: [A, "И " + B, "+"], functions: true },
                { tag: "an id listed twice: the pressed row moves", ids: [11, 12, 11], operators: 1,
                  act: function () { press(2, "upButton") }, order: [11, 11, 12], bits: 2,
                  shown: [A, "Или " + A, "И " + B, "+"] },
                { tag: "an id outside the pool is deleted", ids: [250, 11], operators: 1,
                  act: function () { press(0, "deleteButton") }, order: [11], bits: 0, shown: [A, "+"],
                  functions: true },
                { tag: "an id outside the pool moves", ids: [250, 11], operators: 0,
                  act: function () { press(0, "downButton") }, order: [11, 250], bits: 0,
                  shown: [A, "Или ", "+"] },
                { tag: "operator to AND", ids: [11, 12, 13], operators: 0,
                  act: function () { oKiro.chooseInCombo(testCase, part(2, "operatorCombo"), 1) },
                  order: [11, 12, 13], bits: 2, shown: [A, "Или " + B, "И " + C, "+"] },
                { tag: "operator to OR", ids: [11, 12, 13], operators: 3,
                  act: function () { oKiro.chooseInCombo(testCase, part(1, "operatorCombo"), 0) },
                  order: [11, 12, 13], bits: 2, shown: [A, "Или " + B, "И " + C, "+"] }
            ]
        }
        function test_operations(data) {
            setConditions(data.ids, data.operators)
            open()
            compare(shownRows(), modelRows())
            compare(DevSettings.pdm.hasChanges, false)
            data.act()
            settled()
            compare(Array.from(output().functionsOrder).slice(0, data.order.length + 1), data.order.concat([0]))
            compare(output().functionsCount, data.order.length)
            compare(output().operatorsBetweenFunctions, data.bits)
            compare(DevSettings.pdm.outputsHasChanges, true)
            compare(DevSettings.pdm.functionsHasChanges, data.functions === true)
            // The rows follow the model, after the moved rows' refresh.
            tryVerify(function () { return JSON.stringify(shownRows()) === JSON.stringify(data.shown) },
                      5000, JSON.stringify(shownRows()))
            compare(shownRows(), modelRows())
            compare(page.applyButtonRight.visible, true)
        }

        // The first row cannot go up, the last condition not down; the add
        // row has nothing but its button. An AND row stands one step in.
        function test_rowControls() {
            setConditions([11, 12, 13], 2)
            open()
            var up = [], down = [], combo = []
            for (var i = 0; i < 3; ++i) {
                var upButton = part(i, "upButton"), downButton = part(i, "downButton")
                up.push(upButton.enabled && upButton.opacity === 1)
                down.push(downButton.enabled && downButton.opacity === 1)
                combo.push(part(i, "operatorCombo").visible)
            }
            compare([up, down, combo], [[false, true, true], [true, true, false], [false, true, true]])
            var addRow = row(3)
            compare(addRow.isAddNewButton, true)
            compare(findChild(addRow, "addConditionButton").text, "+  Добавить условие")
            compare(findChild(addRow, "rowContent").visible, false)
            var orRow = findChild(row(1), "rowContent"), andRow = findChild(row(2), "rowContent")
            compare(andRow.leftPadding - orRow.leftPadding, row(2).gap)
            compare(part(1, "conditionTitle").width - part(2, "conditionTitle").width, row(2).gap)
            compare(part(0, "operatorCombo").currentIndex, 0)
        }

        // The editor gets the output's condition, or a new one's place; a
        // cancel changes nothing.
        function test_editorOpenedWith() {
            setConditions([11, 12], 0)
            open()
            mouseClick(part(1, "conditionTextArea"))
            editor().cancel()
            editorGone()
            press(2, "addConditionButton")
            editor().cancel()
            editorGone()
            var calls = oKiro.callsOf("internalFunctionSettingsDialog").map(function (args) { return args[0] })
            compare(calls.length, 2)
            compare([calls[0].thisFunctionId, calls[0].isAddNew, calls[0].functionParent, calls[0].parentOutput,
                     calls[0].parentFunctionsCount, calls[0].isPwmModeActive],
                    [12, false, OkiroEnums.FunctionParent_PdmOutput, oKiro.outputIndex, 2, false])
            compare([calls[1].isAddNew, calls[1].parentFunctionsCount], [true, 2])
            compare(DevSettings.pdm.hasChanges, false)
            compare(list().count, 3)
        }

        function test_editedConditionWordedAnew() {
            setConditions([11, 12], 0)
            open()
            mouseClick(part(0, "conditionTextArea"))
            editor().accept({ conditionOperator: Cases.IF_FALSE })
            compare(part(0, "conditionTitle").text, "вход PDM #1(A) не активен (\u2B060.10с)")
            compare(output().functionsCount, 2)
            compare(list().count, 3)
        }

        // An id outside the pool (from an image or a file) is worded safely
        // and opens no editor.
        function test_idOutsideThePool() {
            setConditions([250, 11], 1)
            open()
            compare(part(0, "conditionTitle").text, "")
            mouseClick(part(0, "conditionTextArea"))
            compare(editor(), null)
            compare(oKiro.callsOf("internalFunctionSettingsDialog"), [])
        }

        function test_seventeenthRefused() {
            var ids = []
            for (var i = 0; i < 16; ++i)
                ids.push(11 + i % 3)
            setConditions(ids, 0x5555)
            open()
            compare(list().count, 17)
            press(16, "addConditionButton")
            compare(oKiro.callsOf("infoDialog"),
                    [["Лимит 16 строчек!\nНо вы можете вложить логику в глобальные функции\nпосле чего применить здесь"]])
            compare(oKiro.callsOf("internalFunctionSettingsDialog"), [])
            compare(output().functionsCount, 16)
            compare(DevSettings.pdm.hasChanges, false)
        }

        // A stored count above 16 lists nothing, not even the add row.
        function test_storedCountAbove16() {
            setConditions([11, 12], 0)
            output().functionsCount = 17
            DevSettings.pdm.hasChanges = false
            open()
            compare(list().count, 0)
        }

        // ---- the duty steps ----

        function test_dutyRows_data() {
            var all = []
            for (var d = 15; d <= 85; d += 5)
                all.push(d + "%")
            return [
                { tag: "minimum 10", minDuty: 10, rows: all.concat(["100%"]) },
                { tag: "minimum 30", minDuty: 30, rows: all.slice(4).concat(["100%"]) },
                { tag: "minimum 85", minDuty: 85, rows: ["100%"] },
                { tag: "minimum 0 shown as 10", minDuty: 0, rows: all.concat(["100%"]) },
                { tag: "minimum 33, off the grid", minDuty: 33, rows: all.slice(4).concat(["100%"]) }
            ]
        }
        function test_dutyRows(data) {
            setDuty(data.minDuty, {})
            open()
            compare(page.normalFuncTab, true)
            mouseClick(findChild(page, "pwmTab"))
            compare(page.normalFuncTab, false)
            var duties = []
            for (var i = 0; i < list().count; ++i)
                duties.push(list().model.get(i).duty)
            compare(duties, data.rows)
            compare(output().minDuty, data.minDuty)
            compare(DevSettings.pdm.hasChanges, false)
        }

        // Slot 4 is 35 %, slot 5 40 %; with a minimum of 30 they are rows
        // 0 and 1.
        function test_dutyOperations_data() {
            return [
                { tag: "40 % up into an empty 35 %", steps: { 5: 13 }, act: function () { press(1, "upButton") },
                  order: [13, 0], bits: 0x10, shown: ["35% " + Cases.C, "40% +"], blink: 0 },
                { tag: "40 % up onto an active 35 % swaps", steps: { 4: 12, 5: 13 },
                  act: function () { press(1, "upButton") }, order: [13, 12], bits: 0x30,
                  shown: ["35% " + Cases.C, "40% " + Cases.B], blink: 0 },
                { tag: "35 % down into an empty 40 %", steps: { 4: 12 }, act: function () { press(0, "downButton") },
                  order: [0, 12], bits: 0x20, shown: ["35% +", "40% " + Cases.B], blink: 1 },
                { tag: "delete empties the step alone", steps: { 4: 12, 5: 13 },
                  act: function () { press(0, "deleteButton") }, order: [0, 13], bits: 0x20,
                  shown: ["35% +", "40% " + Cases.C], functions: true, blink: 0 },
                { tag: "an id outside the pool is deleted", steps: { 4: 230 },
                  act: function () { press(0, "deleteButton") }, order: [0, 0], bits: 0, shown: ["35% +", "40% +"],
                  functions: true, blink: 0 },
                { tag: "an id outside the pool moves", steps: { 4: 230 },
                  act: function () { press(0, "downButton") }, order: [0, 230], bits: 0x20, shown: ["35% +", "40% "],
                  blink: 1 }
            ]
        }
        function test_dutyOperations(data) {
            setDuty(30, data.steps)
            open()
            mouseClick(findChild(page, "pwmTab"))
            var count = list().count
            var blinked = false
            row(data.blink).colorHighlightAnim.started.connect(function () { blinked = true })
            data.act()
            compare(Array.from(output().pwmFunctionsOrder).slice(4, 6), data.order)
            compare(output().pwmFunctionsActiveBits, data.bits)
            compare(DevSettings.pdm.outputsHasChanges, true)
            compare(DevSettings.pdm.functionsHasChanges, data.functions === true)
            // The rows follow by binding; none comes or goes.
            compare(list().count, count)
            compare(shownDuties().slice(0, 2), data.shown)
            verify(blinked, "row " + data.blink + " blinks")
        }

        // The first step cannot go up, the 100 % step not down.
        function test_dutyEnds() {
            setDuty(30, { 4: 11, 15: 12 })
            open()
            mouseClick(findChild(page, "pwmTab"))
            var last = list().count - 1
            compare([part(0, "upButton").enabled, part(0, "upButton").opacity], [false, 0])
            compare([part(last, "downButton").enabled, part(last, "downButton").opacity], [false, 0])
            compare([part(last, "upButton").enabled, part(0, "downButton").enabled], [true, true])
            compare(findChild(page, "listHeaderLabel").text, "Условия назначения скважности выхода PDM")
        }

        // An empty step's button opens the editor for that step, which fills
        // it; the row shows the condition at once. An active step opens its
        // own condition, one outside the pool none.
        function test_dutyEditor() {
            setDuty(30, { 4: 12, 6: 240 })
            open()
            mouseClick(findChild(page, "pwmTab"))
            press(3, "addDutyButton")
            verify(editor() !== null)
            editor().accept()
            editorGone()
            compare(output().pwmFunctionsOrder[7], oKiro.freeSlot)
            compare(output().pwmFunctionsActiveBits, (1 << 4) | (1 << 6) | (1 << 7))
            compare(shownDuties()[3], "50% " + added)
            mouseClick(part(0, "dutyTextArea"))
            editor().cancel()
            editorGone()
            mouseClick(part(2, "dutyTextArea"))
            compare(editor(), null)
            mouseClick(part(1, "dutyTextArea"))
            compare(editor(), null)
            var calls = oKiro.callsOf("internalFunctionSettingsDialog").map(function (args) { return args[0] })
            compare(calls.length, 2)
            compare([calls[0].isAddNew, calls[0].parentOutput, calls[0].isPwmModeActive, calls[0].functionDutyIndex],
                    [true, oKiro.outputIndex, true, 7])
            compare([calls[1].thisFunctionId, calls[1].isAddNew, calls[1].isPwmModeActive, calls[1].functionDutyIndex],
                    [12, false, true, 4])
        }
    }
}
