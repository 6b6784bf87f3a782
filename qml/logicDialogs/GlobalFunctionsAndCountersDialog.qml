import QtQuick 2.15
import OKIRO 1.0

// The module's global functions and counters (placeholder).
PagePlaceholder {
    id: globalFunctionsAndCountersDialog
    objectName: "globalFunctionsAndCountersDialog"
    fullScreen: true
    dialogTitle.text: "Настройка счетчиков и глобальных функций"
}
