import QtQuick 2.15
import QtQuick.Window 2.15
import "FocusHandover.js" as FocusHandover

// The keyboard focus of an overlay frame: the frame takes it when it opens
// and gives it back when it closes (to where it was, or to the overlay
// beneath). Back and Escape act on their release; a release whose press went
// elsewhere (to a pop-up that closed on it and handed the focus over) is
// swallowed, so that one key closes one overlay.
QtObject {
    // The frame served.
    property Item frame: null
    property Item noted: null
    property int pressedKey: 0

    function isBackKey(event) {
        return event.key === Qt.Key_Back || event.key === Qt.Key_Escape
    }

    function takeFocus() {
        noted = FocusHandover.focusedItem(frame.Window.window)
        frame.forceActiveFocus()
    }

    // Within the item the frame was opened over, also when it lies on the
    // pop-up layer (BasicDialog's openedOver); there the frame leaves with
    // its host, which takes the focus while the frame is switched off.
    function handBack() {
        var container = frame.openedOver ? frame.openedOver : frame.parent
        var host = frame.layerHost ? frame.layerHost.contentItem.parent : null
        FocusHandover.handBack(frame.Window.window, container, host ? host : frame, noted)
    }

    function notePress(event) {
        if (isBackKey(event) && !event.isAutoRepeat)
            pressedKey = event.key
    }

    // True when this release of Back or Escape ends a press the frame saw.
    function isOwnRelease(event) {
        var own = pressedKey === event.key
        pressedKey = 0
        return own
    }
}
