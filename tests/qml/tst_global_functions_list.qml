import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml/LogicWordingCases.js" as Cases

// The module's list of global functions and counters on the program's
// settings stack, with the real kernel, model and counter editor: moving,
// the renumbering of stored list indexes, adding (the counter limit, a free
// slot that still holds an old function), renaming, deleting (refused when
// used, asked for a counter) and opening an entry, and a list of 200.
HarnessWindow {
    id: oKiro

    TestCase {
        id: testCase
        name: "GlobalFunctionsList"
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
            oKiro.openerCalls = []
        }

        function cleanup() {
            for (var name of ["counterFunctionDialog", "popup", "infoDialog"]) {
                var left = findChild(oKiro, name)
                while (left) {
                    left.destroy()
                    wait(0)
                    left = findChild(oKiro, name)
                }
            }
            oKiro.settingsStacks().forEach(function (stack) { stack.destroy() })
            page = null
            wait(0)
            oKiro.isPdmSettingsOnScreen = false
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
        }

        // ---- helpers ----

        // Entries as [slot, "g" (global) or "c" (counter), name, listIndex,
        // more fields].
        function setEntries(entries) {
            var setup = entries.map(function (e) {
                var fields = Object.assign({ bits: [e[1] === "g" ? Cases.GLOBAL : Cases.COUNTER],
                                             functionName: e[2], listIndex: e[3] }, e[4] || {})
                return ["fn", e[0], fields]
            })
            Cases.apply(DevSettings.pdm, DevSettings.dash, kernel, setup)
            DevSettings.pdm.hasChanges = false
        }

        function func(slot) {
            return DevSettings.pdm.functions[slot]
        }

        function openPage() {
            page = oKiro.openStackPage(testCase, "globalFunctionsAndCountersDialog")
            return page
        }

        function list() {
            return findChild(page, "functionsList")
        }

        // A row, brought into view.
        function row(i) {
            list().positionViewAtIndex(i, ListView.Contain)
            var item = list().itemAtIndex(i)
            verify(item !== null, "row " + i)
            return item
        }

        function part(i, name) {
            return findChild(row(i), name)
        }

        // The slots the rows show, top to bottom.
        function shownSlots() {
            var slots = []
            for (var i = 0; i < list().count; ++i)
                slots.push(row(i).thisFuncId)
            return slots
        }

        // The slots in the order of their list indexes.
        function slotsByListIndex(slots) {
            return slots.slice().sort(function (a, b) { return func(a).listIndex - func(b).listIndex })
        }

        // Rows come and go with a 300 ms animation.
        function settled(count) {
            tryVerify(function () { return list().count === count && !page.removalPending }, 5000)
            wait(0)
        }

        function press(i, name) {
            var button = part(i, name)
            verify(button.visible && button.enabled && button.opacity > 0, name + " of row " + i)
            mouseClick(button)
        }

        function lastInfoText() {
            var calls = oKiro.callsOf("infoDialog")
            return calls.length > 0 ? calls[calls.length - 1][0] : undefined
        }

        // ---- moving ----

        // Down on the first of three, then up on the last: each time the
        // two neighbours trade list indexes and rows, and the screen and
        // the indexes tell the same order.
        function test_moves() {
            setEntries([[3, "g", "Насосы", 0], [7, "c", "Обороты", 1], [9, "g", "Фары", 2]])
            openPage()
            compare(shownSlots(), [3, 7, 9])
            // The ends' arrows keep their places but are inert.
            compare(part(0, "upButton").enabled, false)
            compare(part(0, "upButton").opacity, 0)
            compare(part(2, "downButton").enabled, false)
            compare(part(2, "downButton").opacity, 0)

            press(0, "downButton")
            compare(shownSlots(), [7, 3, 9])
            compare(slotsByListIndex([3, 7, 9]), [7, 3, 9])
            compare([func(7).listIndex, func(3).listIndex, func(9).listIndex], [0, 1, 2])
            compare(DevSettings.pdm.functionsHasChanges, true)

            press(2, "upButton")
            compare(shownSlots(), [7, 9, 3])
            compare([func(7).listIndex, func(9).listIndex, func(3).listIndex], [0, 1, 2])
            compare(page.listViewOrder.map(function (e) { return e.funcId }), [7, 9, 3])
            // The moved rows refresh: the arrows follow the new ends.
            tryVerify(function () { return part(2, "downButton").opacity === 0 && part(1, "downButton").opacity === 1 })
            compare(page.applyButtonRight.visible, true)
        }

        // List indexes taken over from a file (twice 5, a gap) are
        // renumbered in list order as the page opens, which is a change.
        function test_renumberOnOpening() {
            setEntries([[4, "g", "Первая", 5], [6, "c", "Вторая", 5], [8, "g", "Третья", 2]])
            compare(DevSettings.pdm.hasChanges, false)
            openPage()
            var slots = shownSlots()
            compare(slots[0], 8)
            compare(slots.slice(1).sort(), [4, 6])
            compare(slots.map(function (s) { return func(s).listIndex }), [0, 1, 2])
            compare(DevSettings.pdm.functionsHasChanges, true)
            verify(page.applyButtonRight.visible)
        }

        // ---- adding ----

        // With 31 counters the counter editor opens for the first free slot
        // as the 32nd counter, and its save puts the new counter's row last;
        // with 32 only the limit is shown.
        function test_counterLimit_data() {
            return [
                { tag: "31 counters", counters: 31, opens: true },
                { tag: "32 counters", counters: 32, opens: false }
            ]
        }
        function test_counterLimit(data) {
            var entries = []
            for (var i = 0; i < data.counters; ++i)
                entries.push([i, "c", "С" + i, i, { additionalConstValueToCompareWith: 0 }])
            setEntries(entries)
            openPage()
            settled(data.counters)
            mouseClick(findChild(page, "addCounterButton"))
            // Every press numbers the counters afresh.
            compare(func(data.counters - 1).additionalConstValueToCompareWith, data.counters - 1)
            var editor = findChild(oKiro, "counterFunctionDialog")
            if (!data.opens) {
                compare(editor, null)
                compare(lastInfoText(), "Лимит доступного количества счетчиков исчерпан, 32")
                return
            }
            verify(editor !== null)
            compare(editor.isAddNew, true)
            compare(editor.countersCount, 31)
            compare(editor.thisFunctionId, 31)
            compare(editor.listIndex, 31)
            tryCompare(editor, "opacity", 1)
            findChild(editor, "counterNameField").text = "Новый"
            mouseClick(editor.saveButton)
            settled(32)
            compare(row(31).thisFuncId, 31)
            compare(row(31).thisFunctionTitle, "Счетчик: Новый")
            compare(func(31).listIndex, 31)
            compare(func(31).additionalConstValueToCompareWith, 31)
        }

        // An editor closed without saving adds nothing.
        function test_counterEditorCancelled() {
            openPage()
            mouseClick(findChild(page, "addCounterButton"))
            var editor = findChild(oKiro, "counterFunctionDialog")
            verify(editor !== null)
            tryCompare(editor, "opacity", 1)
            mouseClick(editor.cancelButton)
            tryVerify(function () { return findChild(oKiro, "counterFunctionDialog") === null })
            compare(list().count, 0)
            compare(func(0).configBits, 0)
        }

        // A free slot of an image may still hold conditions: the new global
        // function starts empty all the same, described as such, and goes
        // again at once, without a question.
        function test_addFunctionOnDirtySlot() {
            setEntries([[1, "g", "Есть", 0]])
            Cases.apply(DevSettings.pdm, DevSettings.dash, kernel, [
                            ["fn", 0, { bits: [], functionsCount: 3, functionsOrder: Cases.order([5, 6, 7]),
                                        operatorsBetweenFunctions: 3, constValueToCompareWith: 9 }]])
            DevSettings.pdm.hasChanges = false
            openPage()
            mouseClick(findChild(page, "addFunctionButton"))
            settled(2)
            var added = row(1)
            compare(added.thisFuncId, 0)
            compare(func(0).configBits, 64)
            compare(func(0).functionName, "Новая функция")
            compare(func(0).functionsCount, 0)
            compare(Array.from(func(0).functionsOrder), Cases.order([]))
            compare(func(0).constValueToCompareWith, 0)
            compare(func(0).listIndex, 1)
            compare(added.globalFunctionDescription,
                    "пустая функция<br><br><font color='#f54e42'>нигде не используется</font>")
            compare(findChild(added, "nameField").text, "Новая функция")
            compare(DevSettings.pdm.functionsHasChanges, true)

            oKiro.openerCalls = []
            press(1, "deleteButton")
            settled(1)
            compare(oKiro.callsOf("createDialog").length, 0)
            compare(func(0).configBits, 0)
            compare(shownSlots(), [1])
        }

        // ---- renaming ----

        function test_renaming() {
            setEntries([[2, "g", "Новая функция", 0], [5, "g", "Fuel pump relay, front left side 1", 1]])
            openPage()
            var field = part(0, "nameField")
            // Tapping in empties the default name, which is stored empty.
            mouseClick(field)
            tryVerify(function () { return field.activeFocus })
            compare(field.text, "")
            compare(func(2).functionName, "")
            compare(DevSettings.pdm.functionsHasChanges, true)
            // Left empty, it falls back to the default, stored again.
            field.focus = false
            compare(field.text, "Новая функция")
            compare(func(2).functionName, "Новая функция")
            // Blanks round a name are not stored; a name of blanks is empty.
            mouseClick(field)
            tryVerify(function () { return field.activeFocus })
            keyClick(Qt.Key_Space)
            harness.typeText("Насос")
            keyClick(Qt.Key_Space)
            compare(func(2).functionName, "Насос")
            keyClick(Qt.Key_Return)
            verify(field.activeFocus)
            compare(field.text, " Насос ")
            field.text = "   "
            compare(func(2).functionName, "")
            // A stored name longer than 30 characters shows its start and
            // stays whole until edited.
            compare(part(1, "nameField").text, "Fuel pump relay, front left si")
            compare(func(5).functionName, "Fuel pump relay, front left side 1")
        }

        // A counter's title follows its name at once; its description is
        // composed again only at the next refresh.
        function test_counterTitleFollowsName() {
            setEntries([[7, "c", "Обороты", 0, { constMaxValueToCompareWith: 10 }]])
            openPage()
            compare(part(0, "titleLabel").text, "Счетчик: Обороты")
            compare(part(0, "nameField").visible, false)
            var before = row(0).globalFunctionDescription
            func(7).functionName = "Скорость"
            func(7).constMaxValueToCompareWith = 20
            compare(part(0, "titleLabel").text, "Счетчик: Скорость")
            compare(row(0).globalFunctionDescription, before)
            list().needUpdateSignal()
            verify(row(0).globalFunctionDescription.indexOf(" Макс: </font>20") > 0)
        }

        // ---- deleting ----

        // A global function that an output reads is not deleted: the usage
        // text and the refusal are shown.
        function test_deleteUsedGlobal() {
            setEntries([[4, "g", "Насосы", 0]])
            Cases.apply(DevSettings.pdm, DevSettings.dash, kernel, [
                            ["fn", 20, { bits: [Cases.INTERNAL], inChannelType: OkiroEnums.ChannelType_GlobalFunction,
                                         inChannel: 4 }],
                            ["output", 0, "Насос"]])
            DevSettings.pdm.outputs[0].functionsOrder = Cases.order([20])
            DevSettings.pdm.outputs[0].functionsCount = 1
            DevSettings.pdm.hasChanges = false
            openPage()
            var usage = "Глобальная функция используется в настройках:\nВЫХОД - 'Насос'"
            compare(row(0).thisFunctionUsage, usage)
            verify(part(0, "usageButton").visible)
            compare(row(0).globalFunctionDescription.indexOf("нигде не используется"), -1)
            press(0, "deleteButton")
            compare(lastInfoText(), usage + "\n\nлогика включения и выключения может поменяться!\n"
                    + "Измените настройки перед удалением\n\nУдаление отменено!")
            compare(func(4).configBits, 64)
            compare(list().count, 1)
            compare(DevSettings.pdm.hasChanges, false)
        }

        // A counter or a global function with conditions is deleted only
        // after its question is accepted; each later entry moves up one
        // place in the list.
        function test_deleteAsks_data() {
            return [
                { tag: "counter, accepted", slot: 5, accept: true,
                  text: "Вы действительно хотите удалить Счетчик 'Обороты' ?" },
                { tag: "counter, cancelled", slot: 5, accept: false,
                  text: "Вы действительно хотите удалить Счетчик 'Обороты' ?" },
                { tag: "function with conditions, accepted", slot: 8, accept: true,
                  text: "Вы действительно хотите удалить Функцию '<b>Фары</b>' ?" }
            ]
        }
        function test_deleteAsks(data) {
            setEntries([[2, "c", "Первый", 0], [5, "c", "Обороты", 1],
                        [8, "g", "<b>Фары</b>", 2, { functionsCount: 1, functionsOrder: Cases.order([30]) }],
                        [10, "c", "Последний", 3], [12, "g", "Конец", 4]])
            Cases.apply(DevSettings.pdm, DevSettings.dash, kernel, [
                            ["fn", 30, { bits: [Cases.INTERNAL], inChannelType: 6, inChannel: 1 }]])
            DevSettings.pdm.hasChanges = false
            openPage()
            var index = shownSlots().indexOf(data.slot)
            press(index, "deleteButton")
            var calls = oKiro.callsOf("createDialog")
            compare(calls.length, 1)
            var props = calls[0][0]
            compare(props.dialogTitle, "Внимание")
            compare(props.dialogText, data.text)
            compare(props.acceptBtnText, "Удалить")
            compare(props.acceptBtnColor, "#975a5a")
            compare(props.isCancelBtnVisible, true)
            var popup = oKiro.lastDialog
            compare(findChild(popup, "dialogTextLbl").textFormat, Text.PlainText)
            compare(func(data.slot).functionName !== "", true)
            mouseClick(findChild(popup, data.accept ? "okBtn" : "cancelBtn"))
            if (!data.accept) {
                tryVerify(function () { return oKiro.lastDialog === null })
                compare(shownSlots(), [2, 5, 8, 10, 12])
                compare(DevSettings.pdm.hasChanges, false)
                return
            }
            settled(4)
            var left = [2, 5, 8, 10, 12].filter(function (s) { return s !== data.slot })
            compare(shownSlots(), left)
            compare(left.map(function (s) { return func(s).listIndex }), [0, 1, 2, 3])
            compare(func(data.slot).configBits, 0)
            compare(func(data.slot).functionName, "")
            // Deleting a counter numbers the counters afresh in slot order.
            compare(func(10).additionalConstValueToCompareWith, data.slot === 5 ? 1 : 0)
            compare(DevSettings.pdm.functionsHasChanges, true)
        }

        // ---- opening an entry ----

        // A tap on a global function's row pushes its page, whose leaving
        // refreshes the rows; a tap in the band round the buttons opens
        // nothing; a counter's row opens the counter editor.
        function test_openEntry() {
            setEntries([[3, "g", "Насосы", 0], [7, "c", "Обороты", 1]])
            openPage()
            var stack = oKiro.settingsStacks()[0]
            var first = row(0)
            var buttons = findChild(first, "rowButtons")
            var bandPoint = first.mapFromItem(buttons, buttons.width / 2, -10 * AppStyle.pixelScale)
            mouseClick(first, bandPoint.x, bandPoint.y)
            compare(stack.currentItem, page)

            mouseClick(first, first.width / 2, first.height - 5)
            tryCompare(stack, "busy", false)
            var functionPage = stack.currentItem
            compare(functionPage.objectName, "globalFunctionDialog")
            compare(functionPage.parentFuncId, 3)
            tryCompare(functionPage, "opacity", 1)
            // Conditions added there show in the row once it is left.
            func(3).functionsOrder = Cases.order([40])
            func(3).functionsCount = 1
            Cases.apply(DevSettings.pdm, DevSettings.dash, kernel, [
                            ["fn", 40, { bits: [Cases.INTERNAL], inChannelType: 6, inChannel: 1 }]])
            compare(row(0).globalFunctionDescription.indexOf("пустая функция"), 0)
            mouseClick(findChild(functionPage, "backButton"))
            tryCompare(stack, "currentItem", page)
            tryVerify(function () { return row(0).globalFunctionDescription.indexOf("Активна") === 0 })

            var counterRow = row(1)
            mouseClick(counterRow, counterRow.width / 2, counterRow.height - 5)
            var editor = findChild(oKiro, "counterFunctionDialog")
            verify(editor !== null)
            compare(editor.isAddNew, false)
            compare(editor.thisFunctionId, 7)
        }

        // ---- a full list ----

        // 200 entries (168 global functions and 32 counters) open at once
        // with every row's texts right; the time it takes is reported.
        function test_twoHundredEntries() {
            var entries = []
            for (var i = 0; i < 200; ++i)
                entries.push([i, i % 6 === 5 && i < 192 ? "c" : "g", "Ф" + i, 199 - i])
            setEntries(entries)
            var started = Date.now()
            openPage()
            var opened = Date.now() - started
            compare(list().count, 200)
            // The rows alone, built again as new settings would have them.
            started = Date.now()
            page.updateView()
            list().forceLayout()
            var rebuilt = Date.now() - started
            console.log("200 entries: the page stood open after " + opened + " ms (its fade-in included); "
                        + "the rows were rebuilt in " + rebuilt + " ms")
            compare(row(0).thisFuncId, 199)
            var last = row(199)
            compare(last.thisFuncId, 0)
            compare(last.globalFunctionDescription,
                    "пустая функция<br><br><font color='#f54e42'>нигде не используется</font>")
            verify(last.height > AppStyle.basicRowHeight)
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false },
                { tag: "phone", width: 2340, height: 1080, mobile: true }
            ]
        }
        function test_pictures(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            setEntries([[3, "g", "Насосы", 0, { functionsCount: 2, functionsOrder: Cases.order([20, 21]),
                                                  operatorsBetweenFunctions: 1 }],
                        [7, "c", "Обороты", 1, { constMaxValueToCompareWith: 10, inChannelType: 1 }],
                        [9, "g", "Новая функция", 2]])
            Cases.apply(DevSettings.pdm, DevSettings.dash, kernel, [
                            ["input", 0, "Кнопка"],
                            ["fn", 20, { bits: [Cases.INTERNAL], inChannelType: 1, inChannel: 0 }],
                            ["fn", 21, { bits: [Cases.INTERNAL], inChannelType: 6, inChannel: 1 }],
                            ["fn", 22, { bits: [Cases.INTERNAL], inChannelType: 7, inChannel: 3 }]])
            DevSettings.pdm.outputs[1].functionsOrder = Cases.order([22])
            DevSettings.pdm.outputs[1].functionsCount = 1
            DevSettings.pdm.hasChanges = false
            oKiro.isPdmSettingsOnScreen = true
            openPage()
            wait(400)
            oKiro.saveGrab(testCase, "global-functions-list-" + data.tag)
            // The rows stand clear of each other and of the window's edge.
            for (var i = 0; i < 3; ++i) {
                var r = row(i)
                var description = findChild(r, "descriptionLabel")
                verify(description.y + description.contentHeight <= r.height, "row " + i)
                var buttons = findChild(r, "rowButtons")
                verify(buttons.x + buttons.width <= r.width, "buttons of row " + i)
                var field = findChild(r, "nameField")
                if (field.visible)
                    verify(field.x + field.width < buttons.x, "field of row " + i)
            }
        }
    }
}
