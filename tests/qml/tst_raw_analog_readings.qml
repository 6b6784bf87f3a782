import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The raw readings of the dash's analog inputs on the user analog sensor
// page, with the real kernel and model: how a reading is shown, when the
// header's button is offered, the view's waiting and ready states, Back and
// the page behind it, and, with the fake dash, the request and its answers.
HarnessWindow {
    id: oKiro

    readonly property string multimeterIcon: "qrc:/OKIRO/images/icons/multimeter_white.svg"

    UserAnalogSensorsCase {
        id: testCase
        name: "RawAnalogReadings"
        when: windowShown

        function init() {
            kernel.resetOkiroSettings()
            DevSettings.dash.hasChanges = false
            oKiro.openerCalls = []
            menu.visible = true
            // The board version the kernel assumes until the dash reports
            // its own.
            kernel.oKiroBoardVer = 4
        }

        // ---- helpers ----

        function view() { return findChild(page, "settingsPopUp") }
        function viewPart(name) { return findChild(view(), name) }
        function extraButton() { return findChild(page, "extraButtonRight") }
        function rawList() { return viewPart("rawDataList") }

        // Waits until the view has slid fully in or out.
        function waitView(open) {
            tryVerify(function () { return view().openness === (open ? 1 : 0) }, 5000)
            compare(view().visible, open)
        }

        // The view's waiting state, as its three parts show it.
        function isWaiting() {
            var waiting = rawList().opacity === 0.2
            compare(viewPart("refreshRawBtn").enabled, !waiting && kernel.oKiroStatus === 1)
            compare(viewPart("loadingIndicatorElement").visible, waiting)
            compare(viewPart("loadingIndicatorElement").running, waiting)
            return waiting
        }

        // The rows as shown: description, pin and value of each.
        function shownRows() {
            var list = rawList()
            var rows = []
            for (var i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                list.forceLayout()
                var item = list.itemAtIndex(i)
                rows.push([findChild(item, "inputDesc").text, findChild(item, "pinText").text,
                           findChild(item, "dataValue").text])
            }
            return rows
        }

        // Eleven readings as the dash sends them: six 16-bit millivolt
        // values, then five 32-bit ohm values, little-endian.
        function payload(readings) {
            var bytes = []
            for (var i = 0; i < 6; ++i)
                bytes.push(readings[i] & 0xFF, (readings[i] >>> 8) & 0xFF)
            for (var j = 6; j < 11; ++j) {
                var v = readings[j]
                bytes.push(v & 0xFF, (v >>> 8) & 0xFF, (v >>> 16) & 0xFF, (v >>> 24) & 0xFF)
            }
            return new Uint8Array(bytes).buffer
        }

        function requests() {
            return device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.GetOkiroADCRawData, 0)
        }

        // The page with the dash online and the view opened by the header's
        // button: returns once the request has reached the dash. With
        // `headerGrab`, a picture of the header is saved before the click.
        function openViewOnline(headerGrab) {
            device = oKiro.connectDevice(testCase, "dash")
            openPage()
            tryCompare(extraButton(), "visible", true)
            if (headerGrab) {
                DevSettings.dash.hasChanges = true
                oKiro.saveGrab(testCase, headerGrab, findChild(page, "header"))
            }
            var before = requests()
            mouseClick(extraButton())
            waitView(true)
            tryVerify(function () { return requests() === before + 1 }, 15000)
        }

        readonly property var firstReadings: [0, 1234, 4987, 5000, 250, 3300, 0, 1500, 2199999, 2200000, 3000000]

        // ---- how a reading is shown ----

        function test_readingTexts_data() {
            return [
                { tag: "1234 mV", input: 1, value: 1234, text: "1.23 В" },
                { tag: "0 mV", input: 0, value: 0, text: "0.00 В" },
                { tag: "4987 mV", input: 5, value: 4987, text: "4.99 В" },
                { tag: "0 ohms", input: 6, value: 0, text: "0.00 кОм" },
                { tag: "1500 ohms", input: 7, value: 1500, text: "1.50 кОм" },
                { tag: "2199999 ohms", input: 8, value: 2199999, text: "2200.00 кОм" },
                { tag: "2200000 ohms", input: 9, value: 2200000, text: "2200.00 кОм" },
                { tag: "2200001 ohms", input: 10, value: 2200001, text: "> 2 МОм" },
                { tag: "3000000 ohms", input: 6, value: 3000000, text: "> 2 МОм" },
                { tag: "the largest word", input: 10, value: 4294967295, text: "> 2 МОм" }
            ]
        }
        function test_readingTexts(data) {
            openPage()
            var readings = [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1]
            readings[data.input] = data.value
            kernel.newRawAdcDataRecievedFromOkiro(readings)
            var rows = shownRows()
            compare(rows.length, 11)
            compare(rows[data.input][2], data.text)
            // The value keeps its case; the description and pin are shown
            // in capitals.
            var item = rawList().itemAtIndex(data.input)
            compare(findChild(item, "dataValue").font.capitalization, Font.MixedCase)
            compare(findChild(item, "inputDesc").font.capitalization, Font.AllUppercase)
            compare(findChild(item, "pinText").font.capitalization, Font.AllUppercase)
            compare(rows[data.input][0], kernel.oKiroDescription.analogInputs.description[data.input])
        }

        // ---- the header's button ----

        // Offered only while the dash is online, the one state in which the
        // kernel sends the request; a page opened offline gets its picture
        // all the same.
        function test_extraButtonByStatus_data() {
            return [
                { tag: "offline", status: 0, shown: false },
                { tag: "online", status: 1, shown: true },
                { tag: "boot loader", status: 2, shown: false },
                { tag: "flashing", status: 4, shown: false }
            ]
        }
        function test_extraButtonByStatus(data) {
            compare(kernel.oKiroStatus, 0)
            openPage()
            var button = extraButton()
            compare(button.visible, false)
            kernel.oKiroStatus = data.status
            compare(button.visible, data.shown)
            compare(String(findChild(button, "extraButtonImage").source), oKiro.multimeterIcon)
            compare(viewPart("refreshRawBtn").enabled, data.shown)
            // Beside the apply button, at the header's right end.
            DevSettings.dash.hasChanges = true
            var apply = findChild(page, "applyButtonRight")
            if (data.shown)
                verify(apply.x + apply.width <= button.x)
            else
                compare(apply.x + apply.width, page.width)
            DevSettings.dash.hasChanges = false
            kernel.oKiroStatus = 0
            compare(button.visible, false)
        }

        // ---- with the fake dash ----

        function test_readingsFromTheDash() {
            openPage()
            device = oKiro.connectDevice(testCase, "dash")
            tryCompare(extraButton(), "visible", true)
            // What the dash reported of its board since the page opened.
            tryCompare(kernel, "oKiroBoardVer", 3, 5000)

            var events = []
            var note = function (what) { return function () { events.push(what) } }
            var onBack = note("back"), onActive = note("active"), onWaiting = note("waiting")
            page.customBackButtonFunctionChanged.connect(onBack)
            view().isActiveChanged.connect(onActive)
            view().isWaitingChanged.connect(onWaiting)
            mouseClick(extraButton())
            page.customBackButtonFunctionChanged.disconnect(onBack)
            view().isActiveChanged.disconnect(onActive)
            view().isWaitingChanged.disconnect(onWaiting)
            compare(events, ["back", "active", "waiting"])
            waitView(true)
            verify(isWaiting())
            // The first opening: the header, no rows yet.
            compare(rawList().count, 0)
            verify(findChild(rawList(), "rawHeader") !== null)
            tryVerify(function () { return requests() === 1 }, 5000)

            device.sendData(OkiroEnums.OkiroAdcRawData_MessageType, 0, payload(firstReadings))
            tryCompare(rawList(), "count", 11, 5000)
            verify(!isWaiting())
            var pins = ["BR1 - 9 ", "BR1 - 10", "BR1 - 19", "BR1 - 20", "BR1 - 8 ", "BR1 - 7 ",
                        "BR1 - 18", "BR1 - 17", "BR1 - 16", "BR1 - 15", "BR1 - 14"]
            var texts = ["0.00 В", "1.23 В", "4.99 В", "5.00 В", "0.25 В", "3.30 В",
                         "0.00 кОм", "1.50 кОм", "2200.00 кОм", "2200.00 кОм", "> 2 МОм"]
            var expected = pins.map(function (pin, i) {
                return [(i < 6 ? (i + 1) + " Вход 5В" : (i - 5) + " Вход(с подтяжкой)"), pin, texts[i]]
            })
            compare(shownRows(), expected)

            // Refresh: waiting until the next list; one of another length
            // ends the waiting and keeps the rows.
            mouseClick(viewPart("refreshRawBtn"))
            verify(isWaiting())
            tryVerify(function () { return requests() === 2 }, 5000)
            kernel.newRawAdcDataRecievedFromOkiro([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12])
            verify(!isWaiting())
            compare(shownRows(), expected)

            // New settings from the dash leave the view and its rows alone.
            kernel.newConfigDownloadedFromOkiro()
            compare(view().isActive, true)
            compare(shownRows(), expected)

            // Closed before the answer: the answer still fills the rows.
            mouseClick(viewPart("refreshRawBtn"))
            verify(isWaiting())
            tryVerify(function () { return requests() === 3 }, 5000)
            keyClick(Qt.Key_Escape)
            waitView(false)
            var later = [100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 2200001]
            device.sendData(OkiroEnums.OkiroAdcRawData_MessageType, 0, payload(later))
            tryVerify(function () { return rawList().opacity === 1 }, 5000)
            verify(!isWaiting())
            compare(shownRows()[10][2], "> 2 МОм")
            compare(shownRows()[0][2], "0.10 В")

            // A dropped link hides the button and the refresh.
            device.stop()
            device = null
            tryCompare(kernel, "oKiroStatus", 0, 10000)
            compare(extraButton().visible, false)
            compare(viewPart("refreshRawBtn").enabled, false)
        }

        // Back closes the view first, then the page; the page behind the
        // open view is dark, its rows faded out and out of reach.
        function test_backAndThePageBehind() {
            openViewOnline()
            var content = findChild(page, "content")
            var list = findChild(page, "listOfCustomAnalogSensors")
            compare(content.color, Qt.color("#333"))
            compare(list.enabled, false)
            tryCompare(row(0), "opacity", 0, 5000)
            compare(page.customBackButtonFunction, true)
            compare(view().width, Math.round(650 * AppStyle.pixelScale))
            compare(view().height, page.height)
            compare(view().x + view().width, page.width)

            // A click beside the view closes it.
            mouseClick(page, 10, page.height / 2)
            waitView(false)
            compare(page.customBackButtonFunction, false)
            compare(content.color, Qt.color("#F4F5F7"))
            compare(list.enabled, true)
            tryCompare(row(0), "opacity", 1, 5000)

            // Back: first the view, then the page.
            mouseClick(extraButton())
            waitView(true)
            var stack = stacks()[0]
            var depth = stack.depth
            mouseClick(findChild(page, "backButton"))
            waitView(false)
            compare(stack.depth, depth)
            keyClick(Qt.Key_Escape)
            tryCompare(stack, "depth", depth - 1, 5000)
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false },
                { tag: "small-desktop", width: 672, height: 420, mobile: false },
                { tag: "phone", width: 2340, height: 1080, mobile: true }
            ]
        }
        function test_pictures(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryVerify(function () { return oKiro.sizeApplied })
            DevSettings.dash.customAnalogSensors[0].name = "Масло"
            DevSettings.dash.customAnalogSensors[0].sensorType = 1
            openViewOnline("raw-readings-header-" + data.tag)
            device.sendData(OkiroEnums.OkiroAdcRawData_MessageType, 0, payload(firstReadings))
            tryCompare(rawList(), "count", 11, 5000)
            tryCompare(row(0), "opacity", 0, 5000)
            // The button's colour has faded to enabled.
            tryCompare(findChild(viewPart("refreshRawBtn"), "buttonBackground"), "color", Qt.color("#67AA43"))
            oKiro.saveGrab(testCase, "raw-readings-" + data.tag)
            // Every text readable and whole, or ending in an ellipsis.
            compare(oKiro.smallTexts(view()), [], "under " + AppStyle.smallestTextSize + " px")
            compare(oKiro.cutTexts(rawList()), [])
            // The column's parts stay inside the view.
            var refresh = viewPart("refreshRawBtn")
            var at = refresh.mapToItem(view(), 0, 0)
            verify(at.y + refresh.height <= view().height + 0.5, "refresh button at " + at.y)
            // The last row can be scrolled into view whole.
            var list = rawList()
            list.positionViewAtEnd()
            list.forceLayout()
            verify(list.itemAtIndex(10) !== null)
        }
    }
}
