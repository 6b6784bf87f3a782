import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/OKIRO/qml/dialogs/lapAnalysis/LapTexts.js" as LapTexts

// The analysis of a lap compared with laps of the library's other sessions
// at its track, on the demo dash's logs imported into the data folder: a
// lap of another session picked by the keyboard (the chooser, the track's
// sessions, the session's laps; Escape closes the picker and gives the
// focus back to the chooser) and the personal best at the track, with the
// read-out and the picture's title naming the other session.
HarnessWindow {
    id: oKiro

    readonly property var logNames: ["заезд А.olog", "заезд Б.olog", "заезд В.olog"]

    LapsDialogCase {
        id: testCase
        name: "LapAnalysisSessions"
        window: oKiro

        function cleanup() {
            var picker = findChild(oKiro, "sessionLapPicker")
            if (picker !== null)
                picker.destroy()
            var page = analysisPage()
            if (page !== null)
                page.destroy()
            cleanUpLaps()
        }

        // ---- helpers ----

        function library() {
            return oKiroKernel.sessions
        }
        // The demo's three logs in the data folder and in the library, once.
        function importDemoLogs() {
            if (library().sessionsOfTrackOf(oKiro.logNames[0]).length === 3)
                return
            var folder = harness.makeFolder("demo logs")
            for (var i = 0; i < 3; ++i) {
                var path = folder + "/" + oKiro.logNames[i]
                verify(harness.writeDemoLog(path, i))
                compare(oKiroKernel.importOlog(path), "")
            }
            tryVerify(function () { return library().sessionsOfTrackOf(oKiro.logNames[0]).length === 3 }, 30000,
                      "the library holds the three sessions on one track")
        }
        function dataPath(name) {
            var list = oKiroKernel.localLogsFilesList
            for (var i = 0; i < list.length; ++i) {
                if (list[i].name === name)
                    return list[i].apath
            }
            return ""
        }
        function analysisPage() {
            return findChild(oKiro, "lapAnalysisDialog")
        }
        function part(item, name) {
            var found = findChild(item, name)
            verify(found !== null, name)
            return found
        }
        // The analysis of lap `row` of log `name` of the data folder.
        function openAnalysis(name, row) {
            var laps = openLaps(dataPath(name))
            compare(laps.lapsErrorString, "")
            var list = lapsPart(laps, "listOfLaps")
            list.currentIndex = row
            verify(oKiro.tabTo(testCase, lapsPart(laps, "lapAnalysisButton")), "Tab reaches the action")
            keyClick(Qt.Key_Space)
            var page = null
            tryVerify(function () { page = analysisPage(); return page !== null }, 5000)
            tryCompare(page, "opacity", 1)
            return page
        }
        // Chooses entry `index` of the comparison chooser by the keyboard.
        function chooseByKeys(combo, index) {
            verify(oKiro.tabTo(testCase, combo), "Tab reaches the chooser")
            keyClick(Qt.Key_Space)
            tryCompare(combo.popup, "opened", true, 15000)
            for (var n = 0; n < combo.count && combo.highlightedIndex !== index; ++n)
                keyClick(combo.highlightedIndex < index ? Qt.Key_Down : Qt.Key_Up)
            compare(combo.highlightedIndex, index)
            keyClick(Qt.Key_Return)
            tryCompare(combo.popup, "visible", false)
        }
        function entryOf(model, choice) {
            return model.comparisonChoices.indexOf(choice)
        }
        function waitPicker() {
            var picker = null
            tryVerify(function () { picker = findChild(oKiro, "sessionLapPicker"); return picker !== null }, 5000)
            tryCompare(picker, "opacity", 1)
            // The keyboard starts on the first row.
            tryVerify(function () { return rowsOf(picker).length > 0 && rowsOf(picker)[0].activeFocus }, 5000,
                      "the first row has the focus")
            return picker
        }
        function rowsOf(picker) {
            return findChildren(picker, "sessionLapRow").filter(function (row) { return row.visible })
        }
        function findChildren(item, name) {
            var found = []
            var walk = function (it) {
                if (it.objectName === name)
                    found.push(it)
                for (var i = 0; i < it.children.length; ++i)
                    walk(it.children[i])
            }
            walk(item)
            return found
        }
        // The row whose text holds `text`, reached by Tab and chosen by Space.
        function pickRow(picker, text) {
            var row = null
            tryVerify(function () {
                row = rowsOf(picker).filter(function (r) {
                    return findChild(r, "sessionLapRowText").text.indexOf(text) >= 0
                })[0] || null
                return row !== null
            }, 5000, text)
            verify(oKiro.tabTo(testCase, row), "Tab reaches " + text)
            tryVerify(function () { return oKiro.marks(row) }, 5000, "the row is marked")
            keyClick(Qt.Key_Space)
        }

        // ---- tests ----

        // "Круг другого заезда…": the track's other sessions, then the
        // chosen one's laps; the lap picked is compared with, named in the
        // chooser, the read-out and the picture's title.
        function test_lapOfAnotherSessionByKeys() {
            oKiro.setUp(900, 562, false)
            tryCompare(oKiro, "sizeApplied", true)
            importDemoLogs()
            var page = openAnalysis(oKiro.logNames[0], 1)
            var model = part(page, "analysisModel")
            var combo = part(page, "comparisonCombo")
            var pick = entryOf(model, -5)
            verify(pick > 0, model.comparisonNames.join("|"))
            compare(model.comparisonNames[pick], "Круг другого заезда…")

            // The arrows on the closed chooser change nothing: neither the
            // library's entries (which read another log or ask for one) nor
            // the log's own laps are chosen on the way.
            var lastLap = entryOf(model, -3) - 1
            combo.currentIndex = lastLap
            page.comparisonIndex = model.comparisonChoices[lastLap]
            verify(oKiro.tabTo(testCase, combo), "Tab reaches the chooser")
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            compare(page.comparisonIndex, model.comparisonChoices[lastLap])
            compare(combo.currentIndex, lastLap)
            verify(findChild(oKiro, "sessionLapPicker") === null)
            keyClick(Qt.Key_Up)
            compare(combo.currentIndex, lastLap)
            compare(page.comparisonIndex, model.comparisonChoices[lastLap])

            // Escape closes the picker; the focus is back on the chooser,
            // the comparison as it stood.
            var before = page.comparisonIndex
            chooseByKeys(combo, pick)
            var picker = waitPicker()
            compare(rowsOf(picker).length, 2)
            keyClick(Qt.Key_Escape)
            tryVerify(function () { return findChild(oKiro, "sessionLapPicker") === null }, 5000)
            tryVerify(function () { return combo.activeFocus })
            compare(page.comparisonIndex, before)
            compare(combo.currentIndex, entryOf(model, before))

            // A session, then its third lap.
            var other = oKiro.logNames[2]
            var laps = library().sessionLaps(other).filter(function (lap) { return lap.valid && lap.ms > 0 })
            verify(laps.length > 0)
            var lap = laps[Math.min(2, laps.length - 1)]
            chooseByKeys(combo, pick)
            picker = waitPicker()
            pickRow(picker, other)
            tryCompare(picker, "chosenLog", other)
            compare(rowsOf(picker).length, laps.length)
            tryVerify(function () { return rowsOf(picker)[0].activeFocus }, 5000, "and on the first lap")
            oKiro.saveGrab(testCase, "lap-analysis-session-laps")
            pickRow(picker, "Круг " + lap.number + " ")
            tryVerify(function () { return findChild(oKiro, "sessionLapPicker") === null }, 5000)
            tryVerify(function () { return combo.activeFocus })

            compare(page.comparisonIndex, -4)
            compare(model.comparisonLogName, other)
            compare(model.comparisonLapTimeMs, lap.ms)
            compare(part(page, "readoutComparisonLapTime").text, LapTexts.lapTime(lap.ms))
            compare(part(page, "readoutComparisonName").text, "Круг " + lap.number)
            compare(combo.currentText, model.comparisonNames[entryOf(model, -4)])
            verify(combo.currentText.indexOf(other) === 0, combo.currentText)
            var title = part(page, "pictureTitle").text
            verify(title.indexOf(oKiro.logNames[0]) === 0, title)
            verify(title.indexOf("сравнение: " + other + ", Круг " + lap.number) > 0, title)
            // At the finish: the difference of the two lap times.
            page.cursorDistance = model.lapLength
            verify(Math.abs(page.deltaSeconds - (model.lapTimeMs - lap.ms) / 1000) < 0.0005)
            waitForRendering(page)
            oKiro.saveGrab(testCase, "lap-analysis-session-lap")
        }

        // "Лучший круг на трассе": the fastest lap of every session there.
        function test_personalBestAtTheTrack() {
            oKiro.setUp(672, 420, false)
            tryCompare(oKiro, "sizeApplied", true)
            importDemoLogs()
            var best = library().trackBestOf(oKiro.logNames[1])
            verify(best.lapMs > 0)
            var page = openAnalysis(oKiro.logNames[1], 2)
            var model = part(page, "analysisModel")
            var combo = part(page, "comparisonCombo")
            var entry = entryOf(model, -3)
            verify(entry > 0)
            verify(model.comparisonNames[entry].indexOf("Лучший круг на трассе") === 0, model.comparisonNames[entry])
            chooseByKeys(combo, entry)
            compare(page.comparisonIndex, -3)
            compare(model.comparisonLapTimeMs, best.lapMs)
            compare(part(page, "readoutComparisonLapTime").text, LapTexts.lapTime(best.lapMs))
            compare(part(page, "readoutComparisonName").text, "Лучший круг на трассе")
            compare(model.comparisonLogName, best.logFile === oKiro.logNames[1] ? "" : best.logFile)
            waitForRendering(page)
            oKiro.saveGrab(testCase, "lap-analysis-track-best-672x420")
            compare(oKiro.cutTexts(page.backgroundItem), [])
        }

        // A session whose log is no longer the one the library read: the
        // message says so over the picker, which stays open, and the
        // comparison stands.
        function test_lapThatCannotBeRead() {
            oKiro.setUp(900, 562, false)
            tryCompare(oKiro, "sizeApplied", true)
            importDemoLogs()
            var page = openAnalysis(oKiro.logNames[0], 1)
            var before = page.comparisonIndex
            var other = oKiro.logNames[1]
            var path = dataPath(other)
            var bytes = harness.readFile(path)
            verify(bytes.byteLength > 0)
            page.openSessionLapPicker()
            var picker = waitPicker()
            pickRow(picker, other)
            tryCompare(picker, "chosenLog", other)
            verify(harness.writeFile(path, "это уже не тот лог"))
            pickRow(picker, "Круг 1 ")
            var info = null
            tryVerify(function () { info = findChild(oKiro, "infoDialog"); return info !== null }, 5000)
            var text = info.infoMessageText
            verify(harness.writeFile(path, bytes))
            compare(text, "Лог заезда «" + other + "» не найден в папке данных")
            compare(findChild(oKiro, "sessionLapPicker"), picker)
            compare(page.comparisonIndex, before)
            mouseClick(findChild(info, "okButton"))
            tryVerify(function () { return findChild(oKiro, "infoDialog") === null }, 5000)
        }

        // The picker at the sizes and on a phone: its rows whole and read.
        function test_pickerPictures_data() {
            return [
                { tag: "900x562", size: [900, 562], mobile: false },
                { tag: "672x420", size: [672, 420], mobile: false },
                { tag: "560x350", size: [560, 350], mobile: false },
                { tag: "phone 2340x1080", size: [2340, 1080], mobile: true }
            ]
        }
        function test_pickerPictures(data) {
            oKiro.setUp(data.size[0], data.size[1], data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            importDemoLogs()
            var page = openAnalysis(oKiro.logNames[0], 1)
            page.openSessionLapPicker()
            var picker = waitPicker()
            waitForRendering(picker)
            oKiro.saveGrab(testCase, "lap-analysis-sessions-" + data.tag.replace(/ /g, "-"))
            compare(oKiro.cutTexts(picker), [])
            compare(oKiro.smallTexts(picker), [], "under " + AppStyle.smallestTextSize + " px")
            var rows = rowsOf(picker)
            compare(rows.length, 2)
            // Inside the panel, which lies inside the window.
            var panel = part(picker, "sessionLapPanel")
            var box = panel.mapToItem(null, 0, 0, panel.width, panel.height)
            verify(box.x >= 0 && box.y >= 0 && box.x + box.width <= oKiro.width && box.y + box.height <= oKiro.height)
            rows.forEach(function (row) {
                var at = row.mapToItem(panel, 0, 0)
                verify(at.x >= 0 && at.y >= 0 && at.x + row.width <= panel.width && at.y + row.height <= panel.height)
            })
        }
    }
}
