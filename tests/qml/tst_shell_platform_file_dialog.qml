import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The program's own window with the platform's own file dialog (the widget
// dialog the program shows where the system has none) and real files:
// - every kind of file a save dialog writes is asked about under the name
//   the export writes, by the window (the dialog asks nothing), and a
//   question not answered "yes" changes nothing; a file in place under the
//   name typed, which the save does not write, is asked about by no one;
// - a key held on a button that opens a file dialog (on an X server, which
//   repeats it: the test entry qml-x/tst_shell_platform_file_dialog)
//   presses nothing in the dialog, which stays open, and no file changes;
// - settings loaded through the dialog by the keyboard alone: the message
//   that says so takes the first key, and the focus comes back marked; the
//   module's settings saved so, from the main window's button or the
//   module menu's row: the focus comes back, marked, on the one pressed;
// - Return typed twice while the dialog's completion list shows (on an X
//   server, whose keyboard the list grabs): the file is loaded or asked
//   about once, and nothing of the dialog stays over the window or keeps
//   the keyboard;
// - a dialog closed by Return over its completion list leaves the program
//   active, with no window manager to hand the keyboard back: the log files
//   dialog stays open and the dash keeps its list open, and the focus is
//   back, marked, on what opened the dialog or on the message it brought.
RealWindowCase {
    id: testCase
    name: "ShellPlatformFileDialog"

    // The application's state changes since `watchedFrom`, as
    // [milliseconds since, state], and the window's applicationHidden
    // signals meanwhile.
    property var stateChanges: []
    property int hiddenSignals: 0
    property real watchedFrom: 0
    Connections {
        target: Qt.application
        function onStateChanged() {
            testCase.stateChanges = testCase.stateChanges.concat([[Date.now() - testCase.watchedFrom,
                                                                   Qt.application.state]])
        }
    }

    readonly property bool onX: Qt.platform.pluginName === "xcb"
    readonly property var folderKeys: ["lastSettingsFolder", "lastLogsFolder", "lastStartPointFolder",
                                       "lastRefLapFolder", "lastUserLogoFolder"]
    // The files a save could replace, each under the name "o1".
    readonly property var extensions: [".okiro7", ".zor12", ".osl", ".orl", ".olog"]

    function initTestCase() {
        AppSettings.deviceSelectorStartupShowCount = 50
    }

    function init() {
        AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
        for (var key of folderKeys)
            AppSettings[key] = ""
    }

    function cleanup() {
        harness.closePlatformFileDialogs()
        if (kernel) {
            kernel.localLogsFilesList.forEach(function (file) { kernel.deleteFileWithAbsolutePath(file.apath) })
        }
        AppSettings.lastLogImportFolder = ""
        AppSettings.lastLogExportFolder = ""
        closeWindow()
    }

    function folderUrl(path) {
        return "file://" + path.split("/").map(encodeURIComponent).join("/")
    }

    function bytesOf(text) {
        return new Uint8Array(Array.from(text).map(function (c) { return c.charCodeAt(0) })).buffer
    }
    function fileText(path) {
        return String.fromCharCode.apply(null, Array.from(new Uint8Array(harness.readFile(path))))
    }

    // A folder that every kind's dialog opens in, holding a file of each
    // kind named "o1"; gives { path, contents }.
    function folderWithFiles(name) {
        var folder = harness.makeFolder(name)
        var contents = {}
        extensions.forEach(function (ext) {
            var text = "the user's own o1" + ext
            verify(harness.writeFile(folder + "/o1" + ext, bytesOf(text)))
            contents["o1" + ext] = text
        })
        for (var key of folderKeys)
            AppSettings[key] = folderUrl(folder)
        return { path: folder, contents: contents }
    }

    function compareFiles(folder) {
        var names = Object.keys(folder.contents).sort()
        compare(harness.fileNames(folder.path), names)
        names.forEach(function (name) { compare(fileText(folder.path + "/" + name), folder.contents[name], name) })
    }

    function openedDialog() {
        tryVerify(function () { return harness.platformFileDialog().shown }, 10000, "the platform's dialog opens")
        return harness.platformFileDialog()
    }

    // ---- the name asked about is the name written ----

    function test_questionNamesTheFileWritten_data() {
        var t = OkiroEnums
        return [
            { tag: "dash settings", devId: t.Device_oKiro7, type: t.Settings_FileType, written: "o1.okiro7" },
            { tag: "module settings", devId: t.Device_oZor12, type: t.Settings_FileType, written: "o1.zor12" },
            { tag: "start line", devId: t.Device_oKiro7, type: t.StartLine_FileType, written: "o1.osl" },
            { tag: "start line of a log", devId: t.Device_oKiro7, type: t.StartLineInLog_FileType,
              written: "o1.osl" },
            { tag: "reference lap", devId: t.Device_oKiro7, type: t.RefLap_FileType, written: "o1.orl" },
            { tag: "reference lap of a log", devId: t.Device_oKiro7, type: t.RefLapInLog_FileType,
              written: "o1.orl" }
        ]
    }
    function test_questionNamesTheFileWritten(data) {
        openWindow()
        var folder = folderWithFiles("asked " + data.tag)
        win.showFileDialog(data.devId, data.type, false, "o1")
        compare("." + openedDialog().suffix, data.written.slice(2))
        var answer = harness.answerPlatformFileDialog("o1", "no")
        compare(answer.question, "")
        compare(answer.shown, false)
        var question = popupOf(win)
        tryCompare(question, "opened", true)
        compare(question.dialogText, "Файл с таким именем уже существует:\n" + data.written + "\nЗаменить его?")
        clickItem(findChild(question, "cancelBtn"))
        wait(300)
        compareFiles(folder)
    }

    // A plain file in place under the name typed ("d.2024"), which the save
    // does not write ("d.2024.okiro7"): nobody asks about it, and it stays
    // as it was. The file the save writes is asked about once, by the
    // window, when it is in place too.
    function test_questionNeverNamesAFileNotWritten_data() {
        return [
            { tag: "the plain file alone", inPlace: ["d.2024"], question: "" },
            { tag: "the plain file and the settings file", inPlace: ["d.2024", "d.2024.okiro7"],
              question: "Файл с таким именем уже существует:\nd.2024.okiro7\nЗаменить его?" }
        ]
    }
    function test_questionNeverNamesAFileNotWritten(data) {
        openWindow()
        var folder = harness.makeFolder("plain " + data.tag)
        data.inPlace.forEach(function (name) {
            verify(harness.writeFile(folder + "/" + name, bytesOf("the user's own " + name)))
        })
        AppSettings.lastSettingsFolder = folderUrl(folder)
        win.showFileDialog(OkiroEnums.Device_oKiro7, OkiroEnums.Settings_FileType, false, "")
        openedDialog()
        var answer = harness.answerPlatformFileDialog("d.2024", "no")
        compare(answer.question, "")
        compare(answer.shown, false)
        if (data.question !== "") {
            var question = popupOf(win)
            tryCompare(question, "opened", true)
            compare(question.dialogText, data.question)
            clickItem(findChild(question, "okBtn"))
            tryVerify(function () { return popupOf(win) === null }, 5000)
        }
        tryVerify(function () { return openedNamed("infoDialog").length > 0 }, 10000)
        wait(300)
        compare(popupOf(win), null)
        compare(openedNamed("infoDialog").map(function (d) { return d.infoMessageText }), ["Файл сохранен успешно"])
        compare(harness.fileNames(folder), ["d.2024", "d.2024.okiro7"])
        compare(fileText(folder + "/d.2024"), "the user's own d.2024")
        verify(fileText(folder + "/d.2024.okiro7") !== "the user's own d.2024.okiro7")
    }

    // A name with a dot of its own gets the extension after the dialog: the
    // window asks about the file it writes, and a refusal writes nothing.
    function test_programAsksAboutTheFileItWrites() {
        openWindow()
        var folder = harness.makeFolder("dotted")
        verify(harness.writeFile(folder + "/run.2024.okiro7", bytesOf("the user's own settings")))
        AppSettings.lastSettingsFolder = folderUrl(folder)
        win.showFileDialog(OkiroEnums.Device_oKiro7, OkiroEnums.Settings_FileType, false, "")
        openedDialog()
        compare(harness.answerPlatformFileDialog("run.2024", "no").question, "")
        var question = popupOf(win)
        tryCompare(question, "opened", true)
        compare(question.dialogText, "Файл с таким именем уже существует:\nrun.2024.okiro7\nЗаменить его?")
        clickItem(findChild(question, "cancelBtn"))
        wait(300)
        compare(fileText(folder + "/run.2024.okiro7"), "the user's own settings")
        compare(harness.fileNames(folder), ["run.2024.okiro7"])
    }

    // ---- keys held on the buttons that open a file dialog ----

    // The settings stack from the main menu, on the selected device's menu.
    function openSettings() {
        clickItem(menu.settingsButton)
        var stack = openedOne("settingsStackView")
        tryCompare(stack, "busy", false)
        tryCompare(stack.currentItem, "opacity", 1)
        return stack
    }

    // The row of `idd` in a settings menu's list, brought into view.
    function menuRow(page, listName, idd) {
        var view = findChild(page, listName)
        tryVerify(function () { return view.itemAtIndex(view.count - 1) !== null })
        for (var i = 0; i < view.count; ++i) {
            var row = view.itemAtIndex(i)
            if (row && row.iddd === idd) {
                view.positionViewAtIndex(i, ListView.Contain)
                return row.rowMouseArea
            }
        }
        return null
    }

    function dashMenuRow(idd) {
        return menuRow(openSettings().currentItem, "mainSettingListView", idd)
    }

    function moduleMenuRow(idd) {
        AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oZor12
        closeWindow()
        openWindow()
        return menuRow(openSettings().currentItem, "pdmSettingsListView", idd)
    }

    function gpsPageButton(name) {
        var stack = openSettings()
        stack.currentItem.pushGpsModuleSettings()
        tryCompare(stack, "busy", false)
        tryCompare(stack.currentItem, "opacity", 1)
        return findChild(stack.currentItem, name)
    }

    function lapsPageButton(name) {
        var log = harness.makeFolder("held log") + "/o1.olog"
        verify(harness.writeCircuitLog(log, { seconds: 300, rate: 10 }).written)
        win.showLapsLogDialog(log, true)
        var page = openedOne("lapsLogDialog")
        tryVerify(function () { return page.logInfo !== undefined && !page.isLoading }, 10000)
        tryCompare(page, "opacity", 1)
        return findChild(page, name)
    }

    // The first control under `item` that Tab stops at (`item` itself too).
    function tabStopIn(item) {
        if (item.activeFocusOnTab)
            return item
        for (var i = 0; i < item.children.length; ++i) {
            var inner = tabStopIn(item.children[i])
            if (inner)
                return inner
        }
        return null
    }

    // The log files' first tile, which imports logs.
    function logImportTile() {
        var logs = win.openDialog(win.logsDialogUrl)
        tryCompare(logs, "opacity", 1)
        var list = findChild(logs, "localListView")
        tryVerify(function () { return list.itemAtIndex(0) !== null }, 5000)
        return tabStopIn(list.itemAtIndex(0))
    }

    function test_heldKeyPressesNothingInTheDialog_data() {
        var t = OkiroEnums
        var buttons = [
            { tag: "dash menu, save", open: function () { return dashMenuRow(t.Settings_ExportFile) } },
            { tag: "dash menu, load", open: function () { return dashMenuRow(t.Settings_ImportFile) } },
            { tag: "module menu, save", open: function () { return moduleMenuRow(t.PdmSettings_SaveSettingToFile) } },
            { tag: "module menu, load",
              open: function () { return moduleMenuRow(t.PdmSettings_LoadSettingsFromFile) } },
            { tag: "GPS page, start line export", open: function () { return gpsPageButton("shareStartBtn") } },
            { tag: "GPS page, start line import", open: function () { return gpsPageButton("importStartBtn") } },
            { tag: "log files, import", open: logImportTile },
            { tag: "laps page, reference lap export",
              open: function () { return lapsPageButton("exportBestLaptBtn") } },
            // The start line's name is asked first: the key held on the
            // prompt's field confirms it and opens the dialog.
            { tag: "laps page, start line export, its name prompt",
              open: function () {
                  clickItem(lapsPageButton("exportStartBtn"))
                  var prompt = popupOf(win)
                  tryCompare(prompt, "opened", true)
                  var field = findChild(prompt, "textInput")
                  clickItem(field)
                  win.requestActivate()
                  tryVerify(function () { return win.active })
                  verify(harness.typeText("o1"))
                  return field
              } }
        ]
        var rows = []
        buttons.forEach(function (button) {
            ;[{ name: "Return", xName: "Return" }, { name: "Space", xName: "space" }].forEach(function (key) {
                // Space types into the prompt's field.
                if (key.name === "Space" && button.tag.indexOf("prompt") >= 0)
                    return
                rows.push({ tag: button.tag + ", " + key.name, open: button.open, xName: key.xName })
            })
        })
        return rows
    }
    function test_heldKeyPressesNothingInTheDialog(data) {
        if (!onX)
            skip("the X server's own repeats: the test entry qml-x/tst_shell_platform_file_dialog")
        openWindow()
        var folder = folderWithFiles("held")
        var control = data.open()
        verify(control !== null)
        // The X server sends the keys to the window it gave the keyboard.
        win.requestActivate()
        tryVerify(function () { return win.active }, 5000)
        control.forceActiveFocus()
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
        compareFiles(folder)
    }

    // Types `text` on the X display, a key tap per character (xdotool's key
    // names: the letters, "period", the digits).
    function typeOnX(text) {
        Array.from(text).forEach(function (character) {
            var ended = harness.xKeyHoldsEnded
            verify(harness.holdKeyOnX(character === "." ? "period" : character, 20))
            tryCompare(harness, "xKeyHoldsEnded", ended + 1, 10000)
        })
    }

    function tapOnX(keyName) {
        var ended = harness.xKeyHoldsEnded
        verify(harness.holdKeyOnX(keyName, 50))
        tryCompare(harness, "xKeyHoldsEnded", ended + 1, 10000)
    }

    // The window's dialog answered by Return while its completion list shows
    // the file typed, and Return again 0.3 s later (on a busy machine, once
    // the first has closed the dialog): the window acts once and has the
    // keyboard back, with no window manager to hand it back, and no list is
    // left. The second Return reaches the window: the message that the
    // settings were loaded takes it, the question about the file in place
    // takes no Return.
    function test_answersOnceWithTheCompletionList_data() {
        var t = OkiroEnums
        return [
            { tag: "dash settings, load", type: t.Settings_FileType, isImport: true, typed: "s.okiro7",
              message: "Настройки oKiro 7 загружены" },
            { tag: "start line, save over a file in place", type: t.StartLine_FileType, isImport: false,
              typed: "line", inPlace: "line.osl" }
        ]
    }
    function test_answersOnceWithTheCompletionList(data) {
        if (!onX)
            skip("the completion list's keyboard: the test entry qml-x/tst_shell_platform_file_dialog")
        openWindow()
        var folder = harness.makeFolder("twice " + data.tag)
        if (data.isImport) {
            verify(kernel.exportFile(folder + "/" + data.typed, OkiroEnums.Device_oKiro7, data.type))
            closeOpened("infoDialog")
        } else {
            verify(harness.writeFile(folder + "/" + data.inPlace, bytesOf("the user's own line")))
        }
        for (var key of folderKeys)
            AppSettings[key] = folderUrl(folder)
        var said = []
        kernel.showInfoMessage.connect(function (text) { said.push(text) })
        win.requestActivate()
        tryVerify(function () { return win.active }, 5000)
        win.showFileDialog(OkiroEnums.Device_oKiro7, data.type, data.isImport, "")
        openedDialog()
        tryVerify(function () { return harness.platformFileDialog().active }, 5000, "the dialog has the keyboard")
        // The window asks, never the dialog.
        harness.answerFileQuestions("no")
        typeOnX(data.typed)
        tryCompare(harness.platformFileDialog(), "name", data.typed)
        tryVerify(function () { return harness.shownPopupWindows().length === 1 }, 10000, "the completion list shows")
        var ended = harness.xKeyHoldsEnded
        verify(harness.holdKeyOnX("Return", 30))
        wait(300)
        tryVerify(function () { return !harness.platformFileDialog().shown }, 10000)
        if (data.isImport) {
            tryVerify(function () { return openedNamed("infoDialog").length > 0 && harness.hasKeyboard(win) },
                      10000)
        }
        verify(harness.holdKeyOnX("Return", 30))
        tryCompare(harness, "xKeyHoldsEnded", ended + 2, 10000)
        compare(harness.fileQuestion, "")
        if (data.isImport) {
            tryVerify(function () { return openedNamed("infoDialog").length === 0 }, 5000,
                      "the second Return closes the message")
            wait(500)
            compare(said, [data.message])
            compare(openedNamed("infoDialog"), [])
        } else {
            var question = popupOf(win)
            verify(question !== null)
            tryCompare(question, "opened", true)
            wait(500)
            compare(question.dialogText, "Файл с таким именем уже существует:\n" + data.inPlace + "\nЗаменить его?")
        }
        compare(harness.shownPopupWindows(), [])
        tryVerify(function () { return win.active && harness.hasKeyboard(win) }, 5000)
        if (!data.isImport) {
            // One question: cancelled, none is left under it.
            clickItem(findChild(question, "cancelBtn"))
            tryVerify(function () { return popupOf(win) === null }, 5000)
            wait(300)
            compare(popupOf(win), null)
            compare(fileText(folder + "/" + data.inPlace), "the user's own line")
            compare(harness.fileNames(folder), [data.inPlace])
        }
    }

    // ---- the program stays active after its dialog ----

    // How long the program is watched once its dialog has closed. Before it
    // took the keyboard back itself, it went inactive 0.12 to 0.16 s after
    // the Return that closed the dialog on this virtual screen (0.8 s on a
    // desktop seen by a user); it must stay active many times that long.
    readonly property int watchedMs: 3000

    // The log files dialog open over the window, a fake dash linked.
    function openLogFiles() {
        var logs = win.openDialog(win.logsDialogUrl)
        tryCompare(logs, "opacity", 1)
        return logs
    }

    // The control of the log files' tile `index` that takes the keyboard.
    function logTile(logs, index) {
        var list = findChild(logs, "localListView")
        tryVerify(function () { return list.itemAtIndex(index) !== null }, 5000)
        return tabStopIn(list.itemAtIndex(index))
    }

    // A log of the program's own folder, named `name`.
    function storeLog(name, circuit) {
        var path = harness.makeFolder("stored " + name) + "/" + name
        if (circuit)
            verify(harness.writeCircuitLog(path, { seconds: 120, rate: 10 }).written)
        else
            verify(harness.writeFile(path, bytesOf("a log of the dash's")))
        compare(kernel.importOlog(path), "")
    }

    function within(ancestor, item) {
        for (var at = item; at; at = at.parent) {
            if (at === ancestor)
                return true
        }
        return false
    }

    function localNames() {
        return kernel.localLogsFilesList.map(function (file) { return file.name })
    }

    // Each row opens its dialog by the keyboard from the log files dialog,
    // types `typed` until the completion list shows the file in place, and
    // holds Return there `holdMs` (or, `byButton`, confirms `typed` as the
    // dialog's button does). `opener(logs)` opens the dialog and gives
    // the control that opened it; `after(logs, opener, folder)` checks what
    // the answer did and where the focus went, and puts away what it brought.
    function test_programStaysActiveAfterItsDialog_data() {
        var message = function (text) {
            var shown = openedNamed("infoDialog").filter(function (d) { return d.infoMessageText !== "" })
            compare(shown.map(function (d) { return d.infoMessageText }), [text])
            return shown[0]
        }
        // The import tile, given the keyboard, opens the import.
        var importTile = function (logs) {
            var tile = logTile(logs, 0)
            tile.forceActiveFocus()
            tapOnX("Return")
            return tile
        }
        // The laps page of the program's log "o1.olog", opened from its
        // tile; its export button, given the keyboard, opens the export.
        var exportButton = function (logs) {
            var tile = logTile(logs, 1)
            tile.forceActiveFocus()
            tapOnX("Return")
            var page = null
            tryVerify(function () {
                page = openedNamed("lapsLogDialog")[0] || null
                return page !== null && page.logInfo !== undefined && !page.isLoading
            }, 10000, "the laps page opens")
            tryCompare(page, "opacity", 1)
            var button = findChild(page, "convertLogBtn")
            button.forceActiveFocus()
            tapOnX("Return")
            return button
        }
        var importedOnce = function (logs, opener) {
            compare(localNames(), ["key2.olog"])
            compare(openedNamed("infoDialog"), [])
            // The list was filled anew: the focus is on the import tile made
            // in its place.
            var tile = logTile(logs, 0)
            tryVerify(function () { return marks(tile) }, 5000, "the import tile is marked")
        }
        return [
            { tag: "log import", typed: "key2.olog", holdMs: 30, opener: importTile, after: importedOnce },
            // No completion list: the dialog itself had the keyboard.
            { tag: "log import by the dialog's button", typed: "key2.olog", byButton: true, opener: importTile,
              after: importedOnce },
            // Its repeats reach the window that took the keyboard back, and
            // press nothing there: the import tile does not open the dialog
            // again.
            { tag: "log import, Return held", typed: "key2.olog", holdMs: 1000, opener: importTile,
              after: importedOnce },
            { tag: "log import of a log already there", typed: "key2.olog", holdMs: 30, stored: true,
              opener: importTile,
              after: function (logs, opener) {
                  // The message lies over the log files dialog, which
                  // stays open: it has the keyboard, which goes to what is on
                  // top. The first key closes it, and the focus goes back to
                  // the tile.
                  var shown = message("Файлы\nkey2.olog\nуже присутсвуют, их импорт отменен")
                  tryVerify(function () { return marks(findChild(shown, "okButton")) }, 5000,
                            "the message's Ok is marked")
                  tapOnX("Return")
                  tryVerify(function () { return openedNamed("infoDialog").length === 0 }, 5000, "the message closes")
                  compare(localNames(), ["key2.olog"])
                  var tile = logTile(logs, 0)
                  tryVerify(function () { return marks(tile) }, 5000, "the import tile is marked")
              } },
            { tag: "laps export over a file in place", typed: "run", holdMs: 30, inPlace: "run.csv",
              opener: exportButton,
              after: function (logs, opener, folder) {
                  // The window asks; Escape cancels, and the focus goes back
                  // to the export button.
                  var question = popupOf(win)
                  verify(question !== null)
                  tryCompare(question, "opened", true)
                  compare(question.dialogText, "Файл с таким именем уже существует:\nrun.csv\nЗаменить его?")
                  tryVerify(function () { return within(question.contentItem.parent, win.activeFocusItem) }, 5000,
                            "the question has the keyboard")
                  tapOnX("Escape")
                  tryVerify(function () { return popupOf(win) === null }, 5000)
                  tryVerify(function () { return marks(opener) }, 5000, "the export button is marked")
                  compare(harness.fileNames(folder), ["run.csv"])
                  compare(fileText(folder + "/run.csv"), "the user's own run.csv")
              } },
            { tag: "laps export to a new file", typed: "ru", holdMs: 30, inPlace: "run.csv",
              opener: exportButton,
              after: function (logs, opener, folder) {
                  // Written; the message that says so takes the first key,
                  // and the focus goes back to the export button.
                  var shown = null
                  tryVerify(function () {
                      shown = openedNamed("infoDialog").filter(function (d) {
                          return d.infoMessageText.indexOf("Успешно экспортирован лог") === 0
                      })[0] || null
                      return shown !== null
                  }, 20000, "the export says it wrote the file")
                  compare(harness.fileNames(folder), ["ru.csv", "run.csv"])
                  tryVerify(function () { return marks(findChild(shown, "okButton")) }, 5000,
                            "the message's Ok is marked")
                  tapOnX("Return")
                  tryVerify(function () { return openedNamed("infoDialog").length === 0 }, 5000, "the message closes")
                  tryVerify(function () { return marks(opener) }, 5000, "the export button is marked")
              } }
        ]
    }
    function test_programStaysActiveAfterItsDialog(data) {
        if (!onX)
            skip("the keyboard handed back on an X server: the test entry qml-x/tst_shell_platform_file_dialog")
        openWindow()
        var dash = connectDevice("dash")
        win.applicationHidden.connect(function () { testCase.hiddenSignals += 1 })
        var folder = harness.makeFolder("active " + data.tag)
        if (data.inPlace) {
            verify(harness.writeFile(folder + "/" + data.inPlace, bytesOf("the user's own " + data.inPlace)))
            AppSettings.lastLogExportFolder = folderUrl(folder)
            AppSettings.lastLogExportFileFormat = 0
            storeLog("o1.olog", true)
        } else {
            verify(harness.writeFile(folder + "/" + data.typed, bytesOf("a log of the dash's")))
            AppSettings.lastLogImportFolder = folderUrl(folder)
            if (data.stored)
                storeLog(data.typed, false)
        }
        var logs = openLogFiles()
        win.requestActivate()
        tryVerify(function () { return win.active }, 5000)
        var opener = data.opener(logs)
        openedDialog()
        tryVerify(function () { return harness.platformFileDialog().active }, 5000, "the dialog has the keyboard")
        if (data.byButton) {
            stateChanges = []
            hiddenSignals = 0
            watchedFrom = Date.now()
            compare(harness.answerPlatformFileDialog(data.typed, "no").shown, false)
        } else {
            harness.answerFileQuestions("no")
            tapOnX("ctrl+a")
            typeOnX(data.typed)
            tryCompare(harness.platformFileDialog(), "name", data.typed)
            tryVerify(function () { return harness.shownPopupWindows().length === 1 }, 10000,
                      "the completion list shows")
            stateChanges = []
            hiddenSignals = 0
            watchedFrom = Date.now()
            var ended = harness.xKeyHoldsEnded
            verify(harness.holdKeyOnX("Return", data.holdMs))
            tryVerify(function () { return !harness.platformFileDialog().shown }, 10000)
            tryCompare(harness, "xKeyHoldsEnded", ended + 1, 10000)
        }
        var closedAt = Date.now()
        tryVerify(function () { return Date.now() - closedAt >= watchedMs }, watchedMs + 10000)
        compare(stateChanges, [], "the application stays active")
        compare(Qt.application.state, Qt.ApplicationActive)
        compare(hiddenSignals, 0)
        compare(harness.shownPopupWindows(), [])
        verify(!harness.platformFileDialog().shown, "the dialog is not opened again")
        compare(harness.fileQuestion, "")
        compare(openedNamed("logsBasicDialog"), [logs], "the log files dialog stays open")
        compare(dash.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.GetLogFilesList, 0), 0,
                "the dash keeps its list open")
        // The window has the keyboard back, handed by nobody but the program.
        verify(win.active)
        verify(harness.hasKeyboard(win))
        data.after(logs, opener, folder)
        compare(stateChanges, [])
    }

    // Settings loaded through the platform's dialog by the keyboard alone:
    // the message that says so takes the first key, and the focus comes
    // back to the menu, marked.
    function test_loadedMessageTakesTheFirstKey_data() {
        return [{ tag: "Return", xName: "Return" }, { tag: "Space", xName: "space" }]
    }
    function test_loadedMessageTakesTheFirstKey(data) {
        if (!onX)
            skip("the platform's dialog handing the keyboard back: the test entry qml-x/tst_shell_platform_file_dialog")
        openWindow()
        var folder = harness.makeFolder("loaded")
        verify(kernel.exportFile(folder + "/s.okiro7", OkiroEnums.Device_oKiro7, OkiroEnums.Settings_FileType))
        closeOpened("infoDialog")
        AppSettings.lastSettingsFolder = folderUrl(folder)
        var row = dashMenuRow(OkiroEnums.Settings_ImportFile)
        win.requestActivate()
        tryVerify(function () { return win.active }, 5000)
        row.forceActiveFocus()
        tapOnX("Return")
        openedDialog()
        typeOnX("s.okiro7")
        tryCompare(harness.platformFileDialog(), "name", "s.okiro7")
        tapOnX("Return")
        tryVerify(function () { return !harness.platformFileDialog().shown }, 10000)
        var loaded = null
        tryVerify(function () {
            loaded = openedNamed("infoDialog").filter(function (d) { return d.infoMessageText !== "" })[0] || null
            return loaded !== null
        }, 10000)
        compare(loaded.infoMessageText, "Настройки oKiro 7 загружены")
        // The window has the keyboard back, with no window manager to hand
        // it back.
        tryVerify(function () { return harness.hasKeyboard(win) }, 5000)
        tapOnX(data.xName)
        tryVerify(function () {
            return openedNamed("infoDialog").filter(function (d) { return d.infoMessageText !== "" }).length === 0
        }, 5000, "the first key closes the message")
        var fence = findChild(win, "keyboardFocusMark").fence
        tryCompare(fence, "marking", true)
    }

    // The module's settings saved through the platform's dialog by the
    // keyboard alone, from the main window's button and from the module
    // menu's row: the message that says so closed by Return or Space, the
    // mark stands on what opened the dialog again.
    function test_savedMessageGivesTheFocusBack_data() {
        var rows = []
        ;[{ name: "main window's button", opener: function () {
                AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oZor12
                closeWindow()
                openWindow()
                return menu.exportButton
            } },
          { name: "module menu's row",
            opener: function () { return moduleMenuRow(OkiroEnums.PdmSettings_SaveSettingToFile) } }
        ].forEach(function (opener) {
            ;["Return", "space"].forEach(function (key) {
                rows.push({ tag: opener.name + ", " + key, opener: opener.opener, xName: key })
            })
        })
        return rows
    }
    function test_savedMessageGivesTheFocusBack(data) {
        if (!onX)
            skip("the platform's dialog handing the keyboard back: the test entry qml-x/tst_shell_platform_file_dialog")
        openWindow()
        var folder = harness.makeFolder("saved " + data.tag)
        AppSettings.lastSettingsFolder = folderUrl(folder)
        var opener = data.opener()
        verify(opener !== null && opener.visible)
        win.requestActivate()
        tryVerify(function () { return win.active }, 5000)
        opener.forceActiveFocus()
        // A key that acts on nothing: the keyboard is in use.
        tapOnX("Shift_L")
        tryVerify(function () { return marks(opener) }, 5000, "marked before")
        tapOnX("Return")
        openedDialog()
        typeOnX("m1")
        tryCompare(harness.platformFileDialog(), "name", "m1")
        tapOnX("Return")
        tryVerify(function () { return !harness.platformFileDialog().shown }, 10000)
        var saved = null
        tryVerify(function () {
            saved = openedNamed("infoDialog").filter(function (d) { return d.infoMessageText !== "" })[0] || null
            return saved !== null
        }, 10000)
        compare(saved.infoMessageText, "Файл сохранен успешно")
        compare(harness.fileNames(folder), ["m1.zor12"])
        tryVerify(function () { return harness.hasKeyboard(win) }, 5000)
        tapOnX(data.xName)
        tryVerify(function () {
            return openedNamed("infoDialog").filter(function (d) { return d.infoMessageText !== "" }).length === 0
        }, 5000, "the first key closes the message")
        tryVerify(function () { return marks(opener) }, 5000, "the mark on what opened the dialog")
    }
}
