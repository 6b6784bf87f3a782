.pragma library

// The wording of the module's logic, case by case, for the stand-in window
// and the real one alike. Each case names a window function, its arguments
// and the whole text expected, after `setup` wrote the model: every step is
// [what, ...] with
//   ["fn", id, { field: value, bits: [bit numbers of configBits] }]
//   ["input" | "output" | "canDigital" | "canAnalog", index, name]
//   ["button" | "keypadInput", keypad, index, name]
//   ["keypad", index, keypadType, keypadConfigBits]   (the module's)
//   ["dashKeypad", index, keypadType, keypadConfigBits]
//   ["sensor", id, name, isFloat]                      (a custom sensor)
// A test puts the model back with reloadFromStruct() after each case.

// Bit numbers of configBits.
var INVERT = 0, COUNTER = 1, RISING = 2, DOWN_RISING = 3, GLOBAL = 6, INTERNAL = 7,
    RESET_ON_MAX = 10, RESET_ON_MIN = 11, MINUTES = 12, EEPROM = 13

// Operators.
var IF_TRUE = 0, IF_FALSE = 1, IF_EQUAL = 2, IF_LESS = 4, IF_GREATER = 6, IF_GREATER_OR_EQUAL = 7,
    IF_FLASH = 11, IF_HYSTERESIS = 12, IF_PULSE = 13, IF_TOGGLE = 15

function apply(pdm, dash, kernel, setup) {
    for (var i = 0; i < setup.length; ++i) {
        var step = setup[i]
        var what = step[0]
        if (what === "fn") {
            var func = pdm.functions[step[1]]
            var fields = step[2]
            for (var key in fields) {
                if (key === "bits")
                    func.configBits = fields.bits.reduce(function (all, bit) { return all + Math.pow(2, bit) }, 0)
                else
                    func[key] = fields[key]
            }
        } else if (what === "input") {
            pdm.inputs[step[1]].inputName = step[2]
        } else if (what === "output") {
            pdm.outputs[step[1]].outputName = step[2]
        } else if (what === "canDigital") {
            pdm.customCan.canDigitalInputs[step[1]].inputName = step[2]
        } else if (what === "canAnalog") {
            pdm.customCan.canAnalogInputs[step[1]].inputName = step[2]
        } else if (what === "button" || what === "keypadInput") {
            var keypad = pdm.keypads[step[1]]
            var field = what === "button" ? "buttonsNames" : "tic124InputsNames"
            var names = Array.from(keypad[field])
            names[step[2]] = step[3]
            keypad[field] = names
        } else if (what === "keypad" || what === "dashKeypad") {
            var slot = (what === "keypad" ? pdm.keypads : dash.extra.keypads)[step[1]]
            slot.keypadType = step[2]
            slot.keypadConfigBits = step[3]
        } else if (what === "sensor") {
            var sensor = kernel.getSensor(step[1])
            sensor.config = sensor.config | 0x02
            sensor.customShortName = step[2]
            sensor.isFloat = step[3]
        }
    }
}

// A condition in slot 10.
function condition(fields) {
    return ["fn", 10, fields]
}

