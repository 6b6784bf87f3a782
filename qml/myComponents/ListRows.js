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
