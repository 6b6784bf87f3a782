.pragma library

// How every mode view of the dash preview fills its cells: the sensor a cell
// position shows and the warning threshold that stands in for its live value.
// The views read the positions of the kernel's current skin; each step is a
// function of its own, so that a view which needs only a part of the rule
// (the table's values, the peaks' two thresholds) takes that part.

// The sensor ids of `mode` in `skin`, indexed by cell position, or an empty
// list where the settings hold no such skin or mode.
function positions(dash, skin, mode) {
    var skins = dash ? dash.skinsPos : null
    var modes = skins ? skins[skin] : undefined
    var ids = modes ? modes[mode] : undefined
    return ids ? Array.from(ids) : []
}

// The sensor at `position`: the id the position holds, looked up in the
// kernel. An id that names no sensor (a stray byte from the dash or a file,
// or a position beyond the list) shows the no-sensor entry, so that one bad
// byte leaves the other cells live.
function sensorAt(kernel, ids, position) {
    var id = ids[position]
    var sensor = id === undefined ? null : kernel.getSensor(id)
    return sensor ? sensor : kernel.getSensor(0)
}

// A sensor that is not enabled is never shown: the no-sensor entry stands in.
function shownSensor(kernel, sensor) {
    return sensor.enable ? sensor : kernel.getSensor(0)
}

function setSensor(cell, sensor) {
    cell.isFloat = sensor.isFloat
    cell.sensID = sensor.sensorID
}

// The threshold shown in place of a value: the upper one for a warning above
// it, else the lower one; a custom sensor always shows its lower one.
function threshold(sensor) {
    return sensor.isWarningIfMore && !sensor.custom ? sensor.warningValueMax : sensor.warningValueMin
}

// A float sensor holds hundredths.
function hundredths(value) {
    return Math.round(value) / 100
}

// Writes `value` (raw, hundredths for a float sensor) into the cell's value
// of the sensor's kind; the other value keeps what it held.
function setValue(cell, sensor, value) {
    if (sensor.isFloat)
        cell.sensorValueFloat = hundredths(value)
    else
        cell.sensorValue = value
}

// The whole rule for one cell; returns the sensor shown.
function fillCell(kernel, cell, ids, position) {
    var sensor = shownSensor(kernel, sensorAt(kernel, ids, position))
    setSensor(cell, sensor)
    setValue(cell, sensor, threshold(sensor))
    return sensor
}

// The scale end and warning mark of a round gauge cell. Both are whole
// numbers, cut before the map-sensor offset is added.
function applyGaugeRule(cell, sensor, mapGroup) {
    var max = sensor.isWarningIfMore ? Math.trunc(Math.min(sensor.warningValueMax * 1.2, sensor.maxPossibleValue))
                                     : sensor.maxPossibleValue
    var warning = 0
    if (sensor.isWarningEnable)
        warning = sensor.isWarningIfMore || sensor.custom ? sensor.warningValueMax : sensor.warningValueMin
    if (sensor.analogGroup === mapGroup) {
        max += 120
        if (warning !== 0)
            warning += 100
    }
    cell.sensorMaxValue = max
    cell.sensorWarningValue = warning
}

// Fills a view of the main or round mode: every cell from its position, the
// scale of the round gauge at `gaugePosition`, and the tachometer and
// throttle values from the engine-speed and throttle sensors themselves,
// whatever the positions hold. `enums` is OkiroEnums.
function fillListView(view, kernel, dash, enums, skin, gaugePosition) {
    var ids = positions(dash, skin, view.thisModeNum)
    var cells = view.sensorsList
    for (var i = 0; i < cells.length; ++i) {
        var sensor = fillCell(kernel, cells[i], ids, i)
        if (i === gaugePosition)
            applyGaugeRule(cells[i], sensor, enums.Map_analog)
    }
    var rpm = dash.sensors[enums.EngineRpm_index]
    view.tachoValue = rpm.warningValueMax
    view.tachoMaxValue = rpm.maxPossibleValue
    view.throttleValue = dash.sensors[enums.ThrottleLevel_index].maxPossibleValue
}

// The cell count byte of `mode` in the skin's entry of the skin settings, or
// `none` where the settings hold none.
function cellsCountOr(dash, skin, countIndex, none) {
    var all = dash ? dash.commonSettings.skinsSettings : null
    var entry = all ? all[skin] : undefined
    var count = entry ? entry[countIndex] : undefined
    return count === undefined ? none : count
}