var conditionCases = [
    { tag: "a counter is named, whatever its invert bit and delays",
      setup: [condition({ bits: [COUNTER, INVERT], functionName: "Круг", trueDelayHystOrFlash: 500,
                          inChannelType: 1 })],
      expected: "Счетчик: Круг" },
    { tag: "input, inverted, both delays",
      setup: [["input", 2, "Насос"],
              condition({ inChannelType: 1, inChannel: 2, conditionOperator: IF_TRUE, bits: [INVERT],
                          trueDelayHystOrFlash: 1500, falseDelayHystOrFlash: 250 })],
      expected: "вход PDM #3(Насос) активен (ИНВЕРТ.) (\u2B061.50с) (\u2B070.25с)" },
    { tag: "flash in minutes ends without delays",
      setup: [["output", 1, "Фары"],
              condition({ inChannelType: 3, inChannel: 1, conditionOperator: IF_FLASH, bits: [MINUTES],
                          trueDelayHystOrFlash: 2000, falseDelayHystOrFlash: 500 })],
      expected: "Переключение, мигание, если выход PDM #2(Фары) активен, (ДА = 2.00 мин, НЕТ = 0.50 мин)" },
    { tag: "a delay of 125 rounds up, always in seconds",
      setup: [["input", 0, "В"],
              condition({ inChannelType: 1, conditionOperator: IF_FALSE, bits: [MINUTES], trueDelayHystOrFlash: 125 })],
      expected: "вход PDM #1(В) не активен (\u2B060.13с)" },
    { tag: "a delay of 15 rounds down",
      setup: [["input", 0, "В"], condition({ inChannelType: 1, conditionOperator: IF_TRUE, trueDelayHystOrFlash: 15 })],
      expected: "вход PDM #1(В) активен (\u2B060.01с)" },
    { tag: "output current in hundredths",
      setup: [["output", 4, "Вентилятор"],
              condition({ inChannelType: 4, inChannel: 4, conditionOperator: IF_GREATER_OR_EQUAL,
                          constValueToCompareWith: 1550 })],
      expected: "ток вых. PDM #5(Вентилятор) больше или равен 15.50" },
    { tag: "keypad button toggle on the rising edge",
      setup: [["button", 1, 3, "Свет"],
              condition({ inChannelType: 16, inChannel: 3, conditionOperator: IF_TOGGLE, bits: [RISING],
                          trueDelayHystOrFlash: 100, falseDelayHystOrFlash: 100 })],
      expected: "Переключатель(по переднему фронту, 2 кейпад, кнопка #4(Свет))" },
    { tag: "keypad button state",
      setup: [["button", 1, 3, "Свет"], condition({ inChannelType: 16, inChannel: 3, conditionOperator: IF_TRUE })],
      expected: "2 кейпад, кнопка #4(Свет) активна" },
    { tag: "a global function's result, toggled on the falling edge",
      setup: [["fn", 20, { bits: [GLOBAL], functionName: "Насос" }],
              condition({ inChannelType: 7, inChannel: 20, conditionOperator: IF_TOGGLE })],
      expected: "Переключатель(по заднему фронту, результат функции PDM Насос)" },
    { tag: "a global function's result, flashing",
      setup: [["fn", 20, { bits: [GLOBAL], functionName: "Насос" }],
              condition({ inChannelType: 7, inChannel: 20, conditionOperator: IF_FLASH,
                          trueDelayHystOrFlash: 1000, falseDelayHystOrFlash: 0 })],
      expected: "Переключение, мигание, если результат функции PDM Насос = ДА, (ДА = 1.00 сек, НЕТ = 0.00 сек)" },
    { tag: "pulse on the rising edge",
      setup: [["input", 0, "Кнопка"],
              condition({ inChannelType: 1, conditionOperator: IF_PULSE, bits: [RISING],
                          trueDelayHystOrFlash: 500, falseDelayHystOrFlash: 100 })],
      expected: "Импульс (по переднему фронту, вход PDM #1(Кнопка), время импульса = 0.50 сек)" },
    { tag: "an analog input tested for its state keeps its source",
      setup: [["input", 1, "Датчик"], condition({ inChannelType: 2, inChannel: 1, conditionOperator: IF_TRUE })],
      expected: "вход PDM #2(Датчик)" },
    { tag: "a logic input compared gives nothing",
      setup: [["input", 1, "Датчик"], condition({ inChannelType: 1, inChannel: 1, conditionOperator: IF_EQUAL })],
      expected: "" },
    { tag: "an output state toggled gives nothing",
      setup: [condition({ inChannelType: 3, conditionOperator: IF_TOGGLE })],
      expected: "" },
    { tag: "a fault flag's pulse gives nothing but the delays",
      setup: [condition({ inChannelType: 10, conditionOperator: IF_PULSE, trueDelayHystOrFlash: 500 })],
      expected: "" },
    { tag: "constant off, if false",
      setup: [condition({ inChannelType: 6, inChannel: 0, conditionOperator: IF_FALSE })],
      expected: "Всегда активен" },
    { tag: "constant off, if true",
      setup: [condition({ inChannelType: 6, inChannel: 0, conditionOperator: IF_TRUE })],
      expected: "Никогда" },
    { tag: "constant on, flashing",
      setup: [condition({ inChannelType: 6, inChannel: 1, conditionOperator: IF_FLASH,
                          trueDelayHystOrFlash: 500, falseDelayHystOrFlash: 500 })],
      expected: "Постоянное переключение, мигание, (ДА = 0.50 сек, НЕТ = 0.50 сек)" },
    { tag: "module data past its names",
      setup: [condition({ inChannelType: 19, inChannel: 7, conditionOperator: IF_TRUE })],
      expected: "PDM, , если активен" },
    { tag: "battery voltage in hundredths",
      setup: [condition({ inChannelType: 19, inChannel: 2, conditionOperator: IF_LESS, constValueToCompareWith: 1150 })],
      expected: "PDM, Напряжение, значение меньше 11.50" },
    { tag: "an unworded type: the endings alone",
      setup: [condition({ inChannelType: 32, bits: [INVERT] })],
      expected: " (ИНВЕРТ.)" },
    { tag: "an unworded type with delays",
      setup: [condition({ inChannelType: 32, bits: [INVERT], trueDelayHystOrFlash: 1000, falseDelayHystOrFlash: 2000 })],
      expected: " (ИНВЕРТ.) (\u2B061.00с) (\u2B072.00с)" },
    { tag: "an ECU sensor in hundredths",
      setup: [["sensor", 100, "Давление", true],
              condition({ inChannelType: 14, inChannel: 100, conditionOperator: IF_GREATER, constValueToCompareWith: 350 })],
      expected: "ECU, Давление, больше 3.50" },
    { tag: "an ECU sensor in whole numbers",
      setup: [["sensor", 100, "Давление", false],
              condition({ inChannelType: 14, inChannel: 100, conditionOperator: IF_GREATER, constValueToCompareWith: 350 })],
      expected: "ECU, Давление, больше 350" },
    { tag: "short hysteresis",
      setup: [["input", 0, "Д"],
              condition({ inChannelType: 2, conditionOperator: IF_HYSTERESIS, constMaxValueToCompareWith: 300,
                          constMinValueToCompareWith: 100 })],
      expected: "вход PDM #1(Д) гистерезис, вкл. если > 300, выкл. если < 100" },
    { tag: "long hysteresis in hundredths",
      setup: [["output", 0, "О"],
              condition({ inChannelType: 4, conditionOperator: IF_HYSTERESIS, constMaxValueToCompareWith: 1250,
                          constMinValueToCompareWith: 1025 })],
      expected: "ток вых. PDM #1(О) гистерезис, включение если > 12.50, выключение если < 10.25" },
    { tag: "a counter's value has no hysteresis",
      setup: [["fn", 21, { bits: [COUNTER], functionName: "Круг" }],
              condition({ inChannelType: 8, inChannel: 21, conditionOperator: IF_HYSTERESIS,
                          constMaxValueToCompareWith: 5 })],
      expected: "значение счетчика PDM (Круг)" },
    // Indexes that no list holds: the name and its parentheses are left out.
    { tag: "input 30",
      setup: [condition({ inChannelType: 1, inChannel: 30, conditionOperator: IF_TRUE })],
      expected: "вход PDM #31 активен" },
    { tag: "output 40",
      setup: [condition({ inChannelType: 5, inChannel: 40, conditionOperator: IF_FALSE })],
      expected: "флаг перегрузки вых. PDM #41 не активен" },
    { tag: "keypad button 17",
      setup: [condition({ inChannelType: 15, inChannel: 16, conditionOperator: IF_TRUE })],
      expected: "1 кейпад, кнопка #17 активна" },
    { tag: "CAN analog input 20",
      setup: [condition({ inChannelType: 9, inChannel: 19, conditionOperator: IF_EQUAL, constValueToCompareWith: 3 })],
      expected: "Данные PDM CAN #20, значение равно 3" },
    { tag: "global function 250",
      setup: [condition({ inChannelType: 7, inChannel: 250, conditionOperator: IF_TRUE })],
      expected: "результат функции PDM = ДА" },
    { tag: "counter 210",
      setup: [condition({ inChannelType: 8, inChannel: 210, conditionOperator: IF_EQUAL, constValueToCompareWith: 5 })],
      expected: "значение счетчика PDM равно 5" },
    { tag: "sensor 50",
      setup: [condition({ inChannelType: 14, inChannel: 50, conditionOperator: IF_GREATER, constValueToCompareWith: 350 })],
      expected: "ECU, больше 350" }
]

