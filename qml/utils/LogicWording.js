// The words of the module's logic: one sentence per condition, the rich-text
// summaries of a global function and of a counter, the short names of
// channels, and the keypad models with a keypad slot's model name. Shared by
// the main window and the tests' stand-in window, which expose these
// functions by their names to every page.
//
// Imported without ".pragma library" on purpose: besides DevSettings the
// functions reach oKiroKernel, keypadTypeModel and infoDialog of the window
// that imports the file. They read the model at every call and keep
// nothing, so a binding that calls them follows every field and name they
// read.
//
// Whatever an image or a file holds (a channel past its list, a function id
// of 200 or more, a sensor id without a sensor, more than 16 children), the
// texts stay texts: a name that cannot be found is left out with its
// parentheses, never "undefined" nor an error.

.import OKIRO 1.0 as Okiro
.import "../myComponents/Markup.js" as Markup

// ---- reading the model ----

function hasBit(value, bit) {
    return ((Number(value) >>> bit) & 1) === 1
}

// Entry `index` of a list (a model list or an array), or undefined.
function entry(list, index) {
    if (list === undefined || list === null || typeof index !== "number")
        return undefined
    if (index < 0 || index >= list.length || Math.floor(index) !== index)
        return undefined
    return list[index]
}

function pdm() {
    return Okiro.DevSettings.pdm
}

// The name of entry `index` of one of the module's named lists, or
// undefined where there is none.
function nameIn(list, index, field) {
    var item = entry(list, index)
    if (item === undefined || item === null)
        return undefined
    var name = item[field]
    return name === undefined || name === null ? undefined : String(name)
}

function inputName(index) {
    return nameIn(pdm().inputs, index, "inputName")
}
function outputName(index) {
    return nameIn(pdm().outputs, index, "outputName")
}
function canDigitalInputName(index) {
    return nameIn(pdm().customCan.canDigitalInputs, index, "inputName")
}
function canAnalogInputName(index) {
    return nameIn(pdm().customCan.canAnalogInputs, index, "inputName")
}
function functionName(id) {
    return nameIn(pdm().functions, id, "functionName")
}
// Keypad `k` (0 to 3): a name of its `field` list (button or extra input).
function keypadEntryName(k, field, index) {
    var keypad = entry(pdm().keypads, k)
    if (keypad === undefined || keypad === null)
        return undefined
    var name = entry(keypad[field], index)
    return name === undefined || name === null ? undefined : String(name)
}
function sensor(id) {
    if (id < 0 || id > 255)
        return null
    return oKiroKernel.getSensor(id)
}
function sensorName(id) {
    var found = sensor(id)
    return found ? String(found.sensorName) : undefined
}

// "text(name)", or the text alone without a name.
function named(text, name) {
    return name === undefined ? text : text + "(" + name + ")"
}

// " (name)", or nothing without a name.
function parenthesised(name) {
    return name === undefined ? "" : " (" + name + ")"
}

// A number of thousandths or hundredths with two decimals: the quotient
// rounded on its exact double value, a tie upward (125 thousandths: 0.13).
function twoDecimals(value, divisor) {
    return (Number(value) / divisor).toFixed(2)
}

// The module's data names (PdmDataIndexes), "" for any other index.
function pdmDataName(index) {
    var names = ["Температура", "Общий ток", "Напряжение", "CAN oKiro", "CAN ECU"]
    var name = entry(names, index)
    return name === undefined ? "" : name
}

// Keypad number 1 to 4 within a group of four channel types starting at
// `first`.
function keypadNumber(type, first) {
    return type - first + 1
}

function inRange(type, first, last) {
    return type >= first && type <= last
}

// ---- one condition ----

