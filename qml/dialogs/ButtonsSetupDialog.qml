import QtQuick 2.15
import OKIRO 1.0

// The inputs of the 16-input expansion module (placeholder).
PagePlaceholder {
    id: buttonsSetupDialog
    objectName: "buttonsSetupDialog"
    fullScreen: true
    dialogTitle.text: "Настройка кнопок и других логических входов"
}
