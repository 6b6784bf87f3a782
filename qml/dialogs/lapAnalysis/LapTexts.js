.pragma library

// The texts of the lap analysis page's figures: times, differences and
// speeds as its panels and its picture's title show them.

function known(value) {
    return typeof value === "number" && isFinite(value)
}

// "m:ss.zzz"; "—" for nothing.
function lapTime(ms) {
    if (!known(ms))
        return "—"
    var whole = Math.round(Math.max(0, ms))
    var minutes = Math.floor(whole / 60000)
    var rest = whole - minutes * 60000
    var seconds = Math.floor(rest / 1000)
    var milli = rest - seconds * 1000
    return minutes + ":" + (seconds < 10 ? "0" : "") + seconds + "." + ("00" + milli).slice(-3)
}

// A sector's time: seconds, with minutes only when it has some.
function sectorTime(ms) {
    if (!known(ms))
        return "—"
    return ms < 60000 ? (ms / 1000).toFixed(3) : lapTime(ms)
}

function signedSeconds(seconds) {
    if (!known(seconds))
        return "—"
    var text = Math.abs(seconds).toFixed(3)
    return (seconds > 0.0005 ? "+" : seconds < -0.0005 ? "-" : "") + text + " с"
}

function speedText(kmh) {
    return known(kmh) ? kmh.toFixed(1) + " км/ч" : "—"
}

// The time won or lost per 100 m that a colour of the map stands for, with
// two significant figures: "0.12", "0.050".
function rateText(seconds) {
    if (!known(seconds))
        return "—"
    var figures = Math.abs(seconds) >= 0.1 ? 2 : Math.abs(seconds) >= 0.01 ? 3 : 4
    return seconds.toFixed(figures)
}

// The title line of the page's picture: the log, the lap and its time, the
// lap it is compared with (with its log when another's) and its time, the
// log's date; what is unknown is left out.
function pictureTitle(parts) {
    var lap = parts.lapName
    if (parts.broken)
        lap += " (не завершён)"
    else if (known(parts.lapMs))
        lap += " " + lapTime(parts.lapMs)
    var pieces = [parts.logName, lap]
    var otherLog = parts.comparisonLog ? parts.comparisonLog + ", " : ""
    if (parts.comparisonName !== "")
        pieces.push("сравнение: " + otherLog + parts.comparisonName + " " + lapTime(parts.comparisonMs))
    pieces.push(parts.date)
    return pieces.filter(function (piece) { return piece !== "" }).join("  ·  ")
}
