import QtQuick 2.15
import OKIRO 1.0

// The module's outputs (placeholder).
PagePlaceholder {
    id: pdmOutputsListDialog
    objectName: "pdmOutputsListDialog"
    fullScreen: true
    dialogTitle.text: "Список выходов PDM"
}
