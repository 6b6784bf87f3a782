import QtQuick 2.15
import OKIRO 1.0

// The data source of every active sensor (placeholder).
PagePlaceholder {
    id: allSensorsConfigDialog
    objectName: "allSensorsConfigDialog"
    fullScreen: true
    dialogTitle.text: "Настройка данных, для всех активных показателей"
}
