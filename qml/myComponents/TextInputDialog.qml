import QtQuick 2.15
import Qt.labs.platform 1.1 as Platform

// A native message box of the platform with OK and Cancel that opens itself
// when created. Nothing in the program creates it.
Platform.MessageDialog {
    id: textInputDialog
    title: "Delete content"
    buttons: Platform.MessageDialog.Ok | Platform.MessageDialog.Cancel
    Component.onCompleted: open()
}