// The sentences of conditions 11, 12 and 13 are A, B and C.
var children = [["input", 0, "A"], ["input", 1, "B"], ["input", 2, "C"],
                ["fn", 11, { bits: [INTERNAL], inChannelType: 1, inChannel: 0 }],
                ["fn", 12, { bits: [INTERNAL], inChannelType: 1, inChannel: 1 }],
                ["fn", 13, { bits: [INTERNAL], inChannelType: 1, inChannel: 2 }]]
var A = "вход PDM #1(A) активен", B = "вход PDM #2(B) активен", C = "вход PDM #3(C) активен"
var head = "Активна<br><font color='#909090'>Если </font><font color='#000000'>["
var and = "<br><font color='#909090'>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;И </font>"
var or = "] = ДА</font> <br><br><font color='#909090'>ИЛИ</font> <font color='#000000'>["
var tail = "] = ДА</font>"

function order(ids) {
    var list = ids.slice()
    while (list.length < 16)
        list.push(0)
    return list
}

var globalCases = [
    { tag: "one child",
      setup: children.concat([["fn", 30, { bits: [GLOBAL], functionsCount: 1, functionsOrder: order([11]) }]]),
      id: 30, expected: head + A + tail },
    { tag: "A and B or C",
      setup: children.concat([["fn", 30, { bits: [GLOBAL], functionsCount: 3, functionsOrder: order([11, 12, 13]),
                                           operatorsBetweenFunctions: 1 }]]),
      id: 30, expected: head + A + and + B + or + C + tail },
    { tag: "the gaps' bits past the last child are not read",
      setup: children.concat([["fn", 30, { bits: [GLOBAL], functionsCount: 2, functionsOrder: order([11, 12]),
                                           operatorsBetweenFunctions: 0xFFFE }]]),
      id: 30, expected: head + A + or + B + tail },
    { tag: "a child of id 250 words as nothing",
      setup: children.concat([["fn", 30, { bits: [GLOBAL], functionsCount: 2, functionsOrder: order([250, 11]),
                                           operatorsBetweenFunctions: 1 }]]),
      id: 30, expected: head + and + A + tail },
    { tag: "a child's name is escaped",
      setup: children.concat([["input", 0, "<b>A&B</b>"],
                              ["fn", 30, { bits: [GLOBAL], functionsCount: 1, functionsOrder: order([11]) }]]),
      id: 30, expected: head + "вход PDM #1(&lt;b&gt;A&amp;B&lt;/b&gt;) активен" + tail },
    { tag: "17 children",
      setup: [["fn", 30, { bits: [GLOBAL], functionsCount: 17 }]],
      id: 30, expected: "больше 16 условий: функция повреждена" },
    { tag: "no children", setup: [["fn", 30, { bits: [GLOBAL] }]], id: 30, expected: "пустая функция" },
    { tag: "not a global function", setup: [["fn", 30, { bits: [COUNTER], functionsCount: 2 }]], id: 30,
      expected: "это не глобальная функция" },
    { tag: "an id past the list", setup: [], id: 200, expected: "" }
]

