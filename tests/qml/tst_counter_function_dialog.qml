import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml/LogicWordingCases.js" as Cases

// The counter editor with its override slots, driven by its controls: what
// a new counter opens with and stores (in the model and, applied, in the
// stored image), the bounds of its values, what an existing counter shows,
// source and slot types it does not offer, closing without a save, the help
// texts, the EEPROM warning of a connected module, and pictures.
HarnessWindow {
    id: oKiro

    readonly property string pageUrl: "qrc:/OKIRO/qml/logicDialogs/CounterFunctionDialog.qml"
    // The counter's slot and its record in the stored image.
    readonly property int funcId: 7
    readonly property int recordOffset: 7040 + 88 * funcId

    SignalSpy { id: acceptedSpy; signalName: "onAccepted" }
    SignalSpy { id: canceledSpy; signalName: "onCanceled" }

    TestCase {
        id: testCase
        name: "CounterFunctionDialog"
        when: windowShown

        property var page: null
        property var device: null

        function init() {
            failOnWarning(harness.anyWarning)
        }

        function cleanup() {
            // A number entry a failed test left open would take the next
            // test's clicks.
            oKiro.closePopups(testCase)
            acceptedSpy.target = null
            canceledSpy.target = null
            for (var name of ["counterFunctionDialog", "infoDialog"]) {
                var left = findChild(oKiro, name)
                if (left)
                    left.destroy()
                wait(0)
            }
            page = null
            acceptedSpy.clear()
            canceledSpy.clear()
            oKiro.openerCalls = []
            if (device) {
                device.stop()
                device = null
                tryCompare(oKiroKernel, "oKiroStatus", 0, 10000)
            }
            // The stored image too, which an apply changed.
            oKiroKernel.loadDefaultPdmSettings(false)
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
        }

        function func() {
            return DevSettings.pdm.functions[oKiro.funcId]
        }
        function apply(setup) {
            Cases.apply(DevSettings.pdm, DevSettings.dash, oKiroKernel, setup)
            DevSettings.pdm.hasChanges = false
        }
        // A stored counter in the counter's slot with `fields` besides.
        function storeCounter(fields) {
            var all = { bits: [Cases.COUNTER], functionName: "Круг", constMaxValueToCompareWith: 10 }
            for (var key in fields)
                all[key] = fields[key]
            apply([["fn", oKiro.funcId, all]])
        }
        function open(props) {
            page = Qt.createComponent(oKiro.pageUrl).createObject(oKiro, props)
            verify(page !== null)
            acceptedSpy.target = page
            canceledSpy.target = page
            tryCompare(page, "opacity", 1)
            // The override slots below the first are made after the
            // editor's first frame, in the background: a slot is found
            // before it has been completed and has read the counter.
            tryVerify(function () {
                if (part("laterOverrideSlots").status !== Loader.Ready)
                    return false
                for (var i = 0; i < 4; ++i) {
                    if (slot(i) === null || !slot(i).thisInited)
                        return false
                }
                return true
            })
            return page
        }
        function openNew(props) {
            return open(Object.assign({ isAddNew: true, thisFunctionId: oKiro.funcId }, props || {}))
        }
        function openExisting() {
            return open({ isAddNew: false, thisFunctionId: oKiro.funcId })
        }
        function part(name, within) {
            return findChild(within || page, name)
        }
        function slot(i) {
            return part("overrideItem" + i)
        }
        // Scrolls the editor until `item` is wholly in view, once the grids
        // have placed the rows a choice has just shown.
        function reveal(item) {
            part("mainGrid").forceLayout()
            for (var i = 0; i < 4; ++i)
                part("overrideGrid", slot(i)).forceLayout()
            part("overridesColumn").forceLayout()
            var flick = part("flickableContent")
            flick.scroll_to_item_vert(item, 10)
            tryVerify(function () {
                var top = item.mapToItem(flick, 0, 0).y
                return top >= 0 && top + item.height <= flick.height
            })
        }
        function choose(combo, index) {
            reveal(combo)
            oKiro.chooseInCombo(testCase, combo, index)
            compare(combo.currentIndex, index)
        }
        // Types a name into the field (keys for Latin letters; other
        // letters the keyboard cannot type here are inserted as typed).
        function typeName(text) {
            var field = part("counterNameField")
            reveal(field)
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            if (/^[A-Za-z0-9 ]*$/.test(text)) {
                for (var i = 0; i < text.length; ++i)
                    keyClick(text[i])
            } else {
                field.insert(0, text)
            }
            compare(field.text, text)
        }
        function save() {
            var button = page.saveButton
            verify(button.enabled)
            mouseClick(button)
            tryVerify(function () { return findChild(oKiro, "counterFunctionDialog") === null })
            page = null
        }
        function spins() {
            return [part("minimumValueSpinBox").value, part("maxValueSpinBox").value, part("initialValueSpinBox").value]
        }
        function storedRecord() {
            var image = new Uint8Array(harness.storedValue("pdmCommonSettings"))
            return Array.from(image.slice(oKiro.recordOffset, oKiro.recordOffset + 88))
        }
        function bits(list) {
            return list.reduce(function (all, bit) { return all + (1 << bit) }, 0)
        }

        // ---- a new counter ----

        function test_newCounterOpens() {
            openNew()
            var field = part("counterNameField")
            compare(field.text, "")
            compare(field.maximumLength, 38)
            verify(field.activeFocus)
            compare(field.borderColor, "red")
            compare(page.saveButton.enabled, false)
            compare(part("increaseChannelTypeComboBox").currentText, "Нет")
            compare(part("decreaseChannelTypeComboBox").currentText, "Нет")
            compare(part("mainGrid").rowCount, 7)
            compare(spins(), [0, 2, 0])
            compare([part("resetToMaxCheckbox").checked, part("resetToMinCheckbox").checked], [true, false])
            compare(part("eepromStateComboBox").currentText, "Нет")
            for (var i = 0; i < 4; ++i) {
                compare(part("overrideChannelTypeComboBox", slot(i)).currentText, "Нет")
                compare(part("overrideGrid", slot(i)).rowCount, 2)
                compare(part("overrideValueSpinBox", slot(i)).value, 0)
            }
            choose(part("increaseChannelTypeComboBox"), 1)
            compare(part("mainGrid").rowCount, 10)
            compare(part("increaseChannelComboBox").visible, true)
            compare(part("increaseChannelComboBox").currentIndex, 0)
            compare(part("increaseRiseOrFallEdgeComboBox").currentText, "По переднему фронту")
            compare(part("resetToMinCheckbox").visible, true)
            choose(part("decreaseChannelTypeComboBox"), 3)
            compare(part("mainGrid").rowCount, 13)
            compare(part("decreaseChannelComboBox").currentText, "Выход #1 " + DevSettings.pdm.outputs[0].outputName)
        }

        // The types both sources offer, keypads named by their models; the
        // channels of a type with their names.
        function test_offeredTypesAndChannels() {
            apply([["keypad", 1, 21, 0x04], ["input", 2, "Насос"], ["button", 2, 15, "Свет"],
                   ["fn", 40, { bits: [Cases.GLOBAL], functionName: "Вентиляторы" }]])
            DevSettings.pdm.inputs[2].config = 1
            openNew()
            var combo = part("increaseChannelTypeComboBox")
            var texts = []
            for (var i = 0; i < combo.model.count; ++i)
                texts.push(combo.model.get(i).text + "=" + combo.model.get(i).channelTypeIndex)
            compare(texts, ["Нет=0", "Цифровые входы PDM=1", "CAN (цифровые входы)=28", "Состояние выходов PDM=3",
                            "Кейпад 1 -> нет=15", "Кейпад 2 -> BMW iDrive=16", "Кейпад 3 -> нет=17",
                            "Кейпад 4 -> нет=18", "Глобальная функция=7"])
            choose(combo, 1)
            var channels = part("increaseChannelComboBox").model
            compare(channels.count, 20)
            compare(channels.get(2).text, "Вход #3 Насос")
            compare(channels.get(3).text, "Вход #4 " + DevSettings.pdm.inputs[3].inputName + " - не активирован")
            choose(combo, 6)
            compare(part("increaseChannelComboBox").model.count, 16)
            compare(part("increaseChannelComboBox").model.get(15).text, "Кнопка #16 Свет")
            choose(combo, 8)
            compare(part("increaseChannelComboBox").currentText, "Вентиляторы")
            choose(combo, 2)
            compare(part("increaseChannelComboBox").model.count, 32)
        }

        // "Cnt" on a free slot an outside image left children, delays and
        // override entries in: the slot is reset before the counter is
        // written; applied, the record holds nothing else.
        function test_newCounterOnDirtySlot() {
            apply([["fn", oKiro.funcId, { bits: [Cases.INVERT, 8], functionName: "старое", trueDelayHystOrFlash: 500,
                                         additionalInChannel: 5, functionsCount: 3, listIndex: 9,
                                         functionsOrder: [9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9],
                                         currentStateOveride_InChannelType: [3, 3, 3, 3],
                                         operatorsBetweenFunctions: 0xFFFF }]])
            openNew({ countersCount: 0, listIndex: 0 })
            // Its slots open off, whatever the slot held.
            compare(part("overrideChannelTypeComboBox", slot(0)).currentText, "Нет")
            compare(slot(0).inChannelType, 0)
            typeName("Cnt")
            compare(part("counterNameField").borderColor, AppStyle.borderColor)
            save()
            compare(acceptedSpy.count, 1)
            compare(DevSettings.pdm.functionsHasChanges, true)
            oKiroKernel.applyNewPdmSettings()
            var expected = []
            for (var i = 0; i < 88; ++i)
                expected.push(0)
            expected.splice(0, 3, 0x43, 0x6E, 0x74)
            expected[40] = 0x02
            expected[41] = 0x08
            expected[56] = 2
            expected[62] = 0x0F
            compare(storedRecord(), expected)
        }

        // A slot in lock mode and one in edge mode, as the record holds them.
        function test_overrideSlotsStored() {
            apply([["output", 1, "Фары"]])
            openNew({ countersCount: 3, listIndex: 5 })
            typeName("Слоты")
            // Slot 0: while module input 3 is "да", hold 5.
            var first = slot(0)
            choose(part("overrideChannelTypeComboBox", first), 1)
            compare(part("overrideGrid", first).rowCount, 5)
            choose(part("overrideChannelComboBox", first), 2)
            compare(part("overrideTrueFalseComboBox", first).currentText, "да")
            for (var i = 0; i < 5; ++i)
                mouseClick(part("overrideValueSpinBox", first).plusButton)
            // Slot 3, the lowest: on the falling edge of output 2, set 9.
            var last = slot(3)
            choose(part("overrideChannelTypeComboBox", last), 3)
            // The whole slot came into view.
            var flick = part("flickableContent")
            tryVerify(function () {
                var top = last.mapToItem(flick, 0, 0).y
                return top >= 0 && top + last.height <= flick.height
            })
            choose(part("overrideModeComboBox", last), 1)
            compare(part("overrideTrueFalseComboBox", last).model.get(1).text, "По заднему фронту")
            choose(part("overrideChannelComboBox", last), 1)
            choose(part("overrideTrueFalseComboBox", last), 1)
            part("overrideValueSpinBox", last).value = 9
            save()
            oKiroKernel.applyNewPdmSettings()
            var record = storedRecord()
            // Operators: bits 0 ("да"), 1 and 2 (off), 3 (falling) and 7 (edge mode).
            compare(record.slice(62, 64), [0x8F, 0x00])
            compare(record.slice(64, 72), [2, 0, 0, 1, 5, 0, 0, 9])
            compare(record.slice(80, 84), [1, 0, 0, 3])
            // The counter's number and list place.
            compare(record.slice(54, 56), [0, 0])
            compare(record[84], 5)
        }

        // Saved at once, before the editor's first frame has made its lower
        // override slots, the counter keeps what those slots hold.
        function test_savedBeforeLowerSlotsAreMade() {
            apply([["output", 1, "Фары"]])
            storeCounter({ currentStateOveride_InChannelType: [0, 0, 0, 3],
                           functionsOrder: Cases.order([0, 0, 0, 1, 0, 0, 0, 9]), operatorsBetweenFunctions: 0x8F })
            page = Qt.createComponent(oKiro.pageUrl).createObject(oKiro, { isAddNew: false, thisFunctionId: oKiro.funcId })
            verify(page !== null)
            compare(slot(3), null)
            page.saveButton.clicked()
            tryVerify(function () { return findChild(oKiro, "counterFunctionDialog") === null })
            page = null
            oKiroKernel.applyNewPdmSettings()
            var record = storedRecord()
            compare(record.slice(62, 64), [0x8F, 0x00])
            compare(record.slice(64, 72), [0, 0, 0, 1, 0, 0, 0, 9])
            compare(record.slice(80, 84), [0, 0, 0, 3])
        }

        // Tab goes down the editor's controls to the lowest slot's, made
        // after the editor's first frame, and never leaves the editor.
        function test_tabReachesTheLowestSlot() {
            openNew()
            var lowest = slot(3)
            var reached = false
            for (var n = 1; n <= 60 && !reached; ++n) {
                keyClick(Qt.Key_Tab)
                var focus = page.Window.activeFocusItem
                var inPage = false
                for (var it = focus; it; it = it.parent) {
                    if (it === lowest)
                        reached = true
                    if (it === page)
                        inPage = true
                }
                verify(inPage, "Tab ×" + n + " left the editor: " + focus)
            }
            verify(reached, "Tab never reached the lowest slot")
        }

        // After a type is chosen, a slot's channel box shows the channel it
        // watches, and the one picked next; the type's list came in while
        // the box was hidden.
        function test_slotChannelShown_data() {
            return [
                { tag: "module inputs, slot 0", slot: 0, type: 1, first: "Вход #1 ", pick: 2, picked: "Вход #3 Насос" },
                { tag: "global function, slot 3", slot: 3, type: 8, first: "Вентиляторы", pick: 1, picked: "Фары" }
            ]
        }
        function test_slotChannelShown(data) {
            apply([["input", 2, "Насос"], ["input", 0, "Кнопка"],
                   ["fn", 40, { bits: [Cases.GLOBAL], functionName: "Вентиляторы" }],
                   ["fn", 41, { bits: [Cases.GLOBAL], functionName: "Фары" }]])
            DevSettings.pdm.inputs[0].config = 1
            DevSettings.pdm.inputs[2].config = 1
            openNew()
            var within = slot(data.slot)
            var channel = part("overrideChannelComboBox", within)
            var shown = findChild(channel, "comboText")
            choose(part("overrideChannelTypeComboBox", within), data.type)
            compare(channel.currentText.indexOf(data.first), 0)
            reveal(channel)
            tryVerify(function () { return oKiro.textInk(testCase, shown) > 0 }, 5000, "the first channel shows")
            choose(channel, data.pick)
            compare(channel.currentText, data.picked)
            tryVerify(function () { return oKiro.textInk(testCase, shown) > 0 }, 5000, "the picked channel shows")
        }

        function test_newCounterSavedUntouched() {
            openNew({ countersCount: 4, listIndex: 6 })
            typeName("Круг")
            save()
            var f = func()
            compare([f.inChannelType, f.inChannel, f.additionalInChannelType, f.additionalInChannel], [0, 0, 0, 0])
            compare([f.constMinValueToCompareWith, f.constMaxValueToCompareWith, f.constValueToCompareWith], [0, 2, 0])
            compare(f.configBits, bits([Cases.COUNTER, Cases.RESET_ON_MIN]))
            compare([f.additionalConstValueToCompareWith, f.listIndex], [4, 6])
            compare(f.operatorsBetweenFunctions, 0x0F)
            compare(Array.from(f.currentStateOveride_InChannelType), [0, 0, 0, 0])
            compare(f.functionName, "Круг")
        }

        // ---- values ----

        function test_bounds_data() {
            return [
                { tag: "maximum not above 200", set: [["max", 250]], shown: [0, 200, 0] },
                { tag: "maximum not below the minimum", set: [["max", 10], ["min", 5], ["max", 3]], shown: [5, 5, 0] },
                { tag: "minimum not above the maximum", set: [["max", 10], ["min", 15]], shown: [10, 10, 0] },
                { tag: "start not above the maximum", set: [["start", 50]], shown: [0, 2, 2] },
                { tag: "start below the minimum", set: [["max", 10], ["min", 5], ["start", 3]], shown: [5, 10, 3] },
                { tag: "a lower maximum takes the start along", set: [["max", 10], ["start", 8], ["max", 6]],
                  shown: [0, 6, 6] },
                { tag: "plus stops at 200", set: [["max", 200], ["plus", "max"]], shown: [0, 200, 0] },
                { tag: "plus stops at the maximum", set: [["max", 4], ["min", 4], ["plus", "min"]], shown: [4, 4, 0] },
                { tag: "minus stops at 0", set: [["minus", "start"]], shown: [0, 2, 0] }
            ]
        }
        function test_bounds(data) {
            openNew()
            var fields = { min: part("minimumValueSpinBox"), max: part("maxValueSpinBox"),
                           start: part("initialValueSpinBox") }
            data.set.forEach(function (step) {
                if (step[0] === "plus" || step[0] === "minus") {
                    reveal(fields[step[1]])
                    mouseClick(fields[step[1]][step[0] + "Button"])
                } else {
                    fields[step[0]].value = step[1]
                }
            })
            compare(spins(), data.shown)
        }

        // Typed into the number entry, 250 is above the largest maximum of
        // 200: it shows in red and neither "ОК" nor Enter takes it (the 25
        // the keys passed on their way included). Saved and applied, the
        // module gets the maximum the counter had.
        function test_maximumEntryRefused_data() {
            return [ { tag: "ОК", way: "okBtn" }, { tag: "Enter", way: "enter" } ]
        }
        function test_maximumEntryRefused(data) {
            storeCounter({ constMaxValueToCompareWith: 150 })
            device = oKiro.connectDevice(testCase, "pdm")
            openExisting()
            var spin = part("maxValueSpinBox")
            compare(spin.value, 150)
            reveal(spin)
            mouseClick(part("tapArea", spin))
            var popup = oKiro.shownPopup(testCase)
            var field = findChild(popup.background, "intInput")
            verify(field.activeFocus)
            compare(field.intTo, 200)
            "250".split("").forEach(function (digit) { keyClick(digit) })
            compare(field.text, "250")
            compare(field.color, Qt.color("red"))
            var ok = findChild(popup.contentItem, "okBtn")
            verify(!ok.enabled)
            if (data.way === "enter")
                keyClick(Qt.Key_Return)
            else
                mouseClick(ok)
            verify(popup.opened)
            compare(oKiro.lastDialog, popup)
            compare(spin.value, 150)
            oKiro.answerPopup(testCase, "cancelBtn")
            compare(spin.value, 150)
            save()
            compare(func().constMaxValueToCompareWith, 150)
            oKiroKernel.applyNewPdmSettings()
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.PdmCommonSettings) === 1
                        && device.image().byteLength === 40960
            }, 10000)
            var at = oKiro.recordOffset + 56
            compare(Array.from(new Uint8Array(device.image()).slice(at, at + 2)), [150, 0])
        }

        // A counter that keeps its value starts from what it kept.
        function test_keepingTheValue() {
            openNew()
            part("maxValueSpinBox").value = 10
            part("initialValueSpinBox").value = 7
            choose(part("eepromStateComboBox"), 1)
            compare(part("initialValueSpinBox").value, 0)
            compare(part("initialValueSpinBox").enabled, false)
            choose(part("eepromStateComboBox"), 0)
            compare(part("initialValueSpinBox").enabled, true)
            compare(part("initialValueSpinBox").value, 0)
            part("initialValueSpinBox").value = 4
            choose(part("eepromStateComboBox"), 1)
            typeName("Память")
            save()
            compare(func().constValueToCompareWith, 0)
            compare(func().configBits, bits([Cases.COUNTER, Cases.RESET_ON_MIN, Cases.EEPROM]))
        }

        // ---- an existing counter ----

        function test_existingCounterShows() {
            apply([["fn", 40, { bits: [Cases.GLOBAL], functionName: "Вентиляторы" }], ["button", 0, 0, "Пуск"]])
            storeCounter({ constMinValueToCompareWith: 5, constValueToCompareWith: 7,
                           bits: [Cases.COUNTER, Cases.RESET_ON_MAX, Cases.DOWN_RISING],
                           inChannelType: 7, inChannel: 40, additionalInChannelType: 15, additionalInChannel: 0,
                           currentStateOveride_InChannelType: [0, 3, 0, 0],
                           functionsOrder: Cases.order([0, 4, 0, 0, 0, 12]),
                           operatorsBetweenFunctions: 0x22 })
            openExisting()
            compare(part("counterNameField").text, "Круг")
            compare(spins(), [5, 10, 7])
            compare(part("increaseChannelTypeComboBox").currentText, "Глобальная функция")
            compare(part("increaseChannelComboBox").currentText, "Вентиляторы")
            compare(part("increaseRiseOrFallEdgeComboBox").currentText, "По заднему фронту")
            compare(part("decreaseChannelTypeComboBox").currentText, "Кейпад 1 -> нет")
            compare(part("decreaseChannelComboBox").currentText, "Кнопка #1 Пуск")
            compare(part("decreaseRiseOrFallEdgeComboBox").currentText, "По переднему фронту")
            // Bit 10 is "at the maximum, back to the minimum".
            compare([part("resetToMinCheckbox").checked, part("resetToMaxCheckbox").checked], [true, false])
            var second = slot(1)
            compare(part("overrideChannelTypeComboBox", second).currentText, "Состояние выходов PDM")
            compare(part("overrideChannelComboBox", second).currentIndex, 4)
            compare(part("overrideModeComboBox", second).currentText, "по фронту(разово)")
            compare(part("overrideTrueFalseComboBox", second).currentText, "По заднему фронту")
            compare(part("overrideValueSpinBox", second).value, 12)
            compare(part("overrideChannelTypeComboBox", slot(0)).currentText, "Нет")
            // Opening writes nothing.
            compare(DevSettings.pdm.hasChanges, false)
        }

        function test_existingCounterKeepingItsValue() {
            storeCounter({ constValueToCompareWith: 7, bits: [Cases.COUNTER, Cases.EEPROM] })
            openExisting()
            compare(part("eepromStateComboBox").currentText, "Да")
            compare(part("initialValueSpinBox").value, 0)
            compare(part("initialValueSpinBox").enabled, false)
        }

        // A source type the editor does not offer is reset at once, and
        // stays so after "Отмена".
        function test_unofferedSourceType_data() {
            return [
                { tag: "fault flag counting up", fields: { inChannelType: 10, inChannel: 3 }, increase: true },
                { tag: "keypad extra input counting down", fields: { additionalInChannelType: 21 }, increase: false },
                { tag: "a global function while none exists", fields: { inChannelType: 7, inChannel: 40 },
                  increase: true }
            ]
        }
        function test_unofferedSourceType(data) {
            storeCounter(data.fields)
            openExisting()
            var combo = part(data.increase ? "increaseChannelTypeComboBox" : "decreaseChannelTypeComboBox")
            compare(combo.currentText, "Нет")
            compare(data.increase ? func().inChannelType : func().additionalInChannelType, 0)
            compare(DevSettings.pdm.functionsHasChanges, true)
            mouseClick(page.cancelButton)
            tryVerify(function () { return findChild(oKiro, "counterFunctionDialog") === null })
            page = null
            compare(canceledSpy.count, 1)
            compare(acceptedSpy.count, 0)
            compare(data.increase ? func().inChannelType : func().additionalInChannelType, 0)
            compare(DevSettings.pdm.functionsHasChanges, true)
        }

        // A slot type the editor does not offer shows "Нет" and is written
        // back as stored, with the value shown.
        function test_unofferedSlotType() {
            storeCounter({ currentStateOveride_InChannelType: [0, 10, 0, 0],
                           functionsOrder: Cases.order([0, 4, 0, 0, 0, 7]), operatorsBetweenFunctions: 0x02 })
            openExisting()
            var second = slot(1)
            compare(part("overrideChannelTypeComboBox", second).currentText, "Нет")
            compare(part("overrideGrid", second).rowCount, 2)
            compare(DevSettings.pdm.hasChanges, false)
            part("overrideValueSpinBox", second).value = 8
            save()
            compare(Array.from(func().currentStateOveride_InChannelType), [0, 10, 0, 0])
            compare(Array.from(func().functionsOrder).slice(0, 8), [0, 4, 0, 0, 0, 8, 0, 0])
            compare(func().operatorsBetweenFunctions, 0x0F)
        }

        // Another type and back: the first channel, the stored edge.
        function test_typeChosenAgain() {
            apply([["input", 4, "Стоп"]])
            storeCounter({ inChannelType: 1, inChannel: 4, bits: [Cases.COUNTER] })
            openExisting()
            var combo = part("increaseChannelTypeComboBox")
            compare(part("increaseChannelComboBox").currentIndex, 4)
            choose(part("increaseRiseOrFallEdgeComboBox"), 1)
            choose(combo, 3)
            compare(part("increaseChannelComboBox").currentIndex, 0)
            choose(combo, 1)
            compare(part("increaseChannelComboBox").currentIndex, 0)
            compare(part("increaseRiseOrFallEdgeComboBox").currentText, "По заднему фронту")
            compare(DevSettings.pdm.hasChanges, false)
        }

        // Changed and saved: the name as typed, blanks included; bits the
        // editor does not own stay.
        function test_existingCounterSaved() {
            storeCounter({ bits: [Cases.COUNTER, 4, 5], listIndex: 3, additionalConstValueToCompareWith: 2,
                           functionsOrder: Cases.order([0, 0, 0, 0, 0, 0, 0, 0, 11, 12]) })
            openExisting()
            typeName("  Круг 2 ")
            choose(part("increaseChannelTypeComboBox"), 3)
            choose(part("increaseChannelComboBox"), 5)
            choose(part("decreaseChannelTypeComboBox"), 1)
            choose(part("decreaseRiseOrFallEdgeComboBox"), 0)
            reveal(part("resetToMaxCheckbox"))
            mouseClick(part("resetToMaxCheckbox"))
            save()
            compare(acceptedSpy.count, 1)
            var f = func()
            compare(f.functionName, "  Круг 2 ")
            compare([f.inChannelType, f.inChannel, f.additionalInChannelType, f.additionalInChannel], [3, 5, 1, 0])
            compare(f.configBits, bits([Cases.COUNTER, 4, 5, Cases.RESET_ON_MIN]))
            compare([f.listIndex, f.additionalConstValueToCompareWith], [3, 2])
            // Entries 8 to 15 of the child list are not the slots'.
            compare(Array.from(f.functionsOrder).slice(8, 10), [11, 12])
        }

        function test_blankName() {
            openNew()
            typeName("   ")
            compare(page.saveButton.enabled, false)
            compare(part("counterNameField").borderColor, AppStyle.borderColor)
        }

        // ---- closing without a save ----

        function test_closedWithoutSaving_data() {
            return [
                { tag: "Отмена", close: function () { mouseClick(page.cancelButton) }, canceled: 1 },
                { tag: "overlay", close: function () { mouseClick(findChild(page, "overlayArea"), 5, 5) }, canceled: 0 },
                { tag: "Escape", close: function () { keyClick(Qt.Key_Escape) }, canceled: 0 },
                { tag: "download", close: function () { oKiroKernel.newConfigDownloadedFromOkiro() }, canceled: 0 }
            ]
        }
        function test_closedWithoutSaving(data) {
            storeCounter({})
            openExisting()
            typeName("Другое")
            choose(part("increaseChannelTypeComboBox"), 1)
            page.forceActiveFocus()
            data.close()
            tryVerify(function () { return findChild(oKiro, "counterFunctionDialog") === null })
            page = null
            compare(acceptedSpy.count, 0)
            compare(canceledSpy.count, data.canceled)
            compare([func().functionName, func().inChannelType], ["Круг", 0])
            compare(DevSettings.pdm.hasChanges, false)
        }

        // ---- help ----

        function test_helpButtons_data() {
            return [
                { tag: "keeping", button: "eepromInfoBtn", timeout: 30000,
                  start: "Устроства ZOR12 выпущенные во второй половине 2019 года и имееющие серийный номер 100+" },
                { tag: "increase edge", button: "increaseEdgeInfoBtn", type: "increaseChannelTypeComboBox",
                  timeout: 60000, start: "Фронтом сигнала в электронике называется переход аналогового импульсного сигнала" },
                { tag: "decrease edge", button: "decreaseEdgeInfoBtn", type: "decreaseChannelTypeComboBox",
                  timeout: 60000, start: "Фронтом сигнала в электронике называется переход аналогового импульсного сигнала" },
                { tag: "overrides", button: "overrideInfoBtn", timeout: 60000,
                  start: "Доступно 4 слота для настройки переназначения текущей величины счетчика\n\n Два режима" }
            ]
        }
        function test_helpButtons(data) {
            openNew()
            if (data.type)
                choose(part(data.type), 1)
            var button = part(data.button)
            reveal(button)
            mouseClick(button)
            var calls = oKiro.callsOf("openDialog")
            compare(calls.length, 1)
            compare(calls[0][0], "qrc:/OKIRO/qml/dialogs/InfoDialog.qml")
            compare(calls[0][1].busyTimeout, data.timeout)
            compare(calls[0][1].ignoreHideBusy, true)
            verify(calls[0][1].infoMessageText.indexOf(data.start) === 0, calls[0][1].infoMessageText)
            verify(findChild(oKiro, "infoDialog") !== null)
        }

        // ---- the EEPROM warning ----

        function test_eepromWarning_data() {
            return [
                { tag: "module without EEPROM", eepromOk: false, warned: true },
                { tag: "module with EEPROM", eepromOk: true, warned: false }
            ]
        }
        function test_eepromWarning(data) {
            openNew()
            var label = part("eepromLabel")
            // Offline, never.
            compare(oKiroKernel.IsPdmEeepromOk, false)
            compare(label.text, "Запоминать состояние")
            device = harness.startDevice("pdm")
            verify(device !== null)
            device.takeImageOf(oKiroKernel)
            device.setEepromOk(data.eepromOk)
            harness.redial(oKiroKernel)
            tryCompare(oKiroKernel, "oKiroStatus", 1, 10000)
            tryCompare(oKiroKernel, "IsPdmEeepromOk", data.eepromOk, 10000)
            compare(label.text, "Запоминать состояние"
                    + (data.warned ? "<br><font color='#FF0000'>не доступно в данном PDM</font>" : ""))
            compare(part("eepromStateComboBox").enabled, true)
            device.stop()
            device = null
            tryCompare(oKiroKernel, "oKiroStatus", 0, 10000)
            compare(label.text, "Запоминать состояние")
        }

        // 70 % of the window wide; the window's height, a phone's working
        // height.
        function test_bodySize_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false },
                { tag: "phone", width: 2340, height: 1080, mobile: true }
            ]
        }
        function test_bodySize(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            openNew()
            compare(page.backgroundItem.width, Math.floor(0.7 * data.width))
            compare(page.backgroundItem.height, data.mobile ? Math.floor(0.99 * oKiro.dialogsHeight) : data.height)
            compare(page.backgroundItem.y, (oKiro.height - page.backgroundItem.height) / 2)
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
            apply([["input", 0, "Кнопка"], ["output", 2, "Фары"]])
            storeCounter({ inChannelType: 1, additionalInChannelType: 3, additionalInChannel: 2,
                           bits: [Cases.COUNTER, Cases.RISING, Cases.RESET_ON_MIN],
                           currentStateOveride_InChannelType: [1, 0, 0, 0],
                           functionsOrder: Cases.order([0, 0, 0, 0, 3]), operatorsBetweenFunctions: 0x0F })
            openExisting()
            // The controls fade in to their look once loaded.
            wait(700)
            oKiro.saveGrab(testCase, "counter-" + data.tag)
            // The grids' captions, and every other text, keep the window's
            // smallest size; none is cut.
            compare(oKiro.smallTexts(page.backgroundItem), [], "under " + AppStyle.smallestTextSize + " px")
            compare(oKiro.cutTexts(part("flickableContent")), [])
            // The override group from its title on.
            var flick = part("flickableContent")
            var groupTop = part("overridesGroup").y - 60 * AppStyle.pixelScale
            flick.contentY = groupTop
            tryCompare(flick, "contentY", groupTop)
            oKiro.saveGrab(testCase, "counter-" + data.tag + "-slots")
        }
    }
}
