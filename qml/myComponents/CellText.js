.pragma library

// The text of a value shown in a cell of the dash-screen preview, cut as the
// dash cuts it: a float value (already in display units) to the first four
// characters of its shortest decimal text, an integer to its first
// `intChars` characters; a minus sign and a point count as characters.
// `gearNames`, given for the gear sensor only, names the values it covers.
function valueText(isFloat, valueFloat, value, intChars, gearNames) {
    if (gearNames && value >= 0 && value < gearNames.length)
        return gearNames[value]
    if (isFloat)
        return String(valueFloat).substring(0, 4)
    return String(value).substring(0, intChars)
}