var channelCases = [
    { tag: "no channel", setup: [], args: [0, 5], expected: "--" },
    { tag: "a dash CAN input", setup: [], args: [29, 0], expected: "--" },
    { tag: "beyond the types", setup: [], args: [40, 0], expected: "--" },
    { tag: "constant 0", setup: [], args: [6, 0], expected: "КОНСТАНТА НИКОГДА" },
    { tag: "constant 1", setup: [], args: [6, 1], expected: "КОНСТАНТА ВСЕГДА" },
    { tag: "module data 9", setup: [], args: [19, 9], expected: "PDM: " },
    { tag: "module data 1", setup: [], args: [19, 1], expected: "PDM: Общий ток" },
    { tag: "logic input", setup: [["input", 2, "Насос"]], args: [1, 2], expected: "PDM: вход #3(Насос)" },
    { tag: "analog input alike", setup: [["input", 2, "Насос"]], args: [2, 2], expected: "PDM: вход #3(Насос)" },
    { tag: "CAN input", setup: [["canDigital", 0, "Старт"]], args: [28, 0], expected: "PDM: вход CAN #1(Старт)" },
    { tag: "CAN data", setup: [["canAnalog", 15, "Лямбда"]], args: [9, 15], expected: "PDM: Данные CAN #16(Лямбда)" },
    { tag: "output", setup: [["output", 31, "Фары"]], args: [3, 31], expected: "PDM: выход #32(Фары)" },
    { tag: "output current", setup: [["output", 0, "Фары"]], args: [4, 0], expected: "PDM: ток вых. #1(Фары)" },
    { tag: "overcurrent flag", setup: [["output", 0, "Фары"]], args: [5, 0],
      expected: "PDM: флаг перегрузки вых. #1(Фары)" },
    { tag: "fault flag", setup: [["output", 0, "Фары"]], args: [10, 0], expected: "PDM: флаг ошибки вых. #1(Фары)" },
    { tag: "global function", setup: [["fn", 20, { bits: [GLOBAL], functionName: "Насос" }]], args: [7, 20],
      expected: "PDM: результат функции Насос" },
    { tag: "counter", setup: [["fn", 21, { bits: [COUNTER], functionName: "Круг" }]], args: [8, 21],
      expected: "PDM: значение счетчика (Круг)" },
    { tag: "dash sensor", setup: [["sensor", 100, "Давление", false]], args: [11, 100], expected: "oKiro: Давление" },
    { tag: "ECU sensor", setup: [["sensor", 100, "Давление", true]], args: [14, 100], expected: "ECU: Давление" },
    { tag: "dash input", setup: [], args: [12, 3], expected: "oKiro: цифровой вход #4" },
    { tag: "dash output", setup: [], args: [13, 0], expected: "oKiro: состояние выхода #1" },
    { tag: "keypad button", setup: [["button", 0, 0, "Пуск"]], args: [15, 0], expected: "1 кейпад, кнопка #1(Пуск)" },
    { tag: "keypad input", setup: [["keypadInput", 2, 4, "Тормоз"]], args: [22, 4],
      expected: "3 кейпад, цифровой вход #5(Тормоз)" },
    { tag: "keypad analog input", setup: [["keypadInput", 3, 23, "Уровень"]], args: [27, 23],
      expected: "4 кейпад, аналоговый вход #24(Уровень)" },
    // Indexes that no list holds: the name and its parentheses are left out.
    { tag: "input 30", setup: [], args: [1, 30], expected: "PDM: вход #31" },
    { tag: "output 32", setup: [], args: [3, 32], expected: "PDM: выход #33" },
    { tag: "CAN input 32", setup: [], args: [28, 32], expected: "PDM: вход CAN #33" },
    { tag: "keypad input 24", setup: [], args: [21, 24], expected: "2 кейпад, цифровой вход #25" },
    { tag: "function 250", setup: [], args: [7, 250], expected: "PDM: результат функции" },
    { tag: "counter 200", setup: [], args: [8, 200], expected: "PDM: значение счетчика" },
    { tag: "sensor 50", setup: [], args: [11, 50], expected: "oKiro:" }
]

