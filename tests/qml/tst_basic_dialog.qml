import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import QtTest 1.2
import OKIRO 1.0

// The dialog frame through a page built on it (resources/harness/qml/
// FramePage.qml): modal over the window or a page of a settings stack, the
// busy and progress display, the body size, the closing paths and their
// order, the header's buttons and the pictures of both modes.
HarnessWindow {
    id: oKiro

    readonly property string pageUrl: "qrc:/harness/qml/FramePage.qml"
    readonly property string stackUrl: "qrc:/harness/qml/StackHost.qml"

    // Holds what a test opened; the references read null once it is gone.
    property Item page: null
    property Item stack: null
    property Item box: null

    Component {
        id: boxComponent
        Item {}
    }

    TestCase {
        id: testCase
        name: "BasicDialog"
        when: windowShown

        function cleanup() {
            // A stack owns its pages: it goes first, and them with it.
            if (oKiro.stack) {
                oKiro.stack.destroy()
                wait(0)
            }
            var stacks = oKiro.settingsStacks()
            for (var i = 0; i < stacks.length; ++i)
                stacks[i].destroy()
            for (var item of [oKiro.page, oKiro.box]) {
                if (item)
                    item.destroy()
            }
            oKiro.isSyncDialogOn = false
            oKiro.isPdmSettingsOnScreen = false
            oKiro.setUp(1280, 800, false)
            tryVerify(function () { return oKiro.sizeApplied })
            wait(0)
        }

        // The page over the window, as the window's openers make it (from
        // the menu's context, where no settings stack resolves).
        function openOverWindow(props) {
            oKiro.page = oKiro.mainMenuLeft.openPage(oKiro.pageUrl)
            verify(oKiro.page !== null)
            for (var key in props)
                oKiro.page[key] = props[key]
            return oKiro.page
        }

        // The page created with its properties (before completion), under
        // `parentItem`.
        function createPage(parentItem, props) {
            var component = Qt.createComponent(oKiro.pageUrl)
            compare(component.status, Component.Ready, component.errorString())
            oKiro.page = component.createObject(parentItem, props || {})
            verify(oKiro.page !== null)
            return oKiro.page
        }

        function openStack() {
            var component = Qt.createComponent(oKiro.stackUrl)
            oKiro.stack = component.createObject(oKiro)
            verify(oKiro.stack !== null)
            return oKiro.stack
        }

        function part(name) {
            return findChild(oKiro.page, name)
        }

        // ---- modal or a stack page ----

        function test_modalByContext_data() {
            return [
                { tag: "pushed on the stack", stack: true, props: { fullScreen: true }, modal: false },
                { tag: "pushed on the stack, set modal", stack: true, props: { fullScreen: true, isModal: true },
                  modal: true },
                { tag: "over the window", stack: false, props: { fullScreen: true }, modal: true }
            ]
        }
        function test_modalByContext(data) {
            if (data.stack) {
                openStack()
                oKiro.page = oKiro.stack.push(oKiro.stack.framePage, data.props)
            } else {
                oKiro.page = createPage(oKiro, data.props)
            }
            compare(oKiro.page.isModal, data.modal)
            // (The program pushes no page that sets itself modal.)
            if (data.stack && data.modal)
                return
            // Closing a modal page destroys it; a stack page leaves the
            // stack (its only page: the whole stack goes).
            oKiro.page.destroyBasicDialog()
            tryVerify(function () { return oKiro.page === null }, 5000)
            if (data.stack)
                tryVerify(function () { return oKiro.stack === null }, 5000, "the stack went with its last page")
        }

        function test_stackPops() {
            openStack()
            var first = oKiro.stack.push(oKiro.stack.framePage, { fullScreen: true })
            var second = oKiro.stack.push(oKiro.stack.framePage, { fullScreen: true })
            oKiro.page = oKiro.stack.push(oKiro.stack.framePage, { fullScreen: true })
            tryCompare(oKiro.stack, "busy", false)
            compare(oKiro.stack.depth, 3)
            oKiro.page.destroyBasicDialog()
            tryCompare(oKiro.stack, "depth", 2, 5000)
            compare(oKiro.stack.currentItem, second)
            verify(oKiro.stack.activeFocus)
            verify(oKiro.stack !== null)
        }

        // ---- the fade ----

        // The frame's first frame already shows it: the fade does not
        // start from nothing, which would hold the page back by a frame.
        // Once faded in the frame is wholly opaque.
        function test_firstFrameShowsTheFrame_data() {
            return [ { tag: "page", props: {} }, { tag: "busy", props: { isLoading: true } } ]
        }
        function test_firstFrameShowsTheFrame(data) {
            var opacityAtFirstFrame = -1
            var page = createPage(oKiro, data.props)
            page.firstFrameShownChanged.connect(function () { opacityAtFirstFrame = page.opacity })
            tryVerify(function () { return page.firstFrameShown })
            verify(opacityAtFirstFrame > 0, "opacity " + opacityAtFirstFrame + " in the first frame")
            tryCompare(page, "opacity", 1)
        }

        // A page's list makes the rows its first frame shows before that
        // frame, those that start within the share of the list the first
        // frame fills, and the rest (out of view, or below that share) in
        // the frames after it; in the end every row is made, as the pages'
        // handlers and the keyboard expect.
        function test_listRowsOutOfViewComeAfterTheFirstFrame_data() {
            return [
                { tag: "module settings menu", page: "pdmSettings", list: "pdmSettingsListView" },
                { tag: "module inputs", page: "pdmInputsSettings", list: "listOfInputs" },
                { tag: "module live data", page: "pdmRealtimeView", list: "outputsList" },
                { tag: "warnings list", page: "listOfSensorsByInputSource", props: { setWarnings: true }, list: "listOfSensors" },
                { tag: "expansion module", page: "moduleDigitalInputsDialog", list: "inputsList" },
                { tag: "keypad extra inputs", page: "keypadTicInputsDialog", list: "listOfInputs" },
                { tag: "user gauges", page: "userCustomSensorDialog", list: "listOfCustomAnalogSensors" },
                { tag: "keypad buttons (dash)", page: "keypadButtonsSettingsDialog", list: "listOfButtons",
                  props: { keypads: DevSettings.dash.extra.keypads, keypadIndex: 0, isDash: true } },
                { tag: "gear lamp inputs", page: "gearDigitalInputsDialog", list: "gearsList" }
            ]
        }
        function test_listRowsOutOfViewComeAfterTheFirstFrame(data) {
            function madeRows(list) {
                var made = 0
                for (var i = 0; i < list.count; ++i)
                    made += list.itemAtIndex(i) !== null ? 1 : 0
                return made
            }
            // The rows after the first that are made although they start
            // past `share` of the list's height.
            function pastTheShare(list, share) {
                var past = []
                for (var i = 1; i < list.count; ++i) {
                    var row = list.itemAtIndex(i)
                    if (row !== null && row.y - list.contentY >= share * list.height)
                        past.push(i)
                }
                return past
            }
            var list = null
            var madeAtFirstFrame = -1
            var pastAtFirstFrame = null
            oKiro.openStackPage(testCase, data.page, data.props || {}, function (page) {
                list = findChild(page, data.list)
                verify(list !== null, data.list)
                page.firstFrameShownChanged.connect(function () {
                    madeAtFirstFrame = madeRows(list)
                    pastAtFirstFrame = pastTheShare(list, page.listRowsShare)
                })
            })
            verify(list.count > 1)
            verify(madeAtFirstFrame >= 1 && madeAtFirstFrame < list.count,
                   madeAtFirstFrame + " of " + list.count + " rows made by the first frame")
            compare(pastAtFirstFrame, [], "rows made by the first frame past its share")
            tryVerify(function () { return madeRows(list) === list.count }, 5000)
        }

        // ---- busy and progress ----

        function test_closingRefusedWhileTheBarShows() {
            openOverWindow({ isLoading: true })
            verify(part("loadingIndicatorElement").running)
            oKiro.page.progressMove(30)
            compare(part("loadingProgress").visible, true)
            oKiro.page.destroyBasicDialog()
            wait(400)
            verify(oKiro.page !== null)
            compare(oKiro.page.enabled, true)
            compare(oKiro.page.opacity, 1)

            // Back to the spinner: now it closes.
            oKiro.page.progressMove(0)
            compare(oKiro.page.isLoading, true)
            verify(part("loadingIndicatorElement").running)
            oKiro.page.destroyBasicDialog()
            tryVerify(function () { return oKiro.page === null }, 5000)
        }

        // Each step: progress in, then isLoading, the value, the spinner
        // running and the bar shown.
        function test_progress_data() {
            return [
                { tag: "a transfer", steps: [[1, true, 1, false, true], [30, true, 30, false, true],
                                             [20, true, 30, false, true], [60, true, 60, false, true],
                                             [100, false, 0, true, false]] },
                { tag: "zero brings back the spinner", steps: [[40, true, 40, false, true],
                                                               [0, true, 0, true, false]] },
                { tag: "100 while off", steps: [[100, false, 0, true, false]] },
                { tag: "above 100 starts nothing", steps: [[150, false, 150, false, false]] },
                { tag: "above 100 fills the bar", steps: [[50, true, 50, false, true],
                                                          [150, true, 150, false, true]] }
            ]
        }
        function test_progress(data) {
            openOverWindow()
            var spinner = part("loadingIndicatorElement")
            var bar = part("loadingProgress")
            for (var i = 0; i < data.steps.length; ++i) {
                var step = data.steps[i]
                oKiro.page.progressMove(step[0])
                var label = "after " + step[0]
                compare(oKiro.page.isLoading, step[1], label)
                compare(oKiro.page.loadingProgressValue, step[2], label)
                compare(spinner.running && spinner.visible, step[1] && step[3], label)
                compare(bar.visible, step[4], label)
            }
        }

        // The kernel's progress reaches a page only for the work it started
        // (followWork) and until that work's 100; the shared signal and any
        // other work's progress never do. Each step: the work it starts
        // (follow) or the kernel's report ([work, value], or [null, value] for
        // the shared signal), then the page's loading state and value.
        function test_followedWork_data() {
            var S = OkiroEnums
            return [
                { tag: "nothing started: nothing shows",
                  steps: [[null, 40, false, 0], [S.LogExportWork, 40, false, 0],
                          [S.LogDownloadWork, 40, false, 0]] },
                { tag: "its own work, to its end",
                  steps: [["follow", S.LogDownloadWork], [S.LogDownloadWork, 1, true, 1],
                          [S.LogExportWork, 60, true, 1], [null, 70, true, 1], [S.LogDownloadWork, 30, true, 30],
                          [S.LogExportWork, 100, true, 30], [S.LogDownloadWork, 100, false, 0]] },
                { tag: "followed no more after its end",
                  steps: [["follow", S.FlashingWork], [S.FlashingWork, 100, false, 0],
                          [S.FlashingWork, 20, false, 0]] },
                { tag: "two works of its own",
                  steps: [["follow", S.FirmwareDownloadWork], ["follow", S.FlashingWork],
                          [S.FirmwareDownloadWork, 50, true, 50], [S.FirmwareDownloadWork, 100, false, 0],
                          [S.FlashingWork, 10, true, 10], [S.FlashingWork, 100, false, 0]] },
                { tag: "a work followed twice is followed once",
                  steps: [["follow", S.LogDownloadWork], ["follow", S.LogDownloadWork],
                          [S.LogDownloadWork, 100, false, 0], [S.LogDownloadWork, 40, false, 0]] }
            ]
        }
        function test_followedWork(data) {
            openOverWindow()
            for (var i = 0; i < data.steps.length; ++i) {
                var step = data.steps[i]
                if (step[0] === "follow") {
                    oKiro.page.followWork(step[1])
                    continue
                }
                if (step[0] === null)
                    oKiroKernel.progressMoving(step[1])
                else
                    oKiroKernel.workProgress(step[0], step[1])
                var label = "step " + i + ": " + step[0] + " " + step[1]
                compare(oKiro.page.isLoading, step[2], label)
                compare(oKiro.page.loadingProgressValue, step[3], label)
            }
        }

        // While busy the backdrop lies over the header and the body, the
        // keys and the backdrop do nothing, and the corner icon is gone.
        function test_busyTakesTheFrame() {
            openOverWindow()
            var overlay = part("overlay")
            compare(overlay.z, 0)
            compare(part("cornerCloseIcon").visible, true)
            oKiro.page.isLoading = true
            compare(overlay.z, 2)
            compare(part("cornerCloseIcon").visible, false)
            compare(String(oKiro.page.backgroundItem.color), "#00000000")
            keyClick(Qt.Key_Escape)
            mouseClick(oKiro.page, 5, oKiro.page.height - 5)
            wait(300)
            verify(oKiro.page !== null)
            compare(oKiro.page.enabled, true)
            oKiro.page.isLoading = false
            mouseClick(oKiro.page, 5, oKiro.page.height - 5)
            tryVerify(function () { return oKiro.page === null }, 5000)
        }

        // ---- body size ----

        function test_bodySize_data() {
            return [
                { tag: "no wish: the working size", frame: [1000, 700], mobile: false, wish: [0, 0],
                  body: [900, 630] },
                { tag: "a wish above it", frame: [1000, 700], mobile: false, wish: [950, 700], body: [900, 630] },
                { tag: "a wish below it", frame: [1000, 700], mobile: false, wish: [500, 300], body: [500, 300] },
                { tag: "whole pixels cut toward zero", frame: [901, 701], mobile: false, wish: [0, 0],
                  body: [810, 630] },
                { tag: "phone: the window's dialog box", frame: [1000, 700], mobile: true, wish: [0, 0],
                  body: [Math.floor(0.99 * 1728), Math.floor(0.99 * 1080)] }
            ]
        }
        function test_bodySize(data) {
            if (data.mobile) {
                oKiro.setUp(2340, 1080, true)
                tryVerify(function () { return oKiro.sizeApplied })
                // A screen wider than 2:1: the box is the 16:10 of its height.
                compare([oKiro.dialogsWidth, oKiro.dialogsHeight], [1728, 1080])
            }
            oKiro.box = boxComponent.createObject(oKiro, { width: data.frame[0], height: data.frame[1] })
            createPage(oKiro.box, { backgroundItemWidth: data.wish[0], backgroundItemHeight: data.wish[1] })
            var body = oKiro.page.backgroundItem
            compare([body.width, body.height], data.body)

            // Followed: a later wish shows at once, and so does a frame
            // that shrinks under it (the window made smaller while the
            // dialog is open), on the desktop where the frame is the
            // working box.
            oKiro.page.backgroundItemWidth = 200
            compare(body.width, 200)
            if (!data.mobile) {
                oKiro.box.width = 200
                oKiro.box.height = 100
                compare([body.width, body.height], [180, 90])
            }
            oKiro.page.updateBackgroundItemSize()
            compare(body.width, data.mobile ? 200 : 180)
            // Centred on the menu's height.
            compare(body.y, (oKiro.mainMenuLeft.height - body.height) / 2)
        }

        // ---- closing paths ----

        function test_cancelEmitsBeforeClosing() {
            openOverWindow({ showDialogButtons: true })
            mouseClick(part("cancelButton"))
            compare(oKiro.page.events, ["canceled while open"])
            compare(oKiro.page.enabled, false)
            tryVerify(function () { return oKiro.page === null }, 5000)
        }

        function test_saveClosesBeforeThePageHandler() {
            openOverWindow({ showDialogButtons: true })
            var page = oKiro.page
            mouseClick(part("saveButton"))
            compare(page.events, ["save handler while closing"])
            tryVerify(function () { return oKiro.page === null }, 5000)
        }

        function test_keepingFrameHides_data() {
            return [
                { tag: "save", act: function () { mouseClick(part("saveButton")) } },
                { tag: "escape", act: function () { keyClick(Qt.Key_Escape) } },
                { tag: "backdrop", act: function () { mouseClick(oKiro.page, 5, oKiro.page.height - 5) } }
            ]
        }
        function test_keepingFrameHides(data) {
            openOverWindow({ showDialogButtons: true, destroyOnCancel: false })
            data.act()
            compare(oKiro.page.visible, false)
            compare(oKiro.page.enabled, true)
        }

        function test_backActions_data() {
            return [
                { tag: "plain", props: {}, events: [], closes: true },
                { tag: "custom", props: { customBackButtonFunction: true }, events: ["custom back while open"],
                  closes: false },
                { tag: "confirm first", props: { customBackButtonFunction: true, confirmBeforeDestroy: true },
                  events: ["confirm while open"], closes: false }
            ]
        }
        function test_backActions(data) {
            // By the header's back button, then by the Escape key.
            for (var byKey of [false, true]) {
                var props = Object.assign({ fullScreen: true }, data.props)
                createPage(oKiro, props)
                if (byKey)
                    keyClick(Qt.Key_Escape)
                else
                    mouseClick(part("backButton"))
                compare(oKiro.page.events, data.events)
                compare(oKiro.page.enabled, !data.closes)
                if (data.closes)
                    tryVerify(function () { return oKiro.page === null }, 5000)
                else
                    oKiro.page.destroy()
                wait(0)
            }
        }

        function test_overlayClick_data() {
            return [
                { tag: "closes", props: {}, closes: true },
                { tag: "not wanted", props: { destroyOnOverlayClick: false }, closes: false }
            ]
        }
        function test_overlayClick(data) {
            openOverWindow(data.props)
            // On the body: nothing.
            mouseClick(oKiro.page.backgroundItem)
            wait(300)
            verify(oKiro.page !== null)
            mouseClick(oKiro.page, 5, oKiro.page.height - 5)
            if (data.closes) {
                tryVerify(function () { return oKiro.page === null }, 5000)
            } else {
                wait(300)
                verify(oKiro.page !== null)
            }
        }

        function test_cornerIcon_data() {
            return [
                { tag: "overlay", props: {}, shown: true },
                { tag: "dialog buttons", props: { showDialogButtons: true }, shown: false },
                { tag: "full page", props: { fullScreen: true }, shown: false },
                { tag: "busy", props: { isLoading: true }, shown: false },
                { tag: "sync dialog open", props: {}, sync: true, shown: false },
                { tag: "cancel shown by the page", props: {}, cancel: true, shown: false }
            ]
        }
        function test_cornerIcon(data) {
            oKiro.isSyncDialogOn = data.sync === true
            openOverWindow(data.props)
            if (data.cancel)
                oKiro.page.cancelButton.visible = true
            var icon = part("cornerCloseIcon")
            compare(icon.visible, data.shown)
            if (!data.shown)
                return
            // No hook: the icon closes even a page that asks first.
            oKiro.page.customBackButtonFunction = true
            mouseClick(icon)
            compare(oKiro.page.events, [])
            tryVerify(function () { return oKiro.page === null }, 5000)
        }

        // ---- header ----

        function test_headerButtons_data() {
            return [
                { tag: "none", extra: "", image: "" },
                { tag: "refresh", extra: "refresh", image: "qrc:/OKIRO/images/icons/settings/cloud_white.svg" },
                { tag: "own icon", extra: "qrc:/OKIRO/images/icons/settings/gps_white.svg",
                  image: "qrc:/OKIRO/images/icons/settings/gps_white.svg" }
            ]
        }
        function test_headerButtons(data) {
            oKiro.isPdmSettingsOnScreen = true
            createPage(oKiro, { fullScreen: true, extraButton: data.extra })
            var header = oKiro.page.header
            var extra = oKiro.page.extraButtonRight
            var apply = oKiro.page.applyButtonRight
            var counter = part("activePdmFunctionsLbl")
            compare(header.visible, true)
            compare(extra.visible, data.extra !== "")
            compare(String(part("extraButtonImage").source), data.image)
            compare(apply.visible, false)
            // The module's operation count while neither button shows.
            compare(counter.visible, data.extra === "")
            compare(counter.text, "использовано операций " + DevSettings.pdm.activePdmFunctions + " / 200")

            apply.visible = true
            compare(counter.visible, false)
            compare(apply.width, 3 * apply.height)
            compare(apply.x + apply.width, header.width - (extra.visible ? extra.width + 2 : 0))
            oKiro.isPdmSettingsOnScreen = false
            apply.visible = false
            compare(counter.visible, false)
        }

        function test_headerTitle() {
            createPage(oKiro, { fullScreen: true })
            var title = part("headerTitleText")
            compare(title.text, "Проба рамки")
            compare(title.font.capitalization, Font.AllUppercase)
            compare(title.font.pixelSize, Math.floor(oKiro.width / 15 / 3))
            compare(title.x, 2.4 * oKiro.page.header.backButton.width)
            compare(oKiro.page.dialogTitle.visible, false)
            oKiro.page.dialogTitle.font.capitalization = Font.MixedCase
            oKiro.page.dialogTitle.font.pixelSize = 5
            compare(title.font.capitalization, Font.AllUppercase)
            compare(title.font.pixelSize, Math.floor(oKiro.width / 15 / 3))
            // A page whose title is a file's name has it drawn as spelled.
            oKiro.page.titleKeepsCase = true
            compare(title.font.capitalization, Font.MixedCase)
        }

        // The header's title ends left of what the bar shows at its right
        // (the apply and extra buttons, the module's operation count) and
        // right of the back button and the icon,
        // at every window size: wrapped onto a second line, then ended in an
        // ellipsis.
        function test_headerTitleKeepsClear_data() {
            var warnings = "Активируйте и настройте предупреждения по желаемым показателям"
            var rows = []
            for (var size of [[1280, 800, false], [960, 600, false], [800, 600, false], [2340, 1080, true]]) {
                var at = size[0] + "x" + size[1] + " "
                rows.push({ tag: at + "apply", window: size, title: warnings, apply: true })
                rows.push({ tag: at + "apply and extra", window: size, title: warnings, apply: true,
                            extra: "refresh" })
                rows.push({ tag: at + "operation count", window: size, title: warnings, module: true })
                rows.push({ tag: at + "extra", window: size, title: warnings, extra: "refresh" })
                rows.push({ tag: at + "much too long", window: size, title: new Array(8).join(warnings + " "),
                            apply: true, elided: true })
                rows.push({ tag: at + "short", window: size, title: "Настройки PDM", apply: true, whole: true })
            }
            return rows
        }
        function test_headerTitleKeepsClear(data) {
            oKiro.setUp(data.window[0], data.window[1], data.window[2])
            tryVerify(function () { return oKiro.sizeApplied })
            oKiro.isPdmSettingsOnScreen = data.module === true
            createPage(oKiro, { fullScreen: true, extraButton: data.extra || "",
                                headerIcon: "qrc:/OKIRO/images/icons/settings/speed_white.svg" })
            var page = oKiro.page
            var header = page.header
            page.dialogTitle.text = data.title
            page.applyButtonRight.visible = data.apply === true
            var right = data.apply ? page.applyButtonRight : data.extra ? page.extraButtonRight
                                                                        : part("activePdmFunctionsLbl")
            verify(right.visible)
            var title = part("headerTitleText")
            var icon = part("headerIconImage")
            tryCompare(icon, "status", Image.Ready)
            verify(title.x >= header.backButton.x + header.backButton.width)
            verify(title.x >= icon.x + icon.width)
            var rightEdge = right.mapToItem(header, 0, 0).x
            verify(title.x + title.width <= rightEdge, (title.x + title.width) + " past " + rightEdge)
            verify(title.paintedWidth <= title.width)
            verify(title.paintedHeight <= header.height)
            compare(title.truncated, data.elided === true)
            if (data.whole)
                compare(title.lineCount, 1)
        }

        // ---- pictures ----

        function test_grabs_data() {
            return [
                { tag: "frame-page-desktop", width: 1280, height: 800, mobile: false, props: { fullScreen: true } },
                { tag: "frame-page-phone", width: 2340, height: 1080, mobile: true, props: { fullScreen: true } },
                { tag: "frame-overlay-desktop", width: 1280, height: 800, mobile: false,
                  props: { showDialogButtons: true, backgroundItemWidth: 700, backgroundItemHeight: 450 } },
                { tag: "frame-overlay-phone", width: 2340, height: 1080, mobile: true, props: {} },
                { tag: "frame-busy-bar-desktop", width: 1280, height: 800, mobile: false, props: {}, progress: 40 }
            ]
        }
        function test_grabs(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryVerify(function () { return oKiro.sizeApplied })
            oKiro.mainMenuLeft.visible = true
            createPage(oKiro, data.props)
            if (data.progress)
                oKiro.page.progressMove(data.progress)
            oKiro.page.applyButtonRight.visible = data.props.fullScreen === true
            tryCompare(oKiro.page, "opacity", 1)
            oKiro.saveGrab(testCase, data.tag)
            oKiro.mainMenuLeft.visible = false
        }
    }
}