function cellsCount(dash, skin, countIndex) {
    return cellsCountOr(dash, skin, countIndex, 0)
}

// The places of the six cells of a low row for `count` shown cells, in a row
// `rowWidth` wide with cells `cellWidth` wide, in a layout of scale
// `layoutScale`: { scale, margin, pitch, xs }. The row is symmetric, its
// margin and gaps shrinking with the cells. Fewer than two cells stand where
// the first two of a pair would; hidden cells continue the pitch.
//
// `insets` { left, right }, where given, is how far something drawn over
// the row reaches in from its ends (the preview's count buttons): the row
// then starts and ends clear of it. Its cells keep their scale while the
// margin of the other end and the gaps between them give the room, and
// shrink only past that, so that their texts stay as large as laid out.
function lowRowPlaces(rowWidth, cellWidth, layoutScale, count, insets) {
    var start = (count > 3 ? 86 : count === 3 ? 180 : 310) * layoutScale
    var c = Math.max(count, 2)
    var k = (rowWidth - 2 * start - start / 5 * (c - 1)) / (cellWidth * c)
    // A count far beyond six (a stray byte) leaves no room: the cells
    // shrink to nothing rather than turn inside out.
    k = Math.max(0, Math.min(1, k))
    var left = start * k
    var right = start * k
    var leftInset = insets ? insets.left : 0
    var rightInset = insets ? insets.right : 0
    // A side whose inset reaches past its margin is held at the inset; the
    // cells' scale then follows from the room left, with the least gaps of
    // the laid-out row. Holding one side may shrink the other's margin
    // under its inset too: a few rounds settle it.
    for (var round = 0; round < 3 && (leftInset > left || rightInset > right); ++round) {
        var heldLeft = leftInset > left
        var heldRight = rightInset > right
        var held = (heldLeft ? leftInset : 0) + (heldRight ? rightInset : 0)
        var free = (heldLeft ? 0 : 1) + (heldRight ? 0 : 1)
        var fit = (rowWidth - held) / (cellWidth * c + start / 5 * (c - 1) + free * start)
        k = Math.max(0, Math.min(k, fit))
        left = heldLeft ? leftInset : start * k
        right = heldRight ? rightInset : start * k
    }
    var scaledWidth = k * cellWidth
    var pitch = (rowWidth - left - right - scaledWidth * c) / (c - 1) + scaledWidth
    var xs = []
    for (var j = 0; j < 6; ++j)
        xs.push(left + j * pitch)
    return { scale: k, margin: left, pitch: pitch, xs: xs }
}

// Puts the six cells of a low row in their places; cells from `count` on
// fade out and take no clicks.
function placeLowRow(cells, rowWidth, layoutScale, count, insets) {
    var places = lowRowPlaces(rowWidth, cells[2].width, layoutScale, count, insets)
    for (var j = 0; j < 6; ++j) {
        var cell = cells[j]
        var shown = j < count
        cell.scale = places.scale
        cell.x = places.xs[j]
        cell.opacity = shown ? 1 : 0
        cell.enabled = shown
    }
}

// The cells of a table or peaks view for its count, in position order, up
// to the first position the grid has no cell for (a count the layout has no
// arrangement for, or a grid not laid out yet); a view stops its pass there.
function gridCells(view) {
    var repeater = view.sensorRepeaterGrid.sensorsRepeater
    var cells = []
    for (var i = 0; i < view.tableCellsCount; ++i) {
        var cell = i < repeater.model ? repeater.itemAt(i) : null
        if (!cell)
            break
        cells.push(cell)
    }
    return cells
}

// The share of the sensor's scale its upper threshold takes, in whole
// percent; none for a sensor without a scale.
function thresholdLevel(sensor) {
    return sensor.maxPossibleValue > 0 ? Math.trunc(sensor.warningValueMax / sensor.maxPossibleValue * 100) : 0
}

// The header row of a table or peaks view: the throttle cell shows the
// throttle sensor's units, and `ids` names the sensor of each header cell
// from `first` on.
function fillHeaderRow(view, dash, enums, first, ids) {
    var header = view.tableHeaderRepeater
    header.itemAt(2).sensorUnits = dash.sensors[enums.ThrottleLevel_index].units
    for (var i = 0; i < ids.length; ++i)
        header.itemAt(first + i).sensID = ids[i]
}
