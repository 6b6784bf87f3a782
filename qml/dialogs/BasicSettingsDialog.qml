import QtQuick 2.15
import OKIRO 1.0

// The dash's settings menu (placeholder), the first page of the settings
// stack when the dash is selected.
PagePlaceholder {
    id: basicSettingsDialog
    objectName: "basicSettingsDialog"
    fullScreen: true
    dialogTitle.text: "меню настроек"
    headerIcon: "qrc:/OKIRO/images/icons/settings/settings_white.svg"
}
