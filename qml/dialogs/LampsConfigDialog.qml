import QtQuick 2.15
import OKIRO 1.0

// The dash's lamps and their inputs (placeholder).
BaseChannelConfigDialog {
    id: lampsConfigDialog
    objectName: "lampsConfigDialog"
    dialogTitle.text: "Настройка лампочек"
}
