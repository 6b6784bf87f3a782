import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// The one navigation stack of the settings pages of both devices, over the
// whole window. It opens on the selected device's settings menu; every
// further page is pushed by the id of its component below
// (settingsStackView.push(pdmOutputSettingsDialog, { currOutput: 2 })), and
// these ids, like `settingsStackView` itself, resolve in every page made here
// and in what such a page creates, never in dialogs the window opens: that
// is how a page tells where it runs. Each page goes back through its frame;
// when the last one goes the stack destroys itself.
StackView {
    id: settingsStackView
    objectName: "settingsStackView"
    anchors.fill: parent
    focus: true
    Keys.priority: Keys.BeforeItem

    Component { id: mainSettings; BasicSettingsDialog {} }
    Component { id: listOfSensorsByInputSource; SensorsByInputType {} }
    Component { id: moduleDigitalInputsDialog; ButtonsSetupDialog {} }
    Component { id: outputPortConfig; OutputPortConfigDialog {} }
    Component { id: customAnalogSensors; CustomAnalogSensorDialog {} }
    Component { id: userCustomSensorDialog; UserCustomSensorDialog {} }
    Component { id: wifiDialog; Wifi {} }
    Component { id: updates; Update {} }
    Component { id: gpsModuleSettings; GpsModuleSettings {} }
    Component { id: allSensorsConfigDialog; AllSensorsConfigDialog {} }
    Component { id: lampsConfigDialog; LampsConfigDialog {} }
    Component { id: gearDigitalInputsDialog; GearDigitalInputsDialog {} }
    Component { id: pdmSettings; PdmSettingsDialog {} }
    Component { id: pdmInputsSettings; PdmInputsSettingsDialog {} }
    Component { id: pdmOutputsList; PdmOutputsListDialog {} }
    Component { id: pdmOutputSettingsDialog; PdmOutputSettingsDialog {} }
    Component { id: pdmRealtimeView; PdmRealtimeDataDialog {} }
    Component { id: keypadSettinsDialog; KeypadSettingsDialog {} }
    Component { id: keypadTicInputsDialog; KeypadTicInputsDialog {} }
    Component { id: keypadButtonsSettingsDialog; KeypadButtonsSettingsDialog {} }
    Component { id: globalFunctionsAndCountersDialog; GlobalFunctionsAndCountersDialog {} }
    Component { id: globalFunctionDialog; GlobalFunctionDialog {} }
    Component { id: canInputMessagesDialog; CanInputMessagesDialog {} }
    Component { id: canDigitalInputsDialog; CanDigitalInputsDialog {} }
    Component { id: canAnalogInputsDialog; CanAnalogInputsDialog {} }
    Component { id: canOutputMessagesDialog; CanOutputMessagesDialog {} }
    Component { id: canOutputDataDialog; CanOutputDataDialog {} }
    Component { id: actionsConfigDialog; ActionsConfigDialog {} }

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

    Component.onCompleted: {
        var isDash = AppSettings.lastDeviceIdSelected === OkiroEnums.Device_oKiro7
        isPdmSettingsOnScreen = !isDash
        push(isDash ? mainSettings : pdmSettings)
    }
}
