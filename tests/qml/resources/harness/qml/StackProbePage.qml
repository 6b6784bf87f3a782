import QtQuick 2.15
import OKIRO 1.0

// A settings page that looks around: pushed on the program's settings stack
// (by URL, so that it is made in the stack's context as its own pages are),
// it tells which of the stack's names reach it, pushes the stack's pages by
// name as a page would, and makes objects the two ways a page can: from a
// component of its own, and through the window.
BasicDialog {
    id: stackProbePage
    objectName: "stackProbePage"
    fullScreen: true
    dialogTitle.text: "Проба стека"

    readonly property bool seesStack: typeof settingsStackView !== "undefined"

    // The page components by the names pages push them with; null for a
    // name that does not resolve here.
    function pageComponents() {
        return {
            mainSettings: typeof mainSettings === "undefined" ? null : mainSettings,
            listOfSensorsByInputSource: typeof listOfSensorsByInputSource === "undefined" ? null : listOfSensorsByInputSource,
            moduleDigitalInputsDialog: typeof moduleDigitalInputsDialog === "undefined" ? null : moduleDigitalInputsDialog,
            outputPortConfig: typeof outputPortConfig === "undefined" ? null : outputPortConfig,
            customAnalogSensors: typeof customAnalogSensors === "undefined" ? null : customAnalogSensors,
            userCustomSensorDialog: typeof userCustomSensorDialog === "undefined" ? null : userCustomSensorDialog,
            wifiDialog: typeof wifiDialog === "undefined" ? null : wifiDialog,
            updates: typeof updates === "undefined" ? null : updates,
            gpsModuleSettings: typeof gpsModuleSettings === "undefined" ? null : gpsModuleSettings,
            allSensorsConfigDialog: typeof allSensorsConfigDialog === "undefined" ? null : allSensorsConfigDialog,
            lampsConfigDialog: typeof lampsConfigDialog === "undefined" ? null : lampsConfigDialog,
            gearDigitalInputsDialog: typeof gearDigitalInputsDialog === "undefined" ? null : gearDigitalInputsDialog,
            pdmSettings: typeof pdmSettings === "undefined" ? null : pdmSettings,
            pdmInputsSettings: typeof pdmInputsSettings === "undefined" ? null : pdmInputsSettings,
            pdmOutputsList: typeof pdmOutputsList === "undefined" ? null : pdmOutputsList,
            pdmOutputSettingsDialog: typeof pdmOutputSettingsDialog === "undefined" ? null : pdmOutputSettingsDialog,
            pdmRealtimeView: typeof pdmRealtimeView === "undefined" ? null : pdmRealtimeView,
            keypadSettinsDialog: typeof keypadSettinsDialog === "undefined" ? null : keypadSettinsDialog,
            keypadTicInputsDialog: typeof keypadTicInputsDialog === "undefined" ? null : keypadTicInputsDialog,
            keypadButtonsSettingsDialog: typeof keypadButtonsSettingsDialog === "undefined" ? null : keypadButtonsSettingsDialog,
            globalFunctionsAndCountersDialog: typeof globalFunctionsAndCountersDialog === "undefined" ? null : globalFunctionsAndCountersDialog,
            globalFunctionDialog: typeof globalFunctionDialog === "undefined" ? null : globalFunctionDialog,
            canInputMessagesDialog: typeof canInputMessagesDialog === "undefined" ? null : canInputMessagesDialog,
            canDigitalInputsDialog: typeof canDigitalInputsDialog === "undefined" ? null : canDigitalInputsDialog,
            canAnalogInputsDialog: typeof canAnalogInputsDialog === "undefined" ? null : canAnalogInputsDialog,
            canOutputMessagesDialog: typeof canOutputMessagesDialog === "undefined" ? null : canOutputMessagesDialog,
            canOutputDataDialog: typeof canOutputDataDialog === "undefined" ? null : canOutputDataDialog,
            actionsConfigDialog: typeof actionsConfigDialog === "undefined" ? null : actionsConfigDialog
        }
    }

    function pushPage(name, props) {
        return settingsStackView.push(pageComponents()[name], props || {})
    }

    // A document made by this page itself.
    function createOwn(url, props) {
        return Qt.createComponent(url).createObject(stackProbePage, props || {})
    }

    // The same document opened by the window.
    function createThroughWindow(url, props) {
        return openDialog(url, props)
    }
}
