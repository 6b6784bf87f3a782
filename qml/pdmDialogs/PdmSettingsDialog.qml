import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// The module's settings menu (placeholder), the first page of the settings
// stack when the module is selected. It keeps the window's
// isPdmSettingsOnScreen: raised whenever it is the stack's current page,
// lowered when it goes.
PagePlaceholder {
    id: pdmSettingsDialog
    objectName: "pdmSettingsDialog"
    fullScreen: true
    dialogTitle.text: "Настройки PDM"
    headerIcon: "qrc:/OKIRO/images/icons/settings/settings_white.svg"

    StackView.onActivated: isPdmSettingsOnScreen = true
    Component.onDestruction: isPdmSettingsOnScreen = false
}
