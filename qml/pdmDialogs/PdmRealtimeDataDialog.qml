import QtQuick 2.15
import OKIRO 1.0

// The module's live state (placeholder). It already keeps the module's
// live-data loop going through the window's watchdog: the loop is asked for
// whenever the link comes up while the page is open, every block of live
// data restarts the watchdog, and the loop is ended when the page goes.
PagePlaceholder {
    id: pdmRealtimeDataDialog
    objectName: "pdmRealtimeDataDialog"
    fullScreen: true
    dialogTitle.text: "Текущее состояние PDM"

    function linkChanged() {
        if (oKiroKernel.oKiroStatus === 1) {
            oKiroKernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.PdmStartRealTimeDataLoop, 1)
            pdmStartRealtimeTimer.start()
        } else if (oKiroKernel.oKiroStatus === 0) {
            pdmStartRealtimeTimer.stop()
        }
    }

    function liveDataArrived() {
        pdmStartRealtimeTimer.restart()
        pdmStartRealtimeTimer.errors = 0
    }

    Component.onCompleted: {
        oKiroKernel.isPdmRealtimeModeOn = true
        oKiroKernel.oKiroStatusChangedSignal.connect(linkChanged)
        oKiroKernel.newPdmRealtimeDataRecieved.connect(liveDataArrived)
        oKiro.applicationActive.connect(linkChanged)
    }
    Component.onDestruction: {
        oKiroKernel.oKiroStatusChangedSignal.disconnect(linkChanged)
        oKiroKernel.newPdmRealtimeDataRecieved.disconnect(liveDataArrived)
        oKiro.applicationActive.disconnect(linkChanged)
        oKiroKernel.isPdmRealtimeModeOn = false
        pdmStartRealtimeTimer.stop()
        if (oKiroKernel.oKiroStatus === 1)
            oKiroKernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.PdmStartRealTimeDataLoop, 0)
    }
}
