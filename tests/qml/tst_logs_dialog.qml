import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The log files dialog and the dash: what it asks of the fake dash and
// when, the dash's files as tiles, the download name prompt, deleting the
// dash's files, the ways the dialog closes, and how it looks.
HarnessWindow {
    id: oKiro


    LogsDialogCase {
        id: testCase
        name: "LogsDialog"
        window: oKiro

        function fontLineHeight(text) {
            var metrics = Qt.createQmlObject("import QtQuick 2.15; FontMetrics {}", testCase)
            metrics.font = text.font
            var height = metrics.height
            metrics.destroy()
            return height
        }

        function tileTexts(tile) {
            return ["fileNum", "filePercent", "fileStartDate", "fileEndDate"].map(function (name) {
                return findChild(tile, name).text
            })
        }

        // ---- asking the dash ----

        function test_openedOfflineAsksOnceTheDashIsThere_data() {
            return [
                { tag: "active", active: true },
                { tag: "in the background", active: false }
            ]
        }
        function test_openedOfflineAsksOnceTheDashIsThere(data) {
            goOffline()
            open()
            compare(oKiro.isLogDialogOn, true)
            compare(part("lbl2").text, "не подключен")
            compare(part("lbl2").color, Qt.color("blue"))
            verify(part("remoteBusy").visible)
            verify(part("remoteBusy").running)
            compare(part("removeButton").enabled, false)
            compare(oKiro.timerGetLogFilesList.running, false)

            oKiro.isApplicationActive = data.active
            var onlineAt = 0
            var noteOnline = function () {
                if (oKiroKernel.oKiroStatus === 1 && onlineAt === 0)
                    onlineAt = Date.now()
            }
            oKiroKernel.oKiroStatusChangedSignal.connect(noteOnline)
            device = harness.startDevice("dash")
            device.takeImageOf(oKiroKernel)
            device.setLogList(bytes(marchList))
            harness.redial(oKiroKernel)
            tryCompare(oKiroKernel, "oKiroStatus", 1, 10000)
            oKiroKernel.oKiroStatusChangedSignal.disconnect(noteOnline)
            compare(dialog.isOnline, true)
            compare(part("lbl2").text, "логирование приостановлено,\nпока открыто это окно")
            compare(part("lbl2").color, Qt.color("#c60000"))

            if (!data.active) {
                compare(oKiro.timerGetLogFilesList.running, false)
                verify(oKiro.settleLink(testCase, device, 1500))
                compare(received(OkiroEnums.GetLogFilesList), 0)
                compare(part("oKiroFileListModel").count, 0)
                verify(part("remoteBusy").visible)
                return
            }
            tryVerify(function () { return received(OkiroEnums.GetLogFilesList) > 0 }, 10000)
            verify(Date.now() - onlineAt >= 1000, "asked after " + (Date.now() - onlineAt) + " ms")
            compare(received(OkiroEnums.GetLogFilesList, 1), 1)
            tryCompare(part("oKiroFileListModel"), "count", 2)
            compare(tileTexts(remoteTile(0)), ["1", "50%", "05 Mar", "14:02 - 14:40"])
            compare(tileTexts(remoteTile(1)), ["2", "0%", "05 Mar", "14:02 - 14:40"])
            compare(findChild(remoteTile(0), "fileStartDate").font.capitalization, Font.AllUppercase)
            compare(part("remoteBusy").visible, false)
            compare(part("removeButton").enabled, true)
            verify(oKiro.settleLink(testCase, device))
            compare(received(OkiroEnums.GetLogFilesList), 1)

            // A file without data: the toast, no prompt.
            var toasts = []
            var noteToast = function (text) { toasts.push(text) }
            oKiro.popUpMessage.popUp.connect(noteToast)
            mouseClick(remoteTile(1))
            oKiro.popUpMessage.popUp.disconnect(noteToast)
            verify(toasts.indexOf("Файл пуст") >= 0, toasts)
            compare(part("saveLogDialog").visible, false)
            // A file with data: the prompt, empty, with saving disabled.
            var field = openPrompt(0)
            compare(field.text, "")
            verify(field.activeFocus)
            compare(part("saveLogButton").enabled, false)
            compare(part("saveLogDialog").fileIdd, 0)
        }

        // A dash without files answers with an empty list: the row says so,
        // where a list still on its way keeps the busy indicator turning.
        function test_emptyListShowsAsEmpty() {
            connectDash([])
            // Looked at as the dialog is made: it asks the dash at once, and
            // on a busy machine the answer may come before the fade-in ends.
            dialog = oKiro.openDialog(testCase.dialogUrl)
            verify(part("remoteBusy").visible)
            compare(part("remoteEmptyNote").visible, false)
            tryVerify(function () { return part("remoteEmptyNote").visible }, 10000)
            compare(part("remoteEmptyNote").text, "на oKiro нет логов")
            compare(part("remoteBusy").visible, false)
            compare(part("removeButton").enabled, false)
            compare(received(OkiroEnums.GetLogFilesList, 1), 1)
        }

        // A list the kernel still holds from an earlier opening is not shown:
        // the row waits for the dash's answer to this opening.
        function test_listOfAnEarlierOpeningIsNotShown() {
            openOnDash(marchList)
            dialog.destroy()
            dialog = null
            tryVerify(function () { return received(OkiroEnums.GetLogFilesList, 0) === 1 }, 5000)
            compare(oKiroKernel.logsFilesList.length, 2)
            device.setLogList(bytes(listEntry(9, 1709647320, 1709649600)))
            dialog = oKiro.openDialog(testCase.dialogUrl)
            compare(part("oKiroFileListModel").count, 0)
            verify(part("remoteBusy").visible)
            tryCompare(part("oKiroFileListModel"), "count", 1, 5000)
            compare(tileTexts(remoteTile(0))[1], "9%")
            compare(received(OkiroEnums.GetLogFilesList, 1), 2)
        }

        function test_tileTexts_data() {
            var march5 = 1709596800
            return [
                { tag: "one day", entry: listEntry(1, march5 + 50520, march5 + 52800),
                  texts: ["1", "1%", "05 Mar", "14:02 - 14:40"] },
                { tag: "over midnight", entry: listEntry(77, march5 + 85800, march5 + 86400 + 600),
                  texts: ["1", "77%", "05 Mar 23:50", "06 Mar 00:10"] },
                { tag: "dash clock never set", entry: listEntry(12, 1498851807, 1498851900),
                  texts: ["1", "12%", "", " - "] },
                { tag: "percent as the dash sends it", entry: listEntry(255, march5, march5 + 60),
                  texts: ["1", "255%", "05 Mar", "00:00 - 00:01"] }
            ]
        }
        function test_tileTexts(data) {
            openOnDash(data.entry)
            compare(tileTexts(remoteTile(0)), data.texts)
            compare(part("oKiroFileListModel").get(0).idd, 0)
        }

        // ---- the name prompt ----

        function test_nameCheck_data() {
            var taken = { color: "red", enabled: false, label: "taken" }
            var badCharacter = { color: "red", enabled: false,
                                 label: "Имя файла не может содержать символы / \\ : и управляющие символы" }
            return [
                { tag: "stored name", text: "run1", expected: taken },
                { tag: "stored name with blanks", text: " run1 ", expected: taken },
                { tag: "stored name in capitals", text: "RUN1", expected: taken },
                { tag: "stored name with its extension", text: "run1.olog", expected: taken },
                { tag: "stored name with its extension in capitals", text: "Run1.OLOG", expected: taken },
                { tag: "stored name with another extension", text: "run1.csv",
                  expected: { color: "black", enabled: true, label: "" } },
                { tag: "other stored name", text: "Второй", expected: taken },
                { tag: "slash", text: "a/b", expected: badCharacter },
                { tag: "backslash", text: "a\\b", expected: badCharacter },
                { tag: "colon", text: "a:b", expected: badCharacter },
                { tag: "tab", text: "a\tb", expected: badCharacter },
                { tag: "blanks only", text: "   ", expected: { color: "red", enabled: false, label: "" } },
                { tag: "new name", text: "run2", expected: { color: "black", enabled: true, label: "" } }
            ]
        }
        function test_nameCheck(data) {
            storeLocalLog("Run1.olog", bytes([1]))
            storeLocalLog("второй.olog", bytes([2]))
            openOnDash(marchList)
            var field = openPrompt(0)
            var names = oKiroKernel.localLogsFilesList.map(function (file) { return file.name + ", " }).join("")
            // The names listed keep their spelling; the rest is in capitals.
            var label = data.expected.label === "taken"
                    ? "ФАЙЛ С ТАКИМ ИМЕНЕМ УЖЕ СУЩЕСТВУЕТ \r\n" + names + "\r\nВСЕГО ФАЙЛОВ: 2" : data.expected.label

            field.text = data.text
            compare(field.color, Qt.color(data.expected.color))
            compare(part("saveLogButton").enabled, data.expected.enabled)
            compare(part("errorTextLabel").text, label)
            compare(part("errorTextLabel").textFormat, Text.PlainText)
            // Drawn as written: the capitals are in the text, around the
            // names, which keep their spelling.
            compare(part("errorTextLabel").font.capitalization,
                    data.expected.label === "taken" ? Font.MixedCase : Font.AllUppercase)
            if (data.expected.enabled)
                return
            // Enter while saving is refused does nothing: the refusal stays
            // and the field keeps the keys.
            field.forceActiveFocus()
            keyClick(Qt.Key_Return)
            verify(part("saveLogDialog").visible)
            compare(field.text, data.text)
            compare(part("errorTextLabel").text, label)
            verify(field.activeFocus)
            keyClick(Qt.Key_X)
            compare(field.text, data.text + "x")
            verify(oKiro.settleLink(testCase, device))
            compare(received(OkiroEnums.GetLogFile), 0)
        }

        // Cancelling sends nothing; the prompt opens empty again.
        function test_cancelSendsNothing() {
            openOnDash(marchList)
            var field = openPrompt(0)
            field.text = "run3"
            compare(part("saveLogButton").enabled, true)
            mouseClick(part("cancelLogButton"))
            compare(part("saveLogDialog").visible, false)
            compare(oKiroKernel.logNameToSave, "")
            openPrompt(0)
            compare(field.text, "")
            compare(part("saveLogButton").enabled, false)
            compare(part("errorTextLabel").text, "")
            verify(oKiro.settleLink(testCase, device))
            compare(received(OkiroEnums.GetLogFile), 0)
        }

        // ---- deleting the dash's files ----

        function test_deleteAllEmptiesTheRowAndAsksNothingMore() {
            openOnDash(marchList)
            verify(oKiro.settleLink(testCase, device))
            device.clearReceived()
            mouseClick(part("removeButton"))
            compare(part("oKiroFileListModel").count, 0)
            compare(part("removeButton").enabled, false)
            verify(part("remoteBusy").visible)
            tryVerify(function () { return received(OkiroEnums.ClearLogs, 0) === 1 }, 5000)
            verify(oKiro.settleLink(testCase, device))
            compare(received(OkiroEnums.GetLogFilesList), 0)
            compare(part("oKiroFileListModel").count, 0)

            dialog.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            tryCompare(testCase, "dialogGone", true, 5000)
            dialog = null
            tryVerify(function () { return received(OkiroEnums.GetLogFilesList, 0) === 1 }, 5000)
            compare(oKiro.isLogDialogOn, false)
        }

        // ---- closing ----

        function test_closing_data() {
            return [
                { tag: "Escape", close: function () { dialog.forceActiveFocus(); keyClick(Qt.Key_Escape) } },
                { tag: "corner icon", close: function () { mouseClick(part("cornerCloseIcon")) } },
                { tag: "click beside the body", close: function () { mouseClick(oKiro, 5, 5) } },
                { tag: "settings", settings: true, close: function () { mouseClick(part("settingsButton")) } },
                { tag: "application suspended", close: function () { oKiro.applicationSuspended() } },
                { tag: "application hidden", close: function () { oKiro.applicationHidden() } },
                { tag: "link drops", offline: true, close: function () { goOffline() } }
            ]
        }
        function test_closing(data) {
            openOnDash(marchList)
            verify(oKiro.settleLink(testCase, device))
            device.clearReceived()
            data.close()
            tryCompare(testCase, "dialogGone", true, 5000)
            dialog = null
            compare(oKiro.isLogDialogOn, false)
            compare(oKiro.callsOf("showLogsSettingsDialog").length, data.settings ? 1 : 0)
            if (!data.offline)
                tryVerify(function () { return received(OkiroEnums.GetLogFilesList, 0) === 1 }, 5000)
            // Nothing of the dialog's listens any more.
            failOnWarning(/LogsDialog/)
            oKiro.applicationHidden()
            if (data.offline)
                return
            device.sendData(OkiroEnums.LogsFileListData, 0, bytes(marchList))
            oKiroKernel.progressMoving(50)
            verify(oKiro.settleLink(testCase, device))
        }

        // ---- how it looks ----

        function test_layout_data() {
            // The desktop window on a 1280 x 800, 960 x 600 and 800 x 600
            // screen, and a larger one.
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false, grab: "logs-dialog-desktop" },
                { tag: "1280 x 800 screen", width: 900, height: 515, mobile: false, grab: "logs-dialog-900" },
                { tag: "small screen", width: 672, height: 373, mobile: false, grab: "logs-dialog-672" },
                { tag: "800 x 600 screen", width: 560, height: 303, mobile: false, grab: "logs-dialog-560" },
                { tag: "phone", width: 2340, height: 1080, mobile: true, grab: "logs-dialog-phone" },
                { tag: "phone, 2400 x 1080", width: 2400, height: 1080, mobile: true, grab: "logs-dialog-phone-2400" }
            ]
        }
        function test_layout(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            storeLocalLog("a long name of a log that goes on and on.olog", bytes([1, 2, 3]))
            openOnDash(marchList.concat(listEntry(98, 1709679000, 1709690000)))
            var body = dialog.backgroundItem
            // Capped by the frame's working area.
            if (!data.mobile) {
                compare(body.width, Math.floor(0.75 * data.width))
                compare(body.height, Math.min(Math.floor(0.92 * oKiro.dialogsHeight), Math.floor(0.9 * data.height)))
            }
            var unit = Math.floor(part("logsDialog").height / 12)
            compare(part("topRow").height, 2 * unit)
            compare(part("labelRow1").height, unit)
            compare(part("remoteListView").height, 4 * unit)
            compare(part("localListView").height, 4 * unit)
            // Cards wider only where a phone's would be too narrow for their
            // lines at their sizes.
            var tile = remoteTile(0)
            if (data.mobile)
                verify(tile.width >= tile.height / 1.65)
            else
                compare(tile.width, tile.height / 1.65)
            compare(findChild(tile, "remoteTileButton").y, part("remoteListView").spacing)
            compare(part("emptyNote").visible, false)
            // Whole lines of the name, the last one elided.
            var name = findChild(localTile(data.mobile ? 0 : 1), "fileName")
            verify(name.lineCount * name.lineHeight * fontLineHeight(name) <= name.height + 1)
            // Every text of the tiles is at least as large as the status
            // line and lies on its card, each of the dash's on one line.
            var status = part("lbl2").font.pixelSize
            var texts = [
                { tile: tile, face: findChild(tile, "remoteTileButton").face,
                  names: ["fileNum", "filePercent", "fileStartDate", "fileEndDate"] },
                { tile: remoteTile(2), face: findChild(remoteTile(2), "remoteTileButton").face,
                  names: ["fileNum", "filePercent", "fileStartDate", "fileEndDate"] },
                { tile: localTile(data.mobile ? 0 : 1), face: findChild(localTile(data.mobile ? 0 : 1), "localTileButton").face,
                  names: ["fileName", "fileSize", "fileDate"] }
            ]
            for (var t of texts) {
                for (var textName of t.names) {
                    var text = findChild(t.tile, textName)
                    var where = textName + " " + text.text
                    verify(text.fontInfo.pixelSize >= status, where + ": " + text.fontInfo.pixelSize + " < " + status)
                    verify(text.contentWidth <= text.width + 0.5 || text.truncated, where + ": "
                           + text.contentWidth + " wide in " + text.width)
                    var top = text.mapToItem(t.face, 0, 0).y
                    verify(top >= 0 && top + text.height <= t.face.height + 0.5,
                           where + ": " + top + " to " + (top + text.height) + " on a card of " + t.face.height)
                    if (textName !== "fileName")
                        compare(text.lineCount, 1, where)
                }
                if (t.names[0] === "fileNum")
                    verify(findChild(t.tile, "fileNum").font.pixelSize >= findChild(t.tile, "fileStartDate").font.pixelSize)
            }
            // The toast of the new connection has gone.
            tryCompare(oKiro.popUpMessage, "slide", -2, 10000)
            wait(700)
            oKiro.saveGrab(testCase, data.grab)
            // No text of the dialog, the status line too, under the window's
            // smallest size; the status line whole.
            compare(status, AppStyle.smallestTextSize)
            compare(oKiro.smallTexts(body), [], "under " + AppStyle.smallestTextSize + " px")
            verify(!part("lbl2").truncated)
            verify(part("lbl2").contentWidth <= part("lbl2").width + 0.5)
            openPrompt(0)
            part("nameTextField").text = "run"
            storeLocalLog("run.olog", bytes([4]))
            part("nameTextField").text = "RUN"
            wait(700)
            oKiro.saveGrab(testCase, data.grab + "-prompt")
        }
    }
}
