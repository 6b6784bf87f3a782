import QtQuick 2.15
import OKIRO 1.0

// The user's analog sensor tables (placeholder).
PagePlaceholder {
    id: customAnalogSensorDialog
    objectName: "customAnalogSensorDialog"
    fullScreen: true
    dialogTitle.text: "Здесь можно добавить свои датчики"
}
