import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The acceleration page of the dash preview: its measurement board for
// given speeds, times and distances (the layout alone), and the view shown
// by the mode switcher with the window's real kernel and settings model:
// the three cells filled from the positions of the kernel's current skin,
// the demonstration run of every new view, the scale and the captions.
HarnessWindow {
    id: oKiro

    // The mode the switcher shows, read by name by the header of a layout
    // made on its own.
    QtObject {
        id: dashRimuSkinStack
        property int currMode: 4
    }

    Component {
        id: layoutComponent
        DashRimuRazgonSkin {}
    }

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
        name: "SkinAcceleration"
        when: windowShown

        readonly property int acceleration: 4
        readonly property color green: "#94e001"
        readonly property color orange: "#ff9a00"
        readonly property color grey: "#6f7072"
        readonly property color braking: "#a63131"
        property Item area: null
        property Item stack: null

        function initTestCase() {
            settingsGuard.save()
        }

        function cleanup() {
            settingsGuard.restore()
            oKiro.skinScale = 1
            oKiro.openerCalls = []
            oKiro.setUp(1280, 800, false)
        }

        // The layout with the measurement values given, nothing counting.
        function makeLayout(values) {
            var layout = createTemporaryObject(layoutComponent, oKiro)
            for (var key in values)
                layout[key] = values[key]
            return layout
        }

        // The view the switcher shows for the kernel's mode, in a skin area
        // `width` wide.
        function makeView(width) {
            oKiroKernel.curSkinMode = acceleration
            var areaWidth = width || 1280
            area = createTemporaryObject(skinAreaComponent, oKiro, { width: areaWidth, height: areaWidth / 1.6 })
            stack = findChild(area, "dashRimuSkinStack")
            tryCompare(stack, "busy", false)
            return stack.currentItem
        }

        function child(item, name) {
            var found = findChild(item, name)
            verify(found !== null, name)
            return found
        }

        // Row `index` of a column: "razgonRows", "distanceRows" or
        // "additionalRows".
        function row(layout, column, index) {
            var item = child(layout, column).itemAt(index)
            verify(item !== null, column + " " + index)
            return item
        }

        // What a row shows: its bar's width (0 when it is not drawn) and
        // colour, its time and, for a distance row, its speed.
        function rowState(item) {
            var bar = child(item, "bar")
            var time = child(item, "timeLabel")
            var speed = findChild(item, "rowSpeedLabel")
            return {
                bar: bar.visible ? bar.width : 0,
                barColor: bar.color,
                time: time.text,
                timeColor: time.color,
                speed: speed ? speed.text : undefined,
                speedColor: speed ? speed.color : undefined
            }
        }

        function compareRow(item, expected, what) {
            var state = rowState(item)
            verify(Math.abs(state.bar - expected.bar) < 0.01, what + " bar " + state.bar + ", expected " + expected.bar)
            if (expected.bar !== 0)
                compare(state.barColor, expected.barColor, what + " bar colour")
            compare(state.time, expected.time, what + " time")
            compare(state.timeColor, expected.timeColor, what + " time colour")
            if (expected.speed !== undefined) {
                compare(state.speed, expected.speed, what + " speed")
                compare(state.speedColor, expected.speedColor, what + " speed colour")
            }
        }

        // --- the board once the demonstration run has ended -----------------

        function test_boardAfterTheRun_data() {
            var g = green, o = orange, n = grey
            return [
                { tag: "0 - 60", column: "razgonRows", index: 0, bar: 200, barColor: g, time: "1.77", timeColor: g },
                { tag: "0 - 100", column: "razgonRows", index: 1, bar: 200, barColor: g, time: "5.83", timeColor: g },
                { tag: "0 - 200", column: "razgonRows", index: 2, bar: 170, barColor: o, time: "10.00", timeColor: n },
                { tag: "100 - 200", column: "razgonRows", index: 3, bar: 140, barColor: o, time: "10.00", timeColor: n },
                { tag: "0 - 300", column: "razgonRows", index: 4, bar: 113.333, barColor: o, time: "10.00",
                  timeColor: n },
                { tag: "100 - 300", column: "razgonRows", index: 5, bar: 70, barColor: o, time: "10.00", timeColor: n },
                { tag: "200 - 300", column: "razgonRows", index: 6, bar: 0, time: "-", timeColor: n },
                { tag: "60FT", column: "distanceRows", index: 0, bar: 177, barColor: g, time: "3.22", timeColor: g,
                  speed: "53 km/h", speedColor: g },
                { tag: "330FT", column: "distanceRows", index: 1, bar: 177, barColor: g, time: "7.55", timeColor: g,
                  speed: "98 km/h", speedColor: g },
                { tag: "1/8", column: "distanceRows", index: 2, bar: 176.119, barColor: o, time: "10.00", timeColor: n,
                  speed: "170", speedColor: n },
                { tag: "1000FT", column: "distanceRows", index: 3, bar: 117.608, barColor: o, time: "10.00",
                  timeColor: n, speed: "170", speedColor: n },
                { tag: "1/4", column: "distanceRows", index: 4, bar: 88.060, barColor: o, time: "10.00", timeColor: n,
                  speed: "170", speedColor: n },
                { tag: "1 km", column: "distanceRows", index: 5, bar: 35.4, barColor: o, time: "10.00", timeColor: n,
                  speed: "170", speedColor: n },
                { tag: "1 mile", column: "distanceRows", index: 6, bar: 22.125, barColor: o, time: "10.00",
                  timeColor: n, speed: "170", speedColor: n },
                { tag: "0 - 90", column: "additionalRows", index: 0, bar: 200, barColor: g, time: "5.11", timeColor: g },
                { tag: "100 - 150", column: "additionalRows", index: 1, bar: 200, barColor: g, time: "10.30",
                  timeColor: g },
                { tag: "100 - 180", column: "additionalRows", index: 2, bar: 175, barColor: o, time: "10.00",
                  timeColor: n },
                { tag: "150 - 200", column: "additionalRows", index: 3, bar: 80, barColor: o, time: "10.00", timeColor: n }
            ]
        }
        function test_boardAfterTheRun(data) {
            DevSettings.dash.setIsRu(0)
            var layout = makeLayout({ isRunning: true, currentSpeed: 170, currentTime: 1000, distanceDone: 200 })
            var item = row(layout, data.column, data.index)
            compare(child(item, "nameLabel").text.toUpperCase(), data.tag.toUpperCase())
            compareRow(item, data, data.tag)
        }

        function test_readoutsAndPeaks() {
            var layout = makeLayout({ isRunning: true, currentSpeed: 170, currentTime: 1000, distanceDone: 200 })
            compare(child(layout, "speedLabel").text, "170")
            compare(child(layout, "speedMaxLabel").text, "323")
            compare(child(layout, "gpsSatellitesLabel").text, "10")
            compare(child(child(layout, "accPeakBorder"), "peakLabel").text, "2.5 G")
            compare(child(child(layout, "breakPeakBorder"), "peakLabel").text, "1.5 G")
            var braking = child(layout, "breakMeasureItem")
            compare(child(braking, "firstValueLabel").text, "-")
            compare(child(braking, "secondValueLabel").text, "-")
            compare(child(braking, "firstValueLabel").color, grey)
            compare(child(braking, "bar").visible, false)
        }

        // --- rows at their boundaries ------------------------------------------

        function test_rangeBoundaries_data() {
            return [
                { tag: "at the lower end of 100 - 200", v: 100, column: "razgonRows", index: 3,
                  bar: 0, time: "-", timeColor: grey },
                { tag: "at the upper end of 100 - 200: no result", v: 200, column: "razgonRows", index: 3,
                  bar: 200, barColor: green, time: "0.00", timeColor: grey },
                { tag: "at the upper end of 0 - 60", v: 60, column: "razgonRows", index: 0,
                  bar: 200, barColor: green, time: "1.77", timeColor: green },
                { tag: "just above the lower end", v: 101, column: "razgonRows", index: 3,
                  bar: 2, barColor: orange, time: "10.00", timeColor: grey },
                { tag: "at the lower end of additional 150 - 200", v: 150, column: "additionalRows", index: 3,
                  bar: 0, time: "-", timeColor: grey },
                { tag: "at the upper end of additional 100 - 150", v: 150, column: "additionalRows", index: 1,
                  bar: 200, barColor: green, time: "10.30", timeColor: green },
                { tag: "not running", v: 150, running: false, column: "razgonRows", index: 2,
                  bar: 150, barColor: orange, time: "-", timeColor: grey }
            ]
        }
        function test_rangeBoundaries(data) {
            var layout = makeLayout({ isRunning: data.running !== false, currentSpeed: data.v, currentTime: 1000,
                                      distanceDone: 200 })
            compareRow(row(layout, data.column, data.index), data, data.tag)
        }

        function test_distanceBoundaries_data() {
            return [
                { tag: "exactly at the 1/8 mark", distance: 201, index: 2, bar: 177, barColor: green, time: "0.00",
                  timeColor: grey, speed: "0 km/h", speedColor: grey },
                { tag: "1 m short of the 1/8 mark", distance: 200, index: 2, bar: 176.119, barColor: orange,
                  time: "10.00", timeColor: grey, speed: "170", speedColor: grey },
                { tag: "not running", distance: 200, running: false, index: 2, bar: 176.119, barColor: orange,
                  time: "-", timeColor: grey, speed: "-", speedColor: grey }
            ]
        }
        function test_distanceBoundaries(data) {
            DevSettings.dash.setIsRu(0)
            var layout = makeLayout({ isRunning: data.running !== false, currentSpeed: 170, currentTime: 1000,
                                      distanceDone: data.distance })
            compareRow(row(layout, "distanceRows", data.index), data, data.tag)
        }

        function test_noDistanceLeavesEveryDistanceRowEmpty() {
            var layout = makeLayout({ isRunning: true, currentSpeed: 170, currentTime: 1000, distanceDone: 0 })
            for (var i = 0; i < 7; ++i)
                compareRow(row(layout, "distanceRows", i),
                           { bar: 0, time: "-", timeColor: grey, speed: "-", speedColor: grey }, "row " + i)
        }

        function test_brakingRow_data() {
            return [
                { tag: "not braking", braking: false, speed: 0, bar: 0, text: "-", color: grey },
                { tag: "braking at 100", braking: true, speed: 100, bar: 0, text: "-", color: grey },
                { tag: "braking at 40", braking: true, speed: 40, bar: 120, text: "-", color: braking },
                { tag: "braking, standing", braking: true, speed: 0, bar: 200, text: "120", color: braking }
            ]
        }
        function test_brakingRow(data) {
            var layout = makeLayout({ isBreaking: data.braking, currentSpeed: data.speed })
            var item = child(layout, "breakMeasureItem")
            var bar = child(item, "bar")
            compare(bar.visible ? bar.width : 0, data.bar)
            if (data.bar !== 0)
                compare(bar.color, braking)
            var labels = [child(item, "firstValueLabel"), child(item, "secondValueLabel")]
            for (var i = 0; i < 2; ++i) {
                compare(labels[i].text, data.text, "label " + i)
                compare(labels[i].color, data.color, "label " + i)
            }
            // Their texts stand 100 apart.
            compare(labels[1].x - labels[0].x, 100)
        }

        function test_captions_data() {
            return [
                { tag: "Russian", isRu: 1, captions: ["СКОРОСТЬ GPS", "РАЗГОН", "ДИСТАНЦИЯ", "ДОП.ЗАМЕРЫ",
                                                      "СЕКУНД       СКОРОСТЬ", "ТОРМОЖЕНИЕ", "ПИКОВОЕ \nУСКОРЕНИЕ",
                                                      "ПИКОВОЕ \nТОРМОЖЕНИЕ", "МАКС"],
                  unit: "53 км/ч" },
                { tag: "English", isRu: 0, captions: ["GPS Speed", "speed", "distance", "user add.",
                                                      "SECONDS       SPEED", "braking", "MAX \naccel.", "MAX \nbraking",
                                                      "max", "Seconds", "seconds"],
                  unit: "53 km/h" }
            ]
        }
        function test_captions(data) {
            var layout = makeLayout({ isRunning: true, currentSpeed: 170, currentTime: 1000, distanceDone: 200 })
            DevSettings.dash.setIsRu(data.isRu)
            var repeater = child(layout, "captionsRepeater")
            var texts = []
            for (var i = 0; i < repeater.count; ++i)
                texts.push(repeater.itemAt(i).text)
            for (i = 0; i < data.captions.length; ++i)
                verify(texts.indexOf(data.captions[i]) >= 0, data.captions[i] + " in " + JSON.stringify(texts))
            var speed = child(row(layout, "distanceRows", 0), "rowSpeedLabel")
            compare(speed.text, data.unit)
            compare(speed.font.capitalization, Font.MixedCase)
        }

        // --- the view ------------------------------------------------------------

        // The cells show the positions of mode 4 with their thresholds; the
        // gear shows no level bar.
        function test_viewFillsTheCells() {
            var view = makeView()
            var repeater = view.topLineRepeater
            compare(repeater.count, 3)
            var ids = [OkiroEnums.EngineRpm_index, OkiroEnums.ThrottleLevel_index, OkiroEnums.BoostPressure_index]
            for (var i = 0; i < 3; ++i) {
                var cell = repeater.itemAt(i)
                compare(cell.sensID, ids[i], "cell " + i)
                compare(cell.skinPos, i)
                compare(child(cell, "valueRect").visible, true)
            }
            tryCompare(repeater.itemAt(0), "sensorValue", DevSettings.dash.sensors[OkiroEnums.EngineRpm_index].warningValueMax,
                       5000)
            oKiroKernel.saveNewSkinPos(OkiroEnums.Gear_index, 1)
            compare(repeater.itemAt(1).sensID, OkiroEnums.Gear_index)
            compare(child(repeater.itemAt(1), "valueRect").visible, false)
            compare(child(repeater.itemAt(1), "valueLabel").text, "N")
        }

        function test_cellClickOpensThePicker() {
            var view = makeView()
            var cell = view.topLineRepeater.itemAt(2)
            mouseClick(cell)
            compare(oKiro.openerCalls.length, 1)
            compare(oKiro.openerCalls[0].name, "sensorMenuShow")
            var args = oKiro.openerCalls[0].args
            compare(args[0], 2)
            compare(args[1] >>> 0, 0xFFDFFFFF)
            compare(args[2] >>> 0, 0xFFFFFFFF)
            compare(args[3], true)
            verify(cell.warningActive)
        }

        // Every new view plays the run from 0; a second visit to the mode
        // plays it again.
        function test_demonstrationRun() {
            var view = makeView()
            verify(view.currentSpeed < 170)
            verify(view.isRunning)
            tryCompare(view, "currentSpeed", 170, 5000)
            tryCompare(view, "currentTime", 1000, 5000)
            tryCompare(view, "distanceDone", 200, 5000)
            compare(view.currentTimeDiffString, "10.00")
            // A refill finds the values in place.
            oKiroKernel.configChangedSignal()
            compare(view.currentSpeed, 170)

            oKiroKernel.skinModeChanged(0)
            tryCompare(stack, "busy", false)
            oKiroKernel.skinModeChanged(acceleration)
            // Read as the switch makes it: the run counts on while the
            // switch's transition plays, which a busy machine may stretch.
            var again = stack.currentItem
            verify(again !== view)
            compare(again.objectName, "dashRimuRazgon")
            verify(again.currentSpeed < 100, "the run starts from 0: " + again.currentSpeed)
            verify(again.currentTime < 600)
            tryCompare(stack, "busy", false)
            tryCompare(again, "currentSpeed", 170, 5000)
        }

        // The page keeps its design size and is scaled as a whole about its
        // top-left corner.
        function test_scaledAboutTheTopLeftCorner() {
            oKiro.skinScale = 0.5
            var view = makeView(640)
            compare(view.width, 1280)
            compare(view.height, 800)
            compare(view.scale, 0.5)
            var corner = view.mapToItem(area, 0, 0)
            compare(corner.x, 0)
            compare(corner.y, 0)
            var far = view.mapToItem(area, 1280, 800)
            compare(far.x, 640)
            compare(far.y, 400)
        }

        // --- mended -----------------------------------------------------------------

        function test_unknownIdLeavesTheOtherCellsLive() {
            failOnWarning(harness.anyWarning)
            var view = makeView()
            oKiroKernel.saveNewSkinPos(60, 0)
            compare(DevSettings.dash.skinsPos[0][acceleration][0], 60)
            compare(view.topLineRepeater.itemAt(0).sensID, 0)
            compare(view.topLineRepeater.itemAt(0).sensorName, "-----")
            oKiroKernel.saveNewSkinPos(OkiroEnums.OilTemp_index, 2)
            compare(view.topLineRepeater.itemAt(2).sensID, OkiroEnums.OilTemp_index)
        }

        function test_viewReadsTheCurrentSkin() {
            oKiroKernel.curSkinNum = 1
            var view = makeView()
            oKiroKernel.saveNewSkinPos(OkiroEnums.OilTemp_index, 1)
            compare(DevSettings.dash.skinsPos[1][acceleration][1], OkiroEnums.OilTemp_index)
            verify(DevSettings.dash.skinsPos[0][acceleration][1] !== OkiroEnums.OilTemp_index)
            compare(view.topLineRepeater.itemAt(1).sensID, OkiroEnums.OilTemp_index)
        }

        // --- pictures ----------------------------------------------------------------

        function test_grabs_data() {
            return [
                { tag: "desktop", window: [1280, 800], mobile: false, name: "dash-acceleration-1280x800" },
                { tag: "phone", window: [844, 390], mobile: true, name: "dash-acceleration-phone" },
                { tag: "desktop, English", window: [1280, 800], mobile: false, isRu: 0,
                  name: "dash-acceleration-en-1280x800" }
            ]
        }
        // The skin area is the largest 16:10 rectangle at the window's right.
        function test_grabs(data) {
            if (data.isRu !== undefined)
                DevSettings.dash.setIsRu(data.isRu)
            oKiro.setUp(data.window[0], data.window[1], data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            var width = Math.min(data.window[0], data.window[1] * 1.6)
            oKiro.skinScale = width / 1280
            var view = makeView(width)
            area.x = data.window[0] - width
            tryCompare(view, "currentSpeed", 170, 5000)
            tryCompare(view, "currentTime", 1000, 5000)
            tryCompare(view, "distanceDone", 200, 5000)
            oKiro.saveGrab(this, data.name)
        }
    }
}
