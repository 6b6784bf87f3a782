import QtQuick 2.15

// The first opening of a page waits for the engine to load the page's
// document and every document it uses, a good part of the pause before the
// page shows on a busy machine. Once `start` is true, this has the engine
// load `urls` in the background (on its loader thread), one after the
// other in their order, and keeps them loaded while it exists: a page
// opened later is made from them without that wait, and a page opened
// while its document is still loading only finishes that load. Nothing is
// made from the documents here, and a document that cannot be loaded is
// left for the page's own opening to report.
QtObject {
    id: warmUp

    property var urls: []
    property bool start: false
    // The documents asked for so far, in order, as the engine's components.
    property var components: []
    readonly property bool done: components.length >= urls.length && !loading

    property bool loading: false

    // A short pause between two documents leaves the user interface thread
    // its turn for what each finished load hands it.
    property Timer pause: Timer {
        interval: 10
        onTriggered: warmUp.loadNext()
    }

    function loadNext() {
        if (loading || components.length >= urls.length)
            return
        var component = Qt.createComponent(urls[components.length], Component.Asynchronous, warmUp)
        components = components.concat([component])
        if (component.status !== Component.Loading) {
            pause.start()
            return
        }
        loading = true
        component.statusChanged.connect(function () {
            if (component.status === Component.Loading)
                return
            loading = false
            pause.start()
        })
    }

    onStartChanged: {
        if (start && components.length === 0)
            loadNext()
    }
    Component.onCompleted: {
        if (start)
            loadNext()
    }
}
