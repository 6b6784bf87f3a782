.pragma library

// The user sensor pages' rules that need nothing but their arguments: which
// type changes a sensor on an analog input forbids, and how a raw reading is
// shown.

// The dash's analog inputs in its raw readings: the 5 V inputs first, read
// in millivolts, then the inputs with a pull-up, read in ohms.
var fiveVoltInputs = 6
// Above this the pull-up input reads as open.
var maxShownOhms = 2200000

// Reading `value` of analog input `input` as the raw readings show it.
function rawReadingText(input, value) {
    if (input < fiveVoltInputs)
        return (value / 1000).toFixed(2) + " В"
    if (value > maxShownOhms)
        return "> 2 МОм"
    return (value / 1000).toFixed(2) + " кОм"
}

// A sensor on a 5 V input reads one of these types, one on an input with a
// pull-up (or a CAN value) the other group; the position table (6) suits
// both, so it is in neither.
var fiveVoltTypes = [1, 2, 4]
var pullUpTypes = [3, 5]

// Why a row that a sensor reads on analog input `input` may not go from
// type `oldType` to `newType`; "" when it may.
function typeChangeRefusal(oldType, newType, input) {
    var lead = "Аналоговый вход №" + input + " уже использует этот датчик,\n"
             + "нельзя удалить или сменить его тип\n"
    var tail = "\nЧтобы изменить тип, освободите аналоговый вход"
    if (fiveVoltTypes.indexOf(oldType) >= 0 && [0, 3, 5].indexOf(newType) >= 0)
        return lead + "c '0-5В датчик' на 'термистор, варистор'" + tail
    if (pullUpTypes.indexOf(oldType) >= 0 && [0, 1, 2, 4].indexOf(newType) >= 0)
        return lead + "c 'термистор, варистор' на '0-5В датчик'" + tail
    return ""
}
