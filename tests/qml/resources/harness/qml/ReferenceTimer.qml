import QtQuick 2.15

// A timer a test starts together with one of the program's: a busy machine
// delays both alike, so the program's delay is measured against it rather
// than against the clock alone. `firedAt` is Date.now() when it fired, 0
// until then; `begin()` starts it anew.
Timer {
    property real firedAt: 0

    function begin() {
        firedAt = 0
        restart()
    }

    onTriggered: firedAt = Date.now()
}