var limits = "<font color='#909090'>Мин: </font>0<font color='#909090'> Макс: </font>10"
             + "<font color='#909090'> значение при старте: </font>"
var value = "<font color='#909090'>, Значение: </font>"

// A counter in slot 40 with minimum 0 and maximum 10, and `fields` besides.
function counter(fields) {
    var all = { constMinValueToCompareWith: 0, constMaxValueToCompareWith: 10, bits: [COUNTER] }
    for (var key in fields)
        all[key] = fields[key]
    return ["fn", 40, all]
}

// The four slots' types, entries and bits in the counter's fields.
function slots(types, entries, operators) {
    return { currentStateOveride_InChannelType: types, functionsOrder: order(entries),
             operatorsBetweenFunctions: operators }
}

function merged(a, b) {
    var all = {}
    for (var key in a) all[key] = a[key]
    for (key in b) all[key] = b[key]
    return all
}

var counterCases = [
    { tag: "limits alone", setup: [counter({ constValueToCompareWith: 0 })], expected: limits + "0" },
    { tag: "the last value kept", setup: [counter({ constValueToCompareWith: 7, bits: [COUNTER, EEPROM] })],
      expected: limits + "последнее состояние" },
    { tag: "up on the falling edge, no reset",
      setup: [["input", 0, "Кнопка"], counter({ constValueToCompareWith: 3, inChannelType: 1, inChannel: 0 })],
      expected: limits + "3<br><font color='#909090'>Увеличение счетчика по </font>заднему фронту, PDM: вход #1(Кнопка)"
                + "<br><font color='#909090'>Сбрасывать на минимум </font>НЕТ" },
    { tag: "down on the rising edge, reset",
      setup: [["output", 1, "Фары"],
              counter({ additionalInChannelType: 3, additionalInChannel: 1, bits: [COUNTER, DOWN_RISING, RESET_ON_MIN] })],
      expected: limits + "0<br><font color='#909090'>Уменьшение счетчика по </font>переднему фронту, PDM: выход #2(Фары)"
                + "<br><font color='#909090'>Сбрасывать на максимум </font>ДА" },
    { tag: "slot 0 on the rising edge",
      setup: [["output", 2, "Фары"], counter(slots([3, 0, 0, 0], [2, 0, 0, 0, 5], 0x10))],
      expected: limits + "0<br>Переназначение,  <font color='#909090'>по</font> переднему фронту, PDM: выход #3(Фары)"
                + value + "5" },
    { tag: "slot 2 on the falling edge",
      setup: [["output", 2, "Фары"], counter(slots([0, 0, 3, 0], [0, 0, 2, 0, 0, 0, 9], 0x44))],
      expected: limits + "0<br>Переназначение, <font color='#909090'>по</font> заднему фронту, PDM: выход #3(Фары)"
                + value + "9" },
    { tag: "slot 1 locked while a button is pressed",
      setup: [["button", 0, 0, "Пуск"], counter(slots([0, 15, 0, 0], [0, 0, 0, 0, 0, 0], 0x02))],
      expected: limits + "0<br>Блокировка, <font color='#909090'>если </font>1 кейпад, кнопка #1(Пуск) = ДА"
                + value + "0" },
    { tag: "slot 3 locked while an unnamed type is false",
      setup: [counter(slots([0, 0, 0, 29], [0, 0, 0, 1, 0, 0, 0, 4], 0))],
      expected: limits + "0<br>Блокировка, <font color='#909090'>если </font>-- = НЕТ" + value + "4" },
    { tag: "a slot of type 0 adds nothing",
      setup: [counter(slots([0, 0, 0, 0], [3, 3, 3, 3, 9, 9, 9, 9], 0xFF))],
      expected: limits + "0" },
    { tag: "names are escaped",
      setup: [["input", 0, "<i>A&B</i>"],
              counter(merged({ inChannelType: 1, bits: [COUNTER, RISING, RESET_ON_MAX] },
                             slots([1, 0, 0, 0], [0, 0, 0, 0, 2], 0x01)))],
      expected: limits + "0<br><font color='#909090'>Увеличение счетчика по </font>переднему фронту, "
                + "PDM: вход #1(&lt;i&gt;A&amp;B&lt;/i&gt;)<br><font color='#909090'>Сбрасывать на минимум </font>ДА"
                + "<br>Блокировка, <font color='#909090'>если </font>PDM: вход #1(&lt;i&gt;A&amp;B&lt;/i&gt;) = ДА"
                + value + "2" }
]