// The source of a condition that is tested for its state: the source text
// and which words of state it takes ("input" for inputs, outputs, flags and
// keypad extra inputs, "button" for keypad buttons, "function" for a global
// function's result), with the operators it words. null for other types.
function stateSource(type, channel) {
    var E = Okiro.OkiroEnums
    var n = "#" + (channel + 1)
    var all = [E.IfTrue, E.IfFalse, E.IfToggle, E.IfFlash, E.IfPulse]
    if (type === E.ChannelType_Tic124LogicInput)
        return { text: named("вход PDM " + n, inputName(channel)), words: "input", operators: all }
    if (type === E.ChannelType_CanbusDigitalInput)
        return { text: named("вход PDM CAN " + n, canDigitalInputName(channel)), words: "input", operators: all }
    if (type === E.ChannelType_PdmOutputState)
        return { text: named("выход PDM " + n, outputName(channel)), words: "input",
                 operators: [E.IfTrue, E.IfFalse, E.IfFlash, E.IfPulse] }
    if (type === E.ChannelType_OutputOvercurrentFlag)
        return { text: named("флаг перегрузки вых. PDM " + n, outputName(channel)), words: "input",
                 operators: [E.IfTrue, E.IfFalse, E.IfFlash] }
    if (type === E.ChannelType_OutputFaultFlag)
        return { text: named("флаг ошибки вых. PDM " + n, outputName(channel)), words: "input",
                 operators: [E.IfTrue, E.IfFalse, E.IfFlash] }
    if (inRange(type, E.ChannelType_Keypad1, E.ChannelType_Keypad4)) {
        var k = keypadNumber(type, E.ChannelType_Keypad1)
        return { text: named(k + " кейпад, кнопка " + n, keypadEntryName(k - 1, "buttonsNames", channel)),
                 words: "button", operators: all }
    }
    if (inRange(type, E.ChannelType_Keypad1_AddInputs, E.ChannelType_Keypad4_AddInputs)) {
        var ki = keypadNumber(type, E.ChannelType_Keypad1_AddInputs)
        return { text: named(ki + " кейпад, цифровой вход " + n, keypadEntryName(ki - 1, "tic124InputsNames", channel)),
                 words: "input", operators: all }
    }
    if (type === E.ChannelType_GlobalFunction) {
        var name = functionName(channel)
        return { text: "результат функции PDM" + (name === undefined ? "" : " " + name), words: "function",
                 operators: all }
    }
    return null
}

// The source of a condition that compares a value: the source text, which
// comparison words it takes ("value", "masculine", "neuter"), its
// hysteresis form ("short", "long", "none") and how its values are written
// (hundredths or whole numbers). null for other types.
function valueSource(type, channel) {
    var E = Okiro.OkiroEnums
    var n = "#" + (channel + 1)
    if (type === E.ChannelType_Tic124AnalogInput)
        return { text: named("вход PDM " + n, inputName(channel)), words: "value", hysteresis: "short", hundredths: false }
    if (type === E.ChannelType_CanbusInData)
        return { text: named("Данные PDM CAN " + n, canAnalogInputName(channel)), words: "value", hysteresis: "long",
                 hundredths: false }
    if (inRange(type, E.ChannelType_Keypad1_AddADCInputs, E.ChannelType_Keypad4_AddADCInputs)) {
        var k = keypadNumber(type, E.ChannelType_Keypad1_AddADCInputs)
        return { text: named(k + " кейпад, аналоговый вход " + n, keypadEntryName(k - 1, "tic124InputsNames", channel)),
                 words: "value", hysteresis: "long", hundredths: false }
    }
    if (type === E.ChannelType_OutputCurrent)
        return { text: named("ток вых. PDM " + n, outputName(channel)), words: "masculine", hysteresis: "long",
                 hundredths: true }
    if (type === E.ChannelType_GlobalCounter)
        return { text: "значение счетчика PDM" + parenthesised(functionName(channel)), words: "neuter",
                 hysteresis: "none", hundredths: false }
    if (type === E.ChannelType_oKiroCanSensorsData || type === E.ChannelType_ECU_CanData) {
        var found = sensor(channel)
        var device = type === E.ChannelType_ECU_CanData ? "ECU" : "oKiro"
        return { text: device + "," + (found ? " " + String(found.sensorName) + "," : ""), words: "neuter",
                 hysteresis: "short", hundredths: found ? found.isFloat === true : false }
    }
    if (type === E.ChannelType_PdmData)
        return { text: "PDM, " + pdmDataName(channel), words: "value", hysteresis: "short",
                 hundredths: channel === E.PdmData_BattVoltage, isPdmData: true }
    return null
}

