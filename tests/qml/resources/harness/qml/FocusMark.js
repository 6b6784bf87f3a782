.pragma library

// Whether the keyboard's mark of a window's fence (`KeyboardFocusMark.fence`)
// stands on `item`, shown whole in the window: the item has the active
// focus and the fence marks its place.
function marks(fence, item) {
    if (!item || !item.activeFocus || !fence.marking)
        return false
    var place = item.mapToItem(null, 0, 0, item.width, item.height)
    var mark = fence.focusRect
    return Math.abs(mark.x - place.x) < 1 && Math.abs(mark.y - place.y) < 1
            && Math.abs(mark.width - place.width) < 1 && Math.abs(mark.height - place.height) < 1
}
