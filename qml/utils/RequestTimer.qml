import QtQuick 2.15
import OKIRO 1.0

// A one-shot timer that asks the device for something when it fires (pages
// start it by the id the window gives it).
Timer {
    // The kernel the request goes through.
    property QtObject kernel: null
    property int command: 0
    property int parameter: 0

    interval: 1000
    onTriggered: {
        if (kernel)
            kernel.sendToOkiroQueue(OkiroEnums.CommandMessage, command, parameter)
    }
}
