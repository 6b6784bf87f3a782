import QtQuick 2.15
import OKIRO 1.0

// The gear lamps and their inputs (placeholder).
BaseChannelConfigDialog {
    id: gearDigitalInputsDialog
    objectName: "gearDigitalInputsDialog"
    dialogTitle.text: "Настройка передач"
}
