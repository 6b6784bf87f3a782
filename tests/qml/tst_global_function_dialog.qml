import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml/LogicWordingCases.js" as Cases

// The global function editor driven by its buttons, with the condition
// editor's stand-in: the conditions and operators each change leaves in the
// function, the rows it shows, the limits, ids outside the pool, the apply,
// and the one onAccepted however the page closes.
HarnessWindow {
    id: oKiro

    readonly property string pageUrl: "qrc:/OKIRO/qml/logicDialogs/GlobalFunctionDialog.qml"
    readonly property string editorUrl: "qrc:/OKIRO/qml/logicDialogs/InternalFunctionSettingsDialog.qml"
    // The function edited, its record in the stored image, and the slot the
    // next new condition takes (slots 0 to 4 hold conditions).
    readonly property int funcId: 30
    readonly property int recordOffset: 7040 + 88 * funcId
    readonly property int freeSlot: 5

    SignalSpy { id: acceptedSpy; signalName: "onAccepted" }

    TestCase {
        id: testCase
        name: "GlobalFunctionDialog"
        when: windowShown

        property var page: null

        function initTestCase() {
            harness.redirect(oKiro.editorUrl, "qrc:/harness/qml/ConditionEditorStandIn.qml")
        }

        function init() {
            failOnWarning(harness.anyWarning)
            // Conditions A, B and C in slots 11 to 13, slots 0 to 4 taken.
            var setup = Cases.children.slice()
            for (var i = 0; i < oKiro.freeSlot; ++i)
                setup.push(["fn", i, { bits: [Cases.INTERNAL], inChannelType: 6 }])
            setup.push(["fn", oKiro.funcId, { bits: [Cases.GLOBAL], functionName: "Насосы" }])
            Cases.apply(DevSettings.pdm, DevSettings.dash, oKiroKernel, setup)
            DevSettings.pdm.hasChanges = false
        }

        function cleanup() {
            acceptedSpy.target = null
            // A stack's pages go with it.
            for (var name of ["settingsStackView", "internalFunctionSettingsDialog", "globalFunctionDialog",
                              "infoDialog"]) {
                var left = findChild(oKiro, name)
                if (left)
                    left.destroy()
                wait(0)
            }
            page = null
            acceptedSpy.clear()
            oKiro.openerCalls = []
            // The stored image too, which an apply changed.
            oKiroKernel.loadDefaultPdmSettings(false)
            oKiro.setUp(1280, 800, false)
        }

        function func() {
            return DevSettings.pdm.functions[oKiro.funcId]
        }
        function setConditions(ids, operators) {
            func().functionsOrder = Cases.order(ids)
            func().functionsCount = ids.length
            func().operatorsBetweenFunctions = operators
            DevSettings.pdm.hasChanges = false
        }
        function open() {
            page = Qt.createComponent(oKiro.pageUrl).createObject(oKiro, { parentFuncId: oKiro.funcId })
            verify(page !== null)
            acceptedSpy.target = page
            tryCompare(page, "opacity", 1)
            return page
        }
        function list() {
            return findChild(page, "functionsList")
        }
        function row(index) {
            return list().itemAtIndex(index)
        }
        function part(index, name) {
            return findChild(row(index), name)
        }
        // What the rows show: "text" for the first condition, "operator
        // text" for the others (the combo's choice), "+" for the add row.
        function shownRows() {
            var shown = []
            for (var i = 0; i < list().count; ++i) {
                var r = row(i)
                if (r.isAddNewButton) {
                    shown.push("+")
                    continue
                }
                var title = part(i, "conditionTitle").text
                shown.push(i === 0 ? title : part(i, "operatorCombo").currentText + " " + title)
            }
            return shown
        }
        // The same from the model: the function's conditions and operators.
        function modelRows() {
            var words = { 11: Cases.A, 12: Cases.B, 13: Cases.C, 5: added }
            var shown = []
            for (var i = 0; i < func().functionsCount; ++i) {
                var text = words[func().functionsOrder[i]]
                shown.push(i === 0 ? text : (((func().operatorsBetweenFunctions >> (i - 1)) & 1) ? "И " : "Или ") + text)
            }
            return shown.concat(["+"])
        }
        function addButton() {
            list().positionViewAtEnd()
            return part(list().count - 1, "addConditionButton")
        }
        function press(index, name) {
            var button = part(index, name)
            verify(button.visible && button.enabled, name + " of row " + index)
            mouseClick(button)
        }
        // Adds a condition through the stand-in, saved as it opened.
        function addCondition() {
            mouseClick(addButton())
            var editor = findChild(oKiro, "internalFunctionSettingsDialog")
            verify(editor !== null)
            mouseClick(editor.saveButton)
            tryVerify(function () { return findChild(oKiro, "internalFunctionSettingsDialog") === null })
        }
        function settled() {
            // Rows come and go with a 300 ms animation.
            tryVerify(function () {
                return list().count === func().functionsCount + 1 && !page.removalPending
            }, 5000)
            wait(0)
        }

        // ---- the operations, by their buttons ----

        // The stand-in's condition: input 1 with its on delay.
        readonly property string added: Cases.A + " (\u2B060.10с)"

        function test_operations_data() {
            var A = Cases.A, B = Cases.B, C = Cases.C, N = added
            return [
                { tag: "first add", ids: [], operators: 0, act: function () { addCondition() },
                  order: [5], bits: 0, shown: [N, "+"] },
                { tag: "second add", ids: [11], operators: 0, act: function () { addCondition() },
                  order: [11, 5], bits: 1, shown: [A, "И " + N, "+"] },
                { tag: "third add after an OR", ids: [11, 12], operators: 0, act: function () { addCondition() },
                  order: [11, 12, 5], bits: 2, shown: [A, "Или " + B, "И " + N, "+"] },
                { tag: "delete first", ids: [11, 12, 13], operators: 1, act: function () { press(0, "deleteButton") },
                  order: [12, 13], bits: 0, shown: [B, "Или " + C, "+"] },
                { tag: "delete k", ids: [11, 12, 13], operators: 2, act: function () { press(1, "deleteButton") },
                  order: [11, 13], bits: 1, shown: [A, "И " + C, "+"] },
                { tag: "delete last", ids: [11, 12, 13], operators: 1, act: function () { press(2, "deleteButton") },
                  order: [11, 12], bits: 1, shown: [A, "И " + B, "+"] },
                { tag: "second up swaps the first two", ids: [11, 12, 13], operators: 1,
                  act: function () { press(1, "upButton") }, order: [12, 11, 13], bits: 1,
                  shown: [B, "И " + A, "Или " + C, "+"] },
                { tag: "first down swaps the first two", ids: [11, 12, 13], operators: 2,
                  act: function () { press(0, "downButton") }, order: [12, 11, 13], bits: 2,
                  shown: [B, "Или " + A, "И " + C, "+"] },
                { tag: "B down takes its operator along", ids: [11, 12, 13], operators: 1,
                  act: function () { press(1, "downButton") }, order: [11, 13, 12], bits: 2,
                  shown: [A, "Или " + C, "И " + B, "+"] },
                { tag: "C up takes its operator along", ids: [11, 12, 13], operators: 1,
                  act: function () { press(2, "upButton") }, order: [11, 13, 12], bits: 2,
                  shown: [A, "Или " + C, "И " + B, "+"] },
                { tag: "an id listed twice: the pressed row goes", ids: [11, 12, 11], operators: 1,
                  act: function () { press(2, "deleteButton") }, order: [11, 12], bits: 1,
                  shown: [A, "И " + B, "+"] },
                { tag: "an id listed twice: the pressed row moves", ids: [11, 12, 11], operators: 1,
                  act: function () { press(2, "upButton") }, order: [11, 11, 12], bits: 2,
                  shown: [A, "Или " + A, "И " + B, "+"] },
                { tag: "operator to AND", ids: [11, 12, 13], operators: 0,
                  act: function () { choose(part(2, "operatorCombo"), 1) }, order: [11, 12, 13], bits: 2,
                  shown: [A, "Или " + B, "И " + C, "+"] },
                { tag: "operator to OR", ids: [11, 12, 13], operators: 3,
                  act: function () { choose(part(1, "operatorCombo"), 0) }, order: [11, 12, 13], bits: 2,
                  shown: [A, "Или " + B, "И " + C, "+"] }
            ]
        }
        function test_operations(data) {
            setConditions(data.ids, data.operators)
            open()
            compare(shownRows(), modelRows())
            compare(DevSettings.pdm.hasChanges, false)
            data.act()
            settled()
            compare(Array.from(func().functionsOrder).slice(0, data.order.length + 1), data.order.concat([0]))
            compare(func().functionsCount, data.order.length)
            compare(func().operatorsBetweenFunctions, data.bits)
            compare(DevSettings.pdm.functionsHasChanges, true)
            // The rows follow the model, after the moved rows' refresh.
            tryVerify(function () { return JSON.stringify(shownRows()) === JSON.stringify(data.shown) },
                      5000, JSON.stringify(shownRows()))
            compare(shownRows(), modelRows())
            // The header's apply button shows with the change.
            compare(page.applyButtonRight.visible, true)
        }

        function choose(combo, index) {
            oKiro.chooseInCombo(testCase, combo, index)
        }

        // ---- what the rows offer ----

        function test_rowControls_data() {
            return [
                { tag: "three", ids: [11, 12, 13], combo: [false, true, true], up: [false, true, true],
                  down: [true, true, false] },
                { tag: "one", ids: [11], combo: [false], up: [false], down: [false] },
                { tag: "none", ids: [], combo: [], up: [], down: [] }
            ]
        }
        function test_rowControls(data) {
            setConditions(data.ids, 1)
            open()
            var combo = [], up = [], down = []
            for (var i = 0; i < data.ids.length; ++i) {
                combo.push(part(i, "operatorCombo").visible)
                up.push(part(i, "upButton").visible && part(i, "upButton").enabled)
                down.push(part(i, "downButton").visible && part(i, "downButton").enabled)
            }
            compare([combo, up, down], [data.combo, data.up, data.down])
            var addRow = row(data.ids.length)
            compare(addRow.isAddNewButton, true)
            compare(findChild(addRow, "addConditionButton").text, "+  Добавить условие")
            compare(findChild(addRow, "deleteButton").visible, false)
            compare(findChild(addRow, "operatorCombo").visible, false)
            compare(page.dialogTitle.text, "Настройка функции 'Насосы'")
            compare(findChild(page, "conditionsHeaderLabel").text, "Вложенные условия глобальной функции")
        }

        // An AND row starts one step further right, its text one step
        // narrower; the first row's text takes the combo's place.
        function test_andRowIndent() {
            setConditions([11, 12, 13], 2)
            open()
            var step = 20 * AppStyle.pixelScale
            var combo = 90 * AppStyle.pixelScale
            var orArea = part(1, "conditionTextArea"), andArea = part(2, "conditionTextArea")
            compare(part(2, "operatorCombo").x - part(1, "operatorCombo").x, step)
            compare(andArea.x - orArea.x, step)
            compare(orArea.width - andArea.width, step)
            compare(part(0, "conditionTextArea").width - orArea.width, combo + step)
            compare(orArea.width, 0.6 * row(1).width)
        }

        // ---- the condition editor ----

        function test_editorOpenedWith() {
            setConditions([11, 12], 0)
            open()
            mouseClick(part(1, "conditionTextArea"))
            mouseClick(findChild(oKiro, "internalFunctionSettingsDialog").cancelButton)
            tryVerify(function () { return findChild(oKiro, "internalFunctionSettingsDialog") === null })
            mouseClick(findChild(row(list().count - 1), "addRowMouseArea"), 600, 10)
            var calls = oKiro.callsOf("internalFunctionSettingsDialog").map(function (args) { return args[0] })
            compare(calls.length, 2)
            compare([calls[0].thisFunctionId, calls[0].isAddNew, calls[0].functionParent, calls[0].parentGlobalFunction,
                     calls[0].parentFunctionsCount], [12, false, OkiroEnums.FunctionParent_PdmGlobalFunction, 30, 2])
            compare([calls[1].thisFunctionId, calls[1].isAddNew, calls[1].parentFunctionsCount], [0, true, 2])
            // Opening and cancelling change nothing.
            findChild(oKiro, "internalFunctionSettingsDialog").cancel()
            tryVerify(function () { return findChild(oKiro, "internalFunctionSettingsDialog") === null })
            compare(DevSettings.pdm.hasChanges, false)
            compare(list().count, 3)
        }

        function test_editedConditionWordedAnew() {
            setConditions([11, 12], 0)
            open()
            mouseClick(part(0, "conditionTextArea"))
            findChild(oKiro, "internalFunctionSettingsDialog").accept({ conditionOperator: Cases.IF_FALSE })
            compare(part(0, "conditionTitle").text, "вход PDM #1(A) не активен (\u2B060.10с)")
            compare(func().functionsCount, 2)
            compare(list().count, 3)
        }

        function test_seventeenthRefused() {
            var ids = []
            for (var i = 0; i < 16; ++i)
                ids.push(11 + i % 3)
            setConditions(ids, 0x5555)
            open()
            compare(list().count, 17)
            mouseClick(addButton())
            compare(oKiro.callsOf("infoDialog"),
                    [["Лимит 16 строчек!\nНо вы можете вложить одну глобальную функцию в другую..."]])
            compare(oKiro.callsOf("internalFunctionSettingsDialog"), [])
            compare(func().functionsCount, 16)
            compare(DevSettings.pdm.hasChanges, false)
        }

        // A stored count above 16 lists nothing and adds nothing.
        function test_storedCountAbove16() {
            setConditions([11, 12], 0)
            func().functionsCount = 17
            open()
            compare(list().count, 1)
            compare(row(0).isAddNewButton, true)
            mouseClick(addButton())
            compare(oKiro.callsOf("infoDialog").length, 1)
            compare(oKiro.callsOf("internalFunctionSettingsDialog"), [])
        }

        // A condition id outside the pool: no wording, no editor, but it
        // can be moved and deleted.
        function test_idOutsideThePool() {
            setConditions([11, 250, 12], 0)
            open()
            compare(part(1, "conditionTitle").text, "")
            mouseClick(part(1, "conditionTextArea"))
            compare(oKiro.callsOf("internalFunctionSettingsDialog"), [])
            press(1, "downButton")
            compare(Array.from(func().functionsOrder).slice(0, 3), [11, 12, 250])
            press(2, "deleteButton")
            settled()
            compare(Array.from(func().functionsOrder).slice(0, 3), [11, 12, 0])
            compare(shownRows(), [Cases.A, "Или " + Cases.B, "+"])
        }

        // ---- apply and closing ----

        function test_apply() {
            setConditions([11], 0)
            open()
            compare(page.applyButtonRight.visible, false)
            addCondition()
            tryCompare(page.applyButtonRight, "visible", true)
            mouseClick(page.applyButtonRight)
            compare(DevSettings.pdm.hasChanges, false)
            compare(page.applyButtonRight.visible, false)
            var image = new Uint8Array(harness.storedValue("pdmCommonSettings"))
            var record = Array.from(image.slice(oKiro.recordOffset + 60, oKiro.recordOffset + 67))
            // functionsCount, operator, the operators (2 bytes), the first
            // three children.
            compare(record, [2, 0, 1, 0, 11, oKiro.freeSlot, 0])
        }

        function test_closing_data() {
            return [
                { tag: "download", close: function () { oKiroKernel.newConfigDownloadedFromOkiro() } },
                { tag: "download with the editor open", editorOpen: true,
                  close: function () { oKiroKernel.newConfigDownloadedFromOkiro() } },
                { tag: "Back", close: function () { keyClick(Qt.Key_Back) } },
                { tag: "back button", close: function () { mouseClick(findChild(page, "backButton")) } }
            ]
        }
        function test_closing(data) {
            setConditions([11], 0)
            open()
            if (data.editorOpen) {
                mouseClick(addButton())
                verify(findChild(oKiro, "internalFunctionSettingsDialog") !== null)
            }
            data.close()
            tryVerify(function () { return findChild(oKiro, "globalFunctionDialog") === null })
            tryVerify(function () { return findChild(oKiro, "internalFunctionSettingsDialog") === null })
            page = null
            compare(acceptedSpy.count, 1)
            compare(func().functionsCount, 1)
        }

        // Pushed on the program's stack, Back pops it with one onAccepted.
        function test_onTheStack() {
            var view = Qt.createComponent("qrc:/OKIRO/qml/Settings.qml").createObject(oKiro)
            verify(view !== null)
            tryCompare(view, "busy", false)
            var probe = view.push("qrc:/harness/qml/StackProbePage.qml")
            tryCompare(view, "busy", false)
            page = probe.pushPage("globalFunctionDialog", { parentFuncId: oKiro.funcId })
            acceptedSpy.target = page
            tryCompare(view, "busy", false)
            compare(page.isModal, false)
            compare(shownRows(), ["+"])
            keyClick(Qt.Key_Back)
            tryCompare(view, "depth", 2)
            tryCompare(acceptedSpy, "count", 1)
            page = null
            view.destroy()
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false },
                { tag: "narrow", width: 672, height: 373, mobile: false },
                { tag: "phone", width: 2340, height: 1080, mobile: true },
                { tag: "800x600-screen", width: 560, height: 303, mobile: false },
                { tag: "1280x800-screen", width: 900, height: 515, mobile: false }
            ]
        }
        function test_pictures(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            // The last condition a long one: "Переключение, мигание, если
            // вход PDM #3(Выключатель стоп-сигнала левый) активен, (ДА = 1.50
            // сек, НЕТ = 0.75 сек) (ИНВЕРТ.)".
            Cases.apply(DevSettings.pdm, DevSettings.dash, oKiroKernel, [
                            ["output", 1, "Фары"], ["fn", 14, { bits: [Cases.INTERNAL, Cases.MINUTES], inChannelType: 3,
                                                               inChannel: 1, conditionOperator: Cases.IF_FLASH,
                                                               trueDelayHystOrFlash: 2000, falseDelayHystOrFlash: 500 }],
                            ["input", 2, "Выключатель стоп-сигнала левый"],
                            ["fn", 13, { bits: [Cases.INTERNAL, Cases.INVERT], inChannelType: 1, inChannel: 2,
                                         conditionOperator: Cases.IF_FLASH, trueDelayHystOrFlash: 1500,
                                         falseDelayHystOrFlash: 750 }]])
            setConditions([11, 12, 14, 13], 5)
            open()
            // The arrows fade in to their colour once the rows are built.
            wait(700)
            oKiro.saveGrab(testCase, "global-function-" + data.tag)
            // The conditions' texts keep the window's smallest size, whole or
            // ending in an ellipsis.
            compare(oKiro.smallTexts(list()), [], "under " + AppStyle.smallestTextSize + " px")
            compare(oKiro.cutTexts(list()), [])
        }
    }
}
