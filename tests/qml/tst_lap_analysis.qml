import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The analysis of a lap, opened from the laps page on the demo dash's log:
// its opening by the keyboard and by the mouse, the cursor moved by keys,
// the comparison lap and the channel, the reference lap compared with the
// lap it was taken from, the sectors' table and marks, the map's colouring,
// the picture written as a PNG with its title, the log's own channel names,
// and a lap broken off.
HarnessWindow {
    id: oKiro

    readonly property string fileDialogUrl: "qrc:/OKIRO/qml/myComponents/DesktopFileDialog.qml"
    readonly property string analysisUrl: "qrc:/OKIRO/qml/dialogs/LapAnalysisDialog.qml"

    LapsDialogCase {
        id: testCase
        name: "LapAnalysis"
        window: oKiro

        function initTestCase() {
            harness.redirect(oKiro.fileDialogUrl, "qrc:/harness/qml/FileDialogStandIn.qml")
        }

        function cleanup() {
            var page = analysisPage()
            if (page !== null)
                page.destroy()
            harness.removeStoredValue("refLapData")
            cleanUpLaps()
        }

        // ---- helpers ----

        // The laps page on log `session` of the demo's dash (the full-pace
        // one unless told), with its laps as the kernel found them.
        function openDemoLaps(session) {
            var path = harness.makeFolder("demo " + session) + "/сессия.olog"
            verify(harness.writeDemoLog(path, session === undefined ? 1 : session))
            var page = openLaps(path)
            compare(page.lapsErrorString, "")
            return page
        }
        function analysisPage() {
            return findChild(oKiro, "lapAnalysisDialog")
        }
        function waitAnalysisOpen() {
            var page = null
            tryVerify(function () { page = analysisPage(); return page !== null }, 5000)
            tryCompare(page, "opacity", 1)
            return page
        }
        function part(page, name) {
            var found = findChild(page, name)
            verify(found !== null, name)
            return found
        }
        // Makes row `index` current as the user does, with a click (the
        // press shown before the release).
        function chooseRow(laps, index) {
            var row = rowItem(laps, index)
            mousePress(row)
            tryVerify(function () { return Qt.colorEqual(findChild(row, "lapBackground").color, "white") })
            mouseRelease(row)
            tryCompare(lapsPart(laps, "listOfLaps"), "currentIndex", index)
        }
        function bestIndex(laps) {
            var best = -1
            for (var i = 0; i < laps.lapsList.length; ++i) {
                var lap = laps.lapsList[i]
                if (lap.isLapValid && (best < 0 || lap.lapTimeMsecs < laps.lapsList[best].lapTimeMsecs))
                    best = i
            }
            return best
        }
        // The analysis of lap `row`: the row clicked, then the action by
        // the keyboard (which brings it into view where the side bar
        // scrolls).
        function openAnalysisOf(laps, row) {
            chooseRow(laps, row)
            verify(oKiro.tabTo(testCase, lapsPart(laps, "lapAnalysisButton")), "Tab reaches the action")
            keyClick(Qt.Key_Space)
            return waitAnalysisOpen()
        }
        function sum(list) {
            return list.reduce(function (a, b) { return a + b }, 0)
        }
        // What a part of the page lies over or under, but the window's
        // toast: the kernel's search for a dash calls out while it is
        // offline, and the toast finds its own free place over the page's
        // empty room (which a part's box may hold).
        function overlapsOnPage(item) {
            return oKiro.overlaps(item).filter(function (found) { return !/ popUpLabel /.test(found) })
        }
        function sceneRect(item) {
            return item.mapToItem(null, 0, 0, item.width, item.height)
        }
        function overlap(a, b) {
            return a.x < b.x + b.width - 0.5 && b.x < a.x + a.width - 0.5 && a.y < b.y + b.height - 0.5
                    && b.y < a.y + a.height - 0.5
        }

        // ---- opening and closing ----

        // "Анализ круга" opens the lap whose row is current, by the keyboard
        // (Tab to it, Space) and by the mouse; Escape closes the page and
        // gives the focus back to the action, and the laps page goes on.
        function test_opensTheCurrentLap_data() {
            return [{ tag: "keyboard", byKeys: true, row: 1 }, { tag: "mouse", byKeys: false, row: 4 }]
        }
        function test_opensTheCurrentLap(data) {
            oKiro.setUp(900, 562, false)
            tryCompare(oKiro, "sizeApplied", true)
            var laps = openDemoLaps()
            var button = lapsPart(laps, "lapAnalysisButton")
            compare(button.text, "Анализ круга")
            verify(button.enabled)
            chooseRow(laps, data.row)
            if (data.byKeys) {
                verify(oKiro.tabTo(testCase, button), "Tab reaches the action")
                keyClick(Qt.Key_Space)
            } else {
                mouseClick(button)
            }
            var page = waitAnalysisOpen()
            compare(page.lapIndex, data.row)
            verify(bestIndex(laps) !== data.row)
            compare(page.comparisonIndex, bestIndex(laps))
            compare(part(page, "headerTitleText").text, "Анализ круга: Круг " + (data.row + 1))
            compare(page.cursorDistance, 0)
            compare(sum(page.sectorTimesMs), laps.lapsList[data.row].lapTimeMsecs)
            verify(page.idealLapMs <= laps.lapsList[bestIndex(laps)].lapTimeMsecs)
            compare(page.sectorCount, 3)

            keyClick(Qt.Key_Escape)
            tryVerify(function () { return analysisPage() === null }, 5000)
            tryVerify(function () { return button.activeFocus }, 5000)
            verify(!lapsPages[0].gone)
            // The laps page answers as before.
            chooseRow(laps, 3)
            compare(lapsPart(laps, "analysisLapLbl").text, "Круг 4\n" + laps.lapsList[3].lapTimeString)
        }

        // The best lap is compared with the next best by default, and the
        // sectors and ideal lap are the log's.
        function test_bestLapIsComparedWithTheNextBest() {
            var laps = openDemoLaps()
            var best = bestIndex(laps)
            var next = -1
            for (var i = 0; i < laps.lapsList.length; ++i) {
                var lap = laps.lapsList[i]
                if (i !== best && lap.isLapValid && (next < 0 || lap.lapTimeMsecs < laps.lapsList[next].lapTimeMsecs))
                    next = i
            }
            var page = openAnalysisOf(laps, best)
            compare(page.comparisonIndex, next)
            verify(page.idealLapMs <= laps.lapsList[best].lapTimeMsecs)
        }

        // Without a lap list the action is disabled, as the best lap's.
        function test_noLapsNoAnalysis() {
            var log = storeLog("без линии.olog", { seconds: 120, rate: 10, olderHeader: true })
            var laps = openLaps(log.path)
            verify(laps.lapsErrorString !== "")
            compare(lapsPart(laps, "lapAnalysisButton").enabled, false)
            compare(lapsPart(laps, "applyBestLapBtn").enabled, false)
        }

        // ---- the cursor ----

        // Left and Right move the cursor over the plot that has the focus,
        // by a hundredth of the section shown (a tenth with Shift); + and -
        // zoom around it, Home shows the whole lap again. The read-out
        // follows.
        function test_cursorByKeys() {
            oKiro.setUp(900, 562, false)
            tryCompare(oKiro, "sizeApplied", true)
            var laps = openDemoLaps()
            var page = openAnalysisOf(laps, 0)
            var model = part(page, "analysisModel")
            var plot = findChild(part(page, "speedBox"), "plot")
            verify(oKiro.tabTo(testCase, plot), "Tab reaches the speed plot")
            var length = model.lapLength
            verify(length > 1000)

            keyClick(Qt.Key_Right)
            tryVerify(function () { return Math.abs(page.cursorDistance - length / 100) < 1e-6 })
            keyClick(Qt.Key_Right, Qt.ShiftModifier)
            tryVerify(function () { return Math.abs(page.cursorDistance - length * 0.11) < 1e-6 })
            keyClick(Qt.Key_Left)
            tryVerify(function () { return Math.abs(page.cursorDistance - length * 0.1) < 1e-6 })
            compare(part(page, "readoutDistance").text, Math.round(length * 0.1) + " м")
            verify(page.cursorTimeMs > 0 && page.cursorTimeMs < model.lapTimeMs)
            verify(isFinite(page.comparisonTimeMs))
            verify(Math.abs(page.deltaSeconds - (page.cursorTimeMs - page.comparisonTimeMs) / 1000) < 1e-9)
            // The cursor's line stands at its place in every plot.
            var cursorLine = findChild(plot, "cursorLine")
            verify(cursorLine.visible)
            verify(Math.abs(cursorLine.x + cursorLine.width / 2 - (plot.plotLeft + 0.1 * (plot.plotRight - plot.plotLeft))) < 1)

            keyClick(Qt.Key_Plus)
            tryVerify(function () { return Math.abs(model.windowEnd - model.windowStart - length / 2) < 1e-6 })
            verify(model.windowStart <= page.cursorDistance && page.cursorDistance <= model.windowEnd)
            keyClick(Qt.Key_Right)
            tryVerify(function () { return Math.abs(page.cursorDistance - length * 0.105) < 1e-6 })
            keyClick(Qt.Key_Home)
            tryCompare(model, "windowStart", 0)
            tryCompare(model, "windowEnd", length)
            // At the lap's ends the cursor stops.
            for (var i = 0; i < 12; ++i)
                keyClick(Qt.Key_Left, Qt.ShiftModifier)
            compare(page.cursorDistance, 0)
            // A plot draws at most about two points a pixel column.
            for (var name of ["speedBox", "deltaBox", "channelBox"]) {
                var p = findChild(part(page, name), "plot")
                verify(p.pointsDrawn > 0, name)
                verify(p.pointsDrawn <= 2 * 2 * (p.plotRight - p.plotLeft) + 8, name + " " + p.pointsDrawn)
            }
        }

        // Tab walks the page's controls in the order they are seen, the
        // plots among them, and reaches everything a click operates.
        function test_keyboardReachesEveryControl() {
            oKiro.setUp(900, 562, false)
            tryCompare(oKiro, "sizeApplied", true)
            var laps = openDemoLaps()
            var page = openAnalysisOf(laps, 0)
            var stops = oKiro.tabStopsOnTop()
            var plots = ["speedBox", "deltaBox", "channelBox"].map(function (name) {
                return findChild(part(page, name), "plot")
            })
            var expected = [part(page, "comparisonCombo"), part(page, "channelCombo"),
                            findChild(part(page, "sectorSpin"), "minusButton"),
                            findChild(part(page, "sectorSpin"), "plusButton"), part(page, "saveImageBtn")].concat(plots)
            verify(stops.indexOf(part(page, "mapColouringSwitch")) > stops.indexOf(part(page, "saveImageBtn")),
                   "the map's colouring switch is a stop")
            var at = expected.map(function (item) { return stops.indexOf(item) })
            for (var i = 0; i < at.length; ++i) {
                verify(at[i] >= 0, expected[i].objectName + " is a stop")
                if (i > 0)
                    verify(at[i] > at[i - 1], expected[i].objectName + " after " + expected[i - 1].objectName)
            }
            var fence = oKiro.keyboardFence
            harness.clickTargets(page.backgroundItem).forEach(function (target) {
                if (!fence.reachesPointer(target))
                    return
                var reached = stops.some(function (stop) {
                    for (var it = target; it; it = it.parent) {
                        if (it === stop)
                            return true
                    }
                    for (it = stop; it; it = it.parent) {
                        if (it === target)
                            return true
                    }
                    return false
                })
                verify(reached, "Tab reaches '" + target.objectName + "'")
            })
            // The page's back button is one too, and Tab comes round.
            verify(oKiro.tabTo(testCase, plots[2]))
            keyClick(Qt.Key_Tab)
            verify(!plots[2].activeFocus)
        }

        // The mouse: over a plot it moves the cursor; the wheel zooms
        // around it, a drag moves the section, a click puts the cursor.
        function test_cursorByMouse() {
            oKiro.setUp(900, 562, false)
            tryCompare(oKiro, "sizeApplied", true)
            var laps = openDemoLaps()
            var page = openAnalysisOf(laps, 0)
            var model = part(page, "analysisModel")
            var plot = findChild(part(page, "deltaBox"), "plot")
            var y = (plot.plotTop + plot.plotBottom) / 2
            var quarter = plot.plotLeft + (plot.plotRight - plot.plotLeft) / 4
            mouseMove(plot, quarter, y)
            tryVerify(function () { return Math.abs(page.cursorDistance - model.lapLength / 4) < model.lapLength / 200 })
            var length = model.lapLength
            mouseWheel(plot, quarter, y, 0, 120)
            tryVerify(function () { return model.windowEnd - model.windowStart < length * 0.9 })
            verify(model.windowStart <= length / 4 && length / 4 <= model.windowEnd)
            var start = model.windowStart
            mouseDrag(plot, quarter, y, -(plot.plotRight - plot.plotLeft) / 10, 0)
            tryVerify(function () { return model.windowStart > start })
            var middle = (plot.plotLeft + plot.plotRight) / 2
            mouseClick(plot, middle, y)
            tryVerify(function () { return Math.abs(page.cursorDistance - plot.distanceAt(middle)) < 1e-6 })
            verify(plot.activeFocus, "a click gives the plot the keyboard")
        }

        // On a phone a finger moves the cursor and two fingers zoom.
        function test_cursorByTouch() {
            oKiro.setUp(2340, 1080, true)
            tryCompare(oKiro, "sizeApplied", true)
            var laps = openDemoLaps()
            var page = openAnalysisOf(laps, 0)
            var model = part(page, "analysisModel")
            var area = part(page, "pageArea")
            var box = part(page, "speedBox")
            area.contentY = Math.min(box.y + part(page, "pictureArea").y, area.contentHeight - area.height)
            var plot = findChild(box, "plot")
            var y = (plot.plotTop + plot.plotBottom) / 2
            var width = plot.plotRight - plot.plotLeft
            var finger = touchEvent(plot)
            finger.press(0, plot, plot.plotLeft + width / 4, y).commit()
            finger.move(0, plot, plot.plotLeft + width / 2, y).commit()
            tryVerify(function () { return Math.abs(page.cursorDistance - model.lapLength / 2) < model.lapLength / 100 })
            finger.release(0, plot, plot.plotLeft + width / 2, y).commit()

            var length = model.lapLength
            var two = touchEvent(plot)
            two.press(0, plot, plot.plotLeft + width * 0.4, y).press(1, plot, plot.plotLeft + width * 0.6, y).commit()
            // The fingers apart over several frames, as a hand moves them
            // (moves within one frame reach the plot as one).
            for (var step = 1; step <= 10; ++step) {
                two.move(0, plot, plot.plotLeft + width * (0.4 - 0.025 * step), y)
                   .move(1, plot, plot.plotLeft + width * (0.6 + 0.025 * step), y).commit()
                wait(20)
            }
            two.release(0, plot, plot.plotLeft + width * 0.15, y).release(1, plot, plot.plotLeft + width * 0.85, y).commit()
            tryVerify(function () { return model.windowEnd - model.windowStart < length * 0.8 }, 5000,
                      "two fingers apart zoom in")
        }

        // ---- the comparison and the channel ----

        function test_comparisonAndChannelChange() {
            var laps = openDemoLaps()
            var page = openAnalysisOf(laps, 0)
            var model = part(page, "analysisModel")
            page.cursorDistance = 600
            var combo = part(page, "comparisonCombo")
            var delta = page.deltaSeconds
            // The comparison chosen in the list, the last lap of the log.
            var last = combo.count - 1
            oKiro.chooseInCombo(testCase, combo, last)
            compare(page.comparisonIndex, model.comparisonChoices[last])
            verify(page.deltaSeconds !== delta)
            verify(Math.abs(page.deltaSeconds - (page.cursorTimeMs - page.comparisonTimeMs) / 1000) < 1e-9)
            compare(part(page, "readoutComparisonName").text, "Круг " + (page.comparisonIndex + 1))

            // None: no difference plot and nothing to compare at the cursor.
            page.comparisonIndex = -2
            compare(combo.currentIndex, 0)
            compare(combo.currentText, "Без сравнения")
            verify(isNaN(page.deltaSeconds))
            verify(isNaN(page.comparisonTimeMs))
            compare(part(page, "deltaBox").visible, false)
            compare(part(page, "readoutDelta").visible, false)
            // A lap the list does not offer is refused: the choice stands.
            page.comparisonIndex = 0
            compare(page.comparisonIndex, -2)
            page.comparisonIndex = 1
            compare(page.comparisonIndex, 1)
            compare(part(page, "deltaBox").visible, true)

            // The channel: named as the sensor pages name it, in Russian
            // like the page (the dash's language is English here). Engine
            // speed first; units as the sensors'.
            var channels = part(page, "channelCombo")
            compare(channels.currentText, "Обороты двигателя, rpm")
            var before = part(page, "readoutChannel").text
            var boostName = "Давление во впускном коллекторе, Bar"
            var boost = model.channelNames.indexOf(boostName)
            verify(boost >= 0, model.channelNames.join("|"))
            oKiro.chooseInCombo(testCase, channels, boost)
            compare(page.channelIndex, boost)
            compare(findChild(part(page, "channelBox"), "plotTitle").text, boostName)
            verify(part(page, "readoutChannel").text !== before)
            verify(/ Bar$/.test(part(page, "readoutChannel").text), part(page, "readoutChannel").text)
        }

        // The log's best lap taken as the dash's reference lap compares
        // with its own copy at zero everywhere.
        function test_referenceLapIsTheLapItWasTakenFrom() {
            var laps = openDemoLaps()
            oKiroKernel.setRefLapLogFileData()
            verify(harness.storedValue("refLapData") !== undefined)
            var best = bestIndex(laps)
            var page = openAnalysisOf(laps, best)
            var model = part(page, "analysisModel")
            page.comparisonIndex = -1
            compare(page.comparisonIndex, -1)
            compare(model.comparisonName, "Лучший круг oKiro")
            for (var d = 0; d <= model.lapLength; d += model.lapLength / 37) {
                page.cursorDistance = d
                compare(page.deltaSeconds, 0)
                compare(page.comparisonTimeMs, page.cursorTimeMs)
            }
        }

        // A reference lap of another place (its start far from this lap's)
        // is not offered: it compares with nothing here.
        function test_referenceLapOfAnotherTrackIsNotOffered() {
            var points = 20
            var buffer = new ArrayBuffer(48 + 30 * points)
            var view = new DataView(buffer)
            view.setUint32(0, 40000, true)
            view.setFloat64(8, 10.5, true)
            view.setFloat64(16, 20.5, true)
            view.setFloat64(24, 90, true)
            view.setUint32(36, points, true)
            for (var i = 0; i < points; ++i) {
                view.setInt32(48 + 4 * i, 100 + 2000 * i, true)
                view.setInt16(48 + 4 * points + 2 * i, 1000, true)
                view.setFloat64(48 + 6 * points + 8 * i, 2 + 55 * i, true)
                view.setFloat64(48 + 14 * points + 8 * i, 10.5 + 0.0005 * i, true)
                view.setFloat64(48 + 22 * points + 8 * i, 20.5, true)
            }
            var path = harness.makeFolder("другая трасса") + "/круг.orl"
            verify(harness.writeFile(path, harness.packContainer(buffer)))
            oKiroKernel.loadDataFromFile(fileUrl(path), OkiroEnums.Device_oKiro7, OkiroEnums.RefLap_FileType)
            tryVerify(function () { return oKiroKernel.refLapData.isLapExist === true }, 5000)
            var laps = openDemoLaps()
            var page = openAnalysisOf(laps, 0)
            var model = part(page, "analysisModel")
            compare(model.comparisonChoices.indexOf(-1), -1)
            var before = page.comparisonIndex
            page.comparisonIndex = -1
            compare(page.comparisonIndex, before)
        }

        // ---- the picture ----

        // "Сохранить изображение" writes the map and the plots as a PNG, the
        // file chosen (with its extension) and no other, once for one
        // answer; a file of that name is replaced only after a question
        // that names it.
        function test_pictureIsWrittenOnce() {
            var laps = openDemoLaps()
            var page = openAnalysisOf(laps, 1)
            var dialog = part(page, "imageDialog")
            var folder = harness.makeFolder("картинки #1")
            mouseClick(part(page, "saveImageBtn"))
            compare(dialog.visible, true)
            compare(dialog.proposedName, "Анализ Круг 2.png")
            dialog.accept(fileUrl(folder + "/круг 2"))
            dialog.accept(fileUrl(folder + "/другой"))
            tryVerify(function () { return harness.fileNames(folder).length > 0 }, 10000)
            compare(harness.fileNames(folder), ["круг 2.png"])
            var bytes = new Uint8Array(harness.readFile(folder + "/круг 2.png"))
            compare(Array.from(bytes.slice(0, 8)), [0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A])
            // The message names the file written; it goes with its button.
            var info = null
            tryVerify(function () { info = findChild(oKiro, "infoDialog"); return info !== null }, 5000)
            compare(info.infoMessageText, "Файл сохранен успешно\n" + folder + "/круг 2.png")
            mouseClick(findChild(info, "okButton"))
            tryVerify(function () { return findChild(oKiro, "infoDialog") === null }, 5000)

            // The same name again: one question naming the file; no keeps it.
            verify(harness.writeFile(folder + "/круг 2.png", new Uint8Array([1, 2, 3]).buffer))
            mouseClick(part(page, "saveImageBtn"))
            dialog.accept(fileUrl(folder + "/круг 2.png"))
            var question = oKiro.shownPopup(testCase)
            compare(question.dialogText, "Файл с таким именем уже существует:\nкруг 2.png\nЗаменить его?")
            oKiro.answerPopup(testCase, "cancelBtn")
            compare(Array.from(new Uint8Array(harness.readFile(folder + "/круг 2.png"))), [1, 2, 3])
            mouseClick(part(page, "saveImageBtn"))
            dialog.accept(fileUrl(folder + "/круг 2.png"))
            oKiro.shownPopup(testCase)
            oKiro.answerPopup(testCase, "okBtn")
            tryVerify(function () { return harness.readFile(folder + "/круг 2.png").byteLength > 1000 }, 10000)
            compare(harness.fileNames(folder), ["круг 2.png"])
        }

        // ---- the look ----

        // At every size, and after a resize: nothing cut, nothing too small
        // to read, the parts beside one another; a picture of each is kept.
        function test_pictures_data() {
            return [
                { tag: "900x562", size: [900, 562], mobile: false },
                { tag: "672x420", size: [672, 420], mobile: false },
                { tag: "560x350", size: [560, 350], mobile: false },
                { tag: "phone 2340x1080", size: [2340, 1080], mobile: true },
                { tag: "560x350 after 900x562", size: [560, 350], mobile: false, first: [900, 562] },
                { tag: "672x420 by time", size: [672, 420], mobile: false, byTime: true },
                { tag: "phone 2340x1080 by time", size: [2340, 1080], mobile: true, byTime: true }
            ]
        }
        function test_pictures(data) {
            var first = data.first || data.size
            oKiro.setUp(first[0], first[1], data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            var laps = openDemoLaps()
            var page = openAnalysisOf(laps, 0)
            page.cursorDistance = 400
            if (data.byTime)
                part(page, "analysisModel").mapColouring = "delta"
            if (data.first) {
                oKiro.setUp(data.size[0], data.size[1], data.mobile)
                tryCompare(oKiro, "sizeApplied", true)
            }
            var parts = ["controls", "pictureTitle", "map", "mapLegend", "readout", "speedBox", "deltaBox", "channelBox",
                         "sectorTable"].map(function (name) { return part(page, name) })
            tryVerify(function () { return part(page, "map").width > 0 && part(page, "speedBox").plot.pointsDrawn > 0 }, 5000)
            // The switch over the map's legend turned (its fade run).
            var toggle = part(page, "mapColouringSwitch")
            tryVerify(function () {
                return Qt.colorEqual(findChild(toggle, "track").color, data.byTime ? toggle.checkedColor : toggle.uncheckedColor)
            }, 5000)
            waitForRendering(page)
            oKiro.saveGrab(testCase, "lap-analysis-" + data.tag.replace(/ /g, "-"))
            compare(oKiro.cutTexts(page.backgroundItem), [])
            compare(oKiro.smallTexts(page.backgroundItem), [], "under " + AppStyle.smallestTextSize + " px")
            compare(oKiro.cutTexts(page.header), [])
            for (var i = 0; i < parts.length; ++i) {
                verify(parts[i].visible && parts[i].width > 0 && parts[i].height > 0, parts[i].objectName)
                for (var j = i + 1; j < parts.length; ++j)
                    verify(!overlap(sceneRect(parts[i]), sceneRect(parts[j])), parts[i].objectName + " / " + parts[j].objectName)
                compare(overlapsOnPage(parts[i]), [], parts[i].objectName)
            }
            var area = part(page, "pageArea")
            if (data.mobile) {
                // One under another; the page scrolls to the last.
                verify(area.interactive)
                verify(parts[5].y > parts[4].y && parts[6].y > parts[5].y && parts[7].y > parts[6].y && parts[8].y > parts[7].y)
                area.contentY = area.contentHeight - area.height
                waitForRendering(page)
                oKiro.saveGrab(testCase, "lap-analysis-" + data.tag.replace(/ /g, "-") + "-scrolled")
            }
        }

        // ---- the sectors ----

        // "m:ss.zzz", as the page writes a lap's time.
        function lapTimeText(ms) {
            var whole = Math.round(ms)
            var seconds = (whole % 60000) / 1000
            return Math.floor(whole / 60000) + ":" + (seconds < 10 ? "0" : "") + seconds.toFixed(3)
        }
        function focused(page) {
            return page.Window.activeFocusItem
        }
        // The texts of a row of the sectors' table, and which of its times
        // are marked the best of their column.
        function rowTexts(row, table) {
            var cells = []
            var marked = []
            var line = row.children[row.children.length - 1]
            for (var i = 0; i < line.children.length; ++i) {
                var cell = line.children[i]
                if (cell.objectName === "sectorLapName") {
                    cells.push(cell.text)
                    marked.push(false)
                } else if (cell.objectName === "sectorTime" || cell.objectName === "sectorLapTime") {
                    cells.push(findChild(cell, "cellText").text)
                    marked.push(Qt.colorEqual(cell.color, table.bestColor))
                }
            }
            return { cells: cells, marked: marked }
        }

        // The table of every lap's sectors: Tab reaches each row in turn,
        // after the plots, scrolled into view and marked, Shift+Tab goes back
        // and the arrows go to the row above or below. A row holds its lap's
        // sector times and lap time, the best of each column marked; the
        // ideal lap lies under them. Another count of sectors, other columns.
        function test_sectorTableByTab() {
            oKiro.setUp(900, 562, false)
            tryCompare(oKiro, "sizeApplied", true)
            var laps = openDemoLaps()
            var page = openAnalysisOf(laps, 1)
            var model = part(page, "analysisModel")
            var table = part(page, "sectorTable")
            var list = part(table, "sectorRows")
            var timed = []
            for (var i = 0; i < laps.lapsList.length; ++i) {
                if (laps.lapsList[i].isLapValid)
                    timed.push(i)
            }
            verify(timed.length > table.shownRows, "more laps than the table shows at once")
            compare(list.count, timed.length)
            compare(model.allSectorTimesMs.length, laps.lapsList.length)
            var best = bestIndex(laps)
            var bests = model.sectorBestLaps
            compare(bests.length, 3)
            var channelPlot = part(page, "channelBox").plot
            verify(oKiro.tabTo(testCase, channelPlot), "Tab reaches the last plot")
            var rows = []
            for (var k = 0; k < timed.length; ++k) {
                keyClick(Qt.Key_Tab)
                var lap = timed[k]
                var row = null
                tryVerify(function () {
                    row = focused(page)
                    return row && row.objectName === "sectorRow" && row.lap === lap
                }, 5000, "Tab ×" + (k + 1) + " on the row of lap " + (lap + 1))
                tryVerify(function () { return oKiro.marks(row) }, 5000, "row " + k + " marked")
                verify(oKiro.boxWithin(oKiro.sceneBox(row), oKiro.sceneBox(list)), "row " + k + " in view")
                var times = model.allSectorTimesMs[lap]
                var expected = ["Круг " + (lap + 1)].concat(times.map(function (ms) { return (ms / 1000).toFixed(3) }))
                        .concat([lapTimeText(laps.lapsList[lap].lapTimeMsecs)])
                var seen = rowTexts(row, table)
                compare(seen.cells, expected, "lap " + (lap + 1))
                compare(seen.marked, [false].concat(bests.map(function (holder) { return holder === lap }))
                        .concat([lap === best]), "marks of lap " + (lap + 1))
                verify(Qt.colorEqual(findChild(row, "sectorLapName").color,
                                     lap === 1 ? page.lapColor : lap === page.comparisonIndex ? page.comparisonColor : "#1a1a1a"),
                       "the name of lap " + (lap + 1) + " in its colour")
                rows.push(row)
            }
            // The ideal lap: the best of each sector and their sum.
            var ideal = part(table, "sectorBests")
            verify(ideal.visible)
            compare(part(ideal, "idealLapTime").text, lapTimeText(model.idealLapMs))
            compare(model.idealLapMs, sum(model.sectorBestMs))
            // Beyond the last row the page's Back, then round again.
            keyClick(Qt.Key_Tab)
            tryVerify(function () { return focused(page) && focused(page).objectName !== "sectorRow" })
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            tryVerify(function () { return focused(page) && focused(page).lap === timed[timed.length - 1] })
            // Up and down the rows by the arrows, to the top.
            for (k = timed.length - 2; k >= 0; --k) {
                keyClick(Qt.Key_Up)
                tryVerify(function () { return focused(page) && focused(page).lap === timed[k] }, 5000, "Up to row " + k)
                tryVerify(function () { return oKiro.marks(focused(page)) })
            }
            keyClick(Qt.Key_Up)
            compare(focused(page).lap, timed[0])
            keyClick(Qt.Key_Down)
            tryVerify(function () { return focused(page).lap === timed[1] })
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            tryVerify(function () { return channelPlot.activeFocus }, 5000, "Shift+Tab from the first row to the plot")

            // Four sectors: four columns and the lap time in each row.
            var spin = part(page, "sectorSpin")
            mouseClick(findChild(spin, "plusButton"))
            tryCompare(model, "sectorCount", 4)
            tryVerify(function () {
                var first = list.itemAtIndex(0)
                return first !== null && rowTexts(first, table).cells.length === 6
            })
            compare(model.allSectorTimesMs[timed[0]].length, 4)
            compare(sum(model.allSectorTimesMs[timed[0]]), laps.lapsList[timed[0]].lapTimeMsecs)
        }

        // The boundaries of the sectors are drawn where they lie: a dashed
        // line across each plot, and a short line across the map's path
        // (dark, where the path is drawn in colour alone).
        function test_sectorMarks() {
            oKiro.setUp(900, 562, false)
            tryCompare(oKiro, "sizeApplied", true)
            var laps = openDemoLaps()
            var page = openAnalysisOf(laps, 1)
            var model = part(page, "analysisModel")
            var bounds = model.sectorBoundaries
            compare(bounds.length, 2)
            verify(0 < bounds[0] && bounds[0] < bounds[1] && bounds[1] < model.lapLength, bounds.join(" "))
            var speed = part(page, "speedBox").plot
            var map = part(page, "map")
            tryVerify(function () { return map.hasPath && speed.pointsDrawn > 0 }, 5000)
            waitForRendering(page)

            // Grey pixels of the dashed line in a strip across the plot.
            var dashes = function (image, metres) {
                var x = speed.plotLeft + (metres - model.windowStart) / (model.windowEnd - model.windowStart)
                        * (speed.plotRight - speed.plotLeft)
                var corner = speed.mapToItem(null, x, speed.plotTop)
                return harness.pixelsOfColor(image, Qt.rect(Math.floor(corner.x) - 1, corner.y, 3, speed.plotBottom - speed.plotTop),
                                             "#b0b0b0", 0.12)
            }
            var image = harness.grabWindowOf(speed)
            var height = speed.plotBottom - speed.plotTop
            var step = (model.windowEnd - model.windowStart) / (speed.plotRight - speed.plotLeft)
            for (var b = 0; b < bounds.length; ++b) {
                verify(dashes(image, bounds[b]) > height / 3, "the dashes at " + bounds[b] + " m: " + dashes(image, bounds[b]))
                verify(dashes(image, bounds[b] + 12 * step) < height / 6, "no dashes beside " + bounds[b] + " m")
            }

            // The map: dark pixels around where the cursor stands at each
            // boundary (the mark and its number), none in the middle of a
            // sector.
            var darkAround = function (metres) {
                page.cursorDistance = metres
                // (Its figures now: the point read later is the property's.)
                var point = Qt.point(map.cursorPoint.x, map.cursorPoint.y)
                // The cursor's ring across the lap, out of the way.
                page.cursorDistance = (metres + model.lapLength / 2) % model.lapLength
                waitForRendering(map)
                var corner = map.mapToItem(null, point.x, point.y)
                // The line across and the sector's number beside it.
                var reach = 8 * map.lineWidth
                return harness.pixelsOfColor(harness.grabWindowOf(map),
                                             Qt.rect(corner.x - reach, corner.y - reach, 2 * reach, 2 * reach), "#1a1a1a", 0.15)
            }
            for (b = 0; b < bounds.length; ++b)
                verify(darkAround(bounds[b]) > map.lineWidth, "a mark across the path at " + bounds[b] + " m")
            compare(darkAround((bounds[0] + bounds[1]) / 2), 0)
        }

        // The map's colouring: the switch over its legend chooses speed or
        // the time won or lost, by a click or by Space (the arrows change
        // nothing); the legend follows (green gains, red loses, its ends at
        // the model's scale per 100 m) and so does the path. Without a
        // comparison lap the switch is off and greyed and the map shows
        // speed; the choice comes back with one.
        function test_mapColouringSwitch() {
            oKiro.setUp(900, 562, false)
            tryCompare(oKiro, "sizeApplied", true)
            var laps = openDemoLaps()
            var page = openAnalysisOf(laps, 1)
            var model = part(page, "analysisModel")
            var map = part(page, "map")
            var toggle = part(page, "mapColouringSwitch")
            tryVerify(function () { return map.hasPath }, 5000)
            compare(model.mapColouring, "speed")
            verify(toggle.visible && toggle.enabled && !toggle.checked)
            // The blue of the slowest speeds on the path, none with the
            // time's colours.
            var slowBlue = function () {
                waitForRendering(map)
                var box = oKiro.sceneBox(map)
                return harness.pixelsOfColor(harness.grabWindowOf(map), Qt.rect(box.x, box.y, box.width, box.height),
                                             map.speedColor(0), 0.08)
            }
            verify(slowBlue() > 20)
            compare(part(page, "speedScale").visible, true)
            compare(part(page, "deltaScale").visible, false)

            mouseClick(toggle)
            tryCompare(model, "mapColouring", "delta")
            verify(toggle.checked)
            compare(part(page, "speedScale").visible, false)
            compare(part(page, "deltaScale").visible, true)
            var scale = model.deltaRateScale
            verify(scale > 0)
            var figures = scale >= 0.1 ? 2 : scale >= 0.01 ? 3 : 4
            compare(part(page, "gainLbl").text, "−" + scale.toFixed(figures))
            compare(part(page, "lossLbl").text, "+" + scale.toFixed(figures) + " с/100 м")
            compare(part(page, "gainWord").text, "выигрыш")
            compare(part(page, "lossWord").text, "потеря")
            var words = [part(page, "gainWord"), part(page, "lossWord")]
            verify(oKiro.sceneBox(words[0]).x < oKiro.sceneBox(words[1]).x, "gains at the left, losses at the right")
            tryVerify(function () { return slowBlue() === 0 }, 5000, "the path in the time's colours")
            compare(overlapsOnPage(part(page, "mapLegend")), [])
            compare(oKiro.cutTexts(part(page, "mapLegend")), [])

            // By the keyboard: the arrows leave it, Space turns it.
            verify(oKiro.tabTo(testCase, toggle), "Tab reaches the switch")
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Right)
            compare(model.mapColouring, "delta")
            keyClick(Qt.Key_Space)
            tryCompare(model, "mapColouring", "speed")
            verify(!toggle.checked)
            keyClick(Qt.Key_Space)
            tryCompare(model, "mapColouring", "delta")

            // No comparison: by speed, the switch off and greyed.
            var combo = part(page, "comparisonCombo")
            oKiro.chooseInCombo(testCase, combo, 0)
            compare(model.hasComparison, false)
            compare(toggle.enabled, false)
            compare(toggle.checked, false)
            compare(part(page, "speedScale").visible, true)
            tryVerify(function () { return slowBlue() > 20 }, 5000, "the path by speed")
            oKiro.chooseInCombo(testCase, combo, 1)
            verify(model.hasComparison)
            compare(toggle.enabled, true)
            compare(toggle.checked, true)
            compare(part(page, "deltaScale").visible, true)
        }

        // ---- the channels and the picture's title ----

        // The log's own channels by the names the log carries, in the
        // chooser, the plot's title and the read-out.
        function test_customChannelNames() {
            var log = storeLog("свои каналы.olog", { seconds: 300, rate: 10, pitLap: -1, sensorChannels: 33 })
            var laps = openLaps(log.path)
            var page = openAnalysisOf(laps, 1)
            var model = part(page, "analysisModel")
            var combo = part(page, "channelCombo")
            var listed = []
            for (var i = 0; i < combo.count; ++i)
                listed.push(combo.textAt(i))
            compare(listed, Array.from(model.channelNames))
            var own = listed.filter(function (name) { return /^Датчик [12]\b/.test(name) })
            compare(own.length, 2, listed.join("|"))
            verify(!listed.some(function (name) { return /Custom/.test(name) }), listed.join("|"))
            var second = listed.indexOf(own[1])
            oKiro.chooseInCombo(testCase, combo, second)
            compare(page.channelIndex, second)
            compare(combo.currentText, own[1])
            compare(findChild(part(page, "channelBox"), "plotTitle").text, own[1])
            compare(model.channelName, "Датчик 2")
        }

        // The picture carries a title line over the map and the plots: the
        // log's name as it is spelled, the lap and its time, the lap it is
        // compared with and its time, and the log's date.
        function test_pictureTitle() {
            var laps = openDemoLaps()
            var page = openAnalysisOf(laps, 1)
            var model = part(page, "analysisModel")
            var title = part(page, "pictureTitle")
            var comparison = page.comparisonIndex
            verify(comparison >= 0)
            var months = { Jan: 1, Feb: 2, Mar: 3, Apr: 4, May: 5, Jun: 6, Jul: 7, Aug: 8, Sep: 9, Oct: 10, Nov: 11, Dec: 12 }
            var finish = laps.lapsList[1].finishDate.split(" ")
            var date = finish[0] + "." + ("0" + months[finish[1]]).slice(-2) + ".20" + finish[2]
            compare(title.text, ["сессия.olog", "Круг 2 " + lapTimeText(laps.lapsList[1].lapTimeMsecs),
                                 "сравнение: Круг " + (comparison + 1) + " " + lapTimeText(laps.lapsList[comparison].lapTimeMsecs),
                                 date].join("  ·  "))
            compare(title.font.capitalization, Font.MixedCase)
            // Another comparison, none: the title follows.
            var combo = part(page, "comparisonCombo")
            oKiro.chooseInCombo(testCase, combo, 0)
            compare(title.text, ["сессия.olog", "Круг 2 " + lapTimeText(laps.lapsList[1].lapTimeMsecs), date].join("  ·  "))
            oKiro.chooseInCombo(testCase, combo, combo.count - 1)

            // In the picture, drawn: the PNG is the picture area, title
            // and all.
            var area = part(page, "pictureArea")
            verify(oKiro.boxWithin(oKiro.sceneBox(title), oKiro.sceneBox(area)))
            waitForRendering(page)
            verify(oKiro.textInk(testCase, title) > 20, "the title is drawn")
            var folder = harness.makeFolder("картинка с заголовком")
            var dialog = part(page, "imageDialog")
            mouseClick(part(page, "saveImageBtn"))
            dialog.accept(fileUrl(folder + "/круг"))
            tryVerify(function () { return harness.fileNames(folder).length > 0 }, 10000)
            var bytes = new Uint8Array(harness.readFile(folder + "/круг.png"))
            var view = new DataView(bytes.buffer)
            verify(Math.abs(view.getUint32(16) - area.width) <= 1, view.getUint32(16) + " wide")
            verify(Math.abs(view.getUint32(20) - area.height) <= 1, view.getUint32(20) + " high")
            var info = null
            tryVerify(function () { info = findChild(oKiro, "infoDialog"); return info !== null }, 5000)
            mouseClick(findChild(info, "okButton"))
            tryVerify(function () { return findChild(oKiro, "infoDialog") === null }, 5000)
        }

        // ---- a lap that cannot be drawn ----

        // A lap broken off by the pit stop shows its track and speed as far
        // as it was driven, marked as not full, with nothing to compare and
        // no sectors; its cursor moves by keys, nothing is cut or lies over
        // another part at any size, and the laps page stays usable beneath.
        function test_brokenLapShowsItsTrack_data() {
            return [
                { tag: "900x562", size: [900, 562], mobile: false },
                { tag: "560x350", size: [560, 350], mobile: false },
                { tag: "phone 2340x1080", size: [2340, 1080], mobile: true }
            ]
        }
        function test_brokenLapShowsItsTrack(data) {
            oKiro.setUp(data.size[0], data.size[1], data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            var log = storeLog("с остановкой.olog", { seconds: 900, rate: 10, pitLap: 2 })
            var laps = openLaps(log.path)
            var broken = -1
            for (var i = 0; i < laps.lapsList.length; ++i) {
                if (!laps.lapsList[i].isLapValid)
                    broken = i
            }
            verify(broken >= 0)
            var page = openAnalysisOf(laps, broken)
            var model = part(page, "analysisModel")
            compare(part(page, "problemLbl").visible, false)
            compare(part(page, "pageArea").visible, true)
            var mark = part(page, "brokenLapLbl")
            verify(mark.visible)
            compare(mark.text, "Круг не завершён")
            verify(/^Круг \d+ \(не завершён\)/.test(part(page, "pictureTitle").text.split("  ·  ")[1]),
                   part(page, "pictureTitle").text)
            // Its track and speed as driven.
            var map = part(page, "map")
            var speed = part(page, "speedBox").plot
            tryVerify(function () { return map.hasPath && speed.pointsDrawn > 0 }, 5000)
            verify(model.lapLength > 100)
            compare(part(page, "readoutLapTime").text, "—")
            // Nothing to compare, no sectors to share its time out.
            for (var name of ["comparisonCombo", "deltaBox", "sectorTable", "sectorSpin", "mapColouringSwitch",
                              "readoutDelta"])
                compare(part(page, name).visible, false, name)
            compare(page.sectorTimesMs, [])
            compare(model.sectorBoundaries, [])
            verify(isNaN(page.deltaSeconds))
            waitForRendering(page)
            oKiro.saveGrab(testCase, "lap-analysis-broken-" + data.tag.replace(/ /g, "-"))
            compare(oKiro.cutTexts(page.backgroundItem), [])
            compare(oKiro.smallTexts(page.backgroundItem), [], "under " + AppStyle.smallestTextSize + " px")
            for (var shown of ["brokenLapLbl", "pictureTitle", "map", "mapLegend", "readout", "speedBox", "channelBox"])
                compare(overlapsOnPage(part(page, shown)), [], shown)

            verify(oKiro.tabTo(testCase, speed), "Tab reaches the speed plot")
            keyClick(Qt.Key_Right, Qt.ShiftModifier)
            tryVerify(function () { return page.cursorDistance > 0 })
            verify(page.cursorTimeMs > 0)

            keyClick(Qt.Key_Escape)
            tryVerify(function () { return analysisPage() === null }, 5000)
            var next = openAnalysisOf(laps, broken + 1)
            compare(next.lapIndex, broken + 1)
            compare(part(next, "problemLbl").visible, false)
            compare(part(next, "brokenLapLbl").visible, false)
            verify(part(next, "sectorTable").visible)
        }

        // A laps page opened on another log since (and closed): the
        // analysis searches its own log again before it opens.
        function test_anotherSearchSince() {
            var first = openDemoLaps(0)
            var firstLaps = first.lapsList
            var second = openDemoLaps(2)
            verify(second.lapsList.length !== firstLaps.length || second.lapsList[1].lapTimeMsecs !== firstLaps[1].lapTimeMsecs)
            second.destroyBasicDialog()
            tryVerify(function () { return lapsPages[1].gone }, 5000)
            var page = openAnalysisOf(first, 1)
            compare(page.lapIndex, 1)
            compare(sum(page.sectorTimesMs), firstLaps[1].lapTimeMsecs)
        }
    }
}
