import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The editor of one data item of a sent CAN message, on the data items page
// of the program's settings stack with the real kernel: what opening mends,
// sizes, byte order and position, conversion values, the source types and
// channels of each device, a reload while it is open, closing, and pictures.
HarnessWindow {
    id: oKiro

    CanPageDriver { id: can; testCase: testCase; listName: "listOfData" }

    TestCase {
        id: testCase
        name: "CanOutputDataEditor"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        readonly property int module: OkiroEnums.Device_oZor12
        readonly property int dash: OkiroEnums.Device_oKiro7
        // Item 0 of the dash's first sent message in its image.
        readonly property int dashItem0: 17144 + 8
        property var device: null

        function init() {
            kernel.resetOkiroSettings()
            kernel.loadDefaultPdmSettings(true)
            DevSettings.dash.hasChanges = false
            DevSettings.pdm.hasChanges = false
            failOnWarning(harness.anyWarning)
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

        function settingsOf(dev) {
            return dev === dash ? DevSettings.dash : DevSettings.pdm
        }

        function block(dev) {
            return dev === dash ? DevSettings.dash.extra.customCan : DevSettings.pdm.customCan
        }

        // Item 0 of message 0 of a device, in use, with `fields` on top of an
        // 8-bit item of the device's first source at byte 0; the items
        // `others` after it. Nothing is flagged as changed.
        function store(dev, fields, others) {
            var message = block(dev).canOutMessages[0]
            message.isMessageEnabled = true
            message.frameSize = 8
            var list = [fields].concat(others || [])
            list.forEach(function (extra, k) {
                var item = message.userData[k]
                var base = { inChannelType: dev === dash ? OkiroEnums.ChannelType_oKiroCanSensorsData
                                                         : OkiroEnums.ChannelType_Tic124LogicInput,
                             inChannel: dev === dash ? OkiroEnums.EngineRpm_index : 0, dataSize: 8, dataByteIndex: 0,
                             dataBitIndex: 0, isSignedValue: false, isSwapBytes: false, dataValueOffset: 0,
                             dataValueMultiplier: 1, dataValueDivider: 1, constantData: 0 }
                Object.assign(base, extra)
                for (var name in base)
                    item[name] = base[name]
            })
            block(dev).hasChanges = false
            settingsOf(dev).hasChanges = false
            return message.userData[0]
        }

        function item(dev, k) {
            return block(dev).canOutMessages[0].userData[k || 0]
        }

        function open(dev) {
            return can.open("canOutputDataDialog", { parentMessage: 0, parentDev: dev }, dev)
        }

        // The editor of the item in row `row`, once it has slid in.
        function openEditor(row) {
            mouseClick(can.control(row || 0, "configBtn"))
            return can.panel(true)
        }

        function fieldsOf(it) {
            return { size: it.dataSize, signed: it.isSignedValue, swap: it.isSwapBytes, bit: it.dataBitIndex,
                     byte: it.dataByteIndex }
        }

        function texts(model) {
            var result = []
            for (var i = 0; i < model.count; ++i)
                result.push(model.get(i).text)
            return result
        }

        // ---- opening ----

        // What the controls cannot show is mended on opening, with the
        // change flag; an ordinary item opens unchanged, and a stored byte
        // outside the field's range only shows at its nearest end.
        function test_openingMends_data() {
            return [
                { tag: "ordinary", dev: module, fields: { dataByteIndex: 2, dataValueMultiplier: 3 },
                  flagged: false, size: "8bit(unsigned)", byteShown: 2 },
                { tag: "size 0", dev: module, fields: { dataSize: 0 }, flagged: true,
                  size: "8bit(unsigned)", stored: { dataSize: 8 } },
                { tag: "size 0 signed", dev: dash, fields: { dataSize: 0, isSignedValue: true }, flagged: true,
                  size: "8bit(signed)", stored: { dataSize: 8, isSignedValue: true } },
                { tag: "4 bits signed takes the size shown", dev: module, fields: { dataSize: 4, isSignedValue: true },
                  flagged: true, size: "1bit(unsigned)", stored: { dataSize: 1, isSignedValue: false } },
                { tag: "2 bits at start bit 7", dev: module, fields: { dataSize: 2, dataBitIndex: 7 }, flagged: true,
                  size: "2bit(unsigned)", stored: { dataBitIndex: 0 } },
                { tag: "multiplier and divider 0", dev: dash,
                  fields: { dataValueMultiplier: 0, dataValueDivider: 0 }, flagged: true,
                  stored: { dataValueMultiplier: 1, dataValueDivider: 1 } },
                { tag: "16-bit LS stored at byte 7", dev: module, fields: { dataSize: 15, dataByteIndex: 7 },
                  flagged: false, size: "16bit(unsigned)", byteShown: 6, stored: { dataByteIndex: 7 } },
                { tag: "module: a global function without globals", dev: module,
                  fields: { inChannelType: OkiroEnums.ChannelType_GlobalFunction, inChannel: 4 }, flagged: true,
                  stored: { inChannelType: OkiroEnums.ChannelType_Tic124LogicInput, inChannel: 0 },
                  type: "Цифровые входы PDM", channels: 20 },
                { tag: "dash: a module type", dev: dash,
                  fields: { inChannelType: OkiroEnums.ChannelType_PdmOutputState, inChannel: 3 }, flagged: true,
                  stored: { inChannelType: OkiroEnums.ChannelType_oKiroCanSensorsData },
                  type: "oKiro: Данные показателей", firstChannel: true },
                { tag: "a channel no longer offered stays", dev: dash,
                  fields: { inChannelType: OkiroEnums.ChannelType_oKiroCanSensorsData, inChannel: 131 },
                  flagged: false, stored: { inChannel: 131 }, type: "oKiro: Данные показателей", channelRow: 0 }
            ]
        }
        function test_openingMends(data) {
            var it = store(data.dev, data.fields)
            open(data.dev)
            verify(!settingsOf(data.dev).hasChanges)
            openEditor(0)
            compare(settingsOf(data.dev).hasChanges, data.flagged)
            compare(findChild(can.page, "applyButtonRight").visible, data.flagged)
            for (var name in data.stored || {})
                compare(it[name], data.stored[name], name)
            if (data.size)
                compare(can.page.dataSizeCombo.currentText, data.size)
            if (data.byteShown !== undefined)
                compare(can.page.byteOffsetSpinBox.value, data.byteShown)
            if (data.type)
                compare(can.page.inChannelTypeCombo.currentText, data.type)
            if (data.channels)
                compare(can.page.inChannelModel.count, data.channels)
            if (data.firstChannel)
                compare(it.inChannel, can.page.inChannelModel.get(0).channelIndex)
            if (data.channelRow !== undefined)
                compare(can.page.inChannelCombo.currentIndex, data.channelRow)
            compare(can.page.settingsPopUp.currentItemIndex, 0)
            verify(can.page.customBackButtonFunction)
            verify(can.page.setupWindowInited)
        }

        // The editor's controls are made after the page's first frame; an
        // editor opened sooner makes them first and shows its item.
        function test_editorOpenedBeforeItIsMade() {
            store(module, { dataSize: 15, dataByteIndex: 3, dataValueDivider: 5, dataValueOffset: -7 })
            AppSettings.lastDeviceIdSelected = module
            var page = Qt.createComponent("qrc:/OKIRO/qml/canDialogs/CanOutputDataDialog.qml")
                    .createObject(oKiro, { parentMessage: 0, parentDev: module })
            verify(page !== null)
            compare(page.byteOffsetSpinBox, null)
            page.prepareSettingsPopup(0)
            compare(page.dataSizeCombo.currentText, "16bit(unsigned)")
            compare(page.byteOffsetSpinBox.value, 3)
            compare([page.dividerField.intValue, page.offsetField.intValue], [5, -7])
            compare(page.inChannelTypeCombo.currentText, "Цифровые входы PDM")
            verify(!DevSettings.pdm.hasChanges)
            page.destroy()
        }

        // While the editor is open, Tab goes round its controls, made after
        // the page's first frame, and the page's header beside it, and
        // never reaches the rows under it; Escape closes it and leaves the
        // page open.
        function test_keyboardInTheEditor() {
            store(module, {})
            open(module)
            var panel = openEditor(0)
            var wanted = ["inChannelTypeCombo", "inChannelCombo", "dataSizeCombo", "multiplierField", "offsetField",
                          "backButton"]
            var reached = {}
            for (var n = 1; n <= 40; ++n) {
                keyClick(Qt.Key_Tab)
                var inPanel = false
                for (var it = can.page.Window.activeFocusItem; it; it = it.parent) {
                    if (wanted.indexOf(it.objectName) >= 0)
                        reached[it.objectName] = true
                    if (it === panel || it === can.page.header)
                        inPanel = true
                }
                verify(inPanel, "Tab ×" + n + " left the editor and the header: " + can.page.Window.activeFocusItem)
            }
            compare(Object.keys(reached).sort(), wanted.slice().sort())
            var stack = can.stack()
            var depth = stack.depth
            keyClick(Qt.Key_Escape)
            verify(!panel.isActive)
            can.panel(false)
            compare(stack.depth, depth)
        }

        // ---- size, byte order, position ----

        function test_sizeChoice_data() {
            return [
                { tag: "4-bit at byte 7 bit 3 to 16bit(signed)", fields: { dataSize: 4, dataByteIndex: 7, dataBitIndex: 3 },
                  pick: "16bit(signed)", after: { size: 15, signed: true, swap: false, bit: 0, byte: 6 },
                  byteCaption: "Младший байт", orderEnabled: true, bitEnabled: false },
                { tag: "16-bit MS to 2bit(unsigned)",
                  fields: { dataSize: 15, dataByteIndex: 3, isSwapBytes: true, isSignedValue: true },
                  pick: "2bit(unsigned)", after: { size: 2, signed: false, swap: false, bit: 0, byte: 3 },
                  byteCaption: "Байт", orderEnabled: false, bitEnabled: true, bitMax: 6 },
                { tag: "1-bit at bit 5 to 4bit(unsigned)", fields: { dataSize: 1, dataByteIndex: 4, dataBitIndex: 5 },
                  pick: "4bit(unsigned)", after: { size: 4, signed: false, swap: false, bit: 0, byte: 4 },
                  byteCaption: "Байт", orderEnabled: false, bitEnabled: true, bitMax: 4 }
            ]
        }
        function test_sizeChoice(data) {
            var it = store(module, data.fields)
            open(module)
            openEditor(0)
            can.choose(can.page.dataSizeCombo, data.pick)
            compare(fieldsOf(it), data.after)
            verify(DevSettings.pdm.hasChanges)
            compare(can.page.swapBytesCombo.enabled, data.orderEnabled)
            compare(can.page.swapBytesCombo.currentIndex, 0)
            compare(can.page.bitOffsetSpinBox.enabled, data.bitEnabled)
            if (data.bitMax !== undefined)
                compare(can.page.bitOffsetSpinBox.maximumValue, data.bitMax)
            compare(can.page.byteOffsetSpinBox.value, data.after.byte)
            verify(can.page.dataSizeCombo.activeFocus)
        }

        // The high byte first needs the byte before: a 16-bit item at byte 0
        // moves to byte 1, and stays there with the low byte first again.
        function test_byteOrder() {
            var it = store(dash, { dataSize: 15, dataByteIndex: 0 })
            open(dash)
            openEditor(0)
            verify(can.page.swapBytesCombo.enabled)
            can.choose(can.page.swapBytesCombo, "поменять местами(MS first, старший байт первый)")
            compare(fieldsOf(it), { size: 15, signed: false, swap: true, bit: 0, byte: 1 })
            compare([can.page.byteOffsetSpinBox.minimumValue, can.page.byteOffsetSpinBox.maximumValue], [1, 7])
            compare(can.page.packetGraphBitsArray[0][0].text, 15)
            can.choose(can.page.swapBytesCombo, "младший байт первый(LS first)")
            compare(fieldsOf(it), { size: 15, signed: false, swap: false, bit: 0, byte: 1 })
            compare([can.page.byteOffsetSpinBox.minimumValue, can.page.byteOffsetSpinBox.maximumValue], [0, 6])

            // The byte and start bit follow their fields, the frame size not.
            can.choose(can.page.dataSizeCombo, "4bit(unsigned)")
            mouseClick(can.page.byteOffsetSpinBox.plusButton)
            mouseClick(can.page.bitOffsetSpinBox.plusButton)
            compare(fieldsOf(it), { size: 4, signed: false, swap: false, bit: 1, byte: 2 })
            compare(can.page.packetGraphBitsArray[2].map(function (cell) { return cell.text }),
                    ["x", "x", "x", 3, 2, 1, 0, "x"])
        }

        // ---- conversion ----

        // The multiplier and the divider never take 0: typed, it is marked
        // as refused and the item keeps its value, which the field shows
        // again once Enter ends the entry; the offset takes it.
        function test_conversionFields_data() {
            return [
                { tag: "divider", field: "dividerField", name: "dataValueDivider" },
                { tag: "multiplier", field: "multiplierField", name: "dataValueMultiplier" },
                { tag: "offset", field: "offsetField", name: "dataValueOffset", takesZero: true }
            ]
        }
        function test_conversionFields(data) {
            var fields = { dataValueMultiplier: 3, dataValueDivider: 3, dataValueOffset: 3 }
            var it = store(module, fields)
            open(module)
            openEditor(0)
            var field = can.page[data.field]
            compare(field.intValue, 3)
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_0)
            compare(field.text, "0")
            compare(it[data.name], data.takesZero ? 0 : 3)
            compare(Qt.colorEqual(field.borderColor, "red"), !data.takesZero)
            keyClick(Qt.Key_Return)
            // Return keeps the focus in the field, which shows a refused 0
            // as the value it kept.
            verify(field.activeFocus)
            compare(field.text, data.takesZero ? "0" : "3")
            compare(field.intValue, it[data.name])
            can.type(field, "-5")
            compare(it[data.name], -5)
            verify(DevSettings.pdm.hasChanges)
        }

        // A refused conversion value shows in red and leaves nothing to
        // apply: the item keeps the value it held before the edit, never one
        // the keys passed on their way (4000 for 40000), and the dash
        // receives nothing. A 0 typed and entered first, which the
        // multiplier and the divider never take, shows the stored value
        // again, so that the next edit starts from it.
        function test_refusedConversionApplied_data() {
            return [
                { tag: "divider 40000", field: "dividerField", name: "dataValueDivider", at: 8, entered: [],
                  typed: "40000" },
                { tag: "divider 40000 after a 0", field: "dividerField", name: "dataValueDivider", at: 8,
                  entered: ["0"], typed: "40000" },
                { tag: "multiplier 40000 after a 0", field: "multiplierField", name: "dataValueMultiplier", at: 6,
                  entered: ["0"], typed: "40000" },
                { tag: "offset 40000", field: "offsetField", name: "dataValueOffset", at: 4, entered: [],
                  typed: "40000" }
            ]
        }
        function test_refusedConversionApplied(data) {
            var it = store(dash, { dataValueMultiplier: 7, dataValueDivider: 7, dataValueOffset: 7 })
            block(dash).hasChanges = true
            kernel.applyNewOkiroSettings()
            device = oKiro.connectDevice(testCase, "dash")
            open(dash)
            openEditor(0)
            var field = can.page[data.field]
            compare(field.intValue, 7)
            data.entered.forEach(function (text) {
                can.type(field, text)
                compare(field.text, "7")
                compare(it[data.name], 7)
            })
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            data.typed.split("").forEach(function (key) { keyClick(key) })
            compare(field.text, data.typed)
            compare(field.color, Qt.color("red"))
            compare(it[data.name], 7)

            var apply = findChild(can.page, "applyButtonRight")
            tryVerify(function () { return !apply.visible }, 5000, "nothing to apply")
            keyClick(Qt.Key_Return)
            compare(field.text, "7")
            verify(!DevSettings.dash.hasChanges)
            verify(oKiro.settleLink(testCase, device))
            compare(device.receivedCount(OkiroEnums.FlashData, OkiroEnums.DashExtraSettingsData), 0)
            var at = dashItem0 + data.at
            var image = new Uint8Array(device.image())
            compare([image[at], image[at + 1]], [7, 0])
            compare(it[data.name], 7)
        }

        // ---- sources ----

        // A type chosen starts from its first channel and a constant of 0;
        // the constant field stands in for the channel list.
        function test_sourceTypeChoice() {
            var it = store(module, { inChannelType: OkiroEnums.ChannelType_PdmOutputState, inChannel: 5 })
            open(module)
            openEditor(0)
            compare(can.page.inChannelCombo.currentText, "Выход #6 " + DevSettings.pdm.outputs[5].outputName)
            can.choose(can.page.inChannelTypeCombo, "Константа")
            compare([it.inChannelType, it.inChannel, it.constantData], [OkiroEnums.ChannelType_Constant, 0, 0])
            verify(can.page.constantValueField.visible)
            verify(!can.page.inChannelCombo.visible)
            can.type(can.page.constantValueField, "1000")
            compare(it.constantData, 1000)
            can.choose(can.page.inChannelTypeCombo, "Данные PDM")
            compare([it.inChannelType, it.inChannel, it.constantData], [OkiroEnums.ChannelType_PdmData, 0, 0])
            verify(!can.page.constantValueField.visible)
            compare(texts(can.page.inChannelModel), ["Температура", "Общий ток", "Напряжение",
                                                     "Есть ли связь с oKiro", "Есть ли связь с ECU"])
            can.choose(can.page.inChannelCombo, "Напряжение")
            compare(it.inChannel, OkiroEnums.PdmData_BattVoltage)
            verify(DevSettings.pdm.hasChanges)
        }

        // The channels of the types whose lists depend on the settings.
        function test_channelLists_data() {
            return [
                { tag: "ECU without a protocol", dev: module, type: "Данные ECU", count: 0, enabled: false,
                  channel: 0 },
                { tag: "dash inputs of a board above 3", dev: dash, type: "oKiro: Цифровые входы", count: 8,
                  enabled: true, channel: 0, first: "Пин 13, вход #1", indexes: [0, 3, 4, 5, 6, 7, 8, 9] },
                { tag: "sensors always list the engine speed", dev: module, type: "oKiro: Данные показателей",
                  enabled: true, has: OkiroEnums.EngineRpm_index, last: 100 }
            ]
        }
        function test_channelLists(data) {
            var it = store(data.dev, { inChannelType: OkiroEnums.ChannelType_Constant, inChannel: 9 })
            DevSettings.dash.sensors[OkiroEnums.EngineRpm_index].inputDataSource = OkiroEnums.InputSourceNo
            DevSettings.dash.customSensors[0].customShortName = "Мой датчик"
            verify(!DevSettings.dash.sensors[OkiroEnums.EngineRpm_index].enable)
            DevSettings.pdm.other.ecuProtocol = 0
            open(data.dev)
            openEditor(0)
            can.choose(can.page.inChannelTypeCombo, data.type)
            var model = can.page.inChannelModel
            if (data.count !== undefined)
                compare(model.count, data.count)
            compare(can.page.inChannelCombo.enabled, data.enabled)
            if (data.channel !== undefined)
                compare(it.inChannel, data.channel)
            if (data.first)
                compare(model.get(0).text, data.first)
            if (data.indexes) {
                var indexes = []
                for (var i = 0; i < model.count; ++i)
                    indexes.push(model.get(i).channelIndex)
                compare(indexes, data.indexes)
            }
            if (data.has !== undefined) {
                var found = false
                for (var r = 0; r < model.count; ++r)
                    found = found || model.get(r).channelIndex === data.has
                verify(found)
            }
            if (data.last !== undefined)
                compare(model.get(model.count - 1).channelIndex, data.last)
        }

        // The module's counters and global functions are offered while one
        // exists when the page is built; the dash offers three types.
        function test_sourceTypes_data() {
            var base = ["Цифровые входы PDM", "Состояние выходов PDM", "Ток выхода PDM",
                        "Флаг перегрузки выхода PDM", "Флаг ошибки выхода PDM", "Константа"]
            var tail = ["Данные PDM", "oKiro: Данные показателей", "Данные ECU", "Кейпад 1", "Кейпад 2",
                        "Кейпад 3", "Кейпад 4"]
            return [
                { tag: "module", dev: module, bits: 0, rows: base.concat(tail) },
                { tag: "module with a counter and a global function", dev: module, bits: [0x2, 0x40],
                  rows: base.concat(["Счетчики", "Глобальная функция"], tail) },
                { tag: "dash", dev: dash, bits: [0x2, 0x40],
                  rows: ["oKiro: Данные показателей", "oKiro: Цифровые входы", "Константа"] }
            ]
        }
        function test_sourceTypes(data) {
            if (data.bits) {
                DevSettings.pdm.functions[30].configBits = data.bits[0]
                DevSettings.pdm.functions[31].configBits = data.bits[1]
            }
            store(data.dev, {})
            open(data.dev)
            compare(texts(can.page.inChannelTypeModel), data.rows)
        }

        // ---- reload and closing ----

        // New settings while the editor is open rebuild the page without a
        // write; the editor stays on its item, whose next edit goes in.
        function test_reloadKeepsTheEditor() {
            var it = store(module, { inChannelType: OkiroEnums.ChannelType_OutputCurrent, inChannel: 2,
                                     dataSize: 15, dataByteIndex: 4, isSwapBytes: true })
            open(module)
            openEditor(0)
            compare(can.page.inChannelTypeCombo.currentText, "Ток выхода PDM")
            kernel.newConfigDownloadedFromOkiro()
            can.waitRows()
            verify(can.page.settingsPopUp.isActive)
            compare(can.page.settingsPopUp.currentItemIndex, 0)
            compare(can.page.inChannelTypeCombo.currentText, "Ток выхода PDM")
            compare([it.inChannelType, it.inChannel, it.dataSize, it.dataByteIndex, it.isSwapBytes],
                    [OkiroEnums.ChannelType_OutputCurrent, 2, 15, 4, true])
            verify(!DevSettings.pdm.hasChanges)
            verify(can.page.inited)
            can.choose(can.page.inChannelCombo, "Выход #5 " + DevSettings.pdm.outputs[4].outputName)
            compare(it.inChannel, 4)
            verify(DevSettings.pdm.hasChanges)
        }

        // Back closes the editor: the picture loses its selection and marks
        // the item past the frame again, its row flashes red, the closed
        // editor writes nothing, and the next Back leaves the page.
        function test_closing() {
            var it = store(module, { dataSize: 15, dataByteIndex: 3 })
            block(module).canOutMessages[0].frameSize = 4
            open(module)
            verify(can.page.dataChannelsErrors[0])
            openEditor(0)
            verify(!can.page.dataChannelsErrors[0])
            compare(can.page.packetGraphBitsArray[4][0].color, "#88d0f0")

            var row = can.row(0)
            var reds = 0
            row.blinkColorChanged.connect(function () {
                if (row.blinking && row.blinkColor.r > 0.9 && row.blinkColor.g < 0.3)
                    ++reds
            })
            var stack = can.stack()
            var depth = stack.depth
            mouseClick(findChild(can.page, "backButton"))
            verify(!can.page.settingsPopUp.isActive)
            compare(can.page.settingsPopUp.currentItemIndex, 255)
            verify(!can.page.customBackButtonFunction)
            verify(can.page.dataChannelsErrors[0])
            compare(can.page.packetGraphBitsArray[4][0].color, "red")
            tryVerify(function () { return reds > 0 }, 5000, "the row flashes red")
            tryCompare(row, "blinking", false, 5000)
            compare(row.color, Qt.color("#F4F5F7"))
            can.panel(false)

            can.page.byteOffsetSpinBox.value = 1
            compare(it.dataByteIndex, 3)
            verify(!DevSettings.pdm.hasChanges)
            compare(stack.depth, depth)
            mouseClick(findChild(can.page, "backButton"))
            tryCompare(stack, "depth", depth - 1)
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false, name: "can-output-data" },
                { tag: "small screen", width: 672, height: 420, mobile: false, name: "can-output-data-small" },
                { tag: "800 x 600", width: 800, height: 600, mobile: false, name: "can-output-data-800" },
                { tag: "960 x 600", width: 960, height: 600, mobile: false, name: "can-output-data-960" },
                { tag: "phone", width: 2340, height: 1080, mobile: true, name: "can-output-data-phone" }
            ]
        }
        function test_pictures(data) {
            DevSettings.pdm.outputs[2].outputName = "Вентилятор радиатора"
            store(module, { inChannelType: OkiroEnums.ChannelType_PdmOutputState, inChannel: 2, dataSize: 15,
                            dataByteIndex: 1, isSignedValue: true }, [
                      { dataSize: 4, dataByteIndex: 1, dataBitIndex: 2 },
                      { inChannelType: OkiroEnums.ChannelType_Constant, constantData: -5, dataByteIndex: 6 }])
            block(module).canOutMessages[0].frameSize = 6
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            open(module)
            var text = can.control(1, "rowText")
            mousePress(text)
            waitForRendering(can.page)
            oKiro.saveGrab(testCase, data.name + "-selected")
            mouseRelease(text)
            openEditor(0)
            waitForRendering(can.page)
            oKiro.saveGrab(testCase, data.name + "-editor")
            // The three boxes stand side by side inside the panel.
            var panel = can.page.settingsPopUp
            ;["sourceBox", "positionBox", "conversionBox"].forEach(function (name) {
                var box = findChild(panel, name)
                var at = box.mapToItem(panel, 0, 0)
                verify(at.x >= 0 && at.x + box.width <= panel.width + 1, name)
            })
        }
    }
}
