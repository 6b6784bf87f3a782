import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The laps page's export through the platform's own file dialog (the widget
// dialog the program shows where the system has none), with real files in a
// folder of the test's:
// - the window asks about the file the export writes, whatever the name
//   typed (the dialog itself asks nothing), and a question not answered
//   "yes" leaves every file as it was;
// - a key held on "Экспорт в файл" (on an X server, where the server repeats
//   it: the test entry qml-x/tst_laps_platform_file_dialog) presses nothing
//   in the dialog it opened, which stays open, and the next press there acts;
// - Return typed twice in the dialog while its completion list shows (on an
//   X server, whose keyboard the list grabs): the import or export acts
//   once, and nothing of the dialog stays over the program or keeps the
//   keyboard, which the program's window takes back.
HarnessWindow {
    id: oKiro

    readonly property bool onX: Qt.platform.pluginName === "xcb"

    LapsDialogCase {
        id: testCase
        name: "LapsPlatformFileDialog"
        window: oKiro

        // Each format's file for the name "o1", and the other files of that
        // name the export must leave alone.
        readonly property var formats: [
            { tag: "CSV", format: 0, written: "o1.csv", suffix: "csv" },
            { tag: "CSV + gzip", format: 1, written: "o1.csv.gzip", suffix: "csv.gzip" },
            { tag: "log copy", format: 2, written: "o1.olog", suffix: "olog" },
            { tag: "LD", format: 3, written: "o1.ld", suffix: "ld" }
        ]

        function cleanup() {
            harness.closePlatformFileDialogs()
            oKiro.answersKernel = false
            oKiro.closePopups(testCase)
            cleanUpLaps()
            AppSettings.lastLogExportFolder = ""
        }

        function folderUrl(path) {
            return "file://" + path.split("/").map(encodeURIComponent).join("/")
        }

        // A folder holding a file under each format's name, and what each
        // holds.
        function folderWithFiles(name) {
            var folder = harness.makeFolder(name)
            var contents = {}
            formats.forEach(function (f) {
                var text = "the user's own " + f.written
                verify(harness.writeFile(folder + "/" + f.written, bytesOf(text)))
                contents[f.written] = text
            })
            return { path: folder, contents: contents }
        }

        // Latin text as the bytes of a file, and back.
        function bytesOf(text) {
            return new Uint8Array(Array.from(text).map(function (c) { return c.charCodeAt(0) })).buffer
        }
        function fileText(path) {
            return String.fromCharCode.apply(null, Array.from(new Uint8Array(harness.readFile(path))))
        }

        function compareFiles(folder, except) {
            var names = Object.keys(folder.contents).sort()
            compare(harness.fileNames(folder.path), names)
            names.forEach(function (name) {
                if (name !== except)
                    compare(fileText(folder.path + "/" + name), folder.contents[name], name)
            })
        }

        // The laps page of a stored log, its format chosen and its export
        // folder set to `folder`.
        function exportPage(format, folder) {
            AppSettings.lastLogExportFolder = folderUrl(folder)
            var log = storeLog("o1.olog", { seconds: 60, rate: 10 })
            var page = openLaps(log.path)
            oKiro.chooseInCombo(testCase, lapsPart(page, "formatCombo"), format)
            return page
        }

        function openedDialog() {
            tryVerify(function () { return harness.platformFileDialog().shown }, 10000, "the platform's dialog opens")
            return harness.platformFileDialog()
        }

        function test_questionNamesTheFileWritten_data() {
            return formats
        }
        function test_questionNamesTheFileWritten(data) {
            var folder = folderWithFiles("asked " + data.tag)
            var page = exportPage(data.format, folder.path)
            click(page, "convertLogBtn")
            var dialog = openedDialog()
            compare(dialog.suffix, data.suffix)
            // The name typed without its extension: the dialog asks nothing
            // and closes, and the window's question names the file the
            // export writes. Not answered "yes", nothing changes.
            var answer = harness.answerPlatformFileDialog("o1", "no")
            compare(answer.question, "")
            compare(answer.shown, false)
            var question = oKiro.shownPopup(testCase)
            compare(question.dialogText, "Файл с таким именем уже существует:\n" + data.written + "\nЗаменить его?")
            oKiro.answerPopup(testCase, "cancelBtn")
            wait(300)
            compareFiles(folder)

            // Answered "yes", that file alone is replaced by the export.
            oKiro.answersKernel = true
            click(page, "convertLogBtn")
            openedDialog()
            answer = harness.answerPlatformFileDialog("o1", "no")
            compare(answer.question, "")
            compare(oKiro.shownPopup(testCase).dialogText,
                    "Файл с таким именем уже существует:\n" + data.written + "\nЗаменить его?")
            oKiro.answerPopup(testCase, "okBtn")
            tryVerify(function () {
                return fileText(folder.path + "/" + data.written) !== folder.contents[data.written]
            }, 20000)
            compareFiles(folder, data.written)
        }

        // A name with a dot of its own gets the extension after the dialog
        // (which would have asked about the name as typed): the program asks
        // about the file it writes before it replaces it.
        function test_programAsksAboutTheFileItWrites() {
            var folder = harness.makeFolder("dotted")
            var kept = bytesOf("the user's own table")
            verify(harness.writeFile(folder + "/run.2024.csv", kept))
            var page = exportPage(0, folder)
            click(page, "convertLogBtn")
            openedDialog()
            var answer = harness.answerPlatformFileDialog("run.2024", "no")
            compare(answer.question, "")
            compare(answer.shown, false)
            var question = oKiro.shownPopup(testCase)
            compare(question.dialogText, "Файл с таким именем уже существует:\nrun.2024.csv\nЗаменить его?")
            oKiro.answerPopup(testCase, "cancelBtn")
            wait(300)
            compare(harness.fileNames(folder), ["run.2024.csv"])
            compare(fileText(folder + "/run.2024.csv"), "the user's own table")

            click(page, "convertLogBtn")
            openedDialog()
            harness.answerPlatformFileDialog("run.2024", "no")
            oKiro.answerPopup(testCase, "okBtn")
            tryVerify(function () { return fileText(folder + "/run.2024.csv") !== "the user's own table" }, 20000)
            compare(harness.fileNames(folder), ["run.2024.csv"])
        }

        // Types `text` on the X display, a key tap per character (xdotool's
        // key names: the letters, the digits, "period").
        function typeOnX(text) {
            Array.from(text).forEach(function (character) { tapOnX(character === "." ? "period" : character) })
        }
        function tapOnX(keyName) {
            var ended = harness.xKeyHoldsEnded
            verify(harness.holdKeyOnX(keyName, 30))
            tryCompare(harness, "xKeyHoldsEnded", ended + 1, 10000)
        }

        // The name typed in the dialog's name field on the X display, over
        // what it proposed, until its completion list shows the file in
        // place; then Return, and Return again 0.3 s later, as a user who
        // is not sure the first one took (later on a busy machine: once the
        // first has closed the dialog, and `beforeSecond()` holds when
        // given). The second Return reaches the program's window, which took
        // the keyboard back as the dialog closed, with no window manager to
        // hand it back.
        function returnTwiceOverTheCompletionList(typed, beforeSecond) {
            tryVerify(function () { return harness.platformFileDialog().active }, 5000, "the dialog has the keyboard")
            tapOnX("ctrl+a")
            typeOnX(typed)
            tryCompare(harness.platformFileDialog(), "name", typed)
            tryVerify(function () { return harness.shownPopupWindows().length === 1 }, 10000,
                      "the completion list shows")
            var ended = harness.xKeyHoldsEnded
            verify(harness.holdKeyOnX("Return", 30))
            wait(300)
            tryVerify(function () { return !harness.platformFileDialog().shown }, 10000)
            if (beforeSecond)
                tryVerify(beforeSecond, 5000)
            verify(harness.holdKeyOnX("Return", 30))
            tryCompare(harness, "xKeyHoldsEnded", ended + 2, 10000)
        }

        // Nothing of the closed dialog shows, and the program's window has
        // the keyboard.
        function compareNothingLeft(shown) {
            compare(harness.shownPopupWindows(), [])
            tryVerify(function () { return shown.active && harness.hasKeyboard(shown) }, 5000)
        }

        function activeWindowOf(item) {
            var shown = item.Window.window
            shown.requestActivate()
            tryVerify(function () { return shown.active }, 5000)
            return shown
        }

        // The log files' import: the log is imported once, and the second
        // Return does not import it again ("... уже присутсвуют"): given
        // once the focus is back on the import tile (made anew with the
        // list), it presses the tile, and the dialog opens anew, as after
        // any Return there.
        function test_importAnswersOnceWithTheCompletionList() {
            if (!oKiro.onX)
                skip("the completion list's keyboard: the test entry qml-x/tst_laps_platform_file_dialog")
            var folder = harness.makeFolder("import twice")
            var log = noise(700, 3)
            verify(harness.writeFile(folder + "/newlog.olog", log))
            AppSettings.lastLogImportFolder = folderUrl(folder)
            open()
            var shown = activeWindowOf(dialog)
            mouseClick(localTile(0))
            openedDialog()
            returnTwiceOverTheCompletionList("newlog.olog", function () {
                return harness.hasKeyboard(shown) && findChild(localTile(0), "localTileButton").activeFocus
            })
            openedDialog()
            tryVerify(function () { return harness.platformFileDialog().active }, 5000, "the dialog has the keyboard")
            tapOnX("Escape")
            tryVerify(function () { return !harness.platformFileDialog().shown }, 10000)
            wait(500)
            compare(localNames(), ["newlog.olog"])
            verify(sameBytes(harness.readFile(localFile("newlog.olog").apath), log))
            compare(oKiro.callsOf("infoDialog"), [])
            compare(infoMessages, [])
            compareNothingLeft(shown)
            AppSettings.lastLogImportFolder = ""
        }

        // The laps page's LD export under the name of a file in place: the
        // window asks once whether to replace it, and its answer acts once
        // (the question takes no Return).
        function test_exportAnswersOnceWithTheCompletionList() {
            if (!oKiro.onX)
                skip("the completion list's keyboard: the test entry qml-x/tst_laps_platform_file_dialog")
            var folder = harness.makeFolder("export twice")
            verify(harness.writeFile(folder + "/run.2024.ld", bytesOf("the user's own run")))
            var page = exportPage(3, folder)
            var shown = activeWindowOf(page)
            oKiro.openerCalls = []
            click(page, "convertLogBtn")
            openedDialog()
            returnTwiceOverTheCompletionList("run.2024")
            var question = oKiro.shownPopup(testCase)
            wait(500)
            compare(oKiro.callsOf("createDialog").length, 1)
            compare(question.dialogText, "Файл с таким именем уже существует:\nrun.2024.ld\nЗаменить его?")
            compareNothingLeft(shown)
            oKiro.answerPopup(testCase, "cancelBtn")
            wait(300)
            compare(harness.fileNames(folder), ["run.2024.ld"])
            compare(fileText(folder + "/run.2024.ld"), "the user's own run")
            compare(oKiro.callsOf("createDialog").length, 1)
        }

        // Return or Space held on "Экспорт в файл" opens the dialog; neither
        // the key's repeats nor its release press anything there.
        function test_heldKeyPressesNothingInTheDialog_data() {
            var rows = []
            formats.forEach(function (f) {
                ;[{ name: "Return", xName: "Return" }, { name: "Space", xName: "space" }].forEach(function (key) {
                    rows.push({ tag: f.tag + ", " + key.name, xName: key.xName, format: f.format,
                                written: f.written })
                })
            })
            return rows
        }
        function test_heldKeyPressesNothingInTheDialog(data) {
            if (!oKiro.onX)
                skip("the X server's own repeats: the test entry qml-x/tst_laps_platform_file_dialog")
            var folder = folderWithFiles("held " + data.tag)
            var page = exportPage(data.format, folder.path)
            var exportButton = lapsPart(page, "convertLogBtn")
            // The X server sends the keys to the window it gave the keyboard.
            var shown = exportButton.Window.window
            shown.requestActivate()
            tryVerify(function () { return shown.active }, 5000)
            exportButton.forceActiveFocus()
            // A Save the key pressed would ask about the file in place.
            harness.answerFileQuestions("no")
            var ended = harness.xKeyHoldsEnded
            verify(harness.holdKeyOnX(data.xName, 1000), "xdotool holds a key on the X display")
            var proposed = openedDialog().name
            tryCompare(harness, "xKeyHoldsEnded", ended + 1, 10000)
            wait(300)
            var dialog = harness.platformFileDialog()
            verify(dialog.shown, "the dialog is still open")
            compare(dialog.name, proposed)
            compare(harness.fileQuestion, "")
            compare(oKiro.lastDialog, null)
            compareFiles(folder)
            // The user's next press there acts as usual: Return confirms the
            // name, and the window asks before the export replaces the file.
            verify(harness.holdKeyOnX("Return", 50))
            tryVerify(function () { return !harness.platformFileDialog().shown }, 10000)
            compare(oKiro.shownPopup(testCase).dialogText,
                    "Файл с таким именем уже существует:\n" + data.written + "\nЗаменить его?")
            compare(harness.fileQuestion, "")
            oKiro.answerPopup(testCase, "cancelBtn")
            wait(300)
            compareFiles(folder)
        }
    }
}
