import QtQuick 2.15
import OKIRO 1.0

// The dash's log files (placeholder). It already keeps the window's
// isLogDialogOn, the dash's log-list mode and the closing rules that the
// window relies on.
PagePlaceholder {
    id: logsDialog
    objectName: "logsDialog"

    backgroundItemWidth: 0.75 * width
    backgroundItemHeight: 0.92 * oKiro.dialogsHeight
    dialogTitle.text: "Логи"

    function askForList(on) {
        oKiroKernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.GetLogFilesList, on ? 1 : 0)
    }

    function linkChanged() {
        if (oKiroKernel.oKiroStatus === 0)
            destroyBasicDialog()
        else if (oKiroKernel.oKiroStatus === 1 && Qt.application.state === Qt.ApplicationActive)
            timerGetLogFilesList.start()
    }

    Component.onCompleted: {
        oKiro.isLogDialogOn = true
        if (oKiroKernel.oKiroStatus === 1)
            askForList(true)
        oKiroKernel.oKiroStatusChangedSignal.connect(linkChanged)
        oKiro.applicationSuspended.connect(destroyBasicDialog)
        oKiro.applicationHidden.connect(destroyBasicDialog)
    }
    Component.onDestruction: {
        oKiroKernel.oKiroStatusChangedSignal.disconnect(linkChanged)
        oKiro.applicationSuspended.disconnect(destroyBasicDialog)
        oKiro.applicationHidden.disconnect(destroyBasicDialog)
        oKiro.isLogDialogOn = false
        askForList(false)
    }
}
