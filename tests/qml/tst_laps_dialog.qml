import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The laps page's left half and its texts: the lap search run once the
// loading view is on screen, the rows of the laps, the best lap and the
// log's start line, and what the page shows for a log it cannot read or
// without laps.
HarnessWindow {
    id: oKiro

    LapsDialogCase {
        id: testCase
        name: "LapsDialog"
        window: oKiro

        readonly property string trackLine: "Lat: 55.6991005\nLon: 37.5999985\nCourse: 90.00"
        readonly property string noListText: "\n\nСписок кругов не доступен"

        // "m:ss.zzz" and "+s.zzz" worked out in whole numbers.
        function pad(value, width) {
            var text = String(value)
            while (text.length < width)
                text = "0" + text
            return text
        }
        function plusSeconds(ms) {
            return "+" + Math.floor(ms / 1000) + "." + pad(ms % 1000, 3)
        }
        function background(row) {
            return findChild(row, "lapBackground")
        }
        function sameColour(actual, expected) {
            return Qt.colorEqual(actual, expected)
        }
        function rowTexts(row) {
            return ["lapNum", "lapResult", "lapDateTime", "bestlap"].map(function (name) {
                var label = findChild(row, name)
                return label.visible ? label.text : null
            })
        }

        // An hour at 50 Hz with a pit stop: the page shows its loading view
        // before the search; then the laps in the order of the file, the
        // best one green and centred, the slower ones with their difference
        // to the millisecond, the broken-off lap half high and grey.
        function test_hourLogWithPitStop() {
            var log = storeLog("заезд #1.olog", { seconds: 3600, rate: 50 })
            var frames = { loading: 0 }
            var page = null
            var noteFrame = function () {
                if (page && page.opacity === 1 && page.isLoading && page.logInfo === undefined
                        && findChild(page, "loadingView").visible)
                    frames.loading += 1
            }
            oKiro.Window.window.frameSwapped.connect(noteFrame)
            page = oKiro.openDialog(lapsUrl, { logFilePath: log.path, isExternalFile: false })
            noteLapsPage(page)
            compare(page.isLoading, true)
            compare(page.logInfo, undefined)
            waitAnalysed(page)
            oKiro.Window.window.frameSwapped.disconnect(noteFrame)
            verify(frames.loading > 0, "no frame showed the loading view before the search")
            compare(findChild(page, "loadingView").visible, false)

            var found = oKiroKernel.findLapsInLog(log.path)
            var laps = found.lapsList
            var best = found.bestLapMsec
            verify(laps.length > 40)
            compare(page.lapsCount, laps.length)
            compare(findChild(page, "headerTitleText").text, "заезд #1.olog")
            compare(findChild(page, "headerIconImage").source, Qt.resolvedUrl("qrc:/OKIRO/images/icons/lap_white.svg"))
            compare(findChild(page, "fileDataLbl").text, "Частота: 50Гц\nВерсия: 3\nКол-во кругов: " + laps.length)

            // The rows in the order of the file.
            var model = lapsPart(page, "workingModel")
            compare(model.count, laps.length)
            var bestIndex = -1, brokenIndex = -1, slowIndex = -1
            for (var i = 0; i < laps.length; ++i) {
                compare(model.get(i).lapId, i + 1)
                compare(model.get(i).lapTimeMsecs, laps[i].lapTimeMsecs)
                if (!laps[i].isLapValid)
                    brokenIndex = i
                else if (laps[i].lapTimeMsecs === best)
                    bestIndex = i
                else if (slowIndex < 0 || laps[i].lapTimeMsecs > laps[slowIndex].lapTimeMsecs)
                    slowIndex = i
            }
            verify(brokenIndex >= 0, "the pit stop broke no lap off")
            verify(bestIndex > 0 && slowIndex >= 0)
            var bestLap = laps[bestIndex]
            compare(page.bestLapNum, bestIndex)
            compare(lapsPart(page, "bestLapLbl").text,
                    found.bestLapString + "\n\nВремя финиша\n" + bestLap.finishTime + "\n" + bestLap.finishDate)
            compare(lapsPart(page, "startLineLbl").text, trackLine)

            // Centred on the best lap, which has rows enough on both sides.
            var list = lapsPart(page, "listOfLaps")
            var R = AppStyle.basicRowHeight
            var row = list.itemAtIndex(bestIndex)
            verify(row !== null)
            verify(row.y - list.originY > list.height / 2 && list.contentHeight - (row.y - list.originY) > list.height / 2)
            verify(Math.abs(row.y + row.height / 2 - list.contentY - list.height / 2) <= 1,
                   "row centre " + (row.y + row.height / 2 - list.contentY) + " of " + list.height)
            compare(list.cacheBuffer, Math.trunc(R * 20))
            compare(list.width, page.backgroundItem.width / 2)

            var rows = [
                { index: bestIndex, height: R * 0.75, colour: "#d1f0d1",
                  texts: [String(bestIndex + 1), bestLap.lapTimeString,
                          "финиш: " + bestLap.finishTime + " (" + bestLap.finishDate + ")", "Лучший круг"] },
                { index: slowIndex, height: R * 0.75, colour: "#F4F5F7",
                  texts: [String(slowIndex + 1), laps[slowIndex].lapTimeString,
                          "финиш: " + laps[slowIndex].finishTime + " (" + laps[slowIndex].finishDate + ")",
                          plusSeconds(laps[slowIndex].lapTimeMsecs - best)] },
                { index: brokenIndex, height: R / 2, colour: "#d7d8db",
                  texts: [String(brokenIndex + 1), "Не полный круг", null, null] }
            ]
            rows.forEach(function (expected) {
                var item = rowItem(page, expected.index)
                compare(item.height, expected.height)
                compare(item.width, list.width)
                verify(sameColour(background(item).color, expected.colour), expected.colour)
                compare(rowTexts(item), expected.texts)
                compare(findChild(item, "lapResult").height, expected.index === brokenIndex ? item.height : item.height * 2 / 3)
            })
            verify(plusSeconds(laps[slowIndex].lapTimeMsecs - best) !== "+0.000")

            // Pressed white until released; a click makes the row current.
            var pressed = rowItem(page, bestIndex)
            mousePress(pressed)
            tryVerify(function () { return sameColour(background(pressed).color, "white") })
            mouseRelease(pressed)
            tryVerify(function () { return sameColour(background(pressed).color, "#d1f0d1") })
            compare(list.currentIndex, bestIndex)

            compare(sideBarState(page), {
                startLineLbl: trackLine, bestLapLbl: page.bestLapString, convertLogBtn: true, deleteBtn: true,
                exportStartBtn: true, applyStartBtn: true, exportBestLaptBtn: true, applyBestLapBtn: true
            })
        }

        // How the page words a search's answer (maps as the kernel gives
        // them): every lap with the best time is green, the last of them
        // decides the centre and the finish shown; a lap without a best time
        // to differ from shows no difference; all broken off leaves the best
        // lap's actions off; the start line with 7 and 2 decimals of the
        // single-precision values.
        function test_wording_data() {
            var lap = function (ms, finish) {
                return { isLapValid: true, lapTimeMsecs: ms, finishTime: finish, finishDate: "05 Mar 24",
                         lapTimeString: Math.floor(ms / 60000) + ":" + pad(Math.floor(ms / 1000) % 60, 2) + "." + pad(ms % 1000, 3) }
            }
            var broken = { isLapValid: false, lapTimeMsecs: 0, finishTime: "", finishDate: "", lapTimeString: "" }
            var six = [lap(62000, "10:01:02"), lap(60500, "10:02:03"), lap(61734, "10:03:05"),
                       lap(63000, "10:04:08"), lap(60500, "10:05:09"), lap(62500, "10:06:11")]
            var map = function (laps, extra) {
                var m = { version: 3, fileName: "x.olog", logRate: 25, lapsCount: laps.length, lapsList: laps,
                          bestLapString: "1:00.500", startPointLat: Math.fround(55.7558),
                          startPointLon: Math.fround(37.5), startPointCourse: Math.fround(123.4) }
                for (var key in extra)
                    m[key] = extra[key]
                return m
            }
            return [
                { tag: "equal best laps 2 and 5", map: map(six, { bestLapMsec: 60500 }),
                  best: [1, 4], bestNum: 4,
                  diffs: ["+1.500", "", "+1.234", "+2.500", "", "+2.000"],
                  bestText: "1:00.500\n\nВремя финиша\n10:05:09\n05 Mar 24", lapActions: true },
                { tag: "no best lap time", map: map(six, {}),
                  best: [], bestNum: 0, diffs: ["", "", "", "", "", ""],
                  bestText: "1:00.500\n\nВремя финиша\n10:01:02\n05 Mar 24", lapActions: false },
                { tag: "all laps broken off", map: map([broken, broken], { bestLapString: "" }),
                  best: [], bestNum: 0, diffs: ["", ""],
                  bestText: "\n\nВремя финиша\n\n", lapActions: false }
            ]
        }
        function test_wording(data) {
            var log = storeLog("wording.olog", { seconds: 300, rate: 10 })
            var page = openLaps(log.path)
            page.showAnalysis(data.map)
            var model = lapsPart(page, "workingModel")
            compare(model.count, data.map.lapsList.length)
            var best = [], diffs = []
            for (var i = 0; i < model.count; ++i) {
                var item = rowItem(page, i)
                var texts = rowTexts(item)
                if (model.get(i).isBestLap) {
                    best.push(i)
                    compare(texts[3], "Лучший круг")
                    verify(sameColour(background(item).color, "#d1f0d1"))
                } else if (model.get(i).isLapValid) {
                    compare(texts[3], model.get(i).diffString)
                    verify(sameColour(background(item).color, "#F4F5F7"))
                } else {
                    compare(texts, [String(i + 1), "Не полный круг", null, null])
                    verify(sameColour(background(item).color, "#d7d8db"))
                }
                diffs.push(model.get(i).isBestLap ? "" : model.get(i).diffString)
            }
            compare(best, data.best)
            compare(diffs, data.diffs)
            compare(page.bestLapNum, data.bestNum)
            compare(lapsPart(page, "bestLapLbl").text, data.bestText)
            compare(lapsPart(page, "startLineLbl").text, "Lat: 55.7557983\nLon: 37.5000000\nCourse: 123.40")
            compare(lapsPart(page, "exportBestLaptBtn").enabled, data.lapActions)
            compare(lapsPart(page, "applyBestLapBtn").enabled, data.lapActions)
            compare(lapsPart(page, "exportStartBtn").enabled, true)
        }

        // A file the kernel cannot read: its own message, then "Ошибка";
        // the page stays with no title, no list, no reason and an empty
        // information block, and nothing to take from the log.
        function test_unreadableFile_data() {
            return [
                { tag: "no file", bytes: null, message: "Похоже файл не найден" },
                { tag: "not a log", bytes: [1, 2, 3, 4, 5, 6, 7, 8], message: "Похоже файл поврежден" }
            ]
        }
        function test_unreadableFile(data) {
            var path = harness.makeFolder("unreadable") + "/broken.olog"
            if (data.bytes !== null)
                verify(harness.writeFile(path, bytes(data.bytes)))
            var page = openLaps(path, true)
            compare(infoMessages, [data.message])
            var shown = popup()
            compare([shown.dialogTitle, shown.dialogText, shown.isCancelBtnVisible], ["Ошибка", "Не могу открыть файл, ошибка!", false])
            compare(findChild(page, "headerTitleText").text, "")
            compare(lapsPart(page, "workingModel").count, 0)
            compare(lapsPart(page, "lapsErrorLbl").visible, false)
            compare(findChild(page, "fileDataLbl").text, "")
            compare(sideBarState(page), {
                startLineLbl: "", bestLapLbl: "", convertLogBtn: true, deleteBtn: false,
                exportStartBtn: false, applyStartBtn: false, exportBestLaptBtn: false, applyBestLapBtn: false
            })
            answer("okBtn")
            compare(page.isClosing, false)
        }

        // A log without a lap list: the reason over the list's area, the
        // rate and version with no laps; the log itself can still be
        // exported and deleted.
        function test_noLapList_data() {
            return [
                { tag: "no start line anywhere", options: { seconds: 300, rate: 10, olderHeader: true },
                  reason: "Некорректные координаты\nстартовой линии!", info: "Частота: 10Гц\nВерсия: 0\nКол-во кругов: 0" },
                { tag: "the line never crossed", options: { seconds: 3, rate: 25 },
                  reason: "Круги не найдены", info: "Частота: 25Гц\nВерсия: 3\nКол-во кругов: 0" }
            ]
        }
        function test_noLapList(data) {
            var log = storeLog("no laps.olog", data.options)
            var page = openLaps(log.path)
            var label = lapsPart(page, "lapsErrorLbl")
            compare(label.visible, true)
            compare(label.text, data.reason + noListText)
            compare(label.horizontalAlignment, Text.AlignHCenter)
            var list = lapsPart(page, "listOfLaps")
            var centre = label.mapToItem(list, label.width / 2, label.height / 2)
            compare([Math.round(centre.x), Math.round(centre.y)], [Math.round(list.width / 2), Math.round(list.height / 2)])
            compare(lapsPart(page, "workingModel").count, 0)
            compare(page.lapsCount, 0)
            compare(findChild(page, "fileDataLbl").text, data.info)
            compare(sideBarState(page), {
                startLineLbl: "", bestLapLbl: "", convertLogBtn: true, deleteBtn: true,
                exportStartBtn: false, applyStartBtn: false, exportBestLaptBtn: false, applyBestLapBtn: false
            })
            compare(infoMessages, [])
        }

        // A log of the older layout is timed on the settings' start line:
        // its laps are listed, its own start line reads as zeros and cannot
        // be taken anywhere, its best lap can.
        function test_olderLogOnTheSettingsStartLine() {
            var log = storeLog("older.olog", { seconds: 900, rate: 10, olderHeader: true })
            setDashStartLine(log.line.startPointLat, log.line.startPointLon, log.line.startPointCourse)
            var page = openLaps(log.path)
            verify(lapsPart(page, "workingModel").count > 5)
            compare(page.lapsErrorString, "")
            compare(findChild(page, "fileDataLbl").text, "Частота: 10Гц\nВерсия: 0\nКол-во кругов: " + page.lapsCount)
            compare(sideBarState(page), {
                startLineLbl: "Lat: 0.0000000\nLon: 0.0000000\nCourse: 0.00", bestLapLbl: page.bestLapString,
                convertLogBtn: true, deleteBtn: true,
                exportStartBtn: false, applyStartBtn: false, exportBestLaptBtn: true, applyBestLapBtn: true
            })
            verify(page.bestLapString.indexOf("\n\nВремя финиша\n") > 0)
        }

        // A lap's row shows a press and opens nothing: it is no Tab stop,
        // while the side bar's controls are.
        function test_lapRowsAreNoTabStops() {
            var page = openLaps(storeLog("keys.olog", { seconds: 300, rate: 10 }).path)
            verify(lapsPart(page, "workingModel").count > 1)
            rowItem(page, 0)
            var stops = oKiro.tabStopsOnTop()
            compare(stops.filter(function (stop) { return stop.objectName === "lBtn" }), [])
            var reached = ["formatCombo", "convertLogBtn", "deleteBtn", "exportStartBtn", "applyStartBtn",
                           "exportBestLaptBtn", "applyBestLapBtn"].filter(function (name) {
                var control = lapsPart(page, name)
                return control.visible && control.enabled && oKiro.keyboardFence.reachesPointer(control)
            })
            verify(reached.indexOf("convertLogBtn") >= 0, reached)
            reached.forEach(function (name) {
                verify(stops.indexOf(lapsPart(page, name)) >= 0, name + " is a stop")
            })
        }

        // The texts a page shows, with their items: every Text under `item`
        // that is on show.
        function shownTexts(item, found) {
            found = found || []
            if (!item || !item.children)
                return found
            for (var child of Array.from(item.children)) {
                if (!child.visible)
                    continue
                if (child.fontInfo !== undefined && child.text !== undefined && String(child.text) !== "")
                    found.push(child)
                shownTexts(child, found)
            }
            return found
        }

        // In small windows no text of the page is drawn smaller than the
        // window's smallest text, the laps' finish lines and the header's
        // lines about the log too, and they still fit: each finish line in
        // its row, left of the difference, the header's lines in the header.
        function test_readableTexts_data() {
            return [
                { tag: "800 x 600", size: [800, 600] },
                { tag: "960 x 600", size: [960, 600] },
                { tag: "800 x 600 screen", size: [560, 303] }
            ]
        }
        function test_readableTexts(data) {
            oKiro.setUp(data.size[0], data.size[1], false)
            tryCompare(oKiro, "sizeApplied", true)
            var log = storeLog("заезд.olog", { seconds: 1200, rate: 10 })
            var page = openLaps(log.path)
            var small = shownTexts(page).filter(function (text) {
                return text.fontInfo.pixelSize < AppStyle.smallestTextSize
            }).map(function (text) {
                return text.objectName + " \"" + text.text + "\" at " + text.fontInfo.pixelSize + " px"
            })
            compare(small, [], "under " + AppStyle.smallestTextSize + " px")
            var header = lapsPart(page, "fileDataLbl")
            verify(header.contentHeight <= header.height, "the header's lines: " + header.contentHeight
                   + " high in " + header.height)
            var row = rowItem(page, 1)
            var finish = findChild(row, "lapDateTime")
            var difference = findChild(row, "bestlap")
            verify(finish.visible && difference.visible)
            verify(finish.x + finish.contentWidth <= difference.x, "the finish line runs under the difference")
            verify(finish.y + finish.height <= findChild(row, "lapBackground").height + 0.5)
            // Both centred in their boxes: the finish line's letters under
            // the lap time's.
            var time = findChild(row, "lapResult")
            verify(finish.y + (finish.height - finish.contentHeight) / 2
                   >= time.y + (time.height + time.contentHeight) / 2 - 0.5 * finish.contentHeight,
                   "the finish line over the lap time")
        }

        // Pictures: the desktop, a small screen and a phone.
        function test_pictures_data() {
            return [
                { tag: "desktop", size: [1280, 800], mobile: false, name: "laps-dialog" },
                { tag: "small screen", size: [672, 420], mobile: false, name: "laps-dialog-small" },
                { tag: "phone", size: [2340, 1080], mobile: true, name: "laps-dialog-phone" }
            ]
        }
        function test_pictures(data) {
            oKiro.setUp(data.size[0], data.size[1], data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            var log = storeLog("заезд.olog", { seconds: 1200, rate: 10 })
            var page = openLaps(log.path)
            // The offline link's toast would cover the header.
            oKiro.popUpMessage.visible = false
            var side = lapsPart(page, "sideBar")
            var area = lapsPart(page, "sideBarArea")
            compare(area.contentHeight, lapsPart(page, "exportGroup").height * 3 + lapsPart(page, "lapAnalysisGroup").height
                                        + 5 * side.topPadding)
            // The buttons stand inside their groups.
            ;["convertLogBtn", "deleteBtn", "exportStartBtn", "applyStartBtn", "exportBestLaptBtn", "applyBestLapBtn",
              "lapAnalysisButton"]
                    .forEach(function (name) {
                        var button = lapsPart(page, name)
                        var group = lapsPart(page, name === "lapAnalysisButton" ? "lapAnalysisGroup"
                                                   : name.indexOf("Start") > 0 ? "startLineGroup"
                                                   : name.indexOf("Best") > 0 ? "bestLapGroup" : "exportGroup")
                        var at = button.mapToItem(group, 0, 0)
                        verify(at.x >= 0 && at.y >= 0 && at.x + button.width <= group.width
                               && at.y + button.height <= group.height, name)
                    })
            // The buttons' colours have faded in.
            ;["convertLogBtn", "exportStartBtn", "exportBestLaptBtn"].forEach(function (name) {
                var button = lapsPart(page, name)
                tryVerify(function () { return sameColour(findChild(button, "buttonBackground").color, button.color) })
            })
            oKiro.saveGrab(testCase, data.name)
            if (data.mobile) {
                area.contentY = area.contentHeight - area.height
                oKiro.saveGrab(testCase, data.name + "-scrolled")
            }
            oKiro.popUpMessage.visible = true
        }

        // The log's name stays within the title's own room, left of the
        // header's figures about the log, in two lines at most; a name too
        // long for them ends in an ellipsis. The figures stay whole, each
        // line within their box, at every window size.
        function test_longNameWithinTitle_data() {
            // 51 letters, without a blank to break the line at; 51
            // characters with blanks; 100 letters, more than two lines hold.
            var solid = "ТренировкаНаКольцеУтромПослеДождяПервыйЗаездСКамерой".slice(0, 51)
            var longer = (solid + "ВтораяСессияВечеромПослеЗаменыШинИРегулировкиПодвески").slice(0, 100)
            var spaced = "Тренировка на кольце утром после дождя первый заезд"
            var rows = []
            ;[{ tag: "900 x 562", size: [900, 562], mobile: false },
              { tag: "672 x 420", size: [672, 420], mobile: false },
              { tag: "560 x 350", size: [560, 350], mobile: false },
              { tag: "phone", size: [2340, 1080], mobile: true }].forEach(function (screen) {
                rows.push({ tag: screen.tag + ", 51 letters", screen: screen, name: solid, picture: "51" })
                rows.push({ tag: screen.tag + ", 100 letters", screen: screen, name: longer, picture: "100", cut: true })
                rows.push({ tag: screen.tag + ", 51 characters with blanks", screen: screen, name: spaced })
                rows.push({ tag: screen.tag + ", short", screen: screen, name: "заезд" })
            })
            return rows
        }
        function test_longNameWithinTitle(data) {
            oKiro.setUp(data.screen.size[0], data.screen.size[1], data.screen.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            var fileName = data.name + ".olog"
            var page = openLaps(storeLog(fileName, { seconds: 300, rate: 10 }).path)
            // The offline link's toast would cover the header.
            oKiro.popUpMessage.visible = false
            var title = lapsPart(page, "headerTitleText")
            var figures = lapsPart(page, "fileDataLbl")
            compare(title.text, fileName)
            // The log's name is drawn as it is spelled, not in capitals.
            compare(title.font.capitalization, Font.MixedCase)
            verify(figures.text.indexOf("Кол-во кругов: ") > 0)

            // The title's box ends left of the figures' box, and its letters
            // within it.
            var titleBox = title.mapToItem(null, 0, 0, title.width, title.height)
            var figuresBox = figures.mapToItem(null, 0, 0, figures.width, figures.height)
            verify(titleBox.x + titleBox.width <= figuresBox.x + 0.5,
                   "the title's box to " + (titleBox.x + titleBox.width) + ", the figures' from " + figuresBox.x)
            verify(title.contentWidth <= title.width + 0.5, title.contentWidth + " wide in " + title.width)
            verify(title.lineCount <= 2, title.lineCount + " lines")
            verify(title.contentHeight <= title.height + 0.5, title.contentHeight + " high in " + title.height)
            // Cut only where the name needs more than two lines of the room,
            // and then with an ellipsis.
            titleMetrics.font = title.font
            titleMetrics.text = fileName
            if (titleMetrics.advanceWidth > 2 * title.width)
                verify(title.truncated, "a name of " + titleMetrics.advanceWidth + " in two lines of "
                       + title.width + " without an ellipsis")
            else if (titleMetrics.advanceWidth < title.width)
                verify(!title.truncated)
            if (data.cut)
                verify(title.truncated)

            // The figures whole, and none of the bar's texts cut.
            verify(figures.contentWidth <= figures.width + 0.5, figures.contentWidth + " wide in " + figures.width)
            verify(figures.contentHeight <= figures.height + 0.5, figures.contentHeight + " high in " + figures.height)
            verify(figuresBox.x + figuresBox.width <= page.header.mapToItem(null, 0, 0).x + page.header.width + 0.5)
            compare(oKiro.cutTexts(page.header), [])
            compare(oKiro.smallTexts(page.header), [])
            if (data.picture)
                oKiro.saveGrab(testCase, "laps-dialog-name-" + data.picture + "-" + data.screen.size.join("x"),
                               page.header)
            oKiro.popUpMessage.visible = true
        }
    }

    TextMetrics { id: titleMetrics }
}
