import QtQuick 2.15
import OKIRO 1.0

// Stands in for the module's condition editor
// (qrc:/OKIRO/qml/logicDialogs/InternalFunctionSettingsDialog.qml) in the
// tests of the pages that open it: redirect that document here in
// initTestCase(). It keeps what its opener gave, takes the free slot of a new
// condition as the editor does (on a full pool the window shows the limit
// and it closes at once), and closes without a signal when new settings
// arrive. A test answers it like a user: accept(fields) (or its
// "Сохранить") writes a condition into its slot, links a new one to its
// parent, raises the flags and emits onAccepted; cancel() (or "Отмена")
// emits onCanceled. Both then close it.
BasicDialog {
    id: conditionEditor
    objectName: "internalFunctionSettingsDialog"

    property int thisFunctionId: 0
    property bool isAddNew: false
    property int functionParent: OkiroEnums.FunctionParent_PdmOutput
    property int parentOutput: 0
    property int parentFunctionsCount: 0
    property bool isPwmModeActive: false
    property int functionDutyIndex: 0
    property int parentGlobalFunction: 0
    property int parentKeypad: 0
    property int parentKeypadButtonIndex: 0
    property string parentKeypadButtonColor: ""

    // The slot a new condition took; -1 when the pool was full.
    property int takenSlot: -1
    // Accepted or cancelled: a second answer does nothing.
    property bool answered: false
    // The condition accept() writes unless told otherwise: input 1 while
    // active, 0.10 s on delay, rising edge (what a new condition starts as).
    readonly property var defaultCondition: ({
        inChannelType: OkiroEnums.ChannelType_Tic124LogicInput, inChannel: 0,
        conditionOperator: OkiroEnums.IfTrue, trueDelayHystOrFlash: 100, falseDelayHystOrFlash: 0,
        constValueToCompareWith: 0, constMaxValueToCompareWith: 0, constMinValueToCompareWith: 0
    })

    isModal: true
    fullScreen: false
    showDialogButtons: true
    destroyOnOverlayClick: false
    dialogTitle.text: "Условие (тестовая замена)"
    dialogText.text: "функция #" + thisFunctionId

    // What it was created with, as a map.
    function creationProperties() {
        return {
            thisFunctionId: thisFunctionId, isAddNew: isAddNew, functionParent: functionParent,
            parentOutput: parentOutput, parentFunctionsCount: parentFunctionsCount,
            isPwmModeActive: isPwmModeActive, functionDutyIndex: functionDutyIndex,
            parentGlobalFunction: parentGlobalFunction, parentKeypad: parentKeypad,
            parentKeypadButtonIndex: parentKeypadButtonIndex, parentKeypadButtonColor: parentKeypadButtonColor
        }
    }

    // A copy of a list property with entry `index` set to `value`.
    function withEntry(list, index, value) {
        var copy = Array.from(list)
        copy[index] = value
        return copy
    }

    // Attaches a new condition to its parent as the editor does.
    function link(pdm, id) {
        var E = OkiroEnums
        if (isPwmModeActive) {
            var pwmOutput = pdm.outputs[parentOutput]
            pwmOutput.pwmFunctionsOrder = withEntry(pwmOutput.pwmFunctionsOrder, functionDutyIndex, id)
            pwmOutput.pwmFunctionsActiveBits = pwmOutput.pwmFunctionsActiveBits | (1 << functionDutyIndex)
            pdm.outputsHasChanges = true
        } else if (functionParent === E.FunctionParent_PdmOutput) {
            var output = pdm.outputs[parentOutput]
            output.functionsOrder = withEntry(output.functionsOrder, parentFunctionsCount, id)
            output.functionsCount = parentFunctionsCount + 1
            pdm.outputsHasChanges = true
        } else if (functionParent === E.FunctionParent_PdmGlobalFunction) {
            var parentFunction = pdm.functions[parentGlobalFunction]
            parentFunction.functionsOrder = withEntry(parentFunction.functionsOrder, parentFunctionsCount, id)
            parentFunction.functionsCount = parentFunctionsCount + 1
        } else if (functionParent === E.FunctionParent_PdmKeypad) {
            var keypad = pdm.keypads[parentKeypad]
            var colour = { red: "Red", green: "Green", blue: "Blue" }[parentKeypadButtonColor]
            if (colour !== undefined) {
                var mask = parentKeypadButtonColor + "FunctionsActiveBits"
                keypad[mask] = keypad[mask] | (1 << parentKeypadButtonIndex)
                keypad["led" + colour + "Function"] = withEntry(keypad["led" + colour + "Function"],
                                                               parentKeypadButtonIndex, id)
            }
            pdm.keypadsHasChanges = true
        } else if (functionParent === E.FunctionParent_PdmMasterShutdown) {
            pdm.other.masterShutdownFunctionId = id
            pdm.other.pdmOtherSettingConfigBits = pdm.other.pdmOtherSettingConfigBits
                    | (1 << E.PdmOtherSettingsConfigBits_isMasterShutdownFunctionEnabled)
            pdm.otherHasChanges = true
        }
    }

    // Saves: the condition's fields (defaultCondition, changed by `fields`,
    // a map of PdmFunctionSettings properties) with its condition bit, the
    // link of a new one, functionsHasChanges; then onAccepted and closing.
    function accept(fields) {
        if (answered)
            return
        answered = true
        var pdm = DevSettings.pdm
        var func = pdm.functions[thisFunctionId]
        var written = Object.assign({}, defaultCondition, fields || {})
        for (var key in written)
            func[key] = written[key]
        func.changeConfigBit(OkiroEnums.FunctionIsInternal, true)
        if (isAddNew)
            link(pdm, thisFunctionId)
        pdm.functionsHasChanges = true
        onAccepted()
        destroyBasicDialog()
    }

    function cancel() {
        if (answered)
            return
        answered = true
        onCanceled()
        destroyBasicDialog()
    }

    // The frame's own buttons: "Сохранить" has begun closing when this runs.
    Connections {
        target: conditionEditor.saveButton
        function onClicked() { conditionEditor.accept() }
    }
    Connections {
        target: conditionEditor.cancelButton
        function onClicked() { conditionEditor.answered = true }
    }

    Component.onCompleted: {
        // The test window keeps a record of what opened it.
        if (typeof recordOpener === "function")
            recordOpener("internalFunctionSettingsDialog", [creationProperties()])
        oKiroKernel.newConfigDownloadedFromOkiro.connect(destroyBasicDialog)
        if (!isAddNew)
            return
        thisFunctionId = createNewFuncId(DevSettings.pdm.functions)
        takenSlot = thisFunctionId
        if (thisFunctionId < 0)
            destroyBasicDialog()
    }
    Component.onDestruction: oKiroKernel.newConfigDownloadedFromOkiro.disconnect(destroyBasicDialog)
}