var keypadCases = [
    { tag: "past the list", setup: [], args: [4, "pdm"], expected: "" },
    { tag: "below the list", setup: [], args: [-1, "pdm"], expected: "" },
    { tag: "neither used nor configured", setup: [["keypad", 1, 21, 0x02]], args: [1, "pdm"], expected: " -> нет" },
    { tag: "used BMW iDrive", setup: [["keypad", 1, 21, 0x04]], args: [1, "pdm"], expected: " -> BMW iDrive" },
    { tag: "configured only", setup: [["keypad", 2, 10, 0x01]], args: [2, "pdm"],
      expected: " -> Blink Marine 12 (Link, Ecumaster...)" },
    { tag: "used, model 0", setup: [["keypad", 0, 0, 0x05]], args: [0, "pdm"], expected: "" },
    { tag: "used, a model not offered", setup: [["keypad", 0, 20, 0x04]], args: [0, "pdm"], expected: "" },
    { tag: "the dash's second keypad", setup: [["dashKeypad", 1, 27, 0x06]], args: [1, "dash"],
      expected: " -> oTap-I-X-RGB" },
    { tag: "past the dash's list", setup: [], args: [2, "dash"], expected: "" }
]

// The keypad models, row by row: text, shortName, idd, defaultCanId,
// defaultSerial.
var keypadModelRows = [
    ["oKiro 1x7", "oKiro 1x7", 8, 0x118, 0xFFFF],
    ["oKiro 2x4", "oKiro 2x4", 9, 0x118, 0xFFFF],
    ["Blink Marine 4-8 (Link, Ecumaster ID 0x15)", "Blink Marine 4-8 (Link, Ecumaster...)", 11, 0x180, 0x15],
    ["Blink Marine 10 (Link, Ecumaster ID 0x15)", "Blink Marine 10 (Link, Ecumaster...)", 26, 0x180, 0x15],
    ["Blink Marine 12 (Link, Ecumaster ID 0x15)", "Blink Marine 12 (Link, Ecumaster...)", 10, 0x180, 0x15],
    ["GrayHill-CanOpen (Motec use ID 0xA, Haltech use ID 0xC)", "GrayHill-CanOpen (Motec, Haltech...)", 12, 0x700, 0xA],
    ["GrayHill-J1939 (CAN 250kbit)", "GrayHill-J1939", 23, 0x000, 0x80],
    ["BMW iDrive", "BMW iDrive", 21, 0x267, 0xFFFF],
    ["oTap-I-X", "oTap-I-X", 24, 0x180, 0x0000],
    ["oTap-I-X-RGB", "oTap-I-X-RGB", 27, 0x180, 0x0000]
]

