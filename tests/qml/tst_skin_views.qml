import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The main and round views of the dash preview, shown by the mode switcher
// with the window's real kernel and settings model: the cells filled from the
// positions of the kernel's current skin with their sensors' thresholds, the
// round gauges' scales, the bottom row arranged for the stored cell count,
// the tachometers, throttle and fuel bars, the cells of special forms and the
// clicks that leave the views.
HarnessWindow {
    id: oKiro

    // The skin area beside the main menu, as the window's main screen loader.
    Component {
        id: skinAreaComponent
        Item {
            width: 1280
            height: 800
            Loader {
                anchors.fill: parent
                source: "qrc:/OKIRO/qml/DashRimuSkin.qml"
            }
        }
    }

    // What a test changes in the settings model, put back in cleanup().
    SkinSettingsGuard { id: settingsGuard }

    TestCase {
        id: testCase
        name: "SkinViews"
        when: windowShown

        // The skin area of the last view made.
        property Item area: null
        // The fake dash of a test that takes the kernel online.
        property QtObject dash: null

        readonly property real fuzz: 0.05

        function initTestCase() {
            settingsGuard.save()
        }

        function cleanup() {
            if (dash) {
                dash.stop()
                dash = null
                tryCompare(oKiroKernel, "oKiroStatus", 0, 10000)
            }
            settingsGuard.restore()
            oKiro.openerCalls = []
            oKiro.setUp(1280, 800, false)
        }

        function editSensor(id, values) {
            return settingsGuard.editSensor(id, values)
        }

        // The view the switcher shows for the kernel's mode, in a skin area
        // `width` wide.
        function makeView(mode, width) {
            oKiroKernel.curSkinMode = mode
            var areaWidth = width || 1280
            area = createTemporaryObject(skinAreaComponent, oKiro, { width: areaWidth, height: areaWidth / 1.6 })
            var stack = findChild(area, "dashRimuSkinStack")
            tryCompare(stack, "busy", false)
            return stack.currentItem
        }

        // Cells that take a new value at once, their thresholds already in
        // place, so that a test need not wait for the count. A cell counting
        // to a value ignores the same value written again: each cell is set
        // to 0 first and the view fills it anew. The inner cells follow their
        // outer cells.
        function quick(view) {
            var cells = findAll(view, "m6_sensorCell").concat(findAll(view, "placeForSpeedCell"))
            for (var i = 0; i < cells.length; ++i)
                cells[i].valueAnimationDuration = 0
            for (i = 0; i < view.sensorsList.length; ++i) {
                var cell = view.sensorsList[i]
                cell.valueAnimationDuration = 0
                cell.sensorValue = 0
                cell.sensorValueFloat = 0
            }
            view.updateAll()
            return view
        }

        // The picker's road: the kernel stores the id at the position of its
        // current skin and mode and reports the change.
        function assign(mode, position, id) {
            oKiroKernel.curSkinMode = mode
            oKiroKernel.saveNewSkinPos(id, position)
        }

        function cellOf(view, name) {
            var cell = findChild(view, name)
            verify(cell !== null, name)
            return cell
        }

        function findAll(item, name, found) {
            var list = found || []
            for (var i = 0; i < item.children.length; ++i) {
                var child = item.children[i]
                if (child.objectName === name)
                    list.push(child)
                findAll(child, name, list)
            }
            return list
        }

        function fuzzyCompare(actual, expected, what, tolerance) {
            verify(Math.abs(actual - expected) <= (tolerance || fuzz),
                   what + ": " + actual + ", expected " + expected)
        }

        // --- the fill rule -----------------------------------------------

        function test_pickerRefillsTheCell_data() {
            return [
                { tag: "main, low row", mode: 0, position: 1, cell: "low2_warning" },
                { tag: "main, round dial", mode: 0, position: 8, cell: "centerRoundCanvas" },
                { tag: "round, low row", mode: 1, position: 3, cell: "low4_warning" },
                { tag: "round, side cell", mode: 1, position: 6, cell: "rightUp" },
                { tag: "round, left gauge", mode: 1, position: 9, cell: "leftRound" }
            ]
        }
        function test_pickerRefillsTheCell(data) {
            var view = quick(makeView(data.mode))
            var cell = cellOf(view, data.cell)
            var intake = DevSettings.dash.sensors[OkiroEnums.IntakeAirTemp_index]
            verify(cell.sensID !== intake.sensorID)
            assign(data.mode, data.position, intake.sensorID)
            compare(DevSettings.dash.skinsPos[0][data.mode][data.position], intake.sensorID)
            compare(cell.sensID, intake.sensorID)
            compare(cell.sensorName, intake.shortSensorName)
            compare(cell.isFloat, false)
            compare(cell.sensorValue, intake.warningValueMax)
        }

        // Only the value of the sensor's kind changes; the other keeps what it
        // showed before.
        function test_floatThresholdInHundredths() {
            var view = quick(makeView(0))
            var cell = cellOf(view, "low1_warning")
            compare(cell.isFloat, false)
            compare(cell.sensorValue, 120)
            editSensor(OkiroEnums.OilPressure_index, { isWarningIfMore: true, warningValueMax: 1234 })
            assign(0, 0, OkiroEnums.OilPressure_index)
            compare(cell.isFloat, true)
            compare(cell.sensorValueFloat, 12.34)
            compare(cell.sensorValue, 120)
            compare(findChild(cell, "valueLabel").text, "12.3")
        }

        // A custom sensor shows its lower threshold; the round dial marks its
        // upper one.
        function test_customSensorShowsItsLowerThreshold() {
            var custom = editSensor(100, { customShortName: "Мой датчик", analogGroup: 0, isWarningIfMore: true,
                                           isWarningEnable: true, warningValueMin: 42, warningValueMax: 77,
                                           maxPossibleValue: 300 })
            verify(custom.custom && custom.enable)
            var view = quick(makeView(0))
            assign(0, 0, 100)
            assign(0, 8, 100)
            var cell = cellOf(view, "low1_warning")
            compare(cell.sensID, 100)
            compare(cell.sensorName, "Мой датчик")
            compare(cell.sensorValue, 42)
            var dial = cellOf(view, "centerRoundCanvas")
            compare(dial.sensorValue, 42)
            compare(dial.sensorWarningValue, 77)
            compare(dial.sensorMaxValue, 92)
        }

        function test_disabledSensorShowsTheNoSensorEntry() {
            var view = quick(makeView(1))
            var exhaust = DevSettings.dash.sensors[OkiroEnums.ExhaustTemp_index]
            verify(!exhaust.enable)
            assign(1, 2, OkiroEnums.ExhaustTemp_index)
            var cell = cellOf(view, "low3_warning")
            compare(cell.sensID, 0)
            compare(cell.sensorName, "-----")
        }

        function test_gaugeRule_data() {
            var more = { isWarningIfMore: true, isWarningEnable: true, analogGroup: 8 }
            return [
                { tag: "warning above, 1.2 of it below the maximum", mode: 0, sensor: more,
                  max: 200, wmax: 100, gaugeMax: 120, gaugeWarning: 100 },
                { tag: "1.2 of the warning above the maximum", mode: 0, sensor: more,
                  max: 200, wmax: 190, gaugeMax: 200, gaugeWarning: 190 },
                { tag: "map sensor", mode: 0,
                  sensor: { isWarningIfMore: true, isWarningEnable: true, analogGroup: OkiroEnums.Map_analog },
                  max: 200, wmax: 100, gaugeMax: 240, gaugeWarning: 200 },
                { tag: "map sensor, cut before the offset", mode: 1,
                  sensor: { isWarningIfMore: true, isWarningEnable: true, analogGroup: OkiroEnums.Map_analog },
                  max: 200, wmax: 101, gaugeMax: 241, gaugeWarning: 201 },
                { tag: "map sensor without warning", mode: 0,
                  sensor: { isWarningIfMore: true, isWarningEnable: false, analogGroup: OkiroEnums.Map_analog },
                  max: 200, wmax: 100, gaugeMax: 240, gaugeWarning: 0 },
                { tag: "warning below", mode: 1,
                  sensor: { isWarningIfMore: false, isWarningEnable: true, analogGroup: 8 },
                  max: 150, wmax: 100, wmin: 30, gaugeMax: 150, gaugeWarning: 30 }
            ]
        }
        function test_gaugeRule(data) {
            var values = data.sensor
            values.maxPossibleValue = data.max
            values.warningValueMax = data.wmax
            values.warningValueMin = data.wmin || 0
            editSensor(OkiroEnums.IntakeAirTemp_index, values)
            var view = quick(makeView(data.mode))
            var position = data.mode === 0 ? 8 : 9
            assign(data.mode, position, OkiroEnums.IntakeAirTemp_index)
            var gauge = view.sensorsList[position]
            compare(gauge.sensorMaxValue, data.gaugeMax)
            compare(gauge.sensorWarningValue, data.gaugeWarning)
        }

        // --- mended: an id that names no sensor ----------------------------

        function test_unknownIdLeavesTheOtherCellsLive_data() {
            return [
                { tag: "id 50, main", mode: 0, id: 50 },
                { tag: "id 140, main", mode: 0, id: 140 },
                { tag: "id 200, round", mode: 1, id: 200 }
            ]
        }
        function test_unknownIdLeavesTheOtherCellsLive(data) {
            failOnWarning(harness.anyWarning)
            var view = quick(makeView(data.mode))
            assign(data.mode, 2, data.id)
            compare(DevSettings.dash.skinsPos[0][data.mode][2], data.id)
            var broken = cellOf(view, "low3_warning")
            compare(broken.sensID, 0)
            compare(broken.sensorName, "-----")

            // Later positions, the gauge rule and the tachometer and throttle
            // still follow the settings.
            var gaugePosition = data.mode === 0 ? 8 : 9
            editSensor(OkiroEnums.IntakeAirTemp_index, { isWarningIfMore: true, isWarningEnable: true,
                                                         warningValueMax: 50, maxPossibleValue: 150 })
            editSensor(OkiroEnums.EngineRpm_index, { warningValueMax: 6000, maxPossibleValue: 8000 })
            editSensor(OkiroEnums.ThrottleLevel_index, { maxPossibleValue: 80 })
            assign(data.mode, 4, OkiroEnums.IntakeAirTemp_index)
            assign(data.mode, gaugePosition, OkiroEnums.IntakeAirTemp_index)
            compare(cellOf(view, "low5_warning").sensID, OkiroEnums.IntakeAirTemp_index)
            compare(cellOf(view, "low5_warning").sensorValue, 50)
            compare(view.sensorsList[gaugePosition].sensorMaxValue, 60)
            compare(view.sensorsList[gaugePosition].sensorWarningValue, 50)
            compare(view.tachoMaxValue, 8000)
            tryCompare(view, "tachoValue", 6000, 5000)
            tryCompare(view, "throttleValue", 80, 5000)
        }

        // --- mended: the kernel's current skin ------------------------------

        function test_viewsReadTheCurrentSkin_data() {
            return [
                { tag: "main", mode: 0 },
                { tag: "round", mode: 1 }
            ]
        }
        function test_viewsReadTheCurrentSkin(data) {
            oKiroKernel.curSkinNum = 1
            var view = quick(makeView(data.mode))
            assign(data.mode, 0, OkiroEnums.IntakeAirTemp_index)
            compare(DevSettings.dash.skinsPos[1][data.mode][0], OkiroEnums.IntakeAirTemp_index)
            verify(DevSettings.dash.skinsPos[0][data.mode][0] !== OkiroEnums.IntakeAirTemp_index)
            compare(cellOf(view, "low1_warning").sensID, OkiroEnums.IntakeAirTemp_index)

            // The count too is the current skin's.
            oKiroKernel.saveNewSkinSettings(OkiroEnums.Mode_0_CellsCount + data.mode, 3)
            compare(DevSettings.dash.commonSettings.skinsSettings[1][OkiroEnums.Mode_0_CellsCount + data.mode], 3)
            compare(DevSettings.dash.commonSettings.skinsSettings[0][OkiroEnums.Mode_0_CellsCount + data.mode],
                    settingsGuard.savedSkinSettings[0][OkiroEnums.Mode_0_CellsCount + data.mode])
            tryCompare(cellOf(view, "low3_warning"), "x", 862, 5000)
            compare(cellOf(view, "low4_warning").enabled, false)
        }

        // While the dash is in a mode the preview does not draw, the main view
        // stands in, and its cells offer no picker: it would write a position
        // of another mode.
        function test_modeNotDrawnOffersNoPicker() {
            oKiroKernel.curSkinMode = 5
            var view = makeView(5)
            compare(view.objectName, "dashRimuMain")
            var cell = cellOf(view, "low1_warning")
            mouseClick(cell)
            compare(oKiro.openerCalls.length, 0)
            compare(cell.warningActive, false)

            oKiroKernel.curSkinMode = 0
            mouseClick(cell)
            compare(oKiro.openerCalls.length, 1)
            compare(oKiro.openerCalls[0].name, "sensorMenuShow")
            compare(oKiro.openerCalls[0].args[0], 0)
        }

        // --- the bottom row -------------------------------------------------

        // The switcher's count buttons stand over the row's ends, their
        // discs and the fifth of a disc the figures keep from them 120 wide
        // here: where a margin is narrower, the row starts or ends clear of
        // the disc shown (the minus from 3 cells on, the plus up to 5),
        // taking the room from the gaps and the other margin, and its cells
        // shrink only where those do not give enough.
        function test_lowRow_data() {
            return [
                { tag: "main, 3", mode: 0, count: 3, scale: 1, xs: [180, 521, 862, 1203, 1544, 1885] },
                { tag: "main, 2", mode: 0, count: 2, scale: 1, xs: [310, 732, 1154, 1576, 1998, 2420] },
                { tag: "main, 1", mode: 0, count: 1, scale: 1, xs: [310] },
                { tag: "main, 0", mode: 0, count: 0, scale: 1, xs: [] },
                { tag: "main, 5", mode: 0, count: 5, scale: 0.8262,
                  xs: [120, 330.84, 541.68, 752.53, 963.37, 1174.21] },
                { tag: "round, 6", mode: 1, count: 6, scale: 0.7157,
                  xs: [120, 305.62, 491.25, 676.87, 862.49, 1048.12] },
                { tag: "round, 4", mode: 1, count: 4, scale: 1, xs: [120, 387.33, 654.67, 922, 1189.33, 1456.67] },
                // Possible only in settings from the dash: all six show, placed
                // for the count.
                { tag: "round, 9", mode: 1, count: 9, scale: 0.4530,
                  xs: [120, 246.65, 373.3, 499.96, 626.61, 753.26] },
                { tag: "main, 255", mode: 0, count: 255, scale: 0, xs: [] }
            ]
        }
        function test_lowRow(data) {
            var view = makeView(data.mode)
            var index = OkiroEnums.Mode_0_CellsCount + data.mode
            oKiroKernel.saveNewSkinSettings(index, data.count)
            compare(DevSettings.dash.commonSettings.skinsSettings[0][index], data.count)
            var shown = Math.min(data.count, 6)
            for (var j = 0; j < 6; ++j) {
                var cell = view.sensorsList[j]
                var what = "cell " + j
                tryVerify(function () { return Math.abs(cell.scale - data.scale) < 0.0001 }, 5000, what + " scale")
                verify(isFinite(cell.x), what + " x")
                if (j < data.xs.length)
                    tryVerify(function () { return Math.abs(cell.x - data.xs[j]) <= 0.06 }, 5000,
                              what + " x " + cell.x + ", expected " + data.xs[j])
                tryCompare(cell, "opacity", j < shown ? 1 : 0, 5000)
                compare(cell.enabled, j < shown, what + " takes input")
            }
        }

        // The row keeps its proportions in a narrower window.
        function test_lowRowFollowsTheWidth() {
            var view = makeView(0)
            var cell = cellOf(view, "low2_warning")
            tryVerify(function () { return Math.abs(cell.x - 376) < 0.001 }, 5000)
            area.width = 640
            tryVerify(function () { return Math.abs(cell.x - 188) < 0.001 }, 5000)
            compare(cellOf(view, "low4_warning").x + 119, 640 - 43)
        }

        // --- tachometers ----------------------------------------------------

        function test_mainTachometer_data() {
            return [
                { tag: "7000, threshold 6800", max: 7000, wmax: 6800, numbers: 7, lines: 70, fill: 1136.571 },
                { tag: "7500", max: 7500, wmax: 6800, numbers: 8, lines: 75, fill: 1060.8 },
                { tag: "threshold above the maximum", max: 7000, wmax: 9000, numbers: 7, lines: 70, fill: 1170 },
                { tag: "maximum 0, threshold 100", max: 0, wmax: 100, numbers: 0, lines: 0, fill: 1170 },
                { tag: "maximum 0, threshold 0", max: 0, wmax: 0, numbers: 0, lines: 0, fill: 0 }
            ]
        }
        function test_mainTachometer(data) {
            editSensor(OkiroEnums.EngineRpm_index, { maxPossibleValue: data.max, warningValueMax: data.wmax,
                                                     warningValueMin: Math.min(data.wmax, 6500) })
            var view = makeView(0)
            var numbers = cellOf(view, "pathTachoNumbers")
            var lines = cellOf(view, "pathTachoLines")
            compare(numbers.count, data.numbers)
            compare(lines.count, data.lines)
            var fill = cellOf(view, "tacho_green")
            tryVerify(function () { return Math.abs(fill.width - data.fill) < 0.01 }, 5000,
                      "fill " + fill.width + ", expected " + data.fill)
            verify(!isNaN(fill.width))
            if (data.numbers === 0)
                return

            // The numbers stand evenly across the band, k at k / n of it.
            waitForRendering(view)
            var labels = findAll(numbers, "tLbl")
            compare(labels.length, data.numbers)
            var texts = []
            for (var i = 0; i < labels.length; ++i) {
                var label = labels[i]
                texts.push(label.text)
                if (label.text === "")
                    continue
                var k = Number(label.text)
                var centre = label.mapToItem(view, label.contentWidth / 2, label.height / 2)
                fuzzyCompare(centre.x, 57 + k * 1170 / data.numbers, "number " + k + " x", 0.51)
                // From the third thousand on the path runs straight.
                if (k >= 3)
                    fuzzyCompare(centre.y, 112 + 0.2 * 298, "number " + k + " y", 1)
            }
            texts.sort(function (a, b) { return Number(a) - Number(b) })
            var expected = [""]
            for (k = 1; k < data.numbers; ++k)
                expected.push(String(k))
            compare(texts, expected)

            // A mark every 1000 rpm: at every tenth slot but the first.
            var marks = findAll(lines, "tickMark").filter(function (mark) { return mark.visible })
            compare(marks.length, Math.floor((data.lines - 1) / 10))
            var slots = findAll(lines, "tickSlot")
            compare(slots.length, data.lines)
            fuzzyCompare(slots[0].width, 1170 / data.lines, "slot width")
        }

        function test_roundTachometer_data() {
            return [
                { tag: "8500", max: 8500, ticks: 85, notches: 9, numbers: ["", "1", "2", "3", "4", "5", "6", "7", "8"] },
                { tag: "9000", max: 9000, ticks: 90, notches: 10, numbers: ["", "1", "2", "3", "4", "5", "6", "7", "8"] },
                { tag: "7000", max: 7000, ticks: 70, notches: 8, numbers: ["", "1", "2", "3", "4", "5", "6"] },
                { tag: "0", max: 0, ticks: 0, notches: 0, numbers: [] }
            ]
        }
        function test_roundTachometer(data) {
            editSensor(OkiroEnums.EngineRpm_index, { maxPossibleValue: data.max })
            var view = makeView(1)
            var tacho = cellOf(view, "tachoBackCanvas")
            compare(tacho.tachoMaxValue, data.max)
            compare(tacho.tickAngles().length, data.ticks)
            var notches = tacho.notchAngles()
            compare(notches.length, data.notches)
            for (var n = 0; n < notches.length; ++n)
                verify(!isNaN(notches[n]), "notch " + n)
            var repeater = cellOf(tacho, "numbersRepeater")
            compare(repeater.count, data.numbers.length)
            for (var i = 0; i < repeater.count; ++i)
                compare(repeater.itemAt(i).text, data.numbers[i])
        }

        // The colour of the round tachometer's band, in the middle of the
        // band at a share of the sweep that falls between two ticks.
        function bandAt(view, tacho, share) {
            var image = grabImage(view)
            var angle = tacho.startRadianAngle + tacho.sweep * share
            var radius = tacho.tachoRadius - tacho.tachoWidth / 2
            var point = tacho.mapToItem(view, tacho.cx + radius * Math.cos(angle), tacho.cy + radius * Math.sin(angle))
            return image.pixel(Math.round(point.x), Math.round(point.y))
        }

        function test_roundTachometerBar_data() {
            return [
                { tag: "threshold 6800 of 7000", max: 7000, wmax: 6800, start: true, end: false },
                { tag: "threshold above the maximum", max: 7000, wmax: 8000, start: true, end: true },
                { tag: "maximum 0, threshold 0", max: 0, wmax: 0, start: false, end: false },
                { tag: "maximum 0, threshold 100", max: 0, wmax: 100, start: true, end: true }
            ]
        }
        function test_roundTachometerBar(data) {
            editSensor(OkiroEnums.EngineRpm_index, { maxPossibleValue: data.max, warningValueMax: data.wmax,
                                                     warningValueMin: 0 })
            var view = makeView(1)
            var tacho = cellOf(view, "tachoBackCanvas")
            compare(tacho.tachoValue, data.wmax)
            var bar = Qt.color("#6ec419")
            var band = Qt.color("#5c5b60")
            tryVerify(function () { return Qt.colorEqual(bandAt(view, tacho, 0.02), data.start ? bar : band) }, 5000,
                      "start " + bandAt(view, tacho, 0.02))
            // Short of the throttle bar, which crosses the band's lower right end.
            compare(bandAt(view, tacho, 0.98), data.end ? bar : band, "end")
        }

        // --- bars -------------------------------------------------------------

        function test_throttleBar_data() {
            return [
                { tag: "main, 100", mode: 0, max: 100, share: 1 },
                { tag: "main, 150, wider than the bar", mode: 0, max: 150, share: 1.5 },
                { tag: "main, 0", mode: 0, max: 0, share: 0 },
                { tag: "round, 100", mode: 1, max: 100, share: 1 },
                { tag: "round, 150", mode: 1, max: 150, share: 1.5 }
            ]
        }
        function test_throttleBar(data) {
            editSensor(OkiroEnums.ThrottleLevel_index, { maxPossibleValue: data.max })
            var view = makeView(data.mode)
            var fill = cellOf(view, data.mode === 0 ? "throttle_level" : "throttleFill")
            var bar = data.mode === 0 ? cellOf(view, "throttle_back") : cellOf(view, "throttle")
            compare(bar.width, data.mode === 0 ? 442 : 1280)
            tryVerify(function () { return Math.abs(fill.width - data.share * bar.width) < 0.01 }, 5000,
                      "fill " + fill.width)
        }

        function test_fuelBar_data() {
            return [
                { tag: "50", value: 50, share: 0.5 },
                { tag: "150", value: 150, share: 1 },
                { tag: "-5", value: -5, share: 0 },
                { tag: "0", value: 0, share: 0 }
            ]
        }
        function test_fuelBar(data) {
            var view = quick(makeView(0))
            var fuel = cellOf(view, "fuel_level_gauge")
            compare(fuel.sensID, OkiroEnums.FuelLevel_index)
            fuel.sensorValue = data.value
            var fill = cellOf(fuel, "fuelFill")
            compare(fill.width, data.share * cellOf(fuel, "fIcon").width)
            compare(fill.height, fuel.height)
        }

        function test_fuelThresholdFillsTheBar() {
            editSensor(OkiroEnums.FuelLevel_index, { warningValueMin: 75 })
            var view = quick(makeView(0))
            compare(cellOf(view, "fuelFill").width, 0.75 * 435)
        }

        // --- cells of special forms --------------------------------------------

        function test_speedPlace_data() {
            return [
                { tag: "speed", id: OkiroEnums.Speed_index, figure: true, gps: false },
                { tag: "GPS speed", id: OkiroEnums.GPS_Speed_index, figure: true, gps: true },
                { tag: "oil temperature", id: OkiroEnums.OilTemp_index, figure: false, gps: false }
            ]
        }
        function test_speedPlace(data) {
            editSensor(OkiroEnums.GPS_Speed_index, { inputDataSource: OkiroEnums.InputSourceGpsModule })
            var view = makeView(0)
            assign(0, 10, data.id)
            var place = cellOf(view, "placeForSpeed")
            compare(place.sensID, data.id)
            compare(cellOf(view, "carSpeed").visible, data.figure)
            compare(cellOf(view, "km_h").visible, data.figure)
            compare(cellOf(view, "peakCanvas").visible, data.figure)
            compare(cellOf(view, "speed_peak").visible, data.figure)
            compare(cellOf(view, "gpsIcon").visible, data.gps)
            var inner = cellOf(view, "placeForSpeedCell")
            compare(inner.visible, !data.figure)
            compare(inner.sensID, data.id)
            var corner = inner.mapToItem(view, 0, 0)
            compare(corner.x, 843)
            compare(corner.y, 348)
            compare(inner.width, 357)
            compare(inner.height, 268.5)
            // The MAX box ends where the place ends.
            var box = cellOf(view, "peakCanvas")
            compare(place.x + place.width, box.x + box.width)
        }

        function test_cornerCell_data() {
            return [
                { tag: "no sensor", id: 0, shows: "plusIcon" },
                { tag: "gear", id: OkiroEnums.Gear_index, shows: "gear" },
                { tag: "AWD indicator", id: OkiroEnums.AWD_Indicator_index, shows: "awdIcon" }
            ]
        }
        function test_cornerCell(data) {
            editSensor(OkiroEnums.Gear_index, { warningValueMin: 5 })
            var view = quick(makeView(0))
            assign(0, 9, data.id)
            var corner = cellOf(view, "topLeftCorner")
            compare(corner.sensID, data.id)
            var forms = ["plusIcon", "gear", "awdIcon"]
            for (var i = 0; i < forms.length; ++i)
                compare(cellOf(corner, forms[i]).visible, forms[i] === data.shows, forms[i])
            // The letter does not follow the value.
            compare(cellOf(corner, "gear").text, "N")
        }

        function test_sixthPlace_data() {
            return [
                { tag: "battery voltage", id: OkiroEnums.BatteryVolts_index, awd: false },
                { tag: "AWD indicator", id: OkiroEnums.AWD_Indicator_index, awd: true }
            ]
        }
        function test_sixthPlace(data) {
            var view = quick(makeView(0))
            assign(0, 6, data.id)
            var inner = cellOf(view, "m6_sensorCell")
            compare(inner.visible, !data.awd)
            compare(cellOf(view, "m6_awd").visible, data.awd)
            var corner = inner.mapToItem(view, 0, 0)
            compare(corner.x, 131)
            compare(corner.y, 360.5)
            compare(inner.sensorName, oKiroKernel.getSensor(data.id).shortSensorName)
        }

        // The outer cells of places 6 and 10 take a new value at once; their
        // inner cells count to it.
        function test_innerCellsCountTheValue_data() {
            return [
                { tag: "place 6", position: 6, outer: "m6_sensor", inner: "m6_sensorCell" },
                { tag: "place 10", position: 10, outer: "placeForSpeed", inner: "placeForSpeedCell" }
            ]
        }
        function test_innerCellsCountTheValue(data) {
            var view = makeView(0)
            var outer = cellOf(view, data.outer)
            var inner = cellOf(view, data.inner)
            assign(0, data.position, OkiroEnums.OilTemp_index)
            compare(outer.sensorValue, 120)
            verify(inner.sensorValue !== 120)
            tryCompare(inner, "sensorValue", 120, 5000)
        }

        // A click on an inner cell raises its own warning, which from then on
        // no longer follows the outer cell.
        function test_innerCellKeepsItsOwnWarning_data() {
            return [
                { tag: "place 6", outer: "m6_sensor", inner: "m6_sensorCell" },
                { tag: "place 10", outer: "placeForSpeed", inner: "placeForSpeedCell", position: 10 }
            ]
        }
        function test_innerCellKeepsItsOwnWarning(data) {
            var view = makeView(0)
            if (data.position !== undefined)
                assign(0, data.position, OkiroEnums.OilTemp_index)
            var outer = cellOf(view, data.outer)
            var inner = cellOf(view, data.inner)
            outer.warningActive = true
            compare(inner.warningActive, true)
            outer.warningActive = false
            compare(inner.warningActive, false)
            mouseClick(inner)
            compare(oKiro.openerCalls.length, 1)
            compare(oKiro.openerCalls[0].args[0], data.outer === "m6_sensor" ? 6 : 10)
            compare(inner.warningActive, true)
            compare(outer.warningActive, false)
            outer.warningActive = true
            outer.warningActive = false
            compare(inner.warningActive, true)
            oKiro.disableAllWarnings()
            compare(inner.warningActive, false)
        }

        // --- clicks ------------------------------------------------------------

        function test_cellClicks_data() {
            return [
                { tag: "main, corner: gear and AWD only", mode: 0, cell: "topLeftCorner",
                  args: [9, 0x00280000, 0, false] },
                { tag: "main, round dial: every standard sensor", mode: 0, cell: "centerRoundCanvas",
                  args: [8, 0xFFFFFFFF, 0xFFFFFFFF, false] },
                { tag: "main, place 6", mode: 0, cell: "m6_sensorCell", args: [6, 0xFFFFFFFF, 0xFFFFFFFF, true] },
                { tag: "main, low row", mode: 0, cell: "low3_warning", args: [2, 0xFFDFFFFF, 0xFFFFFFFF, true] },
                // Clear of the inner cell of place 6, which lies over the bar.
                { tag: "main, fuel: its sensor's warning", mode: 0, cell: "fuel_level_gauge", at: [0.3, 0.25],
                  opener: "warningDialogShow", args: [OkiroEnums.FuelLevel_index] },
                { tag: "round, left gauge", mode: 1, cell: "leftRound", args: [9, 0xFE57FFFF, 0xFFFFFFFF, false] },
                { tag: "round, centre", mode: 1, cell: "centerItemUsuallySpeed", args: [10, 0x00130000, 0, false] },
                { tag: "round, side cell", mode: 1, cell: "leftBottom", args: [8, 0xFFFFFFFF, 0xFFFFFFFF, true] },
                { tag: "round, low row", mode: 1, cell: "low1_warning", args: [0, 0xFFDFFFFF, 0xFFFFFFFF, true] }
            ]
        }
        function test_cellClicks(data) {
            var view = makeView(data.mode)
            var cell = cellOf(view, data.cell)
            if (data.at)
                mouseClick(cell, data.at[0] * cell.width, data.at[1] * cell.height)
            else
                mouseClick(cell)
            var calls = oKiro.openerCalls
            compare(calls.length, 1)
            compare(calls[0].name, data.opener || "sensorMenuShow")
            compare(calls[0].args.length, data.args.length)
            for (var i = 0; i < data.args.length; ++i) {
                var arg = calls[0].args[i]
                compare(typeof arg === "number" ? arg >>> 0 : arg, data.args[i], "argument " + i)
            }
            verify(cell.warningActive)
        }

        function test_tachometerClicks_data() {
            return [
                { tag: "main", mode: 0, area: "tacho_mouseArea", at: [0.5, 0.2] },
                { tag: "round", mode: 1, area: "tacho_mouseArea", at: [0.1, 0.5] },
                { tag: "round, over the upper left", mode: 1, area: "tacho_mouseArea2", at: [0.1, 0.5] }
            ]
        }
        function test_tachometerClicks(data) {
            var view = makeView(data.mode)
            var clickArea = cellOf(view, data.area)
            // Clear of the cells that lie over the tachometer.
            mouseClick(clickArea, clickArea.width * data.at[0], clickArea.height * data.at[1])
            compare(oKiro.openerCalls.length, 1)
            compare(oKiro.openerCalls[0].name, "showRpmWarningDialog")
        }

        // Offline the image is queued and dropped at its turn: nothing opens,
        // nothing blinks.
        function test_throttleClickOpensNothing() {
            var view = makeView(0)
            mouseClick(cellOf(view, "throttle_mouseArea"))
            compare(oKiro.openerCalls.length, 0)
            for (var i = 0; i < view.sensorsList.length; ++i)
                compare(view.sensorsList[i].warningActive, false)
        }

        // With the dash online the whole settings image goes to it, and the
        // queue asks after it whether both hold the same settings.
        function test_throttleClickSendsTheWholeImage() {
            var view = makeView(0)
            dash = harness.startDevice("dash")
            verify(dash !== null)
            // The kernel reads back its own settings when it asks for them.
            verify(dash.takeImageOf(oKiroKernel))
            verify(harness.redial(oKiroKernel))
            tryCompare(oKiroKernel, "oKiroStatus", 1, 10000)
            tryVerify(function () {
                return dash.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.CheckSettingsSync) > 0
            }, 10000, "the sync check of the connection")
            verify(oKiro.settleLink(testCase, dash), "the connection's exchanges went on")
            dash.clearReceived()

            mouseClick(cellOf(view, "throttle_mouseArea"))
            tryVerify(function () { return dash.receivedCount(OkiroEnums.FlashData, OkiroEnums.AllData) === 1 }, 10000,
                      "the settings image")
            tryVerify(function () {
                return dash.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.CheckSettingsSync) > 0
            }, 10000, "the sync check")
            var received = dash.received
            var image = -1
            var check = -1
            for (var i = 0; i < received.length; ++i) {
                var message = received[i]
                verify(message.headerOk, "header " + i)
                if (message.action === OkiroEnums.FlashData && message.type === OkiroEnums.AllData) {
                    image = i
                    verify(message.payloadOk)
                    verify(message.length > 0)
                } else if (check < 0 && message.action === OkiroEnums.CommandMessage
                           && message.type === OkiroEnums.CheckSettingsSync) {
                    check = i
                }
            }
            verify(image >= 0 && check > image, "image at " + image + ", sync check at " + check)
            compare(oKiro.openerCalls.length, 0)
        }

        // --- the round layout's own parts --------------------------------------

        function test_roundCentre_data() {
            return [
                { tag: "speed", id: OkiroEnums.Speed_index, size: 200, y: 0, box: true, gps: false },
                { tag: "GPS speed", id: OkiroEnums.GPS_Speed_index, size: 200, y: 0, box: true, gps: true },
                { tag: "engine speed", id: OkiroEnums.EngineRpm_index, size: 150, y: 70, box: false, gps: false }
            ]
        }
        function test_roundCentre(data) {
            editSensor(OkiroEnums.GPS_Speed_index, { inputDataSource: OkiroEnums.InputSourceGpsModule })
            var view = makeView(1, 640)
            assign(1, 10, data.id)
            var label = cellOf(view, "carSpeedLabel")
            compare(label.font.pixelSize, data.size / 2)
            compare(label.y, data.y / 2)
            compare(cellOf(view, "centerItem").visible, data.box)
            compare(cellOf(view, "gpsIcon").visible, data.gps)
            var centre = cellOf(view, "centerItemUsuallySpeed")
            compare(centre.x, (640 - 155) / 2)
            compare(centre.height, label.implicitHeight * 1.08)
        }

        function test_roundSideCells_data() {
            return [
                { tag: "1280", width: 1280 },
                { tag: "640", width: 640 }
            ]
        }
        function test_roundSideCells(data) {
            var view = makeView(1, data.width)
            var s = data.width / 1280
            fuzzyCompare(cellOf(view, "rightUp").x, 1036 * s, "right strip", 1e-9)
            fuzzyCompare(cellOf(view, "rightBottom").x, 1036 * s, "right strip", 1e-9)
            fuzzyCompare(cellOf(view, "leftBottom").x, 26 * s, "left strip", 1e-9)
            fuzzyCompare(cellOf(view, "rightUp").height, 218 * s / 1.33, "height", 1e-9)
            compare(cellOf(view, "tachoBackCanvas").tachoRadius, Math.trunc(740 * s * 0.497))
        }

        function test_captions_data() {
            return [
                { tag: "Russian", isRu: 1, max: "МАКС ", roundMax: "МАКС ", unit: "КМ/Ч", fuel: "уровень\nтоплива" },
                { tag: "English", isRu: 0, max: "MAX", roundMax: "MAX ", unit: "kmph", fuel: "fuel\nlevel" }
            ]
        }
        function test_captions(data) {
            var main = makeView(0)
            DevSettings.dash.setIsRu(data.isRu)
            compare(cellOf(main, "speed_peak_label").text, data.max)
            compare(cellOf(main, "km_h").text, data.unit)
            compare(cellOf(main, "fuelLabel").text, data.fuel)
            compare(cellOf(main, "throttle_label").text,
                    DevSettings.dash.sensors[OkiroEnums.ThrottleLevel_index].sensorName)
            var round = makeView(1)
            compare(cellOf(round, "speed_peak_label").text, data.roundMax)
            compare(cellOf(round, "km_h").text, data.unit)
        }

        // --- big figures and what lies under them ---------------------------------

        // The big figures start where the layout puts them and end above the
        // texts and boxes under them, whatever room the font keeps above its
        // figures; in the round mode what stands under them also stays above
        // the throttle bar.
        function test_bigFiguresClearOfWhatLiesUnder_data() {
            var speedRow = ["km_h", "speed_peak_label", "speed_peak", "peakCanvas"]
            return [
                { tag: "main speed, 1280", mode: 0, width: 1280, position: 10, id: OkiroEnums.Speed_index,
                  figure: "carSpeed", top: 348, under: speedRow },
                { tag: "main speed, 640", mode: 0, width: 640, position: 10, id: OkiroEnums.Speed_index,
                  figure: "carSpeed", top: 348, under: speedRow },
                { tag: "round speed, 1280", mode: 1, width: 1280, position: 10, id: OkiroEnums.Speed_index,
                  figure: "carSpeedLabel", top: 330, under: speedRow, bar: "throttle" },
                { tag: "round speed, 640", mode: 1, width: 640, position: 10, id: OkiroEnums.Speed_index,
                  figure: "carSpeedLabel", top: 330, under: speedRow, bar: "throttle" },
                { tag: "round gear, 1280", mode: 1, width: 1280, position: 8, id: OkiroEnums.Gear_index,
                  cell: "leftBottom", figure: "gearFigure", top: 365 + 25, under: ["gearName"], bar: "throttle" },
                { tag: "round gear, 640", mode: 1, width: 640, position: 8, id: OkiroEnums.Gear_index,
                  cell: "leftBottom", figure: "gearFigure", top: 365 + 25, under: ["gearName"], bar: "throttle" }
            ]
        }
        function test_bigFiguresClearOfWhatLiesUnder(data) {
            var view = makeView(data.mode, data.width)
            assign(data.mode, data.position, data.id)
            var s = data.width / 1280
            var scope = data.cell ? cellOf(view, data.cell) : view
            var figure = cellOf(scope, data.figure)
            verify(figure.visible, data.figure)
            // Its box is the figures, from their top to their baseline.
            compare(figure.baselineOffset, figure.height)
            var figureTop = figure.mapToItem(view, 0, 0).y
            fuzzyCompare(figureTop, data.top * s, "figures' top")
            var baseline = figureTop + figure.baselineOffset
            var floor = data.bar ? cellOf(view, data.bar).mapToItem(view, 0, 0).y : view.height
            for (var i = 0; i < data.under.length; ++i) {
                var item = cellOf(scope, data.under[i])
                verify(item.visible, data.under[i])
                var top = item.mapToItem(view, 0, 0).y
                verify(top > baseline, data.under[i] + " starts at " + top + ", the figures end at " + baseline)
                verify(top + item.height <= floor, data.under[i] + " ends at " + (top + item.height)
                       + ", its room at " + floor)
            }
        }

        // --- the left round gauge ------------------------------------------------

        function test_leftGaugeScale_data() {
            return [
                { tag: "whole 150", isFloat: false, id: OkiroEnums.OilTemp_index, max: 150, step: 20, microStep: 10,
                  lines: 75, labels: ["", "20", "40", "60", "80", "100", "120", "140"] },
                { tag: "hundredths 1250", isFloat: true, id: OkiroEnums.OilPressure_index, max: 1250, step: 2,
                  microStep: 5, lines: 32, labels: ["", "2", "4", "6", "8", "10"] },
                { tag: "boost 370", isFloat: true, id: OkiroEnums.BoostPressure_index, max: 370, step: 0.5,
                  microStep: 5, lines: 40, labels: ["", "-0.5", "0", "0.5", "1", "1.5", "2", "2.5"] },
                { tag: "whole 10", isFloat: false, id: OkiroEnums.OilTemp_index, max: 10, step: 1, microStep: 5,
                  lines: 50, labels: ["", "1", "2", "3", "4", "5", "6", "7", "8", "9"] },
                // A 16-bit maximum takes the table's last row.
                { tag: "whole 65535", isFloat: false, id: OkiroEnums.OilTemp_index, max: 65535, step: 3000,
                  microStep: 5, lines: 109 },
                // Ticks into the thousands: no numbers.
                { tag: "boost 12000", isFloat: true, id: OkiroEnums.BoostPressure_index, max: 12000, step: 0.5,
                  microStep: 5, lines: 1200, labels: [] }
            ]
        }
        function test_leftGaugeScale(data) {
            var view = quick(makeView(1))
            var gauge = cellOf(view, "leftRound")
            gauge.sensID = data.id
            gauge.isFloat = data.isFloat
            gauge.sensorMaxValue = data.max
            var canvas = cellOf(gauge, "leftRoundCanvas")
            tryVerify(function () {
                return canvas.step === data.step && canvas.microStep === data.microStep && canvas.linesCount === data.lines
            }, 5000, "scale " + canvas.step + " / " + canvas.microStep + ", " + canvas.linesCount + " ticks")
            if (data.labels === undefined)
                return
            var repeater = cellOf(gauge, "leftRoundLabelsRepeater")
            compare(repeater.count, data.labels.length)
            for (var i = 0; i < repeater.count; ++i)
                compare(repeater.itemAt(i).text, data.labels[i], "label " + i)
        }

        // --- pictures --------------------------------------------------------------

        function test_grabs_data() {
            return [
                { tag: "main, desktop", mode: 0, window: [1280, 800], mobile: false, name: "dash-main-1280x800" },
                { tag: "round, desktop", mode: 1, window: [1280, 800], mobile: false, name: "dash-round-1280x800" },
                { tag: "main, phone", mode: 0, window: [844, 390], mobile: true, name: "dash-main-phone" },
                { tag: "round, phone", mode: 1, window: [844, 390], mobile: true, name: "dash-round-phone" }
            ]
        }
        // The skin area is the largest 16:10 rectangle at the window's right.
        function test_grabs(data) {
            oKiro.setUp(data.window[0], data.window[1], data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            var width = Math.min(data.window[0], data.window[1] * 1.6)
            var view = quick(makeView(data.mode, width))
            area.x = data.window[0] - width
            // The tachometer and throttle sweep to their values.
            wait(1100)
            oKiro.saveGrab(this, data.name)
        }

        // --- what repaints ---------------------------------------------------------

        SignalSpy { id: scaleSpy; signalName: "painted" }
        SignalSpy { id: valueSpy; signalName: "painted" }
        SignalSpy { id: tachoScaleSpy; signalName: "painted" }
        SignalSpy { id: tachoValueSpy; signalName: "painted" }

        // A counting value repaints the small value canvases only.
        function test_valueChangesRepaintTheValueCanvasesOnly() {
            var view = makeView(1)
            var gauge = cellOf(view, "leftRound")
            waitForRendering(view)
            wait(100)
            scaleSpy.target = cellOf(gauge, "leftRoundCanvas")
            valueSpy.target = cellOf(gauge, "leftRoundValueCanvas")
            tachoScaleSpy.target = cellOf(view, "tachoLinesCanvas")
            tachoValueSpy.target = cellOf(view, "tachoCanvas")
            scaleSpy.clear()
            valueSpy.clear()
            tachoScaleSpy.clear()
            tachoValueSpy.clear()
            if (gauge.isFloat)
                gauge.sensorValueFloat = gauge.sensorValueFloat / 2
            else
                gauge.sensorValue = gauge.sensorValue / 2
            view.tachoValue = view.tachoValue / 2
            tryVerify(function () { return valueSpy.count > 2 }, 5000)
            tryVerify(function () { return tachoValueSpy.count > 0 }, 5000)
            wait(300)
            compare(scaleSpy.count, 0)
            compare(tachoScaleSpy.count, 0)
        }

        // The slots along the main tachometer are made again only for a new
        // maximum.
        function test_tachometerSlotsFollowTheMaximumOnly() {
            var view = makeView(0)
            var lines = cellOf(view, "pathTachoLines")
            var numbers = cellOf(view, "pathTachoNumbers")
            var firstTick = findAll(lines, "tickSlot")[0]
            var firstNumber = findAll(numbers, "numberSlot")[0]
            oKiroKernel.configChangedSignal()
            editSensor(OkiroEnums.EngineRpm_index, { warningValueMax: 5000 })
            oKiroKernel.configChangedSignal()
            verify(findAll(lines, "tickSlot").indexOf(firstTick) >= 0)
            verify(findAll(numbers, "numberSlot").indexOf(firstNumber) >= 0)
            editSensor(OkiroEnums.EngineRpm_index, { maxPossibleValue: 9000 })
            tryCompare(lines, "count", 90)
            compare(numbers.count, 9)
        }
    }
}
