.pragma library

// The sensor data-source page's rules that need nothing but their
// arguments: which calibrations fit an input, who holds a digital input,
// the wording of a CAN input slot. The enumeration values come in through
// `E` (OkiroEnums), the model objects as the page reads them. The pages that
// give the digital inputs to lamps and actions name the owners with the same
// catalogue and action names.

// The CAN input slot of a sensor: the standard sensors use their own id,
// the user sensors 100..131 the slots 32..63.
function canSlotId(sensorId) {
    return sensorId > 99 ? sensorId - 100 + 32 : sensorId
}

// The receive filter a slot names, or null when its index names none.
function filterOf(customCan, slot) {
    if (!customCan || !slot)
        return null
    var filters = customCan.canInMessages
    var index = slot.canInMessageIndex
    return index < filters.length ? filters[index] : null
}

// The slot's decoding as styled text: numbers only, so nothing needs
// escaping.
function canDescription(customCan, slotId) {
    if (!customCan || slotId < 0 || slotId >= customCan.canAnalogInputs.length)
        return ""
    var slot = customCan.canAnalogInputs[slotId]
    var value = function (text) { return "<font color='#000000'>" + text + "</font>" }
    var text = "БАЙТ: " + value("#" + slot.dataByteIndex)
    text += " ТИП: " + value((slot.isSignedValue ? "SIGNED" : "UNSIGNED") + "_"
                             + (slot.isSize16Bit ? "16bit" : "8bit"))
    if (slot.isSetupByMask)
        text += "<br>МАСКА: " + value(slot.dataMask.toString(16).toUpperCase())
    if (slot.isSize16Bit)
        text += "<br>Порядок байт: " + value(slot.isSwapBytes ? "старший первый" : "младший первый")
    // The value is entered unsigned (0 to 65534) and held in 16 bits.
    if (slot.isSetValueOnTimeout)
        text += "<br>ЗНАЧЕНИЕ ПРИ ТАЙМАУТЕ: " + value(String(slot.dataValueOnTimeout & 0xFFFF))
    else
        text += "<br>ПРИ ТАЙМАУТЕ: " + value("ПОСЛЕДНЕЕ ЗНАЧ.")
    var filter = filterOf(customCan, slot)
    if (filter && filter.isFrameSet)
        text += "<br>ИНДЕКС В ЦЕПОЧКЕ КАДРОВ: " + value(String(slot.frameId))
    return text
}

// Only the first 20 user tables may calibrate an analog input.
var calibrationTableSlots = 20

// True when a user table of `type` fits analog input `input`: resistance
// tables the pull-up inputs (6 and up), the 5-volt types the 5-volt inputs
// (0..5), manual calibration and position tables both.
function tableFitsInput(E, type, input) {
    if (type === E.RangeTable_CustomAnalogType || type === E.ManualCalibration_CustomAnalogType)
        return true
    if (input > 5)
        return type === E.TableResistance_CustomAnalogType
    return type === E.Linear5V_CustomAnalogType || type === E.Table5V_CustomAnalogType
}

// The presets of the thermistor and varistor groups are for pull-up inputs,
// those of every other group for 5-volt inputs.
function isResistiveGroup(E, group) {
    return group === E.Air_temperature_thermistor_analog || group === E.Liquid_temperature_thermistor_analog
            || group === E.Level_varistor_analog
}

// The calibrations offered to `sensor` on analog input `input`: fitting
// user tables of the first 20 slots, then the group's presets that suit the
// kind of input, then, for a gear of the varistor group on a 5-volt input,
// the group's first preset (a sequential box wired to 5 V).
function calibrationList(E, sensor, input, tables) {
    var list = []
    if (!sensor)
        return list
    var element = function (title, aidd, isCustom, tableId) {
        return { title: title, idd: sensor.sensorID, aidd: aidd, imgSrc: sensor.icon,
                 isCustomAnalog: isCustom, tableId: tableId, isAddNewButton: false }
    }
    for (var i = 0; i < Math.min(calibrationTableSlots, tables.length); ++i) {
        if (tableFitsInput(E, tables[i].sensorType, input))
            list.push(element("Пользовательский датчик #" + (i + 1) + " " + tables[i].name, i, true, i))
    }
    if ((input > 5) === isResistiveGroup(E, sensor.analogGroup)) {
        var presets = sensor.analogGroupListNames
        for (var j = 0; j < presets.length; ++j)
            list.push(element(presets[j], 0, false, j))
    }
    if (input < 6 && sensor.sensorID === E.Gear_index && sensor.analogGroup === E.Level_varistor_analog)
        list.push(element("SAMSONAS секвентальная кпп, 5 передач(5В подключение)", 0, false, 0))
    return list
}

// The names of the button actions; the first five have their own.
function actionName(actionIndex) {
    var names = ["Кнопка 3 в 1, листать, сбрасывать варнинги и пики", "Сброс предупреждений", "Сброс пиков",
                 "Следующий экран", "Предыдущий экран"]
    return actionIndex >= 0 && actionIndex < names.length ? names[actionIndex] : "действие #" + (actionIndex + 1)
}

// A lamp's catalogue name; null for a lamp the catalogue does not list.
function catalogueLampName(lampsInfo, lampIndex) {
    for (var i = 0; i < lampsInfo.length; ++i) {
        if (lampsInfo[i].lampIndex === lampIndex)
            return lampsInfo[i].lampName
    }
    return null
}

// A lamp's catalogue name, or its slot number when the catalogue has none.
function lampName(lampsInfo, lampIndex) {
    var name = catalogueLampName(lampsInfo, lampIndex)
    return name !== null ? name : "индикатор #" + lampIndex
}

// Who reads digital input `input`: the first lamp (slot 0 is no lamp), else
// the first button action.
function digitalInputBusyInfo(E, input, lamps, actions, lampsInfo) {
    var reads = function (owner) {
        return owner.inChannelType === E.ChannelType_oKiroInputsState && owner.inChannel === input
    }
    for (var i = 1; i < lamps.length; ++i) {
        if (reads(lamps[i])) {
            var lamp = lampName(lampsInfo, i)
            return { isBusy: true, comboText: " — занят индикатором: " + lamp,
                     conflictText: "занят индикатором\n" + lamp }
        }
    }
    for (var j = 0; j < actions.length; ++j) {
        if (reads(actions[j])) {
            var action = actionName(j)
            return { isBusy: true, comboText: " — занят действием: " + action,
                     conflictText: "занят действием\n" + action }
        }
    }
    return { isBusy: false, comboText: "", conflictText: "" }
}
