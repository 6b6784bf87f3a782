import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// Whatever is on top holds the keyboard, in the program's own window with a
// device connected: a page or dialog, an overlay inside a page (the log
// files' name prompt, the CAN value pop-up), or the main window itself when
// nothing is open. Tab and Shift+Tab walk its own controls only and wrap,
// the control reached is marked where it shows, every control a click
// operates is among them, no key reaches what lies under it, nothing goes to
// the device, and Escape closes it whatever has the focus within it.
RealWindowCase {
    id: testCase
    name: "KeyboardOwner"

    readonly property string fileDialogUrl: "qrc:/OKIRO/qml/myComponents/DesktopFileDialog.qml"

    function initTestCase() {
        // The device strip waits above the top edge unless a test pulls it.
        AppSettings.deviceSelectorStartupShowCount = 50
        harness.redirect(fileDialogUrl, "qrc:/harness/qml/FileDialogStandIn.qml")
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
            return stack.currentItem !== null && stack.currentItem.objectName === (name.objectName || name.page)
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

    // Nothing open: the window's own controls, the main menu and the dash's
    // screen (or the module's).
    function mainWindow() {
        return { item: win.contentItem, gone: null, beneath: [] }
    }

    // The log files dialog with the dash's two logs, and the name prompt of
    // the first one open over it. Under it: the dialog's own buttons.
    function namePrompt(device) {
        device.setLogList(new Uint8Array([50, 0, 0, 0, 0, 16, 14, 0, 0, 80, 0, 1, 0, 0, 16, 15, 0, 0]).buffer)
        var logs = frame("logsBasicDialog", function () { clickItem(menu.logsButton) })
        var tiles = findChild(logs.item, "remoteListView")
        tryVerify(function () { return tiles.count === 2 && tiles.itemAtIndex(0) !== null }, 10000)
        clickItem(findChild(tiles.itemAtIndex(0), "remoteTileButton"))
        var prompt = findChild(logs.item, "saveLogDialog")
        verify(prompt.visible)
        return {
            item: prompt, holder: logs.item,
            gone: function () { return !prompt.visible && !logs.gone() },
            beneath: [findChild(logs.item, "settingsButton"), findChild(logs.item, "removeButton")]
        }
    }

    // The sensor data sources page with the CAN value pop-up of its first
    // sensor over the list; the page's header stays beside it (its Back
    // closes the pop-up). Under it: the first sensor's source box.
    function canValuePopup() {
        var page = settingsPage({ page: "allSensorsConfigDialog", objectName: "sensorsInputsConfigDialog", props: {} }).item
        var model = findChild(page, "sensorsListModel")
        var sensorId = model.get(0).idd
        var popup = findChild(page, "customCanPopup")
        var list = findChild(page, "sensorsList")
        list.positionViewAtBeginning()
        var sourceBox = findChild(list.itemAtIndex(0), "channelTypeComboBox")
        verify(sourceBox !== null)
        var before = sourceBox.currentIndex
        page.prepareCustomCanPopup(sensorId)
        tryVerify(function () { return popup.isActive && popup.x === 0 }, 5000)
        return {
            item: popup, others: [page.header], holder: page,
            gone: function () { return !popup.isActive && stackOf() !== null && stackOf().currentItem === page },
            beneath: [sourceBox],
            unchanged: function () { return sourceBox.currentIndex === before }
        }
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
        "message pop-up": { role: "dash", open: messagePopup },
        "dash main window": { role: "dash", open: mainWindow },
        "module main window": { role: "pdm", open: mainWindow },
        "log files name prompt": { role: "dash", open: namePrompt },
        "CAN value pop-up": { role: "dash", open: canValuePopup }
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
        var opened = top.open(device)
        opened.items = [opened.item].concat(opened.others || [])
        sentSoFar(device)
        device.clearReceived()
        menuClicks = []
        return { device: device, top: opened }
    }

    function isOnTop(item, top) {
        return top.items.some(function (part) { return isWithin(item, part) })
    }

    // The keyboard's mark stands around the focused control and sits on
    // it: no larger than it by more than the mark's own line, as far as the
    // window shows it (from the next frame on: it follows a list that
    // scrolls).
    function checkMark(control, where) {
        var mark = findChild(win, "keyboardFocusMark")
        verify(mark !== null)
        tryVerify(function () {
            var rect = control.mapToItem(null, 0, 0, control.width, control.height)
            var left = Math.max(0, rect.x)
            var top = Math.max(0, rect.y)
            var right = Math.min(rect.x + rect.width, win.width)
            var bottom = Math.min(rect.y + rect.height, win.height)
            var slack = mark.lineWidth + 1
            return mark.visible && mark.x <= left && mark.y <= top
                   && mark.x + mark.width >= right && mark.y + mark.height >= bottom
                   && mark.x >= left - slack && mark.y >= top - slack
                   && mark.x + mark.width <= right + slack && mark.y + mark.height <= bottom + slack
        }, 5000, "the mark sits on " + where)
    }

    // The parts a click operates that need not be Tab stops, and why.
    readonly property var clickOnly: ({
        // Backdrops: Escape closes what a click on them closes.
        "overlayArea": true, "backdropArea": true, "outsideArea": true, "maskArea": true,
        // Takes the focus from a field, as Tab does.
        "panelArea": true
    })
    // Rows that open nothing: a click on them only shows the press.
    readonly property var pressOnlyRows: ["rowMouseArea", "rowButton", "inputRow"]

    function isClickOnly(target) {
        if (clickOnly[target.objectName] === true)
            return true
        return !target.activeFocusOnTab && pressOnlyRows.some(function (name) {
            return target.objectName.indexOf(name) === 0
        })
    }

    // Every part of the top that a click operates is one of the stops the
    // walk reached, or lies in one.
    function checkClickTargetsReached(top, stops) {
        var fence = findChild(win, "keyboardFocusMark").fence
        top.items.forEach(function (part) {
            harness.clickTargets(part).forEach(function (target) {
                if (!fence.reachesPointer(target) || isClickOnly(target))
                    return
                var reached = stops.some(function (stop) { return isWithin(target, stop) || isWithin(stop, target) })
                verify(reached, "Tab reaches " + target + " '" + target.objectName + "'")
            })
        })
    }

    // Tab or Shift+Tab until the walk comes back to where it began; the
    // controls reached, in order.
    function walk(top, key) {
        var seen = []
        for (var n = 1; n <= 300; ++n) {
            if (key === Qt.Key_Backtab)
                keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            else
                keyClick(Qt.Key_Tab)
            var focus = win.activeFocusItem
            var where = (key === Qt.Key_Tab ? "Tab ×" : "Shift+Tab ×") + n
            verify(isOnTop(focus, top), where + ": the focus stays on top, not on " + focus + " '"
                   + (focus ? focus.objectName : "") + "'")
            // A top without controls keeps the focus itself.
            if (focus === top.item && !top.item.activeFocusOnTab) {
                if (n > 2)
                    return seen
                continue
            }
            verify(isShownControl(focus), where + ": a shown control has the focus, not " + focus)
            checkMark(focus, where)
            if (seen.indexOf(focus) >= 0) {
                compare(focus, seen[0], where + ": the walk wraps to where it began")
                return seen
            }
            seen.push(focus)
        }
        fail("the walk wraps")
    }

    // Whatever puts the focus under the top, the next key brings it back:
    // Space and Return press nothing beneath, Tab walks the top. Beneath
    // lie the main menu and, under an overlay inside a page, the page's own
    // controls, where the keys that would choose in a box change nothing.
    function keysFromBeneath(top) {
        var holds = function (what) {
            var focus = win.activeFocusItem
            verify(isOnTop(focus, top) || focus === top.holder, what + ": the focus went back to the top, not to "
                   + focus + " '" + (focus ? focus.objectName : "") + "'")
        }
        var beneath = top.beneath !== undefined ? top.beneath : []
        if (top.item !== win.contentItem)
            beneath = beneath.concat([menu.listButton, menu.logsButton])
        beneath.forEach(function (item) {
            verify(item !== null)
            var name = "from " + item.objectName
            ;[["Space", Qt.Key_Space], ["Up", Qt.Key_Up], ["Return", Qt.Key_Return]].forEach(function (key) {
                item.forceActiveFocus()
                keyClick(key[1])
                holds(name + ", " + key[0])
            })
            item.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(isOnTop(win.activeFocusItem, top), name + ", Tab: the walk goes on on top")
            if (!top.unchanged)
                return
            // What chose a row in a box the overlay covers.
            item.forceActiveFocus()
            keyClick(Qt.Key_Space)
            for (var up = 0; up < 3; ++up)
                keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Return)
            verify(top.unchanged(), name + ": nothing beneath changed")
        })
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
        var stops = walk(top, Qt.Key_Tab)
        verify(stops.length > 0, "the top has controls")
        checkClickTargetsReached(top, stops)
        var back = walk(top, Qt.Key_Backtab)
        // (A long list makes its rows anew as it scrolls: the controls are
        // compared by name.)
        var names = function (list) { return list.map(function (item) { return item.objectName }).sort() }
        compare(names(back), names(stops), "Shift+Tab walks the same controls")
        keysFromBeneath(top)
        compare(menuClicks, [], "no main-menu button was pressed")
        compare(sentSoFar(opened.device), [], "nothing was sent")
        if (top.gone === null)
            return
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
