// What one logic condition of the module can test, as the condition editor
// offers it: the channel types for the condition's parent, the channels and
// operators of each type with the on time a type brings, the kind and range
// of the compare values of a channel, and what an operator asks of the
// form. It reads the settings it is handed at the moment it is asked and
// writes nothing.

.pragma library
.import OKIRO 1.0 as Okiro

var E = Okiro.OkiroEnums

// The compare fields are 16 bits wide and hold hundredths for decimal
// values: nothing above 655.35 survives the trip into the image.
var floatCeiling = 655.35

// ---- operators ----

function switchOperators() {
    return [
        { text: "Если да(активный)", operatorIndexBit: E.IfTrue },
        { text: "Если нет(не активный)", operatorIndexBit: E.IfFalse },
        { text: "Переключатель, циклический выбор(2 положения)", operatorIndexBit: E.IfToggle },
        { text: "Переключение, мигание(по времени)", operatorIndexBit: E.IfFlash },
        { text: "Импульс", operatorIndexBit: E.IfPulse }
    ]
}

// The switch operators by their values, in the order given.
function pickSwitchOperators(values) {
    var all = switchOperators()
    return values.map(function (value) {
        return all.filter(function (op) { return op.operatorIndexBit === value })[0]
    })
}

function compareOperators() {
    return [
        { text: "Если равно", operatorIndexBit: E.IfEqual },
        { text: "Если не равно", operatorIndexBit: E.IfNotEqual },
        { text: "Если меньше", operatorIndexBit: E.IfLessThan },
        { text: "Если меньше или равно", operatorIndexBit: E.IfLessThanOrEqual },
        { text: "Если больше", operatorIndexBit: E.IfGreaterThan },
        { text: "Если больше или равно", operatorIndexBit: E.IfGreaterThanOrEqual }
    ]
}

function compareAndHysteresisOperators() {
    return compareOperators().concat([{ text: "Гистерезис", operatorIndexBit: E.IfHysteresis }])
}

function constantOperators() {
    return [
        { text: "ВСЕГДА да(активный)", operatorIndexBit: E.IfTrue },
        { text: "ВСЕГДА нет(не активный)", operatorIndexBit: E.IfFalse },
        { text: "Переключение, мигание(по времени)", operatorIndexBit: E.IfFlash }
    ]
}

// The form flags an operator raises (at most one of them).
function operatorFlags(operator) {
    var compare = [E.IfEqual, E.IfNotEqual, E.IfLessThan, E.IfLessThanOrEqual, E.IfGreaterThan,
                   E.IfGreaterThanOrEqual]
    return {
        isFlash: operator === E.IfFlash,
        isToggle: operator === E.IfToggle,
        isPulse: operator === E.IfPulse,
        isValueCompare: compare.indexOf(operator) >= 0,
        isHysteresis: operator === E.IfHysteresis
    }
}

// ---- channel types ----

function inRange(type, first, last) {
    return type >= first && type <= last
}

