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

// The box, in a cell's own coordinates, that one of its texts may take: its
// place by the layout, `box` { left, right, top, bottom } (a bottom of
// Infinity reaches down to the bottom edge of `space`), less what the areas
// of `keepOut` take. The areas are rectangles in the coordinates of `space`
// (the cell's parent when not given), in which the cell may stand scaled (a
// row shrinks with its count) or deeper down (a grid's cell): `sides`
// (buttons over the row) push the box's nearer side away where they reach
// into its height; `floors` (labels along the bottom) lift its bottom where
// they reach into its width. With no `keepOut` the box is returned as given.
function clearBox(cell, box, keepOut, space) {
    var parent = cell.parent
    var area = space || parent
    // The cell's place is read here, so that a binding on the result
    // follows it (and a grid's place, which moves its cells); the mapping
    // itself takes the cell's transform.
    var placed = cell.x + cell.y + cell.width + cell.height + cell.scale
                 + (parent ? parent.x + parent.y : 0)
    if (!keepOut || !area || !isFinite(placed) || !(cell.scale > 0))
        return box
    var outX = function (u) { return cell.mapToItem(area, u, 0).x }
    var outY = function (v) { return cell.mapToItem(area, 0, v).y }
    var inX = function (x) { return cell.mapFromItem(area, x, 0).x }
    var inY = function (y) { return cell.mapFromItem(area, 0, y).y }
    var centre = outX(cell.width / 2)
    var left = box.left
    var right = box.right
    var bottom = Math.min(box.bottom, inY(area.height))
    var top = outY(box.top)
    var sides = keepOut.sides || []
    for (var i = 0; i < sides.length; ++i) {
        var side = sides[i]
        if (side.y >= outY(bottom) || side.y + side.height <= top)
            continue
        if (side.x + side.width <= outX(left) || side.x >= outX(right))
            continue
        if (side.x + side.width / 2 < centre)
            left = Math.max(left, inX(side.x + side.width))
        else
            right = Math.min(right, inX(side.x))
    }
    var floors = keepOut.floors || []
    for (var j = 0; j < floors.length; ++j) {
        var floor = floors[j]
        if (floor.x + floor.width <= outX(left) || floor.x >= outX(right))
            continue
        bottom = Math.min(bottom, inY(floor.y))
    }
    return { left: left, right: Math.max(left, right), top: box.top, bottom: Math.max(box.top, bottom) }
}
