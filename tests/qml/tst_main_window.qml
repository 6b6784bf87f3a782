import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The program's own main window, created as the program creates it (each
// test a fresh window with its own kernel): start-up, sizes, the device
// switch, the mode mask, the application state, the dialog openers and the
// reactions to the kernel. Closing the window ends the program and is tested
// natively (tests/app).
RealWindowCase {
    id: testCase
    name: "MainWindow"

    SignalSpy { id: spyA }
    SignalSpy { id: spyB }
    ReferenceTimer { id: referenceDelay; interval: 1500 }

    function initTestCase() {
        // The device strip stays up unless a test pulls it down.
        AppSettings.deviceSelectorStartupShowCount = 50
    }

    function init() {
        AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
        // Every window starts as on a first run: no saved place.
        AppSettings.app_x = -1
        AppSettings.app_y = -1
        AppSettings.app_height = -1
    }

    function cleanup() {
        spyA.clear()
        spyB.clear()
        spyA.target = null
        spyB.target = null
        closeWindow()
    }

    // ---- start-up ----

    function test_startUp_data() {
        return [
            { tag: "dash", stored: 0, screen: "DashRimuSkin.qml", model: 0 },
            { tag: "module", stored: 4, screen: "zor12_logo.qml", model: 4 },
            { tag: "unknown choice", stored: 7, screen: "DashRimuSkin.qml", model: 0 }
        ]
    }
    function test_startUp(data) {
        AppSettings.lastDeviceIdSelected = data.stored
        openWindow()
        compare(win.objectName, "oKiro")
        verify(DevSettings.dash === kernel.currentOkiroSettings)
        verify(DevSettings.pdm === kernel.currentPdmSettings)
        compare(AppStyle.appWindowWidth, win.width)
        verify(String(loader.source).endsWith(data.screen), String(loader.source))
        compare(kernel.deviceId, data.model)
        compare(AppSettings.lastDeviceIdSelected, data.model)
        compare(kernel.IsMobile, false)
        compare(win.title, "Оффлайн ")
        // The menu offers the selected device's buttons.
        var dash = data.model === OkiroEnums.Device_oKiro7
        compare(menu.listButton.visible, dash)
        compare(menu.currentState.visible, !dash)
        compare(menu.importButton.visible, !dash)
        compare(menu.brightnessButton.visible, dash)
    }

    // The kernel's status texts reach the window's toast.
    function test_toastShowsKernelTexts() {
        openWindow()
        kernel.popUpSignal("есть связь")
        tryCompare(findChild(win, "popUpLabel"), "text", "есть связь")
    }

    // The window on the offscreen test screen (800 x 800): the desktop
    // rules, and the phone rules when created with the phone flag.
    function test_sizes_data() {
        return [
            { tag: "desktop", props: {}, width: 560, minHeight: 303, maxHeight: 800, menu: 75,
              loader: [75, 485], dialogs: [560, 303], fullScreen: false },
            { tag: "phone flag, square screen is a tablet", props: { isMobile: true }, width: 800,
              minHeight: 800, maxHeight: 800, menu: 64, loader: [64, 736], dialogs: [800, 460], fullScreen: true }
        ]
    }
    function test_sizes(data) {
        compare([Screen.width, Screen.height], [800, 800], "the offscreen screen")
        openWindow(data.props)
        compare(win.width, data.width)
        compare(win.minimumWidth, data.width)
        compare(win.maximumWidth, data.width)
        compare(win.minimumHeight, data.minHeight)
        compare(win.maximumHeight, data.maxHeight)
        compare(win.menuWidth, data.menu)
        compare(menu.width, data.menu)
        compare(loader.x, data.loader[0])
        compare(loader.width, data.loader[1])
        compare(loader.height, data.loader[1] / 1.6)
        compare(win.skinScale, data.loader[1] / 1280)
        compare(win.dialogsWidth, data.dialogs[0])
        compare(win.dialogsHeight, data.dialogs[1])
        compare(win.visibility === Window.FullScreen, data.fullScreen)
        compare(kernel.IsMobile, data.props.isMobile === true)
    }

    // The height hint: on the desktop, when the window starts at its
    // smallest height, on at most three starts, each counted when it ends.
    function test_heightHint_data() {
        return [
            { tag: "smallest height", props: {}, height: 303, count: 2, runs: true },
            { tag: "after three starts", props: {}, height: 303, count: 3, runs: false },
            { tag: "taller window", props: {}, height: 400, count: 0, runs: false },
            { tag: "phone", props: { isMobile: true }, height: 303, count: 0, runs: false }
        ]
    }
    function test_heightHint(data) {
        AppSettings.app_x = 100
        AppSettings.app_y = 100
        AppSettings.app_height = data.height
        AppSettings.variableHeightDemoCnt = data.count
        // The hint lasts 1.2 s: on a busy machine it may be over before the
        // window's screen is up, so its run is followed from the start.
        var started = false
        var tallest = 0
        openWindow(data.props, function (created) {
            var hint = findChild(created, "variableHeightDemoAnim")
            started = hint.running
            created.heightChanged.connect(function () { tallest = Math.max(tallest, created.height) })
        })
        var hint = findChild(win, "variableHeightDemoAnim")
        compare(started, data.runs)
        if (!data.runs) {
            compare(hint.running, false)
            compare(AppSettings.variableHeightDemoCnt, data.count)
            return
        }
        tryCompare(hint, "running", false, 5000)
        verify(tallest > win.minimumHeight, "tallest " + tallest)
        compare(win.height, win.minimumHeight)
        compare(AppSettings.variableHeightDemoCnt, data.count + 1)
    }

    // ---- device switch ----

    function test_deviceSwitch_data() {
        return [
            { tag: "same device: nothing", kernelModel: 0, chosen: 0, stored: 0, model: 0, calls: 0,
              screen: "DashRimuSkin.qml" },
            { tag: "dash to module", kernelModel: 0, chosen: 4, stored: 4, model: 4, calls: 1,
              screen: "zor12_logo.qml" },
            { tag: "module chosen while its boot loader is reported", kernelModel: 5, chosen: 4, stored: 4,
              model: 5, calls: 0, screen: "zor12_logo.qml" },
            { tag: "module chosen while the dash's boot loader is reported", kernelModel: 1, chosen: 4,
              stored: 4, model: 4, calls: 1, screen: "zor12_logo.qml" }
        ]
    }
    function test_deviceSwitch(data) {
        openWindow()
        // The model the link would report; the strip's own reaction to it is
        // left out here (it has its tests).
        var selector = findChild(win, "deviceSelector")
        kernel.deviceIdChanged.disconnect(selector.connectToDevice)
        kernel.setDeviceId(data.kernelModel)
        spyA.target = kernel
        spyA.signalName = "deviceIdChanged"
        spyB.target = loader
        spyB.signalName = "sourceChanged"

        win.changeCurrentDeviceInterface(data.chosen)

        compare(AppSettings.lastDeviceIdSelected, data.stored)
        compare(kernel.deviceId, data.model)
        compare(spyA.count, data.calls)
        compare(spyB.count, data.stored === 0 ? 0 : 1)
        verify(String(loader.source).endsWith(data.screen))
        kernel.deviceIdChanged.connect(selector.connectToDevice)
    }

    // The module's boot loader answers while the dash is chosen: the strip
    // switches to the module, whose screen loads, and the kernel keeps the
    // boot loader's model, so that requests still reach it.
    function test_bootLoaderKeepsItsModel() {
        openWindow()
        var bootLoader = startDevice("pdmBootLoader")
        tryCompare(kernel, "oKiroStatus", 2, 10000)
        tryCompare(AppSettings, "lastDeviceIdSelected", OkiroEnums.Device_oZor12, 5000)
        tryVerify(function () { return String(loader.source).endsWith("zor12_logo.qml") })
        compare(loader.status, Loader.Ready)
        compare(kernel.deviceId, OkiroEnums.Device_oZorBoot)

        kernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.GetSettings, 0)
        tryVerify(function () {
            return bootLoader.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.GetSettings) === 1
        }, 5000)
        compare(kernel.deviceId, OkiroEnums.Device_oZorBoot)
        bootLoader.stop()
    }

    // ---- mode mask ----

    function skinByte(index) {
        return DevSettings.dash.commonSettings.skinsSettings[kernel.curSkinNum][index]
    }

    // Switches the current mode on or off as the mode dialog does.
    function setModeOn(on) {
        var bit = 1 << kernel.curSkinMode
        var modes = skinByte(OkiroEnums.ModesEnabled)
        kernel.saveNewSkinSettings(OkiroEnums.ModesEnabled, on ? (modes | bit) : (modes & ~bit))
    }

    // The samples that make the renderer build its programs early lie under
    // the menu, which hides them, for the frames they are there; then they go.
    function test_shaderWarmUpHidesUnderTheMenu() {
        var warmUp = null
        var samples = null
        var placed = []
        openWindow(undefined, function (w) {
            warmUp = findChild(w, "shaderWarmUp")
            samples = findChild(warmUp, "shaderWarmUpSamples")
            warmUp.buildsPrograms = true
            w.frameSwapped.connect(function () {
                if (samples && samples.item)
                    placed.push(warmUp.mapToItem(null, 0, 0, warmUp.width, warmUp.height))
            })
        })
        tryVerify(function () { return warmUp.done }, 5000)
        verify(placed.length > 0)
        compare(samples.item, null)
        var siblings = Array.from(menu.parent.children)
        verify(warmUp.parent === menu.parent)
        verify(siblings.indexOf(warmUp) < siblings.indexOf(menu) && warmUp.z <= menu.z)
        compare(menu.color.a, 1)
        var strip = menu.mapToItem(null, 0, 0, menu.width, menu.height)
        placed.forEach(function (r) {
            verify(r.x >= strip.x && r.x + r.width <= strip.x + strip.width, JSON.stringify(r))
            verify(r.y >= strip.y && r.y + r.height <= strip.y + strip.height, JSON.stringify(r))
        })
        warmUp = null
        samples = null
    }

    // The documents of the pages the main menu opens load in the
    // background once the start screen is up, every one of them.
    function test_menuPagesLoadInTheBackground() {
        openWindow()
        var warmUp = findChild(win, "menuDocumentWarmUp")
        verify(warmUp !== null)
        tryVerify(function () { return warmUp.done }, 10000)
        verify(warmUp.urls.indexOf("qrc:/OKIRO/qml/Settings.qml") >= 0)
        compare(warmUp.components.length, warmUp.urls.length)
        warmUp.components.forEach(function (component, i) {
            compare(component.status, Component.Ready, warmUp.urls[i] + ": " + component.errorString())
        })
        verify(String(loader.source).endsWith("DashRimuSkin.qml"))
    }

    function test_maskOverSwitchedOffDashMode() {
        openWindow()
        var mask = win.disabledModeMask
        // A mode that is not the one shown at power-on, which cannot be
        // switched off.
        verify(skinByte(OkiroEnums.ModesCount) > 1)
        compare(skinByte(OkiroEnums.DefaultMode), 0)
        kernel.changeSkinMode()
        compare(kernel.curSkinMode, 1)
        setModeOn(true)
        tryCompare(mask, "visible", false, 5000)

        setModeOn(false)
        compare(mask.isThisModeActive, false)
        tryCompare(mask, "opacity", 1, 5000)
        verify(mask.visible)
        verify(mask.settings_button.visible)

        // The cog opens the mode's settings, where the mode is switched on.
        clickItem(mask.settings_button)
        var dialog = openedOne("modeMenu")
        var onOff = findChild(dialog, "warningsButton")
        compare(onOff.text, "сделать активным")
        clickItem(onOff)
        compare(mask.isThisModeActive, true)
        tryCompare(mask, "visible", false, 5000)
        compare((skinByte(OkiroEnums.ModesEnabled) >> kernel.curSkinMode) & 1, 1)
    }

    // A cell of the main view opens the sensor picker with its limits; the
    // chosen sensor fills the cell, and the cell's highlight ends after the
    // picker has gone.
    function test_cellPicksItsSensor() {
        openWindow()
        var cell = findChild(loader.item, "topLeftCorner")
        verify(cell !== null)
        kernel.saveNewSkinPos(OkiroEnums.Gear_index, cell.skinPos)
        compare(cell.sensID, OkiroEnums.Gear_index)
        tryCompare(win.disabledModeMask, "visible", false, 5000)
        clickItem(cell)
        var picker = openedOne("sensorMenu")
        verify(cell.warningActive)
        // Gear and the AWD indicator only, in one column.
        var list = findChild(picker, "sensorsListView")
        compare(list.count, 3)
        compare([list.model.get(1).idd, list.model.get(1).idd2],
                [OkiroEnums.Gear_index, OkiroEnums.AWD_Indicator_index])
        compare(findChild(picker, "extraButton").visible, true)
        mouseClick(findChild(list.itemAtIndex(1), "bottomTile"))
        tryCompare(cell, "sensID", OkiroEnums.AWD_Indicator_index)
        tryVerify(function () { return openedNamed("sensorMenu").length === 0 })
        compare(DevSettings.dash.skinsPos[kernel.curSkinNum][kernel.curSkinMode][cell.skinPos],
                OkiroEnums.AWD_Indicator_index)
        tryCompare(cell, "warningActive", false, 5000)
    }

    function test_maskOverModuleOnlyWhileSelectorOpen() {
        AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oZor12
        openWindow()
        var mask = win.disabledModeMask
        var selector = findChild(win, "deviceSelector")
        tryCompare(mask, "visible", false, 5000)
        compare(mask.settings_button.visible, false)

        selector.isActive = true
        compare(mask.isThisModeActive, false)
        tryCompare(mask, "opacity", 1, 5000)
        // A click on the mask closes the strip, and the mask fades out.
        mouseClick(mask, mask.width / 2, mask.height - 10)
        compare(selector.isActive, false)
        tryCompare(mask, "visible", false, 5000)
    }

    // What the mask dims takes neither a key nor a click, at the window
    // sizes the program takes on screens of 1280 x 800, 960 x 600 and
    // 800 x 600: not the count buttons' discs under it, by Tab or Space, nor
    // any point of their boxes, the window's last rows below the minus disc
    // among them; nothing reaches the dash. The mask's cog stays a stop.
    function test_maskTakesNoKeyNorClick_data() {
        var rows = []
        ;[[900, 562], [672, 420], [560, 350]].forEach(function (size) {
            ;["mode switched off", "device strip down"].forEach(function (mask) {
                rows.push({ tag: mask + ", " + size[0] + " x " + size[1], mask: mask, width: size[0], height: size[1] })
            })
        })
        return rows
    }
    function test_maskTakesNoKeyNorClick(data) {
        openWindow({ width: data.width, height: data.height })
        var device = connectDevice("dash")
        var mask = win.disabledModeMask
        var stripDown = data.mask === "device strip down"
        var kept = function (message) {
            return !(message.action === OkiroEnums.CommandMessage && message.type === OkiroEnums.KeepOnline)
        }
        // A list mode with four cells: both discs show.
        if (!stripDown) {
            kernel.changeSkinMode()
            compare(kernel.curSkinMode, 1)
        }
        var mode = kernel.curSkinMode
        kernel.saveNewSkinSettings(OkiroEnums.Mode_0_CellsCount + mode, 4)
        var saves = 1
        var buttons = [findChild(loader.item, "plusButton"), findChild(loader.item, "minusButton")]
        tryVerify(function () { return buttons[0].visible && buttons[1].visible })
        if (stripDown) {
            tryCompare(mask, "visible", false, 5000)
            var tab = findChild(win, "dropDownArea")
            tab.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            verify(findChild(win, "deviceSelector").isActive)
        } else {
            setModeOn(false)
            ++saves
        }
        tryCompare(mask, "opacity", 1, 5000)
        // Each save goes out in the background, and the sync check follows
        // the last: on a loaded machine that can take longer than any quiet
        // spell, so the set-up's messages are waited for by kind.
        tryVerify(function () {
            var messages = device.received.filter(kept)
            var last = messages[messages.length - 1]
            return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData) >= saves
                    && last !== undefined && last.action === OkiroEnums.CommandMessage
                    && last.type === OkiroEnums.CheckSettingsSync
        }, 20000, "the set-up reached the dash")
        var count = function () { return skinByte(OkiroEnums.Mode_0_CellsCount + mode) }
        // Keep-alives only, once the link has been quiet for half a second.
        var sent = function () {
            var seen = -1
            var since = Date.now()
            for (var start = Date.now(); Date.now() - start < 5000; wait(50)) {
                if (device.received.length !== seen) {
                    seen = device.received.length
                    since = Date.now()
                } else if (Date.now() - since >= 500) {
                    break
                }
            }
            return device.received.filter(kept).map(function (message) { return message.action + "/" + message.type })
        }
        sent()
        device.clearReceived()

        // By the keyboard: no stop under the mask but its cog; Space and
        // Return on a disc's area do nothing.
        var fence = findChild(win, "keyboardFocusMark").fence
        var stops = fence.tabStops(fence.keyboardOwner())
        buttons.forEach(function (button) {
            var area = findChild(button, button.objectName + "Area")
            verify(stops.indexOf(area) < 0, area.objectName + " is no stop")
            area.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            compare(count(), 4, area.objectName + " by the keyboard")
        })
        verify(stops.indexOf(findChild(win, "maskSettingsArea")) >= 0, "the cog is a stop")
        // Nor does a click reach anything else of the preview.
        harness.clickTargets(loader.item).forEach(function (target) {
            verify(!fence.reachesPointer(target), target.objectName + " lies under the mask")
        })

        // By the mouse: every tenth of each box, across and down, and the
        // window's last rows; on the strip's mask a click closes the strip,
        // so it is clicked last, on the minus disc.
        var dimmed = mask.mapToItem(null, 0, 0, mask.width, mask.height)
        var onMask = function (p) {
            return p.x >= dimmed.x && p.x < dimmed.x + dimmed.width && p.y >= dimmed.y && p.y < dimmed.y + dimmed.height
        }
        buttons.forEach(function (button) {
            var box = button.mapToItem(null, 0, 0, button.width, button.height)
            var points = []
            for (var i = 0; i <= 10; ++i) {
                for (var j = 0; j <= 10; ++j)
                    points.push(Qt.point(box.x + i * (box.width - 1) / 10, box.y + j * (box.height - 1) / 10))
                for (var row = 1; row <= 4; ++row)
                    points.push(Qt.point(box.x + i * (box.width - 1) / 10, win.height - row))
            }
            points.filter(function (p) {
                return p.y >= 0 && p.y < win.height && p.x >= 0 && p.x < win.width && !(stripDown && onMask(p))
            }).forEach(function (p) {
                mouseClick(win.contentItem, p.x, p.y)
                compare(count(), 4, button.objectName + " clicked at " + p.x + ", " + p.y)
            })
        })
        if (stripDown) {
            var disc = findChild(buttons[1], "minusButtonDisc")
            mouseClick(disc)
            verify(!findChild(win, "deviceSelector").isActive, "a click on the mask closes the strip")
            compare(count(), 4, "a click on the mask over the disc")
        }
        compare(sent(), [], "nothing reached the dash")
    }

    // ---- application state ----

    function test_applicationState_data() {
        return [
            { tag: "suspended", state: Qt.ApplicationSuspended, signal: "applicationSuspended", online: false },
            { tag: "hidden", state: Qt.ApplicationHidden, signal: "applicationHidden", online: false },
            { tag: "inactive", state: Qt.ApplicationInactive, signal: "applicationHidden", online: true },
            { tag: "active", state: Qt.ApplicationActive, signal: "applicationActive", online: true }
        ]
    }
    function test_applicationState(data) {
        openWindow()
        var dash = startDevice("dash")
        tryCompare(kernel, "oKiroStatus", 1, 10000)
        // An open log dialog closes on the first two signals.
        menu.logsButton.clicked()
        var logs = openedOne("logsBasicDialog")
        compare(win.isLogDialogOn, true)
        spyA.target = win
        spyA.signalName = data.signal

        win.handleApplicationState(data.state)

        compare(spyA.count, 1)
        compare(kernel.oKiroStatus, data.online ? 1 : 0)
        var closes = data.signal === "applicationHidden" || data.signal === "applicationSuspended"
        tryCompare(win, "isLogDialogOn", !closes, 5000)
        dash.stop()
    }

    // ---- dialog openers ----

    function test_openers_data() {
        return [
            { tag: "modeMenuShow", call: function () { win.modeMenuShow() }, name: "modeMenu",
              props: {}, overlay: true },
            { tag: "sensorMenuShow", call: function () { win.sensorMenuShow(7, 0x0F, 0x03, false) },
              name: "sensorMenu",
              props: { parent_id: 7, availableStdSensors: 0x0F, availableCustomSensors: 0x03,
                       isCircuitSensorsAvailable: false }, overlay: true },
            { tag: "warningDialogShow", call: function () { win.warningDialogShow(12) }, name: "warningDialog",
              props: { currIndex: 12 } },
            { tag: "showRpmWarningDialog", call: function () { win.showRpmWarningDialog() },
              name: "warningDialog", props: {} },
            { tag: "gearSettingsDialogShow", call: function () { win.gearSettingsDialogShow() },
              name: "gearSettingsDialog", props: { isFromAllSensorsConfigDialog: false }, overlay: true },
            { tag: "showLogsSettingsDialog", call: function () { win.showLogsSettingsDialog() },
              name: "logsSettingsDialog", props: {}, overlay: true },
            { tag: "showTripConfigDialog", call: function () { win.showTripConfigDialog() },
              name: "tripConfigDialog", props: {} },
            { tag: "oilPressureWarningDialogShow", call: function () { win.oilPressureWarningDialogShow() },
              name: "warningDialog", props: {} },
            { tag: "showLapsLogDialog", call: function () { win.showLapsLogDialog("/tmp/заезд.olog", false) },
              name: "lapsLogDialog", props: { logFilePath: "/tmp/заезд.olog", isExternalFile: false } },
            { tag: "infoDialog", call: function () { win.infoDialog("текст") }, name: "infoDialog",
              props: { infoMessageText: "текст", busyTimeout: 30000, ignoreHideBusy: false, url: "" } }
        ]
    }
    function test_openers(data) {
        openWindow()
        data.call()
        var dialog = openedOne(data.name)
        // Created over the window: modal (an overlay dialog covers the whole
        // window), and the window's names resolve.
        if (data.overlay)
            compare([dialog.width, dialog.height], [win.width, win.height])
        else
            compare(dialog.isModal, true)
        // (A message lies on the window's pop-up layer, over its content.)
        compare(data.name === "infoDialog" ? dialog.openedOver : dialog.parent, win.contentItem)
        for (var key in data.props)
            compare(dialog[key], data.props[key], key)
        // Every call makes a new one.
        data.call()
        compare(openedNamed(data.name).length, 2)
        closeOpened(data.name)
    }

    // The warning dialogs end the cells' blink 1500 ms after the first of a
    // series closes; a later one does not put it off.
    function test_warningDialogClosedSeries() {
        openWindow()
        spyA.target = win
        spyA.signalName = "disableAllWarnings"
        // The first closes now.
        win.warningDialogShow(3)
        openedOne("warningDialog")
        var emittedAt = []
        win.disableAllWarnings.connect(function () { emittedAt.push(Date.now()) })
        var start = Date.now()
        referenceDelay.begin()
        closeOpened("warningDialog")
        wait(1100)
        // The second closes within the first's wait, unless a stalled machine
        // let the wait run out: then there is no series to put off.
        var secondAt = Date.now()
        var inSeries = spyA.count === 0
        if (inSeries)
            win.warningDialogClosed()
        tryCompare(spyA, "count", 1, 5000)
        var afterFirst = emittedAt[0] - start
        verify(afterFirst >= 1400, "1500 ms after the first, came after " + afterFirst + " ms")
        // Put off, it would come 1500 ms after the second, about secondAt
        // later than a 1500 ms timer started with the first.
        tryVerify(function () { return referenceDelay.firedAt > 0 }, 5000)
        var beyond = emittedAt[0] - referenceDelay.firedAt
        if (inSeries)
            verify(beyond < Math.min(500, secondAt - start - 200),
                   beyond + " ms beyond a 1500 ms timer, the second came at " + (secondAt - start) + " ms")
        wait(1600)
        compare(spyA.count, 1)
    }

    // ---- reactions to the kernel ----

    function test_busyIndicatorOneAtATime() {
        openWindow()
        kernel.showBusy()
        kernel.showBusyWithTimeout(5000)
        var busy = openedOne("infoDialog")
        compare(busy.infoMessageText, "")
        compare(busy.busyTimeout, 3000)
        compare(busy.ignoreHideBusy, false)
        compare(win.isBusyOnScreen, true)

        // A message meanwhile stays when the busy state ends.
        kernel.showInfoMessage("<b>сообщение</b>")
        compare(openedNamed("infoDialog").length, 2)
        kernel.hideBusy()
        tryCompare(win, "isBusyOnScreen", false, 5000)
        var left = openedNamed("infoDialog")
        compare(left.length, 1)
        compare(left[0].infoMessageText, "<b>сообщение</b>")
        compare(left[0].ignoreHideBusy, true)
        compare(left[0].busyTimeout, 30000)
        compare(findChild(left[0], "titleText").textFormat, Text.PlainText)
        closeOpened("infoDialog")

        // After the first went, the next request opens a new one, which
        // closes by itself when its time is up.
        kernel.showBusyWithTimeout(300)
        compare(openedOne("infoDialog").busyTimeout, 300)
        tryCompare(win, "isBusyOnScreen", false, 5000)
        compare(openedNamed("infoDialog").length, 0)
    }

    // A page's own message closes with the kernel's next hideBusy.
    function test_infoDialogClosesOnHideBusy() {
        openWindow()
        win.infoDialog("Готово")
        var message = openedOne("infoDialog")
        compare(findChild(message, "titleText").text, "Готово")
        kernel.hideBusy()
        tryVerify(function () { return openedNamed("infoDialog").length === 0 }, 5000)
        compare(win.isBusyOnScreen, false)
    }

    function test_syncDialogOnce() {
        openWindow()
        kernel.showSyncDiaglog(false)
        var sync = openedOne("syncBasicDialog")
        compare(sync.extra, false)
        compare(win.isSyncDialogOn, true)
        // The frame hides its corner icon on every dialog meanwhile.
        win.openDialog("qrc:/harness/qml/FramePage.qml")
        compare(findChild(openedOne("framePage"), "cornerCloseIcon").visible, false)
        closeOpened("framePage")

        kernel.showSyncDiaglog(true)
        compare(openedOne("syncBasicDialog"), sync)
        compare(sync.extra, true)
        sync.destroyBasicDialog()
        tryCompare(win, "isSyncDialogOn", false, 5000)
        kernel.showSyncDiaglog(false)
        compare(openedNamed("syncBasicDialog").length, 1)
        compare(win.isSyncDialogOn, true)
    }

    // No installer exists for this platform: the notice only informs.
    function test_newVersionNotice() {
        openWindow()
        kernel.newClientVersionFound("1.90")
        var notice = openedOne("infoDialog")
        compare(notice.infoMessageText, "Доступна новая версия данного приложения!\nv1.90")
        compare(notice.busyTimeout, 20000)
        compare(notice.ignoreHideBusy, true)
        compare(notice.url, "")
        compare(findChild(notice, "okButton").text, "Ok")
    }

    // The installer's address is on the configured download site (loopback
    // in the tests), never a fixed host.
    function test_installerUrl_data() {
        return [
            { tag: "windows", os: "windows", url: "https://127.0.0.1/downloads/win/oKiro_v1.90.exe" },
            { tag: "macOS", os: "osx", url: "https://127.0.0.1/downloads/macos/oKiro_v1.90.dmg" },
            { tag: "linux", os: "linux", url: "" },
            { tag: "android", os: "android", url: "" }
        ]
    }
    function test_installerUrl(data) {
        openWindow()
        compare(win.installerUrl("1.90", data.os), data.url)
    }

    function test_passwordAndLapsDialogs() {
        openWindow()
        kernel.showPdmSettingsPasswordDialog(true)
        compare(openedOne("pdmPasswordSettingsDialog").isSetPassword, true)
        kernel.incomingOlog_signal("/tmp/x.olog")
        var laps = openedOne("lapsLogDialog")
        compare(laps.logFilePath, "/tmp/x.olog")
        compare(laps.isExternalFile, true)
        compare(laps.isModal, true)
    }

    // Logging at a rate the dash no longer offers: the window says so, and
    // OK opens the log dialog.
    function test_logRateWarning() {
        openWindow()
        kernel.IsLogsSettingsMustBeChanged = false
        kernel.newConfigDownloadedFromOkiro()
        compare(popupOf(win), null)

        kernel.IsLogsSettingsMustBeChanged = true
        kernel.newConfigDownloadedFromOkiro()
        var popup = popupOf(win)
        verify(popup !== null)
        compare(popup.dialogTitle, "Внимание")
        compare(popup.dialogText, "В текущей версии доступные частоты логирования\n изменены на 10, 25 или 50гц\nВам нужно изменить настройки логирования")
        compare(popup.isCancelBtnVisible, false)
        tryCompare(popup, "opened", true)
        clickItem(findChild(popup, "okBtn"))
        openedOne("logsBasicDialog")
        kernel.IsLogsSettingsMustBeChanged = false
    }

    // ---- pages the menu opens ----

    // The settings stack opens on the selected device's first page and goes
    // with it.
    function test_settingsStack_data() {
        return [
            { tag: "dash", device: 0, title: "меню настроек", pdmFlag: false },
            { tag: "module", device: 4, title: "Настройки PDM", pdmFlag: true }
        ]
    }
    function test_settingsStack(data) {
        AppSettings.lastDeviceIdSelected = data.device
        openWindow()
        clickItem(menu.settingsButton)
        var stack = openedOne("settingsStackView")
        compare(stack.depth, 1)
        compare(stack.currentItem.dialogTitle.text, data.title)
        compare(stack.currentItem.isModal, false)
        compare(win.isPdmSettingsOnScreen, data.pdmFlag)
        tryCompare(stack, "busy", false)
        clickItem(findChild(stack.currentItem, "backButton"))
        tryVerify(function () { return openedNamed("settingsStackView").length === 0 }, 5000)
    }

    // The module's live view keeps the live-data loop going through the
    // window's watchdog and ends it when it goes.
    function test_liveView() {
        AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oZor12
        openWindow()
        var pdm = connectDevice("pdm")
        var timer = findChild(win, "pdmStartRealtimeTimer")
        clickItem(menu.currentState)
        var view = openedOne("pdmRealtimeDataDialog")
        compare(kernel.isPdmRealtimeModeOn, true)
        tryVerify(function () {
            return pdm.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.PdmStartRealTimeDataLoop, 1) === 1
        }, 5000)
        // Live data restarts the watchdog.
        kernel.newPdmRealtimeDataRecieved()
        compare(timer.running, true)
        compare(timer.errors, 0)

        clickItem(findChild(view, "backButton"))
        tryVerify(function () { return openedNamed("pdmRealtimeDataDialog").length === 0 }, 10000)
        compare(timer.running, false)
        compare(kernel.isPdmRealtimeModeOn, false)
        tryVerify(function () {
            return pdm.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.PdmStartRealTimeDataLoop, 0) === 1
        }, 10000)
        pdm.stop()
    }

    // ---- the access point's name ----

    function test_accessPointName() {
        var http = harness.startHttp()
        verify(http !== null)
        http.pointAt("deviceWeb")
        http.setResponse("/getData.htm", 200, "MyDash:secret")
        openWindow()
        harness.clear()
        var dash = startDevice("dash")
        tryCompare(kernel, "oKiroStatus", 1, 10000)
        tryCompare(win, "title", "Подключен MyDash", 5000)
        compare(win.wifi_device_name, "MyDash")
        verify(harness.requestCount(http.baseUrl + "getData.htm") >= 1)
        verify(http.requestCount("/getData.htm") >= 1)

        // Every status change clears the name until the page answers again;
        // an HTML page is no answer.
        http.setResponse("/getData.htm", 200, "<div>a:b</div>")
        dash.stop()
        tryCompare(kernel, "oKiroStatus", 0, 10000)
        compare(win.wifi_device_name, "")
        compare(win.title, "Оффлайн ")
        wait(300)
        compare(win.wifi_device_name, "")
        http.stop()
    }

    // An answer that comes after the next status change belongs to the old
    // link and is dropped.
    function test_accessPointNameOvertaken() {
        var http = harness.startHttp()
        http.pointAt("deviceWeb")
        http.setDelayedResponse("/getData.htm", "MyDash:secret", 1500)
        openWindow()
        var dash = startDevice("dash")
        tryCompare(kernel, "oKiroStatus", 1, 10000)
        tryVerify(function () { return http.requestCount("/getData.htm") === 1 }, 5000)
        http.setResponse("/getData.htm", 200, "no name here")
        kernel.goWifiOffline()
        compare(kernel.oKiroStatus, 0)
        tryVerify(function () { return http.requestCount("/getData.htm") >= 2 }, 5000)
        wait(2000)
        compare(win.wifi_device_name, "")
        dash.stop()
        http.stop()
    }

    // The page is waited for a few seconds only: an answer after that is
    // no longer taken.
    function test_accessPointNameTimeOut_data() {
        return [
            { tag: "answer in time", late: false, name: "MyDash" },
            { tag: "answer after the time-out", late: true, name: "" }
        ]
    }
    function test_accessPointNameTimeOut(data) {
        openWindow()
        var http = harness.startHttp()
        http.pointAt("deviceWeb")
        var delay = data.late ? win.wifiNameTimeoutMs + 1000 : 500
        http.setDelayedResponse("/getData.htm", "MyDash:secret", delay)
        kernel.oKiroStatusChangedSignal()
        tryVerify(function () { return http.requestCount("/getData.htm") === 1 }, 5000)
        if (data.late) {
            wait(delay + 1000)
            compare(win.wifi_device_name, "")
        } else {
            tryCompare(win, "wifi_device_name", data.name, 5000)
        }
        http.stop()
    }

    // ---- the window's timers ----

    function test_requestTimers_data() {
        return [
            { tag: "trips", timer: "timerGetTrips", command: OkiroEnums.GetTrip, parameter: 0 },
            { tag: "log list", timer: "timerGetLogFilesList", command: OkiroEnums.GetLogFilesList, parameter: 1 }
        ]
    }
    function test_requestTimers(data) {
        openWindow()
        var dash = startDevice("dash")
        tryCompare(kernel, "oKiroStatus", 1, 10000)
        var timer = findChild(win, data.timer)
        compare(timer.interval, 1000)
        compare(timer.repeat, false)
        timer.triggered()
        tryVerify(function () {
            return dash.receivedCount(OkiroEnums.CommandMessage, data.command, data.parameter) === 1
        }, 5000)
        dash.stop()
    }

    // The live-data watchdog, driven tick by tick: the first tick only
    // counts, each later one asks the module again, and the tick of the
    // tenth request stretches the wait to 6 s. Offline ticks do nothing.
    function test_liveDataWatchdog() {
        AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oZor12
        openWindow()
        var pdm = connectDevice("pdm")
        var timer = findChild(win, "pdmStartRealtimeTimer")
        compare(timer.interval, 1000)
        compare(timer.repeat, true)
        var sent = function () {
            return pdm.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.PdmStartRealTimeDataLoop, 1)
        }
        // The fake module sends no live data, so nothing answers these
        // requests. The window's keep-alive follows a second without writes;
        // ticks driven faster than that leave it no gap, and on a busy
        // machine they outlast the link's 6 s watchdog: the test keeps the
        // link up itself.
        var keepAlive = function () {
            kernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.KeepOnline, 1)
        }

        timer.triggered()
        compare(timer.errors, 1)
        compare(timer.interval, 1500)
        wait(900)
        compare(sent(), 0)
        for (var tick = 2; tick <= 11; ++tick) {
            timer.triggered()
            tryVerify(function () { return sent() === tick - 1 }, 5000, "request of tick " + tick)
            compare(timer.errors, tick)
            compare(timer.interval, tick > 10 ? 6000 : 1500, "interval after tick " + tick)
            keepAlive()
        }

        // Starting and stopping reset the count, not the interval.
        timer.start()
        compare(timer.errors, 0)
        compare(timer.interval, 6000)
        timer.triggered()
        timer.stop()
        compare(timer.errors, 0)

        timer.triggered()
        timer.triggered()
        tryVerify(function () { return sent() === 11 }, 5000)
        kernel.goWifiOffline()
        compare(kernel.oKiroStatus, 0)
        timer.triggered()
        timer.triggered()
        compare(timer.errors, 2)
        compare(timer.interval, 1500)
        wait(1000)
        compare(sent(), 11)
        pdm.stop()
    }
}
