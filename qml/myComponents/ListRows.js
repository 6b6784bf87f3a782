.pragma library

// Helpers of MyListViewRow that act on a list view. They keep no reference
// to the row that called them, which a move or a removal may take away.

// Calls updateRowContent() on the view's rows at `indexes`, where a row
// defines it.
function refresh(view, indexes) {
    for (var i = 0; i < indexes.length; ++i) {
        var row = view.itemAtIndex(indexes[i])
        if (row && typeof row.updateRowContent === "function")
            row.updateRowContent()
    }
}

// Every index of the view's model, for a refresh of all rows.
function allIndexes(view) {
    var indexes = []
    for (var i = 0; i < view.model.count; ++i)
        indexes.push(i)
    return indexes
}

// Whether the view still exists: a view destroyed meanwhile has lost its
// functions.
function alive(view) {
    return view !== null && view !== undefined && typeof view.forceLayout === "function"
}

// The width a row's title of the form "... #12" takes in a list whose
// numbers go up to `largestNumber`, in the font of `metrics` (a
// FontMetrics): its number takes the room of the longest number the list
// shows, each figure as wide as the widest one, so that "#10" pushes the
// row's controls no further than "#9" does. Whole pixels, with one to
// spare for the lean of an italic last figure. A binding that calls it
// follows the metrics' font, which the window's size sets.
function numberedTitleWidth(metrics, title, largestNumber) {
    // Read for that binding: the widths come from calls, which it does not
    // follow.
    metrics.font
    if (title === "")
        return 0
    var figures = 0
    for (var f = 0; f <= 9; ++f)
        figures = Math.max(figures, metrics.advanceWidth(String(f)))
    var number = /[0-9]+/.exec(title)
    var numberLength = number ? number[0].length : 0
    var places = Math.max(numberLength, String(Math.max(0, largestNumber)).length)
    return Math.ceil(metrics.advanceWidth(title.replace(/[0-9]+/, "")) + places * figures) + 1
}
