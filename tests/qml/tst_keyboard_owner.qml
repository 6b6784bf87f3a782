import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"
import "qrc:/harness/qml/LogicWordingCases.js" as Cases

// Whatever is on top holds the keyboard, in the program's own window with a
// device connected: a page or dialog, an overlay inside a page (the log
// files' name prompt, the CAN value pop-up, a side panel with the page's
// header beside it), or the main window itself when nothing is open. Tab and
// Shift+Tab walk its own controls only and wrap, the control reached is
// marked where it shows, every control a click operates is among them, no
// key reaches what lies under it, nothing goes to the device, and Escape
// closes it whatever has the focus within it.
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

    // ---- the side panels of the CAN pages ----

    function canBlockOf(role) {
        return role === "pdm" ? DevSettings.pdm.customCan : DevSettings.dash.extra.customCan
    }

    // The first row of every CAN page with a side panel in use: received
    // message 0 (which analog input 0 of the module, named, reads) and data
    // item 0 of sent message 0.
    function useFirstCanRows(role) {
        var block = canBlockOf(role)
        var received = block.canInMessages[0]
        received.isMessageEnabled = true
        received.isIdExtended = false
        received.canId = 0x200
        if (role === "pdm") {
            var input = block.canAnalogInputs[0]
            input.inputName = "Давление"
            input.isInputEnabled = true
            input.canInMessageIndex = 0
        }
        var sent = block.canOutMessages[0]
        sent.isMessageEnabled = true
        sent.frameSize = 8
        var item = sent.userData[0]
        item.inChannelType = role === "pdm" ? OkiroEnums.ChannelType_Tic124LogicInput
                                            : OkiroEnums.ChannelType_oKiroCanSensorsData
        item.inChannel = role === "pdm" ? 0 : OkiroEnums.EngineRpm_index
        item.dataSize = 8
        item.dataValueMultiplier = 1
        item.dataValueDivider = 1
    }

    // The CAN page `pageName` of the device of `role`, with changes to apply,
    // and the side panel of its first row opened by Space on the row's
    // settings button. The page's header stays beside the panel ("<" closes
    // the panel, "Применить" applies). Under it: the row's controls named
    // `beneath`.
    function canSidePanel(role, pageName, listName, beneath) {
        useFirstCanRows(role)
        var props = { parentDev: role === "pdm" ? OkiroEnums.Device_oZor12 : OkiroEnums.Device_oKiro7 }
        if (pageName === "canOutputDataDialog")
            props.parentMessage = 0
        var page = settingsPage({ page: pageName, props: props }).item
        var list = findChild(page, listName)
        tryVerify(function () { return list.itemAtIndex(0) !== null })
        var row = list.itemAtIndex(0)
        var opener = findChild(row, "configBtn")
        tryVerify(function () { return opener.visible && opener.enabled }, 5000, "the row's settings button")
        page.markChanged()
        tryVerify(function () { return page.applyButtonRight.visible })
        var panel = page.settingsPopUp
        opener.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        tryVerify(function () { return panel.isActive && panel.openness === 1 }, 5000, "the panel opens")
        var block = canBlockOf(role)
        var state = function () {
            return JSON.stringify([block.canInMessages[0].canId, block.canInMessages[0].isMessageEnabled,
                                   block.canOutMessages[0].userData[0].inChannelType,
                                   role === "pdm" ? block.canAnalogInputs[0].inputName : ""])
        }
        var before = state()
        return {
            item: panel, others: [page.header], holder: page, page: page, opener: opener,
            gone: function () { return !panel.isActive && stackOf() !== null && stackOf().currentItem === page },
            beneath: beneath.map(function (name) { return findChild(row, name) }),
            unchanged: function () { return state() === before }
        }
    }

    // The sensor data sources page with the calibration panel of its first
    // sensor open beside the list, as the row's settings button opens it
    // for an analog input. Under it: the sensor's source box.
    function calibrationPanel() {
        var page = settingsPage({ page: "allSensorsConfigDialog", objectName: "sensorsInputsConfigDialog", props: {} }).item
        var list = findChild(page, "sensorsList")
        list.positionViewAtBeginning()
        var sourceBox = findChild(list.itemAtIndex(0), "channelTypeComboBox")
        var before = sourceBox.currentIndex
        var panel = findChild(page, "adcInputSettingsPopUp")
        page.customBackButtonFunction = true
        panel.show(findChild(page, "sensorsListModel").get(0).idd, 0,
                   [{ imgSrc: "", title: "Т1", isCustomAnalog: false, tableId: 0, aidd: 0 }])
        tryVerify(function () { return panel.openness === 1 }, 5000)
        return {
            item: panel, others: [page.header], holder: page,
            gone: function () { return !panel.isActive && stackOf() !== null && stackOf().currentItem === page },
            beneath: [sourceBox],
            unchanged: function () { return sourceBox.currentIndex === before }
        }
    }

    // The user analog sensors page with the raw readings of the dash's
    // inputs open by the header's button, answered: the panel's shade
    // covers the header too. Under it: the header's Back.
    function rawReadingsPanel(device) {
        var page = settingsPage({ page: "customAnalogSensors", objectName: "customAnalogSensorsDialog", props: {} }).item
        var panel = findChild(page, "settingsPopUp")
        clickItem(page.extraButtonRight)
        tryVerify(function () { return panel.isActive && panel.openness === 1 }, 5000)
        // Six 16-bit readings and five 32-bit ones.
        device.sendData(OkiroEnums.OkiroAdcRawData_MessageType, 0, new Uint8Array(32).buffer)
        tryCompare(panel, "isWaiting", false)
        // The panel is as high as the page: the header's Back beside it
        // takes its clicks, and Tab, as the header of a page whose panel
        // lies below it.
        return {
            item: panel, others: [page.header], holder: page,
            gone: function () { return !panel.isActive && stackOf() !== null && stackOf().currentItem === page },
            beneath: [page.extraButtonRight]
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
            var opened = frame("tripConfigDialog", function () { win.showTripConfigDialog() })
            // A second after it opens the dialog asks the dash for its meters,
            // with the busy display over it until the answer: the keys are
            // tried on the dialog once that is over.
            tryVerify(function () { return opened.item.isValueShown }, 10000, "the meters came")
            tryCompare(win, "isBusyOnScreen", false, 10000)
            return opened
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
        "CAN value pop-up": { role: "dash", open: canValuePopup },
        "sensor calibration panel": { role: "dash", open: calibrationPanel },
        "analog readings panel": { role: "dash", open: rawReadingsPanel },
        "dash CAN received-message pop-up": { role: "dash", open: function () {
            return canSidePanel("dash", "canInputMessagesDialog", "listOfMessages", ["canMessageIdTypeCombo"])
        } },
        "module CAN received-message pop-up": { role: "pdm", open: function () {
            return canSidePanel("pdm", "canInputMessagesDialog", "listOfMessages", ["canMessageIdTypeCombo"])
        } },
        "module CAN analog input editor": { role: "pdm", open: function () {
            return canSidePanel("pdm", "canAnalogInputsDialog", "listOfMessages", ["nameField", "canMessageIdCombo"])
        } },
        "dash CAN data item editor": { role: "dash", open: function () {
            return canSidePanel("dash", "canOutputDataDialog", "listOfData", ["deleteBtn"])
        } },
        "module CAN data item editor": { role: "pdm", open: function () {
            return canSidePanel("pdm", "canOutputDataDialog", "listOfData", ["deleteBtn"])
        } },
        // Pages whose parts only the mouse reached, or whose rows took Tab
        // and did nothing.
        "log files dialog": { role: "dash", open: function (device) {
            device.setLogList(new Uint8Array([50, 0, 0, 0, 0, 16, 14, 0, 0]).buffer)
            var logs = frame("logsBasicDialog", function () { clickItem(menu.logsButton) })
            var tiles = findChild(logs.item, "remoteListView")
            tryVerify(function () { return tiles.count === 1 && tiles.itemAtIndex(0) !== null }, 10000)
            return logs
        } },
        "shift light dialog": { role: "dash", open: function () {
            return frame("warningDialog", function () { win.showRpmWarningDialog() })
        } },
        "logging settings": { role: "dash", open: function () {
            return frame("logsSettingsDialog", function () { win.showLogsSettingsDialog() })
        } },
        "GPS module page": { role: "dash", open: function () {
            return settingsPage({ page: "gpsModuleSettings", objectName: "gpsModuleSettingsDialog", props: {} })
        } },
        "ECU list": { role: "dash", noStops: ["rowButton"], open: function () {
            return settingsPage({ page: "listOfSensorsByInputSource", objectName: "setWarningsListDialog",
                                  props: { setEcu: true } })
        } },
        "expansion module": { role: "dash", noStops: ["inputRow"], open: function () {
            return settingsPage({ page: "moduleDigitalInputsDialog", props: {} })
        } },
        "module keypads": { role: "pdm", open: function () {
            return settingsPage({ page: "keypadSettinsDialog", objectName: "keypadSettingsDialog",
                                  props: { parentDev: OkiroEnums.Device_oZor12 } })
        } },
        "module global functions": { role: "pdm", open: function () {
            return settingsPage({ page: "globalFunctionsAndCountersDialog", props: {} })
        } },
        "module output page": { role: "pdm", open: function () {
            return settingsPage({ page: "pdmOutputSettingsDialog", props: { currOutput: 2 } })
        } }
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
        opened.noStops = top.noStops || []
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
        "panelArea": true,
        // A shift-light marker dragged by the mouse: its stage's spin box
        // sets the same start.
        "markerArea": true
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
        // A control of the page's own that the overlay covers may keep the
        // focus, unmarked; anything else under the top gives it back.
        var holds = function (what, from) {
            var focus = win.activeFocusItem
            var keptCovered = focus === from && isWithin(from, top.holder || top.item)
                              && !findChild(win, "keyboardFocusMark").visible
            verify(isOnTop(focus, top) || focus === top.holder || keptCovered,
                   what + ": the focus went back to the top, not to " + focus + " '" + (focus ? focus.objectName : "")
                   + "'")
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
                holds(name + ", " + key[0], item)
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
        // Rows that open nothing take no Tab.
        stops.forEach(function (stop) {
            verify(!top.noStops.some(function (name) { return stop.objectName.indexOf(name) === 0 }),
                   stop.objectName + " is no stop: it does nothing")
        })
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

    // ---- a side panel by the keyboard ----

    // (Each page once, both devices' Apply among them: the dash's and the
    // module's pages are the same.)
    function test_sidePanelByKeys_data() {
        return ["dash CAN received-message pop-up", "module CAN analog input editor",
                "module CAN data item editor"].map(function (key) { return { tag: key, top: key } })
    }
    // Opened by Space on its row's button, the panel takes the next Tab;
    // Escape closes it and hands the focus and the mark back to the button.
    // The header's "Применить" by Space applies as a click does: the device
    // reads the same.
    function test_sidePanelByKeys(data) {
        var opened = openTop(data.top)
        var top = opened.top
        var panel = top.item
        keyClick(Qt.Key_Tab)
        verify(isWithin(win.activeFocusItem, panel), "the next Tab goes into the panel, not to "
               + win.activeFocusItem + " '" + win.activeFocusItem.objectName + "'")
        checkMark(win.activeFocusItem, "the panel's first control")
        keyClick(Qt.Key_Escape)
        tryVerify(top.gone, 5000, "Escape closes the panel")
        tryVerify(function () { return markOn(top.opener) }, 5000, "the button has the focus and the mark back")
        checkMark(top.opener, "the row's settings button")

        var apply = top.page.applyButtonRight
        var onDash = data.top.indexOf("dash ") === 0
        var applied = function (act) {
            top.page.markChanged()
            tryVerify(function () { return apply.visible })
            if (!panel.isActive) {
                top.opener.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Space)
            }
            tryVerify(function () { return panel.isActive && panel.openness === 1 }, 5000, "the panel is open")
            var device = opened.device
            device.clearReceived()
            act()
            tryVerify(function () { return !apply.visible }, 5000, "the changes went")
            // The settings reach the device a while after the button hides,
            // and on the dash a sync check follows them: on a loaded machine
            // that can take longer than any quiet spell, so they are waited
            // for by kind.
            tryVerify(function () {
                var kinds = sentSoFar(device)
                return kinds.length > 0 && (!onDash || kinds[kinds.length - 1].indexOf(
                    OkiroEnums.CommandMessage + "/" + OkiroEnums.CheckSettingsSync + "/") === 0)
            }, 20000, "the device got the settings")
            // Each message's kind and what it carries (the settings check's
            // parameter tells the time it was sent).
            var sent = []
            device.received.forEach(function (message, i) {
                if (message.action === OkiroEnums.CommandMessage && message.type === OkiroEnums.KeepOnline)
                    return
                var bytes = message.payloadSize > 0 ? device.receivedData(i) : null
                if (bytes !== null && bytes.byteLength === 0)
                    bytes = device.receivedPayload(i)
                sent.push([message.action, message.type,
                           message.action === OkiroEnums.CommandMessage ? "" : message.parameter,
                           bytes !== null ? Array.from(new Uint8Array(bytes)).join(",") : ""].join("/"))
            })
            return sent
        }
        var byKey = applied(function () {
            tabTo(apply, "Применить")
            keyClick(Qt.Key_Space)
        })
        verify(panel.isActive, "the panel stays open")
        var byClick = applied(function () { mouseClick(apply) })
        verify(byClick.length > 0, "a click on Применить sends the settings")
        compare(byKey, byClick, "Space sends what a click sends")
    }

    // Chosen by Space, Up and Return, the frame size is stored, and its box
    // keeps the focus and the mark although the position list below it is
    // refilled; the next Tab goes on to the control after it.
    function test_frameSizeByKeys_data() {
        return [
            { tag: "dash", top: "dash CAN received-message pop-up", role: "dash" },
            { tag: "module", top: "module CAN received-message pop-up", role: "pdm" }
        ]
    }
    function test_frameSizeByKeys(data) {
        var opened = openTop(data.top)
        var box = findChild(opened.top.item, "frameSizeCombo")
        tabTo(box, "Размер кадра")
        var fence = findChild(win, "keyboardFocusMark").fence
        var stops = fence.tabStops(fence.keyboardOwner())
        var next = stops[(stops.indexOf(box) + 1) % stops.length]
        var before = box.currentIndex
        verify(before > 0)
        keyClick(Qt.Key_Space)
        tryCompare(box.popup, "opened", true)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Return)
        tryCompare(box.popup, "visible", false)
        compare(box.currentIndex, before - 1)
        compare(canBlockOf(data.role).canInMessages[0].frameSize, before)
        tryVerify(function () { return markOn(box) }, 5000, "the box keeps the focus and the mark")
        checkMark(box, "Размер кадра")
        keyClick(Qt.Key_Tab)
        compare(win.activeFocusItem, next, "Tab goes on from the box to " + next.objectName)
    }

    // ---- the settings menus, walked by the keyboard ----

    readonly property var openingStops: ["rowMouseArea", "arrowArea", "canPageButton0", "canPageButton1",
                                         "canInputButton0", "canInputButton1", "canInputButton2"]

    function captionOf(control) {
        for (var it = control; it; it = it.parent) {
            if (it.caption !== undefined)
                return it.caption
        }
        return ""
    }

    function fileDialog() {
        return findChild(win, "importExportFileDialog")
    }

    // What the window shows over the menu now.
    function shownOver(stack) {
        var dialog = fileDialog()
        // The dialogs open on the window (the settings stack is none).
        var dialogs = 0
        for (var i = 0; i < win.contentItem.children.length; ++i) {
            var child = win.contentItem.children[i]
            if (typeof child.destroyBasicDialog === "function" || typeof child.hideThisDialog === "function")
                ++dialogs
        }
        return {
            depth: stack.depth,
            children: dialogs,
            popup: popupOf(win) !== null,
            files: dialog !== null && dialog.visible
        }
    }

    // Closes what the row opened: Escape, or the file dialog's Cancel.
    function closeOpened(stack, before, name) {
        var dialog = fileDialog()
        if (dialog !== null && dialog.visible)
            dialog.reject()
        else
            keyClick(Qt.Key_Escape)
        tryVerify(function () {
            var now = shownOver(stack)
            return now.depth === before.depth && now.children === before.children && !now.popup && !now.files
        }, 5000, "what " + name + " opened closed: " + JSON.stringify(shownOver(stack)) + " after "
           + JSON.stringify(before))
    }

    function test_menuRowsOpenTheirPages_data() {
        return [
            { tag: "dash, Space", device: OkiroEnums.Device_oKiro7, key: Qt.Key_Space },
            { tag: "dash, Return", device: OkiroEnums.Device_oKiro7, key: Qt.Key_Return },
            { tag: "module, Space", device: OkiroEnums.Device_oZor12, key: Qt.Key_Space },
            { tag: "module, Return", device: OkiroEnums.Device_oZor12, key: Qt.Key_Return }
        ]
    }
    // Every row of the settings menu that opens a page (or a dialog, a
    // question, the file dialog) is reached by Tab and opens it by the key;
    // closed again, it has the focus and the mark back, and the walk goes on.
    function test_menuRowsOpenTheirPages(data) {
        AppSettings.lastDeviceIdSelected = data.device
        openWindow()
        var menuPage = settingsPage().item
        var stack = stackOf()
        var opened = []
        for (var n = 1; n <= 120; ++n) {
            keyClick(Qt.Key_Tab)
            var control = win.activeFocusItem
            verify(isWithin(control, menuPage), "Tab ×" + n + " stays in the menu")
            var name = control.objectName + " " + captionOf(control)
            if (opened.indexOf(name) >= 0)
                break
            if (openingStops.indexOf(control.objectName) < 0)
                continue
            var before = shownOver(stack)
            keyClick(data.key)
            tryVerify(function () {
                var now = shownOver(stack)
                return now.depth > before.depth || now.children > before.children || now.popup || now.files
            }, 5000, name + " opens something")
            // Whatever opened in the window, the menu under it takes no key
            // (the file dialog is a window of the system's).
            verify(!isWithin(win.activeFocusItem, menuPage) || stack.depth > before.depth || shownOver(stack).files,
                   name + ": the focus left the menu")
            tryVerify(function () {
                return !stack.busy && stack.currentItem.opacity === 1
                       && (stack.depth === before.depth || stack.currentItem !== menuPage)
            }, 10000, name + ": the page is up")
            closeOpened(stack, before, name)
            tryVerify(function () { return win.activeFocusItem === control }, 5000, name + " has the focus back")
            checkMark(control, name)
            opened.push(name)
        }
        // The dash: 14 stops that open pages (the ECU list by the row's
        // caption and by its arrow; the GPS module is off), the two CAN 1
        // receive pages, the reset question and the two file rows. The
        // module: 10 rows of pages and dialogs (the master switch's
        // condition, the password), its three CAN receive pages, the reset
        // question and its two file rows.
        var expected = data.device === OkiroEnums.Device_oKiro7 ? 19 : 16
        compare(opened.length, expected, opened.join(", "))
    }

    // The menu's row stop that `caption` names (the row itself, or its
    // control named `name`), null while the menu has none or more than one
    // (its rows being made anew).
    function rowStopNow(caption, name) {
        var fence = findChild(win, "keyboardFocusMark").fence
        var rows = fence.tabStops(fence.keyboardOwner()).filter(function (stop) {
            return stop.objectName === (name || "rowMouseArea") && captionOf(stop) === caption
        })
        return rows.length === 1 ? rows[0] : null
    }

    function rowStop(caption, name) {
        var row = null
        tryVerify(function () { row = rowStopNow(caption, name); return row !== null }, 5000, caption)
        return row
    }

    // Waits until the dash has read nothing but keep-alives, and the busy
    // display (over the window while the dash's settings come, or until the
    // dash answers a command) has neither come nor gone, for 1.5 s, and is
    // gone (at most 15 s): a loaded machine may take longer than that to
    // read the answer.
    function dashSettled(device) {
        var state = function () {
            return [device.received.length - device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.KeepOnline),
                    win.isBusyOnScreen].join()
        }
        var seen = state()
        var since = Date.now()
        var start = since
        while ((win.isBusyOnScreen || Date.now() - since < 1500) && Date.now() - start < 15000) {
            wait(50)
            if (state() !== seen) {
                seen = state()
                since = Date.now()
            }
        }
        verify(!win.isBusyOnScreen, "the exchange with the dash is over")
    }

    function fileUrl(path) {
        return "file://" + path.split("/").map(encodeURIComponent).join("/")
    }

    // The dash menu rebuilds its rows once a settings file is taken over and
    // once the settings are reset, and its "ПРИМЕНИТЬ" hides once applied.
    // By the keyboard: the message, or the question's OK, closes on its first
    // key, and the focus comes back with the mark to the row that opened it,
    // made anew, or, for the button gone, to the menu's control nearest to
    // it; Tab goes on from there. The reset row made anew is no place the
    // focus falls on by itself (a Space there would ask for another reset):
    // the focus goes to the control nearest to it. Return and Space close a
    // message alike, on their press.
    function test_menuKeepsTheFocus_data() {
        var rows = []
        ;["import", "reset", "apply"].forEach(function (act) {
            ;[["Return", Qt.Key_Return], ["Space", Qt.Key_Space]].forEach(function (key) {
                rows.push({ tag: act + ", " + key[0], act: act, key: key[1] })
            })
        })
        return rows
    }
    function test_menuKeepsTheFocus(data) {
        AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
        openWindow()
        var folder = harness.makeFolder("настройки")
        if (data.act === "import") {
            kernel.exportFile(folder + "/dash.okiro7", OkiroEnums.Device_oKiro7, OkiroEnums.Settings_FileType)
            openedNamed("infoDialog").forEach(function (message) { message.destroy() })
            tryVerify(function () { return openedNamed("infoDialog").length === 0 })
        }
        var device = connectDevice("dash")
        var menuPage = settingsPage().item
        var caption = { "import": "Загрузить настройки oKiro из файла", "reset": "Сбросить настройки oKiro",
                        "apply": "" }[data.act]
        var opener
        if (data.act === "apply") {
            // The rows stand once the connection's exchanges are over.
            dashSettled(device)
            var language = rowStop("Язык", "itemCombo")
            tabTo(language, "the language box")
            keyClick(Qt.Key_Space)
            tryCompare(language.popup, "opened", true)
            keyClick(language.currentIndex === 0 ? Qt.Key_Down : Qt.Key_Up)
            keyClick(Qt.Key_Return)
            tryCompare(language.popup, "visible", false)
            tryVerify(function () { return menuPage.applyButtonRight.visible })
            opener = menuPage.applyButtonRight
            tabTo(opener, "ПРИМЕНИТЬ")
            device.clearReceived()
            keyClick(data.key)
            tryVerify(function () { return !menuPage.applyButtonRight.visible }, 5000, "applied")
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData) > 0
            }, 10000, "the dash got the settings")
        } else {
            opener = rowStop(caption)
            tabTo(opener, caption)
            keyClick(Qt.Key_Space)
            if (data.act === "import") {
                var files = fileDialog()
                tryVerify(function () { return files !== null && files.visible }, 5000, "the file dialog opens")
                files.accept(fileUrl(folder + "/dash.okiro7"))
                var message = null
                tryVerify(function () {
                    message = openedNamed("infoDialog").filter(function (dialog) {
                        return dialog.infoMessageText === "Настройки oKiro 7 загружены"
                    })[0] || null
                    return message !== null && message.opacity === 1
                }, 5000, "the message shows")
                // The dash takes the file's settings meanwhile, under the
                // busy display, which comes over the message until its
                // answer.
                dashSettled(device)
                verify(openedNamed("infoDialog").indexOf(message) >= 0, "the message stays")
                // Closed on the key's press, whichever key, as a user's key
                // stays down a moment before it is let go.
                keyPress(data.key)
                tryVerify(function () { return openedNamed("infoDialog").indexOf(message) < 0 || message.isClosing },
                          5000, "the first key's press closes the message")
                keyRelease(data.key)
                tryVerify(function () { return openedNamed("infoDialog").indexOf(message) < 0 }, 5000,
                          "the first key closes the message")
            } else {
                var question = null
                tryVerify(function () { question = popupOf(win); return question !== null && question.opened },
                          5000, "the question opens")
                var ok = findChild(question, "okBtn")
                tabTo(ok, "OK")
                keyPress(data.key)
                tryVerify(function () { return popupOf(win) === null }, 5000, "OK closes the question on the key's press")
                keyRelease(data.key)
            }
        }
        // The menu may make its rows anew more than once as the dash
        // answers; the focus follows each time. Once the exchange with the
        // dash is over, the rows stand, and Tab is taken from the one that
        // has the focus.
        dashSettled(device)
        var backToRow = data.act === "import"
        tryVerify(function () {
            var focus = win.activeFocusItem
            return focus !== null && isWithin(focus, menuPage) && isShownControl(focus) && markOn(focus)
                    && (backToRow ? focus === rowStopNow(caption) : !focus.erases)
        }, 5000, "a control of the menu has the focus and the mark, the row in its place if any, not "
                 + win.activeFocusItem)
        var control = win.activeFocusItem
        if (caption !== "")
            verify(control !== opener, "the row was made anew")
        checkMark(control, "the control in its place")
        keyClick(Qt.Key_Tab)
        verify(isWithin(win.activeFocusItem, menuPage) && isShownControl(win.activeFocusItem)
               && win.activeFocusItem !== control, "Tab goes on in the menu")
    }

    // ---- parts that only the mouse reached ----

    // Tab until `target` has the focus.
    function tabTo(target, what) {
        for (var n = 0; n < 200 && win.activeFocusItem !== target; ++n)
            keyClick(Qt.Key_Tab)
        compare(win.activeFocusItem, target, what + " is reached by Tab")
        checkMark(target, what)
    }

    // The stop of the page named `name`, the `nth` of them in Tab's order.
    function stopNamed(page, name, nth) {
        var fence = findChild(win, "keyboardFocusMark").fence
        var named = fence.tabStops(fence.keyboardOwner()).filter(function (stop) { return stop.objectName === name })
        verify(named.length > (nth || 0), name + " is a stop of " + page.objectName)
        return named[nth || 0]
    }

    function test_mouseOnlyPartsByKeys_data() {
        var dash = OkiroEnums.Device_oKiro7
        var pdm = OkiroEnums.Device_oZor12
        return [
            { tag: "keypad 2's tab, Space", role: pdm, page: "keypadSettinsDialog", objectName: "keypadSettingsDialog",
              props: { parentDev: pdm }, stop: "tabArea", nth: 1, key: Qt.Key_Space,
              done: function (page) { return page.selectedKeypadIndex === 1 } },
            { tag: "keypad 4's tab, Return", role: pdm, page: "keypadSettinsDialog", objectName: "keypadSettingsDialog",
              props: { parentDev: pdm }, stop: "tabArea", nth: 3, key: Qt.Key_Return,
              done: function (page) { return page.selectedKeypadIndex === 3 } },
            { tag: "GPS page's G sensor caption", role: dash, page: "gpsModuleSettings",
              objectName: "gpsModuleSettingsDialog", stop: "tabArea", nth: 1, key: Qt.Key_Space,
              done: function (page) { return page.selectedTab === 1 } },
            { tag: "GPS page's map button", role: dash, page: "gpsModuleSettings",
              objectName: "gpsModuleSettingsDialog", stop: "showOnMapBtn", key: Qt.Key_Space,
              done: function () { return harness.openedUrls.length === 1 } },
            { tag: "a global function's row", role: pdm, page: "globalFunctionsAndCountersDialog",
              functions: [[7, Cases.GLOBAL, "Насос"]], stop: "rowArea", key: Qt.Key_Space,
              done: function () { return stackOf().currentItem.objectName === "globalFunctionDialog" } },
            { tag: "a counter's row", role: pdm, page: "globalFunctionsAndCountersDialog",
              functions: [[9, Cases.COUNTER, "Круг"]], stop: "rowArea", key: Qt.Key_Return,
              done: function () { return openedNamed("counterFunctionDialog").length === 1 } },
            { tag: "an output's condition row", role: pdm, page: "pdmOutputSettingsDialog", props: { currOutput: 2 },
              stop: "conditionTextArea", key: Qt.Key_Space,
              done: function () { return openedNamed("internalFunctionSettingsDialog").length === 1 } }
        ]
    }
    // A tab caption, a row that opens a function or a condition, a button
    // that kept the focus from the keyboard: each is reached by Tab and acts
    // on Space or Return.
    function test_mouseOnlyPartsByKeys(data) {
        AppSettings.lastDeviceIdSelected = data.role
        openWindow()
        harness.clear()
        if (data.functions) {
            Cases.apply(DevSettings.pdm, DevSettings.dash, kernel, data.functions.map(function (f, i) {
                return ["fn", f[0], { bits: [f[1]], functionName: f[2], listIndex: i }]
            }))
            DevSettings.pdm.hasChanges = false
        }
        var page = settingsPage({ page: data.page, objectName: data.objectName, props: data.props || {} }).item
        var target = stopNamed(page, data.stop, data.nth)
        tabTo(target, data.tag)
        keyClick(data.key)
        tryVerify(function () { return data.done(page) }, 5000, data.tag + " acts")
    }

    // The two tab captions of the logging settings.
    function test_loggingTabsByKeys() {
        AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
        openWindow()
        var dialog = frame("logsSettingsDialog", function () { win.showLogsSettingsDialog() }).item
        tabTo(stopNamed(dialog, "sensorsListTabArea"), "the channels' caption")
        keyClick(Qt.Key_Space)
        tryCompare(dialog, "isSettingsActive", false)
        tabTo(stopNamed(dialog, "settingsTabArea"), "the settings' caption")
        keyClick(Qt.Key_Return)
        tryCompare(dialog, "isSettingsActive", true)
    }

    // ---- the mark comes back ----

    function markOn(control) {
        var mark = findChild(win, "keyboardFocusMark")
        return mark.visible && win.activeFocusItem === control
    }

    // The page's own busy display covers the control with the focus: the
    // mark goes, and comes back on it with the page.
    function test_markBackAfterThePagesBusyDisplay() {
        AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
        openWindow()
        var menuPage = settingsPage().item
        var control = stopNamed(menuPage, "rowMouseArea", 1)
        tabTo(control, "a row")
        menuPage.isLoading = true
        tryVerify(function () { return !findChild(win, "keyboardFocusMark").visible }, 5000, "no mark over the busy display")
        keyClick(Qt.Key_Space)
        compare(stackOf().depth, 1, "a key under the busy display opens nothing")
        menuPage.isLoading = false
        tryVerify(function () { return markOn(control) }, 5000, "the mark is back on the row")
        checkMark(control, "the row")
    }

    // The window's busy message opens over the main window and goes: the
    // menu button that had the focus has it back, marked.
    function test_markBackAfterTheWindowsBusyMessage() {
        AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
        openWindow()
        tabTo(menu.brightnessButton, "the brightness button")
        kernel.showBusy()
        tryCompare(win, "isBusyOnScreen", true)
        tryVerify(function () { return !markOn(menu.brightnessButton) }, 5000, "the busy message holds the keyboard")
        kernel.hideBusy()
        tryCompare(win, "isBusyOnScreen", false, 5000)
        tryVerify(function () { return markOn(menu.brightnessButton) }, 5000, "the mark is back on the button")
        checkMark(menu.brightnessButton, "the brightness button")
    }

    // A row picked from a box's list by the keyboard: the box keeps the
    // focus and the mark.
    function test_markStaysAfterAPickByKeys() {
        AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
        openWindow()
        var menuPage = settingsPage().item
        var box = stopNamed(menuPage, "itemCombo", 0)
        tabTo(box, "the language box")
        var before = box.currentIndex
        keyClick(Qt.Key_Space)
        tryCompare(box.popup, "opened", true)
        keyClick(before === 0 ? Qt.Key_Down : Qt.Key_Up)
        keyClick(Qt.Key_Return)
        tryCompare(box.popup, "visible", false)
        verify(box.currentIndex !== before, "the row was picked")
        tryVerify(function () { return markOn(box) }, 5000, "the mark is back on the box")
        checkMark(box, "the language box")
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
