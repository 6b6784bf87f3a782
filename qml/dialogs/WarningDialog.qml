import QtQuick 2.15
import OKIRO 1.0

// The warning thresholds of one sensor (placeholder).
PagePlaceholder {
    id: warningDialog
    objectName: "warningDialog"

    // The sensor whose warning is edited.
    property int currIndex: 0

    closesOnNewSettings: true
    endsWarnings: true
    dialogTitle.text: "Настройка предупреждения"
}
