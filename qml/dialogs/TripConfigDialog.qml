import QtQuick 2.15
import OKIRO 1.0

// The dash's trip meters (placeholder). It already asks for the meters
// through the window's timer and closes when the program goes to the
// background.
PagePlaceholder {
    id: tripConfigDialog
    objectName: "tripConfigDialog"
    dialogTitle.text: "Счетчики пробега"

    function askForTrips(interval) {
        timerGetTrips.interval = interval
        timerGetTrips.start()
    }

    function linkChanged() {
        if (oKiroKernel.oKiroStatus === 1)
            askForTrips(1500)
    }

    Component.onCompleted: {
        if (oKiroKernel.oKiroStatus === 1)
            askForTrips(1000)
        oKiroKernel.oKiroStatusChangedSignal.connect(linkChanged)
        oKiro.applicationSuspended.connect(destroyBasicDialog)
        oKiro.applicationHidden.connect(destroyBasicDialog)
    }
    Component.onDestruction: {
        oKiroKernel.oKiroStatusChangedSignal.disconnect(linkChanged)
        oKiro.applicationSuspended.disconnect(destroyBasicDialog)
        oKiro.applicationHidden.disconnect(destroyBasicDialog)
    }
}
