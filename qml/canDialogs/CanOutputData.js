.pragma library

// The rules of the data items of one sent CAN message that need nothing but
// their arguments: the bit picture of the message with its marks, the row
// text of an item, the names of the source types and the lists the item
// editor offers. The enumerations come in through `E` (OkiroEnums); model
// objects are read where they are handed in and never kept.

var itemCount = 16
var noSelection = 255
var byteCount = 8
var sixteenBits = 15

var colorUnused = "lightGray"
var colorItem = "#ffffff"
var colorSelected = "#88d0f0"
var colorClash = "red"
var colorSelectedClash = "#ffff00"

// ---- the bit picture ----

function isInUse(E, item) {
    return item.inChannelType !== E.ChannelType_DisabledFunction
}

// The bits of an item, as { byteAt, column, number } (column 0 is bit 7 of
// the byte); `number` is what the selected item shows on the bit. A 16-bit
// item's high byte goes after its low one. Bits outside the 8 x 8 picture
// are listed too: the caller leaves them out.
function bitsOf(item) {
    var bits = []
    var size = item.dataSize
    var byteAt = item.dataByteIndex
    var b
    if (size < 8) {
        for (b = 0; b < size; ++b)
            bits.push({ byteAt: byteAt, column: 7 - b - item.dataBitIndex, number: b })
        return bits
    }
    for (b = 0; b < 8; ++b)
        bits.push({ byteAt: byteAt, column: b, number: 7 - b })
    if (size > 8) {
        var high = item.isSwapBytes ? byteAt - 1 : byteAt + 1
        for (b = 0; b < 8; ++b)
            bits.push({ byteAt: high, column: b, number: 15 - b, isHighByte: true })
    }
    return bits
}

function insidePicture(bit) {
    return bit.byteAt >= 0 && bit.byteAt < byteCount && bit.column >= 0 && bit.column < 8
}

// The picture of the message's 8 data bytes and the items' marks.
// items: the message's userData; frameSize: its data length in bytes;
// selected: the selected item or 255; errors: the marks so far (an item not
// in use keeps its own); warn(text, byteAt, column) reports a high byte that
// falls before byte 0. Returns { cells: 8 bytes of 8 cells, errors }.
function picture(E, items, frameSize, selected, errors, warn) {
    var marks = Array.from(errors)
    while (marks.length < items.length)
        marks.push(false)
    var cells = []
    for (var byteAt = 0; byteAt < byteCount; ++byteAt) {
        var row = []
        for (var column = 0; column < 8; ++column)
            row.push({ active: false, isInFrameSize: byteAt < frameSize, text: "x", color: colorUnused, parent: -1 })
        cells.push(row)
    }
    for (var d = 0; d < items.length; ++d) {
        var item = items[d]
        if (!isInUse(E, item))
            continue
        marks[d] = false
        var isSelected = d === selected
        var bits = bitsOf(item)
        for (var i = 0; i < bits.length; ++i) {
            var bit = bits[i]
            if (!insidePicture(bit)) {
                // A high byte sent first from byte 0 has no byte to go to:
                // it is left out without a mark. Anything else a stored
                // item puts outside the picture marks it.
                if (bit.isHighByte && bit.byteAt < 0)
                    warn("Invalid index access", bit.byteAt, bit.column)
                else
                    marks[d] = true
                continue
            }
            var cell = cells[bit.byteAt][bit.column]
            cell.parent = d
            if (cell.active) {
                marks[d] = true
                if (isSelected || selected === noSelection)
                    cell.color = isSelected ? colorSelectedClash : colorClash
            } else {
                cell.active = true
                cell.color = isSelected ? colorSelected : colorItem
                cell.text = isSelected ? bit.number : "x"
            }
        }
    }
    // Past the data length: bits of items that are not selected, unless a
    // double claim coloured them already.
    for (var late = Math.max(0, frameSize); late < byteCount; ++late) {
        cells[late].forEach(function (cell) {
            if (cell.active && cell.color === colorItem) {
                cell.color = colorClash
                marks[cell.parent] = true
            }
        })
    }
    return { cells: cells, errors: marks }
}

// ---- the row text ----

