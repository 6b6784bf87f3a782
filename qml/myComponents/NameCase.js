.pragma library

// A text shown in capitals that holds a file's name or path: the name keeps
// its spelling, since case tells one file from another ("Run.ld" is not
// "RUN.LD"). A font's capitalisation takes the whole text, so such a text is
// written out in capitals around its names and shown in mixed case.
//
// `keepFrom`: from this character of the text on (a path at its end) it
// keeps its case; -1 nowhere. `names`: the names and paths inside the text
// that keep their case, wherever they stand in it.

// The parts of `text` that keep their case, as [start, end) pairs in order,
// without overlaps.
function keptRanges(text, keepFrom, names) {
    var ranges = []
    if (keepFrom !== undefined && keepFrom >= 0 && keepFrom <= text.length)
        ranges.push([keepFrom, text.length])
    var list = names || []
    for (var i = 0; i < list.length; ++i) {
        var name = String(list[i])
        if (name === "")
            continue
        for (var at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + name.length))
            ranges.push([at, at + name.length])
    }
    ranges.sort(function (a, b) { return a[0] - b[0] })
    var merged = []
    for (var j = 0; j < ranges.length; ++j) {
        var last = merged.length > 0 ? merged[merged.length - 1] : null
        if (last !== null && ranges[j][0] <= last[1])
            last[1] = Math.max(last[1], ranges[j][1])
        else
            merged.push([ranges[j][0], ranges[j][1]])
    }
    return merged
}

// Whether anything of `text` keeps its case.
function keepsAny(text, keepFrom, names) {
    return keptRanges(text, keepFrom, names).length > 0
}

// `text` as shown: in `capitals`, its names and paths kept as written.
// (Where nothing keeps its case, the text is left as it is, and the font
// puts it in capitals.)
function shownText(text, capitals, keepFrom, names) {
    var ranges = capitals ? keptRanges(text, keepFrom, names) : []
    if (ranges.length === 0)
        return text
    var shown = ""
    var from = 0
    for (var i = 0; i < ranges.length; ++i) {
        shown += text.slice(from, ranges[i][0]).toUpperCase() + text.slice(ranges[i][0], ranges[i][1])
        from = ranges[i][1]
    }
    return shown + text.slice(from).toUpperCase()
}