// The comparison words of operators IfEqual to IfGreaterThanOrEqual.
var comparisonWords = {
    value: [", значение равно ", ", значение не равно ", ", значение меньше ", ", значение меньше или равно ",
            ", значение больше ", ", значение больше или равно "],
    masculine: [" равен ", " не равен ", " меньше ", " меньше или равен ", " больше ", " больше или равен "],
    neuter: [" равно ", " не равно ", " меньше ", " меньше или равно ", " больше ", " больше или равно "]
}

function valueCondition(source, func, operator) {
    var E = Okiro.OkiroEnums
    var value = function (x) { return source.hundredths ? twoDecimals(x, 100) : String(x) }
    var text = source.text
    if (operator >= E.IfEqual && operator <= E.IfGreaterThanOrEqual)
        return text + comparisonWords[source.words][operator - E.IfEqual] + value(func.constValueToCompareWith)
    if (operator === E.IfHysteresis) {
        if (source.hysteresis === "short")
            return text + " гистерезис, вкл. если > " + value(func.constMaxValueToCompareWith)
                   + ", выкл. если < " + value(func.constMinValueToCompareWith)
        if (source.hysteresis === "long")
            return text + " гистерезис, включение если > " + value(func.constMaxValueToCompareWith)
                   + ", выключение если < " + value(func.constMinValueToCompareWith)
        return text
    }
    if (source.isPdmData && operator === E.IfTrue)
        return text + ", если активен"
    if (source.isPdmData && operator === E.IfFalse)
        return text + ", если не активен"
    return text
}

function stateCondition(source, func, operator, times) {
    var E = Okiro.OkiroEnums
    if (source.operators.indexOf(operator) < 0)
        return ""
    var active = { input: " активен", button: " активна", "function": " = ДА" }[source.words]
    var inactive = { input: " не активен", button: " не активна", "function": " = НЕТ" }[source.words]
    var edge = hasBit(func.configBits, E.FunctionIsInChannelRisingEdge) ? "по переднему фронту, " : "по заднему фронту, "
    switch (operator) {
    case E.IfTrue:
        return source.text + active
    case E.IfFalse:
        return source.text + inactive
    case E.IfToggle:
        return "Переключатель(" + edge + source.text + ")"
    case E.IfFlash:
        return "Переключение, мигание, если " + source.text + active + ", " + times
    case E.IfPulse:
        return "Импульс (" + edge + source.text + ", время импульса = " + twoDecimals(func.trueDelayHystOrFlash, 1000)
               + unit(func) + ")"
    }
    return ""
}

function unit(func) {
    return hasBit(func.configBits, Okiro.OkiroEnums.FunctionIsTimeMinutes) ? " мин" : " сек"
}

function constantCondition(func, operator, times) {
    var E = Okiro.OkiroEnums
    var on = func.inChannel !== 0
    if (operator === E.IfTrue)
        return on ? "Всегда активен" : "Никогда"
    if (operator === E.IfFalse)
        return on ? "Никогда" : "Всегда активен"
    if (operator === E.IfFlash)
        return on ? "Постоянное переключение, мигание, " + times : "Никогда"
    return ""
}

