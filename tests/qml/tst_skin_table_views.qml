import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The table and peaks views of the dash preview, shown by the mode switcher
// with the window's real kernel and settings model: the grid filled from
// the positions of the kernel's current skin, the level bars and thresholds,
// the header rows, the grid laid out anew for another cell count before it
// is refilled, the peaks caption and the clicks.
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
        name: "SkinTableViews"
        when: windowShown

        readonly property int table: 2
        readonly property int peaks: 3
        // The skin area of the last view made.
        property Item area: null

        function initTestCase() {
            settingsGuard.save()
        }

        function cleanup() {
            settingsGuard.restore()
            oKiro.openerCalls = []
            oKiro.setUp(1280, 800, false)
        }

        function editSensor(id, values) {
            return settingsGuard.editSensor(id, values)
        }

        // The view the switcher shows for the kernel's mode, in a skin area
        // `width` wide, once its grid is filled.
        function makeView(mode, width) {
            oKiroKernel.curSkinMode = mode
            var areaWidth = width || 1280
            area = createTemporaryObject(skinAreaComponent, oKiro, { width: areaWidth, height: areaWidth / 1.6 })
            var stack = findChild(area, "dashRimuSkinStack")
            tryCompare(stack, "busy", false)
            return stack.currentItem
        }

        function countIndex(mode) {
            return OkiroEnums.Mode_0_CellsCount + mode
        }

        // The picker's road: the kernel stores the id at the position of its
        // current skin and mode and reports the change.
        function assign(mode, position, id) {
            oKiroKernel.curSkinMode = mode
            oKiroKernel.saveNewSkinPos(id, position)
        }

        function gridCell(view, position) {
            return view.sensorRepeaterGrid.sensorsRepeater.itemAt(position)
        }

        function headerCell(view, index) {
            return view.tableHeaderRepeater.itemAt(index)
        }

        function child(item, name) {
            var found = findChild(item, name)
            verify(found !== null, name)
            return found
        }

        // The sensor a position of the view's mode shows: a sensor that is
        // not enabled, or an id that names none, shows the no-sensor entry.
        function shownId(view, position) {
            var id = DevSettings.dash.skinsPos[oKiroKernel.curSkinNum][view.thisModeNum][position]
            var sensor = oKiroKernel.getSensor(id)
            return sensor && sensor.enable ? sensor.sensorID : 0
        }

        // Every grid cell up to the count shows its position's sensor.
        function gridFilled(view, count) {
            for (var i = 0; i < count; ++i) {
                var cell = gridCell(view, i)
                if (!cell || cell.sensID !== shownId(view, i))
                    return false
            }
            return true
        }

        // --- table levels -------------------------------------------------

        function test_tableLevel_data() {
            return [
                { tag: "warning above, 90 of 120", id: OkiroEnums.IntakeAirTemp_index,
                  sensor: { isWarningIfMore: true, warningValueMax: 90, maxPossibleValue: 120 }, level: 75, value: 90 },
                { tag: "engine speed keeps 0", id: OkiroEnums.EngineRpm_index,
                  sensor: { isWarningIfMore: true, warningValueMax: 6800, maxPossibleValue: 7000 }, level: 0, value: 6800 },
                { tag: "maximum 0", id: OkiroEnums.IntakeAirTemp_index,
                  sensor: { isWarningIfMore: true, warningValueMax: 90, maxPossibleValue: 0 }, level: 0, value: 90 },
                { tag: "warning below", id: OkiroEnums.IntakeAirTemp_index,
                  sensor: { isWarningIfMore: false, warningValueMin: 30, warningValueMax: 90, maxPossibleValue: 120 },
                  level: 0, value: 30 },
                { tag: "hundredths, cut to whole percent", id: OkiroEnums.BoostPressure_index,
                  sensor: { isWarningIfMore: true, warningValueMax: 110, maxPossibleValue: 700 }, level: 15, value: 1.1 }
            ]
        }
        function test_tableLevel(data) {
            editSensor(data.id, data.sensor)
            var view = makeView(table)
            assign(table, 0, data.id)
            var cell = gridCell(view, 0)
            compare(cell.sensID, data.id)
            compare(cell.valueLevel, data.level)
            tryCompare(cell, oKiroKernel.getSensor(data.id).isFloat ? "sensorValueFloat" : "sensorValue", data.value, 5000)
            var bar = child(cell, "valueRect")
            var cover = child(bar, "levelCover")
            verify(bar.height > 0)
            compare(cover.height, bar.height * (1 - data.level / 100))
        }

        // The level bar starts from 0 again at every fill, so a position
        // given a sensor without a level does not keep the last one's.
        function test_tableLevelResetsForTheNextSensor() {
            editSensor(OkiroEnums.IntakeAirTemp_index, { isWarningIfMore: true, warningValueMax: 90, maxPossibleValue: 120 })
            var view = makeView(table)
            assign(table, 1, OkiroEnums.IntakeAirTemp_index)
            compare(gridCell(view, 1).valueLevel, 75)
            assign(table, 1, OkiroEnums.FuelLevel_index)
            compare(gridCell(view, 1).sensID, OkiroEnums.FuelLevel_index)
            compare(gridCell(view, 1).valueLevel, 0)
        }

        // The cell shows the no-sensor entry; its value stays what it was.
        function test_tableDisabledSensorKeepsTheValue() {
            editSensor(OkiroEnums.IntakeAirTemp_index, { isWarningIfMore: true, warningValueMax: 90 })
            var view = makeView(table)
            assign(table, 0, OkiroEnums.IntakeAirTemp_index)
            var cell = gridCell(view, 0)
            tryCompare(cell, "sensorValue", 90, 5000)
            verify(!oKiroKernel.getSensor(OkiroEnums.ExhaustTemp_index).enable)
            assign(table, 0, OkiroEnums.ExhaustTemp_index)
            compare(cell.sensID, 0)
            compare(cell.sensorName, "-----")
            wait(100)
            compare(cell.sensorValue, 90)
        }

        function test_tableCellUnits() {
            var view = makeView(table)
            assign(table, 0, OkiroEnums.OilPressure_index)
            var cell = gridCell(view, 0)
            compare(cell.sensorUnits, oKiroKernel.getSensor(OkiroEnums.OilPressure_index).units)
            compare(child(cell, "sensorNameLabel").text, cell.sensorName + " / ")
            compare(child(cell, "unitsLabel").text, cell.sensorUnits.trim())
            assign(table, 0, OkiroEnums.EngineRpm_index)
            compare(cell.sensorUnits, "")
            compare(child(cell, "sensorNameLabel").text, cell.sensorName)
        }

        // --- the header rows ------------------------------------------------

        function test_tableHeaderRow() {
            var view = makeView(table)
            var ids = [OkiroEnums.Gear_index, OkiroEnums.EngineRpm_index, OkiroEnums.ThrottleLevel_index,
                       OkiroEnums.Speed_index]
            var texts = ["N", "0", "0", "0"]
            for (var i = 0; i < 4; ++i) {
                var cell = headerCell(view, i)
                compare(cell.sensID, ids[i], "cell " + i)
                compare(child(cell, "valueLabel").text, texts[i], "cell " + i)
                compare(child(cell, "valueRect").visible, i === 1 || i === 2, "cell " + i + " bar")
                compare(child(cell, "sensorMaxPeakLabel").visible, i === 3, "cell " + i + " MAX")
            }
            var throttle = headerCell(view, 2)
            compare(throttle.sensorUnits, DevSettings.dash.sensors[OkiroEnums.ThrottleLevel_index].units)
            compare(child(throttle, "sensorNameLabel").text, throttle.sensorName + " / ")
            compare(child(headerCell(view, 1), "sensorNameLabel").text, headerCell(view, 1).sensorName)
            compare(child(headerCell(view, 3), "sensorMaxPeakValue").text, "0")
        }

        function test_peaksHeaderRow() {
            editSensor(OkiroEnums.Speed_index, { warningValueMax: 123456 % 65536 })
            var view = makeView(peaks)
            var ids = [OkiroEnums.EngineRpm_index, OkiroEnums.ThrottleLevel_index, OkiroEnums.Speed_index]
            for (var i = 0; i < 3; ++i) {
                var cell = headerCell(view, i + 1)
                var sensor = DevSettings.dash.sensors[ids[i]]
                compare(cell.sensID, ids[i])
                compare(cell.sensorMaxValue, sensor.warningValueMax)
                compare(child(cell, "valueLabel").text, String(sensor.warningValueMax).substring(0, 5))
            }
            compare(headerCell(view, 2).sensorUnits, DevSettings.dash.sensors[OkiroEnums.ThrottleLevel_index].units)
            compare(child(headerCell(view, 2), "sensorNameLabel").text, headerCell(view, 2).sensorName + " / ")
            compare(child(headerCell(view, 1), "sensorNameLabel").text, headerCell(view, 1).sensorName)
        }

        function test_headerClicks_data() {
            return [
                { tag: "table, gear", mode: 2, index: 0, opener: "gearSettingsDialogShow", args: [] },
                { tag: "table, engine speed", mode: 2, index: 1, opener: "showRpmWarningDialog", args: [] },
                { tag: "table, throttle", mode: 2, index: 2, opener: "warningDialogShow",
                  args: [OkiroEnums.ThrottleLevel_index] },
                { tag: "table, speed", mode: 2, index: 3, opener: "warningDialogShow", args: [OkiroEnums.Speed_index] },
                { tag: "peaks, engine speed", mode: 3, index: 1, opener: "showRpmWarningDialog", args: [] },
                { tag: "peaks, throttle", mode: 3, index: 2, opener: "warningDialogShow",
                  args: [OkiroEnums.ThrottleLevel_index] },
                { tag: "peaks, speed", mode: 3, index: 3, opener: "warningDialogShow", args: [OkiroEnums.Speed_index] }
            ]
        }
        function test_headerClicks(data) {
            var view = makeView(data.mode)
            var cell = headerCell(view, data.index)
            mouseClick(cell)
            compare(oKiro.openerCalls.length, 1)
            compare(oKiro.openerCalls[0].name, data.opener)
            compare(oKiro.openerCalls[0].args, data.args)
            verify(cell.warningActive)
        }

        function test_gridCellClick_data() {
            return [
                { tag: "table", mode: 2, position: 5 },
                { tag: "peaks", mode: 3, position: 7 }
            ]
        }
        function test_gridCellClick(data) {
            var view = makeView(data.mode)
            var cell = gridCell(view, data.position)
            mouseClick(cell)
            compare(oKiro.openerCalls.length, 1)
            compare(oKiro.openerCalls[0].name, "sensorMenuShow")
            var args = oKiro.openerCalls[0].args
            compare(args[0], data.position)
            compare(args[1] >>> 0, 0xFFDFFFFF)
            compare(args[2] >>> 0, 0xFFFFFFFF)
            compare(args[3], true)
            verify(cell.warningActive)
        }

        // --- the peaks caption ----------------------------------------------

        function test_peaksCaption() {
            var view = makeView(peaks)
            var caption = headerCell(view, 0)
            var label = child(caption, "valueLabel")
            compare(caption.sensorName, "")
            compare(caption.sensID, 0)
            DevSettings.dash.setIsRu(1)
            compare(label.text, "Пиковые значения")
            DevSettings.dash.setIsRu(0)
            compare(label.text, "Peak values")
            compare(headerCell(view, 0), caption)
            // Sensor names change with the language and with a custom name;
            // the caption stays.
            editSensor(100, { customShortName: "Мой датчик" })
            assign(peaks, 0, 100)
            compare(gridCell(view, 0).sensorName, "Мой датчик")
            compare(caption.sensorName, "")
            compare(label.text, "Peak values")
            compare(label.color, Qt.color("white"))
            // Centred in the cell, its text left aligned in a box 0.87 of the
            // cell wide.
            compare(label.width, 0.87 * caption.width)
            compare(label.x, (caption.width - label.width) / 2)
            compare(label.y, (caption.height - label.height) / 2)
            compare(label.font.pixelSize, Math.trunc(0.08 * caption.width))

            mouseClick(caption)
            compare(oKiro.openerCalls.length, 0)
            compare(caption.warningActive, false)
            compare(child(caption, "bckG").opacity, 0)
        }

        // A peak cell warns with a steady red, no blink.
        function test_peaksHeaderWarning() {
            var view = makeView(peaks)
            var cell = headerCell(view, 3)
            var background = child(cell, "bckG")
            mouseClick(cell)
            compare(background.opacity, 0.9)
            compare(child(cell, "sensorNameLabel").color, Qt.color("white"))
            wait(600)
            compare(background.opacity, 0.9)
            oKiro.disableAllWarnings()
            compare(background.opacity, 0)
            compare(child(cell, "sensorNameLabel").color, Qt.color("#84868F"))
        }

        // --- peaks thresholds -----------------------------------------------

        function test_peaksShowMinMax_data() {
            return [
                { tag: "custom sensor", id: 100, pair: true,
                  sensor: { customShortName: "Мой датчик", analogGroup: 0 } },
                { tag: "oil pressure", id: OkiroEnums.OilPressure_index, pair: true },
                { tag: "fuel pressure", id: OkiroEnums.FuelPress_index, pair: true },
                { tag: "battery voltage", id: OkiroEnums.BatteryVolts_index, pair: true },
                { tag: "acceleration X", id: OkiroEnums.GSensorX_index, pair: true,
                  sensor: { inputDataSource: OkiroEnums.InputSourceAnalog } },
                { tag: "acceleration Y", id: OkiroEnums.GSensorY_index, pair: true,
                  sensor: { inputDataSource: OkiroEnums.InputSourceAnalog } },
                { tag: "acceleration Z", id: OkiroEnums.GSensorZ_index, pair: true,
                  sensor: { inputDataSource: OkiroEnums.InputSourceAnalog } },
                { tag: "oil temperature", id: OkiroEnums.OilTemp_index, pair: false },
                { tag: "boost pressure", id: OkiroEnums.BoostPressure_index, pair: false },
                { tag: "engine speed", id: OkiroEnums.EngineRpm_index, pair: false },
                { tag: "gear", id: OkiroEnums.Gear_index, pair: false }
            ]
        }
        function test_peaksShowMinMax(data) {
            if (data.sensor)
                editSensor(data.id, data.sensor)
            verify(oKiroKernel.getSensor(data.id).enable)
            var view = makeView(peaks)
            assign(peaks, 3, data.id)
            var cell = gridCell(view, 3)
            compare(cell.sensID, data.id)
            compare(cell.showMinMax, data.pair)
            compare(child(cell, "minMax").visible, data.pair)
            compare(child(cell, "valueLabel").visible, !data.pair)
        }

        function test_peaksThresholds_data() {
            return [
                { tag: "hundredths 50 and 1450", id: OkiroEnums.OilPressure_index, isFloat: true, min: 50, max: 1450,
                  shownMin: 0.5, shownMax: 14.5, minText: "0.5", maxText: "14.5" },
                { tag: "hundredths 5 and 65535", id: OkiroEnums.OilPressure_index, isFloat: true, min: 5, max: 65535,
                  shownMin: 0.05, shownMax: 655.35, minText: "0.05", maxText: "655." },
                { tag: "whole 20 and 12000", id: 100, sensor: { customShortName: "Мой датчик", isFloat: false },
                  isFloat: false, min: 20, max: 12000, shownMin: 20, shownMax: 12000, minText: "20", maxText: "1200" }
            ]
        }
        function test_peaksThresholds(data) {
            var values = Object.assign({ warningValueMin: data.min, warningValueMax: data.max }, data.sensor || {})
            editSensor(data.id, values)
            var view = makeView(peaks)
            assign(peaks, 0, data.id)
            var cell = gridCell(view, 0)
            compare(cell.isFloat, data.isFloat)
            compare(data.isFloat ? cell.sensorMinValueFloat : cell.sensorMinValue, data.shownMin)
            compare(data.isFloat ? cell.sensorMaxValueFloat : cell.sensorMaxValue, data.shownMax)
            compare(child(cell, "minValueLabel").text, data.minText)
            compare(child(cell, "maxValueLabel").text, data.maxText)
        }

        // The single value is the upper threshold; a gear cell shows its
        // neutral, whatever its thresholds.
        function test_peaksSingleValue_data() {
            return [
                { tag: "oil temperature", id: OkiroEnums.OilTemp_index, max: 120, text: "120" },
                { tag: "engine speed 12000", id: OkiroEnums.EngineRpm_index, max: 12000, text: "1200" },
                { tag: "gear", id: OkiroEnums.Gear_index, max: 6, text: "N" }
            ]
        }
        function test_peaksSingleValue(data) {
            editSensor(data.id, { warningValueMax: data.max })
            var view = makeView(peaks)
            assign(peaks, 1, data.id)
            compare(child(gridCell(view, 1), "valueLabel").text, data.text)
        }

        // --- the cell count ---------------------------------------------------

        function test_countChangeRebuildsThenRefills_data() {
            return [
                { tag: "table", mode: 2 },
                { tag: "peaks", mode: 3 }
            ]
        }
        function test_countChangeRebuildsThenRefills(data) {
            // Positions beyond the twelfth with sensors of their own.
            oKiroKernel.curSkinMode = data.mode
            oKiroKernel.saveNewSkinPos(OkiroEnums.OilTemp_index, 12)
            oKiroKernel.saveNewSkinPos(OkiroEnums.FuelLevel_index, 13)
            oKiroKernel.saveNewSkinPos(OkiroEnums.EngineRpm_index, 14)
            oKiroKernel.saveNewSkinSettings(countIndex(data.mode), 12)
            var view = makeView(data.mode)
            var repeater = view.sensorRepeaterGrid.sensorsRepeater
            compare(repeater.count, 12)
            tryVerify(function () { return gridFilled(view, 12) }, 5000)

            // A blinking grid cell and a warning header cell.
            var oldCell = gridCell(view, 0)
            mouseClick(oldCell)
            verify(oldCell.warningActive)
            var header = headerCell(view, 1)
            mouseClick(header)
            verify(header.warningActive)
            if (data.mode === table)
                tryVerify(function () { return child(header, "bckG").opacity > 0.3 }, 5000, "the header blinks")
            header.sensID = 0

            oKiroKernel.saveNewSkinSettings(countIndex(data.mode), 15)
            compare(DevSettings.dash.commonSettings.skinsSettings[0][countIndex(data.mode)], 15)
            compare(repeater.count, 15)
            compare(view.sensorRepeaterGrid.columns, 5)
            var newCell = gridCell(view, 0)
            verify(newCell !== oldCell)
            compare(newCell.warningActive, false)
            tryVerify(function () { return gridFilled(view, 15) }, 5000, "all fifteen cells filled")
            compare(gridCell(view, 12).sensID, OkiroEnums.OilTemp_index)
            compare(gridCell(view, 14).sensID, OkiroEnums.EngineRpm_index)
            // The header was written again, and its cell kept its warning.
            compare(headerCell(view, 1), header)
            compare(header.sensID, OkiroEnums.EngineRpm_index)
            verify(header.warningActive)
            if (data.mode === table) {
                var background = child(header, "bckG")
                tryVerify(function () { return background.opacity < 0.1 }, 5000)
                tryVerify(function () { return background.opacity > 0.5 }, 5000, "the header goes on blinking")
            } else {
                compare(child(header, "bckG").opacity, 0.9)
            }
        }

        // A count that arrives with new settings, without a configuration
        // change of the kernel, rebuilds the grid and refills it too.
        function test_countFromNewSettingsRefills_data() {
            return [
                { tag: "table", mode: 2 },
                { tag: "peaks", mode: 3 }
            ]
        }
        function test_countFromNewSettingsRefills(data) {
            oKiroKernel.curSkinMode = data.mode
            oKiroKernel.saveNewSkinSettings(countIndex(data.mode), 6)
            var view = makeView(data.mode)
            compare(view.sensorRepeaterGrid.sensorsRepeater.count, 6)
            var common = DevSettings.dash.commonSettings
            var skins = Array.from(common.skinsSettings)
            var bytes = Array.from(skins[0])
            bytes[countIndex(data.mode)] = 12
            skins[0] = bytes
            common.skinsSettings = skins
            compare(view.tableCellsCount, 12)
            compare(view.sensorRepeaterGrid.sensorsRepeater.count, 12)
            tryVerify(function () { return gridFilled(view, 12) }, 5000, "all twelve cells filled")
        }

        // A count the layouts have no arrangement for leaves the grid as it
        // was; the cells it has are filled.
        function test_countWithoutArrangement_data() {
            return [
                { tag: "table, 10", mode: 2, count: 10 },
                { tag: "peaks, 10", mode: 3, count: 10 },
                { tag: "table, 20", mode: 2, count: 20 },
                { tag: "peaks, 0", mode: 3, count: 0 }
            ]
        }
        function test_countWithoutArrangement(data) {
            failOnWarning(harness.anyWarning)
            oKiroKernel.curSkinMode = data.mode
            oKiroKernel.saveNewSkinSettings(countIndex(data.mode), 12)
            var view = makeView(data.mode)
            var grid = view.sensorRepeaterGrid
            var firstCell = gridCell(view, 0)
            var cellHeight = grid.cellHeight
            oKiroKernel.saveNewSkinSettings(countIndex(data.mode), data.count)
            compare(DevSettings.dash.commonSettings.skinsSettings[0][countIndex(data.mode)], data.count)
            compare(view.tableCellsCount, data.count)
            compare(grid.columns, 4)
            compare(grid.rows, 3)
            compare(grid.cellHeight, cellHeight)
            compare(gridCell(view, 0), firstCell)
            tryVerify(function () { return gridFilled(view, Math.min(data.count, 12)) }, 5000)
        }

        // A skin without settings keeps the count shown.
        function test_skinWithoutSettingsKeepsTheCount() {
            failOnWarning(harness.anyWarning)
            var view = makeView(table)
            var count = view.tableCellsCount
            compare(count, 12)
            oKiroKernel.curSkinNum = 40
            compare(view.tableCellsCount, count)
            compare(view.sensorRepeaterGrid.sensorsRepeater.count, 12)
        }

        // Geometry in the design space for every count.
        function test_arrangement_data() {
            return [
                { tag: "table, 15", mode: 2, count: 15, cell: [230, 161], columns: 5, rows: 3,
                  header: [120, 180], gridTop: 309.66, columnX: [64, 294, 524, 754, 984] },
                { tag: "table, 12", mode: 2, count: 12, cell: [288, 158], columns: 4, rows: 3,
                  header: [120, 180], gridTop: 309.48, columnX: [64, 352, 640, 928] },
                { tag: "table, 8", mode: 2, count: 8, cell: [288, 172], columns: 4, rows: 2,
                  header: [120, 172], gridTop: 374, columnX: [64, 352, 640, 928] },
                { tag: "table, 6", mode: 2, count: 6, cell: [384, 192], columns: 3, rows: 2,
                  header: [120, 192], gridTop: 364, columnX: [64, 448, 832] },
                { tag: "peaks, 15", mode: 3, count: 15, cell: [230, 161], columns: 5, rows: 3,
                  header: [120, 180], gridTop: 309.66, columnX: [64, 294, 524, 754, 984] },
                { tag: "peaks, 12", mode: 3, count: 12, cell: [288, 158], columns: 4, rows: 3,
                  header: [120, 180], gridTop: 309.48, columnX: [64, 352, 640, 928] },
                { tag: "peaks, 8", mode: 3, count: 8, cell: [288, 172], columns: 4, rows: 2,
                  header: [137.2, 172], gridTop: 382.6, columnX: [64, 352, 640, 928] },
                { tag: "peaks, 6", mode: 3, count: 6, cell: [384, 192], columns: 3, rows: 2,
                  header: [158.4, 192], gridTop: 383.2, columnX: [64, 448, 832] }
            ]
        }
        function test_arrangement(data) {
            oKiroKernel.curSkinMode = data.mode
            oKiroKernel.saveNewSkinSettings(countIndex(data.mode), data.count)
            var view = makeView(data.mode)
            var grid = view.sensorRepeaterGrid
            compare(grid.columns, data.columns)
            compare(grid.rows, data.rows)
            compare(grid.sensorsRepeater.count, data.count)
            waitForRendering(view)
            for (var i = 0; i < data.count; ++i) {
                var cell = gridCell(view, i)
                var corner = cell.mapToItem(view, 0, 0)
                var what = "cell " + i
                compare(cell.width, data.cell[0], what)
                compare(cell.height, data.cell[1], what)
                fuzzyCompare(corner.x, data.columnX[i % data.columns], 1e-6, what + " x")
                fuzzyCompare(corner.y, data.gridTop + Math.floor(i / data.columns) * data.cell[1], 1e-6, what + " y")
            }
            var lines = findChild(view, "linesRepeater")
            compare(lines.count, data.rows)
            for (var r = 0; r < data.rows; ++r)
                fuzzyCompare(lines.itemAt(r).y, data.gridTop + r * data.cell[1], 1e-6, "line " + r)
            var first = headerCell(view, 0).mapToItem(view, 0, 0)
            fuzzyCompare(first.y, data.header[0], 1e-6, "header row top")
            for (var h = 0; h < 4; ++h)
                compare(headerCell(view, h).height, data.header[1], "header cell " + h)
        }

        function test_headerCellPlaces_data() {
            return [
                { tag: "table", mode: 2, xs: [64, 294.4, 755.2, 985.6], widths: [230.4, 460.8, 230.4, 230.4] },
                { tag: "peaks", mode: 3, xs: [64, 524, 754, 984], widths: [460, 230, 230, 230] }
            ]
        }
        function test_headerCellPlaces(data) {
            var view = makeView(data.mode)
            for (var i = 0; i < 4; ++i) {
                var cell = headerCell(view, i)
                fuzzyCompare(cell.mapToItem(view, 0, 0).x, data.xs[i], 1e-6, "cell " + i + " x")
                fuzzyCompare(cell.width, data.widths[i], 1e-6, "cell " + i + " width")
            }
        }

        // --- mended: an id that names no sensor --------------------------------

        function test_unknownIdLeavesTheOtherCellsLive_data() {
            return [
                { tag: "table, id 50", mode: 2, id: 50 },
                { tag: "peaks, id 200", mode: 3, id: 200 }
            ]
        }
        function test_unknownIdLeavesTheOtherCellsLive(data) {
            failOnWarning(harness.anyWarning)
            var view = makeView(data.mode)
            assign(data.mode, 2, data.id)
            compare(DevSettings.dash.skinsPos[0][data.mode][2], data.id)
            var broken = gridCell(view, 2)
            compare(broken.sensID, 0)
            compare(broken.sensorName, "-----")
            // Later positions and the header still follow the settings.
            editSensor(OkiroEnums.EngineRpm_index, { warningValueMax: 5000 })
            assign(data.mode, 4, OkiroEnums.IntakeAirTemp_index)
            compare(gridCell(view, 4).sensID, OkiroEnums.IntakeAirTemp_index)
            if (data.mode === peaks)
                compare(headerCell(view, 1).sensorMaxValue, 5000)
            else
                compare(headerCell(view, 1).sensID, OkiroEnums.EngineRpm_index)
        }

        // --- mended: the kernel's current skin -----------------------------------

        function test_viewsReadTheCurrentSkin_data() {
            return [
                { tag: "table", mode: 2 },
                { tag: "peaks", mode: 3 }
            ]
        }
        function test_viewsReadTheCurrentSkin(data) {
            oKiroKernel.curSkinNum = 1
            oKiroKernel.curSkinMode = data.mode
            oKiroKernel.saveNewSkinSettings(countIndex(data.mode), 8)
            var view = makeView(data.mode)
            compare(view.sensorRepeaterGrid.sensorsRepeater.count, 8)
            assign(data.mode, 0, OkiroEnums.IntakeAirTemp_index)
            compare(DevSettings.dash.skinsPos[1][data.mode][0], OkiroEnums.IntakeAirTemp_index)
            verify(DevSettings.dash.skinsPos[0][data.mode][0] !== OkiroEnums.IntakeAirTemp_index)
            compare(gridCell(view, 0).sensID, OkiroEnums.IntakeAirTemp_index)
            // The count too is the current skin's.
            oKiroKernel.saveNewSkinSettings(countIndex(data.mode), 6)
            compare(DevSettings.dash.commonSettings.skinsSettings[0][countIndex(data.mode)],
                    settingsGuard.savedSkinSettings[0][countIndex(data.mode)])
            compare(view.sensorRepeaterGrid.sensorsRepeater.count, 6)
        }

        // --- pictures ----------------------------------------------------------------

        function test_grabs_data() {
            return [
                { tag: "table, desktop", mode: 2, window: [1280, 800], mobile: false, name: "dash-table-1280x800" },
                { tag: "peaks, desktop", mode: 3, window: [1280, 800], mobile: false, name: "dash-peaks-1280x800" },
                { tag: "table, phone", mode: 2, window: [844, 390], mobile: true, name: "dash-table-phone" },
                { tag: "peaks, phone", mode: 3, window: [844, 390], mobile: true, name: "dash-peaks-phone" },
                { tag: "table, 6 cells", mode: 2, count: 6, window: [1280, 800], mobile: false,
                  name: "dash-table-6-1280x800" },
                { tag: "peaks, 15 cells", mode: 3, count: 15, window: [1280, 800], mobile: false,
                  name: "dash-peaks-15-1280x800" }
            ]
        }
        // The skin area is the largest 16:10 rectangle at the window's right.
        function test_grabs(data) {
            if (data.count) {
                oKiroKernel.curSkinMode = data.mode
                oKiroKernel.saveNewSkinSettings(countIndex(data.mode), data.count)
            }
            oKiro.setUp(data.window[0], data.window[1], data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            var width = Math.min(data.window[0], data.window[1] * 1.6)
            var view = makeView(data.mode, width)
            area.x = data.window[0] - width
            // The values count to their thresholds.
            wait(2200)
            oKiro.saveGrab(this, data.name)
        }

        function fuzzyCompare(actual, expected, tolerance, what) {
            verify(Math.abs(actual - expected) <= tolerance, what + ": " + actual + ", expected " + expected)
        }
    }
}
