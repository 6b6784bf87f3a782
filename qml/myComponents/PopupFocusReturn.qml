import QtQuick 2.15
import QtQuick.Window 2.15
import "FocusHandover.js" as FocusHandover

// Gives the focus a pop-up took back when it goes: to where it was when the
// pop-up opened, or to the overlay beneath. The pop-up's own closing hands
// it to the window, where Escape reaches nobody.
QtObject {
    // The pop-up served.
    property var popup: null
    property Item noted: null

    function windowOf() {
        return popup && popup.parent ? popup.parent.Window.window : null
    }

    // Called before the pop-up opens.
    function note() {
        noted = FocusHandover.focusedItem(windowOf())
    }

    // Called when the pop-up has closed, or before it is destroyed open.
    function handBack() {
        if (!popup || !popup.parent)
            return
        FocusHandover.handBack(windowOf(), popup.parent, popup.contentItem ? popup.contentItem.parent : null, noted)
    }
}