// Every case above as { tag, setup, call(window, pdm, dash) -> text,
// expected }, pdm and dash the settings trees of that window.
function allCases() {
    var all = []
    conditionCases.forEach(function (c) {
        all.push({ tag: "condition: " + c.tag, setup: c.setup, expected: c.expected,
                   call: function (w, pdm, dash) { return w.getPdmFunctionDescription(10) } })
    })
    globalCases.forEach(function (c) {
        all.push({ tag: "global function: " + c.tag, setup: c.setup, expected: c.expected,
                   call: function (w, pdm, dash) { return w.getGlobalFuncDescription(pdm.functions, c.id) } })
    })
    channelCases.forEach(function (c) {
        all.push({ tag: "channel: " + c.tag, setup: c.setup, expected: c.expected,
                   call: function (w, pdm, dash) { return w.getChannelName(c.args[0], c.args[1]) } })
    })
    counterCases.forEach(function (c) {
        all.push({ tag: "counter: " + c.tag, setup: c.setup, expected: c.expected,
                   call: function (w, pdm, dash) { return w.getCounterDescription(pdm.functions, 40) } })
    })
    keypadCases.forEach(function (c) {
        all.push({ tag: "keypad: " + c.tag, setup: c.setup, expected: c.expected,
                   call: function (w, pdm, dash) {
                       return w.getKeypadName(c.args[0], c.args[1] === "pdm" ? pdm.keypads : dash.extra.keypads)
                   } })
    })
    return all
}
