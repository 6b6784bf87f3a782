import QtQuick 2.15
import QtTest 1.2
import Qt.labs.platform 1.1 as Platform
import OKIRO 1.0

// The laps page's first group: the export format it remembers, the export
// of the log through the file dialog (or the phone's own place), and the
// deletion of the log with the log files dialog beneath.
HarnessWindow {
    id: oKiro

    readonly property string fileDialogUrl: "qrc:/OKIRO/qml/myComponents/DesktopFileDialog.qml"

    LapsDialogCase {
        id: testCase
        name: "LapsDialogExport"
        window: oKiro

        readonly property var formatTexts: ["формат CSV (Epifan, EcuEdit, ...)", "формат CSV + сжатие gzip",
                                            "формат olog(oKiro)", "формат LD(I2)"]
        readonly property string exportedText: "Успешно экспортирован лог\n"

        function initTestCase() {
            harness.redirect(oKiro.fileDialogUrl, "qrc:/harness/qml/FileDialogStandIn.qml")
        }

        function cleanup() {
            harness.setHomeDesktop(true)
            oKiro.answersKernel = false
            cleanUpLaps()
            AppSettings.lastLogExportFolder = ""
            AppSettings.lastLogExportFileFormat = 0
        }

        function comboTexts(combo) {
            var texts = []
            for (var i = 0; i < combo.model.count; ++i)
                texts.push(combo.model.get(i).text)
            return texts
        }
        function desktopUrl() {
            return String(Platform.StandardPaths.writableLocation(Platform.StandardPaths.DesktopLocation))
        }
        // Opens the page's file dialog with its export button.
        function openExport(page) {
            var dialog = lapsPart(page, "fileDialog")
            var opened = dialog.openCount
            click(page, "convertLogBtn")
            compare(dialog.openCount, opened + 1)
            compare(dialog.visible, true)
            return dialog
        }

        // The stored format is shown when the page opens and is not stored
        // again; the fourth format exists on the desktop only, and a stored
        // one the list lacks shows the first.
        function test_storedFormat_data() {
            return [
                { tag: "desktop, nothing stored", mobile: false, stored: undefined, shown: 0, count: 4 },
                { tag: "desktop, LD stored", mobile: false, stored: 3, shown: 3, count: 4 },
                { tag: "phone, LD stored", mobile: true, stored: 3, shown: 0, count: 3 },
                { tag: "phone, gzip stored", mobile: true, stored: 1, shown: 1, count: 3 }
            ]
        }
        function test_storedFormat(data) {
            oKiro.setUp(data.mobile ? 2340 : 1280, data.mobile ? 1080 : 800, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            if (data.stored !== undefined)
                AppSettings.lastLogExportFileFormat = data.stored
            var writes = []
            var noteWrite = function () { writes.push(AppSettings.lastLogExportFileFormat) }
            AppSettings.lastLogExportFileFormatChanged.connect(noteWrite)
            var log = storeLog("format.olog", { seconds: 120, rate: 10 })
            var page = openLaps(log.path)
            AppSettings.lastLogExportFileFormatChanged.disconnect(noteWrite)
            var combo = lapsPart(page, "formatCombo")
            compare(comboTexts(combo), formatTexts.slice(0, data.count))
            compare(combo.currentIndex, data.shown)
            compare(combo.currentText, formatTexts[data.shown])
            compare(combo.enabled, true)
            compare(writes, [])
            compare(AppSettings.lastLogExportFileFormat, data.stored === undefined ? 0 : data.stored)
        }

        // A format chosen is stored at once and shown by the next page.
        function test_chosenFormatStays() {
            var log = storeLog("format.olog", { seconds: 120, rate: 10 })
            var page = openLaps(log.path)
            oKiro.chooseInCombo(testCase, lapsPart(page, "formatCombo"), 3)
            compare(AppSettings.lastLogExportFileFormat, 3)
            page.destroyBasicDialog()
            tryVerify(function () { return lapsPages[0].gone }, 5000)
            var again = openLaps(log.path)
            compare(lapsPart(again, "formatCombo").currentText, "формат LD(I2)")
        }

        // The first export opens on the desktop with the log's name without
        // its extension; a cancelled one remembers the folder shown last.
        function test_cancelledExportRemembersTheFolder() {
            var log = storeLog("гонка.1.olog", { seconds: 120, rate: 10 })
            var page = openLaps(log.path)
            var dialog = openExport(page)
            compare(String(dialog.folder), desktopUrl())
            compare(String(dialog.currentFile), urlText(desktopUrl() + "/" + encodeURIComponent("гонка.1")))
            compare(dialog.proposedName, "гонка.1")
            compare(dialog.title, "Укажите куда сохранить файл")
            compare(dialog.fileMode, Platform.FileDialog.SaveFile)
            compare(dialog.nameFilters, ["Comma separated (*.csv)"])

            var elsewhere = urlText(fileUrl(harness.makeFolder("elsewhere")))
            dialog.reject(elsewhere)
            compare(AppSettings.lastLogExportFolder, elsewhere)
            tryVerify(function () { return harness.storedValue("lastLogExportFolder") === elsewhere }, 5000)
            compare(harness.fileNames(harness.makeFolder("elsewhere")), [])
            compare(String(openExport(page).folder), elsewhere)
            compare(infoMessages, [])
        }

        // A log whose name has no extension (or nothing before it) proposes
        // no name, never the folder's own.
        function test_exportOfALogWithoutAName_data() {
            return [{ tag: "no extension", name: "гонка" }, { tag: "only the extension", name: ".olog" }]
        }
        function test_exportOfALogWithoutAName(data) {
            var log = writeLog(data.name, { seconds: 120, rate: 10 })
            var page = openLaps(log.path, true)
            var dialog = openExport(page)
            compare(String(dialog.folder), desktopUrl())
            compare(dialog.proposedName, "")
            dialog.reject()
        }

        // A home without a desktop folder: the first export opens in the
        // home folder, and the name it offers is a name, not the missing
        // folder's path.
        function test_firstExportWithoutADesktop() {
            verify(harness.setHomeDesktop(false))
            var log = storeLog("гонка.olog", { seconds: 120, rate: 10 })
            var page = openLaps(log.path)
            var dialog = openExport(page)
            var home = String(Platform.StandardPaths.writableLocation(Platform.StandardPaths.HomeLocation))
            compare(String(dialog.folder), home)
            compare(String(dialog.currentFile), urlText(home + "/" + encodeURIComponent("гонка")))
            dialog.reject()
            verify(harness.setHomeDesktop(true))
        }

        // Each format lands in the chosen folder (whose name the URL
        // carries encoded), the kernel names the file it wrote, and the next
        // export opens there.
        function test_exports_data() {
            return [
                { tag: "CSV", format: 0, chosen: "run.csv", landed: ["run.csv"], filter: "Comma separated (*.csv)" },
                { tag: "CSV with gzip", format: 1, chosen: "run.csv", landed: ["run.csv.gzip"], filter: "Comma separated (*.csv)" },
                { tag: "the log itself", format: 2, chosen: "run.olog", landed: ["run.olog"], filter: "oKiro log file (*.olog)" },
                { tag: "LD", format: 3, chosen: "run.ld", landed: ["run.ld"], filter: "LD log file (*.ld)" }
            ]
        }
        function test_exports(data) {
            var log = storeLog("export.olog", { seconds: 300, rate: 10 })
            var page = openLaps(log.path)
            oKiro.chooseInCombo(testCase, lapsPart(page, "formatCombo"), data.format)
            var folder = harness.makeFolder("проба #1 50%")
            var dialog = openExport(page)
            compare(dialog.nameFilters, [data.filter])
            dialog.accept(fileUrl(folder + "/" + data.chosen))
            var message = exportedText + folder + "/" + data.landed[0]
            tryVerify(function () { return infoMessages.indexOf(message) >= 0 }, 20000)
            compare(harness.fileNames(folder), data.landed)
            verify(harness.readFile(folder + "/" + data.landed[0]).byteLength > 0)
            var folderUrl = urlText(fileUrl(folder))
            compare(AppSettings.lastLogExportFolder, folderUrl)
            compare(String(openExport(page).folder), folderUrl)
            compare(String(dialog.currentFile), urlText(fileUrl(folder) + "/export"))
            if (data.format === 2)
                verify(sameBytes(harness.readFile(folder + "/run.olog"), harness.readFile(localFile("export.olog").apath)))
        }

        // Each format's export acts on the dialog's first answer alone: the
        // dialog answered again for the same opening (confirmed once more
        // after it closed) exports, asks and remembers nothing more. With
        // the file in place, the window asks once, and its answer exports
        // once.
        function test_oneAnswerPerOpening_data() {
            var rows = []
            ;[{ tag: "CSV", format: 0, written: "run.2024.csv" },
              { tag: "CSV with gzip", format: 1, written: "run.2024.csv.gzip" },
              { tag: "the log itself", format: 2, written: "run.2024.olog" },
              { tag: "LD", format: 3, written: "run.2024.ld" }].forEach(function (f) {
                rows.push({ tag: f.tag + ", chosen twice", format: f.format, written: f.written,
                            answers: ["accept", "accept"] })
                rows.push({ tag: f.tag + ", chosen twice over a file in place", format: f.format,
                            written: f.written, answers: ["accept", "accept"], inPlace: true })
            })
            rows.push({ tag: "CSV, chosen, then cancelled elsewhere", format: 0, written: "run.2024.csv",
                        answers: ["accept", "reject"] })
            rows.push({ tag: "LD, cancelled, then chosen", format: 3, written: "", answers: ["reject", "accept"] })
            return rows
        }
        function test_oneAnswerPerOpening(data) {
            var log = storeLog("twice.olog", { seconds: 120, rate: 10 })
            var page = openLaps(log.path)
            oKiro.chooseInCombo(testCase, lapsPart(page, "formatCombo"), data.format)
            var folder = harness.makeFolder("twice " + data.tag)
            var elsewhere = urlText(fileUrl(harness.makeFolder("elsewhere " + data.tag)))
            if (data.inPlace)
                verify(harness.writeFile(folder + "/" + data.written, bytes([7, 7, 7])))
            oKiro.openerCalls = []
            var dialog = openExport(page)
            data.answers.forEach(function (answer) {
                if (answer === "accept")
                    dialog.accept(fileUrl(folder + "/run.2024"))
                else
                    dialog.reject(elsewhere)
            })
            if (data.inPlace) {
                compare(oKiro.shownPopup(testCase).dialogText,
                        "Файл с таким именем уже существует:\n" + data.written + "\nЗаменить его?")
                oKiro.answerPopup(testCase, "okBtn")
            }
            compare(oKiro.callsOf("createDialog").length, data.inPlace ? 1 : 0)
            if (data.written !== "") {
                var message = exportedText + folder + "/" + data.written
                tryVerify(function () { return infoMessages.indexOf(message) >= 0 }, 20000)
                wait(500)
                compare(infoMessages, [message])
                verify(harness.readFile(folder + "/" + data.written).byteLength > 3)
                compare(AppSettings.lastLogExportFolder, urlText(fileUrl(folder)))
            } else {
                wait(500)
                compare(infoMessages, [])
                compare(AppSettings.lastLogExportFolder, elsewhere)
            }
            compare(harness.fileNames(folder), data.written === "" ? [] : [data.written])
            compare(oKiro.lastDialog, null)
        }

        // The folder remembered is the one the file went to, not the one
        // the dialog browsed last; a name typed without extension is
        // written with its type's.
        function test_rememberedFolderIsWhereTheFileWent_data() {
            return [
                { tag: "CSV, browsed elsewhere", format: 0, typed: "track1", written: "track1.csv" },
                { tag: "CSV with gzip, browsed elsewhere", format: 1, typed: "track1", written: "track1.csv.gzip" },
                { tag: "LD, browsed elsewhere", format: 3, typed: "Track1", written: "Track1.ld" }
            ]
        }
        function test_rememberedFolderIsWhereTheFileWent(data) {
            var log = storeLog("where.olog", { seconds: 120, rate: 10 })
            var page = openLaps(log.path)
            oKiro.chooseInCombo(testCase, lapsPart(page, "formatCombo"), data.format)
            var target = harness.makeFolder("Куда #1 " + data.format)
            var browsed = harness.makeFolder("browsed " + data.format)
            openExport(page).accept(fileUrl(target + "/" + data.typed), urlText(fileUrl(browsed)))
            var message = exportedText + target + "/" + data.written
            tryVerify(function () { return infoMessages.indexOf(message) >= 0 }, 20000)
            compare(harness.fileNames(target), [data.written])
            compare(harness.fileNames(browsed), [])
            var targetUrl = urlText(fileUrl(target))
            compare(AppSettings.lastLogExportFolder, targetUrl)
            tryVerify(function () { return harness.storedValue("lastLogExportFolder") === targetUrl }, 5000)
            compare(String(openExport(page).folder), targetUrl)
        }

        // An export that could not write its file (its folder cannot be
        // made) leaves the folder remembered before it, and the next export
        // opens there again.
        function test_failedExportRemembersNoFolder() {
            var log = storeLog("fails.olog", { seconds: 120, rate: 10 })
            var page = openLaps(log.path)
            var before = urlText(fileUrl(harness.makeFolder("before")))
            AppSettings.lastLogExportFolder = before
            // A file stands where the folder would be.
            var blocker = harness.makeFolder("blocked") + "/file"
            harness.writeFile(blocker, "x")
            openExport(page).accept(fileUrl(blocker + "/sub/run.csv"))
            tryVerify(function () { return infoMessages.length > 0 }, 20000)
            verify(infoMessages[0].indexOf(exportedText) !== 0, infoMessages[0])
            compare(AppSettings.lastLogExportFolder, before)
            compare(String(openExport(page).folder), before)
        }

        // A folder handed back for the export (typed with or without its
        // "/") or a name of the extension alone writes nothing, inside the
        // folder or beside it: the kernel says why, and no folder is
        // remembered as an export's.
        function test_exportToANameThatNamesNoFile_data() {
            var folderText = "Файл не сохранен: выбрана папка, а не файл. Укажите имя файла"
            var hidden = "Файл не сохранен: имя файла не может начинаться с точки"
            return [
                { tag: "CSV, a folder with its slash", format: 0, chosen: "sub/", message: folderText },
                { tag: "CSV, a folder without its slash", format: 0, chosen: "sub", message: folderText },
                { tag: "CSV with gzip, the extension alone", format: 1, chosen: ".csv", message: hidden },
                { tag: "the log itself, the extension alone", format: 2, chosen: ".olog", message: hidden },
                { tag: "LD, a folder without its slash", format: 3, chosen: "sub", message: folderText }
            ]
        }
        function test_exportToANameThatNamesNoFile(data) {
            var log = storeLog("nowhere.olog", { seconds: 120, rate: 10 })
            var page = openLaps(log.path)
            oKiro.chooseInCombo(testCase, lapsPart(page, "formatCombo"), data.format)
            var folder = harness.makeFolder("не сюда")
            harness.makeFolder("не сюда/sub")
            openExport(page).accept(fileUrl(folder + "/" + data.chosen))
            tryVerify(function () { return infoMessages.length > 0 }, 20000)
            compare(infoMessages, [data.message])
            compare(harness.fileNames(folder), [])
            compare(harness.fileNames(folder + "/sub"), [])
            compare(AppSettings.lastLogExportFolder, "")
        }

        // The window's message, once it is shown.
        function shownMessage() {
            var message = null
            tryVerify(function () {
                var items = oKiro.openedItems()
                for (var i = 0; i < items.length; ++i) {
                    if (items[i].objectName === "infoDialog")
                        message = items[i]
                }
                return message !== null
            }, 5000)
            return message
        }

        // The refusal of a folder is shown whole in the window's message, in
        // the windows the program makes on 1280 x 800, 960 x 600 and 800 x 600
        // screens.
        function test_refusalShownWhole_data() {
            return [
                { tag: "900 x 562", width: 900, height: 562 },
                { tag: "672 x 420", width: 672, height: 420 },
                { tag: "560 x 350", width: 560, height: 350 }
            ]
        }
        function test_refusalShownWhole(data) {
            oKiro.setUp(data.width, data.height, false)
            tryCompare(oKiro, "sizeApplied", true)
            oKiro.answersKernel = true
            var log = storeLog("refused.olog", { seconds: 120, rate: 10 })
            var page = openLaps(log.path)
            var folder = harness.makeFolder("Мои Логи")
            openExport(page).accept(fileUrl(folder + "/"))
            var message = shownMessage()
            compare(message.infoMessageText, "Файл не сохранен: выбрана папка, а не файл. Укажите имя файла")
            tryCompare(message, "opacity", 1)
            compare(oKiro.cutTexts(message), [])
            oKiro.saveGrab(testCase, "export-refused-" + data.width + "x" + data.height)
        }

        // The window's message names the written file as it is written,
        // under the message's words in capitals.
        function test_messageShowsThePathAsWritten_data() {
            return [
                { tag: "1280 x 800", width: 1280, height: 800 },
                { tag: "960 x 600", width: 960, height: 600 },
                { tag: "800 x 600", width: 800, height: 600 }
            ]
        }
        function test_messageShowsThePathAsWritten(data) {
            oKiro.setUp(data.width, data.height, false)
            tryCompare(oKiro, "sizeApplied", true)
            oKiro.answersKernel = true
            var log = storeLog("Shown.olog", { seconds: 120, rate: 10 })
            var page = openLaps(log.path)
            oKiro.chooseInCombo(testCase, lapsPart(page, "formatCombo"), 2)
            var folder = harness.makeFolder("Мои Логи/Track Day")
            openExport(page).accept(fileUrl(folder + "/Lap Run"))
            var message = shownMessage()
            var title = findChild(message, "titleText")
            compare(message.infoMessageText, exportedText + folder + "/Lap Run.olog")
            compare(title.text, "УСПЕШНО ЭКСПОРТИРОВАН ЛОГ\n" + folder + "/Lap Run.olog")
            compare(title.font.capitalization, Font.MixedCase)
            compare(title.textFormat, Text.PlainText)
            tryCompare(message, "opacity", 1)
            verify(title.contentWidth <= title.width, title.contentWidth + " > " + title.width)
            oKiro.saveGrab(testCase, "export-message-" + data.width + "x" + data.height)
        }

        // The page stays usable while the kernel exports: a second export
        // starts before the first has ended, and both end with their
        // message.
        function test_exportsOverlap() {
            var log = storeLog("overlap.olog", { seconds: 1800, rate: 25, sensorChannels: 20 })
            var page = openLaps(log.path)
            var folder = harness.makeFolder("overlap")
            openExport(page).accept(fileUrl(folder + "/first.csv"))
            compare(page.isLoading, false)
            oKiro.chooseInCombo(testCase, lapsPart(page, "formatCombo"), 3)
            openExport(page).accept(fileUrl(folder + "/second.ld"))
            tryVerify(function () {
                return infoMessages.indexOf(exportedText + folder + "/first.csv") >= 0
                        && infoMessages.indexOf(exportedText + folder + "/second.ld") >= 0
            }, 30000)
            compare(harness.fileNames(folder), ["first.csv", "second.ld"])
            compare(page.isLoading, false)
        }

        // On a phone the kernel chooses the place: no file dialog (here,
        // without a phone's export folder, its refusal is what comes back).
        function test_phoneExport() {
            oKiro.setUp(2340, 1080, true)
            tryCompare(oKiro, "sizeApplied", true)
            var log = storeLog("phone.olog", { seconds: 120, rate: 10 })
            var page = openLaps(log.path)
            click(page, "convertLogBtn")
            tryVerify(function () { return infoMessages.length === 1 }, 5000)
            verify(infoMessages[0].indexOf("недостаточно привелегий") >= 0, infoMessages[0])
            compare(lapsPart(page, "fileDialog").openCount, 0)
        }

        // Deleting the log: asked first; cancelled, nothing happens;
        // confirmed, the file goes, the page closes and the log files dialog
        // beneath loses its tile.
        function test_deleteWithTheLogFilesDialogBeneath() {
            var log = storeLog("удалить.olog", { seconds: 120, rate: 10 })
            open()
            compare(part("localListView").count, 2)
            mouseClick(localTile(1))
            compare(oKiro.callsOf("showLapsLogDialog"), [[log.path, false]])
            var page = openLaps(log.path, false)

            click(page, "deleteBtn")
            var question = popup()
            compare([question.dialogTitle, question.dialogText, question.isCancelBtnVisible],
                    ["Внимание", "Вы действительно хотите удалить файл лога?", true])
            answer("cancelBtn")
            verify(localFile("удалить.olog") !== null)
            compare(page.isClosing, false)

            click(page, "deleteBtn")
            answer("okBtn")
            compare(localFile("удалить.olog"), null)
            tryVerify(function () { return lapsPages[0].gone }, 5000)
            compare(part("localListView").count, 1)
            verify(part("emptyNote").visible)
            compare(dialogGone, false)
        }

        // A log opened from outside the program cannot be deleted here; it
        // exports as any other.
        function test_externalLog() {
            var log = writeLog("outside.olog", { seconds: 120, rate: 10 })
            var page = openLaps(log.path, true)
            compare(lapsPart(page, "deleteBtn").enabled, false)
            oKiro.chooseInCombo(testCase, lapsPart(page, "formatCombo"), 2)
            var folder = harness.makeFolder("outside copy")
            openExport(page).accept(fileUrl(folder + "/copy.olog"))
            tryVerify(function () { return infoMessages.indexOf(exportedText + folder + "/copy.olog") >= 0 }, 5000)
            verify(sameBytes(harness.readFile(folder + "/copy.olog"), harness.readFile(log.path)))
        }
    }
}
