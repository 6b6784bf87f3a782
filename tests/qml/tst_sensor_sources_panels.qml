import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The side panels (of the sensor data-source page, and of the CAN pages) take
// every click and key on their whole area, their empty parts too, at the
// window sizes the program makes: opened from a row's cog by the mouse or by
// the keyboard, Tab walks the panel and what lies beside it, never a control
// beneath it, and a click on an empty spot of the panel over the row's cog
// reaches nothing there (a refused entry in the panel's field stays as
// typed).
HarnessWindow {
    id: oKiro

    SignalSpy { id: cogSpy; signalName: "clicked" }
    CanPageDriver { id: can; testCase: canCase }

    readonly property var sizes: [[900, 562], [672, 420], [560, 350]]

    // Rows of `kinds` at every window size, opened by the mouse and by the
    // keyboard.
    function rowsOf(kinds) {
        var rows = []
        sizes.forEach(function (size) {
            kinds.forEach(function (kind) {
                ["mouse", "keyboard"].forEach(function (way) {
                    var row = { tag: size.join("x") + ", " + kind.tag + ", " + way, size: size, way: way }
                    for (var key in kind)
                        row[key] = key === "tag" ? row.tag : kind[key]
                    rows.push(row)
                })
            })
        })
        return rows
    }

    function isWithin(item, ancestor) {
        for (var it = item; it; it = it.parent) {
            if (it === ancestor)
                return true
        }
        return false
    }
    function sceneRect(item) {
        return item.mapToItem(null, 0, 0, item.width, item.height)
    }
    function overlap(a, b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height
    }
    // A control Tab may reach while the panel is open: one of the panel's,
    // or one wholly beside it.
    function besideOrWithin(control, panel) {
        return isWithin(control, panel) || !overlap(sceneRect(control), sceneRect(panel))
    }

    // Opens the panel with the row's cog (a click, or Tab to it and Space)
    // and waits until `opened()` gives it slid in.
    function openWithCog(tc, way, cog, opened) {
        tc.verify(cog.visible && cog.enabled, "the row's cog is shown")
        if (way === "mouse") {
            tc.mouseClick(cog)
        } else {
            tc.verify(oKiro.tabTo(tc, cog), "Tab reaches the row's cog")
            tc.keyClick(Qt.Key_Space)
        }
        return opened()
    }

    // With `panel` open over the row of `cog`: Tab round the page reaches
    // the panel's controls and what stands beside it (the header), nothing
    // beneath the panel; a click on an empty spot of the panel over the cog
    // reaches nothing beneath, and leaves a refused entry in the panel's
    // field (options.field, options.refused) as typed, with nothing stored
    // (options.stored() the same before and after). A panel filled by its
    // controls (options.filled) has no empty spot.
    function checkPanel(tc, panel, cog, options) {
        var panelArea = sceneRect(panel)

        // Tab round the page: the panel's controls and what stands
        // beside it (the header), nothing beneath the panel.
        var stops = oKiro.tabStopsOnTop()
        stops.forEach(function (stop) {
            tc.verify(besideOrWithin(stop, panel), "a stop beneath the panel: " + stop.objectName)
        })
        if (options.controls)
            tc.verify(stops.some(function (stop) { return isWithin(stop, panel) }), "the panel's controls are stops")
        var window = oKiro.Window.window
        var seen = []
        for (var n = 0; n <= stops.length + 1; ++n) {
            tc.keyClick(Qt.Key_Tab)
            var focus = window.activeFocusItem
            tc.verify(besideOrWithin(focus, panel), "Tab #" + (n + 1) + " went beneath the panel, to "
                      + focus.objectName)
            if (seen.indexOf(focus) >= 0)
                break
            seen.push(focus)
        }
        if (options.controls)
            tc.verify(seen.some(function (stop) { return isWithin(stop, panel) }), "Tab reaches the panel")
        if (options.filled)
            return

        // A click on an empty spot of the panel where the row's cog
        // lies beneath it: a point of the cog under the panel and under
        // none of the panel's controls.
        var controls = stops.filter(function (stop) { return isWithin(stop, panel) }).map(sceneRect)
        var cogArea = sceneRect(cog)
        var spot = null
        for (var fy = 0.1; fy < 1 && spot === null; fy += 0.2) {
            for (var fx = 0.1; fx < 1 && spot === null; fx += 0.2) {
                var point = { x: cogArea.x + fx * cogArea.width, y: cogArea.y + fy * cogArea.height,
                              width: 0, height: 0 }
                var inside = function (r) {
                    return point.x > r.x && point.x < r.x + r.width && point.y > r.y && point.y < r.y + r.height
                }
                if (inside(panelArea) && !controls.some(inside))
                    spot = point
            }
        }
        tc.verify(spot !== null, "the panel covers some of the cog where it is empty")
        var field = options.field ? tc.findChild(panel, options.field) : null
        var stored = options.stored ? options.stored() : ""
        if (field) {
            tc.mouseClick(field)
            field.selectAll()
            tc.verify(harness.typeText(options.refused))
            tc.compare(field.text, options.refused)
            tc.verify(!field.acceptableInput, "the entry is refused")
        }
        cogSpy.target = cog
        cogSpy.clear()
        var at = oKiro.mapFromItem(null, spot.x, spot.y)
        tc.mouseClick(oKiro, at.x, at.y)
        tc.compare(cogSpy.count, 0, "the cog beneath the panel took the click")
        tc.verify(panel.isActive && Math.abs(panel.openness - 1) < 1e-3, "the panel stays open")
        if (field) {
            tc.compare(field.text, options.refused, "the refused entry stays as typed")
            tc.compare(options.stored ? options.stored() : "", stored, "nothing was stored")
        }
    }

    SensorSourcesCase {
        id: testCase
        name: "SensorSourcePanels"
        when: windowShown

        function initTestCase() {
            // The speed calibration asks no location service here.
            harness.redirect("qrc:/OKIRO/qml/myComponents/DevicePositionSource.qml",
                             "qrc:/harness/qml/PositionSourceStandIn.qml")
        }

        // Each panel kind: the sensor and source that open it from the row's
        // cog, and, where it has one, the field and an entry it refuses.
        function test_panelTakesItsArea_data() {
            return oKiro.rowsOf([
                { tag: "pulse coefficient", name: "freqInputSettingsPopUp", sensor: OkiroEnums.Speed_index,
                  source: OkiroEnums.InputSourceFrequency, input: 2, field: "freqCoeffFloatField", refused: "2000",
                  controls: true },
                { tag: "calibration, none to choose", name: "adcInputSettingsPopUp",
                  sensor: OkiroEnums.WaterTemp_index, source: OkiroEnums.InputSourceAnalog, input: 4 },
                { tag: "calibration list", name: "adcInputSettingsPopUp", sensor: OkiroEnums.WaterTemp_index,
                  source: OkiroEnums.InputSourceAnalog, input: 7, controls: true, filled: true }
            ])
        }
        function test_panelTakesItsArea(data) {
            oKiro.setUp(data.size[0], data.size[1], false)
            tryCompare(oKiro, "sizeApplied", true)
            sensor(data.sensor).inputDataSource = data.source
            sensor(data.sensor).inputSourceIndex = data.input
            openPage()
            var cog = findChild(row(data.sensor), "configBtn")
            var panel = oKiro.openWithCog(testCase, data.way, cog, function () { return waitPanel(data.name, true) })
            data.stored = function () { return JSON.stringify(DevSettings.dash.extra.inputCaptureCorrection) }
            oKiro.checkPanel(testCase, panel, cog, data)
        }
    }

    // The CAN pages' panel, the same shared panel.
    TestCase {
        id: canCase
        name: "CanPagePanels"
        when: windowShown

        function init() {
            oKiro.oKiroKernel.resetOkiroSettings()
            oKiro.oKiroKernel.loadDefaultPdmSettings(true)
            DevSettings.dash.hasChanges = false
            DevSettings.pdm.hasChanges = false
        }
        function cleanup() {
            can.closeAll()
            oKiro.setUp(1280, 800, false)
            tryVerify(function () { return oKiro.sizeApplied })
        }

        function block(dev) {
            return dev === OkiroEnums.Device_oKiro7 ? DevSettings.dash.extra.customCan : DevSettings.pdm.customCan
        }
        // Received message i of a device, in use.
        function useMessage(dev, i) {
            var message = block(dev).canInMessages[i]
            message.isMessageEnabled = true
            message.isIdExtended = false
            message.canId = 0x100 + i
            message.frameSize = 8
            message.timeoutMillis = 2000
            message.isFrameSet = false
            message.frameIdPosition = 0
        }
        // Input i of a device's `list` reading message 1, with `fields`.
        function useInput(dev, list, i, fields) {
            useMessage(dev, 1)
            var input = block(dev)[list][i]
            fields.inputName = "Вход"
            fields.isInputEnabled = true
            fields.canInMessageIndex = 1
            fields.dataByteIndex = 2
            fields.frameId = 0
            for (var key in fields)
                input[key] = fields[key]
        }

        function test_panelTakesItsArea_data() {
            var dash = OkiroEnums.Device_oKiro7, module = OkiroEnums.Device_oZor12
            return oKiro.rowsOf([
                { tag: "received message", page: "canInputMessagesDialog", dev: dash, controls: true,
                  setUp: function () { useMessage(dash, 0) } },
                { tag: "digital input", page: "canDigitalInputsDialog", dev: dash, controls: true,
                  setUp: function () { useInput(dash, "canDigitalInputs", 0, { dataMask: 1, isSetupByMask: false }) } },
                { tag: "analog input", page: "canAnalogInputsDialog", dev: module, controls: true,
                  setUp: function () { useInput(module, "canAnalogInputs", 0, { dataMask: 0xFF, isSetupByMask: false }) } }
            ])
        }
        function test_panelTakesItsArea(data) {
            oKiro.setUp(data.size[0], data.size[1], false)
            tryCompare(oKiro, "sizeApplied", true)
            data.setUp()
            DevSettings.dash.hasChanges = false
            DevSettings.pdm.hasChanges = false
            can.open(data.page, { parentDev: data.dev }, data.dev)
            var cog = can.control(0, "configBtn")
            var panel = oKiro.openWithCog(canCase, data.way, cog, function () { return can.panel(true) })
            oKiro.checkPanel(canCase, panel, cog, data)
        }
    }
}
