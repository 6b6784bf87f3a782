.pragma library

// Drawing helpers of the round gauges of the dash-screen preview. Angles are
// in radians, 0 pointing right, growing clockwise on screen.

// The scales of the two round gauges: up to `limit` whole units the scale
// numbers stand `step` apart, with a number of minor intervals between them
// that differs between the round gauge cell (of the main and other modes) and
// the left gauge of the round mode.
//   limit, step, minor intervals of the cell, minor intervals of the left gauge
var scaleTable = [
    [3, 1, 20, 20],
    [10, 1, 10, 5],
    [16, 2, 10, 5],
    [30, 5, 10, 5],
    [150, 20, 5, 10],
    [200, 50, 10, 10],
    [400, 50, 5, 5],
    [1200, 200, 5, 5],
    [2000, 250, 5, 5],
    [6000, 1000, 5, 5],
    [10000, 2000, 5, 5],
    [15000, 3000, 5, 5]
]

function rowsWithMinorColumn(column) {
    return scaleTable.map(function (row) {
        return { limit: row[0], step: row[1], microStep: row[column] }
    })
}

// Rows of { limit, step, microStep }.
var roundGaugeRows = rowsWithMinorColumn(2)
var leftGaugeRows = rowsWithMinorColumn(3)

// The first row of `rows` that covers `valuesCount`. A larger scale (a
// 16-bit maximum) takes the last row: a finer one would stroke hundreds of
// thousands of ticks in every paint and freeze the window.
function scaleRow(rows, valuesCount) {
    for (var i = 0; i < rows.length; ++i) {
        if (valuesCount <= rows[i].limit)
            return rows[i]
    }
    return rows[rows.length - 1]
}

function clampAngle(angle, from, to) {
    return Math.max(from, Math.min(to, angle))
}

// Fills the piece of the ring between the two radii from angle `from` to
// angle `to`: out along the outer arc, back along the inner one.
function fillRingSegment(ctx, cx, cy, innerRadius, outerRadius, from, to, color) {
    ctx.beginPath()
    ctx.arc(cx, cy, outerRadius, from, to, false)
    ctx.arc(cx, cy, innerRadius, to, from, true)
    ctx.closePath()
    ctx.fillStyle = color
    ctx.fill()
}

function fillDisc(ctx, cx, cy, radius, color) {
    ctx.beginPath()
    ctx.arc(cx, cy, radius, 0, 2 * Math.PI, false)
    ctx.closePath()
    ctx.fillStyle = color
    ctx.fill()
}

// The angles of `parts` equal parts of the sweep from `from` to `to`, from
// the start up to the last mark before the end, or up to and including the
// end mark when `withEnd`; a fractional `parts` gives the marks that fit. A
// sweep of no parts has no marks.
function markAngles(from, to, parts, withEnd) {
    var angles = []
    if (!(parts > 0))
        return angles
    for (var l = 0; withEnd ? l <= parts : l < parts; ++l)
        angles.push(clampAngle(from + (to - from) * l / parts, from, to))
    return angles
}
