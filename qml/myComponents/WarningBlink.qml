import QtQuick 2.15

// The warning blink of a preview cell: while `blink` holds, the target's
// opacity rises to `peakOpacity` in 500 ms and falls to 0 in 300 ms, again
// and again. A step once started runs to its end, so when `blink` falls the
// cycle under way runs out and the target rests at opacity 0.
QtObject {
    id: warningBlink

    property Item target: null
    property bool blink: false
    property real peakOpacity: 1
    readonly property bool running: rise.running || fall.running

    readonly property NumberAnimation rise: NumberAnimation {
        target: warningBlink.target
        property: "opacity"
        to: warningBlink.peakOpacity
        duration: 500
        onFinished: warningBlink.fall.start()
    }
    readonly property NumberAnimation fall: NumberAnimation {
        target: warningBlink.target
        property: "opacity"
        to: 0
        duration: 300
        onFinished: {
            if (warningBlink.blink)
                warningBlink.rise.start()
        }
    }

    onBlinkChanged: {
        if (blink && !running)
            rise.start()
    }
}