// One condition of the module's pool in a plain sentence: its source and
// test, then the inversion and the delays. A counter is named; an id
// outside the pool gives the empty text.
function getPdmFunctionDescription(thisFunctionID) {
    var E = Okiro.OkiroEnums
    var func = entry(pdm().functions, thisFunctionID)
    if (func === undefined || func === null)
        return ""
    if (hasBit(func.configBits, E.FunctionIsCounter))
        return "Счетчик: " + func.functionName

    var type = func.inChannelType
    var operator = func.conditionOperator
    var times = "(ДА = " + twoDecimals(func.trueDelayHystOrFlash, 1000) + unit(func) + ", НЕТ = "
                + twoDecimals(func.falseDelayHystOrFlash, 1000) + unit(func) + ")"
    var text = ""
    var state = stateSource(type, func.inChannel)
    var valued = state === null ? valueSource(type, func.inChannel) : null
    if (state !== null)
        text = stateCondition(state, func, operator, times)
    else if (valued !== null)
        text = valueCondition(valued, func, operator)
    else if (type === E.ChannelType_Constant)
        text = constantCondition(func, operator, times)

    if (hasBit(func.configBits, E.FunctionIsInvert))
        text += " (ИНВЕРТ.)"
    // Flash, pulse and toggle hold their times in the sentence itself; the
    // delays always read in seconds.
    if (operator !== E.IfPulse && operator !== E.IfFlash && operator !== E.IfToggle) {
        if (func.trueDelayHystOrFlash > 0)
            text += " (\u2B06" + twoDecimals(func.trueDelayHystOrFlash, 1000) + "с)"
        if (func.falseDelayHystOrFlash > 0)
            text += " (\u2B07" + twoDecimals(func.falseDelayHystOrFlash, 1000) + "с)"
    }
    return text
}

// ---- a global function ----

var greyIf = "<font color='#909090'>Если </font>"
var andJoiner = "<br><font color='#909090'>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;И </font>"
var orJoiner = "] = ДА</font> <br><br><font color='#909090'>ИЛИ</font> <font color='#000000'>["

// A global function of `f_list` as rich text: an OR of AND groups of its
// conditions, each worded from the module's pool and escaped, so that a
// name shows as written. The gaps' bits past the last condition are not
// read.
function getGlobalFuncDescription(f_list, f_id) {
    var func = entry(f_list, f_id)
    if (func === undefined || func === null)
        return ""
    if (!hasBit(func.configBits, Okiro.OkiroEnums.FunctionIsGlobal))
        return "это не глобальная функция"
    var count = func.functionsCount
    if (count === 0)
        return "пустая функция"
    // The editors never write more; an image or a file may hold it.
    if (count > 16)
        return "больше 16 условий: функция повреждена"
    var order = func.functionsOrder
    var operators = func.operatorsBetweenFunctions
    var text = "Активна<br>" + greyIf + "<font color='#000000'>["
    for (var i = 0; i < count; ++i) {
        text += Markup.escape(getPdmFunctionDescription(order[i]))
        if (i < count - 1)
            text += hasBit(operators, i) ? andJoiner : orJoiner
    }
    return text + "] = ДА</font>"
}

// ---- a free slot ----

// The first slot of `funcList` that is neither a counter, a global function
// nor a condition and has no input channel; it is not claimed. On a full
// pool the window shows the limit and −1 comes back.
function createNewFuncId(funcList) {
    var E = Okiro.OkiroEnums
    var length = funcList ? funcList.length : 0
    for (var i = 0; i < length; ++i) {
        var func = funcList[i]
        if (!hasBit(func.configBits, E.FunctionIsCounter) && !hasBit(func.configBits, E.FunctionIsGlobal)
                && !hasBit(func.configBits, E.FunctionIsInternal)
                && func.inChannelType === E.ChannelType_DisabledFunction)
            return i
    }
    infoDialog("Лимит доступного количества функций исчерпан, " + length)
    return -1
}

// ---- channel names ----

