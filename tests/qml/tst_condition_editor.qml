import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The module's condition editor with the real kernel and model, opened as
// its openers open it: what a new condition saves for every kind of parent,
// what each operator's form saves, what an edit of a stored condition keeps
// or changes, the compare values' range, the messages of empty lists, the
// frame and its help, and pictures of two forms.
HarnessWindow {
    id: oKiro

    ConditionEditorCase {
        id: testCase
        name: "ConditionEditor"
        when: windowShown

        readonly property int internalBits: (1 << OkiroEnums.FunctionIsInternal)
                                            | (1 << OkiroEnums.FunctionIsInChannelRisingEdge)

        function valueText(name) {
            return findChild(part(name), "valueText").text
        }

        // Every list of the parents a new condition may be linked to, as
        // plain values, with their masks.
        function parentLists() {
            var pdm = DevSettings.pdm
            var lists = {}
            for (var o = 0; o < 4; ++o) {
                lists["output" + o] = Array.from(pdm.outputs[o].functionsOrder)
                lists["pwm" + o] = Array.from(pdm.outputs[o].pwmFunctionsOrder)
                lists["count" + o] = pdm.outputs[o].functionsCount
                lists["pwmBits" + o] = pdm.outputs[o].pwmFunctionsActiveBits
            }
            for (var k = 0; k < 4; ++k) {
                ["Red", "Green", "Blue"].forEach(function (colour) {
                    lists["led" + colour + k] = Array.from(pdm.keypads[k]["led" + colour + "Function"])
                    lists[colour.toLowerCase() + "Bits" + k] = pdm.keypads[k][colour.toLowerCase() + "FunctionsActiveBits"]
                })
            }
            lists.global = Array.from(pdm.functions[40].functionsOrder)
            lists.globalCount = pdm.functions[40].functionsCount
            lists.master = pdm.other.masterShutdownFunctionId
            lists.otherBits = pdm.other.pdmOtherSettingConfigBits
            return lists
        }

        // ---- a new condition ----

        function test_newConditionSaved_data() {
            var E = OkiroEnums
            var slot = freeSlot
            var withSlot = function (list, index) { var copy = list.slice(); copy[index] = slot; return copy }
            return [
                { tag: "output", props: { isAddNew: true, parentOutput: 2, parentFunctionsCount: 2 },
                  before: function (pdm) {
                      pdm.outputs[2].functionsOrder = [0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
                      pdm.outputs[2].functionsCount = 2
                  },
                  changes: function (lists) {
                      lists.output2 = withSlot(lists.output2, 2)
                      lists.count2 = 3
                  },
                  flags: { functions: true, outputs: true, keypads: false, other: false }, onTime: 100 },
                { tag: "PWM step 3", props: { isAddNew: true, parentOutput: 1, isPwmModeActive: true, functionDutyIndex: 3 },
                  changes: function (lists) {
                      lists.pwm1 = withSlot(lists.pwm1, 3)
                      lists.pwmBits1 = 0x8
                  },
                  flags: { functions: true, outputs: true, keypads: false, other: false }, onTime: 100 },
                { tag: "keypad 2, green button 5", props: { isAddNew: true, functionParent: E.FunctionParent_PdmKeypad,
                                                            parentKeypad: 2, parentKeypadButtonIndex: 5,
                                                            parentKeypadButtonColor: "green" },
                  changes: function (lists) {
                      lists.ledGreen2 = withSlot(lists.ledGreen2, 5)
                      lists.greenBits2 = 0x20
                  },
                  flags: { functions: true, outputs: false, keypads: true, other: false }, onTime: 100 },
                { tag: "keypad, colour pink", props: { isAddNew: true, functionParent: E.FunctionParent_PdmKeypad,
                                                       parentKeypad: 1, parentKeypadButtonIndex: 4,
                                                       parentKeypadButtonColor: "pink" },
                  changes: function () {},
                  flags: { functions: true, outputs: false, keypads: true, other: false }, onTime: 100 },
                { tag: "global function", props: { isAddNew: true, functionParent: E.FunctionParent_PdmGlobalFunction,
                                                   parentGlobalFunction: 40, parentFunctionsCount: 1 },
                  before: function (pdm) {
                      pdm.functions[40].configBits = 1 << E.FunctionIsGlobal
                      pdm.functions[40].functionsOrder = [2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
                      pdm.functions[40].functionsCount = 1
                  },
                  changes: function (lists) {
                      lists.global = withSlot(lists.global, 1)
                      lists.globalCount = 2
                  },
                  flags: { functions: true, outputs: false, keypads: false, other: false }, onTime: 100 },
                { tag: "master shutdown", props: { isAddNew: true, functionParent: E.FunctionParent_PdmMasterShutdown,
                                                   thisFunctionId: 0 },
                  changes: function (lists) {
                      lists.master = slot
                      lists.otherBits = 1
                  },
                  flags: { functions: true, outputs: false, keypads: false, other: true }, onTime: 300 }
            ]
        }
        function test_newConditionSaved(data) {
            var pdm = DevSettings.pdm
            if (data.before)
                data.before(pdm)
            pdm.hasChanges = false
            var expected = parentLists()
            data.changes(expected)
            open(data.props)
            compare(editor.thisFunctionId, freeSlot)
            // What a new condition opens with.
            compare(part("inChannelTypeComboBox").currentText, "Цифровые входы PDM")
            compare(part("inChannelComboBox").currentText, "Вход #1  - не активирован")
            compare(part("operatorComboBox").currentText, "Если да(активный)")
            compare(valueText("hystOnTimeSpinBox"), (data.onTime / 1000).toFixed(2) + " сек")
            compare(valueText("hystOffTimeSpinBox"), "0.00 сек")
            compare(part("riseOrFallEdgeComboBox").currentText, "По переднему фронту")
            compare(part("invertResultComboBox").currentText, "Нет")
            compare(shownRows(), ["inChannelTypeComboBox", "inChannelComboBox", "operatorComboBox",
                                  "hystOnTimeSpinBox", "hystOffTimeSpinBox", "invertResultComboBox"])
            save()
            compare(acceptedCount, 1)
            compare(record(freeSlot), { type: 1, channel: 0, operator: 0, bits: 0x84, on: data.onTime, off: 0,
                                        value: 0, max: 0, min: 0 })
            compare(flags(), data.flags)
            var lists = parentLists()
            compare(lists, expected)
            for (var name in lists) {
                if (Array.isArray(lists[name]))
                    compare(lists[name].length, 16, name)
            }
        }

        // Nothing is written before Save: a cancelled new condition leaves
        // its slot free for the next one.
        function test_cancelledNewConditionKeepsItsSlot() {
            open({ isAddNew: true, parentOutput: 0 })
            choose("operatorComboBox", "Импульс")
            mouseClick(editor.cancelButton)
            waitClosed()
            compare(canceledCount, 1)
            compare(DevSettings.pdm.hasChanges, false)
            open({ isAddNew: true, parentOutput: 0 })
            compare(editor.thisFunctionId, freeSlot)
        }

        // An id outside the pool (a damaged list of a parent) has nothing
        // to edit.
        function test_idOutsideThePool() {
            ignoreWarning(/no logic function 200/)
            open({ thisFunctionId: 200, parentOutput: 0 })
            waitClosed()
            compare([acceptedCount, canceledCount], [0, 0])
            compare(DevSettings.pdm.hasChanges, false)
        }

        // ---- what each operator saves ----

        function test_saveByOperator_data() {
            var E = OkiroEnums
            var invertBit = 1 << E.FunctionIsInvert
            return [
                { tag: "flash clears a set invert bit",
                  stored: { inChannelType: 1, inChannel: 4, conditionOperator: E.IfTrue, trueDelayHystOrFlash: 2000,
                            bits: [E.FunctionIsInvert, E.FunctionIsInChannelRisingEdge] },
                  act: function () {
                      compare(part("invertResultComboBox").currentText, "Да")
                      choose("operatorComboBox", "Переключение, мигание(по времени)")
                      compare(findChild(editor, "hystOnTimeLabel").text, "Время активности")
                      compare(findChild(editor, "hystOffTimeLabel").text, "Время не активности")
                      compare(valueText("hystOnTimeSpinBox"), "0.50 сек")
                      compare(valueText("hystOffTimeSpinBox"), "0.50 сек")
                  },
                  rows: ["inChannelTypeComboBox", "inChannelComboBox", "operatorComboBox", "hystOnTimeSpinBox",
                         "hystOffTimeSpinBox"],
                  saved: { type: 1, channel: 4, operator: E.IfFlash, bits: internalBits, on: 500, off: 500,
                           value: 0, max: 0, min: 0 } },
                { tag: "pulse stores off time 100",
                  act: function () {
                      choose("operatorComboBox", "Импульс")
                      compare(findChild(editor, "hystOnTimeLabel").text, "Время активности")
                      compare(valueText("hystOnTimeSpinBox"), "0.50 сек")
                  },
                  rows: ["inChannelTypeComboBox", "inChannelComboBox", "operatorComboBox", "riseOrFallEdgeComboBox",
                         "hystOnTimeSpinBox", "invertResultComboBox"],
                  saved: { type: 1, channel: 0, operator: E.IfPulse, bits: internalBits, on: 500, off: 100,
                           value: 0, max: 0, min: 0 } },
                { tag: "toggle kept in EEPROM starts off",
                  act: function () {
                      choose("operatorComboBox", "Переключатель, циклический выбор(2 положения)")
                      choose("initialStateComboBox", "Вкл")
                      choose("riseOrFallEdgeComboBox", "По заднему фронту")
                      choose("eepromStateComboBox", "Да")
                      compare(part("initialStateComboBox").currentText, "Выкл")
                      compare(part("initialStateComboBox").enabled, false)
                  },
                  rows: ["inChannelTypeComboBox", "inChannelComboBox", "operatorComboBox", "riseOrFallEdgeComboBox",
                         "eepromStateComboBox", "initialStateComboBox"],
                  saved: { type: 1, channel: 0, operator: E.IfToggle,
                           bits: (1 << E.FunctionIsInternal) | (1 << E.FunctionIsStoreInEeprom), on: 100, off: 100,
                           value: 0, max: 0, min: 0 } },
                { tag: "toggle not kept starts on",
                  act: function () {
                      choose("operatorComboBox", "Переключатель, циклический выбор(2 положения)")
                      compare(part("eepromStateComboBox").currentText, "Нет")
                      choose("initialStateComboBox", "Вкл")
                  },
                  rows: ["inChannelTypeComboBox", "inChannelComboBox", "operatorComboBox", "riseOrFallEdgeComboBox",
                         "eepromStateComboBox", "initialStateComboBox"],
                  saved: { type: 1, channel: 0, operator: E.IfToggle,
                           bits: internalBits | (1 << E.FunctionIsToggleAndIsActiveOnStart), on: 100, off: 100,
                           value: 0, max: 0, min: 0 } },
                { tag: "hysteresis on an output current",
                  act: function () {
                      choose("inChannelTypeComboBox", "Ток выхода PDM")
                      choose("inChannelComboBox", "Выход #3 ")
                      choose("operatorComboBox", "Гистерезис")
                      compare(findChild(editor, "maxValueLabel").text, "Активный если > чем")
                      retype(part("maxValueFloatTextField"), "12.50")
                      retype(part("minValueFloatTextField"), "10.25")
                      choose("invertResultComboBox", "Да")
                  },
                  rows: ["inChannelTypeComboBox", "inChannelComboBox", "operatorComboBox", "maxValueFields",
                         "minValueFields", "hystOnTimeSpinBox", "hystOffTimeSpinBox", "invertResultComboBox"],
                  saved: { type: E.ChannelType_OutputCurrent, channel: 2, operator: E.IfHysteresis,
                           bits: internalBits | (1 << E.FunctionIsInvert), on: 0, off: 0,
                           value: 0, max: 1250, min: 1025 } }
            ]
        }
        function test_saveByOperator(data) {
            var id = 20
            if (data.stored)
                openStored(id, data.stored)
            else
                open({ isAddNew: true, parentOutput: 0 })
            id = editor.thisFunctionId
            data.act()
            compare(shownRows(), data.rows)
            save()
            compare(record(id), data.saved)
        }

        // A changed stored condition: the flash's times come from a change
        // of operator, a compare operator drops the minutes and stores its
        // value, an operator without values stores none.
        function test_editedCondition_data() {
            var E = OkiroEnums
            return [
                { tag: "a compare operator clears the minutes",
                  stored: { inChannelType: E.ChannelType_PdmData, inChannel: E.PdmData_InternalTemp,
                            conditionOperator: E.IfTrue, trueDelayHystOrFlash: 1500, falseDelayHystOrFlash: 2500,
                            bits: [E.FunctionIsTimeMinutes] },
                  shows: { hystOnTimeSpinBox: "1.50 мин", hystOffTimeSpinBox: "2.50 мин" },
                  act: function () {
                      choose("operatorComboBox", "Если больше")
                      compare(valueText("hystOnTimeSpinBox"), "0.00 сек")
                      retype(part("maxValueIntTextField"), "85")
                  },
                  saved: { type: E.ChannelType_PdmData, channel: 0, operator: E.IfGreaterThan,
                           bits: 1 << E.FunctionIsInternal, on: 0, off: 0, value: 85, max: 0, min: 0 } },
                { tag: "a flash keeps the minutes",
                  stored: { inChannelType: E.ChannelType_Tic124LogicInput, conditionOperator: E.IfTrue,
                            bits: [E.FunctionIsTimeMinutes] },
                  shows: { hystOnTimeSpinBox: "0.00 мин" },
                  act: function () { choose("operatorComboBox", "Переключение, мигание(по времени)") },
                  saved: { type: 1, channel: 0, operator: E.IfFlash,
                           bits: (1 << E.FunctionIsInternal) | (1 << E.FunctionIsTimeMinutes), on: 500, off: 500,
                           value: 0, max: 0, min: 0 } },
                { tag: "no values without a compare operator",
                  stored: { inChannelType: E.ChannelType_PdmData, inChannel: E.PdmData_TotalCurrent,
                            conditionOperator: E.IfLessThan, constValueToCompareWith: 300,
                            constMaxValueToCompareWith: 7, constMinValueToCompareWith: 5 },
                  shows: { maxValueIntTextField: "300" },
                  act: function () { choose("operatorComboBox", "Если нет(не активный)") },
                  saved: { type: E.ChannelType_PdmData, channel: 1, operator: E.IfFalse,
                           bits: 1 << E.FunctionIsInternal, on: 0, off: 0, value: 0, max: 0, min: 0 } },
                { tag: "a float above the maximum is capped",
                  stored: { inChannelType: E.ChannelType_OutputCurrent, inChannel: 5, conditionOperator: E.IfGreaterThan,
                            constValueToCompareWith: 15000, trueDelayHystOrFlash: 700 },
                  shows: { maxValueFloatTextField: "120.00", hystOnTimeSpinBox: "0.70 сек" },
                  act: function () {},
                  saved: { type: E.ChannelType_OutputCurrent, channel: 5, operator: E.IfGreaterThan,
                           bits: 1 << E.FunctionIsInternal, on: 700, off: 0, value: 12000, max: 0, min: 0 } },
                { tag: "a stored hysteresis loads both values",
                  stored: { inChannelType: E.ChannelType_CanbusInData, inChannel: 3, conditionOperator: E.IfHysteresis,
                            constValueToCompareWith: 1, constMaxValueToCompareWith: 9000,
                            constMinValueToCompareWith: 8000 },
                  shows: { maxValueIntTextField: "9000", minValueIntTextField: "8000" },
                  act: function () { retype(part("minValueIntTextField"), "7500") },
                  saved: { type: E.ChannelType_CanbusInData, channel: 3, operator: E.IfHysteresis,
                           bits: 1 << E.FunctionIsInternal, on: 0, off: 0, value: 0, max: 9000, min: 7500 } }
            ]
        }
        function test_editedCondition(data) {
            var id = 33
            DevSettings.pdm.outputs[0].functionsOrder = [id, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
            DevSettings.pdm.outputs[0].functionsCount = 1
            openStored(id, data.stored, { parentOutput: 0, parentFunctionsCount: 1 })
            for (var name in data.shows) {
                var item = part(name)
                compare(item.text !== undefined ? item.text : valueText(name), data.shows[name], name)
            }
            data.act()
            save()
            compare(record(id), data.saved)
            // Only the conditions changed; the output keeps its list.
            compare(flags(), { functions: true, outputs: false, keypads: false, other: false })
            compare(DevSettings.pdm.outputs[0].functionsCount, 1)
            compare(DevSettings.pdm.outputs[0].functionsOrder[0], id)
        }

        // Saved untouched, a condition of a type the list lacks but the
        // catalogue serves comes back as it was.
        function test_storedKeypadInputSavedUnchanged_data() {
            var E = OkiroEnums
            return [
                { tag: "extra input", type: E.ChannelType_Keypad1_AddInputs, channel: 5, operator: E.IfToggle,
                  text: "Кейпад 1: доп. входы", channelText: "Доп. вход #6 Дверь",
                  bits: [E.FunctionIsStoreInEeprom] },
                { tag: "analog input", type: E.ChannelType_Keypad3_AddADCInputs, channel: 17, operator: E.IfHysteresis,
                  text: "Кейпад 3: аналоговые входы", channelText: "Вход #18 Бак", max: 700, min: 300,
                  bits: [E.FunctionIsInvert, E.FunctionIsInChannelRisingEdge] }
            ]
        }
        function test_storedKeypadInputSavedUnchanged(data) {
            var keypad = DevSettings.pdm.keypads[data.type >= OkiroEnums.ChannelType_Keypad1_AddADCInputs
                                                 ? data.type - OkiroEnums.ChannelType_Keypad1_AddADCInputs
                                                 : data.type - OkiroEnums.ChannelType_Keypad1_AddInputs]
            var names = Array.from(keypad.tic124InputsNames)
            names[5] = "Дверь"
            names[17] = "Бак"
            keypad.tic124InputsNames = names
            var id = 50
            openStored(id, { inChannelType: data.type, inChannel: data.channel, conditionOperator: data.operator,
                             trueDelayHystOrFlash: data.operator === OkiroEnums.IfToggle ? 100 : 1200,
                             falseDelayHystOrFlash: data.operator === OkiroEnums.IfToggle ? 100 : 300,
                             constMaxValueToCompareWith: data.max || 0, constMinValueToCompareWith: data.min || 0,
                             bits: data.bits })
            var before = record(id)
            compare(part("inChannelTypeComboBox").currentText, data.text)
            compare(part("inChannelComboBox").currentText, data.channelText)
            save()
            compare(record(id), before)
            compare(flags(), { functions: true, outputs: false, keypads: false, other: false })
        }

        // ---- closing without saving ----

        function test_closedUnsaved_data() {
            return [
                { tag: "Отмена", close: function () { mouseClick(editor.cancelButton) }, canceled: 1 },
                { tag: "new settings", close: function () { oKiroKernel.newConfigDownloadedFromOkiro() }, canceled: 0 }
            ]
        }
        function test_closedUnsaved(data) {
            var E = OkiroEnums
            var id = 60
            openStored(id, { inChannelType: E.ChannelType_OutputCurrent, inChannel: 2, conditionOperator: E.IfLessThan,
                             constValueToCompareWith: 4550, trueDelayHystOrFlash: 300, falseDelayHystOrFlash: 900,
                             bits: [E.FunctionIsInvert] })
            var before = record(id)
            choose("inChannelTypeComboBox", "CAN (цифровые входы)")
            choose("operatorComboBox", "Переключатель, циклический выбор(2 положения)")
            choose("eepromStateComboBox", "Да")
            data.close()
            waitClosed()
            compare(acceptedCount, 0)
            compare(canceledCount, data.canceled)
            compare(record(id), before)
            compare(DevSettings.pdm.hasChanges, false)
        }

        // ---- the compare values ----

        // The battery voltage's field stops at what its 16-bit field holds;
        // values are stored in hundredths, whole numbers as typed.
        function test_compareValueRange_data() {
            var E = OkiroEnums
            return [
                // Typed key by key, the refused entries pass 70 and 102 on
                // their way; while they stand "Сохранить" names the field and
                // its range and writes nothing, and once they have given way
                // the value entered before them is saved.
                { tag: "voltage 700.00 refused", channel: "Напряжение", typed: "700.00", accepted: false, stored: 1380 },
                { tag: "voltage 655.35", channel: "Напряжение", typed: "655.35", accepted: true, stored: 65535 },
                { tag: "voltage 13.8", channel: "Напряжение", typed: "13.8", accepted: true, stored: 1380 },
                { tag: "temperature 85", channel: "Температура", typed: "85", accepted: true, stored: 85 },
                { tag: "temperature 1025 refused", channel: "Температура", typed: "1025", accepted: false, stored: 1000 }
            ]
        }
        function test_compareValueRange(data) {
            open({ isAddNew: true, parentOutput: 0 })
            choose("inChannelTypeComboBox", "Данные PDM")
            choose("inChannelComboBox", data.channel)
            choose("operatorComboBox", "Если больше или равно")
            var isVoltage = data.channel === "Напряжение"
            compare(editor.isFloatValue, isVoltage)
            compare(editor.maxPossibleValue, isVoltage ? 655.35 : 1024)
            var field = part(isVoltage ? "maxValueFloatTextField" : "maxValueIntTextField")
            verify(field.visible)
            // A value the field took and Enter ended first, then the one
            // typed.
            retype(field, isVoltage ? "13.80" : "1000")
            keyClick(Qt.Key_Return)
            verify(field.activeFocus)
            retype(field, data.typed)
            compare(field.acceptableInput, data.accepted)
            if (!data.accepted) {
                var before = record(freeSlot)
                mouseClick(editor.saveButton)
                var message = oKiro.shownPopup(testCase)
                compare(message.dialogText.split("\n")[0], "Значение «значение для сравнения» вне диапазона 0 – "
                        + (isVoltage ? "655.35" : "1024") + ".")
                oKiro.answerPopup(testCase, "okBtn")
                compare(acceptedCount, 0)
                verify(!editor.isClosing)
                compare(record(freeSlot), before)
            }
            save()
            compare(record(freeSlot).value, data.stored)
        }

        // A value the user entered under one channel type's range, past the
        // range of the type chosen next (10000 for CAN data, 1024 for the
        // module's temperature): "Сохранить" names the field and the new
        // range and writes nothing; mended, the value is saved.
        function test_compareValuePastANewRange() {
            open({ isAddNew: true, parentOutput: 0 })
            choose("inChannelTypeComboBox", "CAN (данные)")
            choose("operatorComboBox", "Если равно")
            var field = part("maxValueIntTextField")
            retype(field, "5000")
            keyClick(Qt.Key_Return)
            choose("inChannelTypeComboBox", "Данные PDM")
            choose("inChannelComboBox", "Температура")
            choose("operatorComboBox", "Если больше или равно")
            compare(editor.maxPossibleValue, 1024)
            verify(field.visible)
            compare(field.text, "5000")
            compare(field.color, Qt.color("red"))
            var before = record(freeSlot)
            mouseClick(editor.saveButton)
            var message = oKiro.shownPopup(testCase)
            compare(message.dialogText.split("\n")[0], "Значение «значение для сравнения» вне диапазона 0 – 1024.")
            oKiro.answerPopup(testCase, "okBtn")
            compare(acceptedCount, 0)
            verify(!editor.isClosing)
            compare(record(freeSlot), before)
            compare(DevSettings.pdm.outputs[0].functionsCount, 0)

            retype(field, "1000")
            save()
            compare(acceptedCount, 1)
            compare(record(freeSlot).value, 1000)
            compare(record(freeSlot).type, OkiroEnums.ChannelType_PdmData)
        }

        // Return in a value field reached by Tab takes the value and keeps
        // the focus and the mark on the field: the next Tab goes on to the
        // control after it, not back to the editor's first one.
        function test_returnKeepsTheFocusAndTheMark() {
            open({ isAddNew: true, parentOutput: 0 })
            choose("inChannelTypeComboBox", "Данные PDM")
            choose("inChannelComboBox", "Температура")
            choose("operatorComboBox", "Если больше или равно")
            var field = part("maxValueIntTextField")
            bringIntoView(field)
            var stops = oKiro.tabStopsOnTop()
            var next = stops[(stops.indexOf(field) + 1) % stops.length]
            verify(next !== field && next !== stops[0], next)
            verify(oKiro.tabTo(testCase, field))
            keyClick(Qt.Key_A, Qt.ControlModifier)
            verify(harness.typeText("85"))
            keyClick(Qt.Key_Return)
            compare(field.intValue, 85)
            compare(field.text, "85")
            tryVerify(function () { return oKiro.marks(field) }, 5000, "the field keeps the focus and the mark")
            keyClick(Qt.Key_Tab)
            compare(oKiro.Window.window.activeFocusItem, next)
            save()
            compare(record(freeSlot).value, 85)
        }

        // After an output current, CAN data takes whole numbers up to 10000.
        function test_valueKindFollowsTheType() {
            open({ isAddNew: true, parentOutput: 0 })
            choose("inChannelTypeComboBox", "Ток выхода PDM")
            choose("operatorComboBox", "Если равно")
            compare([editor.isFloatValue, editor.maxPossibleValue], [true, 120])
            choose("inChannelTypeComboBox", "CAN (данные)")
            choose("operatorComboBox", "Если равно")
            compare([editor.isFloatValue, editor.maxPossibleValue], [false, 10000])
            var field = part("maxValueIntTextField")
            compare(field.intTo, 10000)
            retype(field, "9876")
            save()
            compare(record(freeSlot).value, 9876)
            compare(record(freeSlot).type, OkiroEnums.ChannelType_CanbusInData)
        }

        // ---- empty lists ----

        function test_emptyList_data() {
            var E = OkiroEnums
            return [
                { tag: "the parent is the only global function", type: "Глобальная функция",
                  props: { functionParent: E.FunctionParent_PdmGlobalFunction, parentGlobalFunction: 40 },
                  message: "список глобальных функций пуст", rows: [] },
                // The hidden operator list still holds the compare operators.
                { tag: "no counters", type: "Счетчики", props: {}, message: "список счетчиков пуст",
                  rows: ["maxValueFields"] },
                { tag: "no ECU protocol", type: "Данные ECU", props: {}, message: "", rows: ["maxValueFields"] }
            ]
        }
        function test_emptyList(data) {
            DevSettings.pdm.functions[40].configBits = 1 << OkiroEnums.FunctionIsGlobal
            DevSettings.pdm.hasChanges = false
            open(Object.assign({ isAddNew: true }, data.props))
            choose("inChannelTypeComboBox", data.type)
            compare(editor.saveButton.enabled, false)
            compare(shownRows(), ["inChannelTypeComboBox"].concat(data.rows, ["hystOnTimeSpinBox", "hystOffTimeSpinBox",
                                                                             "invertResultComboBox"]))
            compare(oKiro.callsOf("infoDialog"), data.message === "" ? [] : [[data.message]])
            closeMessages()
            // A type with channels makes the condition savable again.
            choose("inChannelTypeComboBox", "Константы")
            compare(editor.saveButton.enabled, true)
            save()
            compare(record(freeSlot).type, OkiroEnums.ChannelType_Constant)
            compare(record(freeSlot).channel, 1)
        }

        // ---- the frame ----

        function test_frame_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false, body: [896, 700] },
                { tag: "small", width: 672, height: 420, mobile: false, body: [470, 367] },
                { tag: "phone", width: 2340, height: 1080, mobile: true, body: [1710, 1069] }
            ]
        }
        function test_frame(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            open({ isAddNew: true, parentOutput: 0 })
            compare([editor.isModal, editor.fullScreen, editor.showWithAnimation, editor.destroyOnOverlayClick],
                    [true, false, false, false])
            compare(editor.backgroundItem.scale, 1)
            compare(Qt.colorEqual(editor.backgroundItem.color, "transparent"), true)
            compare([editor.backgroundItem.width, editor.backgroundItem.height], data.body)
            var box = part("inChannelTypeComboBox")
            fuzzyCompare(box.width, 0.3 * data.body[0], 1)
            fuzzyCompare(box.height, 55 * oKiro.scaleX, 1)
            // The form stands above the frame's buttons.
            var panel = part("formPanel")
            verify(panel.mapToItem(oKiro, 0, panel.height).y <= editor.saveButton.mapToItem(oKiro, 0, 0).y)
            // A press beside the body leaves it open.
            mouseClick(oKiro, 3, 3)
            compare(editor.isClosing, false)
        }

        // The bar blinks six times as the editor opens. A stall of the whole
        // program (a busy machine) lets the animations' clock jump, and a
        // jump over a whole blink leaves it unseen: a run that paused long
        // between two changes of colour and ended short of six blinks
        // starts over with a new editor; the last run counts as it is.
        function test_scrollBarBlinksSixTimes() {
            var attempts = 3
            for (var attempt = 1; attempt <= attempts; ++attempt) {
                var run = { bar: null, started: Date.now(), blacks: 0, lastChange: 0, longestGap: 0 }
                open({ isAddNew: true, parentOutput: 0 }, function (created) {
                    run.bar = findChild(created, "formFlickable").scrollbar
                    run.bar.colorChanged.connect(function () {
                        var now = Date.now()
                        if (run.lastChange > 0)
                            run.longestGap = Math.max(run.longestGap, now - run.lastChange)
                        run.lastChange = now
                        if (Qt.colorEqual(run.bar.color, "black"))
                            ++run.blacks
                    })
                })
                var done = function () { return run.blacks === 6 && Qt.colorEqual(run.bar.color, "#2385b2") }
                // A disturbed run ends blue, its colour still for longer
                // than a blink takes.
                var disturbedEnd = function () {
                    return attempt < attempts && run.longestGap > 250 && Qt.colorEqual(run.bar.color, "#2385b2")
                           && Date.now() - run.lastChange > 700
                }
                tryVerify(function () { return done() || disturbedEnd() }, 15000)
                if (done())
                    break
                editor.destroy()
                editor = null
            }
            // Twelve changes of 300 ms (the animations' clock may start a
            // frame or two behind the wall clock).
            verify(Date.now() - run.started >= 3500, "blinked for " + (Date.now() - run.started) + " ms")
            compare(part("formFlickable").scrollbarBlinks, 6)
        }

        function test_help_data() {
            return [
                { tag: "edge", operator: "Импульс", button: "edgeInfoButton",
                  starts: "Фронтом сигнала в электронике называется переход аналогового импульсного сигнала, в "
                          + "частности, цифрового сигнала из состояния «ноль» (нижний уровень) в состояние «единица» "
                          + "(верхний уровень) (нарастание сигнала).",
                  ends: "\n\nhttps://ru.wikipedia.org/wiki/Фронт_сигнала" },
                { tag: "EEPROM", operator: "Переключатель, циклический выбор(2 положения)", button: "eepromInfoButton",
                  starts: "Устроства ZOR12 выпущенные во второй половине 2019 года и имееющие серийный номер 100+, "
                          + "имеют возможность сохранять состояние счетчиков и переключателей, между циклами питания",
                  ends: "между циклами питания" }
            ]
        }
        function test_help(data) {
            open({ isAddNew: true, parentOutput: 0 })
            choose("operatorComboBox", data.operator)
            var button = part(data.button)
            verify(button.visible)
            compare(String(button.icon.source), "qrc:/OKIRO/images/icons/information.svg")
            bringIntoView(button)
            mouseClick(button)
            var calls = oKiro.callsOf("openDialog")
            compare(calls.length, 1)
            compare(calls[0][0], "qrc:/OKIRO/qml/dialogs/InfoDialog.qml")
            var props = calls[0][1]
            compare(props.infoMessageText.indexOf(data.starts), 0)
            verify(props.infoMessageText.endsWith(data.ends))
            compare([props.busyTimeout, props.ignoreHideBusy], [60000, true])
            // The kernel's hideBusy leaves it open.
            oKiroKernel.hideBusy()
            compare(messages().length, 1)
            compare(messages()[0].isClosing, false)
            // It stands over the editor, which stays.
            compare(editor.isClosing, false)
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
            open({ isAddNew: true, parentOutput: 0 })
            var bar = part("formFlickable").scrollbar
            choose("operatorComboBox", "Переключение, мигание(по времени)")
            tryVerify(function () { return Qt.colorEqual(bar.color, "#2385b2") }, 15000)
            oKiro.saveGrab(testCase, "condition-editor-flash-" + data.tag)
            choose("inChannelTypeComboBox", "Ток выхода PDM")
            choose("operatorComboBox", "Гистерезис")
            retype(part("maxValueFloatTextField"), "12.50")
            retype(part("minValueFloatTextField"), "10.25")
            keyClick(Qt.Key_Return)
            part("formFlickable").contentY = 0
            tryCompare(part("formFlickable"), "contentY", 0)
            oKiro.saveGrab(testCase, "condition-editor-hysteresis-" + data.tag)
        }
    }
}
