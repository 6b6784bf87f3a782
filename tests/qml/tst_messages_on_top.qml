import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// A message of the program's lies above everything opened before it, the
// pop-ups too, on the GPS page against the fake dash at the window sizes the
// program makes. The dash's answer to the start-line calibration comes while
// a pop-up is open (the calibration's own, or the page's hints): the message
// is drawn over it, its letters all shown, a click reaches it and nothing
// beneath, it holds the keyboard (Tab reaches its OK, Space and Return press
// it, Escape closes it) and, once it has gone, the pop-up beneath has the
// keyboard back. The toast, too, shows over a pop-up opened before it.
HarnessWindow {
    id: oKiro
    answersKernel: true

    GpsModuleCase {
        id: testCase
        name: "MessagesOnTop"
        window: oKiro

        readonly property string appliedText: "Настройки стартовой линии применены"
        readonly property var sizes: [[900, 562], [672, 420], [560, 350]]

        function isWithin(item, ancestor) {
            for (var it = item; it; it = it.parent) {
                if (it === ancestor)
                    return true
            }
            return false
        }

        // The kernel's message with `text` once it has faded in; null while
        // there is none.
        function message(text) {
            var found = oKiro.openedItems().filter(function (item) {
                return item.objectName === "infoDialog" && item.infoMessageText === text && item.enabled
            })
            return found.length === 1 ? found[0] : null
        }
        function shownMessage(text) {
            tryVerify(function () { return message(text) !== null && message(text).opacity === 1 }, 10000,
                      "the message " + text)
            return message(text)
        }
        function waitGone(item) {
            tryVerify(function () {
                return oKiro.openedItems().indexOf(item) < 0
            }, 5000, "the message went")
        }

        // The pixels of the message's text that the window shows in its
        // colour, the message shown alone over the page: the reference its
        // letters are checked against.
        function inkAlone(text) {
            kernel.showInfoMessage(text)
            var alone = shownMessage(text)
            var ink = oKiro.textInk(testCase, findChild(alone, "titleText"))
            verify(ink > 0, "the message's letters show")
            alone.destroy()
            waitGone(alone)
            return ink
        }

        // A click, or Tab to the control and Space.
        function press(way, control) {
            if (way === "mouse") {
                mouseClick(control)
                return
            }
            verify(oKiro.tabTo(testCase, control), "Tab reaches " + control.objectName)
            keyClick(Qt.Key_Space)
        }

        // The pop-up the page's hints button opens, once it has opened.
        function openHints(way) {
            press(way, page.extraButtonRight)
            var hints = null
            tryVerify(function () {
                hints = findChild(oKiro, "popup")
                return hints !== null && hints.opened
            }, 5000, "the hints open")
            return hints
        }

        // The dash's answer to the calibration, as its button sends it.
        function dashAnswers() {
            var area = new DataView(new ArrayBuffer(12))
            area.setInt32(0, 5557198, true)    // 55° 57.198' N
            area.setInt32(4, -311298, true)    // 3° 11.298' W
            area.setInt32(8, 27150, true)      // 271.50°
            device.sendCommand(OkiroEnums.StartLineCalibration, 0, 0, area.buffer)
        }

        function test_messageOverAPopUp_data() {
            var rows = []
            sizes.forEach(function (size) {
                ["calibration pop-up", "hints"].forEach(function (over) {
                    ["mouse", "Space", "Return", "Escape"].forEach(function (way) {
                        rows.push({ tag: size.join("x") + ", " + over + ", " + way, size: size, over: over,
                                    way: way })
                    })
                })
            })
            return rows
        }
        function test_messageOverAPopUp(data) {
            oKiro.setUp(data.size[0], data.size[1], false)
            tryCompare(oKiro, "sizeApplied", true)
            connect("dash")
            openPage()
            verify(oKiro.settleLink(testCase, device))
            var reference = inkAlone(appliedText)

            // The calibration, started as the user starts it, by the mouse
            // or by the keyboard.
            var way = data.way === "mouse" ? "mouse" : "keyboard"
            press(way, part("calibrateStartLineBtn"))
            var beneath = oKiro.shownPopup(testCase)
            compare(beneath.dialogTitle, "Калибровка активирована!")
            tryVerify(function () { return commandsSent(OkiroEnums.StartLineCalibration) === 1 }, 10000)
            if (data.over === "hints") {
                press(way, findChild(beneath.contentItem, "okBtn"))
                tryVerify(function () { return oKiro.lastDialog === null }, 5000, "the pop-up was answered")
                beneath = openHints(way)
            }
            var beneathButton = findChild(beneath.contentItem, "okBtn")
            verify(beneathButton !== null)
            verify(oKiro.keyboardFence.reachesPointer(beneathButton), "the pop-up is open and reached")

            dashAnswers()
            var shown = shownMessage(appliedText)
            // The line the dash found goes back to it, under the busy
            // display (opened after the message, so over it) until the dash
            // has taken it.
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData) === 1
            }, 10000, "the line went to the dash")
            verify(oKiro.settleLink(testCase, device))
            tryCompare(oKiro, "isBusyOnScreen", false, 10000)
            verify(message(appliedText) === shown, "the message stays")
            verify(beneath.opened, "the pop-up is still open beneath")
            var ok = findChild(shown, "okButton")
            var text = findChild(shown, "titleText")

            // Drawn over the pop-up: all its letters show as they do alone,
            // and a click reaches its body and its OK, not the pop-up.
            var ink = oKiro.textInk(testCase, text)
            verify(Math.abs(ink - reference) <= 0.02 * reference,
                   "the message's letters show whole: " + ink + " pixels of " + reference)
            compare(oKiro.cutTexts(shown), [])
            verify(oKiro.keyboardFence.reachesPointer(shown.backgroundItem), "a click reaches the message")
            verify(oKiro.keyboardFence.reachesPointer(ok), "a click reaches its OK")
            verify(!oKiro.keyboardFence.reachesPointer(beneathButton), "no click reaches the pop-up beneath")

            // The keyboard is the message's: Tab walks its OK alone.
            var stops = oKiro.tabStopsOnTop()
            verify(stops.indexOf(ok) >= 0, "Tab reaches the message's OK")
            stops.forEach(function (stop) {
                verify(isWithin(stop, shown), "Tab stays in the message, not on " + stop.objectName)
            })

            if (data.way === "mouse") {
                mouseClick(ok)
            } else {
                // Round the message's own controls and back to its OK.
                keyClick(Qt.Key_Tab)
                verify(isWithin(oKiro.Window.window.activeFocusItem, shown), "Tab stays in the message")
                verify(oKiro.tabTo(testCase, ok), "Tab reaches the message's OK")
                tryVerify(function () { return oKiro.marks(ok) }, 5000, "the OK is marked")
                keyClick(data.way === "Space" ? Qt.Key_Space : data.way === "Return" ? Qt.Key_Return
                                                                                      : Qt.Key_Escape)
            }
            waitGone(shown)
            compare(infoMessages, [appliedText, appliedText], "the message alone, then the dash's")

            // The pop-up beneath is open, on top again, and has the keyboard.
            verify(beneath.opened, "one key or click closes one thing")
            verify(oKiro.keyboardFence.reachesPointer(beneathButton), "the pop-up is reached again")
            if (data.way !== "mouse") {
                verify(isWithin(oKiro.Window.window.activeFocusItem, beneath.contentItem.parent),
                       "the focus went back to the pop-up")
                verify(oKiro.tabTo(testCase, beneathButton), "Tab reaches the pop-up's button")
            }
        }

        // The toast shows over a pop-up opened before its text came: its
        // box darkens what lies beneath it (it lets 0.3 of it through) as
        // over the bare page, all but its letters. The share of the pixels
        // of its place that it darkens so.
        function toastBox(text) {
            var toast = oKiro.popUpMessage
            var show = findChild(toast, "popUpAnimationOnShow")
            var hide = findChild(toast, "popUpAnimationOnHide")
            // From out of sight, so that it stands still while measured.
            tryVerify(function () { return !show.running && !hide.running && toast.slide === -2 }, 10000)
            var before = harness.grabWindowOf(oKiro)
            // Held down until it is pictured: on a busy machine its two
            // seconds may pass between two looks.
            var delay = findChild(toast, "popUpDelay")
            var hold = function () { delay.stop() }
            show.stopped.connect(hold)
            kernel.popUpSignal(text)
            tryVerify(function () { return !show.running && toast.slide === 0.5 }, 10000, "the toast came down")
            compare(findChild(toast, "popUpLabel").text, text)
            var after = harness.grabWindowOf(oKiro)
            show.stopped.disconnect(hold)
            delay.start()
            var corner = toast.mapToItem(null, 0, 0)
            // Inside its rounded corners.
            var inset = toast.radius
            var box = Qt.rect(corner.x + inset, corner.y + inset, toast.width - 2 * inset, toast.height - 2 * inset)
            var share = harness.shareLettingThrough(before, after, box, 1 - toast.opacity, 0.03)
            verify(share >= 0)
            return share
        }

        function test_toastOverAPopUp_data() {
            return sizes.map(function (size) { return { tag: size.join("x"), size: size } })
        }
        function test_toastOverAPopUp(data) {
            oKiro.setUp(data.size[0], data.size[1], false)
            tryCompare(oKiro, "sizeApplied", true)
            connect("dash")
            openPage()
            // Nothing comes or goes over the page between the pictures: the
            // exchanges of the connection are over, and the busy display
            // has gone.
            verify(oKiro.settleLink(testCase, device))
            tryVerify(function () {
                return !oKiro.isBusyOnScreen && oKiro.openedItems().every(function (item) {
                    return item.objectName !== "infoDialog"
                })
            }, 10000, "nothing over the page")
            var text = "Подключен и синхронизирован"
            var alone = toastBox(text)
            verify(alone > 0.5, "the toast shows over the page: " + alone)
            var hints = openHints("mouse")
            var over = toastBox(text)
            verify(hints.opened)
            // Live values on the page may change between the two pictures
            // and lower either share; under the hints, it would fall.
            verify(over >= alone - 0.1, "the toast shows over the hints: " + over + " of its place, "
                   + alone + " over the page")
        }
    }
}
