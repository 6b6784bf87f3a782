import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import OKIRO 1.0
import "qrc:/OKIRO/qml/utils/WindowFunctions.js" as WindowFunctions
import "qrc:/OKIRO/qml/utils/LogicWording.js" as LogicWording
import "qrc:/OKIRO/qml/myComponents/RefusedFields.js" as RefusedFields
import "qrc:/harness/qml/OpenedItems.js" as OpenedItems
import "qrc:/harness/qml/FocusMark.js" as FocusMark

// Stand-in of the program's main window for the QML tests (README.md of this
// folder). A test file makes it its root, with the id `oKiro`, and puts its
// TestCase inside; everything the file creates, declared or made at run
// time with createTemporaryObject or Qt.createComponent(...).createObject(),
// then finds the window's names by context exactly as under the real window.
// Later pages' names are added here as they come.
Rectangle {
    id: harnessWindow
    objectName: "oKiro"
    width: 1280
    height: 800
    color: AppStyle.windowColor

    // True on phones and tablets. Writable here, so that a test can play
    // either platform.
    property bool isMobile: false
    readonly property real scaleX: AppStyle.pixelScale
    // The application font: controls read cFontLoaderMediumItalic.name.
    property alias cFontLoaderMediumItalic: fontLoaderMediumItalic

    // True once the view that shows the file has taken this item's size; the
    // view follows a new size when it next renders. Wait for it before a
    // test depends on the window's own size (a combo box places its list in
    // it) or clicks where only the new size has room:
    // tryCompare(oKiro, "sizeApplied", true).
    readonly property bool sizeApplied: Window.window !== null && Window.width === width
                                        && Window.height === height

    // The program's one kernel, as the real window holds it. The test
    // environment points every address at loopback, so it idles offline
    // unless a test starts a fake device.
    readonly property alias oKiroKernel: harnessKernel
    OkiroKernel { id: harnessKernel; objectName: "oKiroKernel" }
    // The module's board description, the kernel's, as the program's window
    // mirrors it for the module pages.
    property var pdmDescription: harnessKernel.pdmDescription

    // The window's size rules. The window fills the screen on phones, so the
    // window's own proportions stand for the screen's here.
    readonly property bool isTablet: width / height < 1.4
    readonly property bool isNarrowScreen: width / height > 2
    readonly property bool isIPhoneX: false
    readonly property real menuWidth: !isMobile ? 75 : width * (isNarrowScreen ? 0.10 : isTablet ? 0.08 : 0.11)
    readonly property int minimumHeight: isMobile ? height : (width - menuWidth) / 1.6
    // The 16:10 box in which the dialog frame lays out dialogs on phones.
    readonly property int dialogsWidth: isNarrowScreen ? (height * 1.6 > width ? width : height * 1.6) : width
    readonly property int dialogsHeight: (width - menuWidth) / 1.6 > height ? height : (width - menuWidth) / 1.6

    // The window's shared flags: who raises and lowers each is the window's
    // and the pages' business; here they start false and tests may set them.
    property bool isSyncDialogOn: false
    property bool isLogDialogOn: false
    property bool isBusyOnScreen: false
    property bool isPdmSettingsOnScreen: false

    // The application-state signals; tests emit them.
    signal applicationSuspended()
    signal applicationHidden()
    signal applicationActive()
    // Whether the application is the active one (the real window follows
    // the application's state); pages ask this, never the state. A test
    // sets it to play an application in the background.
    property bool isApplicationActive: true

    // The window's toast, the real one: pages call popUpMessage.popUp(text)
    // and tests connect to that signal. The kernel's popUpSignal drives it
    // too (its link search, every second while offline).
    readonly property alias popUpMessage: harnessPopUp
    PopUpMessage { id: harnessPopUp }

    // The window's keeper of the keyboard, as the program's window has it.
    readonly property alias keyboardFence: harnessKeyboard.fence
    KeyboardFocusMark { id: harnessKeyboard; window: harnessWindow.Window.window }

    // The controls Tab visits now in what holds the keyboard, in Tab's order
    // (a list's rows as far as the list has made them).
    function tabStopsOnTop() {
        return keyboardFence.tabStops(keyboardFence.keyboardOwner())
    }
    // Whether the keyboard's mark stands on `item`, shown whole in the
    // window: it has the active focus and the fence marks its place.
    function marks(item) {
        return FocusMark.marks(keyboardFence, item)
    }
    // Presses Tab until `item` has the focus, at most once round what is on
    // top; whether it came to it. `item` may be a function that finds the
    // control anew at each step: a list may make the row again that holds it.
    function tabTo(testCase, item) {
        var target = typeof item === "function" ? item : function () { return item }
        var reached = function () {
            var now = target()
            return now !== null && now !== undefined && now.activeFocus
        }
        // One round at most: until the focus is back on the first stop it
        // came to. The stops found now do not bound it: a list still making
        // its rows in the background has more of them by the time Tab gets
        // there (Tab makes the rows it goes to).
        var first = null
        var bound = Math.max(200, 4 * tabStopsOnTop().length)
        for (var n = 0; n < bound && !reached(); ++n) {
            testCase.keyClick(Qt.Key_Tab)
            var now = harnessWindow.Window.activeFocusItem
            if (n === 0)
                first = now
            else if (now === first)
                break
        }
        return reached()
    }

    // What the dash-screen preview reaches on the window by name.
    // The window's scale of the skin area (main screen loader width / 1280);
    // tests set it to the width of the skin area they build, divided by 1280.
    property real skinScale: 1
    // Access-point name of the connected device; empty until it is known.
    property string wifi_device_name: ""
    // The main menu, placed as the window places it, with the buttons of the
    // selected device shown (the preview sets the mode button's title).
    // Hidden until a test shows it.
    readonly property alias mainMenuLeft: harnessMenu
    // The main screen area: the largest 16:10 rectangle right of the menu.
    // The device switch sets its source; it loads only once a test makes it
    // active.
    readonly property alias mainScreenLoader: harnessScreenLoader
    // The layer over the skin area while the current mode is disabled, with
    // its own settings cog, which the skin header places. The stand-in shows
    // it at once, without the fade.
    property alias disabledModeMask: modeMask

    // The window's functions that open dialogs or switch the device,
    // recorded: each call appends { name, args } (args an array) to
    // `openerCalls`; callsOf(name) gives the argument lists of one function.
    property var openerCalls: []
    function recordOpener(name, args) {
        var calls = Array.from(openerCalls)
        calls.push({ name: name, args: Array.from(args) })
        openerCalls = calls
    }
    function callsOf(name) {
        return openerCalls.filter(function (call) { return call.name === name })
                          .map(function (call) { return call.args })
    }
    function sensorMenuShow(parent_id, availableStdSensors, availableCustomSensors, isCircuitSensorsAvailable) {
        recordOpener("sensorMenuShow", arguments)
    }
    function warningDialogShow(currIndex) { recordOpener("warningDialogShow", arguments) }
    function showRpmWarningDialog() { recordOpener("showRpmWarningDialog", arguments) }
    function gearSettingsDialogShow() { recordOpener("gearSettingsDialogShow", arguments) }
    function modeMenuShow() { recordOpener("modeMenuShow", arguments) }
    function showTripConfigDialog() { recordOpener("showTripConfigDialog", arguments) }
    function showLogsSettingsDialog() { recordOpener("showLogsSettingsDialog", arguments) }
    function oilPressureWarningDialogShow() { recordOpener("oilPressureWarningDialogShow", arguments) }
    // True: the laps page is opened as well, as the real window opens it
    // (`lapsPage` then holds it); false: recorded only.
    property bool opensLapsPages: false
    property QtObject lapsPage: null
    function showLapsLogDialog(logPath, isExternalFile) {
        recordOpener("showLapsLogDialog", arguments)
        if (opensLapsPages)
            lapsPage = WindowFunctions.openDialog(harnessWindow, "qrc:/OKIRO/qml/dialogs/LapsLogDialog.qml",
                                                  { logFilePath: logPath, isExternalFile: isExternalFile })
    }
    // The file picker: recorded only.
    function showFileDialog(devId, fileType, isImport, fileName) { recordOpener("showFileDialog", arguments) }
    // The question before an export replaces a file, as the real window
    // asks it.
    function replaceAfterQuestion(written, write) {
        WindowFunctions.replaceAfterQuestion(harnessWindow, oKiroKernel, written, write)
    }

    // The message pop-up and the plain message, opened as the real window
    // opens them (and recorded).
    function createDialog(props, handlers) {
        recordOpener("createDialog", arguments)
        lastDialog = WindowFunctions.createDialog(harnessWindow, props, handlers)
        return lastDialog
    }
    // The pop-up the last createDialog made; null once it went.
    property QtObject lastDialog: null

    // The pop-up the last createDialog made, once it has opened (through
    // `testCase`, which fails when there is none).
    function shownPopup(testCase) {
        var shown = lastDialog
        testCase.verify(shown !== null, "no message pop-up")
        testCase.tryCompare(shown, "opened", true)
        return shown
    }
    // Answers that pop-up with its button `name` ("okBtn", "cancelBtn"),
    // typing `text` first into its field when given; waits until it has gone
    // or another has taken its place.
    function answerPopup(testCase, name, text) {
        var shown = shownPopup(testCase)
        if (text !== undefined) {
            testCase.mouseClick(testCase.findChild(shown.background, "textInput")
                                || testCase.findChild(shown.contentItem, "textInput"))
            testCase.verify(harness.typeText(text))
        }
        var button = testCase.findChild(shown.background, name) || testCase.findChild(shown.contentItem, name)
        testCase.verify(button !== null, name)
        testCase.mouseClick(button)
        testCase.tryVerify(function () { return lastDialog !== shown }, 5000)
    }
    // Closes the message pop-ups left open, which would take the next
    // test's clicks.
    function closePopups(testCase) {
        for (var round = 0; round < 10; ++round) {
            var shown = testCase.findChild(harnessWindow, "popup")
            if (shown === null || typeof shown.dialogTitle !== "string")
                break
            shown.destroy()
            testCase.tryVerify(function () { return testCase.findChild(harnessWindow, "popup") !== shown }, 5000)
        }
        testCase.compare(lastDialog, null)
    }

    // Sets the dash settings' start line and applies it (0, 0, 0: none), as
    // the kernel's own start-line operations leave it.
    function applyDashStartLine(lat, lon, course) {
        var gps = DevSettings.dash.commonSettings.gpsAccelerationMeasureSettings
        if (gps.startPointLat === lat && gps.startPointLon === lon && gps.startPointCourse === course)
            return
        gps.startPointLat = lat
        gps.startPointLon = lon
        gps.startPointCourse = course
        DevSettings.dash.commonSettingsHasChanges = true
        harnessKernel.applyNewOkiroSettings()
    }
    // A document opened under the window, in the window's context, as the
    // real window's openDialog does (recorded too); the dialog, or null.
    function openDialog(url, props) {
        recordOpener("openDialog", arguments)
        return WindowFunctions.openDialog(harnessWindow, url, props)
    }
    function infoDialog(infoText, names) {
        recordOpener("infoDialog", arguments)
        WindowFunctions.infoDialog(harnessWindow, infoText, names)
    }
    // What is open over the window, oldest first: its children, then the
    // messages, which lie on the window's pop-up layer.
    function openedItems() {
        return OpenedItems.over(harnessWindow)
    }

    // The words of the module's logic, the real window's (one copy in
    // utils/LogicWording.js): createNewFuncId's limit message goes through
    // the recorded infoDialog above.
    readonly property ListModel keypadTypeModel: ListModel {
        id: keypadTypes
        Component.onCompleted: LogicWording.fillKeypadTypeModel(keypadTypes)
    }
    function getPdmFunctionDescription(thisFunctionID) { return LogicWording.getPdmFunctionDescription(thisFunctionID) }
    function getGlobalFuncDescription(f_list, f_id) { return LogicWording.getGlobalFuncDescription(f_list, f_id) }
    function createNewFuncId(funcList) { return LogicWording.createNewFuncId(funcList) }
    function getChannelName(inChannelType, inChannel) { return LogicWording.getChannelName(inChannelType, inChannel) }
    function getCounterDescription(f_list, f_id) { return LogicWording.getCounterDescription(f_list, f_id) }
    function getKeypadName(k, settings) { return LogicWording.getKeypadName(k, settings) }

    // True: the window answers the kernel's messages as the real one does
    // (messages, busy display, sync dialog). Off by default, so that a test
    // with a fake device whose settings differ sees no dialog it did not
    // ask for.
    property bool answersKernel: false
    Connections {
        target: harnessKernel
        enabled: harnessWindow.answersKernel
        function onShowInfoMessage(infoMessageText) {
            WindowFunctions.showInfoMessage(harnessWindow, infoMessageText)
        }
        function onShowBusy() { WindowFunctions.showBusy(harnessWindow, 3000) }
        function onShowBusyWithTimeout(timeoutValue) { WindowFunctions.showBusy(harnessWindow, timeoutValue) }
        function onShowSyncDiaglog(extra) { WindowFunctions.showSyncDialog(harnessWindow, extra) }
    }

    // The window's timers that pages start by name.
    readonly property alias timerGetTrips: harnessTimerGetTrips
    readonly property alias timerGetLogFilesList: harnessTimerGetLogFilesList
    readonly property alias pdmStartRealtimeTimer: harnessRealtimeWatchdog
    RequestTimer {
        id: harnessTimerGetTrips
        objectName: "timerGetTrips"
        kernel: harnessKernel
        command: OkiroEnums.GetTrip
    }
    RequestTimer {
        id: harnessTimerGetLogFilesList
        objectName: "timerGetLogFilesList"
        kernel: harnessKernel
        command: OkiroEnums.GetLogFilesList
        parameter: 1
    }
    LiveDataWatchdog {
        id: harnessRealtimeWatchdog
        objectName: "pdmStartRealtimeTimer"
        kernel: harnessKernel
    }

    // The device switch, the real window's: stores the choice, tells the
    // kernel unless its model already belongs to the device, and loads the
    // device's start screen; nothing when the device is already chosen.
    // Recorded as well.
    function changeCurrentDeviceInterface(deviceId) {
        recordOpener("changeCurrentDeviceInterface", arguments)
        WindowFunctions.switchDevice(AppSettings, harnessKernel, harnessScreenLoader, deviceId)
    }

    function isDashSelected() {
        return AppSettings.lastDeviceIdSelected === OkiroEnums.Device_oKiro7
    }

    function startScreenUrl(deviceId) {
        return WindowFunctions.startScreenUrl(deviceId)
    }

    // The end of the warnings, as the real window has it: 1500 ms after the
    // first of the closing dialogs (a call while the timer runs does not
    // restart it) every cell lowers its warning flag.
    signal disableAllWarnings()
    // How often a closing dialog has called warningDialogClosed().
    property int warningDialogClosedCount: 0
    function warningDialogClosed() {
        warningDialogClosedCount = warningDialogClosedCount + 1
        if (!timerDisableAllWarnings.running)
            timerDisableAllWarnings.start()
    }
    Timer {
        id: timerDisableAllWarnings
        interval: 1500
        onTriggered: harnessWindow.disableAllWarnings()
    }

    Loader {
        id: harnessScreenLoader
        objectName: "mainScreenLoader"
        active: false
        width: harnessWindow.width - harnessWindow.height * 1.6 > harnessWindow.menuWidth - 1
               ? harnessWindow.height * 1.6 : harnessWindow.width - harnessWindow.menuWidth
        height: width / 1.6
        readonly property real freeWidth: harnessWindow.width - harnessWindow.menuWidth - harnessMenu.x
        x: freeWidth > width ? (freeWidth - width) / 2 + harnessWindow.menuWidth + harnessMenu.x
                             : harnessWindow.width - width
        y: (harnessWindow.height - height) / 2
    }

    MainMenu {
        id: harnessMenu
        visible: false
        x: harnessWindow.isIPhoneX ? 30 : 0
        width: harnessWindow.menuWidth
        height: harnessWindow.height
        listButton.visible: harnessWindow.isDashSelected()
        logsButton.visible: harnessWindow.isDashSelected()
        brightnessButton.visible: harnessWindow.isDashSelected()
        currentState.visible: !listButton.visible
        importButton.visible: !logsButton.visible
        exportButton.visible: !brightnessButton.visible
    }

    Item {
        id: modeMask
        objectName: "disabledModeMask"
        anchors.fill: parent
        z: 100
        property bool isThisModeActive: true
        property alias settings_button: maskSettingsButton
        opacity: isThisModeActive ? 0 : 1
        visible: opacity !== 0

        Rectangle {
            anchors.fill: parent
            color: "#333"
            opacity: 0.8
        }
        MouseArea { anchors.fill: parent }
        Image {
            id: maskSettingsButton
            objectName: "maskSettingsButton"
            source: "qrc:/OKIRO/images/icons/settings_yellow.svg"
            sourceSize.width: 59 * harnessWindow.scaleX
            opacity: maskCogArea.pressed ? 0.5 : 1
            MouseArea {
                id: maskCogArea
                anchors.fill: parent
                onClicked: harnessWindow.modeMenuShow()
            }
        }
    }

    onWidthChanged: AppStyle.appWindowWidth = width
    Component.onCompleted: {
        AppStyle.appWindowWidth = width
        DevSettings.dash = harnessKernel.currentOkiroSettings
        DevSettings.pdm = harnessKernel.currentPdmSettings
        // As the window's kernel element does when it is complete.
        harnessKernel.setDeviceId(isDashSelected() ? OkiroEnums.Device_oKiro7 : OkiroEnums.Device_oZor12)
        harnessKernel.IsMobile = isMobile
        harnessScreenLoader.source = startScreenUrl(AppSettings.lastDeviceIdSelected)
    }

    FontLoader {
        id: fontLoaderMediumItalic
        source: "qrc:/OKIRO/fonts/PF_DinDisplay_Pro_Medium_Italic.ttf"
    }

    // Gives the window a size and a platform; the view that shows the file
    // follows the size.
    function setUp(windowWidth, windowHeight, mobile) {
        width = windowWidth
        height = windowHeight
        isMobile = mobile === true
    }

    // Saves a picture of `item` (the whole window when omitted), taken by
    // `testCase`, as <name>.png in the grab folder, and returns its path.
    function saveGrab(testCase, name, item) {
        var path = harness.grabPath(name)
        testCase.grabImage(item || harnessWindow).save(path)
        return path
    }

    // The number fields under `item`, shown or not, whose message would
    // name no field when they hold a save back (their objectName, "?" for
    // none).
    function unnamedNumberFields(item, found) {
        found = found || []
        if (!item)
            return found
        if (RefusedFields.isNumberField(item) && !/^Значение «/.test(RefusedFields.messageText(item)))
            found.push(item.objectName || "?")
        for (var child of Array.from(item.children || []))
            unnamedNumberFields(child, found)
        return found
    }

    // The Text items under `item` that show a text: visible, not faded out.
    function shownTexts(item, found) {
        found = found || []
        if (!item || !item.children)
            return found
        for (var child of Array.from(item.children)) {
            if (!child.visible || child.opacity === 0)
                continue
            if (child.fontInfo !== undefined && child.text !== undefined && String(child.text) !== "")
                found.push(child)
            shownTexts(child, found)
        }
        return found
    }

    // The size a Text is drawn at: after its fitting, but a rich text's
    // fontInfo is not laid out, and a rich text is never fitted.
    function drawnSize(text) {
        return text.textFormat === Text.RichText && text.font.pixelSize > 0 ? text.font.pixelSize
                                                                             : text.fontInfo.pixelSize
    }

    function describeText(text) {
        return (text.objectName || "?") + " \"" + String(text.text).replace(/\n/g, "\\n") + "\" at "
                + drawnSize(text) + " px, " + Math.round(text.contentWidth) + " x "
                + Math.round(text.contentHeight) + " in " + Math.round(text.width) + " x " + Math.round(text.height)
    }

    // The texts shown under `item` drawn (after any fitting) smaller than
    // the window's smallest readable size, described: none on a page that
    // keeps to it.
    function smallTexts(item) {
        return shownTexts(item).filter(function (text) {
            return drawnSize(text) < AppStyle.smallestTextSize
        }).map(describeText)
    }

    // Whether the letters of the Text `text` run past its box without an
    // ellipsis: wider than its box (a line that does not wrap, a word
    // longer than the width), or, for a text that fits itself to its box or
    // clips, taller than its box by more than a quarter of a line (the room
    // a line leaves above and below its letters).
    function runsPastBox(text) {
        if (text.elide !== Text.ElideNone)
            return false
        var fitted = text.fontSizeMode !== Text.FixedSize || text.clip
        var line = text.contentHeight / Math.max(1, text.lineCount)
        return text.contentWidth > text.width + 0.5 || (fitted && text.contentHeight > text.height + 0.25 * line)
    }

    // The texts shown under `item` that run past their box, described.
    function cutTexts(item) {
        return shownTexts(item).filter(runsPastBox).map(describeText)
    }

    // Where an item lies in the window: { x, y, width, height }.
    function sceneBox(item) {
        var r = item.mapToItem(null, 0, 0, item.width, item.height)
        return { x: r.x, y: r.y, width: r.width, height: r.height }
    }
    // Where the letters of the Text `text` lie in the window: its lines as
    // wide and high as they are, placed as it aligns them in its padding.
    function letterBox(text) {
        var room = text.width - text.leftPadding - text.rightPadding
        var high = text.height - text.topPadding - text.bottomPadding
        var x = text.leftPadding
        if (text.effectiveHorizontalAlignment === Text.AlignRight)
            x += room - text.contentWidth
        else if (text.effectiveHorizontalAlignment === Text.AlignHCenter)
            x += (room - text.contentWidth) / 2
        var y = text.topPadding
        if (text.verticalAlignment === Text.AlignBottom)
            y += high - text.contentHeight
        else if (text.verticalAlignment === Text.AlignVCenter)
            y += (high - text.contentHeight) / 2
        var r = text.mapToItem(null, x, y, text.contentWidth, text.contentHeight)
        return { x: r.x, y: r.y, width: r.width, height: r.height }
    }
    function isText(item) {
        return item.fontInfo !== undefined && item.text !== undefined
    }
    // A button, or anything else Tab stops at (a click area, a field).
    function isButton(item) {
        return (item.autoExclusive !== undefined && item.checkable !== undefined) || item.activeFocusOnTab === true
    }
    function isFace(item) {
        return item.radius !== undefined && item.border !== undefined && item.color !== undefined
    }
    function boxesMeet(a, b) {
        var w = Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x)
        var h = Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y)
        return w > 0.5 && h > 0.5
    }
    function boxWithin(inner, outer) {
        return inner.x >= outer.x - 0.5 && inner.y >= outer.y - 0.5
                && inner.x + inner.width <= outer.x + outer.width + 0.5
                && inner.y + inner.height <= outer.y + outer.height + 0.5
    }
    function boxAnd(a, b) {
        var x = Math.max(a.x, b.x)
        var y = Math.max(a.y, b.y)
        return { x: x, y: y, width: Math.max(0, Math.min(a.x + a.width, b.x + b.width) - x),
                 height: Math.max(0, Math.min(a.y + a.height, b.y + b.height) - y) }
    }
    function isInside(item, ancestor) {
        for (var it = item; it; it = it.parent) {
            if (it === ancestor)
                return true
        }
        return false
    }

    // The texts and buttons the window shows, and the faces that hide what
    // lies under them, in the order they are drawn: the children under
    // their parent (negative z) first, then the item, then the others, by z
    // and then as declared. What an item clips or scrolls shows only inside
    // it; nothing shows outside the window.
    function drawnMarks(item, clip, opacity, found) {
        if (!item.visible || item.opacity <= 0)
            return
        var seen = opacity * item.opacity
        var box = sceneBox(item)
        var scrolls = item.contentY !== undefined && item.flicking !== undefined
        var inner = item.clip || scrolls ? boxAnd(clip, box) : clip
        var children = Array.from(item.children || [])
        children = children.map(function (child, i) { return { child: child, i: i } }).sort(function (a, b) {
            return a.child.z - b.child.z || a.i - b.i
        }).map(function (entry) { return entry.child })
        var below = children.filter(function (child) { return child.z < 0 })
        var above = children.filter(function (child) { return child.z >= 0 })
        for (var child of below)
            drawnMarks(child, inner, seen, found)
        var order = found.length
        if (isText(item) && String(item.text) !== "")
            found.push({ item: item, box: boxAnd(letterBox(item), clip), order: order, kind: "text" })
        else if (isButton(item))
            found.push({ item: item, box: boxAnd(box, clip), order: order, kind: "button" })
        else if (isFace(item) && item.color.a * seen >= 0.9)
            found.push({ item: item, box: boxAnd(box, clip), order: order, kind: "face" })
        else
            found.push({ item: item, box: box, order: order, kind: "" })
        for (var child2 of above)
            drawnMarks(child2, inner, seen, found)
    }

    // The other texts and buttons the window shows that `item` lies over
    // or under, described; none for an item that keeps clear of them. The
    // item counts where its box is and, a Text, where its letters are too;
    // what lies inside it does not count, nor what a face of 90 % or more
    // drawn later hides wholly.
    function overlaps(item) {
        var root = item
        while (root.parent)
            root = root.parent
        var found = []
        drawnMarks(root, sceneBox(root), 1, found)
        var boxes = [sceneBox(item)]
        if (isText(item) && String(item.text) !== "")
            boxes.push(letterBox(item))
        var faces = found.filter(function (mark) { return mark.kind === "face" })
        return found.filter(function (mark) {
            if (mark.kind !== "text" && mark.kind !== "button")
                return false
            if (mark.box.width <= 0 || mark.box.height <= 0 || isInside(mark.item, item))
                return false
            if (!boxes.some(function (box) { return boxesMeet(box, mark.box) }))
                return false
            return !faces.some(function (face) {
                return face.order > mark.order && boxWithin(mark.box, face.box) && !isInside(face.item, mark.item)
            })
        }).map(function (mark) {
            return mark.kind + " " + (mark.item.objectName || String(mark.item)) + (mark.kind === "text"
                    ? " \"" + String(mark.item.text).replace(/\n/g, "\\n") + "\"" : "") + " at "
                    + [mark.box.x, mark.box.y, mark.box.width, mark.box.height].map(Math.round).join(", ")
        })
    }

    // How many pixels inside the box of the Text `text` the window shows now
    // in that Text's colour (each channel within 0.1): 0 when its letters
    // are not drawn, whatever its properties say. Only for text over a face
    // of another colour; the part of the box outside the window is not
    // counted. (The harness grabs and counts; `testCase` is kept for the
    // callers.)
    function textInk(testCase, text) {
        var corner = text.mapToItem(null, 0, 0)
        return harness.pixelsOfColor(harness.grabWindowOf(text), Qt.rect(corner.x, corner.y, text.width, text.height),
                                     text.color, 0.1)
    }

    // Picks row `index` of a combo box of ours as a user does, through
    // `testCase`: opens its list, brings the row into view, clicks it and
    // waits until the list has closed. The box is clicked once it stands
    // still inside the window (a row above it may still be growing), which
    // `reveal`, when given, brings it back into view for. The list is sized
    // and placed after it opens, which may move the row out of sight again:
    // it is brought back until it stays wholly inside the list.
    function chooseInCombo(testCase, combo, index, reveal) {
        var window = combo.Window.contentItem
        var last = ""
        testCase.tryVerify(function () {
            if (reveal)
                reveal()
            var corner = combo.mapToItem(null, 0, 0)
            var place = [corner.x, corner.y, combo.width, combo.height].join()
            var still = place === last
            last = place
            return still && corner.x >= 0 && corner.y >= 0 && corner.x + combo.width <= window.width
                    && corner.y + combo.height <= window.height
        }, 15000, "the box never stood still inside the window")
        testCase.mouseClick(combo)
        // A list is made when it first opens, which takes longer on a busy
        // machine.
        testCase.tryCompare(combo.popup, "opened", true, 15000)
        var list = combo.popup.contentItem
        testCase.tryVerify(function () {
            list.positionViewAtIndex(index, ListView.Contain)
            list.forceLayout()
            var row = list.itemAtIndex(index)
            return row !== null && row.y >= list.contentY - 0.5
                    && row.y + row.height <= list.contentY + list.height + 0.5
        })
        testCase.mouseClick(list.itemAtIndex(index))
        testCase.tryCompare(combo.popup, "visible", false)
    }

    // The settings stacks under the window (the main menu's settings button
    // opens one).
    function settingsStacks() {
        var found = []
        for (var i = 0; i < children.length; ++i) {
            if (children[i].objectName === "settingsStackView")
                found.push(children[i])
        }
        return found
    }

    // Opens the settings stack as the user does, with the main menu's
    // settings button (for the device selected now), and pushes the stack's
    // page `name` with `props` on it at once, from a StackProbePage, as the
    // page's opener would; returns the page once it has faded in.
    // `justPushed(page)`, when given, sees the page before its first frame.
    function openStackPage(testCase, name, props, justPushed) {
        harnessMenu.visible = true
        testCase.mouseClick(harnessMenu.settingsButton)
        var stacks = settingsStacks()
        testCase.compare(stacks.length, 1)
        var stack = stacks[0]
        testCase.tryCompare(stack, "busy", false)
        var probe = stack.push("qrc:/harness/qml/StackProbePage.qml", {}, StackView.Immediate)
        var page = probe.pushPage(name, props)
        testCase.verify(page !== null, name)
        if (justPushed)
            justPushed(page)
        testCase.tryCompare(stack, "busy", false)
        testCase.tryCompare(page, "opacity", 1)
        return page
    }

    // Starts the fake device of `role` with the kernel's own settings image,
    // dials it and waits, through `testCase`, until the link is up and its
    // first exchanges are over: the settings check has ended (in agreement,
    // for the dash only once the image it fetches after the check has been
    // compared, or in the sync question) and the link is quiet; returns the
    // device with its record emptied.
    function connectDevice(testCase, role) {
        var device = harness.startDevice(role)
        testCase.verify(device !== null, role)
        device.takeImageOf(harnessKernel)
        var checkEnded = false
        function endCheck() { checkEnded = true }
        harnessKernel.syncCompletedSignal.connect(endCheck)
        harnessKernel.showSyncDiaglog.connect(endCheck)
        try {
            harness.redial(harnessKernel)
            testCase.tryCompare(harnessKernel, "oKiroStatus", 1, 10000)
            if (role === "dash" || role === "pdm")
                testCase.tryVerify(function () { return checkEnded }, 10000, "the settings check ended")
        } finally {
            harnessKernel.syncCompletedSignal.disconnect(endCheck)
            harnessKernel.showSyncDiaglog.disconnect(endCheck)
        }
        testCase.verify(settleLink(testCase, device), "the connection's exchanges went on")
        device.clearReceived()
        return device
    }

    // Waits, through `testCase`, until what `read()` returns has not changed
    // for `quietMs` and over ten looks at least (one long stall of a busy
    // machine is no stillness). Gives up after `limitMs`; returns whether
    // it stood still.
    function waitUntilStill(testCase, read, quietMs, limitMs) {
        var seen = read()
        var since = Date.now()
        var started = since
        var looks = 0
        while (Date.now() - since < quietMs || looks < 10) {
            if (Date.now() - started > limitMs)
                return false
            testCase.wait(50)
            ++looks
            var now = read()
            if (now !== seen) {
                seen = now
                since = Date.now()
                looks = 0
            }
        }
        return true
    }

    // Waits, through `testCase`, until the fake `device` has read nothing but
    // keep-alives for `quietMs` (500 when omitted): the exchanges of a new
    // connection take longer on a busy machine than any fixed wait. Gives up
    // after 15 s; returns whether the link went quiet.
    function settleLink(testCase, device, quietMs) {
        return waitUntilStill(testCase, function () {
            return device.received.length - device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.KeepOnline)
        }, quietMs || 500, 15000)
    }
}
