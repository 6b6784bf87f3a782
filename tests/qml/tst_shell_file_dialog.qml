import QtQuick 2.15
import QtTest 1.2
import Qt.labs.platform 1.1
import OKIRO 1.0
import "qrc:/OKIRO/qml/utils/FileKinds.js" as FileKinds

// The program's file dialog itself, never opened (that would be the
// system's window): its defaults, and the folder it remembers for each kind
// of file when it closes, chosen or cancelled, before its opener's reaction
// runs; a save's only when its opener says the file was written.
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
        harness.setHomeDesktop(true)
    }

    function createDialog(fileType) {
        var component = Qt.createComponent("qrc:/OKIRO/qml/myComponents/DesktopFileDialog.qml")
        compare(component.status, Component.Ready, component.errorString())
        var dialog = component.createObject(testCase, { fileType: fileType })
        verify(dialog !== null)
        return dialog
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
        var signal = data.accepted ? dialog.accepted : dialog.rejected
        signal.connect(function () { seen = storedFolders() })
        if (data.accepted)
            dialog.accepted()
        else
            dialog.rejected()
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
        dialog.accepted()
        compare(storedFolders(), {})
        dialog.rememberChosenFolder()
        compare(storedFolders(), { lastSettingsFolder: String(dialog.folder) })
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
