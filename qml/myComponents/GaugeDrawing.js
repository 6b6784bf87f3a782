.pragma library

// Drawing helpers of the round gauges of the dash-screen preview. Angles are
// in radians, 0 pointing right, growing clockwise on screen.

// Scale rows of the round gauge cell: up to `limit` whole units the scale
// numbers stand `step` apart with `microStep` minor intervals between them.
var roundGaugeRows = [
    { limit: 3, step: 1, microStep: 20 },
    { limit: 10, step: 1, microStep: 10 },
    { limit: 16, step: 2, microStep: 10 },
    { limit: 30, step: 5, microStep: 10 },
    { limit: 150, step: 20, microStep: 5 },
    { limit: 200, step: 50, microStep: 10 },
    { limit: 400, step: 50, microStep: 5 },
    { limit: 1200, step: 200, microStep: 5 },
    { limit: 2000, step: 250, microStep: 5 },
    { limit: 6000, step: 1000, microStep: 5 },
    { limit: 10000, step: 2000, microStep: 5 },
    { limit: 15000, step: 3000, microStep: 5 }
]

// Scale rows of the left gauge of the round screen mode, which reads its
// scale differently from the round gauge cell.
var leftGaugeRows = [
    { limit: 3, step: 1, microStep: 20 },
    { limit: 10, step: 1, microStep: 5 },
    { limit: 16, step: 2, microStep: 5 },
    { limit: 30, step: 5, microStep: 5 },
    { limit: 150, step: 20, microStep: 10 },
    { limit: 200, step: 50, microStep: 10 },
    { limit: 400, step: 50, microStep: 5 },
    { limit: 1200, step: 200, microStep: 5 },
    { limit: 2000, step: 250, microStep: 5 },
    { limit: 6000, step: 1000, microStep: 5 },
    { limit: 10000, step: 2000, microStep: 5 },
    { limit: 15000, step: 3000, microStep: 5 }
]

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
