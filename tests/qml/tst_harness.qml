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
        // Only the settings images that the window's own kernel stores when
        // it starts are there.
        function initTestCase() {
            compare(harness.storedKeys().sort(), ["allSettingsData", "pdmCommonSettings"])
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
    }
}
