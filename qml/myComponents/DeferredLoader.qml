import QtQuick 2.15

// Content that is not on screen when its page opens (a panel that slides in
// later): built in the background, a piece between frames, once `start`
// turns true (a page sets it after its first frame), or at once by
// `ensure()` when it is wanted before that build has finished.
Loader {
    id: loader

    property bool start: false

    // The content, built now if it is not yet.
    function ensure() {
        if (!active) {
            asynchronous = false
            active = true
        } else if (status === Loader.Loading) {
            // Completes the background build at once.
            asynchronous = false
        }
        return item
    }

    asynchronous: true
    active: start
}
