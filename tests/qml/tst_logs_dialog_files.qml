import QtQuick 2.15
import QtTest 1.2
import Qt.labs.platform 1.1 as Platform
import OKIRO 1.0

// The log files dialog's lower half: the log files of the program's own
// folder as tiles, the note of an empty folder, a file's laps, and the
// import of log files picked in the file dialog.
HarnessWindow {
    id: oKiro

    readonly property string fileDialogUrl: "qrc:/OKIRO/qml/myComponents/DesktopFileDialog.qml"
    readonly property string refusedText: "уже присутсвуют, их импорт отменен"

    LogsDialogCase {
        id: testCase
        name: "LogsDialogFiles"
        window: oKiro

        function initTestCase() {
            harness.redirect(oKiro.fileDialogUrl, "qrc:/harness/qml/FileDialogStandIn.qml")
        }

        function cleanup() {
            cleanUpLogs()
            AppSettings.lastLogImportFolder = ""
        }

        function localTiles() {
            var list = part("localListView")
            var tiles = []
            for (var i = 0; i < list.count; ++i)
                tiles.push(localTile(i))
            return tiles
        }
        function tileText(tile, name) {
            return findChild(tile, name).text
        }
        function desktopUrl() {
            return String(Platform.StandardPaths.writableLocation(Platform.StandardPaths.DesktopLocation))
        }
        function infoDialogTexts() {
            return oKiro.callsOf("infoDialog").map(function (args) { return args[0] })
        }

        // ---- the tiles ----

        function test_tiles_data() {
            return [
                { tag: "desktop, empty folder", mobile: false, files: [] },
                { tag: "phone, empty folder", mobile: true, files: [] },
                { tag: "desktop, three files", mobile: false, files: ["b.olog", "<i>markup.olog", "c.OLOG"] },
                { tag: "phone, three files", mobile: true, files: ["b.olog", "<i>markup.olog", "c.OLOG"] }
            ]
        }
        function test_tiles(data) {
            oKiro.setUp(data.mobile ? 2340 : 1280, data.mobile ? 1080 : 800, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            data.files.forEach(function (name, i) { storeLocalLog(name, bytes([i, i, i])) })
            var records = oKiroKernel.localLogsFilesList
            open()
            compare(part("localFilesLabel").text,
                    "Файлы в памяти " + (data.mobile ? "мобильного устройства" : "компьютера"))
            var tiles = localTiles()
            var first = data.mobile ? 0 : 1
            compare(tiles.length, records.length + first)
            if (!data.mobile) {
                var add = tiles[0]
                verify(findChild(add, "plusIcon").visible)
                compare(findChild(add, "fileName").visible, false)
                compare(tileText(add, "fileSize"), "Импорт\n(*.olog)")
                compare(findChild(add, "plusIcon").opacity, 0.85)
            }
            // Newest first, as the kernel lists them; names as they are.
            for (var f = 0; f < records.length; ++f) {
                var tile = tiles[first + f]
                compare(findChild(tile, "plusIcon").visible, false)
                compare(tileText(tile, "fileName"), records[f].name)
                compare(findChild(tile, "fileName").textFormat, Text.PlainText)
                compare(tileText(tile, "fileSize"), "0.0 Kb")
                compare(tileText(tile, "fileDate"), records[f].date)
                compare(findChild(tile, "fileSize").font.capitalization, Font.AllUppercase)
                // A file's name is drawn as it is spelled, not in capitals.
                compare(findChild(tile, "fileName").font.capitalization, Font.MixedCase)
            }
            // The note, centred in the band from the list row's top to the
            // body's bottom.
            var note = part("emptyNote")
            compare(note.visible, records.length === 0)
            compare(note.text, "пусто, скачайте файлы с oKiro")
            var band = part("centerRow2").mapToItem(dialog.backgroundItem, 0, 0).y
            compare(Math.round(note.y + note.height / 2), Math.round((band + part("logsDialog").height) / 2))
            if (data.files.length === 0)
                oKiro.saveGrab(testCase, data.mobile ? "logs-dialog-empty-phone" : "logs-dialog-empty")
        }

        function test_sizes_data() {
            return [
                { tag: "empty", size: 0, text: "0.0 Kb" },
                { tag: "1536 bytes", size: 1536, text: "1.5 Kb" },
                { tag: "exactly 1 MiB", size: 1048576, text: "1024.0 Kb" },
                { tag: "one byte more", size: 1048577, text: "1.0 Mb" },
                { tag: "2.25 MiB", size: 2359296, text: "2.3 Mb" }
            ]
        }
        function test_sizes(data) {
            storeLocalLog("sized.olog", new ArrayBuffer(data.size))
            open()
            compare(tileText(localTile(1), "fileSize"), data.text)
        }

        // A file's tile opens its laps above this dialog, which stays and
        // follows the folder: a file deleted there loses its tile here.
        function test_fileTileOpensItsLaps() {
            storeLocalLog("laps.olog", bytes([1]))
            var path = localFile("laps.olog").path
            open()
            mouseClick(localTile(1))
            compare(oKiro.callsOf("showLapsLogDialog"), [[path, false]])
            compare(dialog.isClosing, false)
            mouseClick(localTile(1))
            compare(oKiro.callsOf("showLapsLogDialog").length, 2)

            oKiroKernel.deleteFileWithAbsolutePath(localFile("laps.olog").apath)
            compare(part("localListView").count, 1)
            verify(part("emptyNote").visible)
            compare(dialogGone, false)
        }

        // The dialog reads the folder once per change notice: a file put
        // there behind the kernel's back shows with the next notice.
        function test_folderIsReadOncePerNotice() {
            storeLocalLog("first.olog", bytes([1]))
            var folder = localFile("first.olog").apath.replace(/\/[^\/]*$/, "")
            open()
            compare(dialog.localLogsFilesList.length, 1)
            verify(harness.writeFile(folder + "/behind.olog", bytes([2])))
            compare(dialog.localLogsFilesList.length, 1)
            compare(dialog.localLogsFilesList[0].name, "first.olog")
            compare(part("localListView").count, 2)
            storeLocalLog("second.olog", bytes([3]))
            compare(dialog.localLogsFilesList.length, 3)
            compare(part("localListView").count, 4)
        }

        // ---- importing ----

        function test_import_data() {
            return [
                { tag: "one name taken", picked: ["new run.olog", "run1.olog"], exist: ["new run.olog", "run1.olog"],
                  added: ["new run.olog"], refused: "Файлы\nrun1.olog\n" + oKiro.refusedText, kernelSays: [],
                  // The names as they are spelled, the rest in capitals.
                  refusedShown: "ФАЙЛЫ\nrun1.olog\n" + oKiro.refusedText.toUpperCase() },
                { tag: "all new", picked: ["x #2.olog", "y 50%.olog"], exist: ["x #2.olog", "y 50%.olog"],
                  added: ["x #2.olog", "y 50%.olog"], refused: "", kernelSays: [] },
                { tag: "picked file gone", picked: ["gone.olog", "z.olog"], exist: ["z.olog"], added: ["z.olog"],
                  refused: "", kernelSays: ["Ошибка чтения файла, пожалуйста проверьте привелегии приложения"] }
            ]
        }
        function test_import(data) {
            storeLocalLog("run1.olog", bytes([9, 9]))
            var folder = harness.makeFolder("проба #1 50%")
            var contents = {}
            data.exist.forEach(function (name, i) {
                contents[name] = noise(500 + i, i + 1)
                verify(harness.writeFile(folder + "/" + name, contents[name]), folder + "/" + name)
            })
            open()
            mouseClick(localTile(0))
            var picker = part("fileDialog")
            verify(picker.visible)
            compare(picker.openCount, 1)
            compare(picker.title, "Импорт olog файла")
            compare(picker.nameFilters, ["oKiro log file (*.olog)"])
            compare(picker.fileMode, Platform.FileDialog.OpenFiles)
            compare(String(picker.folder), desktopUrl())

            // The picker makes the program inactive: the dialog stays.
            oKiro.applicationHidden()
            oKiro.applicationSuspended()
            compare(dialog.isClosing, false)

            picker.acceptFiles(data.picked.map(function (name) { return fileUrl(folder + "/" + name) }))
            var expected = ["run1.olog"].concat(data.added).sort()
            compare(localNames().sort(), expected)
            compare(part("localListView").count, 1 + expected.length)
            data.added.forEach(function (name) {
                verify(sameBytes(harness.readFile(localFile(name).apath), contents[name]), name)
            })
            verify(sameBytes(harness.readFile(localFile("run1.olog").apath), bytes([9, 9])))
            compare(infoDialogTexts(), data.refused === "" ? [] : [data.refused])
            if (data.refused !== "") {
                var shown = oKiro.openedItems().filter(function (item) { return item.objectName === "infoDialog" })
                compare(findChild(shown[shown.length - 1], "titleText").text, data.refusedShown)
            }
            compare(infoMessages, data.kernelSays)
            compare(AppSettings.lastLogImportFolder, String(picker.folder))
            tryVerify(function () { return harness.storedValue("lastLogImportFolder") === String(picker.folder) }, 5000)

            // Closed, the picker no longer holds the dialog open.
            oKiro.applicationHidden()
            tryCompare(testCase, "dialogGone", true, 5000)
            dialog = null
        }

        // The import acts on the picker's first answer alone: answered again
        // for the same opening (confirmed once more after it closed), it
        // imports nothing more and says nothing of files "already there";
        // the next opening imports again.
        function test_importOncePerOpening_data() {
            return [
                { tag: "chosen twice", answers: ["accept", "accept"], added: ["newlog.olog"] },
                { tag: "chosen, then cancelled elsewhere", answers: ["accept", "reject"], added: ["newlog.olog"] },
                { tag: "cancelled, then chosen", answers: ["reject", "accept"], added: [] }
            ]
        }
        function test_importOncePerOpening(data) {
            var folder = harness.makeFolder("twice " + data.tag)
            var elsewherePath = harness.makeFolder("elsewhere " + data.tag)
            var elsewhere = fileUrl(elsewherePath)
            var contents = noise(600, 5)
            verify(harness.writeFile(folder + "/newlog.olog", contents))
            verify(harness.writeFile(folder + "/next.olog", noise(300, 6)))
            open()
            mouseClick(localTile(0))
            var picker = part("fileDialog")
            compare(picker.openCount, 1)
            var remembered = ""
            data.answers.forEach(function (answer, i) {
                if (answer === "accept")
                    picker.accept(fileUrl(folder + "/newlog.olog"))
                else
                    picker.reject(elsewhere)
                if (i === 0)
                    remembered = AppSettings.lastLogImportFolder
            })
            wait(300)
            compare(localNames(), data.added)
            compare(infoDialogTexts(), [])
            compare(infoMessages, [])
            data.added.forEach(function (name) {
                verify(sameBytes(harness.readFile(localFile(name).apath), contents), name)
            })
            // The folder of the first answer stays remembered.
            compare(decodeURIComponent(remembered), "file://" + (data.answers[0] === "accept" ? folder : elsewherePath))
            compare(AppSettings.lastLogImportFolder, remembered)

            // Opened again, the picker's answer imports.
            mouseClick(localTile(0))
            compare(picker.openCount, 2)
            picker.accept(fileUrl(folder + "/next.olog"))
            picker.accept(fileUrl(folder + "/next.olog"))
            compare(localNames().sort(), data.added.concat(["next.olog"]).sort())
            compare(infoDialogTexts(), [])
        }

        // A cancelled import remembers the folder shown last; the next
        // import, in this dialog or another, opens there.
        function test_cancelRemembersTheFolder() {
            var elsewhere = fileUrl(harness.makeFolder("другая папка #2"))
            open()
            mouseClick(localTile(0))
            var picker = part("fileDialog")
            compare(String(picker.folder), desktopUrl())
            picker.reject(elsewhere)
            compare(picker.visible, false)
            compare(AppSettings.lastLogImportFolder, String(picker.folder))
            tryVerify(function () { return harness.storedValue("lastLogImportFolder") === String(picker.folder) }, 5000)
            var remembered = AppSettings.lastLogImportFolder

            mouseClick(localTile(0))
            compare(picker.openCount, 2)
            compare(String(picker.folder), remembered)
            picker.reject()
            oKiro.applicationSuspended()
            tryCompare(testCase, "dialogGone", true, 5000)

            open()
            mouseClick(localTile(0))
            compare(String(part("fileDialog").folder), remembered)
        }
    }
}
