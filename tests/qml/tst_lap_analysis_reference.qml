import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The dash's reference lap shown alone from the GPS module page: its track
// and speed with no comparison, its sectors without the bests of a log,
// and a stored lap that cannot be drawn.
HarnessWindow {
    id: oKiro

    GpsModuleCase {
        id: testCase
        name: "LapAnalysisReference"
        window: oKiro

        function cleanup() {
            var analysis = findChild(oKiro, "lapAnalysisDialog")
            if (analysis !== null)
                analysis.destroy()
        }

        // The best lap of a generated circuit log, stored as the reference
        // lap as the laps page takes it; its time.
        function storeSearchedLap() {
            var path = harness.makeFolder("circuit") + "/круги.olog"
            verify(harness.writeCircuitLog(path, { seconds: 400, rate: 10 }).written)
            var found = kernel.findLapsInLog(path)
            verify(found.lapsList.length > 2)
            kernel.setRefLapLogFileData()
            return found.bestLapMsec
        }
        function openAnalysis() {
            var button = part("showRefLapBtn")
            compare(button.text, "Показать круг")
            verify(button.enabled)
            verify(oKiro.tabTo(testCase, button), "Tab reaches the action")
            keyClick(Qt.Key_Space)
            var analysis = null
            tryVerify(function () { analysis = findChild(oKiro, "lapAnalysisDialog"); return analysis !== null }, 5000)
            tryCompare(analysis, "opacity", 1)
            return analysis
        }
        function inside(item, group) {
            var corner = item.mapToItem(group, 0, 0)
            return corner.x >= 0 && corner.y >= 0 && corner.x + item.width <= group.width + 0.5
                    && corner.y + item.height <= group.height + 0.5
        }

        // Without a stored lap there is nothing to show.
        function test_noLapNoAction() {
            openPage()
            compare(part("showRefLapBtn").enabled, false)
        }

        function test_referenceLapAlone_data() {
            return [
                { tag: "desktop", size: [900, 562], mobile: false },
                { tag: "small", size: [560, 350], mobile: false },
                { tag: "phone", size: [2340, 1080], mobile: true }
            ]
        }
        function test_referenceLapAlone(data) {
            oKiro.setUp(data.size[0], data.size[1], data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            var lapTime = storeSearchedLap()
            openPage()
            verify(inside(part("showRefLapBtn"), part("bestLapGroup")), "the action inside its group")
            var analysis = openAnalysis()
            compare(analysis.lapIndex, -1)
            compare(analysis.comparisonIndex, -2)
            compare(findChild(analysis, "headerTitleText").text, "Анализ круга: Лучший круг oKiro")
            // No comparison: nothing to choose, no difference, no bests.
            compare(findChild(analysis, "comparisonCombo").visible, false)
            compare(findChild(analysis, "deltaBox").visible, false)
            compare(findChild(analysis, "channelBox").visible, false)
            compare(findChild(analysis, "sectorBests").visible, false)
            compare(findChild(analysis, "mapColouringSwitch").visible, false)
            // Its sectors, the one row of the table.
            var rows = findChild(analysis, "sectorRows")
            verify(rows.visible)
            compare(rows.count, 1)
            tryVerify(function () { return rows.itemAtIndex(0) !== null })
            compare(findChild(rows.itemAtIndex(0), "sectorLapName").text, "Лучший круг oKiro")
            verify(isNaN(analysis.deltaSeconds))
            verify(isNaN(analysis.comparisonTimeMs))
            verify(isNaN(analysis.idealLapMs))
            analysis.comparisonIndex = 0
            compare(analysis.comparisonIndex, -2)
            compare(analysis.sectorTimesMs.reduce(function (a, b) { return a + b }, 0), lapTime)
            analysis.sectorCount = 5
            compare(analysis.sectorTimesMs.length, 5)
            compare(analysis.sectorTimesMs.reduce(function (a, b) { return a + b }, 0), lapTime)
            // The range holds.
            analysis.sectorCount = 11
            compare(analysis.sectorCount, 10)
            analysis.sectorCount = 1
            compare(analysis.sectorCount, 2)
            compare(findChild(analysis, "sectorSpin").value, 2)

            var plot = findChild(findChild(analysis, "speedBox"), "plot")
            verify(oKiro.tabTo(testCase, plot), "Tab reaches the plot")
            keyClick(Qt.Key_Right, Qt.ShiftModifier)
            tryVerify(function () { return analysis.cursorDistance > 0 })
            verify(analysis.cursorTimeMs > 0)
            waitForRendering(analysis)
            compare(oKiro.cutTexts(analysis.backgroundItem), [])
            compare(oKiro.smallTexts(analysis.backgroundItem), [], "under " + AppStyle.smallestTextSize + " px")
            oKiro.saveGrab(testCase, "lap-analysis-reference-" + data.tag)

            keyClick(Qt.Key_Escape)
            tryVerify(function () { return findChild(oKiro, "lapAnalysisDialog") === null }, 5000)
            tryVerify(function () { return part("showRefLapBtn").activeFocus }, 5000)
        }

        // A stored lap of one point without a position says so plainly.
        function test_lapThatCannotBeDrawn() {
            storeLap(lapRecord({ lapTime: 61000, lat: 55.7, lon: 37.6, course: 90, points: 1 }))
            openPage()
            var analysis = openAnalysis()
            var message = findChild(analysis, "problemLbl")
            verify(message.visible)
            compare(message.text, "Недостаточно точек GPS\nдля анализа круга")
            compare(findChild(analysis, "pageArea").visible, false)
            compare(oKiro.cutTexts(analysis.backgroundItem), [])
        }
    }
}
