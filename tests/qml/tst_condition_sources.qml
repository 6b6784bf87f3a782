import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// What the condition editor offers as the source of a condition, read from
// the real model: the channel types of each parent, the channels and
// operators of each type, the compare values' kind, the ECU sensors, the
// channel each kind of source stores, and stored conditions whose type or
// channel the lists do not offer.
HarnessWindow {
    id: oKiro

    ConditionEditorCase {
        id: testCase
        name: "ConditionSources"
        when: windowShown

        readonly property var switchOperators: ["Если да(активный)", "Если нет(не активный)",
            "Переключатель, циклический выбор(2 положения)", "Переключение, мигание(по времени)", "Импульс"]
        readonly property var compareOperators: ["Если равно", "Если не равно", "Если меньше",
            "Если меньше или равно", "Если больше", "Если больше или равно"]
        readonly property var eighteenTypes: ["Цифровые входы PDM", "Аналоговые входы PDM", "Состояние выходов PDM",
            "Ток выхода PDM", "Флаг перегрузки выхода PDM", "Флаг ошибки выхода PDM", "Константы", "Счетчики",
            "Глобальная функция", "Данные PDM", "Данные oKiro", "Данные ECU", "CAN (данные)", "CAN (цифровые входы)",
            "Кейпад 1 -> нет", "Кейпад 2 -> нет", "Кейпад 3 -> нет", "Кейпад 4 -> нет"]

        // Some tests name or unplug dash sensors.
        resetsDash: true

        // The channel indexes of the channel selector's entries.
        function channelIndexes() {
            var box = part("inChannelComboBox")
            var out = []
            for (var i = 0; i < box.model.count; ++i)
                out.push(box.model.get(i).channelIndex)
            return out
        }

        function newCondition(props) {
            return open(Object.assign({ isAddNew: true, parentOutput: 0 }, props || {}))
        }

        // ---- the channel types ----

        function test_channelTypes_data() {
            var E = OkiroEnums
            var types = eighteenTypes.slice(0, 14)
            return [
                { tag: "master shutdown", parent: E.FunctionParent_PdmMasterShutdown,
                  texts: ["Цифровые входы PDM", "Константы"], values: [1, 6] },
                { tag: "output", parent: E.FunctionParent_PdmOutput,
                  texts: types.concat(["Кейпад 1 -> oKiro 1x7", "Кейпад 2 -> oTap-I-X-RGB", "Кейпад 3 -> нет",
                                       "Кейпад 4"]),
                  values: [1, 2, 3, 4, 5, 10, 6, 8, 7, 19, 11, 14, 9, 28, 15, 16, 17, 18] },
                { tag: "global function", parent: E.FunctionParent_PdmGlobalFunction, texts: "same as output" },
                { tag: "keypad", parent: E.FunctionParent_PdmKeypad, texts: "same as output" }
            ]
        }
        function test_channelTypes(data) {
            var E = OkiroEnums
            var keypads = DevSettings.pdm.keypads
            keypads[0].keypadConfigBits = 0x01
            keypads[0].keypadType = E.Device_Keypad7
            keypads[1].keypadConfigBits = 0x04
            keypads[1].keypadType = E.Device_oTap_RGB_Keypad
            keypads[2].keypadConfigBits = 0x02
            keypads[3].keypadConfigBits = 0x05
            keypads[3].keypadType = 200
            DevSettings.pdm.hasChanges = false
            var expected = data.texts === "same as output" ? test_channelTypes_data()[1] : data
            newCondition({ functionParent: data.parent, parentGlobalFunction: 40 })
            var box = part("inChannelTypeComboBox")
            compare(texts(box), expected.texts)
            var values = []
            var greyed = []
            for (var i = 0; i < box.model.count; ++i) {
                values.push(box.model.get(i).channelTypeIndex)
                if (box.isIndexDisabled(i))
                    greyed.push(box.model.get(i).text)
            }
            compare(values, expected.values)
            compare(greyed, expected.values.length === 2 ? [] : ["Аналоговые входы PDM"])
        }

        // The greyed analog inputs cannot be picked; a stored analog-input
        // condition still opens with them.
        function test_analogInputs() {
            var E = OkiroEnums
            newCondition()
            var box = part("inChannelTypeComboBox")
            mouseClick(box)
            tryCompare(box.popup, "opened", true)
            var rows = box.popup.contentItem
            tryVerify(function () { return rows.itemAtIndex(1) !== null })
            mouseClick(rows.itemAtIndex(1))
            if (box.popup.visible)
                box.popup.close()
            tryCompare(box.popup, "visible", false)
            compare(box.currentText, "Цифровые входы PDM")
            compare(texts(part("operatorComboBox")), switchOperators)
            editor.destroy()
            waitClosed()

            DevSettings.pdm.inputs[11].inputName = "Датчик"
            openStored(70, { inChannelType: E.ChannelType_Tic124AnalogInput, inChannel: 11,
                             conditionOperator: E.IfHysteresis, constMaxValueToCompareWith: 900,
                             constMinValueToCompareWith: 2000 })
            box = part("inChannelTypeComboBox")
            compare(box.currentText, "Аналоговые входы PDM")
            compare(part("inChannelComboBox").count, 20)
            compare(part("inChannelComboBox").currentText, "Вход #12 Датчик")
            compare(texts(part("operatorComboBox")), compareOperators.concat(["Гистерезис"]))
            compare(part("operatorComboBox").currentText, "Гистерезис")
            compare([editor.isFloatValue, editor.maxPossibleValue], [false, 1024])
            compare([part("maxValueIntTextField").text, part("minValueIntTextField").text], ["900", "1024"])
        }

        // ---- the channels of each type ----

        function test_channels_data() {
            var E = OkiroEnums
            var range = function (from, count) { return Array.from({ length: count }, function (v, i) { return from + i }) }
            return [
                { tag: "inputs", type: "Цифровые входы PDM",
                  setup: function (pdm) { pdm.inputs[2].inputName = "Стоп"; pdm.inputs[2].config = 1 },
                  some: { 0: "Вход #1  - не активирован", 2: "Вход #3 Стоп", 19: "Вход #20 Служеб. кнопка" },
                  indexes: range(0, 20), operators: switchOperators, onTime: "0.10 сек" },
                { tag: "output states", type: "Состояние выходов PDM",
                  setup: function (pdm) { pdm.outputs[29].outputName = "Насос" },
                  some: { 0: "Выход #1 ", 29: "Выход #30 Насос" }, indexes: range(0, 30),
                  operators: ["Если да(активный)", "Если нет(не активный)", "Переключение, мигание(по времени)", "Импульс"],
                  onTime: "0.00 сек" },
                { tag: "output currents", type: "Ток выхода PDM", some: { 5: "Выход #6 " }, indexes: range(0, 30),
                  operators: compareOperators.concat(["Гистерезис"]), onTime: "0.10 сек" },
                { tag: "overcurrent flags", type: "Флаг перегрузки выхода PDM", indexes: range(0, 30),
                  operators: ["Если да(активный)", "Если нет(не активный)", "Переключение, мигание(по времени)"],
                  onTime: "0.00 сек" },
                { tag: "fault flags", type: "Флаг ошибки выхода PDM", indexes: range(0, 30),
                  operators: ["Если да(активный)", "Если нет(не активный)", "Переключение, мигание(по времени)"],
                  onTime: "0.00 сек" },
                { tag: "constants", type: "Константы", some: { 0: "Константа Нет", 1: "Постоянная" }, indexes: [0, 1],
                  operators: ["ВСЕГДА да(активный)", "ВСЕГДА нет(не активный)", "Переключение, мигание(по времени)"],
                  onTime: "0.00 сек", current: "Постоянная", fixed: true, label: " " },
                { tag: "counters in pool order", type: "Счетчики",
                  setup: function (pdm) {
                      pdm.functions[150].configBits = 1 << E.FunctionIsCounter
                      pdm.functions[150].functionName = "Второй"
                      pdm.functions[7].configBits = 1 << E.FunctionIsCounter
                      pdm.functions[7].functionName = "Первый"
                  },
                  some: { 0: "Первый", 1: "Второй" }, indexes: [7, 150], operators: compareOperators, onTime: "0.00 сек" },
                { tag: "global functions", type: "Глобальная функция",
                  setup: function (pdm) {
                      pdm.functions[120].configBits = 1 << E.FunctionIsGlobal
                      pdm.functions[120].functionName = "Свет"
                      pdm.functions[9].configBits = (1 << E.FunctionIsGlobal) | (1 << E.FunctionIsInternal)
                      pdm.functions[9].functionName = "Насосы"
                  },
                  some: { 0: "Насосы", 1: "Свет" }, indexes: [9, 120], operators: switchOperators, onTime: "0.00 сек" },
                { tag: "module data", type: "Данные PDM",
                  some: { 0: "Температура", 1: "Общий ток", 2: "Напряжение", 3: "Есть ли связь с oKiro",
                          4: "Есть ли связь с ECU" },
                  indexes: [0, 1, 2, 3, 4],
                  operators: ["Если да(активный)", "Если нет(не активный)"].concat(compareOperators, ["Гистерезис"]),
                  onTime: "0.00 сек" },
                { tag: "dash sensors", type: "Данные oKiro",
                  setup: function (pdm, dash) {
                      dash.customSensors[4].customShortName = "Масло 2"
                      dash.sensors[1].inputDataSource = OkiroEnums.InputSourceNo
                  },
                  some: { 0: "Температура масла", 13: "Масло 2" },
                  indexes: [2, 3, 4, 7, 9, 12, 13, 15, 16, 17, 18, 19, 21, 104],
                  operators: compareOperators.concat(["Гистерезис"]), onTime: "0.00 сек" },
                { tag: "ECU sensors of the module's protocol", type: "Данные ECU",
                  setup: function (pdm) { pdm.other.ecuProtocol = 10 },
                  some: { 0: "Температура ОЖ", 2: "Обороты двигателя", 5: "Передача" }, indexes: [3, 11, 16, 17, 18, 19],
                  operators: compareOperators.concat(["Гистерезис"]), onTime: "0.00 сек" },
                { tag: "CAN data", type: "CAN (данные)",
                  setup: function (pdm) { pdm.customCan.canAnalogInputs[15].inputName = "Давление" },
                  some: { 0: "Данные #1 ", 15: "Данные #16 Давление" }, indexes: range(0, 16),
                  operators: compareOperators.concat(["Гистерезис"]), onTime: "0.00 сек" },
                { tag: "CAN digital inputs", type: "CAN (цифровые входы)",
                  setup: function (pdm) { pdm.customCan.canDigitalInputs[31].inputName = "Фары" },
                  some: { 31: "Вход #32 Фары" }, indexes: range(0, 32), operators: switchOperators, onTime: "0.00 сек" },
                { tag: "buttons of a seven-button keypad", type: "Кейпад 2 -> oKiro 1x7",
                  setup: function (pdm) {
                      pdm.keypads[1].keypadType = E.Device_Keypad7
                      pdm.keypads[1].keypadConfigBits = 1
                      var names = Array.from(pdm.keypads[1].buttonsNames)
                      names[15] = "Гудок"
                      pdm.keypads[1].buttonsNames = names
                  },
                  some: { 0: "Кнопка #1 ", 15: "Кнопка #16 Гудок" }, indexes: range(0, 16), operators: switchOperators,
                  onTime: "0.00 сек" }
            ]
        }
        function test_channels(data) {
            if (data.setup)
                data.setup(DevSettings.pdm, DevSettings.dash)
            DevSettings.pdm.hasChanges = false
            newCondition()
            // From a type with an on time of its own.
            choose("inChannelTypeComboBox", "Ток выхода PDM")
            choose("inChannelTypeComboBox", data.type)
            var box = part("inChannelComboBox")
            compare(channelIndexes(), data.indexes)
            var shown = texts(box)
            for (var i in data.some)
                compare(shown[i], data.some[i], "entry " + i)
            compare(texts(part("operatorComboBox")), data.operators)
            compare(box.currentText, data.current || shown[0])
            compare(box.enabled, !data.fixed)
            compare(findChild(editor, "inChannelLabel").text, data.label || "Выберите источник")
            compare(findChild(part("hystOnTimeSpinBox"), "valueText").text, data.onTime)
            compare(editor.saveButton.enabled, true)
        }

        // ---- what each source stores ----

        function test_storedChannel_data() {
            var E = OkiroEnums
            return [
                { tag: "a constant", type: "Константы", operator: "ВСЕГДА нет(не активный)",
                  saved: { type: E.ChannelType_Constant, channel: 1, operator: E.IfFalse } },
                { tag: "a counter, by its slot", type: "Счетчики", channel: "Дни", operator: "Если больше",
                  setup: function (pdm) {
                      pdm.functions[7].configBits = 1 << E.FunctionIsCounter
                      pdm.functions[160].configBits = 1 << E.FunctionIsCounter
                      pdm.functions[160].functionName = "Дни"
                  },
                  value: "12", saved: { type: E.ChannelType_GlobalCounter, channel: 160, operator: E.IfGreaterThan, value: 12 } },
                { tag: "a custom sensor, by its id", type: "Данные oKiro", channel: "Масло 2", operator: "Если меньше",
                  setup: function (pdm, dash) {
                      dash.customSensors[4].customShortName = "Масло 2"
                      dash.customSensors[4].maxPossibleValue = 150
                  },
                  value: "40", saved: { type: E.ChannelType_oKiroCanSensorsData, channel: 104, operator: E.IfLessThan,
                                        value: 40 } },
                { tag: "a decimal sensor, in hundredths", type: "Данные oKiro", channel: "Давление масла",
                  operator: "Если меньше", value: "3.5",
                  saved: { type: E.ChannelType_oKiroCanSensorsData, channel: 1, operator: E.IfLessThan, value: 350 } },
                { tag: "engine speed, whole", type: "Данные oKiro", channel: "Обороты двигателя",
                  operator: "Если больше", value: "6500",
                  saved: { type: E.ChannelType_oKiroCanSensorsData, channel: 16, operator: E.IfGreaterThan, value: 6500 } }
            ]
        }
        function test_storedChannel(data) {
            if (data.setup)
                data.setup(DevSettings.pdm, DevSettings.dash)
            DevSettings.pdm.hasChanges = false
            newCondition()
            choose("inChannelTypeComboBox", data.type)
            if (data.channel)
                choose("inChannelComboBox", data.channel)
            choose("operatorComboBox", data.operator)
            if (data.value) {
                var sensor = data.channel ? oKiroKernel.getSensor(data.saved.channel) : null
                var isFloat = sensor !== null && sensor.isFloat
                compare(editor.isFloatValue, isFloat)
                if (sensor)
                    compare(editor.maxPossibleValue, isFloat ? sensor.maxPossibleValue / 100 : sensor.maxPossibleValue)
                retype(part(isFloat ? "maxValueFloatTextField" : "maxValueIntTextField"), data.value)
            }
            save()
            var saved = record(freeSlot)
            compare({ type: saved.type, channel: saved.channel, operator: saved.operator, value: saved.value },
                    Object.assign({ value: 0 }, data.saved))
        }

        // An ECU sensor the module's protocol does not deliver is listed only
        // while a stored condition on it loads.
        function test_storedEcuSensor() {
            var E = OkiroEnums
            openStored(80, { inChannelType: E.ChannelType_ECU_CanData, inChannel: 16, conditionOperator: E.IfGreaterThan,
                             constValueToCompareWith: 5000 })
            compare(texts(part("inChannelComboBox")), ["Обороты двигателя"])
            compare(part("maxValueIntTextField").text, "5000")
            compare(editor.saveButton.enabled, true)
            choose("inChannelTypeComboBox", "Данные oKiro")
            choose("inChannelTypeComboBox", "Данные ECU")
            compare(part("inChannelComboBox").count, 0)
            compare(editor.saveButton.enabled, false)
        }

        // A stored channel or operator the lists lack falls back to the
        // first entry, which Save writes.
        function test_storedChannelGone_data() {
            var E = OkiroEnums
            return [
                { tag: "a function no longer global", stored: { inChannelType: E.ChannelType_GlobalFunction, inChannel: 90,
                                                                conditionOperator: E.IfFalse },
                  setup: function (pdm) {
                      pdm.functions[30].configBits = 1 << E.FunctionIsGlobal
                      pdm.functions[30].functionName = "Вентилятор"
                  },
                  shows: "Вентилятор", saved: { type: E.ChannelType_GlobalFunction, channel: 30, operator: E.IfFalse } },
                { tag: "a sensor no longer enabled", stored: { inChannelType: E.ChannelType_oKiroCanSensorsData,
                                                               inChannel: 5, conditionOperator: E.IfHysteresis },
                  shows: "Давление масла", saved: { type: E.ChannelType_oKiroCanSensorsData, channel: 1,
                                                    operator: E.IfHysteresis } },
                { tag: "an operator a type does not offer", stored: { inChannelType: E.ChannelType_OutputFaultFlag,
                                                                      inChannel: 3, conditionOperator: E.IfToggle },
                  shows: "Выход #4 ", saved: { type: E.ChannelType_OutputFaultFlag, channel: 3, operator: E.IfTrue } }
            ]
        }
        function test_storedChannelGone(data) {
            if (data.setup)
                data.setup(DevSettings.pdm)
            openStored(85, data.stored)
            compare(part("inChannelComboBox").currentText, data.shows)
            save()
            var saved = record(85)
            compare({ type: saved.type, channel: saved.channel, operator: saved.operator }, data.saved)
        }

        // ---- stored types the list does not offer ----

        function test_typeTheListLacks_data() {
            var E = OkiroEnums
            var master = E.FunctionParent_PdmMasterShutdown
            return [
                { tag: "output current under the master shutdown", parent: master,
                  stored: { inChannelType: E.ChannelType_OutputCurrent, inChannel: 7, conditionOperator: E.IfGreaterThan,
                            constValueToCompareWith: 2500, trueDelayHystOrFlash: 400 },
                  types: ["Цифровые входы PDM", "Константы", "Ток выхода PDM"], shows: "Ток выхода PDM" },
                { tag: "a keypad under the master shutdown", parent: master,
                  stored: { inChannelType: E.ChannelType_Keypad1, inChannel: 2, conditionOperator: E.IfPulse,
                            trueDelayHystOrFlash: 800, falseDelayHystOrFlash: 100,
                            bits: [E.FunctionIsInChannelRisingEdge] },
                  types: ["Цифровые входы PDM", "Константы", "Кейпад 1 -> нет"], shows: "Кейпад 1 -> нет" },
                { tag: "keypad 4's extra inputs", parent: E.FunctionParent_PdmOutput,
                  stored: { inChannelType: E.ChannelType_Keypad4_AddInputs, inChannel: 15, conditionOperator: E.IfFlash,
                            trueDelayHystOrFlash: 1000, falseDelayHystOrFlash: 3000 },
                  types: eighteenTypes.concat(["Кейпад 4: доп. входы"]), shows: "Кейпад 4: доп. входы" }
            ]
        }
        function test_typeTheListLacks(data) {
            openStored(90, data.stored, { functionParent: data.parent })
            var before = record(90)
            var box = part("inChannelTypeComboBox")
            compare(texts(box), data.types)
            compare(box.currentText, data.shows)
            save()
            compare(record(90), before)
            // The entry stays while the condition is open: picked again, it
            // lists its channels anew.
            open({ thisFunctionId: 90, functionParent: data.parent })
            choose("inChannelTypeComboBox", "Константы")
            choose("inChannelTypeComboBox", data.shows)
            verify(part("inChannelComboBox").count > 0)
            compare(editor.saveButton.enabled, true)
        }

        // A type without channels opens as if the first type had been
        // picked; Save writes what shows.
        function test_unservedType_data() {
            var E = OkiroEnums
            return [
                { tag: "disabled function", type: E.ChannelType_DisabledFunction },
                { tag: "dash inputs", type: E.ChannelType_oKiroInputsState },
                { tag: "dash CAN inputs", type: E.ChannelType_oKiroCanbusDigitalInput },
                { tag: "255", type: 255 }
            ]
        }
        function test_unservedType(data) {
            var E = OkiroEnums
            openStored(95, { inChannelType: data.type, inChannel: 9, conditionOperator: E.IfPulse,
                             trueDelayHystOrFlash: 2000, falseDelayHystOrFlash: 700,
                             bits: [E.FunctionIsInvert] })
            compare(texts(part("inChannelTypeComboBox")), eighteenTypes)
            compare(part("inChannelTypeComboBox").currentText, "Цифровые входы PDM")
            compare(part("inChannelComboBox").currentText, "Вход #1  - не активирован")
            compare(part("operatorComboBox").currentText, "Если да(активный)")
            compare(part("invertResultComboBox").currentText, "Да")
            compare(editor.saveButton.enabled, true)
            save()
            compare(record(95), { type: 1, channel: 0, operator: 0,
                                  bits: (1 << E.FunctionIsInternal) | (1 << E.FunctionIsInvert),
                                  on: 100, off: 700, value: 0, max: 0, min: 0 })
        }
    }
}