// The eighteen types of every parent but the master shutdown, in order;
// `keypadNames` holds the four keypads' model endings ("Кейпад 1" + [0]).
function allChannelTypes(keypadNames) {
    var types = [
        { text: "Цифровые входы PDM", channelTypeIndex: E.ChannelType_Tic124LogicInput, disabled: false },
        { text: "Аналоговые входы PDM", channelTypeIndex: E.ChannelType_Tic124AnalogInput, disabled: true },
        { text: "Состояние выходов PDM", channelTypeIndex: E.ChannelType_PdmOutputState, disabled: false },
        { text: "Ток выхода PDM", channelTypeIndex: E.ChannelType_OutputCurrent, disabled: false },
        { text: "Флаг перегрузки выхода PDM", channelTypeIndex: E.ChannelType_OutputOvercurrentFlag, disabled: false },
        { text: "Флаг ошибки выхода PDM", channelTypeIndex: E.ChannelType_OutputFaultFlag, disabled: false },
        { text: "Константы", channelTypeIndex: E.ChannelType_Constant, disabled: false },
        { text: "Счетчики", channelTypeIndex: E.ChannelType_GlobalCounter, disabled: false },
        { text: "Глобальная функция", channelTypeIndex: E.ChannelType_GlobalFunction, disabled: false },
        { text: "Данные PDM", channelTypeIndex: E.ChannelType_PdmData, disabled: false },
        { text: "Данные oKiro", channelTypeIndex: E.ChannelType_oKiroCanSensorsData, disabled: false },
        { text: "Данные ECU", channelTypeIndex: E.ChannelType_ECU_CanData, disabled: false },
        { text: "CAN (данные)", channelTypeIndex: E.ChannelType_CanbusInData, disabled: false },
        { text: "CAN (цифровые входы)", channelTypeIndex: E.ChannelType_CanbusDigitalInput, disabled: false }
    ]
    for (var k = 0; k < 4; ++k)
        types.push({ text: "Кейпад " + (k + 1) + (keypadNames[k] || ""), channelTypeIndex: E.ChannelType_Keypad1 + k,
                     disabled: false })
    return types
}

// The types offered under `functionParent`.
function channelTypes(functionParent, keypadNames) {
    if (functionParent === E.FunctionParent_PdmMasterShutdown)
        return allChannelTypes(keypadNames).filter(function (entry) {
            return entry.channelTypeIndex === E.ChannelType_Tic124LogicInput
                    || entry.channelTypeIndex === E.ChannelType_Constant
        })
    return allChannelTypes(keypadNames)
}

// Whether the catalogue has channels and operators for `type`.
function isServed(type) {
    return (type >= E.ChannelType_Tic124LogicInput && type <= E.ChannelType_oKiroCanSensorsData)
            || inRange(type, E.ChannelType_ECU_CanData, E.ChannelType_CanbusDigitalInput)
}

// The entry that lets a stored condition of a served type missing from the
// offered types show as it is: the keypads' extra inputs by their own names,
// any other type as in the full list.
function extraTypeEntry(type, keypadNames) {
    if (inRange(type, E.ChannelType_Keypad1_AddInputs, E.ChannelType_Keypad4_AddInputs))
        return { text: "Кейпад " + (type - E.ChannelType_Keypad1_AddInputs + 1) + ": доп. входы",
                 channelTypeIndex: type, disabled: false }
    if (inRange(type, E.ChannelType_Keypad1_AddADCInputs, E.ChannelType_Keypad4_AddADCInputs))
        return { text: "Кейпад " + (type - E.ChannelType_Keypad1_AddADCInputs + 1) + ": аналоговые входы",
                 channelTypeIndex: type, disabled: false }
    var found = allChannelTypes(keypadNames).filter(function (entry) { return entry.channelTypeIndex === type })
    return found.length > 0 ? found[0] : null
}

// ---- counters and global functions ----

function hasBit(value, bit) {
    return ((Number(value) >>> bit) & 1) === 1
}

// The counters of the pool in slot order, each by its slot.
function counters(functions) {
    var found = []
    for (var f = 0; f < functions.length; ++f) {
        if (hasBit(functions[f].configBits, E.FunctionIsCounter))
            found.push({ text: String(functions[f].functionName), channelIndex: f })
    }
    return found
}

// The global functions of the pool in slot order, each by its slot, but
// `excludedSlot` (a global function cannot test itself; -1 for none).
function globalFunctions(functions, excludedSlot) {
    var found = []
    for (var f = 0; f < functions.length; ++f) {
        if (f !== excludedSlot && hasBit(functions[f].configBits, E.FunctionIsGlobal))
            found.push({ text: String(functions[f].functionName), channelIndex: f })
    }
    return found
}

// ---- channels ----

