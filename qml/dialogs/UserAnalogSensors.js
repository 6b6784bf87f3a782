.pragma library

// The user sensor pages' rules that need nothing but their arguments: which
// type changes a sensor on an analog input forbids, how much of a typed name
// a record's name field can hold, and how a raw reading is shown.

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

// The record keeps the name in 32 bytes, the last one a NUL.
var maxNameBytes = 31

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

// The number of code units of the character that starts at `i` of `text`:
// 2 for a surrogate pair, else 1.
function charUnits(text, i) {
    var c = text.charCodeAt(i)
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.length) {
        var next = text.charCodeAt(i + 1)
        if (next >= 0xDC00 && next <= 0xDFFF)
            return 2
    }
    return 1
}

// The UTF-8 size of the character that starts at `i` (a lone surrogate is
// written as the three-byte replacement character).
function charBytes(text, i) {
    if (charUnits(text, i) === 2)
        return 4
    var c = text.charCodeAt(i)
    return c < 0x80 ? 1 : c < 0x800 ? 2 : 3
}

function utf8Length(text) {
    var bytes = 0
    for (var i = 0; i < text.length; i += charUnits(text, i))
        bytes += charBytes(text, i)
    return bytes
}

// `text` without the halves of characters that lost their other half (a
// field's length limit can cut a pair in two).
function withoutLoneSurrogates(text) {
    var kept = ""
    for (var i = 0; i < text.length; i += charUnits(text, i)) {
        var units = charUnits(text, i)
        var c = text.charCodeAt(i)
        if (units === 1 && c >= 0xD800 && c <= 0xDFFF)
            continue
        kept += text.substr(i, units)
    }
    return kept
}

// The longest start of `text`, in whole characters, of at most `room` bytes.
function fitBytes(text, room) {
    var bytes = 0
    var i = 0
    while (i < text.length) {
        var size = charBytes(text, i)
        if (bytes + size > room)
            break
        bytes += size
        i += charUnits(text, i)
    }
    return text.substring(0, i)
}

// `edited` is `before` with some characters typed or pasted in (or put in
// place of a selection). When the result is too long for the record (of
// `maxBytes`, maxNameBytes when omitted), the characters added are kept only
// as far as they fit, whole; the result is { text, cursor } with the cursor
// after the last character kept, or null when `edited` fits as it is.
function fitEditedName(before, edited, maxBytes) {
    var room = maxBytes === undefined ? maxNameBytes : maxBytes
    if (utf8Length(edited) <= room)
        return null
    var head = 0
    while (head < before.length && head < edited.length && before[head] === edited[head])
        ++head
    // A surrogate pair is never cut in two.
    if (head > 0 && charUnits(edited, head - 1) === 2)
        --head
    var tail = 0
    while (tail < before.length - head && tail < edited.length - head
           && before[before.length - 1 - tail] === edited[edited.length - 1 - tail])
        ++tail
    if (tail > 0) {
        var first = edited.charCodeAt(edited.length - tail)
        if (first >= 0xDC00 && first <= 0xDFFF)
            --tail
    }
    var start = edited.substring(0, head)
    var end = edited.substring(edited.length - tail)
    var added = edited.substring(head, edited.length - tail)
    var kept = fitBytes(added, Math.max(0, room - utf8Length(start) - utf8Length(end)))
    var text = start + kept + end
    // What was there before may itself be too long (a name set from
    // outside): then the start is all that is kept.
    if (utf8Length(text) > room)
        text = fitBytes(text, room)
    return { text: text, cursor: Math.min(text.length, start.length + kept.length) }
}
