import QtQuick 2.15
import OKIRO 1.0

// The window's keeper of the keyboard (KeyboardFence: Tab stays on what is
// on top, keys never reach what lies under it) and the frame it draws around
// the control that has the focus while the keyboard is in use, until the
// mouse is used. The window declares one and names itself as its `window`.
// The frame lies over every layer, pop-ups too, just outside the part of the
// control that shows, and takes no clicks.
Rectangle {
    id: mark
    objectName: "keyboardFocusMark"

    property alias window: fence.window
    readonly property alias fence: fence

    readonly property real lineWidth: Math.max(2, Math.round(3 * AppStyle.pixelScale))

    // Just outside the control, but inside the window: a row as wide as
    // the window is framed along its own edges.
    readonly property real markLeft: Math.max(0, fence.focusRect.x - lineWidth)
    readonly property real markTop: Math.max(0, fence.focusRect.y - lineWidth)
    readonly property real markRight: Math.min(parent ? parent.width : 0,
                                           fence.focusRect.x + fence.focusRect.width + lineWidth)
    readonly property real markBottom: Math.min(parent ? parent.height : 0,
                                            fence.focusRect.y + fence.focusRect.height + lineWidth)

    parent: fence.window ? fence.window.contentItem : null
    z: 2000000
    x: markLeft
    y: markTop
    width: Math.max(0, markRight - markLeft)
    height: Math.max(0, markBottom - markTop)
    visible: fence.marking && fence.focusRect.width > 0
    color: "transparent"
    radius: lineWidth
    border.width: lineWidth
    border.color: AppStyle.keyboardFocusColor

    KeyboardFence {
        id: fence
    }
}
