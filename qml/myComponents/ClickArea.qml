import QtQuick 2.15

// A mouse area that the keyboard operates as well: a Tab stop, clicked by
// Space, Return or Enter as by the mouse. Every part of a page that acts on
// a click and is no button of the controls library (a row that opens its
// page, a tab caption, a cell of the dash's screen) is one, so that nothing
// needs the mouse. Handlers of `clicked` get no mouse event from a key.
MouseArea {
    id: clickArea

    // It deletes or resets something (a menu row that resets the settings):
    // the focus never falls on it by itself (as BasicButton's).
    property bool erases: false

    activeFocusOnTab: enabled

    Keys.onPressed: function (event) {
        switch (event.key) {
        case Qt.Key_Space:
        case Qt.Key_Return:
        case Qt.Key_Enter:
        case Qt.Key_Select:
            event.accepted = true
            if (!event.isAutoRepeat)
                clickArea.clicked(null)
            break
        }
    }
}
