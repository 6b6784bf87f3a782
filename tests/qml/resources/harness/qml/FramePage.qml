import QtQuick 2.15
import OKIRO 1.0

// A page built on the dialog frame the way the program's pages are: content
// on the body, handlers on the frame's buttons, the two hooks. It notes what
// reached it, and whether the frame was still open then.
BasicDialog {
    id: framePage
    objectName: "framePage"

    property var events: []
    function note(what) {
        var list = Array.from(events)
        list.push(what + (enabled ? " while open" : " while closing"))
        events = list
    }

    function customBackButtonAction() { note("custom back") }
    function confirmFunction() { note("confirm") }

    dialogTitle.text: "Проба рамки"
    dialogText.text: "Текст страницы"
    onOnCanceled: note("canceled")
    saveButton.onClicked: note("save handler")

    Rectangle {
        objectName: "pageContent"
        parent: framePage.backgroundItem
        anchors.centerIn: parent
        width: parent.width / 3
        height: parent.height / 4
        color: "#67AA43"
    }
}
