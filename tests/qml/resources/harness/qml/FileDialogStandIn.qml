import QtQuick 2.15
import Qt.labs.platform 1.1 as Platform
import OKIRO 1.0
import "qrc:/OKIRO/qml/utils/FileKinds.js" as FileKinds

// Takes the place of the program's file dialog (DesktopFileDialog) in tests,
// which must never open a window of the system: the same members and the
// same folder memory, but the test answers it. `accept(fileUrl, folderUrl)`
// chooses a file (the folder defaults to the file's), `acceptFiles(urls,
// folderUrl)` several (the folder defaults to the first one's),
// `reject(folderUrl)` cancels, optionally after browsing to another folder.
// Its openers act on `chosen` and `cancelled`, once per opening, through the
// program's own DialogAnswers: a test answers twice for one opening as a key
// that reaches the closed dialog does.
QtObject {
    id: importExportFileDialog
    objectName: "importExportFileDialog"

    property int fileType: 0
    property int currentDevice: 0
    property string title: "Укажите куда сохранить файл"
    property url folder: Platform.StandardPaths.writableLocation(Platform.StandardPaths.DesktopLocation)
    property var nameFilters: []
    property int fileMode: Platform.FileDialog.OpenFile
    property url currentFile
    // The name the platform's dialog shows in its name field for
    // `currentFile`: the last segment of its path; a path that ends in "/"
    // names the folder itself, whose own name the dialog then shows. Empty
    // while no file is set.
    readonly property string proposedName: {
        var path = String(currentFile)
        if (path.endsWith("/"))
            path = path.slice(0, -1)
        return path === "" ? "" : decodeURIComponent(path.slice(path.lastIndexOf("/") + 1))
    }
    property string defaultSuffix: ""
    property int options: Platform.FileDialog.DontConfirmOverwrite
    property var files: []
    // True between open() and the test's answer.
    property bool visible: false
    // How often open() was called.
    property int openCount: 0

    signal accepted()
    signal rejected()
    signal chosen()
    signal cancelled()

    function open() {
        openCount = openCount + 1
        visible = true
    }

    function accept(fileUrl, folderUrl) {
        acceptFiles([fileUrl], folderUrl)
    }

    function acceptFiles(fileUrls, folderUrl) {
        var first = String(fileUrls[0])
        files = Array.from(fileUrls)
        folder = folderUrl !== undefined ? folderUrl : first.slice(0, first.lastIndexOf("/"))
        visible = false
        accepted()
    }

    function reject(folderUrl) {
        if (folderUrl !== undefined)
            folder = folderUrl
        visible = false
        rejected()
    }

    function saveLastFolder(lastFolder) {
        FileKinds.rememberFolder(AppSettings, fileType, lastFolder)
    }

    function rememberChosenFolder() {
        saveLastFolder(FileKinds.acceptedFolder(files, folder))
    }

    // A save's folder waits for its opener: remembered once the file was
    // written there.
    property DialogAnswers answers: DialogAnswers {
        dialog: importExportFileDialog
        onChosen: {
            console.log("You choose: " + importExportFileDialog.files[0] + " fileMode: "
                        + importExportFileDialog.fileMode)
            if (importExportFileDialog.fileMode !== Platform.FileDialog.SaveFile)
                importExportFileDialog.rememberChosenFolder()
            importExportFileDialog.chosen()
        }
        onCancelled: {
            importExportFileDialog.saveLastFolder(String(importExportFileDialog.folder))
            importExportFileDialog.cancelled()
        }
    }
}
