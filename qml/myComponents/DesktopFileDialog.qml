import QtQuick 2.15
import Qt.labs.platform 1.1
import OKIRO 1.0
import "../utils/FileKinds.js" as FileKinds

// The platform's file picker on desktop systems, for choosing a file to
// import and where an export goes. When it closes it remembers a folder, one
// per kind of file, so that the next dialog for that kind starts there: the
// folder of the file chosen, or, cancelled, the folder it was showing. Its
// opener creates one for each use (or keeps one and reopens it), sets the
// title, mode and filter, opens it and connects the import or export to
// `chosen`, and what a cancel does to `cancelled`: each comes once per
// opening, whatever the dialog sends after its first answer (DialogAnswers).
// An import's folder is written before that runs. A save's folder is
// remembered only once the file was written there (where the export went,
// even when the dialog last browsed elsewhere): the user may have typed a
// folder that does not exist, so the opener remembers it after a successful
// write. A save dialog is given the extension of the file written
// (`defaultSuffix`), so that a name typed without one gets it, but it never
// asks itself whether to replace a file: the program adds the extension to a
// name that has another ("d.2024" is written as "d.2024.okiro7"), and asks
// about the file it writes (WindowFunctions.replaceAfterQuestion).
FileDialog {
    id: importExportFileDialog
    objectName: "importExportFileDialog"

    // The kind of file handled (an OkiroFileTypes value): decides which
    // folder is remembered.
    property int fileType: 0
    // The device whose file it is; set by the opener, not read here.
    property int currentDevice: 0

    title: "Укажите куда сохранить файл"
    folder: FileKinds.defaultFolder()
    options: FileDialog.DontConfirmOverwrite

    // The first answer of each opening: what the opener acts on.
    signal chosen()
    signal cancelled()

    function saveLastFolder(lastFolder) {
        FileKinds.rememberFolder(AppSettings, fileType, lastFolder)
    }

    // The folder of the (first) file chosen becomes the kind's folder.
    function rememberChosenFolder() {
        saveLastFolder(FileKinds.acceptedFolder(files, folder))
    }

    DialogAnswers {
        id: answers
        dialog: importExportFileDialog
        onChosen: {
            console.log("You choose: " + importExportFileDialog.files[0] + " fileMode: "
                        + importExportFileDialog.fileMode)
            if (importExportFileDialog.fileMode !== FileDialog.SaveFile)
                importExportFileDialog.rememberChosenFolder()
            importExportFileDialog.chosen()
        }
        onCancelled: {
            importExportFileDialog.saveLastFolder(String(importExportFileDialog.folder))
            importExportFileDialog.cancelled()
        }
    }
}