// "<prefix>n <name>" for entries first to last of a list of names (field
// "") or of named items; a missing entry is listed without a name.
function numbered(prefix, list, field, first, last, suffix) {
    var found = []
    for (var i = first; i <= last; ++i) {
        var item = list && i < list.length ? list[i] : undefined
        var name = item === undefined || item === null ? undefined : field === "" ? item : item[field]
        var text = prefix + (i + 1) + " " + (name === undefined || name === null ? "" : String(name))
        found.push({ text: text + (suffix && item ? suffix(item) : ""), channelIndex: i })
    }
    return found
}

function pdmDataChannels() {
    return [
        { text: "Температура", channelIndex: E.PdmData_InternalTemp },
        { text: "Общий ток", channelIndex: E.PdmData_TotalCurrent },
        { text: "Напряжение", channelIndex: E.PdmData_BattVoltage },
        { text: "Есть ли связь с oKiro", channelIndex: E.PdmData_IsOkiroOnline_PdmFlag },
        { text: "Есть ли связь с ECU", channelIndex: E.PdmData_IsEcuOnline_PdmFlag }
    ]
}

function sensorEntry(sensor) {
    return { text: String(sensor.sensorName), channelIndex: sensor.sensorID }
}

// The dash's sensors that deliver a value: standard slots 1 to 31, then the
// custom sensors.
function dashSensorChannels(dash) {
    var found = []
    for (var i = 1; i < 32 && i < dash.sensors.length; ++i) {
        if (dash.sensors[i].enable)
            found.push(sensorEntry(dash.sensors[i]))
    }
    for (var c = 0; c < 32 && c < dash.customSensors.length; ++c) {
        if (dash.customSensors[c].enable)
            found.push(sensorEntry(dash.customSensors[c]))
    }
    return found
}

// Standard slots 1 to 31 that the module's ECU protocol delivers, and the
// slot `keptSlot` (-1 for none) of a stored condition being loaded, so that
// it opens as it was stored.
function ecuChannels(dash, ecuProtocol, keptSlot) {
    var found = []
    for (var i = 1; i < 32 && i < dash.sensors.length; ++i) {
        var sensor = dash.sensors[i]
        var support = Array.from(sensor.ecuProtocolsSupport)
        if ((ecuProtocol > E.EcuNone && support.indexOf(ecuProtocol) >= 0) || i === keptSlot)
            found.push(sensorEntry(sensor))
    }
    return found
}

