import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The cells of the table, peaks and acceleration modes of the dash preview,
// each at the sizes its layouts give it: names and units, value texts,
// level bars, the MAX row, the pair of thresholds, the colours of a warning
// and the blink.
HarnessWindow {
    id: oKiro

    // The mode the switcher shows, read by name as under the real switcher.
    QtObject {
        id: dashRimuSkinStack
        property int currMode: 2
    }

    // A skin layout: its cells take its own scale, width / 1280.
    Component {
        id: cellsLayout
        Rectangle {
            color: "black"
            width: 1280
            height: width / 1.6
            property real scaleX: width / 1280

            RimuTableCell { objectName: "tableCell"; valueAnimationDuration: 0 }
            RimuTableHeaderCell { objectName: "tableHeaderCell"; y: 200; valueAnimationDuration: 0 }
            RimuPeaksTableCell { objectName: "peaksCell"; y: 400; valueAnimationDuration: 0 }
            RimuTableHeaderCell_2 { objectName: "accelerationCell"; x: 600; valueAnimationDuration: 0 }
        }
    }

    TestCase {
        id: testCase
        name: "SkinTableCells"
        when: windowShown

        property int savedIsRu: 0

        function initTestCase() {
            savedIsRu = DevSettings.dash.commonSettings.isRu
        }

        function cleanup() {
            DevSettings.dash.setIsRu(savedIsRu)
            oKiro.openerCalls = []
        }

        // The cell `name` of a fresh layout `layoutWidth` wide, sized
        // `width` x `height`, with the given properties.
        function makeCell(name, width, height, values, layoutWidth) {
            var layout = createTemporaryObject(cellsLayout, oKiro)
            layout.width = layoutWidth || 1280
            var cell = findChild(layout, name)
            verify(cell !== null, name)
            cell.width = width
            cell.height = height
            for (var key in values)
                cell[key] = values[key]
            return cell
        }

        function child(item, name) {
            var found = findChild(item, name)
            verify(found !== null, name)
            return found
        }

        function fuzzyCompare(actual, expected, what) {
            verify(Math.abs(actual - expected) < 1e-6, what + ": " + actual + ", expected " + expected)
        }

        // --- value texts ---------------------------------------------------------

        function test_valueText_data() {
            var gear = OkiroEnums.Gear_index
            return [
                { tag: "table, gear 0", cell: "tableCell", values: { sensID: gear, sensorValue: 0 }, text: "N" },
                { tag: "table, gear 3", cell: "tableCell", values: { sensID: gear, sensorValue: 3 }, text: "3" },
                { tag: "table, gear 11", cell: "tableCell", values: { sensID: gear, sensorValue: 11 }, text: "11" },
                { tag: "table, 12.75", cell: "tableCell", values: { isFloat: true, sensorValueFloat: 12.75 },
                  text: "12.7" },
                { tag: "table, 100.5", cell: "tableCell", values: { isFloat: true, sensorValueFloat: 100.5 },
                  text: "100." },
                { tag: "table, 123456", cell: "tableCell", values: { sensorValue: 123456 }, text: "12345" },
                { tag: "table, -12345", cell: "tableCell", values: { sensorValue: -12345 }, text: "-1234" },
                { tag: "table header, gear 0", cell: "tableHeaderCell", values: { sensID: gear }, text: "N" },
                { tag: "table header, engine speed", cell: "tableHeaderCell",
                  values: { sensID: OkiroEnums.EngineRpm_index }, text: "0" },
                { tag: "acceleration, 12.345", cell: "accelerationCell",
                  values: { isFloat: true, sensorValueFloat: 12.345 }, text: "12.3" },
                { tag: "acceleration, 1234567", cell: "accelerationCell", values: { sensorValue: 1234567 },
                  text: "12345" },
                { tag: "peaks, 12000", cell: "peaksCell", values: { sensorMaxValue: 12000 }, text: "1200" },
                { tag: "peaks, 655.35", cell: "peaksCell", values: { isFloat: true, sensorMaxValueFloat: 655.35 },
                  text: "655." },
                { tag: "peaks, 0.05", cell: "peaksCell", values: { isFloat: true, sensorMaxValueFloat: 0.05 },
                  text: "0.05" },
                { tag: "peaks, gear whatever its thresholds", cell: "peaksCell",
                  values: { sensID: gear, sensorMaxValue: 6 }, text: "N" }
            ]
        }
        function test_valueText(data) {
            var cell = makeCell(data.cell, 288, 180, data.values)
            compare(child(cell, "valueLabel").text, data.text)
        }

        // --- names and units ---------------------------------------------------

        function test_nameAndUnits_data() {
            var throttle = OkiroEnums.ThrottleLevel_index
            var oil = OkiroEnums.OilTemp_index
            return [
                { tag: "table, units", cell: "tableCell", values: { sensID: oil, sensorUnits: "bar" }, slash: true,
                  units: "bar" },
                { tag: "table, no units", cell: "tableCell", values: { sensID: oil, sensorUnits: "" }, slash: false,
                  units: "" },
                { tag: "peaks, a blank", cell: "peaksCell", values: { sensID: oil, sensorUnits: " " }, slash: true,
                  units: "" },
                { tag: "peaks, units with blanks", cell: "peaksCell", values: { sensID: oil, sensorUnits: " Bar " },
                  slash: true, units: "Bar" },
                { tag: "table header, throttle", cell: "tableHeaderCell", values: { sensID: throttle, sensorUnits: "%" },
                  slash: true, units: "%" },
                { tag: "table header, units without the throttle", cell: "tableHeaderCell",
                  values: { sensID: oil, sensorUnits: "C" }, slash: false, units: "C" },
                { tag: "acceleration, never", cell: "accelerationCell", values: { sensID: throttle }, slash: false,
                  units: "" }
            ]
        }
        function test_nameAndUnits(data) {
            var cell = makeCell(data.cell, 288, 180, data.values)
            var name = child(cell, "sensorNameLabel")
            var units = child(cell, "unitsLabel")
            compare(cell.sensorName, oKiroKernel.getSensor(data.values.sensID).shortSensorName)
            compare(name.text, cell.sensorName + (data.slash ? " / " : ""))
            compare(units.text, data.units)
            compare(units.color, Qt.color("white"))
            // Right after the name, on its line.
            compare(units.mapToItem(cell, 0, 0).x, name.x + name.width)
            compare(units.font.pixelSize, name.font.pixelSize)
        }

        // A name set as markup shows literally.
        function test_namesArePlainText() {
            var cell = makeCell("tableCell", 288, 180, { sensorUnits: "<b>x</b>" })
            compare(child(cell, "sensorNameLabel").textFormat, Text.PlainText)
            compare(child(cell, "unitsLabel").textFormat, Text.PlainText)
        }

        // --- sizes ---------------------------------------------------------------

        function test_tableCellSizes_data() {
            return [
                { tag: "15 cells", w: 230, h: 161, name: 23, nameAt: [11.5, 27.37], bar: [23, 18.4], value: 69,
                  valueX: 59.8 },
                { tag: "12 cells", w: 288, h: 158, name: 23, nameAt: [14.4, 26.86], bar: [28.8, 23.04], value: 86,
                  valueX: 74.88 },
                { tag: "6 cells", w: 384, h: 192, name: 23, nameAt: [19.2, 32.64], bar: [38.4, 30.72], value: 115,
                  valueX: 99.84 },
                { tag: "a tall cell", w: 384, h: 255, name: 30, nameAt: [19.2, 43.35], bar: [38.4, 30.72], value: 115,
                  valueX: 99.84 },
                { tag: "half scale", layoutWidth: 640, w: 115, h: 80.5, name: 11, nameAt: [5.75, 13.685],
                  bar: [11.5, 9.2], value: 34, valueX: 29.9 }
            ]
        }
        function test_tableCellSizes(data) {
            var cell = makeCell("tableCell", data.w, data.h, { sensID: OkiroEnums.OilTemp_index }, data.layoutWidth)
            var name = child(cell, "sensorNameLabel")
            var bar = child(cell, "valueRect")
            var value = child(cell, "valueLabel")
            compare(name.font.pixelSize, data.name)
            fuzzyCompare(name.x, data.nameAt[0], "name x")
            fuzzyCompare(name.y, data.nameAt[1], "name y")
            fuzzyCompare(bar.x, data.bar[0], "bar x")
            fuzzyCompare(bar.width, data.bar[1], "bar width")
            fuzzyCompare(bar.y, name.y + name.height + 0.05 * data.h, "bar y")
            fuzzyCompare(bar.height, 0.8 * value.contentHeight, "bar height")
            compare(value.font.pixelSize, data.value)
            fuzzyCompare(value.x, data.valueX, "value x")
            fuzzyCompare(value.y, bar.y, "value y")
            fuzzyCompare(value.width, 0.87 * data.w, "value width")
        }

        function test_tableHeaderCellSizes_data() {
            return [
                { tag: "180 high", h: 180, name: 23, nameAt: [18, 30.6], bar: [18, 149.4, 18], value: 99,
                  box: 27, peak: 24, peakTop: 3 },
                { tag: "172 high", h: 172, name: 23, nameAt: [17.2, 29.24], bar: [17.2, 142.76, 17.2], value: 94,
                  box: 25.8, peak: 23, peakTop: 2.8 },
                { tag: "192 high", h: 192, name: 23, nameAt: [19.2, 32.64], bar: [19.2, 159.36, 19.2], value: 105,
                  box: 28.8, peak: 25, peakTop: 3.8 }
            ]
        }
        function test_tableHeaderCellSizes(data) {
            var cell = makeCell("tableHeaderCell", 230.4, data.h, { sensID: OkiroEnums.Speed_index, isShowMaxPeak: true,
                                                                    isValueLevelVisible: true })
            var name = child(cell, "sensorNameLabel")
            var bar = child(cell, "valueRect")
            compare(name.font.pixelSize, data.name)
            fuzzyCompare(name.x, data.nameAt[0], "name x")
            fuzzyCompare(name.y, data.nameAt[1], "name y")
            fuzzyCompare(bar.x, data.bar[0], "bar x")
            fuzzyCompare(bar.y, data.bar[1], "bar top")
            fuzzyCompare(bar.height, data.bar[2], "bar height")
            fuzzyCompare(bar.width, 184.32, "bar width")
            compare(child(cell, "valueLabel").font.pixelSize, data.value)
            var caption = child(cell, "sensorMaxPeakLabel")
            var box = child(cell, "maxPeakBox")
            var peak = child(cell, "sensorMaxPeakValue")
            fuzzyCompare(caption.x, data.bar[0], "MAX x")
            fuzzyCompare(caption.y, data.bar[1], "MAX top")
            fuzzyCompare(box.height, data.box, "box height")
            fuzzyCompare(box.y + box.height / 2, bar.y + bar.height / 2, "box centre")
            fuzzyCompare(box.x, caption.x + caption.width + 0.05 * data.h, "box x")
            compare(box.width, caption.width)
            compare(peak.font.pixelSize, data.peak)
            fuzzyCompare(peak.y, data.peakTop, "peak top")
        }

        // The figures start under the name and end above the bar, whatever
        // the font keeps above and below them.
        function test_headerFiguresClearOfTheBar_data() {
            return [
                { tag: "table header, 180", cell: "tableHeaderCell", w: 230.4, h: 180, gap: 0.04 },
                { tag: "table header, 172", cell: "tableHeaderCell", w: 230.4, h: 172, gap: 0.04 },
                { tag: "acceleration", cell: "accelerationCell", w: 785 / 3, h: 147, gap: 0.08 }
            ]
        }
        function test_headerFiguresClearOfTheBar(data) {
            var cell = makeCell(data.cell, data.w, data.h, { sensorValue: 8888, isValueLevelVisible: true })
            var name = child(cell, "sensorNameLabel")
            var value = child(cell, "valueLabel")
            var bar = child(cell, "valueRect")
            fuzzyCompare(value.y, name.y + name.height + data.gap * data.h, "figures' top")
            verify(value.y + value.height < bar.y, "figures end at " + (value.y + value.height) + ", bar at " + bar.y)
            compare(value.baselineOffset, value.height)
        }

        function test_peaksCellSizes_data() {
            return [
                { tag: "15 cells", w: 230, h: 161, name: 23, nameAt: [18.4, 27.37], value: 80, valueX: 23,
                  valueW: 200.1, blink: [8.05, 144.9] },
                { tag: "12 cells", w: 288, h: 158, name: 23, nameAt: [23.04, 26.86], value: 100, valueX: 28.8,
                  valueW: 250.56, blink: [7.9, 142.2] },
                { tag: "8 cells", w: 288, h: 172, name: 23, nameAt: [23.04, 29.24], value: 100, valueX: 28.8,
                  valueW: 250.56, blink: [8.6, 154.8] },
                { tag: "6 cells, capped value", w: 384, h: 192, name: 23, nameAt: [30.72, 32.64], value: 110,
                  valueX: 38.4, valueW: 334.08, blink: [9.6, 172.8] },
                { tag: "a tall cell", w: 230, h: 255, name: 30, nameAt: [18.4, 43.35], value: 80, valueX: 23,
                  valueW: 200.1, blink: [12.75, 229.5] }
            ]
        }
        function test_peaksCellSizes(data) {
            var cell = makeCell("peaksCell", data.w, data.h, { sensID: OkiroEnums.OilTemp_index })
            var name = child(cell, "sensorNameLabel")
            var value = child(cell, "valueLabel")
            var blink = child(cell, "bckG")
            compare(name.font.pixelSize, data.name)
            fuzzyCompare(name.x, data.nameAt[0], "name x")
            fuzzyCompare(name.y, data.nameAt[1], "name y")
            compare(value.font.pixelSize, data.value)
            fuzzyCompare(value.x, data.valueX, "value x")
            fuzzyCompare(value.width, data.valueW, "value width")
            fuzzyCompare(value.y, name.y + name.height + 0.05 * data.h, "value y")
            verify(value.y + value.height <= data.h, "the figures end inside the cell")
            fuzzyCompare(blink.y, data.blink[0], "blink y")
            fuzzyCompare(blink.height, data.blink[1], "blink height")
        }

        function test_accelerationCellSizes_data() {
            return [
                { tag: "147 high", w: 785 / 3, h: 147, name: 23, nameAt: [14.7, 17.64], barTop: 127.89,
                  barSize: [209.333, 7.35], value: 80 },
                { tag: "255 high", w: 785 / 3, h: 255, name: 30, nameAt: [25.5, 30.6], barTop: 221.85,
                  barSize: [209.333, 12.75], value: 140 },
                // The smallest name does not follow a layout's scale.
                { tag: "half scale", layoutWidth: 640, w: 785 / 6, h: 73.5, name: 23, nameAt: [7.35, 8.82],
                  barTop: 63.945, barSize: [104.667, 3.675], value: 40 }
            ]
        }
        function test_accelerationCellSizes(data) {
            var cell = makeCell("accelerationCell", data.w, data.h, { isValueLevelVisible: true }, data.layoutWidth)
            var name = child(cell, "sensorNameLabel")
            var bar = child(cell, "valueRect")
            var value = child(cell, "valueLabel")
            compare(name.font.pixelSize, data.name)
            fuzzyCompare(name.x, data.nameAt[0], "name x")
            fuzzyCompare(name.y, data.nameAt[1], "name y")
            verify(Math.abs(bar.y - data.barTop) < 0.001, "bar top " + bar.y)
            verify(Math.abs(bar.width - data.barSize[0]) < 0.001, "bar width " + bar.width)
            verify(Math.abs(bar.height - data.barSize[1]) < 0.001, "bar height " + bar.height)
            compare(value.font.pixelSize, data.value)
            fuzzyCompare(value.width, 0.87 * data.w, "value width")
        }

        // --- level bars -----------------------------------------------------------

        function test_levelBar_data() {
            return [
                { tag: "table, 0", cell: "tableCell", vertical: true, level: 0, hidden: 1 },
                { tag: "table, 40", cell: "tableCell", vertical: true, level: 40, hidden: 0.6 },
                { tag: "table, 150", cell: "tableCell", vertical: true, level: 150, hidden: 0 },
                { tag: "table header, 0", cell: "tableHeaderCell", vertical: false, level: 0, hidden: 1 },
                { tag: "table header, 25", cell: "tableHeaderCell", vertical: false, level: 25, hidden: 0.75 },
                { tag: "acceleration, 60", cell: "accelerationCell", vertical: false, level: 60, hidden: 0.4 },
                { tag: "acceleration, 100", cell: "accelerationCell", vertical: false, level: 100, hidden: 0 }
            ]
        }
        function test_levelBar(data) {
            var cell = makeCell(data.cell, 288, 180, { valueLevel: data.level, isValueLevelVisible: true,
                                                       sensorValue: 100 })
            var bar = child(cell, "valueRect")
            var cover = child(bar, "levelCover")
            compare(bar.color, Qt.color("#ffe943"))
            compare(cover.color, Qt.color("#2a2f37"))
            compare(cover.visible, data.hidden > 0)
            if (data.hidden === 0)
                return
            if (data.vertical) {
                // Hangs from the top: the coloured part is at the bottom.
                compare(cover.y, 0)
                compare(cover.width, bar.width)
                fuzzyCompare(cover.height, bar.height * data.hidden, "cover height")
            } else {
                // Lies on the right end: the coloured part is at the left.
                fuzzyCompare(cover.x + cover.width, bar.width, "cover's right edge")
                fuzzyCompare(cover.width, bar.width * data.hidden, "cover width")
                compare(cover.height, bar.height)
            }
        }

        function test_hiddenLevelBar_data() {
            return [
                { tag: "table header", cell: "tableHeaderCell" },
                { tag: "acceleration", cell: "accelerationCell" }
            ]
        }
        function test_hiddenLevelBar(data) {
            var cell = makeCell(data.cell, 230.4, 180, { valueLevel: 50, isValueLevelVisible: false })
            var bar = child(cell, "valueRect")
            compare(bar.visible, false)
            compare(child(bar, "levelCover").visible, false)
        }

        // The MAX row stands where the hidden bar would be.
        function test_maxRowWithoutTheBar() {
            var shown = makeCell("tableHeaderCell", 230.4, 180, { isShowMaxPeak: true, isValueLevelVisible: true })
            var hidden = makeCell("tableHeaderCell", 230.4, 180, { isShowMaxPeak: true, isValueLevelVisible: false,
                                                                  sensorMaxValue: 123456 })
            compare(child(hidden, "sensorMaxPeakLabel").y, child(shown, "sensorMaxPeakLabel").y)
            compare(child(hidden, "maxPeakBox").y, child(shown, "maxPeakBox").y)
            compare(child(hidden, "sensorMaxPeakLabel").visible, true)
            // The peak has no length limit.
            compare(child(hidden, "sensorMaxPeakValue").text, "123456")
        }

        function test_maxCaptionFollowsTheLanguage() {
            var cell = makeCell("tableHeaderCell", 230.4, 180, { isShowMaxPeak: true })
            var caption = child(cell, "sensorMaxPeakLabel")
            DevSettings.dash.setIsRu(1)
            compare(caption.text, "МАКС")
            DevSettings.dash.setIsRu(0)
            compare(caption.text, "MAX")
            compare(child(cell, "maxPeakBox").width, caption.width)
        }

        // --- warnings -------------------------------------------------------------

        function test_warningColours_data() {
            return [
                { tag: "table, warning", cell: "tableCell", warning: true, pre: false, bar: "#e9454a", value: "#ffffff" },
                { tag: "table, pre-warning", cell: "tableCell", warning: false, pre: true, bar: "#e9454a",
                  value: "#fff157" },
                { tag: "table, both", cell: "tableCell", warning: true, pre: true, bar: "#e9454a", value: "#ffffff" },
                { tag: "table, none", cell: "tableCell", warning: false, pre: false, bar: "#ffe943", value: "#ffffff" },
                { tag: "table header, pre-warning", cell: "tableHeaderCell", warning: false, pre: true,
                  bar: "#e9454a", value: "#ffe843" },
                { tag: "acceleration, warning", cell: "accelerationCell", warning: true, pre: false, bar: "#e9454a",
                  value: "#ffe843" },
                { tag: "peaks, pre-warning", cell: "peaksCell", warning: false, pre: true, value: "#fff157" },
                { tag: "peaks, both", cell: "peaksCell", warning: true, pre: true, value: "#ffffff" }
            ]
        }
        function test_warningColours(data) {
            var cell = makeCell(data.cell, 288, 180, { isValueLevelVisible: true })
            cell.preWarningActive = data.pre
            cell.warningActive = data.warning
            if (data.bar)
                compare(child(cell, "valueRect").color, Qt.color(data.bar))
            compare(child(cell, "valueLabel").color, Qt.color(data.value))
        }

        function test_minMaxPair_data() {
            return [
                { tag: "at rest", warning: false, caption: "#84868F" },
                { tag: "warning", warning: true, caption: "#ffffff" }
            ]
        }
        function test_minMaxPair(data) {
            var cell = makeCell("peaksCell", 230, 161, { showMinMax: true, sensorMinValue: 20, sensorMaxValue: 7000,
                                                         warningActive: data.warning })
            var block = child(cell, "minMax")
            compare(block.visible, true)
            compare(child(cell, "valueLabel").visible, false)
            var min = child(block, "minLabel")
            var max = child(block, "maxLabel")
            compare(min.text, "MIN:")
            compare(max.text, "MAX:")
            compare(min.color, Qt.color(data.caption))
            compare(max.color, Qt.color(data.caption))
            compare(child(block, "minValueLabel").text, "20")
            compare(child(block, "maxValueLabel").text, "7000")
            // The block fills the cell below the name; MIN above MAX, apart.
            var name = child(cell, "sensorNameLabel")
            fuzzyCompare(block.height, 161 - name.y - 1.25 * name.contentHeight, "block height")
            fuzzyCompare(block.y + block.height, 161, "block bottom")
            compare(min.font.pixelSize, Math.trunc(0.45 * block.height))
            fuzzyCompare(min.y, 0.05 * block.height, "MIN top")
            fuzzyCompare(max.y + max.height, 0.95 * block.height, "MAX bottom")
            verify(min.y + min.height < max.y, "MIN ends above MAX")
            fuzzyCompare(child(block, "minValueLabel").x, min.x + min.width + 0.05 * 230, "lower value x")
        }

        // Each blink step runs to its end: clearing the warning mid-rise lets
        // the rise reach its peak and the fall reach 0, and no more follows.
        function test_blinkEndsAtRest_data() {
            return [
                { tag: "table", cell: "tableCell" },
                { tag: "table header", cell: "tableHeaderCell" },
                { tag: "peaks", cell: "peaksCell" },
                { tag: "acceleration", cell: "accelerationCell" }
            ]
        }
        function test_blinkEndsAtRest(data) {
            var cell = makeCell(data.cell, 288, 180, {})
            var blink = child(cell, "bckG")
            compare(blink.opacity, 0)
            // The peak lasts one frame: followed by a handler, not by polling.
            var peak = 0
            var last = 0
            var rising = false
            var follow = function () {
                rising = blink.opacity > last
                last = blink.opacity
                peak = Math.max(peak, blink.opacity)
            }
            blink.opacityChanged.connect(follow)
            cell.warningActive = true
            // Into a rise: the blink goes on until the warning ends, so a busy
            // machine that misses the first rise meets the next.
            tryVerify(function () { return rising && blink.opacity > 0.2 && blink.opacity < 0.6 }, 5000)
            peak = blink.opacity
            cell.warningActive = false
            tryCompare(blink, "opacity", 0, 5000)
            blink.opacityChanged.disconnect(follow)
            verify(Math.abs(peak - 0.7) < 0.05, "the rise reaches 0.7, not " + peak)
            wait(600)
            compare(blink.opacity, 0)
        }
    }
}
