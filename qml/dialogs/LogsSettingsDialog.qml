import QtQuick 2.15
import OKIRO 1.0

// The dash's logging settings (placeholder).
PagePlaceholder {
    id: logsSettingsDialog
    objectName: "logsSettingsDialog"
    dialogTitle.text: "Настройки логирования"
}
