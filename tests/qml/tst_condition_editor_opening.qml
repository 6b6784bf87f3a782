import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The module's condition editor as its openers meet it, and its stand-in
// for the tests of those openers: both keep what they were opened with,
// refuse a new condition on a full pool and close without writing on
// "Отмена", Escape and new settings, never on a press beside them; the
// stand-in's save writes and links a condition for every kind of parent.
HarnessWindow {
    id: oKiro

    readonly property string editorUrl: "qrc:/OKIRO/qml/logicDialogs/InternalFunctionSettingsDialog.qml"
    readonly property string standInUrl: "qrc:/harness/qml/ConditionEditorStandIn.qml"

    SignalSpy { id: acceptedSpy; signalName: "onAccepted" }
    SignalSpy { id: canceledSpy; signalName: "onCanceled" }

    TestCase {
        id: testCase
        name: "ConditionEditorOpening"
        when: windowShown

        property var editor: null

        function init() {
            // Slots 0 to 4 hold conditions, so a new one takes slot 5.
            for (var i = 0; i < 5; ++i)
                DevSettings.pdm.functions[i].configBits = 1 << OkiroEnums.FunctionIsInternal
        }

        function cleanup() {
            if (editor)
                editor.destroy()
            editor = null
            acceptedSpy.clear()
            canceledSpy.clear()
            var info = findChild(oKiro, "infoDialog")
            if (info)
                info.destroy()
            oKiro.openerCalls = []
            DevSettings.pdm.reloadFromStruct()
            wait(0)
        }

        // Opens the stand-in (or the document at `url`) as openers do.
        function open(props, url) {
            editor = Qt.createComponent(url || oKiro.standInUrl).createObject(oKiro, props)
            verify(editor !== null)
            acceptedSpy.target = editor
            canceledSpy.target = editor
            return editor
        }

        // The editor goes: it fades out, then is destroyed.
        function waitClosed() {
            tryVerify(function () { return findChild(oKiro, "internalFunctionSettingsDialog") === null })
            editor = null
        }

        function flags() {
            var pdm = DevSettings.pdm
            return { functions: pdm.functionsHasChanges, outputs: pdm.outputsHasChanges,
                     keypads: pdm.keypadsHasChanges, other: pdm.otherHasChanges }
        }

        function test_newConditionLinked_data() {
            var E = OkiroEnums
            return [
                { tag: "output", props: { isAddNew: true, parentOutput: 2, parentFunctionsCount: 1 },
                  before: function (pdm) { pdm.outputs[2].functionsCount = 1 },
                  check: function (pdm) {
                      compare(pdm.outputs[2].functionsOrder.slice(0, 3), [0, 5, 0])
                      compare(pdm.outputs[2].functionsCount, 2)
                  },
                  flags: { functions: true, outputs: true, keypads: false, other: false } },
                { tag: "duty step", props: { isAddNew: true, parentOutput: 3, isPwmModeActive: true, functionDutyIndex: 4,
                                             parentFunctionsCount: 0 },
                  check: function (pdm) {
                      compare(pdm.outputs[3].pwmFunctionsOrder[4], 5)
                      compare(pdm.outputs[3].pwmFunctionsActiveBits, 0x10)
                      compare(pdm.outputs[3].functionsCount, 0)
                  },
                  flags: { functions: true, outputs: true, keypads: false, other: false } },
                { tag: "global function", props: { isAddNew: true, functionParent: E.FunctionParent_PdmGlobalFunction,
                                                   parentGlobalFunction: 30, parentFunctionsCount: 2 },
                  check: function (pdm) {
                      compare(pdm.functions[30].functionsOrder.slice(0, 3), [0, 0, 5])
                      compare(pdm.functions[30].functionsCount, 3)
                      compare(pdm.functions[30].operatorsBetweenFunctions, 0)
                  },
                  flags: { functions: true, outputs: false, keypads: false, other: false } },
                { tag: "green indicator", props: { isAddNew: true, functionParent: E.FunctionParent_PdmKeypad, parentKeypad: 1,
                                                   parentKeypadButtonIndex: 3, parentKeypadButtonColor: "green" },
                  check: function (pdm) {
                      compare(pdm.keypads[1].greenFunctionsActiveBits, 0x8)
                      compare(pdm.keypads[1].ledGreenFunction[3], 5)
                      compare(pdm.keypads[1].redFunctionsActiveBits, 0)
                  },
                  flags: { functions: true, outputs: false, keypads: true, other: false } },
                { tag: "an unknown colour", props: { isAddNew: true, functionParent: E.FunctionParent_PdmKeypad,
                                                     parentKeypadButtonColor: "white" },
                  check: function (pdm) {
                      compare([pdm.keypads[0].redFunctionsActiveBits, pdm.keypads[0].greenFunctionsActiveBits,
                               pdm.keypads[0].blueFunctionsActiveBits], [0, 0, 0])
                  },
                  flags: { functions: true, outputs: false, keypads: true, other: false } },
                { tag: "master switch", props: { isAddNew: true, functionParent: E.FunctionParent_PdmMasterShutdown },
                  check: function (pdm) {
                      compare(pdm.other.masterShutdownFunctionId, 5)
                      compare(pdm.other.pdmOtherSettingConfigBits & 1, 1)
                  },
                  flags: { functions: true, outputs: false, keypads: false, other: true } }
            ]
        }
        function test_newConditionLinked(data) {
            var pdm = DevSettings.pdm
            if (data.before)
                data.before(pdm)
            pdm.hasChanges = false
            open(data.props)
            compare(editor.thisFunctionId, 5)
            compare(editor.takenSlot, 5)
            compare(oKiro.callsOf("internalFunctionSettingsDialog").length, 1)
            compare(oKiro.callsOf("internalFunctionSettingsDialog")[0][0].parentFunctionsCount,
                    data.props.parentFunctionsCount || 0)
            mouseClick(editor.saveButton)
            compare(acceptedSpy.count, 1)
            compare(canceledSpy.count, 0)
            var func = pdm.functions[5]
            compare([func.inChannelType, func.inChannel, func.conditionOperator, func.trueDelayHystOrFlash],
                    [1, 0, 0, 100])
            compare(func.configBits, 1 << OkiroEnums.FunctionIsInternal)
            data.check(pdm)
            compare(flags(), data.flags)
            waitClosed()
        }

        // An existing condition changes only itself.
        function test_existingCondition() {
            var pdm = DevSettings.pdm
            pdm.hasChanges = false
            open({ thisFunctionId: 3, parentOutput: 1, parentFunctionsCount: 4 })
            editor.accept({ inChannelType: OkiroEnums.ChannelType_PdmOutputState, inChannel: 7,
                            conditionOperator: OkiroEnums.IfFalse })
            compare(acceptedSpy.count, 1)
            var func = pdm.functions[3]
            compare([func.inChannelType, func.inChannel, func.conditionOperator], [3, 7, 1])
            compare(pdm.outputs[1].functionsCount, 0)
            compare(flags(), { functions: true, outputs: false, keypads: false, other: false })
            waitClosed()
        }

        function documents() {
            return [{ tag: "editor", url: oKiro.editorUrl }, { tag: "stand-in", url: oKiro.standInUrl }]
        }

        function test_creationProperties_data() {
            return documents()
        }
        function test_creationProperties(data) {
            var props = { thisFunctionId: 7, isAddNew: false, functionParent: OkiroEnums.FunctionParent_PdmKeypad,
                          parentOutput: 3, parentFunctionsCount: 2, isPwmModeActive: true, functionDutyIndex: 9,
                          parentGlobalFunction: 30, parentKeypad: 2, parentKeypadButtonIndex: 11,
                          parentKeypadButtonColor: "blue" }
            open(props, data.url)
            for (var key in props)
                compare(editor[key], props[key], key)
            compare(editor.objectName, "internalFunctionSettingsDialog")
            compare(editor.cancelButton.visible, true)
        }

        function test_fullPool_data() {
            return documents()
        }
        function test_fullPool(data) {
            var functions = DevSettings.pdm.functions
            for (var i = 0; i < functions.length; ++i)
                functions[i].inChannelType = 1
            DevSettings.pdm.hasChanges = false
            open({ isAddNew: true, functionParent: OkiroEnums.FunctionParent_PdmGlobalFunction }, data.url)
            compare(oKiro.callsOf("infoDialog"), [["Лимит доступного количества функций исчерпан, 200"]])
            waitClosed()
            compare(acceptedSpy.count, 0)
            compare(DevSettings.pdm.hasChanges, false)
        }

        function test_closedWithoutSaving_data() {
            var ways = [
                { tag: "Отмена", close: function (e) { mouseClick(e.cancelButton) }, canceled: 1 },
                { tag: "new settings", close: function () { oKiroKernel.newConfigDownloadedFromOkiro() }, canceled: 0 },
                { tag: "Escape", close: function () { keyClick(Qt.Key_Escape) }, canceled: 0 }
            ]
            var rows = [{ tag: "stand-in: cancel()", url: oKiro.standInUrl, close: function (e) { e.cancel() }, canceled: 1 }]
            documents().forEach(function (document) {
                ways.forEach(function (way) {
                    rows.push({ tag: document.tag + ": " + way.tag, url: document.url, close: way.close,
                                canceled: way.canceled })
                })
            })
            return rows
        }
        function test_closedWithoutSaving(data) {
            DevSettings.pdm.hasChanges = false
            open({ isAddNew: true, parentOutput: 0 }, data.url)
            tryCompare(editor, "opacity", 1)
            // A new condition has its free slot, unclaimed.
            compare(editor.thisFunctionId, 5)
            // A press beside it leaves it open.
            mouseClick(oKiro, 5, 5)
            compare(editor.isClosing, false)
            data.close(editor)
            waitClosed()
            compare(acceptedSpy.count, 0)
            compare(canceledSpy.count, data.canceled)
            compare(DevSettings.pdm.hasChanges, false)
            compare(DevSettings.pdm.functions[5].configBits, 0)
        }
    }
}