// The short name of a channel, mostly after its device; "--" for a type
// without one.
function getChannelName(inChannelType, inChannel) {
    var E = Okiro.OkiroEnums
    var type = inChannelType
    var n = "#" + (inChannel + 1)
    // Numbered channels, each with the name of its list entry.
    var numbered = [
        [E.ChannelType_Tic124LogicInput, "PDM: вход ", inputName],
        [E.ChannelType_Tic124AnalogInput, "PDM: вход ", inputName],
        [E.ChannelType_CanbusDigitalInput, "PDM: вход CAN ", canDigitalInputName],
        [E.ChannelType_CanbusInData, "PDM: Данные CAN ", canAnalogInputName],
        [E.ChannelType_PdmOutputState, "PDM: выход ", outputName],
        [E.ChannelType_OutputCurrent, "PDM: ток вых. ", outputName],
        [E.ChannelType_OutputOvercurrentFlag, "PDM: флаг перегрузки вых. ", outputName],
        [E.ChannelType_OutputFaultFlag, "PDM: флаг ошибки вых. ", outputName]
    ]
    for (var i = 0; i < numbered.length; ++i) {
        if (numbered[i][0] === type)
            return named(numbered[i][1] + n, numbered[i][2](inChannel))
    }
    // The keypads' channels, in groups of four types.
    var keypadGroups = [
        [E.ChannelType_Keypad1, " кейпад, кнопка ", "buttonsNames"],
        [E.ChannelType_Keypad1_AddInputs, " кейпад, цифровой вход ", "tic124InputsNames"],
        [E.ChannelType_Keypad1_AddADCInputs, " кейпад, аналоговый вход ", "tic124InputsNames"]
    ]
    for (var g = 0; g < keypadGroups.length; ++g) {
        var first = keypadGroups[g][0]
        if (inRange(type, first, first + 3)) {
            var k = keypadNumber(type, first)
            return named(k + keypadGroups[g][1] + n, keypadEntryName(k - 1, keypadGroups[g][2], inChannel))
        }
    }
    switch (type) {
    case E.ChannelType_Constant:
        return inChannel !== 0 ? "КОНСТАНТА ВСЕГДА" : "КОНСТАНТА НИКОГДА"
    case E.ChannelType_GlobalFunction:
        var name = functionName(inChannel)
        return "PDM: результат функции" + (name === undefined ? "" : " " + name)
    case E.ChannelType_GlobalCounter:
        return "PDM: значение счетчика" + parenthesised(functionName(inChannel))
    case E.ChannelType_oKiroCanSensorsData:
    case E.ChannelType_ECU_CanData:
        var sensorText = sensorName(inChannel)
        return (type === E.ChannelType_ECU_CanData ? "ECU:" : "oKiro:")
               + (sensorText === undefined ? "" : " " + sensorText)
    case E.ChannelType_oKiroInputsState:
        return "oKiro: цифровой вход " + n
    case E.ChannelType_oKiroOutputsState:
        return "oKiro: состояние выхода " + n
    case E.ChannelType_PdmData:
        return "PDM: " + pdmDataName(inChannel)
    }
    return "--"
}

// ---- a counter ----

function grey(text) {
    return "<font color='#909090'>" + text + "</font>"
}

// A counter of `f_list` as rich text: its limits and start, the channels
// that count it up and down, and its override slots; every channel name
// comes from the module's lists, escaped.
function getCounterDescription(f_list, f_id) {
    var E = Okiro.OkiroEnums
    var func = entry(f_list, f_id)
    if (func === undefined || func === null)
        return ""
    var bits = func.configBits
    var channel = function (type, index) { return Markup.escape(getChannelName(type, index)) }
    var answer = function (bit) { return hasBit(bits, bit) ? "ДА" : "НЕТ" }
    var edge = function (bit) { return hasBit(bits, bit) ? "переднему фронту, " : "заднему фронту, " }

    var text = grey("Мин: ") + func.constMinValueToCompareWith + grey(" Макс: ") + func.constMaxValueToCompareWith
               + grey(" значение при старте: ")
               + (hasBit(bits, E.FunctionIsStoreInEeprom) ? "последнее состояние" : func.constValueToCompareWith)
    if (func.inChannelType !== 0)
        text += "<br>" + grey("Увеличение счетчика по ") + edge(E.FunctionIsInChannelRisingEdge)
                + channel(func.inChannelType, func.inChannel)
                + "<br>" + grey("Сбрасывать на минимум ") + answer(E.FunctionIsResetCounterOnMax)
    if (func.additionalInChannelType !== 0)
        text += "<br>" + grey("Уменьшение счетчика по ") + edge(E.FunctionIsAdditionalChannelRisingEdge)
                + channel(func.additionalInChannelType, func.additionalInChannel)
                + "<br>" + grey("Сбрасывать на максимум ") + answer(E.FunctionIsResetCounterOnMin)

    var types = func.currentStateOveride_InChannelType
    var order = func.functionsOrder
    var orderAt = function (i) { var id = entry(order, i); return id === undefined ? 0 : id }
    var operators = func.operatorsBetweenFunctions
    for (var b = 0; b < 4; ++b) {
        var type = entry(types, b)
        if (!type)
            continue
        var name = channel(type, orderAt(b))
        var value = grey(", Значение: ") + orderAt(4 + b)
        if (hasBit(operators, 4 + b))
            text += "<br>Переназначение, "
                    + (hasBit(operators, b) ? grey("по") + " заднему фронту, " : " " + grey("по") + " переднему фронту, ")
                    + name + value
        else
            text += "<br>Блокировка, " + grey("если ") + name + " = " + (hasBit(operators, b) ? "ДА" : "НЕТ") + value
    }
    return text
}

