.pragma library

// How the keyboard focus moves between the overlays of the window (dialog
// frames, pop-ups, the settings page stack), so that Back and Escape always
// reach the one the user sees. An overlay takes the focus when it opens and
// notes where it was; when it closes while it holds the focus, the focus goes
// back there, or, when that is gone, hidden or disabled, to the topmost
// overlay still open beneath it, else to the window.

// The window's active focus item (null without a window). A window another
// window has the keyboard of (the system's file dialog, just closed) reports
// none, only its root: the control it had last, which takes the keyboard
// again when the window is active, where the window keeps it.
function focusedItem(window) {
    if (!window)
        return null
    var item = window.activeFocusItem
    if (!window.active && (item === null || item.parent === null) && window.lastFocusedItem !== undefined)
        return window.lastFocusedItem
    return item
}

function isWithin(item, ancestor) {
    for (var it = item; it; it = it.parent) {
        if (it === ancestor)
            return true
    }
    return false
}

function isUsable(item) {
    return item !== null && item !== undefined && item.visible && item.enabled
}

// The window itself, not an overlay or a control in it.
function isBare(window, container, item) {
    return item === null || item === undefined || item === container || (window && item === window.contentItem)
}

// `leaving` holds the focus, or nothing does (a pop-up's own closing has
// already handed it to the window).
function holdsFocus(window, container, leaving) {
    var item = focusedItem(window)
    return isBare(window, container, item) || isWithin(item, leaving)
}

function isOpenOverlay(item) {
    if (item.objectName === "settingsStackView")
        return true
    if (typeof item.destroyBasicDialog === "function")
        return item.isClosing !== true
    return typeof item.hideThisDialog === "function"
}

// The topmost open overlay among the container's children, `leaving` aside.
function overlayBeneath(container, leaving) {
    var children = container ? container.children : []
    for (var i = children.length - 1; i >= 0; --i) {
        var child = children[i]
        if (child !== leaving && isUsable(child) && isOpenOverlay(child))
            return child
    }
    return null
}

// `leaving` closes: when it holds the focus, the focus goes to `noted` (where
// it was when `leaving` opened), to the overlay beneath or to the container.
function handBack(window, container, leaving, noted) {
    if (!holdsFocus(window, container, leaving))
        return
    if (isUsable(noted) && !isBare(window, container, noted) && !isWithin(noted, leaving)) {
        noted.forceActiveFocus()
        return
    }
    var beneath = overlayBeneath(container, leaving)
    if (beneath !== null)
        beneath.forceActiveFocus()
    else if (container)
        container.forceActiveFocus()
}
