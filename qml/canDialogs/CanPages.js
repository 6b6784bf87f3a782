.pragma library

// The rules the CAN settings pages share that need nothing but their
// arguments: which custom-CAN block a page edits, the identifier types and
// ranges of a message, the per-row identifier display preference and the
// duplicate-identifier marks. The enumerations come in through `E`
// (OkiroEnums), the preference singleton through `settings` (AppSettings),
// the model objects as the page reads them. Nothing here keeps a model
// object: a reload of the settings refills the same objects in place.

var messageCount = 8

// The identifier types of a message, in the order of the type combo boxes.
var typeUnused = 0
var typeStandard = 1
var typeExtended = 2
var standardIdMax = 0x7FF
var extendedIdMax = 0x1FFFFFFF

// A page pushed without a device edits the module.
function isModule(E, parentDev) {
    return parentDev === undefined || parentDev === E.Device_oZor12
}

function blockOf(E, devSettings, parentDev) {
    return isModule(E, parentDev) ? devSettings.pdm.customCan : devSettings.dash.extra.customCan
}

// ---- identifiers ----

function typeIndexOf(message) {
    if (!message.isMessageEnabled)
        return typeUnused
    return message.isIdExtended ? typeExtended : typeStandard
}

// The largest identifier of a type; a message that is not used counts as
// extended, so that its fields keep every identifier.
function idMaxOf(typeIndex) {
    return typeIndex === typeStandard ? standardIdMax : extendedIdMax
}

// The largest identifier of what the message stores.
function storedIdMaxOf(message) {
    return message.isIdExtended ? extendedIdMax : standardIdMax
}

// Gives the message the identifier type the user chose: not used puts back
// the defaults of row `row` (which announce nothing), a type keeps the low
// bits of the identifier that fit it.
function setIdType(message, typeIndex, row) {
    if (typeIndex === typeUnused) {
        message.reset(row)
        return
    }
    var extended = typeIndex === typeExtended
    message.isMessageEnabled = true
    message.isIdExtended = extended
    message.canId = (message.canId & (extended ? extendedIdMax : standardIdMax)) >>> 0
}

// A frame size outside 1..8 becomes 8; true when it was repaired.
function repairFrameSize(message) {
    if (message.frameSize >= 1 && message.frameSize <= 8)
        return false
    message.frameSize = 8
    return true
}

// Per message: used, and its identifier is also the identifier of another
// used message. The identifier type takes no part.
function similarIds(messages) {
    var marks = []
    for (var m = 0; m < messages.length; ++m) {
        marks.push(false)
        if (!messages[m].isMessageEnabled)
            continue
        for (var mm = 0; mm < messages.length; ++mm) {
            if (mm !== m && messages[mm].isMessageEnabled && messages[mm].canId === messages[m].canId) {
                marks[m] = true
                break
            }
        }
    }
    return marks
}

// ---- the identifier display preference ----

// The preference key of a message page: received or sent messages, of the
// module or of the dash.
function idFormatKey(E, parentDev, isSent) {
    var base = isSent ? "canOutputMessagesIdFormatIsHex" : "canInputMessagesIdFormatIsHex"
    return isModule(E, parentDev) ? base : base + "Dash"
}

// The device's list, replaced by one zero per message when it is missing
// or of another length (a reset of the device's settings empties it).
function repairedIdFormats(settings, key) {
    var list = settings[key]
    if (list === undefined || list === null || list.length !== messageCount) {
        list = []
        for (var i = 0; i < messageCount; ++i)
            list.push(0)
        settings[key] = list
    }
    return list
}

function isHexAt(settings, key, row) {
    var list = settings[key]
    return list !== undefined && list !== null && list[row] > 0
}

// Stores the choice of row `row` at once: the whole list is written back.
function storeIdFormat(settings, key, row, isHex) {
    var list = Array.from(repairedIdFormats(settings, key))
    list[row] = isHex ? 1 : 0
    settings[key] = list
    settings.sync()
}

// ---- descriptions ----

// One labelled value of a row description: the value shows black on the
// grey caption. Numbers and fixed words only, so nothing needs escaping.
function described(label, value) {
    return label + ": <font color='#000000'>" + value + "</font>"
}
