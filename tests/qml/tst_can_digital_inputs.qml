import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The CAN digital inputs page of both devices on the program's settings
// stack with the real kernel: naming an input turns it on with the first
// received message, the rows' message choice and descriptions, the panel's
// byte picture, what opening the panel mends and leaves alone, what each of
// its controls writes, and the message shown while no received message is
// in use (for the analog inputs page too).
HarnessWindow {
    id: oKiro

    CanPageDriver { id: can; testCase: testCase }

    TestCase {
        id: testCase
        name: "CanDigitalInputs"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        readonly property int dash: OkiroEnums.Device_oKiro7
        readonly property int module: OkiroEnums.Device_oZor12

        function init() {
            kernel.resetOkiroSettings()
            kernel.loadDefaultPdmSettings(true)
            DevSettings.dash.hasChanges = false
            DevSettings.pdm.hasChanges = false
        }

        function cleanup() {
            var message = findChild(oKiro, "infoDialog")
            if (message)
                message.destroy()
            can.closeAll()
            oKiro.setUp(1280, 800, false)
            tryVerify(function () { return oKiro.sizeApplied })
        }

        function block(dev) {
            return dev === dash ? DevSettings.dash.extra.customCan : DevSettings.pdm.customCan
        }

        // Received message i of a device in use, with `fields` on top.
        function enableMessage(dev, i, fields) {
            var message = block(dev).canInMessages[i]
            message.isMessageEnabled = true
            message.isIdExtended = false
            message.canId = 0x300 + i
            message.isFrameSet = false
            for (var name in fields)
                message[name] = fields[name]
            return message
        }

        // Digital input i of a device: a sound input named "Вход" reading
        // message 3, bit 0 of byte 2, with `fields` on top; nothing pending.
        function setInput(dev, i, fields) {
            var input = block(dev).canDigitalInputs[i]
            var sound = { inputName: "Вход", isInputEnabled: true, canInMessageIndex: 3, dataByteIndex: 2,
                          dataMask: 1, isSetupByMask: false, isResetOnTimeout: false, isSetOnTimeout: false,
                          frameId: 0 }
            for (var key in sound)
                input[key] = fields && fields[key] !== undefined ? fields[key] : sound[key]
            block(dev).hasChanges = false
            DevSettings.dash.hasChanges = false
            DevSettings.pdm.hasChanges = false
            return input
        }

        function fieldsOf(input) {
            return [input.inputName, input.isInputEnabled, input.canInMessageIndex, input.dataByteIndex,
                    input.dataMask, input.isSetupByMask, input.isResetOnTimeout, input.isSetOnTimeout,
                    input.frameId]
        }

        function open(dev) {
            return can.open("canDigitalInputsDialog", { parentDev: dev }, dev)
        }

        function anyFlag() {
            return DevSettings.dash.hasChanges || DevSettings.pdm.hasChanges || block(dash).hasChanges
                    || block(module).hasChanges
        }

        function popUp(name) {
            return findChild(can.page, name)
        }

        function openPanel(i) {
            mouseClick(can.control(i, "configBtn"))
            return can.panel(true)
        }

        function description(i) {
            return can.control(i, "descriptionLabel").text
        }

        // Replaces the name of row i by typing `text`, as a user does.
        function retypeName(i, text) {
            var field = can.control(i, "nameField")
            mouseClick(field)
            tryVerify(function () { return field.activeFocus })
            field.selectAll()
            keyClick(Qt.Key_Delete)
            verify(harness.typeText(text))
            return field
        }

        function cell(i) {
            return findChild(popUp("linkg4Hint"), "repeater2").itemAt(i)
        }

        function byteLabels() {
            var repeater = findChild(popUp("linkg4Hint"), "repeater3")
            var labels = []
            for (var i = 0; i < repeater.count; ++i)
                labels.push(repeater.itemAt(i).text)
            return labels
        }

        function markedCells() {
            var marked = []
            for (var i = 0; i < 24; ++i) {
                if (Qt.colorEqual(cell(i).color, "#88D0F0"))
                    marked.push([i, cell(i).text])
            }
            return marked
        }

        // ---- naming ----

        // The first character of a name turns a fresh input on with the
        // first offered message and mask 1; blanks turn it off and keep the
        // rest; a new name turns it on again with the first message (which
        // the row's choice follows) and mask 1, keeping byte, mode and frame.
        function test_namingTurnsTheInputOnAndOff() {
            var dev = dash
            enableMessage(dev, 3, {})
            enableMessage(dev, 6, { isFrameSet: true })
            var input = block(dev).canDigitalInputs[4]
            compare(fieldsOf(input), ["", false, 0, 0, 0, false, false, false, 0])
            open(dev)
            var combo = can.control(4, "canMessageIdCombo")
            verify(!combo.visible)
            verify(!can.control(4, "configBtn").visible)
            compare(can.texts(combo), ["0x303(771)", "0x306(774)"])

            var field = retypeName(4, "Дверь")
            compare(fieldsOf(input), ["Дверь", true, 3, 0, 1, false, false, false, 0])
            verify(DevSettings.dash.hasChanges)
            verify(!DevSettings.pdm.hasChanges)
            verify(combo.visible)
            verify(can.control(4, "configBtn").enabled)
            compare(combo.currentText, "0x303(771)")
            compare(description(4), "БАЙТ: <font color='#000000'>#0</font> БИТ: <font color='#000000'>#0</font>"
                    + "<br>ПРИ ТАЙМАУТЕ: <font color='#000000'>ПОСЛЕДНЕЕ СОСТ.</font>")

            can.choose(combo, "0x306(774)")
            compare(input.canInMessageIndex, 6)
            // A chain of frames adds its line at once.
            verify(description(4).indexOf("<br>ИНДЕКС В ЦЕПОЧКЕ КАДРОВ: <font color='#000000'>0</font>") > 0,
                   description(4))
            // What the panel would have set.
            input.dataByteIndex = 5
            input.isSetupByMask = true
            input.dataMask = 0x30
            input.frameId = 7

            retypeName(4, "   ")
            compare(fieldsOf(input), ["", false, 6, 5, 0x30, true, false, false, 7])
            verify(!combo.visible)
            verify(!can.control(4, "configBtn").visible)

            field = retypeName(4, "Капот")
            compare(fieldsOf(input), ["Капот", true, 3, 5, 1, true, false, false, 7])
            compare(combo.currentText, "0x303(771)")
            // The choice moved without taking the name's focus.
            verify(field.activeFocus)
            compare(field.text, "Капот")
            compare(input.inputName, "Капот")

            // Further letters change the name alone.
            can.choose(combo, "0x306(774)")
            mouseClick(field)
            field.cursorPosition = field.text.length
            verify(harness.typeText(" 2"))
            compare(fieldsOf(input), ["Капот 2", true, 6, 5, 1, true, false, false, 7])
        }

        // Leading and trailing blanks are not stored; the field takes 30
        // characters, and no more than the record's 31 bytes keep (15
        // Cyrillic letters); an input on with an empty name cannot be
        // configured.
        function test_nameLimits() {
            var dev = module
            enableMessage(dev, 0, {})
            setInput(dev, 1, { inputName: "", isInputEnabled: true, canInMessageIndex: 0 })
            open(dev)
            verify(can.control(1, "canMessageIdCombo").visible)
            verify(can.control(1, "configBtn").visible)
            verify(!can.control(1, "configBtn").enabled)
            verify(!anyFlag())

            retypeName(2, "  Стоп  ")
            compare(block(dev).canDigitalInputs[2].inputName, "Стоп")
            retypeName(3, "abcdefghijklmnopqrstuvwxyz0123456789")
            compare(can.control(3, "nameField").text.length, 30)
            compare(block(dev).canDigitalInputs[3].inputName, "abcdefghijklmnopqrstuvwxyz0123")
            retypeName(4, "абвгдеёжзийклмнопрстуфхцчшщъыьэюя")
            compare(can.control(4, "nameField").text, "абвгдеёжзийклмн")
            compare(block(dev).canDigitalInputs[4].inputName, "абвгдеёжзийклмн")
            verify(DevSettings.pdm.hasChanges)
        }

        // ---- rows ----

        // The description of a row, from the input and its message.
        function test_descriptions_data() {
            var byte3 = "БАЙТ: <font color='#000000'>#3</font>"
            var last = "<br>ПРИ ТАЙМАУТЕ: <font color='#000000'>ПОСЛЕДНЕЕ СОСТ.</font>"
            return [
                { tag: "bit mode, several bits", fields: { dataByteIndex: 3, dataMask: 0x0C },
                  text: byte3 + " БИТ: <font color='#000000'>#2</font>" + last },
                { tag: "mask mode", fields: { dataByteIndex: 3, dataMask: 0x0C, isSetupByMask: true },
                  text: byte3 + " ПО МАСКЕ: <font color='#000000'>0xC</font>" + last },
                { tag: "mask 0", fields: { dataByteIndex: 3, dataMask: 0, isSetupByMask: true },
                  text: byte3 + " ПО МАСКЕ: <font color='#000000'>0x0</font>" + last },
                { tag: "bit mode, mask 0", fields: { dataByteIndex: 3, dataMask: 0 },
                  text: byte3 + " БИТ: <font color='#000000'>#0</font>" + last },
                { tag: "reset", fields: { dataByteIndex: 3, dataMask: 0x80, isResetOnTimeout: true },
                  text: byte3 + " БИТ: <font color='#000000'>#7</font><br>ПРИ ТАЙМАУТЕ: <font color='#000000'>СБРОС</font>" },
                { tag: "both flags", fields: { dataByteIndex: 3, isResetOnTimeout: true, isSetOnTimeout: true },
                  text: byte3 + " БИТ: <font color='#000000'>#0</font><br>ПРИ ТАЙМАУТЕ: <font color='#000000'>СБРОС</font>" },
                { tag: "active", fields: { dataByteIndex: 3, isSetOnTimeout: true },
                  text: byte3 + " БИТ: <font color='#000000'>#0</font><br>ПРИ ТАЙМАУТЕ: <font color='#000000'>АКТИВНЫЙ</font>" },
                { tag: "chain", fields: { dataByteIndex: 3, canInMessageIndex: 5, frameId: 12 },
                  text: byte3 + " БИТ: <font color='#000000'>#0</font>" + last
                        + "<br>ИНДЕКС В ЦЕПОЧКЕ КАДРОВ: <font color='#000000'>12</font>" },
                { tag: "no such message", fields: { dataByteIndex: 3, canInMessageIndex: 12, frameId: 12 },
                  text: byte3 + " БИТ: <font color='#000000'>#0</font>" + last }
            ]
        }
        function test_descriptions(data) {
            failOnWarning(harness.anyWarning)
            var dev = module
            enableMessage(dev, 3, {})
            enableMessage(dev, 5, { isFrameSet: true })
            setInput(dev, 7, data.fields)
            open(dev)
            compare(description(7), data.text)
            verify(!anyFlag())
            // The row follows the model.
            block(dev).canDigitalInputs[7].dataByteIndex = 6
            compare(description(7), data.text.replace("#3", "#6"))
        }

        // A row's choice starts on the input's message, or on the first
        // entry while that message is not offered (the model keeps it);
        // a pick raises the flag and writes the message.
        function test_messageChoice() {
            var dev = dash
            enableMessage(dev, 1, {})
            enableMessage(dev, 4, {})
            setInput(dev, 0, { canInMessageIndex: 4 })
            setInput(dev, 1, { canInMessageIndex: 2 })
            open(dev)
            compare(can.control(0, "canMessageIdCombo").currentText, "0x304(772)")
            compare(can.control(1, "canMessageIdCombo").currentText, "0x301(769)")
            compare(block(dev).canDigitalInputs[1].canInMessageIndex, 2)
            verify(!anyFlag())
            can.choose(can.control(1, "canMessageIdCombo"), "0x304(772)")
            compare(block(dev).canDigitalInputs[1].canInMessageIndex, 4)
            verify(DevSettings.dash.hasChanges)
            verify(can.control(1, "canMessageIdCombo").activeFocus)
        }

        // ---- the panel ----

        // The three bytes around the chosen one, its block of cells, the
        // first bit number and the fades; a mask of bits 7 and 0 marks the
        // block's first and last cell, and the bit field shows bit 0.
        function test_picture_data() {
            return [
                { tag: "byte 0", byte: 0, bytes: ["0", "1", "2"], block: 0, first: 0, left: 0, right: 1 },
                { tag: "byte 1", byte: 1, bytes: ["0", "1", "2"], block: 1, first: 0, left: 0, right: 1 },
                { tag: "byte 3", byte: 3, bytes: ["2", "3", "4"], block: 1, first: 16, left: 1, right: 1 },
                { tag: "byte 6", byte: 6, bytes: ["5", "6", "7"], block: 1, first: 40, left: 1, right: 0 },
                { tag: "byte 7", byte: 7, bytes: ["5", "6", "7"], block: 2, first: 40, left: 1, right: 0 }
            ]
        }
        function test_picture(data) {
            var dev = module
            enableMessage(dev, 3, {})
            setInput(dev, 0, { dataByteIndex: data.byte, dataMask: 0x81 })
            open(dev)
            openPanel(0)
            var picture = popUp("linkg4Hint")
            compare(byteLabels(), data.bytes)
            var numbers = findChild(picture, "repeater1")
            compare(numbers.count, 24)
            compare(numbers.itemAt(0).text, String(data.first))
            compare(numbers.itemAt(23).text, String(data.first + 23))
            for (var i = 0; i < 24; ++i) {
                var inBlock = Math.floor(i / 8) === data.block
                verify(Qt.colorEqual(cell(i).color, !inBlock ? "lightGray"
                                                   : i % 8 === 0 || i % 8 === 7 ? "#88D0F0" : "white"), "cell " + i)
            }
            compare(markedCells(), [[8 * data.block, "7"], [8 * data.block + 7, "0"]])
            compare(popUp("bitOffsetSpinBox").value, 0)
            tryCompare(findChild(picture, "shadow1"), "opacity", data.left)
            tryCompare(findChild(picture, "shadow2"), "opacity", data.right)
            // A cell is a 24th of the picture, which is 70 % of the panel.
            compare(picture.width, 0.7 * can.page.settingsPopUp.width)
            compare(cell(0).width, picture.width / 24)
        }

        // Opening mends a mask of 0 and a frame index past 60 (with the
        // flag) and nothing else: a byte past the frame shows as 0 and stays
        // stored; the frame field takes input only for a chain of frames.
        function test_opening_data() {
            return [
                { tag: "frame 63", fields: { canInMessageIndex: 5, frameId: 63 }, stored: { frameId: 0 },
                  flag: true, frame: 0, frameEnabled: true },
                { tag: "frame 61", fields: { canInMessageIndex: 5, frameId: 61 }, stored: { frameId: 0 },
                  flag: true, frame: 0, frameEnabled: true },
                { tag: "frame 60", fields: { canInMessageIndex: 5, frameId: 60 }, stored: {},
                  flag: false, frame: 60, frameEnabled: true },
                { tag: "single frame", fields: { frameId: 9 }, stored: {}, flag: false, frame: 9,
                  frameEnabled: false },
                { tag: "no such message", fields: { canInMessageIndex: 12, frameId: 9 }, stored: {}, flag: false,
                  frame: 9, frameEnabled: false },
                { tag: "mask 0", fields: { dataMask: 0 }, stored: { dataMask: 1 }, flag: true, mask: 1 },
                { tag: "byte 9", fields: { dataByteIndex: 9 }, stored: {}, flag: false, byte: 0 },
                { tag: "sound", fields: { dataByteIndex: 6, dataMask: 0x0C, isSetupByMask: true,
                                          isSetOnTimeout: true },
                  stored: {}, flag: false, byte: 6, mask: 0x0C, bit: 2, mode: 1, radio: "activeRadioBtn" },
                { tag: "both time-out flags", fields: { isResetOnTimeout: true, isSetOnTimeout: true },
                  stored: {}, flag: false, radio: "resetRadioBtn" }
            ]
        }
        function test_opening(data) {
            failOnWarning(harness.anyWarning)
            var dev = dash
            enableMessage(dev, 3, {})
            enableMessage(dev, 5, { isFrameSet: true })
            var input = setInput(dev, 2, data.fields)
            var expected = Object.assign({}, data.fields, data.stored)
            open(dev)
            openPanel(2)
            for (var key in expected)
                compare(input[key], expected[key], key)
            compare(anyFlag(), data.flag)
            compare(DevSettings.dash.hasChanges, data.flag)
            if (data.frame !== undefined) {
                compare(popUp("frameIdSpinBox").value, data.frame)
                compare(popUp("frameIdSpinBox").enabled, data.frameEnabled)
            }
            if (data.byte !== undefined)
                compare(popUp("byteOffsetSpinBox").value, data.byte)
            if (data.mask !== undefined)
                compare(popUp("hexMaskField").intValue, data.mask)
            if (data.bit !== undefined)
                compare(popUp("bitOffsetSpinBox").value, data.bit)
            compare(popUp("setupModeCombo").currentIndex, data.mode || 0)
            verify(popUp(data.radio || "lastStateRadioBtn").checked)
            compare(popUp("bitOffsetSpinBox").visible, !data.mode)
            compare(popUp("hexMaskField").visible, data.mode === 1)

            // Back closes the panel alone and writes nothing.
            var before = fieldsOf(input)
            keyClick(Qt.Key_Escape)
            can.panel(false)
            compare(can.stack().currentItem, can.page)
            compare(fieldsOf(input), before)
            compare(anyFlag(), data.flag)
        }

        // Each control of the panel writes its field into the input it was
        // opened for, with the flag.
        function test_panelWrites_data() {
            return [
                { tag: "byte", act: function () { mouseClick(popUp("byteOffsetSpinBox").plusButton) },
                  stored: { dataByteIndex: 3 } },
                { tag: "bit", act: function () { mouseClick(popUp("bitOffsetSpinBox").plusButton) },
                  stored: { dataMask: 0x08, isSetupByMask: false }, mask: 0x08, marked: [[12, "3"]] },
                { tag: "frame", act: function () { mouseClick(popUp("frameIdSpinBox").plusButton) },
                  stored: { frameId: 5 } },
                { tag: "reset", act: function () { mouseClick(popUp("resetRadioBtn")) },
                  stored: { isResetOnTimeout: true, isSetOnTimeout: false } },
                { tag: "active", act: function () { mouseClick(popUp("activeRadioBtn")) },
                  stored: { isResetOnTimeout: false, isSetOnTimeout: true } },
                { tag: "mode", act: function () { can.choose(popUp("setupModeCombo"), "по маске") },
                  stored: { isSetupByMask: true, dataMask: 1 }, mask: 1, bit: 0, maskText: "0x1" }
            ]
        }
        function test_panelWrites(data) {
            var dev = module
            enableMessage(dev, 3, { isFrameSet: true })
            var input = setInput(dev, 9, { dataMask: 0x04, frameId: 4 })
            setInput(dev, 10, {})
            open(dev)
            openPanel(9)
            var other = fieldsOf(block(dev).canDigitalInputs[10])
            data.act()
            for (var key in data.stored)
                compare(input[key], data.stored[key], key)
            verify(DevSettings.pdm.hasChanges)
            verify(!DevSettings.dash.hasChanges)
            if (data.mask !== undefined)
                compare(popUp("hexMaskField").intValue, data.mask)
            if (data.bit !== undefined)
                compare(popUp("bitOffsetSpinBox").value, data.bit)
            if (data.maskText !== undefined)
                compare(popUp("hexMaskField").text, data.maskText)
            if (data.marked !== undefined)
                compare(markedCells(), data.marked)
            compare(fieldsOf(block(dev).canDigitalInputs[10]), other)
            // The row shows the edit while the panel is open.
            compare(description(9), can.page.makeDescriptionText(9))
        }

        // In mask mode a typed mask is written and marks its bits at once;
        // the hidden bit field takes its lowest bit and writes nothing; a
        // mode change then puts mask 1, bit 0 and "0x1" back.
        function test_typedMaskAndModeChange() {
            var dev = dash
            enableMessage(dev, 3, {})
            var input = setInput(dev, 0, { dataByteIndex: 4, isSetupByMask: true, dataMask: 0x02 })
            open(dev)
            openPanel(0)
            compare(markedCells(), [[14, "1"]])
            var field = popUp("hexMaskField")
            can.type(field, "A0")
            compare(input.dataMask, 0xA0)
            compare(markedCells(), [[8, "7"], [10, "5"]])
            compare(popUp("bitOffsetSpinBox").value, 5)
            compare(input.dataMask, 0xA0)
            compare(description(0), "БАЙТ: <font color='#000000'>#4</font> ПО МАСКЕ: <font color='#000000'>0xA0</font>"
                    + "<br>ПРИ ТАЙМАУТЕ: <font color='#000000'>ПОСЛЕДНЕЕ СОСТ.</font>")
            // Above a byte (as pasted): marked and not taken; Return shows
            // the mask again and leaves the focus in the field.
            mouseClick(field)
            field.selectAll()
            field.text = "0x1FF"
            compare(input.dataMask, 0xA0)
            verify(!field.isValid)
            verify(Qt.colorEqual(field.borderColor, "red"))
            keyClick(Qt.Key_Return)
            compare(field.text, "0xA0")
            compare(field.intValue, 0xA0)
            verify(field.activeFocus)
            verify(Qt.colorEqual(field.borderColor, "lightGreen"))
            compare(input.dataMask, 0xA0)

            can.choose(popUp("setupModeCombo"), "по номеру бита")
            compare([input.isSetupByMask, input.dataMask], [false, 1])
            compare(popUp("bitOffsetSpinBox").value, 0)
            compare(field.intValue, 1)
            compare(markedCells(), [[15, "0"]])
            verify(popUp("bitOffsetSpinBox").visible)
            verify(!field.visible)
            can.choose(popUp("setupModeCombo"), "по маске")
            compare([input.isSetupByMask, input.dataMask], [true, 1])
            compare(field.text, "0x1")
        }

        // The mode's list opened by a click goes on by keys: Down moves to
        // "по маске" and Return takes it.
        function test_modeListByKeysAfterAClick() {
            var dev = dash
            enableMessage(dev, 3, {})
            var input = setInput(dev, 0, {})
            open(dev)
            openPanel(0)
            var combo = popUp("setupModeCombo")
            can.settle(combo)
            mouseClick(combo)
            tryCompare(combo.popup, "opened", true)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            tryCompare(combo.popup, "visible", false)
            compare(combo.currentIndex, 1)
            compare([input.isSetupByMask, input.dataMask], [true, 1])
            verify(popUp("hexMaskField").visible)
        }

        // A new settings image while the panel is open rebuilds the rows
        // without a flag; the panel stays and writes into the reloaded input.
        function test_reloadKeepsThePanel() {
            var dev = module
            enableMessage(dev, 3, {})
            var input = setInput(dev, 3, { dataByteIndex: 1 })
            open(dev)
            openPanel(3)
            kernel.newConfigDownloadedFromOkiro()
            can.waitRows()
            verify(can.page.settingsPopUp.isActive)
            verify(!anyFlag())
            mouseClick(popUp("byteOffsetSpinBox").plusButton)
            compare(input.dataByteIndex, 2)
            compare(block(dev).canDigitalInputs[3], input)
            verify(DevSettings.pdm.hasChanges)
        }

        // While the panel is open only the edited row stays in view, and a
        // click beside the panel closes it.
        function test_otherRowsFade() {
            var dev = dash
            enableMessage(dev, 3, {})
            setInput(dev, 1, {})
            open(dev)
            openPanel(1)
            tryCompare(can.row(0), "opacity", 0)
            tryCompare(can.row(2), "opacity", 0)
            compare(can.row(1).opacity, 1)
            compare(can.page.settingsPopUp.width, 0.65 * can.page.content.width)
            verify(!can.page.listOfMessages.interactive)
            // A click beside the panel, on the edited row too, closes it and
            // reaches no row.
            mouseClick(can.control(1, "nameField"))
            can.panel(false)
            verify(!can.control(1, "nameField").activeFocus)
            tryCompare(can.row(0), "opacity", 1)
            verify(!anyFlag())
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false, name: "can-digital-inputs" },
                { tag: "small screen", width: 672, height: 420, mobile: false, name: "can-digital-inputs-small" },
                { tag: "phone", width: 2340, height: 1080, mobile: true, name: "can-digital-inputs-phone" }
            ]
        }
        function test_pictures(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryVerify(function () { return oKiro.sizeApplied })
            var dev = module
            enableMessage(dev, 3, {})
            enableMessage(dev, 5, { isFrameSet: true })
            setInput(dev, 0, { inputName: "Стоп-сигнал", dataMask: 0x0C })
            setInput(dev, 1, { inputName: "Ручник", canInMessageIndex: 5, frameId: 12, dataByteIndex: 6,
                               isSetupByMask: true, dataMask: 0xA0, isResetOnTimeout: true })
            setInput(dev, 3, { inputName: "", isInputEnabled: false })
            open(dev)
            oKiro.saveGrab(testCase, data.name)
            openPanel(1)
            tryCompare(can.row(0), "opacity", 0)
            tryCompare(findChild(popUp("linkg4Hint"), "shadow1"), "opacity", 1)
            oKiro.saveGrab(testCase, data.name + "-panel")
        }

        // ---- no received message ----

        // With no message in use the choices are empty and disabled, and
        // the configure button shows the message for 20 s instead of the
        // panel; the kernel's hideBusy leaves it open.
        function test_noMessage_data() {
            return [
                { tag: "digital inputs", page: "canDigitalInputsDialog", dev: dash,
                  input: function () { return setInput(dash, 0, {}) } },
                { tag: "analog inputs", page: "canAnalogInputsDialog", dev: module,
                  input: function () {
                      var input = DevSettings.pdm.customCan.canAnalogInputs[0]
                      input.inputName = "Давление"
                      input.isInputEnabled = true
                      DevSettings.pdm.hasChanges = false
                      return input
                  } }
            ]
        }
        function test_noMessage(data) {
            var input = data.input()
            can.open(data.page, { parentDev: data.dev }, data.dev)
            var combo = can.control(0, "canMessageIdCombo")
            verify(combo.visible)
            verify(!combo.enabled)
            compare(combo.count, 0)
            mouseClick(can.control(0, "configBtn"))
            var message = findChild(oKiro, "infoDialog")
            verify(message !== null)
            compare(message.infoMessageText, "Нужен хотя бы один настроенный CAN входящий пакет")
            compare(message.busyTimeout, 20000)
            compare(message.ignoreHideBusy, true)
            kernel.hideBusy()
            compare(message.enabled, true)
            verify(findChild(oKiro, "infoDialog") === message)
            verify(!can.page.settingsPopUp.isActive)
            verify(!can.page.customBackButtonFunction)
            verify(!anyFlag())
        }

        // The names stand whole in their fields at the window sizes the
        // program makes on 1280 x 800, 960 x 600 and 800 x 600 screens: the
        // field's line of text fits the room inside its padding, with
        // capitals' tops inside it, nothing of the name is cut, and the
        // letters are no smaller than the window's smallest text.
        function test_namesWhole_data() {
            var rows = []
            for (var size of [[900, 562], [672, 420], [560, 350]]) {
                rows.push({ tag: "digital inputs, dash, " + size[0], page: "canDigitalInputsDialog", dev: dash,
                            size: size })
                rows.push({ tag: "digital inputs, module, " + size[0], page: "canDigitalInputsDialog", dev: module,
                            size: size })
                rows.push({ tag: "analog inputs, " + size[0], page: "canAnalogInputsDialog", dev: module,
                            size: size })
            }
            return rows
        }
        function test_namesWhole(data) {
            oKiro.setUp(data.size[0], data.size[1], false)
            tryVerify(function () { return oKiro.sizeApplied })
            var names = ["Тормоз", "Stop", "Масло"]
            var inputs = data.page === "canDigitalInputsDialog" ? block(data.dev).canDigitalInputs
                                                                : block(data.dev).canAnalogInputs
            names.forEach(function (name, i) {
                inputs[i].inputName = name
                inputs[i].isInputEnabled = true
            })
            DevSettings.dash.hasChanges = false
            DevSettings.pdm.hasChanges = false
            can.open(data.page, { parentDev: data.dev }, data.dev)
            oKiro.saveGrab(testCase, "can-input-names-" + data.page + "-" + data.dev + "-" + data.size[0])
            names.forEach(function (name, i) {
                var field = can.control(i, "nameField")
                compare(field.text, name)
                var room = field.height - field.topPadding - field.bottomPadding
                verify(field.contentHeight <= room, name + ": a line " + field.contentHeight + " high in "
                       + room + " inside the padding")
                compare(oKiro.cutTexts(field), [])
                // Readable, not made small to fit.
                verify(field.font.pixelSize >= AppStyle.smallestTextSize, name + ": " + field.font.pixelSize + " px")
            })
        }

        // The rows' numbers, "#1" to "#16", take the same room: the name
        // fields of every row stand one under another, "#10" and after as
        // well, on the desktop and on a small window.
        function test_rowsAligned_data() {
            var rows = []
            for (var size of [[1280, 800], [800, 600]]) {
                rows.push({ tag: "digital inputs, " + size[0], page: "canDigitalInputsDialog", dev: dash, size: size })
                rows.push({ tag: "analog inputs, " + size[0], page: "canAnalogInputsDialog", dev: module, size: size })
            }
            return rows
        }
        function test_rowsAligned(data) {
            oKiro.setUp(data.size[0], data.size[1], false)
            tryVerify(function () { return oKiro.sizeApplied })
            can.open(data.page, { parentDev: data.dev }, data.dev)
            var view = can.list()
            verify(view.count >= 10)
            var first = can.control(0, "nameField").mapToItem(view.contentItem, 0, 0).x
            for (var i = 1; i < view.count; ++i)
                compare(can.control(i, "nameField").mapToItem(view.contentItem, 0, 0).x, first,
                        "row " + can.control(i, "title").text)
        }
    }
}
