import QtQuick 2.15
import OKIRO 1.0

// The sensor picker of a dash screen cell (placeholder).
PagePlaceholder {
    id: sensorMenu
    objectName: "sensorMenu"

    // The cell's position in the current skin.
    property int parent_id: 0
    // Bit masks of the standard and custom sensors the cell may show.
    property var availableStdSensors: 0xFFFFFFFF
    property var availableCustomSensors: 0xFFFFFFFF
    // The lap-timer channels may be shown.
    property bool isCircuitSensorsAvailable: true

    endsWarnings: true
    dialogTitle.text: "Выбор показателя"
}
