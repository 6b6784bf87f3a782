import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// The settings page stack over the whole window (placeholder until its
// pages are built): it opens on the selected device's settings page and
// destroys itself when that page goes back.
StackView {
    id: settingsStackView
    objectName: "settingsStackView"
    anchors.fill: parent
    focus: true
    Keys.priority: Keys.BeforeItem

    Component {
        id: mainSettings
        PagePlaceholder {
            objectName: "mainSettings"
            fullScreen: true
            dialogTitle.text: "меню настроек"
            headerIcon: "qrc:/OKIRO/images/icons/settings/settings_white.svg"
        }
    }
    Component {
        id: pdmSettings
        PagePlaceholder {
            objectName: "pdmSettings"
            fullScreen: true
            dialogTitle.text: "Настройки PDM"
        }
    }

    Keys.onReleased: function (event) {
        if (event.key !== Qt.Key_Back)
            return
        event.accepted = true
        if (depth > 1) {
            pop()
            forceActiveFocus()
        } else {
            destroy()
        }
    }

    Component.onCompleted: {
        var isDash = AppSettings.lastDeviceIdSelected === OkiroEnums.Device_oKiro7
        isPdmSettingsOnScreen = !isDash
        push(isDash ? mainSettings : pdmSettings)
    }
}
