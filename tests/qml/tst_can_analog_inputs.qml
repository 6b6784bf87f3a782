import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The module's CAN analog inputs page on the program's settings stack with
// the real kernel: it edits and applies the module whatever device it is
// pushed for; naming an input; the rows' descriptions; the editor's opening
// with its repairs, its byte picture, size and byte-order changes and mask;
// and a named input with a value on time-out above 32767 carried through
// Apply to a fake module and read back.
HarnessWindow {
    id: oKiro

    CanPageDriver { id: can; testCase: testCase }

    TestCase {
        id: testCase
        name: "CanAnalogInputs"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        readonly property int module: OkiroEnums.Device_oZor12
        // The module's analog input records in its settings image.
        readonly property int firstRecord: 32128
        readonly property int recordSize: 48
        property var device: null

        function init() {
            kernel.resetOkiroSettings()
            kernel.loadDefaultPdmSettings(true)
            DevSettings.dash.hasChanges = false
            DevSettings.pdm.hasChanges = false
        }

        function cleanup() {
            can.closeAll()
            if (device) {
                device.stop()
                device = null
                tryCompare(kernel, "oKiroStatus", 0, 10000)
            }
            oKiro.setUp(1280, 800, false)
            tryVerify(function () { return oKiro.sizeApplied })
        }

        function block() {
            return DevSettings.pdm.customCan
        }

        function enableMessage(i, fields) {
            var message = block().canInMessages[i]
            message.isMessageEnabled = true
            message.isIdExtended = false
            message.canId = 0x200 + i
            message.isFrameSet = false
            for (var name in fields)
                message[name] = fields[name]
            return message
        }

        // Analog input i: a sound 8-bit unsigned input named "Давление"
        // reading message 1 at byte 2, with `fields` on top; nothing pending.
        function setInput(i, fields) {
            var input = block().canAnalogInputs[i]
            var sound = { inputName: "Давление", isInputEnabled: true, canInMessageIndex: 1, dataByteIndex: 2,
                          isSize16Bit: false, isSignedValue: false, isSwapBytes: false, dataMask: 0xFF,
                          isSetupByMask: false, dataValueMultiplier: 1, dataValueDivider: 1, dataValueOffset: 0,
                          isSetValueOnTimeout: false, dataValueOnTimeout: 0, frameId: 0 }
            for (var key in sound)
                input[key] = fields && fields[key] !== undefined ? fields[key] : sound[key]
            DevSettings.pdm.hasChanges = false
            return input
        }

        function open(props) {
            return can.open("canAnalogInputsDialog", props === undefined ? { parentDev: module } : props, module)
        }

        function anyFlag() {
            return DevSettings.dash.hasChanges || DevSettings.pdm.hasChanges || block().hasChanges
        }

        function editor(name) {
            return findChild(can.page, name)
        }

        function openEditor(i) {
            mouseClick(can.control(i, "configBtn"))
            return can.panel(true)
        }

        function description(i) {
            return can.control(i, "descriptionLabel").text
        }

        function cell(i) {
            return findChild(editor("linkg4Hint"), "repeater2").itemAt(i)
        }

        function byteLabels() {
            var repeater = findChild(editor("linkg4Hint"), "repeater3")
            var labels = []
            for (var i = 0; i < repeater.count; ++i)
                labels.push(repeater.itemAt(i).text)
            return labels
        }

        // The cells (0..39) that are not grey, with their colour and label.
        function valueCells() {
            var cells = []
            for (var i = 0; i < 40; ++i) {
                if (!Qt.colorEqual(cell(i).color, "lightGray"))
                    cells.push([i, Qt.colorEqual(cell(i).color, "#88D0F0") ? cell(i).text : "-"])
            }
            return cells
        }

        // ---- the module alone ----

        // Pushed for the dash, the page still edits the module's block and
        // its apply writes the module's image.
        function test_editsAndAppliesTheModule() {
            enableMessage(3, {})
            open({ parentDev: OkiroEnums.Device_oKiro7 })
            verify(can.page.customCan === block())
            verify(can.page.customCanSettings === block())
            var apply = findChild(can.page, "applyButtonRight")
            verify(!apply.visible)
            mouseClick(can.control(0, "nameField"))
            verify(harness.typeText("Ток"))
            var input = block().canAnalogInputs[0]
            compare([input.inputName, input.isInputEnabled, input.canInMessageIndex, input.dataValueMultiplier,
                     input.dataValueDivider], ["Ток", true, 3, 1, 1])
            verify(DevSettings.pdm.hasChanges)
            verify(!DevSettings.dash.hasChanges)
            verify(!DevSettings.dash.extra.customCan.hasChanges)
            tryCompare(apply, "visible", true)
            mouseClick(apply)
            tryCompare(DevSettings.pdm, "hasChanges", false)
            verify(!apply.visible)
            var image = new Uint8Array(harness.storedValue("pdmCommonSettings"))
            compare(Array.from(image.slice(firstRecord, firstRecord + 7)), [0xD0, 0xA2, 0xD0, 0xBE, 0xD0, 0xBA, 0])
            compare(can.stack().currentItem, can.page)
        }

        // Naming an input that is off turns it on with the first message,
        // multiplier and divider 1; blanks turn it off and keep the rest.
        function test_naming() {
            enableMessage(2, {})
            enableMessage(5, {})
            var input = setInput(4, { inputName: "", isInputEnabled: false, canInMessageIndex: 5,
                                      dataValueMultiplier: 0, dataValueDivider: 7, dataByteIndex: 6 })
            open()
            var combo = can.control(4, "canMessageIdCombo")
            verify(!combo.visible)
            mouseClick(can.control(4, "nameField"))
            verify(harness.typeText("Т"))
            compare([input.isInputEnabled, input.canInMessageIndex, input.dataValueMultiplier,
                     input.dataValueDivider, input.dataByteIndex], [true, 2, 1, 1, 6])
            compare(combo.currentText, "0x202(514)")
            verify(combo.visible)
            input.dataValueDivider = 9
            verify(harness.typeText("ок"))
            compare([input.inputName, input.dataValueDivider], ["Ток", 9])
            can.control(4, "nameField").selectAll()
            verify(harness.typeText(" "))
            compare([input.inputName, input.isInputEnabled, input.canInMessageIndex, input.dataValueDivider],
                    ["", false, 2, 9])
            verify(!combo.visible)
        }

        // ---- rows ----

        function test_descriptions_data() {
            return [
                { tag: "signed 16-bit, last value", fields: { dataByteIndex: 3, isSize16Bit: true, isSignedValue: true },
                  text: "БАЙТ: <font color='#000000'>#3</font> ТИП: <font color='#000000'>SIGNED_16bit</font>"
                        + "<br>ПРИ ТАЙМАУТЕ: <font color='#000000'>ПОСЛЕДНЕЕ ЗНАЧ.</font>" },
                { tag: "value on time-out, chain", fields: { canInMessageIndex: 4, frameId: 17,
                                                             isSetValueOnTimeout: true, dataValueOnTimeout: 250 },
                  text: "БАЙТ: <font color='#000000'>#2</font> ТИП: <font color='#000000'>UNSIGNED_8bit</font>"
                        + "<br>ЗНАЧЕНИЕ ПРИ ТАЙМАУТЕ: <font color='#000000'>250</font>"
                        + "<br>ИНДЕКС В ЦЕПОЧКЕ КАДРОВ: <font color='#000000'>17</font>" },
                { tag: "value above 32767", fields: { isSetValueOnTimeout: true, dataValueOnTimeout: 40000 },
                  text: "БАЙТ: <font color='#000000'>#2</font> ТИП: <font color='#000000'>UNSIGNED_8bit</font>"
                        + "<br>ЗНАЧЕНИЕ ПРИ ТАЙМАУТЕ: <font color='#000000'>40000</font>" },
                { tag: "no such message", fields: { canInMessageIndex: 12, frameId: 17 },
                  text: "БАЙТ: <font color='#000000'>#2</font> ТИП: <font color='#000000'>UNSIGNED_8bit</font>"
                        + "<br>ПРИ ТАЙМАУТЕ: <font color='#000000'>ПОСЛЕДНЕЕ ЗНАЧ.</font>" }
            ]
        }
        function test_descriptions(data) {
            failOnWarning(harness.anyWarning)
            enableMessage(1, {})
            enableMessage(4, { isFrameSet: true })
            setInput(6, data.fields)
            open()
            compare(description(6), data.text)
            verify(!anyFlag())
        }

        // ---- the editor ----

        // Opening mends what the editor cannot show, in its own way for each
        // repair: a mask of 0 and a signed input's mask become the full mask
        // without the flag; a multiplier or divider of 0 and a frame index
        // past 60 become 1 and 0 with it; a byte offset out of range shows
        // as the range's lowest and stays stored. The frame index box takes
        // input only for an existing chain of frames.
        function test_opening_data() {
            return [
                { tag: "mask 0", fields: { isSize16Bit: true, dataMask: 0 }, stored: { dataMask: 0xFFFF },
                  flag: false, mask: 0xFFFF, maskEnabled: true, size: 2 },
                { tag: "signed", fields: { isSignedValue: true, dataMask: 0x0F, isSetupByMask: true },
                  stored: { dataMask: 0xFF }, flag: false, mask: 0xFF, maskEnabled: false, size: 1 },
                { tag: "multiplier 0", fields: { dataValueMultiplier: 0 }, stored: { dataValueMultiplier: 1 },
                  flag: true },
                { tag: "divider 0", fields: { dataValueDivider: 0 }, stored: { dataValueDivider: 1 }, flag: true },
                { tag: "frame 61", fields: { canInMessageIndex: 4, frameId: 61 }, stored: { frameId: 0 },
                  flag: true, frame: 0, frameEnabled: true },
                { tag: "frame 63", fields: { canInMessageIndex: 4, frameId: 63 }, stored: { frameId: 0 },
                  flag: true, frame: 0, frameEnabled: true },
                { tag: "frame 60", fields: { canInMessageIndex: 4, frameId: 60 }, stored: {}, flag: false,
                  frame: 60, frameEnabled: true },
                { tag: "single frame", fields: { frameId: 5 }, stored: {}, flag: false, frame: 5,
                  frameEnabled: false },
                { tag: "no such message", fields: { canInMessageIndex: 12, frameId: 5 }, stored: {}, flag: false,
                  frame: 5, frameEnabled: false },
                { tag: "16-bit low byte first at 7", fields: { isSize16Bit: true, dataByteIndex: 7 }, stored: {},
                  flag: false, byte: 0, size: 2 },
                { tag: "16-bit high byte first at 0", fields: { isSize16Bit: true, isSwapBytes: true,
                                                                dataByteIndex: 0 },
                  stored: {}, flag: false, byte: 1, size: 2, order: 1 },
                { tag: "8-bit at 9", fields: { dataByteIndex: 9 }, stored: {}, flag: false, byte: 0 },
                { tag: "8-bit at 7", fields: { dataByteIndex: 7 }, stored: {}, flag: false, byte: 7 },
                { tag: "value on time-out", fields: { isSetValueOnTimeout: true, dataValueOnTimeout: -2 },
                  stored: {}, flag: false, value: "65534", radio: "forceStateRadioBtn" }
            ]
        }
        function test_opening(data) {
            failOnWarning(harness.anyWarning)
            enableMessage(1, {})
            enableMessage(4, { isFrameSet: true })
            // Opened right after a 16-bit input stored at byte 6, low byte
            // first.
            setInput(0, { isSize16Bit: true, dataByteIndex: 6, dataMask: 0xFFFF })
            var input = setInput(3, data.fields)
            var expected = Object.assign({}, data.fields, data.stored)
            open()
            openEditor(0)
            keyClick(Qt.Key_Escape)
            can.panel(false)
            verify(!anyFlag())
            openEditor(3)
            for (var key in expected)
                compare(input[key], expected[key], key)
            compare(anyFlag(), data.flag)
            compare(DevSettings.pdm.hasChanges, data.flag)
            if (data.mask !== undefined) {
                compare(editor("hexMaskField").intValue, data.mask)
                compare(editor("hexMaskField").enabled, data.maskEnabled)
            }
            compare(editor("dataSizeCombo").currentIndex, data.size || 0)
            compare(editor("swapBytesCombo").currentIndex, data.order || 0)
            if (data.byte !== undefined)
                compare(editor("byteOffsetSpinBox").value, data.byte)
            if (data.frame !== undefined) {
                compare(editor("frameIdSpinBox").value, data.frame)
                compare(editor("frameIdSpinBox").enabled, data.frameEnabled)
                compare(editor("frameIdSpinBox").maximumValue, 63)
            }
            if (data.value !== undefined)
                compare(editor("forceValueIntField").text, data.value)
            verify(editor(data.radio || "lastStateRadioBtn").checked)
            // Back closes the editor alone.
            keyClick(Qt.Key_Escape)
            can.panel(false)
            compare(can.stack().currentItem, can.page)
            compare(anyFlag(), data.flag)
        }

        // A byte order or size chosen moves the byte offset into its new
        // range, and the move is written; a size change puts back the full
        // mask and low byte first.
        function test_sizeAndOrder_data() {
            return [
                { tag: "16-bit at 0, high byte first", fields: { isSize16Bit: true, dataByteIndex: 0, dataMask: 0xFFFF },
                  box: "swapBytesCombo", pick: "поменять местами(MS first, старший байт первый)",
                  stored: { dataByteIndex: 1, isSwapBytes: true, dataMask: 0xFFFF } },
                { tag: "16-bit high byte first at 7, low byte first",
                  fields: { isSize16Bit: true, isSwapBytes: true, dataByteIndex: 7, dataMask: 0xFFFF },
                  box: "swapBytesCombo", pick: "младший байт первый(LS first)",
                  stored: { dataByteIndex: 6, isSwapBytes: false } },
                { tag: "16-bit high byte first at 7, 8 bits",
                  fields: { isSize16Bit: true, isSwapBytes: true, dataByteIndex: 7, dataMask: 0x0FF0,
                            isSetupByMask: true },
                  box: "dataSizeCombo", pick: "8bit(unsigned)",
                  stored: { dataByteIndex: 6, isSwapBytes: false, isSize16Bit: false, isSignedValue: false,
                            dataMask: 0xFF, isSetupByMask: false },
                  orderEnabled: false, mask: 0xFF, maskEnabled: true },
                { tag: "8 bits to 16 bits signed", fields: { dataByteIndex: 7, dataMask: 0x0F, isSetupByMask: true },
                  box: "dataSizeCombo", pick: "16bit(signed)",
                  stored: { dataByteIndex: 6, isSize16Bit: true, isSignedValue: true, dataMask: 0xFFFF,
                            isSetupByMask: false, isSwapBytes: false },
                  orderEnabled: true, mask: 0xFFFF, maskEnabled: false }
            ]
        }
        function test_sizeAndOrder(data) {
            enableMessage(1, {})
            var input = setInput(2, data.fields)
            open()
            openEditor(2)
            verify(!anyFlag())
            can.choose(editor(data.box), data.pick)
            for (var key in data.stored)
                compare(input[key], data.stored[key], key)
            compare(editor("byteOffsetSpinBox").value, data.stored.dataByteIndex)
            verify(DevSettings.pdm.hasChanges)
            compare(editor("swapBytesCombo").currentIndex, input.isSwapBytes ? 1 : 0)
            if (data.orderEnabled !== undefined)
                compare(editor("swapBytesCombo").enabled, data.orderEnabled)
            if (data.mask !== undefined) {
                compare(editor("hexMaskField").intValue, data.mask)
                compare(editor("hexMaskField").enabled, data.maskEnabled)
            }
        }

        // A typed mask is written, full or not; the picture follows each
        // keystroke.
        function test_typedMask() {
            enableMessage(1, {})
            var input = setInput(2, { isSize16Bit: true, dataByteIndex: 0, dataMask: 0xFFFF })
            open()
            openEditor(2)
            var field = editor("hexMaskField")
            can.type(field, "F")
            compare([input.dataMask, input.isSetupByMask], [0x0F, true])
            can.type(field, "FFFF")
            compare([input.dataMask, input.isSetupByMask], [0xFFFF, false])
            can.type(field, "FF0")
            compare([input.dataMask, input.isSetupByMask], [0x0FF0, true])
            // Bits 7..4 of byte 0 and 11..8 (bits 3..0) of byte 1.
            compare(valueCells(), [[0, "7"], [1, "6"], [2, "5"], [3, "4"], [4, "-"], [5, "-"], [6, "-"], [7, "-"],
                                   [8, "-"], [9, "-"], [10, "-"], [11, "-"], [12, "11"], [13, "10"], [14, "9"],
                                   [15, "8"]])
            compare(byteLabels(), ["0", "1", "2", "3", "4"])
        }

        // The five bytes around the value, its bytes' columns and the fades.
        function test_picture_data() {
            return [
                { tag: "16-bit low byte first at 6", fields: { isSize16Bit: true, dataByteIndex: 6, dataMask: 0xFFFF },
                  bytes: ["3", "4", "5", "6", "7"], cells: [24, 40], first: 24, left: 1, right: 0 },
                { tag: "16-bit high byte first at 1",
                  fields: { isSize16Bit: true, isSwapBytes: true, dataByteIndex: 1, dataMask: 0xFFFF },
                  bytes: ["0", "1", "2", "3", "4"], cells: [0, 16], first: 0, left: 0, right: 1 },
                { tag: "8-bit at 3", fields: { dataByteIndex: 3, dataMask: 0xFF },
                  bytes: ["1", "2", "3", "4", "5"], cells: [16, 24], first: 8, left: 1, right: 1 }
            ]
        }
        function test_picture(data) {
            enableMessage(1, {})
            setInput(5, data.fields)
            open()
            openEditor(5)
            var picture = editor("linkg4Hint")
            compare(byteLabels(), data.bytes)
            compare(findChild(picture, "repeater1").itemAt(0).text, String(data.first))
            var cells = valueCells()
            compare(cells.length, data.cells[1] - data.cells[0])
            compare(cells[0][0], data.cells[0])
            compare(cells[cells.length - 1][0], data.cells[1] - 1)
            tryCompare(findChild(picture, "shadow1"), "opacity", data.left)
            tryCompare(findChild(picture, "shadow2"), "opacity", data.right)
            compare(picture.width, 0.8 * can.page.settingsPopUp.width)
        }

        // The editor covers the page: the other rows drop out of view at
        // once, nothing beside it closes it, Back does; the next Back leaves.
        function test_editorCoversThePage() {
            enableMessage(1, {})
            setInput(1, {})
            setInput(2, {})
            open()
            openEditor(2)
            compare(can.row(0).opacity, 0.01)
            compare(can.row(1).opacity, 0.01)
            compare(can.row(2).opacity, 1)
            compare(can.page.settingsPopUp.width, can.page.content.width)
            mouseClick(can.page.content, 10, can.page.content.height / 2)
            verify(can.page.settingsPopUp.isActive)
            mouseClick(findChild(can.page, "backButton"))
            can.panel(false)
            compare(can.row(0).opacity, 1)
            var depth = can.stack().depth
            mouseClick(findChild(can.page, "backButton"))
            tryCompare(can.stack(), "depth", depth - 1)
            verify(!anyFlag())
        }

        // ---- through Apply ----

        // Named with 16 Cyrillic letters, input #2 takes the 15 its record
        // keeps; set to take 40000 on time-out, it reaches the module with
        // those 15 letters, a NUL and the value's 16 bits; reopened it reads
        // 40000, and 65535 is refused, leaving 40000.
        function test_appliedToTheModule() {
            enableMessage(6, {})
            device = oKiro.connectDevice(testCase, "pdm")
            tryCompare(kernel, "deviceId", OkiroEnums.Device_oZor12, 10000)
            open()
            var name = "АБВГДЕЖЗИЙКЛМНОП"
            mouseClick(can.control(1, "nameField"))
            verify(harness.typeText(name))
            var input = block().canAnalogInputs[1]
            compare(can.control(1, "nameField").text, name.substring(0, 15))
            compare([input.inputName, input.canInMessageIndex], [name.substring(0, 15), 6])
            openEditor(1)
            mouseClick(editor("forceStateRadioBtn"))
            verify(input.isSetValueOnTimeout)
            can.type(editor("forceValueIntField"), "40000")
            compare(input.dataValueOnTimeout, 40000 - 65536)
            keyClick(Qt.Key_Escape)
            can.panel(false)
            compare(description(1), "БАЙТ: <font color='#000000'>#0</font> ТИП: <font color='#000000'>UNSIGNED_8bit</font>"
                    + "<br>ЗНАЧЕНИЕ ПРИ ТАЙМАУТЕ: <font color='#000000'>40000</font>")

            verify(oKiro.settleLink(testCase, device))
            device.clearReceived()
            mouseClick(findChild(can.page, "applyButtonRight"))
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.PdmCommonSettings) === 1
            }, 10000)
            tryVerify(function () { return device.image().byteLength === 40960 }, 5000)
            var image = new Uint8Array(device.image())
            var record = firstRecord + recordSize
            var letters = []
            for (var k = 0; k < 15; ++k)
                letters.push(0xD0, 0x90 + k)
            compare(Array.from(image.slice(record, record + 31)), letters.concat([0]))
            compare(Array.from(image.slice(record + 40, record + 42)), [0x40, 0x9C])
            verify(!DevSettings.pdm.hasChanges)

            openEditor(1)
            var field = editor("forceValueIntField")
            compare(field.text, "40000")
            verify(field.acceptableInput)
            verify(editor("forceStateRadioBtn").checked)
            verify(!DevSettings.pdm.hasChanges)
            // Typed key by key, 65535 is refused at its last digit and the
            // value held before the edit comes back; Enter shows it again.
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            "65535".split("").forEach(function (digit) { keyClick(digit) })
            compare(field.text, "65535")
            verify(!field.acceptableInput)
            compare(input.dataValueOnTimeout, 40000 - 65536)
            keyClick(Qt.Key_Return)
            compare(field.text, "40000")
            compare(input.dataValueOnTimeout, 40000 - 65536)
        }

        // A 0 typed into the multiplier of an input is refused: Apply names
        // the field and why, the module is sent nothing and the input keeps
        // its multiplier, which the field shows once told; mended, the new
        // multiplier reaches the module.
        function test_zeroMultiplierHoldsApply() {
            enableMessage(1, {})
            var input = setInput(0, { dataValueMultiplier: 7 })
            device = oKiro.connectDevice(testCase, "pdm")
            tryCompare(kernel, "deviceId", OkiroEnums.Device_oZor12, 10000)
            open()
            openEditor(0)
            can.type(editor("offsetField"), "5")
            var field = editor("multiplierField")
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_0)
            verify(oKiro.settleLink(testCase, device))
            device.clearReceived()
            var before = Array.from(new Uint8Array(device.image()))
            mouseClick(findChild(can.page, "applyButtonRight"))
            var message = oKiro.shownPopup(testCase)
            compare(message.dialogText.split("\n")[0], "Значение «Множитель» не может быть 0.")
            compare(field.text, "0")
            oKiro.answerPopup(testCase, "okBtn")
            compare(field.text, "7")
            compare(input.dataValueMultiplier, 7)
            verify(oKiro.settleLink(testCase, device))
            compare(device.receivedCount(OkiroEnums.FlashData, OkiroEnums.PdmCommonSettings), 0)
            compare(Array.from(new Uint8Array(device.image())), before)

            can.type(field, "3")
            mouseClick(findChild(can.page, "applyButtonRight"))
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.PdmCommonSettings) === 1
            }, 10000)
            tryVerify(function () { return new Uint8Array(device.image())[firstRecord + 44] === 3 }, 5000)
            var image = new Uint8Array(device.image())
            compare(Array.from(image.slice(firstRecord + 42, firstRecord + 48)), [5, 0, 3, 0, 1, 0])
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false, name: "can-analog-inputs" },
                { tag: "small screen", width: 672, height: 420, mobile: false, name: "can-analog-inputs-small" },
                { tag: "800 x 600", width: 800, height: 600, mobile: false, name: "can-analog-inputs-800" },
                { tag: "960 x 600", width: 960, height: 600, mobile: false, name: "can-analog-inputs-960" },
                { tag: "phone", width: 2340, height: 1080, mobile: true, name: "can-analog-inputs-phone" }
            ]
        }
        function test_pictures(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryVerify(function () { return oKiro.sizeApplied })
            enableMessage(1, {})
            enableMessage(4, { isFrameSet: true })
            setInput(0, { isSize16Bit: true, isSignedValue: true, dataByteIndex: 3, dataMask: 0xFFFF })
            setInput(1, { inputName: "Температура масла", canInMessageIndex: 4, frameId: 12,
                          isSetValueOnTimeout: true, dataValueOnTimeout: 40000 })
            setInput(3, { inputName: "", isInputEnabled: false })
            setInput(4, { inputName: "Наддув", isSize16Bit: true, isSwapBytes: true, dataByteIndex: 5,
                          dataMask: 0x0FF0, isSetupByMask: true })
            open()
            oKiro.saveGrab(testCase, data.name)
            openEditor(4)
            tryCompare(findChild(editor("linkg4Hint"), "shadow2"), "opacity", 0)
            oKiro.saveGrab(testCase, data.name + "-editor")
            // The picture's figures are no smaller than the window's smallest
            // text (a phone's cells are too narrow for two figures that
            // large: there they take three quarters of a cell) and each
            // fits its cell.
            var picture = editor("linkg4Hint")
            var figures = []
            for (var i = 0; i < 8 * picture.bytesShown; ++i) {
                figures.push(findChild(picture, "repeater1").itemAt(i))
                figures.push(findChild(findChild(picture, "repeater2").itemAt(i), "bitLabel"))
            }
            for (var b = 0; b < picture.bytesShown; ++b)
                figures.push(findChild(picture, "repeater3").itemAt(b))
            figures.forEach(function (figure) {
                if (figure.text === "")
                    return
                verify(figure.font.pixelSize >= Math.min(AppStyle.smallestTextSize, Math.floor(0.75 * picture.cellSize)),
                       "\"" + figure.text + "\" at " + figure.font.pixelSize + " px")
                verify(figure.contentWidth <= figure.width, "\"" + figure.text + "\" " + figure.contentWidth
                       + " wide in " + figure.width)
            })
            // Every control stands inside its group's frame, and a field's
            // frame is never thinner than a pixel, which would lose its sides.
            ;["sourceGroup", "conversionGroup", "lastStateGroup"].forEach(function (name) {
                var group = editor(name)
                var fields = ["byteOffsetSpinBox", "dataSizeCombo", "swapBytesCombo", "frameIdSpinBox",
                              "hexMaskField", "multiplierField", "dividerField", "offsetField",
                              "forceValueIntField"]
                fields.forEach(function (fieldName) {
                    var field = findChild(group, fieldName)
                    if (field === null || !field.visible)
                        return
                    var at = field.mapToItem(group, 0, 0)
                    verify(at.x >= 0 && at.x + field.width <= group.width,
                           fieldName + " at " + at.x + ".." + (at.x + field.width) + " in " + group.width)
                    if (field.background && field.background.border !== undefined)
                        verify(field.background.border.width >= 1, fieldName)
                })
            })
        }
    }
}
