import QtQuick 2.15
import OKIRO 1.0

// The shift lights (placeholder).
PagePlaceholder {
    id: rpmWarningDialog
    objectName: "rpmWarningDialog"
    closesOnNewSettings: true
    endsWarnings: true
    dialogTitle.text: "Лампы индикации оборотов"
}
