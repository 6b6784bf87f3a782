import QtQuick 2.15
import OKIRO 1.0

// The dash's switched outputs (placeholder).
PagePlaceholder {
    id: outputPortConfigDialog
    objectName: "outputPortConfigDialog"
    fullScreen: true
    dialogTitle.text: "Здесь можно управлять настройками выходов"
}
