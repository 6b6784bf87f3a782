import QtQuick 2.15
import OKIRO 1.0

// A button of a message or question. Space clicks it on its press, as
// Return does (the window's keyboard fence presses a button by Return at
// once), not on its release: a message closes the same way by either key,
// the focus goes back the same way, and the key's release reaches nothing
// the focus went back to. While it has the keyboard, the keys that scroll
// reach the message's text (`scrolledText`, a MessageText).
BasicButton {
    id: messageButton

    property Item scrolledText: null

    Keys.onPressed: function (event) {
        if (event.key === Qt.Key_Space && event.modifiers === Qt.NoModifier) {
            event.accepted = true
            if (!event.isAutoRepeat && messageButton.enabled)
                messageButton.clicked()
            return
        }
        if (messageButton.scrolledText !== null)
            messageButton.scrolledText.scrollKey(event)
    }
}
