import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The toast's look and timing. The window's own kernel calls out its link
// search every second while it has no device; so that those texts do not
// disturb the timing, this file gives the toast a quiet stand-in kernel,
// which shadows the window's by its id. The real kernel reaching the toast
// is shown with the fake module (tst_shell_module_screen.qml).
HarnessWindow {
    id: oKiro

    QtObject {
        id: oKiroKernel
        signal popUpSignal(string popUpText)
    }

    Component {
        id: toastComponent
        PopUpMessage {}
    }

    // Started with each stay of the toast.
    ReferenceTimer { id: referenceStay; interval: 2000 }

    TestCase {
        id: testCase
        name: "Toast"
        when: windowShown

        property var toast: null
        property var events: []

        function init() {
            toast = createTemporaryObject(toastComponent, oKiro)
            events = []
            var show = findChild(toast, "popUpAnimationOnShow")
            var hide = findChild(toast, "popUpAnimationOnHide")
            show.started.connect(function () { testCase.note("show started") })
            show.stopped.connect(function () {
                testCase.note("show stopped")
                referenceStay.begin()
            })
            hide.started.connect(function () { testCase.note("hide started") })
            hide.stopped.connect(function () { testCase.note("hide stopped") })
        }

        function cleanup() {
            referenceStay.stop()
            oKiro.setUp(1280, 800, false)
        }

        function note(what) {
            events = events.concat([{ what: what, at: Date.now() }])
        }
        // The time of the last event of this kind, or 0.
        function timeOf(what) {
            for (var i = events.length - 1; i >= 0; --i) {
                if (events[i].what === what)
                    return events[i].at
            }
            return 0
        }
        // The toast stays 2 s: not less by the clock, and not noticeably more
        // than a 2 s timer started with its stay.
        function verifyTwoSecondStay() {
            tryVerify(function () { return referenceStay.firedAt > 0 }, 5000)
            var stay = timeOf("hide started") - timeOf("show stopped")
            verify(stay >= 1900, "stayed " + stay + " ms")
            var beyond = timeOf("hide started") - referenceStay.firedAt
            verify(Math.abs(beyond) < 400, "stayed " + stay + " ms, " + beyond + " ms beyond a 2 s timer")
        }
        function count(what) {
            return events.filter(function (event) { return event.what === what }).length
        }
        function label() {
            return findChild(toast, "popUpLabel")
        }

        function test_geometryAtScaleOne() {
            compare(toast.width, 384)
            compare(toast.height, 64)
            compare(toast.y, -128)
            compare(oKiro.width - toast.x - toast.width, 32)
            compare(toast.radius, 19.2)
            compare(toast.opacity, 0.7)
            compare(label().font.pixelSize, 25)
            fuzzyCompare(label().width, 281.6, 1e-9)
            fuzzyCompare(label().x, 102.4, 1e-9)
            compare(findChild(toast, "popUpIcon").sourceSize.width, 57)
            tryCompare(findChild(toast, "popUpIcon"), "status", Image.Ready)
            fuzzyCompare(findChild(toast, "popUpIcon").height, 57 * 23 / 31, 1)
        }

        function test_slidesInStaysAndLeaves() {
            toast.popUp("есть связь")
            compare(label().text, "есть связь")
            tryVerify(function () { return count("show stopped") === 1 }, 5000)
            compare(toast.y, 32)
            tryVerify(function () { return count("hide stopped") === 1 }, 5000)
            verifyTwoSecondStay()
            compare(toast.y, -128)
        }

        function test_textDuringTheSlideOutBringsItBackForAFullStay() {
            toast.popUp("поиск устройства")
            tryVerify(function () { return count("hide started") === 1 }, 5000)
            wait(200)
            toast.popUp("есть связь с PDM")
            compare(label().text, "есть связь с PDM")
            tryVerify(function () { return count("show stopped") === 2 }, 5000)
            compare(toast.y, 32)
            tryVerify(function () { return count("hide started") === 2 }, 5000)
            var stay = timeOf("hide started") - timeOf("show stopped")
            verify(stay >= 1900, "stayed " + stay + " ms")
        }

        function test_textWhileShownDoesNotExtendTheStay() {
            toast.popUp("есть связь")
            tryVerify(function () { return count("show stopped") === 1 }, 5000)
            var shownAt = timeOf("show stopped")
            wait(1300)
            if (count("hide started") > 0)
                skip("the machine stalled past the stay before the second text")
            var secondAt = Date.now()
            toast.popUp("Подключен и синхронизирован")
            compare(label().text, "Подключен и синхронизирован")
            tryVerify(function () { return count("hide started") === 1 }, 5000)
            var stay = timeOf("hide started") - shownAt
            verify(stay >= 1900, "stayed " + stay + " ms")
            // Extended, the stay would end 2 s after the second text at the
            // earliest.
            verify(timeOf("hide started") - secondAt < 1900,
                   "stayed " + stay + " ms, the second text came after " + (secondAt - shownAt) + " ms")
            // The second show animation only ran out where the toast already was.
            compare(count("show started"), 2)
        }

        function test_textsDuringTheSlideInReplaceEachOther() {
            toast.popUp("поиск устройства")
            toast.popUp("нет связи c\nустройством")
            toast.popUp("есть связь")
            compare(label().text, "есть связь")
            compare(count("show started"), 1)
            tryVerify(function () { return count("hide started") === 1 }, 5000)
            verifyTwoSecondStay()
        }

        function test_lines_data() {
            return [
                { tag: "a line break", text: "PDM в режиме\nобновления", lines: 2 },
                { tag: "short", text: "есть связь с PDM", lines: 1 },
                { tag: "long, wrapped", text: "все настройки загружены из okiro и проверены устройством", lines: 0 },
                { tag: "empty", text: "", lines: 1 }
            ]
        }
        function test_lines(data) {
            toast.popUp(data.text)
            compare(label().text, data.text)
            if (data.lines > 0)
                compare(label().lineCount, data.lines)
            else
                verify(label().lineCount > 1)
            fuzzyCompare(label().width, 281.6, 1e-9)
            compare(label().font.capitalization, Font.AllUppercase)
            compare(label().textFormat, Text.PlainText)
            // Centred on the box, growing above and below it.
            fuzzyCompare(label().y + label().height / 2, toast.height / 2, 0.5)
        }

        function test_theKernelsTextsReachIt() {
            oKiroKernel.popUpSignal("отключен")
            compare(label().text, "отключен")
            tryVerify(function () { return count("show started") === 1 })
        }

        function test_followsTheWindowWidth() {
            oKiro.setUp(2340, 1080, true)
            fuzzyCompare(toast.width, 702, 1e-9)
            fuzzyCompare(toast.height, 117, 1e-9)
            // Its place follows once the window has laid itself out anew.
            tryVerify(function () { return Math.abs(toast.y + 234) < 1e-9 }, 5000, "at " + toast.y)
            fuzzyCompare(toast.x, 2340 - 58.5 - 702, 1e-9)
        }

        // The kernel calls the lost link out every second while it lasts:
        // the toast that shows it stays, as long as the text comes, and two
        // seconds more; it does not slide in anew.
        function test_theTextItShowsKeepsItShown() {
            var text = "нет связи c\nустройством"
            toast.popUp(text)
            tryVerify(function () { return count("show stopped") === 1 }, 5000)
            var last = Date.now()
            for (var i = 0; i < 4; ++i) {
                wait(600)
                if (Date.now() - last > 1800)
                    skip("the machine stalled past the stay between two texts")
                toast.popUp(text)
                last = Date.now()
            }
            compare(count("hide started"), 0)
            compare(count("show started"), 1)
            tryVerify(function () { return count("hide started") === 1 }, 5000)
            var stay = timeOf("hide started") - last
            verify(stay >= 1900, "left " + stay + " ms after the last text")
            compare(count("show started"), 1)
        }

        // Going, it comes back for the same text, where it lies among what
        // is open.
        function test_theTextItShowsBringsItBackAsItGoes() {
            toast.popUp("отключен")
            tryVerify(function () { return count("hide started") === 1 }, 5000)
            var layer = toast.parent
            toast.popUp("отключен")
            tryVerify(function () { return count("show stopped") === 2 }, 5000)
            compare(toast.y, 32)
            compare(toast.parent, layer)
            // (The first slide-out ended under the second slide-in.)
            tryVerify(function () { return count("hide stopped") === 2 }, 5000)
            compare(toast.y, -128)
        }

        function test_grab() {
            toast.popUp("PDM в режиме\nобновления")
            tryVerify(function () { return count("show stopped") === 1 }, 5000)
            oKiro.saveGrab(testCase, "toast", toast)
            oKiro.saveGrab(testCase, "toast-window")
        }
    }
}
