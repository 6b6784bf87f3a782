import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// The settings page stack as the dash settings menu sees it: named
// settingsStackView, opening on the menu, with every page component id the
// menu pushes. The menu and the firmware page are the program's own; every
// other page is a PushedPage that keeps its component's name.
StackView {
    id: settingsStackView
    objectName: "settingsStackView"
    anchors.fill: parent
    focus: true

    Component { id: mainSettings; BasicSettingsDialog { objectName: "mainSettings" } }
    Component { id: updates; Update {} }
    Component { id: listOfSensorsByInputSource; PushedPage { pageName: "listOfSensorsByInputSource" } }
    Component { id: allSensorsConfigDialog; PushedPage { pageName: "allSensorsConfigDialog" } }
    Component { id: lampsConfigDialog; PushedPage { pageName: "lampsConfigDialog" } }
    Component { id: keypadSettinsDialog; PushedPage { pageName: "keypadSettinsDialog" } }
    Component { id: canInputMessagesDialog; PushedPage { pageName: "canInputMessagesDialog" } }
    Component { id: canDigitalInputsDialog; PushedPage { pageName: "canDigitalInputsDialog" } }
    Component { id: canOutputMessagesDialog; PushedPage { pageName: "canOutputMessagesDialog" } }
    Component { id: actionsConfigDialog; PushedPage { pageName: "actionsConfigDialog" } }
    Component { id: outputPortConfig; PushedPage { pageName: "outputPortConfig" } }
    Component { id: customAnalogSensors; PushedPage { pageName: "customAnalogSensors" } }
    Component { id: userCustomSensorDialog; PushedPage { pageName: "userCustomSensorDialog" } }
    Component { id: wifiDialog; PushedPage { pageName: "wifiDialog" } }
    Component { id: moduleDigitalInputsDialog; PushedPage { pageName: "moduleDigitalInputsDialog" } }
    Component { id: gpsModuleSettings; PushedPage { pageName: "gpsModuleSettings" } }

    // False: the stack opens empty, for a test that pushes a page itself.
    property bool opensMenu: true

    // The firmware page, as the menus push it.
    function pushUpdates(props) {
        return push(updates, props || {})
    }

    Component.onCompleted: {
        if (opensMenu)
            push(mainSettings)
    }
}
