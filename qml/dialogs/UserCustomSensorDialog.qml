import QtQuick 2.15
import OKIRO 1.0

// The user's gauges (placeholder).
PagePlaceholder {
    id: userCustomSensorDialog
    objectName: "userCustomSensorDialog"

    // A gauge's name or analog group changed; `data` is its row.
    signal customHasChangesSignal(var data)

    fullScreen: true
    dialogTitle.text: "добавить свои показатели и настроить их"
}
