import QtQuick 2.15
import "RefusedFields.js" as RefusedFields

// Holds a save, apply or OK button back while a number field of its page is
// refused: declared inside the button, it takes the press before the button
// does and tells the user which field is refused and why, and the button
// never clicks, so nothing of the page is stored or sent. With every field
// acceptable it lets the press through to the button. The button hands its
// keys to keyPressed, so that the keyboard cannot click it either.
MouseArea {
    id: gate
    objectName: "saveGate"

    // The page whose fields are checked.
    property Item page: null

    anchors.fill: parent

    function tell(field) {
        createDialog({ dialogTitle: RefusedFields.messageTitle(field), dialogText: RefusedFields.messageText(field) })
    }

    // Tells the user about the first refused field; false when there is none.
    function holds() {
        var field = RefusedFields.firstRefused(page)
        if (field === null)
            return false
        tell(field)
        return true
    }

    function keyPressed(event) {
        if (event.key !== Qt.Key_Space && event.key !== Qt.Key_Select)
            return
        var field = RefusedFields.firstRefused(page)
        if (field === null)
            return
        event.accepted = true
        if (!event.isAutoRepeat)
            tell(field)
    }

    onPressed: function (mouse) { mouse.accepted = holds() }
}
