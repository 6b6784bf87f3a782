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

    // The message is about what the field shows as it opens: the field keeps
    // a refused text while the message takes the focus, and shows its stored
    // value again once the message has gone. The message stands clear of
    // the field, so that the user sees the text it speaks of.
    function tell(field) {
        var title = RefusedFields.messageTitle(field)
        var text = RefusedFields.messageText(field)
        field.heldByMessage = true
        var message = createDialog({ dialogTitle: title, dialogText: text, leavesInSight: field })
        if (message === null) {
            field.heldByMessage = false
            return
        }
        var release = function () {
            if (field)
                field.heldByMessage = false
        }
        message.closed.connect(release)
        message.Component.destruction.connect(release)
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
