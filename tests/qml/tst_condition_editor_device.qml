import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The condition editor with a fake module on loopback: the warning of a
// module that cannot keep a toggle's state, and a new condition that the
// apply takes into the module's image, or drops with an unnamed output.
HarnessWindow {
    id: oKiro

    SignalSpy { id: syncSpy; signalName: "syncCompletedSignal" }

    ConditionEditorCase {
        id: testCase
        name: "ConditionEditorDevice"
        when: windowShown

        readonly property string warning: "не доступно в данном PDM"

        function initTestCase() {
            oKiro.changeCurrentDeviceInterface(OkiroEnums.Device_oZor12)
            compare(kernel.deviceId, OkiroEnums.Device_oZor12)
            syncSpy.target = kernel
        }

        // A fake module holding the program's image, online and synced.
        function connectModule(eepromOk) {
            syncSpy.clear()
            device = harness.startDevice("pdm", kernel)
            verify(device !== null)
            device.setEepromOk(eepromOk)
            device.takeImageOf(kernel)
            tryCompare(kernel, "oKiroStatus", 1, 10000)
            tryVerify(function () { return syncSpy.count > 0 }, 10000)
            verify(oKiro.settleLink(testCase, device), "the connection's exchanges went on")
            compare(kernel.IsPdmEeepromOk, eepromOk)
        }

        function eepromLabel() {
            return findChild(editor, "eepromStateLabel").text
        }

        function openToggle() {
            open({ isAddNew: true, parentOutput: 0 })
            choose("operatorComboBox", "Переключатель, циклический выбор(2 положения)")
            verify(findChild(editor, "eepromStateLabel").visible)
        }

        // The red line follows the link and the module's answer; it never
        // disables the choice.
        function test_eepromWarning_data() {
            return [
                { tag: "a module without EEPROM", eepromOk: false, warned: true },
                { tag: "a module with EEPROM", eepromOk: true, warned: false }
            ]
        }
        function test_eepromWarning(data) {
            openToggle()
            // Offline: no module to warn about.
            compare(eepromLabel(), "Запоминать состояние")
            connectModule(data.eepromOk)
            tryCompare(editor, "isEepromWarningShown", data.warned)
            compare(eepromLabel(), "Запоминать состояние"
                    + (data.warned ? "<br><font color='#FF0000'>" + warning + "</font>" : ""))
            compare(findChild(editor, "eepromStateLabel").textFormat, Text.StyledText)
            compare(part("eepromStateComboBox").enabled, true)
            if (data.warned)
                oKiro.saveGrab(testCase, "condition-editor-eeprom-warning")
            choose("eepromStateComboBox", "Да")
            device.stop()
            device = null
            tryCompare(kernel, "oKiroStatus", 0, 10000)
            compare(eepromLabel(), "Запоминать состояние")
            save()
            compare(record(freeSlot).bits & (1 << OkiroEnums.FunctionIsStoreInEeprom),
                    1 << OkiroEnums.FunctionIsStoreInEeprom)
        }

        // A condition on output 5's current, saved on output 5 and applied.
        function test_applied_data() {
            return [
                { tag: "a named output", name: "Фары", kept: true },
                { tag: "an unnamed output", name: "", kept: false }
            ]
        }
        function test_applied(data) {
            var E = OkiroEnums
            var output = 4
            var pdm = DevSettings.pdm
            pdm.outputs[output].outputName = data.name
            pdm.outputsHasChanges = true
            kernel.applyNewPdmSettings()
            connectModule(true)
            device.clearReceived()

            open({ isAddNew: true, parentOutput: output, parentFunctionsCount: 0 })
            var id = editor.thisFunctionId
            choose("inChannelTypeComboBox", "Ток выхода PDM")
            choose("inChannelComboBox", "Выход #5 " + data.name)
            choose("operatorComboBox", "Если больше")
            retype(part("maxValueFloatTextField"), "15.5")
            keyClick(Qt.Key_Return)
            mouseClick(part("hystOffTimeSpinBox").plusButton)
            save()
            compare(pdm.outputs[output].functionsCount, 1)
            kernel.applyNewPdmSettings()
            tryVerify(function () {
                return device.receivedCount(E.FlashData, E.PdmCommonSettings) === 1
                        && device.image().byteLength === 40960
            }, 10000)

            var image = new Uint8Array(device.image())
            var at = 7040 + 88 * id
            var word = function (offset) { return image[at + offset] | (image[at + offset + 1] << 8) }
            var outputAt = 4096 + 92 * output
            if (data.kept) {
                compare([image[at + 40], image[at + 41], image[at + 42], image[at + 43]], [0x84, 0, 0, 0])
                compare([image[at + 44], image[at + 45], image[at + 61]],
                        [E.ChannelType_OutputCurrent, output, E.IfGreaterThan])
                compare([word(48), word(50), word(52), word(56), word(58)], [0, 100, 1550, 0, 0])
                compare([image[outputAt + 47], image[outputAt + 50]], [1, id])
            } else {
                compare(Array.from(image.slice(at, at + 88)).every(function (b) { return b === 0 }), true)
                compare(image[outputAt + 47], 0)
                compare(pdm.functions[id].configBits, 0)
                compare(pdm.outputs[output].functionsCount, 0)
            }
        }
    }
}