// The sizes an item can take, in the order of the size list.
var sizes = [
    { text: "1bit(unsigned)", sizeId: 1, signed: false },
    { text: "2bit(unsigned)", sizeId: 2, signed: false },
    { text: "4bit(unsigned)", sizeId: 4, signed: false },
    { text: "8bit(unsigned)", sizeId: 8, signed: false },
    { text: "8bit(signed)", sizeId: 8, signed: true },
    { text: "16bit(unsigned)", sizeId: sixteenBits, signed: false },
    { text: "16bit(signed)", sizeId: sixteenBits, signed: true }
]

// The row of the size list an item's size and sign match, or -1.
function sizeRowOf(dataSize, isSigned) {
    for (var r = 0; r < sizes.length; ++r) {
        if (sizes[r].sizeId === dataSize && sizes[r].signed === isSigned)
            return r
    }
    return -1
}

// sourceText is inserted as it is: a caller escapes any name in it.
function description(typeName, item, isMarked, sourceText) {
    var row = sizeRowOf(item.dataSize, item.isSignedValue)
    var sizeText = row < 0 ? " - " : sizes[row].text
    return "<table width='100%'>" + "<tr>"
            + "<td width='60%'>Тип: <font color='#000000'>" + typeName + "</font></td>"
            + (isMarked ? "<td width='60%'><font color='#FF0000'>Младший байт:#"
                        : "<td width='60%'>Младший байт:<font color='#000000'>#")
            + item.dataByteIndex + "</font></td>"
            + "</tr>" + "<tr>"
            + "<td width='40%'>Источник: <font color='#000000'>" + sourceText + "</td></font>"
            + "<td width='40%'>Размер:<font color='#000000'>#" + sizeText + "</font></td>"
            + "</tr>" + "</table>"
}

// ---- source types ----

function typeName(E, type) {
    if (type >= E.ChannelType_Keypad1 && type <= E.ChannelType_Keypad4)
        return "Кейпад " + (type - 14)
    var names = {}
    names[E.ChannelType_DisabledFunction] = "Нет"
    names[E.ChannelType_Tic124LogicInput] = "PDM: Цифровые входы"
    names[E.ChannelType_Tic124AnalogInput] = "PDM: Аналоговые входы"
    names[E.ChannelType_PdmOutputState] = "PDM: Состояние выходов"
    names[E.ChannelType_OutputCurrent] = "PDM: Ток выхода"
    names[E.ChannelType_OutputOvercurrentFlag] = "PDM: Флаг перегрузки выхода"
    names[E.ChannelType_Constant] = "Константа"
    names[E.ChannelType_GlobalFunction] = "PDM: Глобальная функция"
    names[E.ChannelType_GlobalCounter] = "PDM: Счетчики"
    names[E.ChannelType_OutputFaultFlag] = "PDM: Флаг ошибки выхода"
    names[E.ChannelType_oKiroCanSensorsData] = "oKiro: Данные показателей"
    names[E.ChannelType_oKiroInputsState] = "oKiro: Цифровые входы"
    names[E.ChannelType_oKiroOutputsState] = "oKiro: Состояние выходов"
    names[E.ChannelType_ECU_CanData] = "Данные ECU"
    names[E.ChannelType_PdmData] = "PDM: Данные PDM"
    names[E.ChannelType_oKiroCanbusDigitalInput] = "oKiro: CAN Цифровые входы"
    return names[type] === undefined ? "" : names[type]
}

function anyFunctionWithBit(functions, mask) {
    for (var f = 0; f < functions.length; ++f) {
        if (functions[f].configBits & mask)
            return true
    }
    return false
}

var counterMask = 0x2
var globalMask = 0x40

