import QtQuick 2.15
import QtTest 1.2
import Qt.labs.platform 1.1
import OKIRO 1.0
import "qrc:/OKIRO/qml/utils/FileKinds.js" as FileKinds

// The program's file dialog itself (opened, the widget dialog the program
// shows where the system has none): its defaults, the folder it remembers
// for each kind of file when it closes, chosen or cancelled, before its
// opener's reaction runs (a save's only when its opener says the file was
// written), and its one answer per opening, whatever it sends after it.
TestCase {
    id: testCase
    name: "DesktopFileDialog"

    readonly property var folderKeys: ["lastSettingsFolder", "lastLogsFolder", "lastStartPointFolder",
                                       "lastRefLapFolder", "lastUserLogoFolder"]

    function init() {
        for (var key of folderKeys)
            AppSettings[key] = ""
    }

    function cleanup() {
        harness.closePlatformFileDialogs()
        harness.setHomeDesktop(true)
    }

    function createDialog(fileType) {
        var component = Qt.createComponent("qrc:/OKIRO/qml/myComponents/DesktopFileDialog.qml")
        compare(component.status, Component.Ready, component.errorString())
        var dialog = component.createObject(testCase, { fileType: fileType })
        verify(dialog !== null)
        return dialog
    }

    // Opens `dialog` and answers it as the platform's dialog does: closed
    // first, then accepted or rejected.
    function answer(dialog, accepted) {
        dialog.open()
        verify(dialog.visible)
        dialog.close()
        if (accepted)
            dialog.accepted()
        else
            dialog.rejected()
    }

    function storedFolders() {
        var folders = {}
        for (var key of folderKeys) {
            if (AppSettings[key] !== "")
                folders[key] = AppSettings[key]
        }
        return folders
    }

    function test_defaults() {
        var dialog = createDialog(0)
        compare(dialog.objectName, "importExportFileDialog")
        compare(dialog.title, "Укажите куда сохранить файл")
        compare(dialog.currentDevice, 0)
        verify(String(dialog.folder).startsWith("file:///"))
        verify(String(dialog.folder).endsWith("/Desktop"), String(dialog.folder))
        dialog.destroy()
    }

    // Where the home has no desktop folder, the dialog starts in the home
    // folder rather than in one that does not exist.
    function test_startsAtHomeWithoutADesktop() {
        verify(harness.setHomeDesktop(false))
        var dialog = createDialog(0)
        compare(String(dialog.folder), String(StandardPaths.writableLocation(StandardPaths.HomeLocation)))
        dialog.destroy()
        verify(harness.setHomeDesktop(true))
        dialog = createDialog(0)
        verify(String(dialog.folder).endsWith("/Desktop"), String(dialog.folder))
        dialog.destroy()
    }

    function test_remembersTheFolderOfItsKind_data() {
        var rows = []
        var keys = [null, "lastSettingsFolder", "lastLogsFolder", "lastStartPointFolder", "lastStartPointFolder",
                    "lastRefLapFolder", "lastRefLapFolder", "lastUserLogoFolder", null]
        for (var type = 0; type < keys.length; ++type) {
            for (var accepted of [true, false])
                rows.push({ tag: "kind " + type + (accepted ? ", chosen" : ", cancelled"), type: type,
                            key: keys[type], accepted: accepted })
        }
        return rows
    }
    function test_remembersTheFolderOfItsKind(data) {
        var dialog = createDialog(data.type)
        var folder = "file:///home/user/" + encodeURIComponent("проба #" + data.type)
        dialog.folder = folder
        // The opener's reaction sees the folder already written.
        var seen = null
        var signal = data.accepted ? dialog.chosen : dialog.cancelled
        signal.connect(function () { seen = storedFolders() })
        answer(dialog, data.accepted)
        var expected = {}
        if (data.key !== null)
            expected[data.key] = String(dialog.folder)
        compare(storedFolders(), expected)
        compare(seen, expected)
        dialog.destroy()
    }

    // A save remembers nothing as it is accepted: the folder typed may not
    // exist. Its opener has it remember the chosen file's folder once the
    // file was written there.
    function test_saveRemembersItsFolderWhenTold() {
        var dialog = createDialog(OkiroEnums.Settings_FileType)
        dialog.fileMode = FileDialog.SaveFile
        dialog.folder = "file:///home/user/" + encodeURIComponent("выгрузка #1")
        answer(dialog, true)
        compare(storedFolders(), {})
        dialog.rememberChosenFolder()
        compare(storedFolders(), { lastSettingsFolder: String(dialog.folder) })
        dialog.destroy()
    }

    // One answer per opening: the first, given in the platform's dialog,
    // reaches the opener and remembers its folder; whatever the closed
    // dialog sends after it (confirmed again by a key that reached it, or
    // cancelled) does neither, until the dialog is opened again. The
    // program asks itself before a save replaces a file, never the dialog.
    function test_answersOncePerOpening_data() {
        return [
            { tag: "chosen twice", first: "choose", late: ["accepted", "accepted"], chosen: 1, cancelled: 0 },
            { tag: "chosen, then cancelled", first: "choose", late: ["rejected"], chosen: 1, cancelled: 0 },
            { tag: "cancelled, then chosen", first: "cancel", late: ["accepted", "rejected"], chosen: 0,
              cancelled: 1 },
            { tag: "chosen, then opened again and cancelled", first: "choose", late: ["accepted"], again: true,
              chosen: 1, cancelled: 1 }
        ]
    }
    function test_answersOncePerOpening(data) {
        var folder = harness.makeFolder("answered once")
        verify(harness.writeFile(folder + "/newlog.olog", new Uint8Array([1, 2, 3]).buffer))
        var dialog = createDialog(OkiroEnums.Olog_FileType)
        compare(dialog.options & FileDialog.DontConfirmOverwrite, FileDialog.DontConfirmOverwrite)
        dialog.folder = "file://" + folder
        var chosen = 0, cancelled = 0
        dialog.chosen.connect(function () { ++chosen })
        dialog.cancelled.connect(function () { ++cancelled })
        dialog.open()
        tryVerify(function () { return harness.platformFileDialog().shown }, 5000)
        if (data.first === "choose")
            verify(!harness.answerPlatformFileDialog("newlog.olog", "no").shown)
        else
            harness.closePlatformFileDialogs()
        compare(dialog.visible, false)
        var remembered = AppSettings.lastLogsFolder
        compare(remembered, "file://" + folder)
        // The closed dialog sends more: nothing acts on it.
        dialog.folder = "file:///elsewhere"
        data.late.forEach(function (signalName) { dialog[signalName]() })
        compare([chosen, cancelled], data.first === "choose" ? [1, 0] : [0, 1])
        compare(AppSettings.lastLogsFolder, remembered)
        if (data.again) {
            dialog.folder = "file://" + folder
            dialog.open()
            tryVerify(function () { return harness.platformFileDialog().shown }, 5000)
            harness.closePlatformFileDialogs()
        }
        compare([chosen, cancelled], [data.chosen, data.cancelled])
        dialog.destroy()
    }

    // Accepted, the dialog (and its stand-in in the tests) remembers the
    // folder of the file chosen, where an export went, even when it last
    // browsed elsewhere; the platform dialog gives no file unless a user
    // chose one, so the choice is checked on what both dialogs call.
    function test_rememberedFolderOfAChoice_data() {
        return [
            { tag: "a file elsewhere, encoded",
              files: ["file:///home/user/" + encodeURIComponent("Настройки #2") + "/dash"],
              folder: "file:///home/user/Настройки %232" },
            { tag: "a subfolder", files: ["file:///home/user/browsed/sub/line.osl"],
              folder: "file:///home/user/browsed/sub" },
            { tag: "several files: the first one's", files: ["file:///a/one.olog", "file:///b/two.olog"],
              folder: "file:///a" },
            { tag: "at the root", files: ["file:///lap.orl"], folder: "file:///" },
            { tag: "no file: the folder shown", files: [], folder: "file:///home/user/browsed" }
        ]
    }
    function test_rememberedFolderOfAChoice(data) {
        compare(FileKinds.acceptedFolder(data.files, "file:///home/user/browsed"), data.folder)
    }
}
