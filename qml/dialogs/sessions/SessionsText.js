.pragma library

// The words and figures of the sessions page, and the points its progress
// plot draws.

// The sessions of logs with no track come last under this name; such a
// track has no name to change.
var noTrackName = "Без трассы"

// A lap time as the laps page shows one: minutes, seconds and thousandths
// ("1:23.456"); a dash where there is none.
function lapText(ms) {
    if (typeof ms !== "number" || !isFinite(ms) || ms <= 0)
        return "—"
    var whole = Math.round(ms)
    var minutes = Math.floor(whole / 60000)
    var seconds = Math.floor(whole / 1000) % 60
    var thousandths = whole % 1000
    return minutes + ":" + (seconds < 10 ? "0" : "") + seconds + "." + ("00" + thousandths).slice(-3)
}

// "1 заезд", "3 заезда", "11 заездов".
function sessionsText(count) {
    var n = Math.abs(count) % 100
    var last = n % 10
    var word = n >= 11 && n <= 14 ? "заездов" : last === 1 ? "заезд" : last >= 2 && last <= 4 ? "заезда" : "заездов"
    return count + " " + word
}

function dateText(ms) {
    return Qt.formatDate(new Date(ms), "dd.MM.yyyy")
}

// The points of `progress` ({ dateMs, bestLapMs, isPersonalBest }, oldest
// first) that a plot `width` pixels wide draws: sessions without a lap left
// out, and of the sessions that fall in one pixel column only the fastest
// and the slowest, so that no column holds more than two points however
// many sessions there are; the personal best always stays. Each point gets
// its column `x` (0 to width - 1). The range of dates and times is that of
// every session with a lap: { points, firstMs, lastMs, fastestMs, slowestMs }.
function plotPoints(progress, width) {
    var timed = []
    for (var i = 0; i < progress.length; ++i) {
        var p = progress[i]
        if (typeof p.bestLapMs === "number" && p.bestLapMs > 0)
            timed.push(p)
    }
    var result = { points: [], firstMs: 0, lastMs: 0, fastestMs: 0, slowestMs: 0 }
    if (timed.length === 0 || width < 1)
        return result
    result.firstMs = timed[0].dateMs
    result.lastMs = timed[0].dateMs
    result.fastestMs = timed[0].bestLapMs
    result.slowestMs = timed[0].bestLapMs
    for (var t = 1; t < timed.length; ++t) {
        result.firstMs = Math.min(result.firstMs, timed[t].dateMs)
        result.lastMs = Math.max(result.lastMs, timed[t].dateMs)
        result.fastestMs = Math.min(result.fastestMs, timed[t].bestLapMs)
        result.slowestMs = Math.max(result.slowestMs, timed[t].bestLapMs)
    }
    var columns = Math.floor(width)
    var span = result.lastMs - result.firstMs
    // Per column, the fastest and the slowest session in it.
    var kept = []
    for (var s = 0; s < timed.length; ++s) {
        var point = timed[s]
        var x = span > 0 ? Math.min(columns - 1, Math.floor((point.dateMs - result.firstMs) / span * columns))
                         : Math.floor((columns - 1) / 2)
        var column = kept[x]
        if (column === undefined) {
            kept[x] = { fastest: point, slowest: point }
            continue
        }
        // The personal best wins its column's fastest place on a tie.
        if (point.bestLapMs < column.fastest.bestLapMs
                || (point.bestLapMs === column.fastest.bestLapMs && point.isPersonalBest))
            column.fastest = point
        if (point.bestLapMs > column.slowest.bestLapMs)
            column.slowest = point
    }
    for (var c = 0; c < kept.length; ++c) {
        if (kept[c] === undefined)
            continue
        var pair = [kept[c].fastest]
        if (kept[c].slowest !== kept[c].fastest)
            pair.push(kept[c].slowest)
        // In the order of their dates, so that the line runs forward.
        pair.sort(function (a, b) { return a.dateMs - b.dateMs })
        for (var k = 0; k < pair.length; ++k)
            result.points.push({ x: c, dateMs: pair[k].dateMs, bestLapMs: pair[k].bestLapMs,
                                 isPersonalBest: pair[k].isPersonalBest === true })
    }
    return result
}
