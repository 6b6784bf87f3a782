import QtQuick 2.15
import OKIRO 1.0

// Keeps the module's live data coming while its live view is open. The view
// restarts the timer on every block of live data; when none comes, the first
// tick only counts, every further tick asks the module again to start its
// live-data loop, 1.5 s apart, and from the tenth request on every 6 s.
// Ticks while the link is down do nothing.
Timer {
    id: watchdog

    // The kernel the requests go through.
    property QtObject kernel: null
    // Ticks without live data since the timer last started or stopped.
    property int errors: 0

    interval: 1000
    repeat: true

    onRunningChanged: errors = 0

    onTriggered: {
        if (!kernel || kernel.oKiroStatus === 0)
            return
        if (errors > 0)
            kernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.PdmStartRealTimeDataLoop, 1)
        errors += 1
        interval = errors > 10 ? 6000 : 1500
    }
}
