import QtQuick 2.15
import OKIRO 1.0

// The laps of one log file (placeholder). A file handed to the program from
// outside has its access given back when the page goes.
PagePlaceholder {
    id: lapsLogDialog
    objectName: "lapsLogDialog"

    property string logFilePath: ""
    // True: the file came from outside the program's log folder.
    property bool isExternalFile: false

    fullScreen: true
    dialogTitle.text: "Круги"

    Component.onDestruction: {
        if (isExternalFile)
            oKiroKernel.ios_stop_securityScope(logFilePath)
    }
}
