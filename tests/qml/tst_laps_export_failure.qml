import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// An export that fails leaves nothing busy behind: with the log files
// dialog open on the dash and a laps page opened from its tile, a file the
// system cannot make is refused with the kernel's message; once the message
// and the page are closed, the log files dialog takes Escape and its "×",
// and closing it releases the dash. An export, failed or not, never puts the
// log files dialog's loading view up: that view is for its own downloads.
HarnessWindow {
    id: oKiro

    readonly property string fileDialogUrl: "qrc:/OKIRO/qml/myComponents/DesktopFileDialog.qml"

    LapsDialogCase {
        id: testCase
        name: "LapsExportFailure"
        window: oKiro

        readonly property string noRightsText: "Похоже нет прав для создания файлов"
        readonly property string exportedText: "Успешно экспортирован лог\n"

        // Every value the log files dialog's loading flag took.
        property var dialogLoading: []

        function initTestCase() {
            harness.redirect(oKiro.fileDialogUrl, "qrc:/harness/qml/FileDialogStandIn.qml")
        }

        function cleanup() {
            oKiro.answersKernel = false
            dialogLoading = []
            cleanUpLaps()
            AppSettings.lastLogExportFolder = ""
            AppSettings.lastLogExportFileFormat = 0
        }

        // The log files dialog open on the fake dash, one log of the
        // program's folder in its lower row; the laps page of that log opened
        // from its tile.
        function openFromTheLogFilesDialog(name) {
            var log = storeLog(name, { seconds: 600, rate: 25, sensorChannels: 8 })
            openOnDash(marchList)
            dialog.isLoadingChanged.connect(function () { dialogLoading = dialogLoading.concat([dialog.isLoading]) })
            mouseClick(localTile(1))
            compare(oKiro.callsOf("showLapsLogDialog"), [[log.path, false]])
            return openLaps(log.path, false)
        }

        // Whether the keyboard's focus lies on `item` or inside it.
        function focusWithin(item) {
            for (var f = oKiro.Window.activeFocusItem; f; f = f.parent) {
                if (f === item)
                    return true
            }
            return false
        }

        // The window's message, once it shows.
        function shownMessage() {
            var message = null
            tryVerify(function () {
                var items = oKiro.openedItems()
                for (var i = 0; i < items.length; ++i) {
                    if (items[i].objectName === "infoDialog" && items[i].infoMessageText !== "")
                        message = items[i]
                }
                return message !== null
            }, 5000)
            tryCompare(message, "opacity", 1)
            return message
        }

        // A name of the file system's largest length once the format's
        // extensions are added: the system refuses the file when it is made.
        function test_failedExportLeavesTheLogFilesDialogFree_data() {
            var z = new Array(247).join("z")
            var w = new Array(251).join("w")
            return [
                { tag: "CSV + gzip, by keyboard", format: 1, typed: z + ".a", keys: true, width: 900, height: 562 },
                { tag: "CSV + gzip, by mouse", format: 1, typed: z + ".a", keys: false, width: 672, height: 420 },
                { tag: "CSV, by keyboard", format: 0, typed: w + ".a", keys: true, width: 560, height: 350 },
                { tag: "CSV, by mouse", format: 0, typed: w + ".a", keys: false, width: 900, height: 562 },
                { tag: "LD, by keyboard", format: 3, typed: w + "w.a", keys: true, width: 672, height: 420 },
                { tag: "LD, by mouse", format: 3, typed: w + "w.a", keys: false, width: 560, height: 350 }
            ]
        }
        function test_failedExportLeavesTheLogFilesDialogFree(data) {
            oKiro.setUp(data.width, data.height, false)
            tryCompare(oKiro, "sizeApplied", true)
            oKiro.answersKernel = true
            var page = openFromTheLogFilesDialog("long.olog")
            oKiro.chooseInCombo(testCase, lapsPart(page, "formatCombo"), data.format)
            var folder = harness.makeFolder("long names " + data.format)
            var fileDialog = lapsPart(page, "fileDialog")
            var exportButton = lapsPart(page, "convertLogBtn")
            if (data.keys) {
                verify(oKiro.tabTo(testCase, exportButton))
                keyClick(Qt.Key_Space)
            } else {
                mouseClick(exportButton)
            }
            tryCompare(fileDialog, "visible", true)
            fileDialog.accept(fileUrl(folder + "/" + data.typed))

            var message = shownMessage()
            compare(message.infoMessageText, noRightsText)
            compare(infoMessages, [noRightsText])
            compare(harness.fileNames(folder), [])
            if (data.keys) {
                keyClick(Qt.Key_Escape)
            } else {
                mouseClick(findChild(message, "okButton"))
            }
            tryVerify(function () { return oKiro.openedItems().indexOf(message) < 0 }, 5000)

            // The page the message lay over takes the keys and clicks again.
            compare(page.isLoading, false)
            if (data.keys) {
                tryVerify(function () { return focusWithin(page) }, 5000)
                keyClick(Qt.Key_Escape)
            } else {
                mouseClick(findChild(page, "backButton"))
            }
            tryVerify(function () { return lapsPages[0].gone }, 5000)

            // The log files dialog is free, and closing it releases the dash.
            compare(dialog.isLoading, false)
            compare(dialogLoading, [])
            verify(part("cornerCloseIcon").visible)
            oKiro.saveGrab(testCase, "export-failed-logs-dialog-" + data.width + "x" + data.height)
            if (data.keys) {
                tryVerify(function () { return focusWithin(dialog) }, 5000)
                keyClick(Qt.Key_Escape)
            } else {
                mouseClick(part("cornerCloseIcon"))
            }
            tryCompare(testCase, "dialogGone", true, 5000)
            dialog = null
            tryVerify(function () { return received(OkiroEnums.GetLogFilesList, 0) === 1 }, 5000)
        }

        // An export that goes well: its progress is none of the log files
        // dialog's business either.
        function test_exportShowsNothingOnTheLogFilesDialog_data() {
            return [
                { tag: "CSV", format: 0, written: "run.csv" },
                { tag: "CSV + gzip", format: 1, written: "run.csv.gzip" },
                { tag: "LD", format: 3, written: "run.ld" }
            ]
        }
        function test_exportShowsNothingOnTheLogFilesDialog(data) {
            var page = openFromTheLogFilesDialog("fine.olog")
            oKiro.chooseInCombo(testCase, lapsPart(page, "formatCombo"), data.format)
            var folder = harness.makeFolder("fine " + data.format)
            var progress = []
            var noteProgress = function (value) { progress.push(value) }
            oKiroKernel.progressMoving.connect(noteProgress)
            click(page, "convertLogBtn")
            lapsPart(page, "fileDialog").accept(fileUrl(folder + "/run"))
            tryVerify(function () { return infoMessages.indexOf(exportedText + folder + "/" + data.written) >= 0 },
                      20000)
            oKiroKernel.progressMoving.disconnect(noteProgress)
            // The kernel did show the export's progress.
            verify(progress.length > 1, JSON.stringify(progress))
            compare(progress[progress.length - 1], 100)
            compare(dialogLoading, [])
            compare(dialog.isLoading, false)
        }
    }
}
