import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// The one navigation stack of the settings pages of both devices, over the
// whole window. It opens on the selected device's settings menu; every
// further page is pushed by its name below
// (settingsStackView.push(pdmOutputSettingsDialog, { currOutput: 2 })), and
// these names, like `settingsStackView` itself, resolve in every page made
// here and in what such a page creates, never in dialogs the window opens:
// that is how a page tells where it runs. Each page goes back through its
// frame; when the last one goes the stack destroys itself.
//
// A name holds the page's document URL, which the stack loads when the page
// is first pushed: a component declared here would have the engine load
// every page's document, and all they use, before the menu could show.
StackView {
    id: settingsStackView
    objectName: "settingsStackView"
    anchors.fill: parent
    focus: true
    Keys.priority: Keys.BeforeItem
    // The pages hold the keyboard; the stack holds it between them
    // (KeyboardFence).
    readonly property bool holdsKeyboard: true

    readonly property string mainSettings: "qrc:/OKIRO/qml/dialogs/BasicSettingsDialog.qml"
    readonly property string listOfSensorsByInputSource: "qrc:/OKIRO/qml/dialogs/SensorsByInputType.qml"
    readonly property string moduleDigitalInputsDialog: "qrc:/OKIRO/qml/dialogs/ButtonsSetupDialog.qml"
    readonly property string outputPortConfig: "qrc:/OKIRO/qml/dialogs/OutputPortConfigDialog.qml"
    readonly property string customAnalogSensors: "qrc:/OKIRO/qml/dialogs/CustomAnalogSensorDialog.qml"
    readonly property string userCustomSensorDialog: "qrc:/OKIRO/qml/dialogs/UserCustomSensorDialog.qml"
    readonly property string wifiDialog: "qrc:/OKIRO/qml/dialogs/Wifi.qml"
    readonly property string updates: "qrc:/OKIRO/qml/dialogs/Update.qml"
    readonly property string gpsModuleSettings: "qrc:/OKIRO/qml/dialogs/GpsModuleSettings.qml"
    readonly property string allSensorsConfigDialog: "qrc:/OKIRO/qml/dialogs/AllSensorsConfigDialog.qml"
    readonly property string lampsConfigDialog: "qrc:/OKIRO/qml/dialogs/LampsConfigDialog.qml"
    readonly property string gearDigitalInputsDialog: "qrc:/OKIRO/qml/dialogs/GearDigitalInputsDialog.qml"
    readonly property string pdmSettings: "qrc:/OKIRO/qml/pdmDialogs/PdmSettingsDialog.qml"
    readonly property string pdmInputsSettings: "qrc:/OKIRO/qml/pdmDialogs/PdmInputsSettingsDialog.qml"
    readonly property string pdmOutputsList: "qrc:/OKIRO/qml/pdmDialogs/PdmOutputsListDialog.qml"
    readonly property string pdmOutputSettingsDialog: "qrc:/OKIRO/qml/pdmDialogs/PdmOutputSettingsDialog.qml"
    readonly property string pdmRealtimeView: "qrc:/OKIRO/qml/pdmDialogs/PdmRealtimeDataDialog.qml"
    readonly property string keypadSettinsDialog: "qrc:/OKIRO/qml/keypadDialogs/KeypadSettingsDialog.qml"
    readonly property string keypadTicInputsDialog: "qrc:/OKIRO/qml/keypadDialogs/KeypadTicInputsDialog.qml"
    readonly property string keypadButtonsSettingsDialog: "qrc:/OKIRO/qml/keypadDialogs/KeypadButtonsSettingsDialog.qml"
    readonly property string globalFunctionsAndCountersDialog: "qrc:/OKIRO/qml/logicDialogs/GlobalFunctionsAndCountersDialog.qml"
    readonly property string globalFunctionDialog: "qrc:/OKIRO/qml/logicDialogs/GlobalFunctionDialog.qml"
    readonly property string canInputMessagesDialog: "qrc:/OKIRO/qml/canDialogs/CanInputMessagesDialog.qml"
    readonly property string canDigitalInputsDialog: "qrc:/OKIRO/qml/canDialogs/CanDigitalInputsDialog.qml"
    readonly property string canAnalogInputsDialog: "qrc:/OKIRO/qml/canDialogs/CanAnalogInputsDialog.qml"
    readonly property string canOutputMessagesDialog: "qrc:/OKIRO/qml/canDialogs/CanOutputMessagesDialog.qml"
    readonly property string canOutputDataDialog: "qrc:/OKIRO/qml/canDialogs/CanOutputDataDialog.qml"
    readonly property string actionsConfigDialog: "qrc:/OKIRO/qml/dialogs/ActionsConfigDialog.qml"

    // Back (a phone's key) that no page took: one page back, or away with
    // the stack. Escape belongs to the pages alone.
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

    // The documents of the pages the selected device's menu opens, loaded
    // in the background once the menu has shown, in the menu's order and
    // then those pages' own pages: a page the user opens next does not wait
    // for its documents. The other device's pages are not asked for.
    readonly property var dashPages: [
        listOfSensorsByInputSource, allSensorsConfigDialog, lampsConfigDialog, keypadSettinsDialog,
        canInputMessagesDialog, canDigitalInputsDialog, canOutputMessagesDialog, actionsConfigDialog,
        outputPortConfig, customAnalogSensors, userCustomSensorDialog, wifiDialog, updates,
        moduleDigitalInputsDialog, gpsModuleSettings,
        "qrc:/OKIRO/qml/dialogs/WarningDialog.qml", "qrc:/OKIRO/qml/dialogs/OilPressureWarningDialog.qml",
        "qrc:/OKIRO/qml/dialogs/RpmWarningDialog.qml", "qrc:/OKIRO/qml/dialogs/GearSettingsDialog.qml",
        gearDigitalInputsDialog, canOutputDataDialog, keypadButtonsSettingsDialog, keypadTicInputsDialog
    ]
    readonly property var pdmPages: [
        pdmRealtimeView, pdmInputsSettings, pdmOutputsList, keypadSettinsDialog, globalFunctionsAndCountersDialog,
        canInputMessagesDialog, canDigitalInputsDialog, canAnalogInputsDialog, canOutputMessagesDialog,
        wifiDialog, updates, pdmOutputSettingsDialog, globalFunctionDialog,
        "qrc:/OKIRO/qml/logicDialogs/CounterFunctionDialog.qml",
        "qrc:/OKIRO/qml/logicDialogs/InternalFunctionSettingsDialog.qml",
        canOutputDataDialog, keypadButtonsSettingsDialog, keypadTicInputsDialog
    ]
    property alias documentWarmUp: documentWarmUp

    DocumentWarmUp {
        id: documentWarmUp
        start: settingsStackView.currentItem !== null && settingsStackView.currentItem.firstFrameShown === true
    }

    Component.onCompleted: {
        var isDash = AppSettings.lastDeviceIdSelected === OkiroEnums.Device_oKiro7
        isPdmSettingsOnScreen = !isDash
        documentWarmUp.urls = isDash ? dashPages : pdmPages
        push(isDash ? mainSettings : pdmSettings)
    }
}
