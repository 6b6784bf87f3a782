import QtQuick 2.15
import QtTest 1.2
import QtQuick.Window 2.15
import OKIRO 1.0

// The shared harness itself: the stand-in window's names reach everything
// the file creates, its size reaches AppStyle, the preference store starts
// empty, and the record sees requests and loads.
HarnessWindow {
    id: oKiro

    // Reads the names of the window the way a control or page does.
    Component {
        id: nameReader
        Item {
            property bool mobile: isMobile
            property real scale: scaleX
            property string family: cFontLoaderMediumItalic.name
            property var window: oKiro
        }
    }

    TestCase {
        name: "Harness"
        when: windowShown

        // Every file runs in its own engine with an emptied store; the other
        // files write into it (the shell test's kernel, this file below).
        // What it holds now, this file's window wrote as it started: its
        // kernel's two settings images and the preferences at their
        // defaults, but for the menu's count of its own creation, and the
        // kernel's offline hint marked as seen by the harness.
        function initTestCase() {
            var defaults = {
                deviceSelectorStartupShowCount: 0, lastDeviceIdSelected: 0, lastSettingsFolder: "",
                lastLogsFolder: "", lastStartPointFolder: "", lastRefLapFolder: "", lastUserLogoFolder: "",
                lastLogExportFileFormat: 0, app_x: -1, app_y: -1, app_height: -1, variableHeightDemoCnt: 0,
                lastLogImportFolder: "", lastLogExportFolder: "", okiro_keypad_new_cnt: 0,
                okiro_actions_new_cnt: 0, android_privacy_cnt: 1, teach1: 3
            }
            var kernelKeys = ["allSettingsData", "pdmCommonSettings"]
            var lists = ["canInputMessagesIdFormatIsHex", "canOutputMessagesIdFormatIsHex",
                         "canInputMessagesIdFormatIsHexDash", "canOutputMessagesIdFormatIsHexDash"]
            var flags = ["gear_settings_isUseDiff", "gear_settings_isGearsKnown"]
            harness.storedKeys().forEach(function (key) {
                if (defaults[key] !== undefined)
                    verify(harness.storedValue(key) == defaults[key], key + " holds " + harness.storedValue(key))
                else if (lists.indexOf(key) >= 0)
                    verify(!harness.storedValue(key) || harness.storedValue(key).length === 0, key)
                else if (flags.indexOf(key) >= 0)
                    verify(String(harness.storedValue(key)) === "true", key)
                else
                    verify(kernelKeys.indexOf(key) >= 0, key + " was left by another file")
            })
            compare(AppSettings.lastLogsFolder, "")
        }

        function cleanup() {
            oKiro.setUp(1280, 800, false)
        }

        function checkNames(object) {
            verify(object !== null)
            compare(object.window, oKiro)
            compare(object.mobile, true)
            compare(object.scale, 0.703125)
            compare(object.family, oKiro.cFontLoaderMediumItalic.name)
            verify(object.family !== "")
        }

        function test_namesResolveForEveryWayOfCreating() {
            oKiro.setUp(900, 600, true)
            checkNames(createTemporaryObject(nameReader, oKiro))

            var component = Qt.createComponent("qrc:/harness/qml/NameReader.qml")
            compare(component.status, Component.Ready, component.errorString())
            var created = component.createObject(oKiro)
            checkNames(created)
            created.destroy()

            var fromText = Qt.createQmlObject("import QtQuick 2.15\nItem { property bool mobile: isMobile; "
                                              + "property real scale: scaleX; property string family: "
                                              + "cFontLoaderMediumItalic.name; property var window: oKiro }",
                                              oKiro, "fromText")
            checkNames(fromText)
            fromText.destroy()
        }

        // Qt's note on its animation timer comes and goes with the machine's
        // load; every other warning still fails a test that asks for it.
        function test_anyWarningSparesOnlyTheAnimationTimerNote() {
            var note = "QUnifiedTimer::stopAnimationDriver: driver is not running"
            var pattern = harness.anyWarning
            verify(!pattern.test(note))
            for (var text of ["qrc:/qml/Page.qml:3: TypeError: x is undefined", note + " again",
                              "Binding loop detected", "", "QUnifiedTimer::startAnimationDriver"])
                verify(pattern.test(text), text)
            failOnWarning(pattern)
            console.warn(note)
        }

        // The pixels read in C++ are those QML reads of its own grab: whole
        // pixels of the rectangle only, in the colour asked for; and a dark
        // layer lets through its share of what lies beneath it.
        function test_pixelsReadFromTheWindow() {
            var patch = createTemporaryQmlObject("import QtQuick 2.15\nRectangle { x: 10.5; y: 20.25; "
                                                 + "width: 30; height: 12; color: '#2385b2' }", oKiro, "patch")
            waitForRendering(oKiro)
            var image = harness.grabWindowOf(patch)
            var jsImage = grabImage(oKiro)
            var ink = patch.color
            var jsCount = 0
            for (var y = 15; y < 40; ++y) {
                for (var x = 5; x < 50; ++x) {
                    var c = jsImage.pixel(x, y)
                    if (Math.abs(c.r - ink.r) <= 0.1 && Math.abs(c.g - ink.g) <= 0.1 && Math.abs(c.b - ink.b) <= 0.1)
                        ++jsCount
                }
            }
            compare(harness.pixelsOfColor(image, Qt.rect(5, 15, 45, 25), ink, 0.1), jsCount)
            // 11..39 across, 21..31 down: the part-covered edges are left out.
            compare(harness.pixelsOfColor(image, Qt.rect(10.5, 20.25, 30, 12), ink, 0.1), 29 * 11)
            compare(harness.pixelsOfColor(image, Qt.rect(-100, -100, 111, 121), ink, 0.1), 0)
            compare(harness.pixelsOfColor(image, Qt.rect(0, 0, 0, 0), ink, 0.1), 0)

            var layer = createTemporaryQmlObject("import QtQuick 2.15\nRectangle { x: 11; y: 21; width: 29; "
                                                 + "height: 11; color: 'black'; opacity: 0.7 }", oKiro, "layer")
            waitForRendering(oKiro)
            var darker = harness.grabWindowOf(layer)
            fuzzyCompare(harness.shareLettingThrough(image, darker, Qt.rect(11, 21, 29, 11), 0.3, 0.03), 1, 0.001)
            compare(harness.shareLettingThrough(image, image, Qt.rect(11, 21, 29, 11), 0.3, 0.03), 0)
            compare(harness.shareLettingThrough(image, darker, Qt.rect(11, 21, 0, 5), 0.3, 0.03), -1)
        }

        function test_windowSizeReachesTheStyle() {
            oKiro.setUp(2340, 1080, true)
            compare(AppStyle.appWindowWidth, 2340)
            compare(oKiro.scaleX, 2340 / 1280)
            compare(oKiro.isMobile, true)
            tryCompare(oKiro, "sizeApplied", true)
            compare(oKiro.Window.width, 2340)
            var image = grabImage(oKiro)
            compare(image.width, 2340)
            compare(image.height, 1080)
        }

        function test_preferencesWrittenHereAreStored() {
            AppSettings.lastLogsFolder = "/tmp/harness"
            // The settings element writes its changes on a short timer.
            tryVerify(function () { return harness.storedKeys().indexOf("lastLogsFolder") >= 0 })
        }

        function test_loadsAreRecordedAndRedirected() {
            var page = "qrc:/OKIRO/qml/dialogs/shellProbePage.qml"
            compare(harness.loadCount(page), 0)
            harness.redirect(page, "qrc:/harness/qml/StandInPage.qml")
            var component = Qt.createComponent(page)
            compare(component.status, Component.Ready, component.errorString())
            var object = component.createObject(oKiro)
            compare(object.probeText, "stand-in")
            object.destroy()
            compare(harness.loadCount(page), 1)
            verify(harness.loadedUrls.indexOf(page) >= 0)
            // The controls this file uses were loaded through the module.
            verify(harness.loadCount("qrc:/OKIRO/qml/myComponents/AppStyle.qml") >= 1)
        }

        function test_requestsAreRecorded() {
            var image = createTemporaryQmlObject("import QtQuick 2.15\nImage { source: "
                                                 + "\"http://127.0.0.1:1/harness.png\" }", oKiro)
            tryCompare(image, "status", Image.Error)
            compare(harness.requestCount("127.0.0.1:1/harness.png"), 1)
            var last = harness.requests[harness.requests.length - 1]
            compare(last.operation, "GET")
            compare(last.url, "http://127.0.0.1:1/harness.png")
        }

        // ---- loopback peers ----

        function request(url) {
            var result = { done: false, status: -1, body: "" }
            var xhr = new XMLHttpRequest()
            xhr.onreadystatechange = function () {
                if (xhr.readyState === XMLHttpRequest.DONE) {
                    result.status = xhr.status
                    result.body = xhr.responseText
                    result.done = true
                }
            }
            xhr.open("GET", url)
            xhr.send()
            tryVerify(function () { return result.done }, 5000)
            return result
        }

        function test_httpPeerAnswersAsScripted() {
            var http = harness.startHttp()
            verify(http !== null)
            compare(http.baseUrl, "http://127.0.0.1:" + http.port + "/")
            http.setResponse("/getData.htm", 200, "MyDash:secret")
            http.setResponse("/gone", 503, "")
            http.closeWithoutReply("/cut")
            compare(request(http.baseUrl + "getData.htm?x=1"), { done: true, status: 200, body: "MyDash:secret" })
            compare(request(http.baseUrl + "gone").status, 503)
            compare(request(http.baseUrl + "unknown").status, 404)
            compare(request(http.baseUrl + "cut").status, 0)
            compare(http.requestCount("getData"), 1)
            compare(http.requests[0].query, "x=1")
            compare(http.requests[0].method, "GET")
            verify(http.pointAt("deviceWeb"))
            verify(!http.pointAt("elsewhere"))
            http.stop()
        }

        // Bytes go to a file and come back as they were; a packed container
        // starts with the unpacked length, big-endian.
        function test_filesAndContainers() {
            var folder = harness.makeFolder("bytes")
            var bytes = new Uint8Array(300)
            for (var i = 0; i < bytes.length; ++i)
                bytes[i] = (i * 7) & 0xFF
            verify(harness.writeFile(folder + "/a.bin", bytes.buffer))
            compare(Array.from(new Uint8Array(harness.readFile(folder + "/a.bin"))), Array.from(bytes))
            compare(harness.readFile(folder + "/missing.bin").byteLength, 0)
            verify(!harness.writeFile(folder + "/no/such/folder.bin", bytes.buffer))
            var packed = new Uint8Array(harness.packContainer(bytes.buffer))
            compare(Array.from(packed.slice(0, 4)), [0, 0, 1, 44])
            verify(packed.length > 4)
        }

        function test_fakeDeviceMeetsTheKernel() {
            var dash = harness.startDevice("dash", oKiroKernel)
            verify(dash !== null)
            compare(dash.role, "Dash")
            tryCompare(oKiroKernel, "oKiroStatus", 1, 10000)
            compare(oKiroKernel.deviceId, OkiroEnums.Device_oKiro7)
            verify(dash.hasClient)
            verify(dash.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.KeepOnline) >= 1)
            var first = dash.received[0]
            compare(first.action, OkiroEnums.CommandMessage)
            compare(first.sender, OkiroEnums.Device_oKiroClient)
            verify(first.headerOk)
            verify(!dash.setFault("NoSuchFault"))
            dash.stop()
            tryCompare(oKiroKernel, "oKiroStatus", 0, 10000)
            compare(harness.startDevice("toaster"), null)
        }
    }
}
