import QtQuick 2.15
import OKIRO 1.0

// The dash's button actions (placeholder).
BaseChannelConfigDialog {
    id: actionsConfigDialog
    objectName: "actionsConfigDialog"
    dialogTitle.text: "Настройка действий"
}
