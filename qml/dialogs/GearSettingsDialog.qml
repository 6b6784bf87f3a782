import QtQuick 2.15
import OKIRO 1.0

// The calculated gear (placeholder).
PagePlaceholder {
    id: gearSettingsDialog
    objectName: "gearSettingsDialog"

    // Set only by the sensor page that opens it.
    property bool isFromAllSensorsConfigDialog: false

    closesOnNewSettings: true
    endsWarnings: true
    dialogTitle.text: "Расчет передачи"
}