// The source types a device offers, as { text, channelTypeIndex }: the
// module's counters and global functions only while one exists.
function sourceTypes(E, isModule, functions) {
    function row(text, type) { return { text: text, channelTypeIndex: type } }
    if (!isModule) {
        return [row("oKiro: Данные показателей", E.ChannelType_oKiroCanSensorsData),
                row("oKiro: Цифровые входы", E.ChannelType_oKiroInputsState),
                row("Константа", E.ChannelType_Constant)]
    }
    var rows = [row("Цифровые входы PDM", E.ChannelType_Tic124LogicInput),
                row("Состояние выходов PDM", E.ChannelType_PdmOutputState),
                row("Ток выхода PDM", E.ChannelType_OutputCurrent),
                row("Флаг перегрузки выхода PDM", E.ChannelType_OutputOvercurrentFlag),
                row("Флаг ошибки выхода PDM", E.ChannelType_OutputFaultFlag),
                row("Константа", E.ChannelType_Constant)]
    if (anyFunctionWithBit(functions, counterMask))
        rows.push(row("Счетчики", E.ChannelType_GlobalCounter))
    if (anyFunctionWithBit(functions, globalMask))
        rows.push(row("Глобальная функция", E.ChannelType_GlobalFunction))
    rows.push(row("Данные PDM", E.ChannelType_PdmData),
              row("oKiro: Данные показателей", E.ChannelType_oKiroCanSensorsData),
              row("Данные ECU", E.ChannelType_ECU_CanData),
              row("Кейпад 1", E.ChannelType_Keypad1),
              row("Кейпад 2", E.ChannelType_Keypad2),
              row("Кейпад 3", E.ChannelType_Keypad3),
              row("Кейпад 4", E.ChannelType_Keypad4))
    return rows
}

// ---- channels ----

function numbered(label, count, nameOf) {
    var rows = []
    for (var n = 1; n <= count; ++n)
        rows.push({ text: label + n + " " + nameOf(n - 1), channelIndex: n - 1 })
    return rows
}

// The channels of a source type, as { text, channelIndex }. `sources`
// holds what the lists read: inputs, outputs, functions, keypads, other
// (the module's), sensors, customSensors (the dash's), description (the
// dash's board description).
function channels(E, type, sources) {
    function row(text, index) { return { text: text, channelIndex: index } }
    var rows = []
    var f
    switch (type) {
    case E.ChannelType_Tic124LogicInput:
        return numbered("Вход #", 20, function (i) { return sources.inputs[i].inputName })
    case E.ChannelType_PdmOutputState:
    case E.ChannelType_OutputCurrent:
    case E.ChannelType_OutputOvercurrentFlag:
    case E.ChannelType_OutputFaultFlag:
        return numbered("Выход #", 30, function (i) { return sources.outputs[i].outputName })
    case E.ChannelType_PdmData:
        return [row("Температура", E.PdmData_InternalTemp),
                row("Общий ток", E.PdmData_TotalCurrent),
                row("Напряжение", E.PdmData_BattVoltage),
                row("Есть ли связь с oKiro", E.PdmData_IsOkiroOnline_PdmFlag),
                row("Есть ли связь с ECU", E.PdmData_IsEcuOnline_PdmFlag)]
    case E.ChannelType_GlobalFunction:
    case E.ChannelType_GlobalCounter:
        var mask = type === E.ChannelType_GlobalFunction ? globalMask : counterMask
        for (f = 0; f < sources.functions.length; ++f) {
            if (sources.functions[f].configBits & mask)
                rows.push(row(sources.functions[f].functionName, f))
        }
        return rows
    case E.ChannelType_oKiroCanSensorsData:
        for (f = 1; f < sources.sensors.length; ++f) {
            var sensor = sources.sensors[f]
            if (sensor.enable || sensor.sensorID === E.EngineRpm_index)
                rows.push(row(sensor.sensorName, sensor.sensorID))
        }
        sources.customSensors.forEach(function (custom) {
            if (custom.enable)
                rows.push(row(custom.sensorName, custom.sensorID))
        })
        return rows
    case E.ChannelType_ECU_CanData:
        var protocol = sources.other.ecuProtocol
        if (!(protocol > 0))
            return rows
        for (f = 1; f < sources.sensors.length; ++f) {
            var supported = Array.from(sources.sensors[f].ecuProtocolsSupport || [])
            if (supported.indexOf(protocol) >= 0)
                rows.push(row(sources.sensors[f].sensorName, sources.sensors[f].sensorID))
        }
        return rows
    case E.ChannelType_oKiroInputsState:
        var pins = (sources.description && sources.description.DI) || []
        for (var i = 0; i < pins.length; ++i) {
            if (i !== 1 && i !== 2)
                rows.push(row("Пин " + pins[i] + ", вход #" + (i + 1), i))
        }
        return rows
    }
    if (type >= E.ChannelType_Keypad1 && type <= E.ChannelType_Keypad4) {
        var names = sources.keypads[type - E.ChannelType_Keypad1].buttonsNames
        return numbered("Кнопка #", 16, function (i) { return names[i] })
    }
    return rows
}
