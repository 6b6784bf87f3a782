import QtQuick 2.15
import OKIRO 1.0

// Stands in for a settings page that reports its edits by signal (the user
// gauges, the gear lamps' inputs), so that a test can see what the page
// below does with them. The test emits the signals itself.
BasicDialog {
    id: signallingPage
    objectName: "signallingPage"
    fullScreen: true
    dialogTitle.text: "Страница с сигналами"

    signal customHasChangesSignal(int rowIndex)
    signal digitalInputsBusyStateChanged()
}
