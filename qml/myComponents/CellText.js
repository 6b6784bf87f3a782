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

// The value text of a cell that names only the gear's neutral: "N" while
// the gear sensor's value is 0, else the cut value text.
function neutralOrValueText(isGear, gearValue, isFloat, valueFloat, value, intChars) {
    if (isGear && gearValue === 0)
        return "N"
    return valueText(isFloat, valueFloat, value, intChars, null)
}

// The pixel size of a cell's name: a share of the cell's height, but never
// below `smallest`; cut to a whole pixel.
function nameSize(cellHeight, smallest) {
    return Math.trunc(cellHeight / 8.5 > smallest ? cellHeight / 8.5 : smallest)
}
