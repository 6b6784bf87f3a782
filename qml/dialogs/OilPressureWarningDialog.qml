import QtQuick 2.15
import OKIRO 1.0

// The oil-pressure warning (placeholder).
PagePlaceholder {
    id: oilPressureWarningDialog
    objectName: "oilPressureWarningDialog"
    closesOnNewSettings: true
    endsWarnings: true
    dialogTitle.text: "Настройка предупреждения по давлению масла\n с привязкой к оборотам двигателя"
}