// Channels, operators, channel label and on-time preset (ms) of `type`.
// `source` holds what the lists are read from: pdm, dash, counters and
// globalFunctions (lists of entries), and ecuKeptSlot.
function sourcesOf(type, source) {
    var pdm = source.pdm
    var none = { channels: [], operators: [], label: "Выберите источник", onTimePreset: 0 }
    var result = function (channels, operators, onTimePreset) {
        return { channels: channels, operators: operators, label: "Выберите источник",
                 onTimePreset: onTimePreset || 0 }
    }
    var inputs = function (suffix) { return numbered("Вход #", pdm.inputs, "inputName", 0, 19, suffix) }
    var outputs = function () { return numbered("Выход #", pdm.outputs, "outputName", 0, 29) }
    var keypad = function (first) { return pdm.keypads[type - first] }

    if (type === E.ChannelType_Tic124LogicInput)
        return result(inputs(function (input) { return input.config === 0 ? " - не активирован" : "" }),
                      switchOperators(), 100)
    if (type === E.ChannelType_Tic124AnalogInput)
        return result(inputs(), compareAndHysteresisOperators(), 100)
    if (type === E.ChannelType_PdmOutputState)
        return result(outputs(), pickSwitchOperators([E.IfTrue, E.IfFalse, E.IfFlash, E.IfPulse]))
    if (type === E.ChannelType_OutputCurrent)
        return result(outputs(), compareAndHysteresisOperators(), 100)
    if (type === E.ChannelType_OutputOvercurrentFlag || type === E.ChannelType_OutputFaultFlag)
        return result(outputs(), pickSwitchOperators([E.IfTrue, E.IfFalse, E.IfFlash]))
    if (type === E.ChannelType_Constant)
        return { channels: [{ text: "Константа Нет", channelIndex: 0 }, { text: "Постоянная", channelIndex: 1 }],
                 operators: constantOperators(), label: " ", onTimePreset: 0 }
    if (type === E.ChannelType_GlobalFunction)
        return result(source.globalFunctions, switchOperators())
    if (type === E.ChannelType_GlobalCounter)
        return result(source.counters, compareOperators())
    if (type === E.ChannelType_CanbusInData)
        return result(numbered("Данные #", pdm.customCan.canAnalogInputs, "inputName", 0, 15),
                      compareAndHysteresisOperators())
    if (type === E.ChannelType_oKiroCanSensorsData)
        return result(dashSensorChannels(source.dash), compareAndHysteresisOperators())
    if (type === E.ChannelType_ECU_CanData)
        return result(ecuChannels(source.dash, pdm.other.ecuProtocol, source.ecuKeptSlot),
                      compareAndHysteresisOperators())
    if (inRange(type, E.ChannelType_Keypad1, E.ChannelType_Keypad4))
        return result(numbered("Кнопка #", keypad(E.ChannelType_Keypad1).buttonsNames, "", 0, 15),
                      switchOperators())
    if (type === E.ChannelType_PdmData)
        return result(pdmDataChannels(), pickSwitchOperators([E.IfTrue, E.IfFalse])
                      .concat(compareAndHysteresisOperators()))
    if (inRange(type, E.ChannelType_Keypad1_AddInputs, E.ChannelType_Keypad4_AddInputs))
        return result(numbered("Доп. вход #", keypad(E.ChannelType_Keypad1_AddInputs).tic124InputsNames, "", 0, 15),
                      switchOperators())
    if (inRange(type, E.ChannelType_Keypad1_AddADCInputs, E.ChannelType_Keypad4_AddADCInputs))
        return result(numbered("Вход #", keypad(E.ChannelType_Keypad1_AddADCInputs).tic124InputsNames, "", 16, 19),
                      compareAndHysteresisOperators())
    if (type === E.ChannelType_CanbusDigitalInput)
        return result(numbered("Вход #", pdm.customCan.canDigitalInputs, "inputName", 0, 31), switchOperators())
    return none
}

// ---- compare values ----

// Whether a condition on `type` stores compare values.
function carriesValue(type) {
    return type === E.ChannelType_ECU_CanData || type === E.ChannelType_oKiroCanSensorsData
            || type === E.ChannelType_OutputCurrent || type === E.ChannelType_Tic124AnalogInput
            || inRange(type, E.ChannelType_Keypad1_AddADCInputs, E.ChannelType_Keypad4_AddADCInputs)
            || type === E.ChannelType_PdmData || type === E.ChannelType_CanbusInData
            || type === E.ChannelType_GlobalCounter
}

// { isFloat, max } of the compare values on `channel` of `type`; `sensorOf`
// gives the dash's sensor of an id (or null). Decimal values are kept below
// what their 16-bit field holds.
function valueKind(type, channel, sensorOf) {
    var kind = { isFloat: false, max: 10000 }
    if (type === E.ChannelType_OutputCurrent) {
        kind = { isFloat: true, max: 120 }
    } else if (type === E.ChannelType_Tic124AnalogInput
               || inRange(type, E.ChannelType_Keypad1_AddADCInputs, E.ChannelType_Keypad4_AddADCInputs)) {
        kind = { isFloat: false, max: 1024 }
    } else if (type === E.ChannelType_oKiroCanSensorsData || type === E.ChannelType_ECU_CanData) {
        var sensor = sensorOf(channel)
        if (sensor)
            kind = { isFloat: sensor.isFloat, max: sensor.isFloat ? sensor.maxPossibleValue / 100 : sensor.maxPossibleValue }
    } else if (type === E.ChannelType_PdmData) {
        kind = { isFloat: channel === E.PdmData_BattVoltage, max: 1024 }
    }
    if (kind.isFloat)
        kind.max = Math.min(kind.max, floatCeiling)
    return kind
}
