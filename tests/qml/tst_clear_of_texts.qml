import QtQuick 2.15
import QtTest 1.2
import QtQuick.Templates 2.15 as T
import OKIRO 1.0

// What lies over the window keeps clear of the texts and buttons it shows:
// the red label of the log download prompt, listing the names taken, stays
// on the prompt's card above its field, whatever the number of names, and
// the toast stays clear of the header's title and buttons and of a message
// it comes over. The window's own kernel, offline, calls the lost link out
// every second, as the toast gets it in the program; where a test raises
// the toast's texts itself, the toast no longer hears the kernel.
HarnessWindow {
    id: oKiro
    answersKernel: true

    LogsDialogCase {
        id: testCase
        name: "ClearOfTexts"
        window: oKiro

        readonly property string noLink: "нет связи c\nустройством"
        readonly property string offlineHint: "соединение с устройством не установлено, все произведенные изменения "
                                               + "будут применены при первом же подключении"
        readonly property var toast: oKiro.popUpMessage
        // The kernel's toast texts as they came: { text, at }.
        property var kernelTexts: []
        // The toast no longer hears the kernel.
        property bool kernelSilenced: false
        // What passes the kernel's texts on to the toast once it hears the
        // kernel again (null: the toast's own connection).
        property var relay: null

        Component.onCompleted: {
            oKiroKernel.popUpSignal.connect(function (text) {
                testCase.kernelTexts = testCase.kernelTexts.concat([{ text: text, at: Date.now() }])
            })
        }

        function cleanup() {
            if (kernelSilenced) {
                relay = function (text) { toast.popUp(text) }
                oKiroKernel.popUpSignal.connect(relay)
                kernelSilenced = false
            }
            for (var stack of oKiro.settingsStacks())
                stack.destroy()
            tryVerify(function () { return oKiro.settingsStacks().length === 0 }, 5000)
            DevSettings.dash.hasChanges = false
            cleanUpLogs()
            tryVerify(function () { return messages().length === 0 }, 5000)
        }

        // The toast no longer hears the kernel (until cleanup()).
        function silenceKernel() {
            oKiroKernel.popUpSignal.disconnect(relay !== null ? relay : toast.popUp)
            kernelSilenced = true
        }

        function messages() {
            return oKiro.openedItems().filter(function (item) { return item.objectName === "infoDialog" })
        }
        // The box of `item` lies inside the box of `outer` (the window when
        // omitted).
        function verifyInside(item, outer) {
            var box = oKiro.sceneBox(item)
            var bound = outer ? oKiro.sceneBox(outer) : { x: 0, y: 0, width: oKiro.width, height: oKiro.height }
            verify(oKiro.boxWithin(box, bound), item.objectName + " at " + JSON.stringify(box) + " inside "
                   + JSON.stringify(bound))
        }
        // The toast, come down with `text` and standing still.
        function shownToast(text) {
            var show = findChild(toast, "popUpAnimationOnShow")
            tryVerify(function () {
                return findChild(toast, "popUpLabel").text === text && !show.running && toast.slide === 0.5
            }, 10000, "the toast shows " + text)
            return toast
        }
        // Index of `item`'s frame (a message, or the toast) among what
        // lies on the window's pop-up layer; -1 when it lies there in none.
        function layerIndex(item) {
            var layer = T.Overlay.overlay
            var children = Array.from(layer.children)
            for (var i = 0; i < children.length; ++i) {
                if (oKiro.isInside(item, children[i]))
                    return i
            }
            return -1
        }

        // The toast with `text`, raised by the test alone: the kernel
        // silenced, and a toast showing another text gone first.
        function toastWith(text) {
            silenceKernel()
            // Nor held back, as a text the kernel kept calling out is for a
            // while where it cut a title.
            tryCompare(toast, "heldText", "", 10000)
            if (findChild(toast, "popUpLabel").text !== text || !toast.isShown)
                tryVerify(function () { return !toast.isShown && toast.slide === -2 }, 10000, "the toast went")
            toast.popUp(text)
            return shownToast(text)
        }

        // ---- the name prompt ----

        // The prompt of the dash's first log, with `count` long names
        // stored and the first of them typed.
        function promptLabel(count) {
            for (var i = 0; i < count; ++i)
                storeLocalLog("a long name of a log from the track day number " + (i + 1) + ".olog", bytes([1, 2, 3]))
            openOnDash(marchList)
            openPrompt(0).text = "a long name of a log from the track day number 1"
            // The toast of the new connection has gone.
            tryCompare(toast, "slide", -2, 10000)
            var label = part("errorTextLabel")
            // Its heading, and the count under the names, whole.
            verify(/^ФАЙЛ С ТАКИМ ИМЕНЕМ УЖЕ СУЩЕСТВУЕТ \r\na long name/.test(label.text), label.text)
            verify(label.text.endsWith(", \r\nВСЕГО ФАЙЛОВ: " + count) || label.text.endsWith("…\r\nВСЕГО ФАЙЛОВ: " + count),
                   label.text)
            verify(!label.truncated, label.text)
            verifyInside(label, part("promptCard"))
            compare(oKiro.cutTexts(part("saveLogDialog")), [])
            return label
        }

        // ---- the toast ----

        // The warnings page, with changes to apply (its "ПРИМЕНИТЬ") and a
        // title too long for its bar at the smaller sizes.
        function warningsPage() {
            var page = oKiro.openStackPage(testCase, "listOfSensorsByInputSource", { setWarnings: true })
            DevSettings.dash.hasChanges = true
            tryCompare(findChild(page, "applyButtonRight"), "visible", true)
            return page
        }
        // The lost link's message, shown.
        function offlineMessage() {
            oKiroKernel.showInfoMessage(offlineHint)
            tryVerify(function () {
                return messages().length === 1 && messages()[0].opacity === 1
            }, 10000, "the message shows")
            return messages()[0]
        }

        function test_clear_data() {
            var phone = [2340, 1080]
            return [
                { tag: "prompt, one name, 560 x 350", size: [560, 350], names: 1 },
                { tag: "prompt, ten names, 560 x 350", size: [560, 350], names: 10 },
                { tag: "prompt, forty names, 560 x 350", size: [560, 350], names: 40 },
                { tag: "prompt, ten names, 900 x 562", size: [900, 562], names: 10 },
                { tag: "prompt, ten names, phone", size: phone, mobile: true, names: 10 },
                { tag: "toast over a page, 560 x 350", size: [560, 350], page: true },
                { tag: "toast over a page, 672 x 420", size: [672, 420], page: true },
                { tag: "toast over a page, 900 x 562", size: [900, 562], page: true },
                { tag: "toast over a page, phone", size: phone, mobile: true, page: true },
                { tag: "toast over the lost link's message, 672 x 420", size: [672, 420], page: true, message: true },
                { tag: "toast over the lost link's message, 560 x 350", size: [560, 350], page: true, message: true },
                { tag: "toast over the lost link's message, phone", size: phone, mobile: true, page: true,
                  message: true },
                { tag: "toast over the lost link's message on the main screen, 560 x 350", size: [560, 350],
                  message: true }
            ]
        }
        function test_clear(data) {
            oKiro.setUp(data.size[0], data.size[1], data.mobile === true)
            tryCompare(oKiro, "sizeApplied", true)
            var grab = data.tag.replace(/[^a-z0-9]+/g, "-")
            if (data.names !== undefined) {
                var label = promptLabel(data.names)
                compare(oKiro.overlaps(label), [])
                oKiro.saveGrab(testCase, "clear-" + grab)
                return
            }
            var page = data.page ? warningsPage() : null
            var message = null
            toastWith(noLink)
            if (data.message) {
                // Its message opens over it, and then the link comes back.
                message = offlineMessage()
                toast.popUp("есть связь")
                shownToast("есть связь")
            }
            var clash = oKiro.overlaps(toast)
            oKiro.saveGrab(testCase, "clear-" + grab)
            compare(clash, [])
            verifyInside(toast)
            compare(oKiro.cutTexts(toast), [])
            if (message !== null) {
                verify(layerIndex(toast) > layerIndex(message), "the toast came over the message")
            }
            if (page !== null) {
                // The title ends short of it, in an ellipsis where it
                // needs one.
                var header = findChild(page, "header")
                compare(oKiro.cutTexts(header), [])
                if (message === null)
                    compare(oKiro.overlaps(findChild(header, "applyButtonRight")), [])
            }
        }

        // The text the toast shows, come again and again, leaves it as it
        // is: not brought over a message opened since, not slid in anew.
        // (In the bar of a page whose title shows whole beside it: where it
        // cuts the title, it leaves after its stay,
        // test_titleWholeWhileTheDashIsAway.)
        function test_aShownToastIsNotRaisedAgain() {
            if (device !== null)
                goOffline()
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
            oKiro.openStackPage(testCase, "allSensorsConfigDialog")
            // Past the kernel's first calls, which alternate its search
            // with the lost link.
            tryVerify(function () {
                var last = kernelTexts.filter(function (t) { return t.text !== noLink }).pop()
                var lost = kernelTexts.filter(function (t) { return t.text === noLink })
                return lost.length >= 3 && (last === undefined || Date.now() - last.at > 2500)
            }, 20000, "the kernel calls out the lost link alone")
            shownToast(noLink)
            var show = findChild(toast, "popUpAnimationOnShow")
            var started = 0
            var count = function () { ++started }
            show.started.connect(count)
            var message = offlineMessage()
            verify(layerIndex(message) > layerIndex(toast), "the message came over the toast")
            var calls = kernelTexts.length
            for (var i = 0; i < 3; ++i)
                oKiroKernel.popUpSignal(noLink)
            // And the kernel's own, a second apart.
            tryVerify(function () { return kernelTexts.length >= calls + 5 }, 10000)
            show.started.disconnect(count)
            compare(started, 0)
            compare(toast.slide, 0.5)
            // (It may have moved clear of the message's corner icon.)
            compare(oKiro.overlaps(toast), [])
            verify(layerIndex(message) > layerIndex(toast), "the message is still over the toast")
            oKiro.saveGrab(testCase, "clear-toast-under-the-message")
        }

        // The page the toast lies in the bar of goes, the page beneath shows:
        // the toast moves into its bar, no new text needed.
        function test_followsThePageOnTop() {
            oKiro.setUp(560, 350, false)
            tryCompare(oKiro, "sizeApplied", true)
            var page = warningsPage()
            toastWith(noLink)
            compare(toast.bar, findChild(page, "header"))
            var stack = oKiro.settingsStacks()[0]
            stack.pop()
            tryVerify(function () { return !stack.busy && stack.currentItem !== page }, 5000)
            var menuBar = findChild(stack.currentItem, "header")
            verify(menuBar.visible)
            tryCompare(toast, "bar", menuBar, 5000)
            verify(toast.isShown)
            compare(oKiro.overlaps(toast), [])
        }

        // A page opened while the toast shows over the window: the toast
        // moves into the page's bar, clear of its title and buttons, while
        // it still shows.
        function test_aPageOpensUnderTheToast() {
            oKiro.setUp(560, 350, false)
            tryCompare(oKiro, "sizeApplied", true)
            toastWith(noLink)
            compare(toast.bar, null)
            var header = findChild(warningsPage(), "header")
            tryCompare(toast, "bar", header, 1000)
            verify(toast.isShown)
            compare(oKiro.overlaps(toast), [])
        }

        // Docked in a page's bar, the toast takes room from the title while
        // it shows, and gives it back as it goes.
        function test_theTitleGetsItsRoomBack() {
            oKiro.setUp(560, 350, false)
            tryCompare(oKiro, "sizeApplied", true)
            var header = findChild(warningsPage(), "header")
            var title = findChild(header, "headerTitleText")
            toastWith(noLink)
            compare(toast.bar, header)
            var full = header.buttonsStart() - header.titleGap - title.x
            verify(title.width < full - toast.width, title.width + " of " + full)
            verify(title.truncated)
            // The text comes no more: the toast leaves after its stay.
            tryCompare(toast, "slide", -2, 10000)
            compare(toast.bar, null)
            compare(title.width, full)
        }

        // ---- the toast and the link ----

        // Where it lies as it comes, stays and goes: over nothing the
        // window shows, in any frame (its elastic swings once carried it a
        // toast's height below its place as it went).
        function watchToast() {
            var clashes = []
            var check = function () {
                if (!toast.inSight)
                    return
                var clash = oKiro.overlaps(toast)
                if (clash.length > 0)
                    clashes.push({ text: findChild(toast, "popUpLabel").text, slide: toast.slide, clash: clash })
            }
            toast.yChanged.connect(check)
            toast.xChanged.connect(check)
            return { clashes: clashes, stop: function () {
                toast.yChanged.disconnect(check)
                toast.xChanged.disconnect(check)
            } }
        }

        // The dash comes back while the log files dialog is open: every
        // toast of the connection, the last one too, lies over nothing, as
        // it comes, stays and goes.
        function test_toastsOfTheDashsReturnOverTheLogFiles_data() {
            return [{ tag: "900 x 562", size: [900, 562] }, { tag: "672 x 420", size: [672, 420] },
                    { tag: "560 x 350", size: [560, 350] }]
        }
        function test_toastsOfTheDashsReturnOverTheLogFiles(data) {
            if (device !== null)
                goOffline()
            oKiro.setUp(data.size[0], data.size[1], false)
            tryCompare(oKiro, "sizeApplied", true)
            open()
            var watch = watchToast()
            var synced = "Подключен и синхронизирован"
            var sawSynced = false
            var noteSynced = function (text) { sawSynced = sawSynced || text === synced }
            oKiroKernel.popUpSignal.connect(noteSynced)
            connectDash([])
            tryVerify(function () { return sawSynced }, 10000, "the link is synced")
            tryCompare(toast, "slide", -2, 10000)
            oKiroKernel.popUpSignal.disconnect(noteSynced)
            watch.stop()
            compare(watch.clashes, [])
            compare(part("lbl2").lineCount, 2)
        }

        // The data-source page with its "ПРИМЕНИТЬ", while the dash is away
        // and the kernel calls the lost link out every second: the title
        // stays whole but for the first call's stay at most, and neither it
        // nor the toast lies over anything.
        function test_titleWholeWhileTheDashIsAway_data() {
            return [{ tag: "900 x 562", size: [900, 562] }, { tag: "672 x 420", size: [672, 420] },
                    { tag: "560 x 350", size: [560, 350] }]
        }
        function test_titleWholeWhileTheDashIsAway(data) {
            if (device !== null)
                goOffline()
            oKiro.setUp(data.size[0], data.size[1], false)
            tryCompare(oKiro, "sizeApplied", true)
            var page = oKiro.openStackPage(testCase, "allSensorsConfigDialog")
            DevSettings.dash.hasChanges = true
            tryCompare(findChild(page, "applyButtonRight"), "visible", true)
            var header = findChild(page, "header")
            var title = findChild(header, "headerTitleText")
            verify(title.text.indexOf("для всех активных показателей") >= 0, title.text)
            var watch = watchToast()
            var titleClashes = []
            var checkTitle = function () {
                var clash = oKiro.overlaps(title)
                if (clash.length > 0)
                    titleClashes.push(clash)
            }
            toast.yChanged.connect(checkTitle)
            // The lost link called out, until its first stay has ended.
            var calls = kernelTexts.length
            tryVerify(function () {
                return kernelTexts.slice(calls).filter(function (t) { return t.text === noLink }).length >= 1
            }, 10000, "the kernel calls out the lost link")
            tryVerify(function () { return !toast.inSight || !toast.cutsTitle }, 10000, "the toast cuts no title")
            // Five calls more: the title whole all the while.
            var cut = 0
            var noteCut = function () {
                if (title.truncated)
                    ++cut
            }
            title.truncatedChanged.connect(noteCut)
            toast.slideChanged.connect(noteCut)
            var from = kernelTexts.length
            tryVerify(function () {
                return kernelTexts.slice(from).filter(function (t) { return t.text === noLink }).length >= 5
            }, 15000, "the kernel keeps calling")
            title.truncatedChanged.disconnect(noteCut)
            toast.slideChanged.disconnect(noteCut)
            toast.yChanged.disconnect(checkTitle)
            watch.stop()
            oKiro.saveGrab(testCase, "clear-title-while-away-" + data.size[0])
            compare(cut, 0)
            verify(!title.truncated)
            compare(titleClashes, [])
            compare(watch.clashes, [])
            compare(oKiro.overlaps(title), [])
        }
    }
}
