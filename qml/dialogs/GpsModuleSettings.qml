import QtQuick 2.15
import OKIRO 1.0

// The GPS module's settings for lap timing (placeholder).
PagePlaceholder {
    id: gpsModuleSettings
    objectName: "gpsModuleSettings"
    fullScreen: true
    dialogTitle.text: "Настройки GPS модуля"
}
