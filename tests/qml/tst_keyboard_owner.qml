import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The page or dialog on top holds the keyboard, in the program's own window
// with a device connected: Tab and Shift+Tab walk its own controls only and
// wrap, the control reached is marked, no key reaches the main menu or the
// start screen under it, nothing goes to the device, and Escape closes it
// whatever has the focus within it.
RealWindowCase {
    id: testCase
    name: "KeyboardOwner"

    function initTestCase() {
        // The device strip waits above the top edge unless a test pulls it.
        AppSettings.deviceSelectorStartupShowCount = 50
    }

    function cleanup() {
        closeWindow()
    }

    // ---- what lies under every top ----

    readonly property var menuButtons: ["listButton", "currentState", "logsButton", "importButton",
                                        "brightButton", "exportButton", "settingsButton"]
    property var menuClicks: []

    function watchMainMenu() {
        menuClicks = []
        menuButtons.forEach(function (name) {
            var button = menu[name === "brightButton" ? "brightnessButton" : name]
            verify(button !== undefined && button !== null, name)
            button.clicked.connect(function () { testCase.menuClicks.push(name) })
            button.pressedChanged.connect(function () {
                if (button.pressed)
                    testCase.menuClicks.push(name + " pressed")
            })
        })
    }

    // What the device read besides keep-alives and the trip meters the trip
    // dialog asks for while open, once it has read nothing new for half a
    // second (at most 5 s).
    function sentSoFar(device) {
        var count = -1
        var since = Date.now()
        var start = Date.now()
        while (Date.now() - start < 5000) {
            if (device.received.length !== count) {
                count = device.received.length
                since = Date.now()
            } else if (Date.now() - since >= 500) {
                break
            }
            wait(50)
        }
        return device.received.filter(function (message) {
            return !(message.action === OkiroEnums.CommandMessage
                     && (message.type === OkiroEnums.KeepOnline || message.type === OkiroEnums.GetTrip))
        }).map(function (message) { return message.action + "/" + message.type + "/" + message.parameter })
    }

    // ---- the tops ----

    function stackOf() {
        var stacks = openedNamed("settingsStackView")
        return stacks.length === 1 ? stacks[0] : null
    }

    function settingsPage(name) {
        clickItem(menu.settingsButton)
        tryVerify(function () { return stackOf() !== null })
        var stack = stackOf()
        tryVerify(function () { return stack.currentItem !== null && stack.currentItem.opacity === 1 && !stack.busy })
        if (name === undefined)
            return { item: stack.currentItem, gone: function () { return stackOf() === null } }
        stack.push(stack[name.page], name.props)
        tryVerify(function () {
            return stack.currentItem !== null && stack.currentItem.objectName === name.page
                   && stack.currentItem.opacity === 1 && !stack.busy
        }, 10000)
        var page = stack.currentItem
        // Rows out of view come after the first frame.
        wait(300)
        return { item: page, gone: function () { return stackOf() === null || stack.currentItem !== page } }
    }

    function frame(objectName, open) {
        open()
        tryVerify(function () { return openedNamed(objectName).length === 1 }, 5000, objectName)
        var dialog = openedNamed(objectName)[0]
        tryVerify(function () { return dialog.opacity === 1 })
        return { item: dialog, gone: function () { return openedNamed(objectName).length === 0 || !dialog.enabled } }
    }

    function messagePopup() {
        win.createDialog({ dialogTitle: "Внимание", dialogText: "Удалить?", isCancelBtnVisible: true }, function () {})
        var popup = popupOf(win)
        verify(popup !== null)
        tryCompare(popup, "opened", true)
        return { item: popup.contentItem.parent, gone: function () { return popupOf(win) === null } }
    }

    readonly property var tops: ({
        "settings menu": { role: "dash", open: function () { return settingsPage() } },
        "dash CAN 1 filters page": { role: "dash", open: function () {
            return settingsPage({ page: "canInputMessagesDialog", props: { parentDev: OkiroEnums.Device_oKiro7 } })
        } },
        "module CAN transmit page": { role: "pdm", open: function () {
            return settingsPage({ page: "canOutputMessagesDialog", props: { parentDev: OkiroEnums.Device_oZor12 } })
        } },
        "module settings menu": { role: "pdm", open: function () { return settingsPage() } },
        "trip dialog": { role: "dash", open: function () {
            return frame("tripConfigDialog", function () { win.showTripConfigDialog() })
        } },
        "brightness dialog": { role: "dash", open: function () {
            return frame("lightPwmDialog", function () { clickItem(menu.brightnessButton) })
        } },
        "mode dialog": { role: "dash", open: function () {
            return frame("modeMenu", function () { win.modeMenuShow() })
        } },
        "message pop-up": { role: "dash", open: messagePopup }
    })

    function isWithin(item, ancestor) {
        for (var it = item; it; it = it.parent) {
            if (it === ancestor)
                return true
        }
        return false
    }

    function isShownControl(item) {
        return item !== null && item.visible && item.enabled && item.activeFocusOnTab && item.width > 0
    }

    // The window with the device of `role` connected and a top opened.
    function openTop(key) {
        var top = tops[key]
        AppSettings.lastDeviceIdSelected = top.role === "pdm" ? OkiroEnums.Device_oZor12 : OkiroEnums.Device_oKiro7
        openWindow()
        var device = connectDevice(top.role)
        watchMainMenu()
        var opened = top.open()
        sentSoFar(device)
        device.clearReceived()
        menuClicks = []
        return { device: device, top: opened }
    }

    // The keyboard's mark stands around the focused control, as far as
    // the window shows it (from the next frame on: it follows a list that
    // scrolls).
    function checkMark(control, where) {
        var mark = findChild(win, "keyboardFocusMark")
        verify(mark !== null)
        tryVerify(function () {
            var rect = control.mapToItem(null, 0, 0, control.width, control.height)
            var right = Math.min(rect.x + rect.width, win.width)
            var bottom = Math.min(rect.y + rect.height, win.height)
            return mark.visible && mark.x <= Math.max(0, rect.x) && mark.y <= Math.max(0, rect.y)
                   && mark.x + mark.width >= right && mark.y + mark.height >= bottom
        }, 5000, "the mark surrounds " + where)
    }

    // Tab or Shift+Tab until the walk comes back to where it began.
    function walk(top, key) {
        var seen = []
        for (var n = 1; n <= 300; ++n) {
            if (key === Qt.Key_Backtab)
                keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            else
                keyClick(Qt.Key_Tab)
            var focus = win.activeFocusItem
            var where = (key === Qt.Key_Tab ? "Tab ×" : "Shift+Tab ×") + n
            verify(isWithin(focus, top.item), where + ": the focus stays on top, not on " + focus)
            // A top without controls keeps the focus itself.
            if (focus === top.item && !top.item.activeFocusOnTab) {
                if (n > 2)
                    return
                continue
            }
            verify(isShownControl(focus), where + ": a shown control has the focus, not " + focus)
            checkMark(focus, where)
            if (seen.indexOf(focus) >= 0) {
                compare(focus, seen[0], where + ": the walk wraps to where it began")
                return
            }
            seen.push(focus)
        }
        fail("the walk wraps")
    }

    // Whatever puts the focus under the top, the next key brings it back:
    // Space and Return press nothing beneath, Tab walks the top.
    function keysFromBeneath(top) {
        menu.listButton.forceActiveFocus()
        keyClick(Qt.Key_Space)
        verify(isWithin(win.activeFocusItem, top.item), "Space: the focus went back to the top")
        menu.logsButton.forceActiveFocus()
        keyClick(Qt.Key_Return)
        verify(isWithin(win.activeFocusItem, top.item), "Return: the focus went back to the top")
        menu.listButton.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(isWithin(win.activeFocusItem, top.item), "Tab: the focus went back to the top")
    }

    function test_keyboardStaysOnTop_data() {
        var rows = []
        for (var key in tops)
            rows.push({ tag: key, top: key })
        return rows
    }
    function test_keyboardStaysOnTop(data) {
        var opened = openTop(data.top)
        var top = opened.top
        walk(top, Qt.Key_Tab)
        walk(top, Qt.Key_Backtab)
        keysFromBeneath(top)
        compare(menuClicks, [], "no main-menu button was pressed")
        compare(sentSoFar(opened.device), [], "nothing was sent")
        // From a control of the top's.
        keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Escape)
        tryVerify(top.gone, 5000, "Escape closes the top")
    }

    // The window with nothing over it keeps Qt's own walk: the main menu
    // can be reached by Tab and pressed by Space.
    function test_bareWindowKeepsItsMenu() {
        AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
        openWindow()
        watchMainMenu()
        menu.settingsButton.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        tryVerify(function () { return stackOf() !== null })
        compare(menuClicks.filter(function (c) { return c === "settingsButton" }).length, 1)
    }
}
