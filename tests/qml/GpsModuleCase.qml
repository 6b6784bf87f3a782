import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// A test case of the GPS module settings page (README.md of this folder):
// each test starts from the default dash settings with nothing pending, no
// stored lap or track name and the dash chosen; it opens the page on the
// program's settings stack (openPage()), finds its parts, runs a fake device
// (connect(role)), stores reference laps through the kernel's file import
// and types as a user does. Its cleanup() leaves no page, pop-up, message or
// device behind and puts the window back.
TestCase {
    id: gpsCase

    // The file's HarnessWindow.
    property Item window: null
    readonly property var kernel: window.oKiroKernel
    property var page: null
    // The fake device connect() started.
    property var device: null
    // Every text the kernel asked the window to show, oldest first.
    property var infoMessages: []

    readonly property string lapLoadedText: "Настройки лучшего круга загружены"
    // The start line's place in the settings image.
    readonly property int startLatAt: 5880 + 688

    when: windowShown

    Component.onCompleted: {
        kernel.showInfoMessage.connect(function (text) {
            gpsCase.infoMessages = gpsCase.infoMessages.concat([text])
        })
    }

    function init() {
        kernel.resetOkiroSettings()
        DevSettings.dash.hasChanges = false
        harness.removeStoredValue("refLapData")
        harness.removeStoredValue("startPointName")
        window.openerCalls = []
        infoMessages = []
    }

    function cleanup() {
        window.settingsStacks().forEach(function (stack) { stack.destroy() })
        page = null
        // Messages over the window, then the pop-ups (hints and message
        // pop-ups alike).
        var items = window.openedItems()
        for (var i = items.length - 1; i >= 0; --i) {
            if (items[i].infoMessageText !== undefined)
                items[i].destroy()
        }
        for (var round = 0; round < 10; ++round) {
            var shown = findChild(window, "popup")
            if (shown === null)
                break
            shown.destroy()
            tryVerify(function () { return findChild(window, "popup") !== shown }, 5000)
        }
        compare(window.lastDialog, null)
        if (device) {
            device.stop()
            device = null
            tryCompare(kernel, "oKiroStatus", 0, 10000)
        }
        kernel.oKiroStatus = 0
        kernel.setDeviceId(OkiroEnums.Device_oKiro7)
        window.setUp(1280, 800, false)
        tryCompare(window, "sizeApplied", true)
    }

    // ---- the page ----

    // The page, pushed on the settings stack the menu opens, with its first
    // reload done.
    function openPage() {
        page = window.openStackPage(gpsCase, "gpsModuleSettings")
        compare(page.objectName, "gpsModuleSettingsDialog")
        verify(page.inited)
        return page
    }
    function part(name) {
        var found = findChild(page, name)
        verify(found !== null, name)
        return found
    }
    function click(name) {
        mouseClick(part(name))
    }
    function showTab(index) {
        mouseClick(findChild(part("tabsRow"), "tab" + index))
        compare(page.selectedTab, index)
    }
    // Replaces the text of a field as a user does: click, select all, type.
    function retype(field, text) {
        mouseClick(field)
        tryVerify(function () { return field.activeFocus })
        field.selectAll()
        if (text === "")
            keyClick(Qt.Key_Delete)
        else
            verify(harness.typeText(text))
    }
    function gps() {
        return DevSettings.dash.commonSettings.gpsAccelerationMeasureSettings
    }
    // The start line of the stored settings image.
    function storedStartLine() {
        var image = new DataView(harness.storedValue("allSettingsData"))
        return [image.getFloat32(startLatAt, true), image.getFloat32(startLatAt + 4, true),
                image.getFloat32(startLatAt + 8, true)]
    }

    // ---- the link ----

    // The fake device of `role`, online and quiet, with its record empty.
    function connect(role) {
        device = window.connectDevice(gpsCase, role)
        return device
    }
    function commandsSent(command) {
        return device.receivedCount(OkiroEnums.CommandMessage, command)
    }

    // ---- reference laps ----

    // A reference-lap record of `points` points (1 unless given) with the
    // lap time, start point and finish field of `fields`.
    function lapRecord(fields) {
        var points = fields.points === undefined ? 1 : fields.points
        var buffer = new ArrayBuffer(48 + 30 * points)
        var view = new DataView(buffer)
        view.setUint32(0, fields.lapTime || 0, true)
        view.setFloat64(8, fields.lat || 0, true)
        view.setFloat64(16, fields.lon || 0, true)
        view.setFloat64(24, fields.course || 0, true)
        view.setUint32(32, fields.finish || 0, true)
        view.setUint32(36, points, true)
        return buffer
    }
    // A reference-lap file of `record` (a record's bytes), as a file dialog
    // gives its URL.
    function lapFile(name, record) {
        var path = harness.makeFolder("laps " + name) + "/" + name
        verify(harness.writeFile(path, harness.packContainer(record)))
        return "file://" + path
    }
    // Stores `record` as the kernel's reference lap, as a file import does.
    function storeLap(record) {
        var before = infoMessages.length
        kernel.loadDataFromFile(lapFile("stored.orl", record), OkiroEnums.Device_oKiro7, OkiroEnums.RefLap_FileType)
        compare(infoMessages.slice(before), [lapLoadedText])
    }
    // The page's summary label and whether it is shown.
    function summary() {
        var label = part("refLapInfoLbl")
        return { shown: label.visible, text: label.text }
    }

    // ---- the window's records ----

    // The documents the page opened through the window, as [url, props].
    function opened(url) {
        return window.callsOf("openDialog").filter(function (args) { return args[0] === url })
    }
    // The titles and texts of the message pop-ups the page asked for.
    function messages() {
        return window.callsOf("createDialog").map(function (args) {
            return [args[0].dialogTitle, args[0].dialogText]
        })
    }
}
