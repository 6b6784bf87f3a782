import QtQuick 2.15
import QtQuick.Window 2.15
import OKIRO 1.0
import "FocusHandover.js" as FocusHandover

// A settings panel that slides in from the right edge of its parent over a
// list, throws a shade on what stays beside it and reports a click there.
// The parent is the area the panel covers from the right: `areaWidth` wide
// (usually the parent's width). While closed the panel waits just outside
// that area and is hidden once it has slid out completely.
Rectangle {
    id: sidePanel

    property bool isActive: false
    property real areaWidth: 0

    // The page keeps the keyboard while the panel is open: whatever of the
    // page stays uncovered (its header with Back and Apply) still takes
    // clicks, so Tab reaches it too, while the rows that the panel and its
    // shade cover take neither a click nor a key (KeyboardFence). Opening,
    // the panel takes the focus from the row's control that opened it, so
    // that the next Tab goes into the panel; closing, it hands the focus
    // back to that control, unless the focus has left the page meanwhile.
    // (Loading its controls for the row may have moved the focus into the
    // panel before it opens: the control is the last item outside it that
    // had the focus while it was closed.)
    property Item focusBeside: null
    property Item opener: null

    // The page the panel lies in: the nearest item around it that holds
    // the keyboard.
    function owningPage() {
        for (var it = parent; it; it = it.parent) {
            if (it.holdsKeyboard !== undefined)
                return it
        }
        return null
    }

    Connections {
        target: sidePanel.Window.window
        enabled: !sidePanel.isActive
        function onActiveFocusItemChanged() {
            var focus = sidePanel.Window.window.activeFocusItem
            if (focus && !FocusHandover.isWithin(focus, sidePanel))
                sidePanel.focusBeside = focus
        }
    }

    onIsActiveChanged: {
        var window = Window.window
        var focus = window ? window.activeFocusItem : null
        if (isActive) {
            opener = focus && !FocusHandover.isWithin(focus, sidePanel) ? focus : focusBeside
            forceActiveFocus(Qt.OtherFocusReason)
            return
        }
        var around = owningPage()
        var focusStayed = FocusHandover.isWithin(focus, sidePanel)
                          || (around !== null && FocusHandover.isWithin(focus, around))
        if (focusStayed && opener && opener.visible && opener.enabled)
            opener.forceActiveFocus(Qt.OtherFocusReason)
        opener = null
    }

    // A click on the area left of the open panel.
    signal outsideClicked()

    height: parent.height
    color: "#F4F5F7"
    z: 99999
    // Open 1, closed 0: only opening and closing slide, a new size of the
    // page does not.
    property real openness: isActive ? 1 : 0
    Behavior on openness { NumberAnimation { duration: 750; easing.type: Easing.OutQuint } }
    x: parent.width - openness * (parent.width - areaWidth + width)
    // Shown from the moment it opens, before its slide has drawn a frame:
    // it holds the focus from then on, and a Tab pressed at once goes into
    // it (KeyboardFence), not past it.
    visible: isActive || openness > 0
    // How far left of the panel it comes to rest, while it slides in: the
    // areas that take the clicks lie there from the moment it opens.
    readonly property real restShift: isActive ? areaWidth - width - x : 0

    // The panel takes every click, press and turn of the wheel on its whole
    // area, its empty parts too, beneath its own controls: nothing under it
    // is reached by the mouse, nor so by Tab (KeyboardFence). Opening, it
    // takes them where it comes to rest from the start, while it slides
    // there: what it slides over (a row's delete button) is left behind at
    // once, not for as long as the slide has yet to cover it, and the keys
    // that follow the opening find the same controls however fast they
    // come.
    MouseArea {
        objectName: "sidePanelArea"
        x: sidePanel.restShift
        width: sidePanel.width
        height: sidePanel.height
        z: -1
        acceptedButtons: Qt.AllButtons
        onWheel: function (wheel) { wheel.accepted = true }
    }

    Image {
        objectName: "panelShade"
        source: "qrc:/OKIRO/images/gradients/333333_transparent.svg"
        width: 15 * AppStyle.pixelScale
        height: sidePanel.height
        x: -width
        opacity: 0.25
        rotation: 180
        visible: sidePanel.isActive
    }

    // Where the page's header bar reaches into the panel's height, from the
    // panel's top: a panel as high as the page lies beside the header, whose
    // Back and title stay as they are, taking their clicks, and so Tab
    // (KeyboardFence), as the header of a page whose panel lies below it.
    readonly property real headerReach: {
        var page = owningPage()
        var header = page && page.header ? page.header : null
        if (!header || !header.visible)
            return 0
        // The panel's top in the page, through the items between (each
        // position read, so that the reach follows the page's layout).
        var top = y
        for (var it = parent; it && it !== page; it = it.parent)
            top += it.y
        return Math.max(0, Math.min(height, header.y + header.height - top))
    }

    // The shade beside the panel, below the page's header.
    MouseArea {
        objectName: "outsideArea"
        x: sidePanel.restShift - width
        y: sidePanel.headerReach
        width: sidePanel.areaWidth - sidePanel.width
        height: sidePanel.height - sidePanel.headerReach
        enabled: sidePanel.isActive
        onClicked: sidePanel.outsideClicked()
    }
}
