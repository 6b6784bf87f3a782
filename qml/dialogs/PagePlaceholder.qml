import QtQuick 2.15
import OKIRO 1.0

// Stands in for a page or dialog that is not built yet: the frame with the
// page's title, a note, and the few duties other parts of the program rely
// on. Each page that replaces one derives from BasicDialog directly.
BasicDialog {
    id: pagePlaceholder
    objectName: "pagePlaceholder"

    // Closes when new settings arrive from the device or a file.
    property bool closesOnNewSettings: false
    // Ends the warning blink of the skin cells when it goes.
    property bool endsWarnings: false

    dialogText.text: "Раздел в разработке"

    Component.onCompleted: {
        if (closesOnNewSettings)
            oKiroKernel.newConfigDownloadedFromOkiro.connect(destroyBasicDialog)
    }
    Component.onDestruction: {
        if (closesOnNewSettings)
            oKiroKernel.newConfigDownloadedFromOkiro.disconnect(destroyBasicDialog)
        if (endsWarnings)
            warningDialogClosed()
    }
}
