import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.2
import OKIRO 1.0

// A test case that walks every long list of a page by keyboard, for a
// HarnessWindow file (id `oKiro`): `walkLists(owner)` finds each list or
// grid under the page that holds more than it shows, notes every row of it
// that holds a control, and presses Tab (then Shift+Tab) round the whole
// page: every such row must be reached, each way, and every control reached
// must show inside its lists and the window when it has the focus.
// `pageCases` lists the pages, opened as their menus open them; each test
// leaves no page, stack or dialog behind.
TestCase {
    id: everyListCase

    readonly property var kernel: oKiro.oKiroKernel
    readonly property var sizes: [{ w: 900, h: 562 }, { w: 560, h: 350 }]
    // A walk round a page never takes more presses than this.
    readonly property int maxPresses: 1500
    property var dialog: null
    // What a test leaves to be undone after it, whether it passed or not.
    property var afterTest: null

    function init() {
        kernel.resetOkiroSettings()
        DevSettings.dash.hasChanges = false
        // A page's rows may have been written into without a save.
        if (DevSettings.pdm) {
            DevSettings.pdm.reloadFromStruct()
            DevSettings.pdm.hasChanges = false
        }
        oKiro.openerCalls = []
    }

    function cleanup() {
        if (afterTest)
            afterTest()
        afterTest = null
        oKiro.settingsStacks().forEach(function (stack) { stack.destroy() })
        if (dialog)
            dialog.destroy()
        dialog = null
        oKiro.mainMenuLeft.visible = false
        wait(0)
        AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
        oKiro.setUp(1280, 800, false)
        tryCompare(oKiro, "sizeApplied", true)
    }

    // ---- opening ----

    // A page of the settings stack of `device`, pushed as its menu pushes it.
    function openStackPage(device, name, props) {
        AppSettings.lastDeviceIdSelected = device
        var page = oKiro.openStackPage(everyListCase, name, props || {})
        tryCompare(page, "firstFrameShown", true)
        return page
    }

    // A dialog the window opens (a document's URL).
    function openDialog(url, props) {
        dialog = oKiro.openDialog(url, props || {})
        verify(dialog !== null, url)
        tryCompare(dialog, "opacity", 1)
        return dialog
    }

    // Waits until the page has made what it makes after its first frame:
    // the stops Tab has stay the same for a second.
    function settle(owner) {
        var stops = -1
        var sameFor = 0
        for (var polls = 0; polls < 40 && sameFor < 2; ++polls) {
            wait(500)
            var now = oKiro.keyboardFence.tabStops(owner).length
            sameFor = now === stops ? sameFor + 1 : 0
            stops = now
        }
    }

    // Message 0 of a CAN block sent with eight data items in use, so that
    // its item list is full.
    function fillCanMessage(block) {
        var message = block.canOutMessages[0]
        message.isMessageEnabled = true
        message.frameSize = 8
        message.userData.forEach(function (item, k) {
            item.inChannelType = OkiroEnums.ChannelType_Tic124LogicInput
            item.dataSize = 8
            item.dataByteIndex = k
            item.dataValueMultiplier = 1
            item.dataValueDivider = 1
        })
    }

    // ---- the lists ----

    function isItemView(item) {
        return item.itemAtIndex !== undefined && item.positionViewAtIndex !== undefined
               && item.contentItem !== undefined && item.count !== undefined
    }

    function isShown(item) {
        return item.visible && item.enabled && item.opacity > 0
    }

    // The shown lists and grids under `item` whose content runs past them.
    function longLists(item, found) {
        found = found || []
        if (!isShown(item))
            return found
        if (isItemView(item) && (item.contentHeight > item.height + 1 || item.contentWidth > item.width + 1))
            found.push(item)
        for (var i = 0; i < item.children.length; ++i)
            longLists(item.children[i], found)
        return found
    }

    function holdsStop(item) {
        if (!isShown(item))
            return false
        if (item.activeFocusOnTab && item.width > 0 && item.height > 0)
            return true
        for (var i = 0; i < item.children.length; ++i) {
            if (holdsStop(item.children[i]))
                return true
        }
        return false
    }

    // The rows of `view` that hold a control, each made and looked at in
    // turn; the list is back at its start afterwards.
    function rowsWithStops(view) {
        var rows = []
        for (var index = 0; index < view.count; ++index) {
            view.positionViewAtIndex(index, ListView.Contain)
            view.forceLayout()
            var row = view.itemAtIndex(index)
            if (row !== null && holdsStop(row))
                rows.push(index)
        }
        view.positionViewAtBeginning()
        view.forceLayout()
        return rows
    }

    // The row of `view` that `item` lies in, or -1.
    function rowIndexIn(view, item) {
        for (var it = item; it && it !== view; it = it.parent) {
            if (it.parent === view.contentItem)
                return view.indexAt(it.x + it.width / 2, it.y + it.height / 2)
        }
        return -1
    }

    function isFlickable(item) {
        return item.contentY !== undefined && item.flicking !== undefined
    }

    // Where `start`, `size` lies outside a span of `extent` that must show
    // it (its start, when it is larger), or "".
    function spanFault(start, size, extent) {
        var fits = size <= extent
        if (start < -0.5 || (fits && start + size > extent + 0.5) || (!fits && start > 0.5))
            return "at " + Math.round(start) + " of " + Math.round(extent)
        return ""
    }

    // What is wrong with where `item` shows: it must lie within every list it
    // lies in (its start, when it is larger) and within the window.
    function placeFault(item) {
        for (var it = item.parent; it; it = it.parent) {
            if (!isFlickable(it))
                continue
            var at = item.mapToItem(it, 0, 0)
            var fault = spanFault(at.y, item.height, it.height) || spanFault(at.x, item.width, it.width)
            if (fault !== "")
                return fault + " in a list (" + it.objectName + ")"
        }
        var inWindow = item.mapToItem(oKiro, 0, 0)
        return spanFault(inWindow.y, Math.min(item.height, oKiro.height), oKiro.height)
               || spanFault(inWindow.x, Math.min(item.width, oKiro.width), oKiro.width)
    }

    // Which control `item` is, whether or not a list has made it anew since:
    // its name and those of the items it lies in, with the rows' indices.
    function signature(item, owner) {
        var parts = []
        for (var it = item; it && it !== owner; it = it.parent) {
            var view = it.parent && it.parent.parent
            var index = view && isItemView(view) && view.contentItem === it.parent
                        ? view.indexAt(it.x + it.width / 2, it.y + it.height / 2) : -1
            parts.push(it.objectName + (index >= 0 ? "[" + index + "]" : ""))
        }
        return parts.join("/")
    }

    // Presses Tab (or Shift+Tab) round the owner, from the control that has
    // the focus until it has it again; gives, for each list, the rows
    // reached.
    function walk(owner, lists, forward, what) {
        var reached = lists.map(function () { return {} })
        var first = null
        for (var n = 1; n <= maxPresses; ++n) {
            if (forward)
                keyClick(Qt.Key_Tab)
            else
                keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            var focus = oKiro.Window.activeFocusItem
            verify(focus !== null, what)
            // A list that glides to its place has it within its glide.
            for (var since = Date.now(); placeFault(focus) !== "" && Date.now() - since < 2000;)
                wait(20)
            compare(placeFault(focus), "", what + ", " + (forward ? "Tab" : "Shift+Tab") + " ×" + n + ": "
                    + focus.objectName)
            var which = signature(focus, owner)
            if (which === first)
                return reached
            if (first === null)
                first = which
            for (var l = 0; l < lists.length; ++l) {
                var index = rowIndexIn(lists[l], focus)
                if (index >= 0)
                    reached[l][index] = true
            }
        }
        fail(what + ": the walk did not come round in " + maxPresses + " presses")
    }

    function listName(view) {
        return view.objectName !== "" ? view.objectName : String(view)
    }

    // Every row that holds a control, of every long list of the page that
    // holds the keyboard, is reached by Tab and by Shift+Tab. Gives the
    // names of the long lists found.
    function walkLists(what) {
        var owner = oKiro.keyboardFence.keyboardOwner()
        settle(owner)
        var lists = longLists(owner)
        var expected = lists.map(rowsWithStops)
        wait(0)
        var forward = walk(owner, lists, true, what)
        var backward = walk(owner, lists, false, what)
        for (var l = 0; l < lists.length; ++l) {
            var missed = { tab: [], shiftTab: [] }
            expected[l].forEach(function (index) {
                if (!forward[l][index])
                    missed.tab.push(index)
                if (!backward[l][index])
                    missed.shiftTab.push(index)
            })
            compare(JSON.stringify(missed), JSON.stringify({ tab: [], shiftTab: [] }), what + ", " + listName(lists[l]) + " of "
                    + lists[l].count + " rows: rows not reached")
        }
        return lists.map(listName)
    }
}
