import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The sensor picker of a preview cell with the window's real kernel and
// settings model: which sensors it offers and in which columns, the tile of
// the sensor in the cell and where the list scrolls to, what a tile, the
// delete, warnings and gear buttons store (read back from the stored
// settings image) and open, every way of closing, the wheel, and cells or
// skins holding bytes that name nothing.
HarnessWindow {
    id: oKiro

    SkinSettingsGuard { id: settingsGuard }

    SignalSpy {
        id: configSpy
        target: oKiroKernel
        signalName: "configChangedSignal"
    }

    TestCase {
        id: testCase
        name: "SensorMenu"
        when: windowShown

        readonly property string url: "qrc:/OKIRO/qml/dialogs/SensorMenu.qml"
        // Standard sensors every configuration can deliver.
        readonly property int battery: OkiroEnums.BatteryVolts_index
        readonly property int gear: OkiroEnums.Gear_index
        readonly property int awd: OkiroEnums.AWD_Indicator_index
        readonly property int alwaysOnMask: (1 << battery) | (1 << gear) | (1 << awd)

        property Item menu: null
        // The fake dash of a test that takes the kernel online.
        property QtObject dash: null

        function initTestCase() {
            settingsGuard.save()
        }

        function init() {
            failOnWarning(harness.anyWarning)
            oKiro.warningDialogClosedCount = 0
            oKiro.openerCalls = []
        }

        function cleanup() {
            if (dash) {
                dash.stop()
                dash = null
                tryCompare(oKiroKernel, "oKiroStatus", 0, 10000)
            }
            if (menu)
                menu.destroy()
            menu = null
            wait(0)
            settingsGuard.restore()
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
        }

        // Named user sensors are enabled; a name is all it takes.
        function nameCustom(ids) {
            for (var i = 0; i < ids.length; ++i)
                settingsGuard.editSensor(ids[i], { customShortName: "Датчик " + ids[i] })
        }

        // Puts `id` into cell `position` of the current skin and mode, as a
        // picker would, and opens the picker for that cell.
        function openFor(position, id, props) {
            oKiroKernel.saveNewSkinPos(id, position)
            var all = { parent_id: position }
            for (var key in props)
                all[key] = props[key]
            menu = oKiro.openDialog(url, all)
            verify(menu !== null)
            return menu
        }

        // The stored settings image, as the next start of the program reads it.
        function storedImage() {
            var image = new Uint8Array(harness.storedValue("allSettingsData"))
            compare(image.length, 28876)
            return image
        }
        function storedByte(skin, mode, position) {
            return storedImage()[skin * 204 + mode * 34 + position]
        }
        function sameImage(a, b) {
            return a.length === b.length && a.every(function (value, i) { return value === b[i] })
        }

        // The columns the list shows, spacers left out: [top id, bottom id],
        // a missing bottom tile as "nil".
        function columnsOf(dialog) {
            var model = findChild(dialog, "sensorsListView").model
            compare(model.get(0).idd, 0, "leading spacer")
            compare(model.get(0).title2, "", "leading spacer")
            var last = model.get(model.count - 1)
            compare([last.idd, last.idd2, last.title2], [0, 0, ""], "trailing spacer")
            var columns = []
            for (var i = 1; i < model.count - 1; ++i) {
                var row = model.get(i)
                columns.push([row.idd, row.title2 === "nil" ? "nil" : row.idd2])
            }
            return columns
        }

        function columnItem(dialog, index) {
            var list = findChild(dialog, "sensorsListView")
            list.positionViewAtIndex(index, ListView.Contain)
            var item = list.itemAtIndex(index)
            verify(item !== null, "column " + index)
            return item
        }

        function menuGone() {
            return oKiro.warningDialogClosedCount === 1
        }

        // ---- what is offered ------------------------------------------

        function test_columns_data() {
            var lap = [[164, 165], [166, 167], [168, "nil"]]
            return [
                { tag: "odd count ends in an empty bottom tile", std: alwaysOnMask, custom: 0, lap: false,
                  named: [100, 101], columns: [[battery, gear], [awd, "nil"]] },
                { tag: "custom mask 0 lists no named custom sensor", std: (1 << battery) | (1 << gear),
                  custom: 0, lap: false, named: [100, 101, 131], columns: [[battery, gear]] },
                { tag: "custom ids test bit id mod 32", std: 1 << gear, custom: (1 << (101 % 32)) | (1 << (127 % 32)),
                  lap: false, named: [100, 101, 127], columns: [[gear, 101], [127, "nil"]] },
                { tag: "a standard id tests its own bit", std: 1 << awd, custom: 0, lap: false,
                  named: [], columns: [[awd, "nil"]] },
                { tag: "lap channels start a fresh column", std: alwaysOnMask, custom: 0xFFFFFFFF, lap: true,
                  named: [100, 102], columns: [[battery, gear], [awd, 100], [102, "nil"]].concat(lap) },
                { tag: "lap channels alone", std: 0, custom: 0, lap: true, named: [100], columns: lap },
                { tag: "nothing allowed: spacers only", std: 0, custom: 0, lap: false, named: [100],
                  columns: [] },
                { tag: "a mask given as a signed integer", std: (1 << 31) | (1 << gear), custom: -1,
                  lap: false, named: [], columns: [[gear, "nil"]] }
            ]
        }
        function test_columns(data) {
            nameCustom(data.named)
            openFor(0, 0, { availableStdSensors: data.std, availableCustomSensors: data.custom,
                            isCircuitSensorsAvailable: data.lap })
            compare(columnsOf(menu), data.columns)
        }

        function test_allowedSensorsFollowTheirSources() {
            // The sensors a cell may show, in slot order, and only while
            // they can deliver data.
            var oil = OkiroEnums.OilPressure_index
            settingsGuard.editSensor(oil, { inputDataSource: OkiroEnums.InputSourceNo })
            openFor(0, 0, { availableStdSensors: (1 << oil) | alwaysOnMask, availableCustomSensors: 0,
                            isCircuitSensorsAvailable: false })
            compare(columnsOf(menu), [[battery, gear], [awd, "nil"]])
            menu.destroy()
            wait(0)

            settingsGuard.editSensor(oil, { inputDataSource: OkiroEnums.InputSourceAnalog })
            openFor(0, 0, { availableStdSensors: (1 << oil) | alwaysOnMask, availableCustomSensors: 0,
                            isCircuitSensorsAvailable: false })
            compare(columnsOf(menu), [[oil, battery], [gear, awd]])
        }

        function test_tilesShowNamesAsPlainText() {
            settingsGuard.editSensor(100, { customShortName: "<b>Т</b>&amp;" })
            openFor(0, 100, { availableStdSensors: 1 << gear, isCircuitSensorsAvailable: false })
            var column = columnItem(menu, 1)
            var top = findChild(column, "topTile")
            var bottom = findChild(column, "bottomTile")
            compare([top.sensorId, bottom.sensorId], [gear, 100])
            var title = findChild(bottom, "tileTitle")
            compare(title.text, "<b>Т</b>&amp;")
            compare(title.textFormat, Text.PlainText)
            compare(findChild(bottom, "tileIcon").source, oKiroKernel.getSensor(100).icon)
            // The sensor in the cell is the yellow one.
            compare(findChild(bottom, "tilePlate").color, Qt.color("#F0D438"))
            compare(findChild(top, "tilePlate").color, Qt.color("transparent"))
        }

        function test_emptyBottomTileHidden() {
            openFor(0, 0, { availableStdSensors: alwaysOnMask, availableCustomSensors: 0,
                            isCircuitSensorsAvailable: false })
            var last = columnItem(menu, 2)
            compare(findChild(last, "topTile").visible, true)
            compare(findChild(last, "bottomTile").visible, false)
            // Spacers take a little room and show nothing.
            var spacer = columnItem(menu, 0)
            compare(spacer.visible, false)
            fuzzyCompare(spacer.width, last.width / 2.5, 0.01)
        }

        // ---- the sensor in the cell and the scroll target -------------

        function test_scrollTarget_data() {
            // Columns: [12,19] [21,100] [101,102] [103,nil] [164,165]
            // [166,167] [168,nil]; the list's rows count a spacer first.
            return [
                { tag: "empty cell", id: 0, current: 0 },
                { tag: "bottom of the first column", id: gear, current: 0 },
                { tag: "top of column 2", id: 101, current: 0 },
                { tag: "bottom of column 2", id: 102, current: 2 },
                { tag: "top of column 5", id: 166, current: 4 },
                { tag: "bottom of column 5", id: 167, current: 4 },
                { tag: "top of the last column", id: 168, current: 4 },
                { tag: "a sensor not offered", id: OkiroEnums.OilPressure_index, current: 0, offered: false },
                { tag: "id 50, no sensor", id: 50, current: 0, offered: false }
            ]
        }
        function test_scrollTarget(data) {
            nameCustom([100, 101, 102, 103])
            openFor(3, data.id, { availableStdSensors: alwaysOnMask, availableCustomSensors: 0xFFFFFFFF,
                                  isCircuitSensorsAvailable: true })
            compare(menu.currIndex, data.id)
            var list = findChild(menu, "sensorsListView")
            compare(list.currentIndex, data.current)
            var yellow = 0
            for (var i = 1; i < list.count - 1; ++i) {
                var column = columnItem(menu, i)
                var tiles = [findChild(column, "topTile"), findChild(column, "bottomTile")]
                for (var t = 0; t < 2; ++t) {
                    if (tiles[t].visible && findChild(tiles[t], "tilePlate").color === Qt.color("#F0D438"))
                        ++yellow
                }
            }
            compare(yellow, data.id !== 0 && data.offered !== false ? 1 : 0)
        }

        function test_listScrollsToTheCellsSensor() {
            oKiro.setUp(800, 500, true)
            tryCompare(oKiro, "sizeApplied", true)
            nameCustom([100, 101, 102, 103])
            openFor(3, 168, { availableStdSensors: 0xFFFFFFFF })
            var list = findChild(menu, "sensorsListView")
            verify(list.contentWidth > 2 * list.width)
            tryCompare(list, "atXEnd", true, 5000)
            menu.destroy()
            wait(0)

            // An empty cell: the list starts at its beginning.
            openFor(3, 0, { availableStdSensors: 0xFFFFFFFF })
            list = findChild(menu, "sensorsListView")
            wait(600)
            compare(list.atXBeginning, true)
        }

        // ---- storing --------------------------------------------------

        function test_tileStores_data() {
            return [
                { tag: "top tile", column: 1, tile: "topTile", id: battery },
                { tag: "bottom tile", column: 2, tile: "bottomTile", id: 100 },
                { tag: "lap channel", column: 3, tile: "topTile", id: 164 },
                { tag: "the sensor already in the cell", column: 1, tile: "bottomTile", id: gear }
            ]
        }
        function test_tileStores(data) {
            nameCustom([100])
            oKiroKernel.curSkinMode = 1
            openFor(6, gear, { availableStdSensors: alwaysOnMask, availableCustomSensors: 0xFFFFFFFF })
            configSpy.clear()
            var tile = findChild(columnItem(menu, data.column), data.tile)
            compare(tile.sensorId, data.id)
            mouseClick(tile)
            compare(storedByte(0, 1, 6), data.id)
            compare(DevSettings.dash.skinsPos[0][1][6], data.id)
            verify(configSpy.count > 0)
            compare(DevSettings.dash.hasChanges, false)
            tryVerify(menuGone)
            menu = null
        }

        function test_deleteEmptiesTheCell_data() {
            return [
                { tag: "a sensor", id: OkiroEnums.OilPressure_index },
                { tag: "a lap channel", id: 166 },
                { tag: "id 50, no sensor", id: 50 },
                { tag: "id 140, no sensor", id: 140 }
            ]
        }
        function test_deleteEmptiesTheCell(data) {
            openFor(4, data.id)
            compare(storedByte(0, 0, 4), data.id)
            compare(menu.currIndex, data.id)
            var remove = findChild(menu, "removeButton")
            verify(remove.visible)
            mouseClick(remove)
            compare(storedByte(0, 0, 4), 0)
            tryVerify(menuGone)
            menu = null
        }

        function test_tileSendsTheCellsToTheOnlineDash() {
            dash = harness.startDevice("dash")
            verify(dash !== null)
            verify(dash.takeImageOf(oKiroKernel))
            verify(harness.redial(oKiroKernel))
            tryCompare(oKiroKernel, "oKiroStatus", 1, 10000)
            tryVerify(function () {
                return dash.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.CheckSettingsSync) > 0
            }, 10000, "the sync check of the connection")
            dash.clearReceived()

            openFor(1, 0, { availableStdSensors: alwaysOnMask, availableCustomSensors: 0 })
            dash.clearReceived()
            mouseClick(findChild(columnItem(menu, 1), "topTile"))
            tryVerify(function () {
                return dash.receivedCount(OkiroEnums.FlashData, OkiroEnums.SkinsPosData) === 1
            }, 10000, "the cells of the skins")
            compare(dash.receivedCount(OkiroEnums.FlashData, OkiroEnums.AllData), 0)
            compare(storedByte(0, 0, 1), battery)
            tryVerify(menuGone)
            menu = null
        }

        // ---- the buttons above the list -------------------------------

        function test_buttons_data() {
            return [
                { tag: "empty cell", id: 0, warnings: false, enabled: false, gear: false, remove: false },
                { tag: "engine speed", id: OkiroEnums.EngineRpm_index, warnings: true, enabled: true,
                  gear: false, remove: true, opens: "showRpmWarningDialog", args: [] },
                { tag: "oil pressure", id: OkiroEnums.OilPressure_index, warnings: true, enabled: true,
                  gear: false, remove: true, opens: "oilPressureWarningDialogShow", args: [] },
                { tag: "water temperature", id: OkiroEnums.WaterTemp_index, warnings: true, enabled: true,
                  gear: false, remove: true, opens: "warningDialogShow", args: [OkiroEnums.WaterTemp_index] },
                { tag: "a custom sensor", id: 105, warnings: true, enabled: true, gear: false, remove: true,
                  opens: "warningDialogShow", args: [105] },
                { tag: "gear", id: gear, warnings: true, enabled: false, gear: true, remove: true },
                { tag: "air-fuel ratio", id: OkiroEnums.Afr_index, warnings: true, enabled: false, gear: false,
                  remove: true },
                { tag: "lap channel", id: 165, warnings: true, enabled: false, gear: false, remove: true },
                { tag: "id 50 names no sensor", id: 50, warnings: false, enabled: false, gear: false, remove: true },
                { tag: "id 150 names no sensor", id: 150, warnings: false, enabled: false, gear: false,
                  remove: true },
                { tag: "id 200 names no sensor", id: 200, warnings: false, enabled: false, gear: false,
                  remove: true }
            ]
        }
        function test_buttons(data) {
            openFor(5, data.id)
            var warnings = findChild(menu, "warningsButton")
            compare(warnings.visible, data.warnings)
            compare(warnings.enabled, data.enabled)
            compare(findChild(menu, "extraButton").visible, data.gear)
            compare(findChild(menu, "removeButton").visible, data.remove)
            if (!data.opens)
                return
            mouseClick(warnings)
            compare(oKiro.callsOf(data.opens), [data.args])
            tryVerify(menuGone)
            menu = null
            compare(storedByte(0, 0, 5), data.id)
        }

        function test_gearButton() {
            openFor(9, gear, { availableStdSensors: (1 << gear) | (1 << awd), availableCustomSensors: 0,
                               isCircuitSensorsAvailable: false })
            var extra = findChild(menu, "extraButton")
            compare(extra.text, "Настройка передач")
            // Decided once: the gear tile chosen elsewhere does not hide it.
            menu.currIndex = awd
            compare(extra.visible, true)
            mouseClick(extra)
            compare(oKiro.callsOf("gearSettingsDialogShow").length, 1)
            tryVerify(menuGone)
            menu = null
            compare(storedByte(0, 0, 9), gear)
        }

        // ---- closing --------------------------------------------------

        function test_closingStoresNothing_data() {
            return [
                { tag: "Escape", close: function (dialog) { keyClick(Qt.Key_Escape) } },
                { tag: "close icon", close: function (dialog) { mouseClick(findChild(dialog, "cornerCloseArea")) } },
                { tag: "beside the panel", close: function (dialog) { mouseClick(dialog, 5, dialog.height / 2) } }
            ]
        }
        function test_closingStoresNothing(data) {
            openFor(2, OkiroEnums.WaterTemp_index)
            var before = storedImage()
            configSpy.clear()
            verify(menu.activeFocus)
            data.close(menu)
            tryVerify(menuGone)
            menu = null
            compare(configSpy.count, 0)
            verify(sameImage(storedImage(), before))
            compare(storedByte(0, 0, 2), OkiroEnums.WaterTemp_index)
        }

        function test_clickOnThePanelKeepsItOpen() {
            openFor(2, 0)
            var panel = findChild(menu, "setPosDialog")
            compare(panel.color, Qt.color("#D9D8DE"))
            mouseClick(panel, 5, 5)
            mouseClick(panel, panel.width / 2, panel.height - 5)
            wait(250)
            compare(oKiro.warningDialogClosedCount, 0)
            compare(menu.visible, true)
        }

        function test_wheelStepsTheScrollBar() {
            oKiro.setUp(800, 500, true)
            tryCompare(oKiro, "sizeApplied", true)
            openFor(2, 0, { availableStdSensors: 0xFFFFFFFF })
            var panel = findChild(menu, "setPosDialog")
            var scroll = findChild(menu, "scroll")
            var list = findChild(menu, "sensorsListView")
            verify(list.contentWidth > list.width)
            compare(scroll.position, 0)
            // Over the buttons' row, and over the list itself.
            mouseWheel(panel, panel.width / 2, 5, 0, -120)
            fuzzyCompare(scroll.position, 0.1, 0.001)
            mouseWheel(list, list.width / 2, list.height / 2, 0, -120)
            fuzzyCompare(scroll.position, 0.2, 0.001)
            mouseWheel(list, list.width / 2, list.height / 2, 0, 120)
            fuzzyCompare(scroll.position, 0.1, 0.001)
        }

        // ---- a skin or mode beyond the stored ones ---------------------

        function test_skinOrModeOutOfRange_data() {
            return [
                { tag: "skin 12", skin: 12, mode: 0 },
                { tag: "skin 255", skin: 255, mode: 0 },
                { tag: "mode 6", skin: 0, mode: 6 },
                { tag: "mode 200", skin: 0, mode: 200 }
            ]
        }
        function test_skinOrModeOutOfRange(data) {
            oKiroKernel.curSkinNum = data.skin
            oKiroKernel.curSkinMode = data.mode
            var before = storedImage()
            menu = oKiro.openDialog(url, { parent_id: 2 })
            verify(menu !== null)
            compare(menu.currIndex, 0)
            compare(findChild(menu, "warningsButton").visible, false)
            var column = columnItem(menu, 1)
            mouseClick(findChild(column, "topTile"))
            tryVerify(menuGone)
            menu = null
            verify(sameImage(storedImage(), before))
            compare(DevSettings.dash.hasChanges, false)
        }

        // ---- pictures -------------------------------------------------

        function test_grabs_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false, name: "sensor-menu-desktop" },
                { tag: "phone", width: 2340, height: 1080, mobile: true, name: "sensor-menu-phone" },
                { tag: "800 x 600 screen", width: 560, height: 303, mobile: false, name: "sensor-menu-800x600" },
                { tag: "960 x 600 screen", width: 672, height: 373, mobile: false, name: "sensor-menu-960x600" },
                { tag: "1280 x 800 screen", width: 900, height: 515, mobile: false, name: "sensor-menu-1280x800" }
            ]
        }
        function test_grabs(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            settingsGuard.editSensor(100, { customShortName: "Давление турбины" })
            openFor(0, OkiroEnums.WaterTemp_index)
            var panel = findChild(menu, "setPosDialog")
            compare(panel.width, 0.85 * data.width)
            fuzzyCompare(panel.height, 0.92 * oKiro.dialogsHeight, 0.5)
            var list = findChild(menu, "sensorsListView")
            tryVerify(function () { return !list.moving && !list.flicking }, 5000)
            wait(600)
            oKiro.saveGrab(testCase, data.name)
            // The tiles' names, a user's long one too, keep the window's
            // smallest text size and stay on their tiles.
            compare(oKiro.smallTexts(panel), [], "under " + AppStyle.smallestTextSize + " px")
            compare(oKiro.cutTexts(list), [])
            for (var title of oKiro.shownTexts(list)) {
                var tile = title.parent.parent
                verify(title.mapToItem(tile, 0, 0).y + title.contentHeight <= tile.height + 0.5,
                       title.text + " below its tile")
                // The longest standard names, in three lines, are whole.
                verify(!title.truncated, title.text)
            }
        }

        function fuzzyCompare(actual, expected, tolerance) {
            verify(Math.abs(actual - expected) <= tolerance, actual + ", expected " + expected)
        }
    }
}