// ---- keypad models ----

// The keypad models both devices offer, in the order of the keypad page's
// list: full name, short name, model id and the CAN id and keypad id
// written when the model is chosen.
function keypadTypes() {
    var E = Okiro.OkiroEnums
    return [
        { text: "oKiro 1x7", shortName: "oKiro 1x7", idd: E.Device_Keypad7, defaultCanId: 0x118, defaultSerial: 0xFFFF },
        { text: "oKiro 2x4", shortName: "oKiro 2x4", idd: E.Device_Keypad8, defaultCanId: 0x118, defaultSerial: 0xFFFF },
        { text: "Blink Marine 4-8 (Link, Ecumaster ID 0x15)", shortName: "Blink Marine 4-8 (Link, Ecumaster...)",
          idd: E.Device_EcumasterKeypadUpTo8, defaultCanId: 0x180, defaultSerial: 0x15 },
        { text: "Blink Marine 10 (Link, Ecumaster ID 0x15)", shortName: "Blink Marine 10 (Link, Ecumaster...)",
          idd: E.Device_EcumasterKeypad10, defaultCanId: 0x180, defaultSerial: 0x15 },
        { text: "Blink Marine 12 (Link, Ecumaster ID 0x15)", shortName: "Blink Marine 12 (Link, Ecumaster...)",
          idd: E.Device_EcumasterKeypad12, defaultCanId: 0x180, defaultSerial: 0x15 },
        { text: "GrayHill-CanOpen (Motec use ID 0xA, Haltech use ID 0xC)", shortName: "GrayHill-CanOpen (Motec, Haltech...)",
          idd: E.Device_GrayHill_CanOpen_Keypad, defaultCanId: 0x700, defaultSerial: 0xA },
        { text: "GrayHill-J1939 (CAN 250kbit)", shortName: "GrayHill-J1939",
          idd: E.Device_GrayHill_J1939_Keypad, defaultCanId: 0x000, defaultSerial: 0x80 },
        { text: "BMW iDrive", shortName: "BMW iDrive", idd: E.Device_BMW_IDrive_Joystic, defaultCanId: 0x267,
          defaultSerial: 0xFFFF },
        { text: "oTap-I-X", shortName: "oTap-I-X", idd: E.Device_oTap_I_Keypad, defaultCanId: 0x180, defaultSerial: 0x0000 },
        { text: "oTap-I-X-RGB", shortName: "oTap-I-X-RGB", idd: E.Device_oTap_RGB_Keypad, defaultCanId: 0x180,
          defaultSerial: 0x0000 }
    ]
}

// Fills the window's keypadTypeModel once it exists.
function fillKeypadTypeModel(model) {
    model.clear()
    var rows = keypadTypes()
    for (var i = 0; i < rows.length; ++i)
        model.append(rows[i])
}

// The model of keypad slot `k` of `settings` (a keypad list of either
// device), for the end of its name "Кейпад N": " -> нет" for a slot neither
// used nor configured, else " -> " and the model's short name; "" for a slot
// past the list or a model outside the table.
function getKeypadName(k, settings) {
    var keypad = entry(settings, k)
    if (keypad === undefined || keypad === null)
        return ""
    if ((keypad.keypadConfigBits & 0x05) === 0)
        return " -> нет"
    for (var i = 0; i < keypadTypeModel.count; ++i) {
        var row = keypadTypeModel.get(i)
        if (row.idd === keypad.keypadType)
            return " -> " + row.shortName
    }
    return ""
}
