import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// The settings page stack as the module's settings menu sees it: named
// settingsStackView, opening on the menu, with every page component id the
// menu and the outputs list push. The menu and the outputs list are the
// program's own; every other page is a PushedPage that keeps its component's
// name and what it was pushed with.
StackView {
    id: settingsStackView
    objectName: "settingsStackView"
    anchors.fill: parent
    focus: true

    Component { id: pdmSettings; PdmSettingsDialog {} }
    Component { id: pdmOutputsList; PdmOutputsListDialog {} }
    Component { id: pdmRealtimeView; PushedPage { pageName: "pdmRealtimeView" } }
    Component { id: pdmInputsSettings; PushedPage { pageName: "pdmInputsSettings" } }
    Component { id: pdmOutputSettingsDialog; PushedPage { pageName: "pdmOutputSettingsDialog" } }
    Component { id: keypadSettinsDialog; PushedPage { pageName: "keypadSettinsDialog" } }
    Component { id: globalFunctionsAndCountersDialog; PushedPage { pageName: "globalFunctionsAndCountersDialog" } }
    Component { id: canInputMessagesDialog; PushedPage { pageName: "canInputMessagesDialog" } }
    Component { id: canDigitalInputsDialog; PushedPage { pageName: "canDigitalInputsDialog" } }
    Component { id: canAnalogInputsDialog; PushedPage { pageName: "canAnalogInputsDialog" } }
    Component { id: canOutputMessagesDialog; PushedPage { pageName: "canOutputMessagesDialog" } }
    Component { id: wifiDialog; PushedPage { pageName: "wifiDialog" } }
    Component { id: updates; PushedPage { pageName: "updates" } }

    // False: the stack opens empty, for a test that pushes a page itself.
    property bool opensMenu: true

    // Pushes the outputs list as the menu's row does.
    function pushOutputsList() {
        return push(pdmOutputsList)
    }

    Component.onCompleted: {
        if (opensMenu)
            push(pdmSettings)
    }
}
