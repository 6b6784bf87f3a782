import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The data items page of a sent CAN message on the program's settings stack
// with the real kernel: the bit picture with its marks, the row texts, the
// rows that add, delete and select items, names from the settings shown as
// text, and a deletion applied to a fake dash.
HarnessWindow {
    id: oKiro

    CanPageDriver { id: can; testCase: testCase; listName: "listOfData" }

    TestCase {
        id: testCase
        name: "CanOutputData"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        property var device: null

        // The colours of the picture by letter, for compact expectations.
        readonly property var colorOf: ({ g: "lightGray", w: "#ffffff", b: "#88d0f0", r: "red", y: "#ffff00" })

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

        function block(dev) {
            return dev === OkiroEnums.Device_oKiro7 ? DevSettings.dash.extra.customCan : DevSettings.pdm.customCan
        }

        // Message m of a device, sent, with the data length `frameSize` and
        // the items `list` (entry k: the fields of item k on top of an 8-bit
        // item of input 1, null or missing: not in use); every other field 0.
        function fixture(dev, m, frameSize, list) {
            var message = block(dev).canOutMessages[m]
            message.isMessageEnabled = true
            message.frameSize = frameSize
            message.userData.forEach(function (item, k) {
                var fields = { inChannelType: 0, inChannel: 0, dataSize: 0, dataByteIndex: 0, dataBitIndex: 0,
                               configBits: 0, isSignedValue: false, isSwapBytes: false, dataValueOffset: 0,
                               dataValueMultiplier: 0, dataValueDivider: 0, constantData: 0 }
                if (list[k]) {
                    Object.assign(fields, { inChannelType: OkiroEnums.ChannelType_Tic124LogicInput, dataSize: 8,
                                            dataValueMultiplier: 1, dataValueDivider: 1 }, list[k])
                }
                for (var name in fields)
                    item[name] = fields[name]
            })
            return message
        }

        function open(dev, m) {
            return can.open("canOutputDataDialog", { parentMessage: m || 0, parentDev: dev }, dev)
        }

        function itemRows() {
            var rows = []
            for (var i = 0; i < can.page.canOutputDataModel.count; ++i) {
                var row = can.page.canOutputDataModel.get(i)
                rows.push(row.isAddNew ? "add" : row.itemIndex)
            }
            return rows
        }

        function colorsOfByte(b) {
            return can.page.packetGraphBitsArray[b].map(function (cell) { return cell.color })
        }

        // ---- the bit picture ----

        function test_packetGraph_data() {
            var word = OkiroEnums.ChannelType_Tic124LogicInput
            return [
                { tag: "16-bit LS at 3 past F 4", frame: 4, selected: 255,
                  items: [{ dataSize: 15, dataByteIndex: 3 }],
                  colors: { 3: "wwwwwwww", 4: "rrrrrrrr" }, errors: [true] },
                { tag: "16-bit LS at 3 past F 4, selected", frame: 4, selected: 0,
                  items: [{ dataSize: 15, dataByteIndex: 3 }],
                  colors: { 3: "bbbbbbbb", 4: "bbbbbbbb" },
                  texts: { 3: [7, 6, 5, 4, 3, 2, 1, 0], 4: [15, 14, 13, 12, 11, 10, 9, 8] },
                  errors: [false] },
                { tag: "F 0 marks every unselected item", frame: 0, selected: 1,
                  items: [{ dataByteIndex: 0 }, { dataByteIndex: 2 }, { dataSize: 4, dataByteIndex: 5 }],
                  colors: { 0: "rrrrrrrr", 2: "bbbbbbbb", 5: "ggggrrrr" },
                  texts: { 2: [7, 6, 5, 4, 3, 2, 1, 0] }, errors: [true, false, true] },
                { tag: "F 9 marks none", frame: 9, selected: 255,
                  items: [{ dataByteIndex: 7 }, { dataSize: 15, dataByteIndex: 5 }],
                  colors: { 5: "wwwwwwww", 6: "wwwwwwww", 7: "wwwwwwww" }, errors: [false, false] },
                { tag: "a nibble on a byte", frame: 8, selected: 255,
                  items: [{ dataByteIndex: 0 }, { dataSize: 4, dataByteIndex: 0, dataBitIndex: 2 }],
                  colors: { 0: "wwrrrrww" }, errors: [false, true] },
                { tag: "a nibble on a byte, nibble selected", frame: 8, selected: 1,
                  items: [{ dataByteIndex: 0 }, { dataSize: 4, dataByteIndex: 0, dataBitIndex: 2 }],
                  colors: { 0: "wwyyyyww" }, errors: [false, true] },
                { tag: "a nibble on a byte, byte selected", frame: 8, selected: 0,
                  items: [{ dataByteIndex: 0 }, { dataSize: 4, dataByteIndex: 0, dataBitIndex: 2 }],
                  colors: { 0: "bbbbbbbb" }, texts: { 0: [7, 6, 5, 4, 3, 2, 1, 0] }, errors: [false, true] },
                { tag: "selected nibble at byte 1 bit 2", frame: 8, selected: 0,
                  items: [{ dataSize: 4, dataByteIndex: 1, dataBitIndex: 2 }],
                  colors: { 1: "ggbbbbgg" }, texts: { 1: ["x", "x", 3, 2, 1, 0, "x", "x"] }, errors: [false] },
                { tag: "16-bit MS at 2", frame: 8, selected: 0,
                  items: [{ dataSize: 15, dataByteIndex: 2, isSwapBytes: true }],
                  colors: { 1: "bbbbbbbb", 2: "bbbbbbbb" },
                  texts: { 1: [15, 14, 13, 12, 11, 10, 9, 8], 2: [7, 6, 5, 4, 3, 2, 1, 0] }, errors: [false] },
                { tag: "16-bit MS at 0 drops its high byte", frame: 8, selected: 255, warnings: 8,
                  items: [{ dataSize: 15, dataByteIndex: 0, isSwapBytes: true }],
                  colors: { 0: "wwwwwwww" }, errors: [false] },
                { tag: "byte 12", frame: 8, selected: 255,
                  items: [{ dataByteIndex: 12 }, { dataByteIndex: 1 }], colors: { 1: "wwwwwwww" },
                  errors: [true, false] },
                { tag: "16-bit LS at 7", frame: 8, selected: 255,
                  items: [{ dataSize: 15, dataByteIndex: 7 }], colors: { 7: "wwwwwwww" }, errors: [true] },
                { tag: "a nibble past its byte", frame: 8, selected: 255,
                  items: [{ dataSize: 4, dataByteIndex: 0, dataBitIndex: 6 }], colors: { 0: "wwgggggg" },
                  errors: [true] },
                { tag: "items in use after a gap", frame: 8, selected: 255,
                  items: [null, { dataByteIndex: 3 }, null, { dataByteIndex: 3 }], colors: { 3: "rrrrrrrr" },
                  errors: [false, false, false, true] }
            ]
        }
        function test_packetGraph(data) {
            open(OkiroEnums.Device_oZor12)
            fixture(OkiroEnums.Device_oZor12, 0, data.frame, data.items)
            for (var w = 0; w < (data.warnings || 0); ++w)
                ignoreWarning("Invalid index access -1 " + w)
            can.page.settingsPopUp.currentItemIndex = data.selected
            can.page.updatePacketGraph()

            var cells = can.page.packetGraphBitsArray
            compare(cells.length, 8)
            for (var b = 0; b < 8; ++b) {
                var letters = data.colors[b] || "gggggggg"
                compare(colorsOfByte(b), letters.split("").map(function (l) { return colorOf[l] }), "byte " + b)
                var texts = data.texts && data.texts[b] ? data.texts[b]
                                                        : letters.split("").map(function () { return "x" })
                compare(cells[b].map(function (cell) { return cell.text }), texts, "texts of byte " + b)
                for (var c = 0; c < 8; ++c) {
                    var drawn = findChild(can.page, "bitCell_" + b + "_" + c)
                    verify(Qt.colorEqual(drawn.color, colorOf[letters[c]]), "drawn " + b + " " + c)
                    // Past the data length only the selection and the marks
                    // are drawn fully.
                    compare(drawn.opacity, b < data.frame || "bry".indexOf(letters[c]) >= 0 ? 1 : 0.05,
                            "opacity " + b + " " + c)
                }
            }
            compare(can.page.dataChannelsErrors.slice(0, data.errors.length), data.errors)
        }

        // The picture's figures, the bits' numbers in the frame and in the
        // item and the bytes' numbers, are no smaller than the window's
        // smallest text and each fits its cell, in small windows too.
        function test_pictureReadable_data() {
            return [
                { tag: "desktop", size: [1280, 800] },
                { tag: "960 x 600", size: [960, 600] },
                { tag: "800 x 600", size: [800, 600] },
                { tag: "800 x 600 screen", size: [560, 303] }
            ]
        }
        function test_pictureReadable(data) {
            oKiro.setUp(data.size[0], data.size[1], false)
            tryVerify(function () { return oKiro.sizeApplied })
            fixture(OkiroEnums.Device_oZor12, 0, 8, [{ dataSize: 15, dataByteIndex: 3 }])
            open(OkiroEnums.Device_oZor12)
            can.page.settingsPopUp.currentItemIndex = 0
            can.page.updatePacketGraph()
            var area = findChild(can.page, "pictureArea")
            var found = []
            var cellTexts = 0
            for (var b = 0; b < 8; ++b) {
                for (var c = 0; c < 8; ++c) {
                    var bit = findChild(can.page, "bitCell_" + b + "_" + c)
                    var text = findChild(bit, "bitText")
                    if (text.text === "")
                        continue
                    ++cellTexts
                    if (text.fontInfo.pixelSize < AppStyle.smallestTextSize || text.contentWidth > bit.width)
                        found.push("bit " + b + "." + c + " \"" + text.text + "\" " + text.fontInfo.pixelSize + " px, "
                                   + text.contentWidth + " wide in " + bit.width)
                }
            }
            compare(cellTexts, 64)
            var others = findAllNamed(area, "columnNumber").concat(findAllNamed(area, "byteNumberText"))
            compare(others.length, 64 + 8)
            for (var other of others) {
                if (other.fontInfo.pixelSize < AppStyle.smallestTextSize
                        || other.contentWidth > (other.objectName === "columnNumber" ? other.width : 8 * area.cell))
                    found.push(other.objectName + " \"" + other.text + "\" " + other.fontInfo.pixelSize + " px, "
                               + other.contentWidth + " wide")
            }
            compare(found, [], "under " + AppStyle.smallestTextSize + " px or wider than the cell")
            // The picture stands inside the page, above the rows.
            var bottom = area.mapToItem(can.page, 0, area.height).y
            verify(bottom <= findChild(can.page, "listOfData").mapToItem(can.page, 0, 0).y)
            var lastCell = findChild(can.page, "bitCell_7_7")
            verify(lastCell.mapToItem(can.page, lastCell.width, 0).x <= can.page.width)
        }

        function findAllNamed(item, name, found) {
            found = found || []
            for (var child of Array.from(item.children)) {
                if (child.objectName === name)
                    found.push(child)
                findAllNamed(child, name, found)
            }
            return found
        }

        // ---- row texts ----

        function test_makeDescriptionText() {
            fixture(OkiroEnums.Device_oZor12, 0, 8, [
                { inChannelType: OkiroEnums.ChannelType_Constant, constantData: -5, isSignedValue: true },
                { dataSize: 4, dataByteIndex: 0, dataBitIndex: 2 },
                { dataSize: 3, dataByteIndex: 6 }])
            open(OkiroEnums.Device_oZor12)
            compare(can.page.makeDescriptionText(0),
                    "<table width='100%'><tr><td width='60%'>Тип: <font color='#000000'>Константа</font></td>"
                    + "<td width='60%'>Младший байт:<font color='#000000'>#0</font></td></tr><tr>"
                    + "<td width='40%'>Источник: <font color='#000000'>-5</td></font>"
                    + "<td width='40%'>Размер:<font color='#000000'>#8bit(signed)</font></td></tr></table>")
            // Item 1 lies on item 0's byte: its byte and label are red.
            var marked = can.page.makeDescriptionText(1)
            verify(marked.indexOf("<td width='60%'><font color='#FF0000'>Младший байт:#0</font></td>") > 0, marked)
            verify(marked.indexOf("PDM: Цифровые входы") > 0, marked)
            verify(marked.indexOf("#4bit(unsigned)") > 0, marked)
            verify(can.page.makeDescriptionText(2).indexOf("Размер:<font color='#000000'>#" + " - " + "</font>") > 0)
            compare(can.page.makeDescriptionText(16), "")

            // Each row shows its item's text, grey, in capitals.
            var text = can.control(1, "rowText")
            compare(text.text, marked)
            compare(text.color, Qt.color("#909090"))
            compare(text.font.capitalization, Font.AllUppercase)
            compare(text.textFormat, Text.RichText)
        }

        // Names from a settings image are text in a row: markup in them
        // neither colours the row nor makes the engine fetch anything.
        function test_namesInRowTextsAreText_data() {
            return [
                { tag: "counter", type: OkiroEnums.ChannelType_GlobalCounter, channel: 7,
                  name: "a</font><font color='#FF0000'>&b",
                  rename: function (name) {
                      DevSettings.pdm.functions[7].configBits = 0x2
                      DevSettings.pdm.functions[7].functionName = name
                  },
                  shown: "PDM: значение счетчика (a&lt;/font&gt;&lt;font color=&#39;#FF0000&#39;&gt;&amp;b)" },
                { tag: "output", type: OkiroEnums.ChannelType_PdmOutputState, channel: 3,
                  name: "<img src=http://127.0.0.1:1/p>",
                  rename: function (name) { DevSettings.pdm.outputs[3].outputName = name },
                  shown: "PDM: выход #4(&lt;img src=http://127.0.0.1:1/p&gt;)" }
            ]
        }
        function test_namesInRowTextsAreText(data) {
            data.rename(data.name)
            fixture(OkiroEnums.Device_oZor12, 0, 8, [{ inChannelType: data.type, inChannel: data.channel }])
            open(OkiroEnums.Device_oZor12)
            var text = can.control(0, "rowText")
            waitForRendering(text)
            compare(harness.requestCount("127.0.0.1:1/p"), 0)
            verify(text.text.indexOf("Источник: <font color='#000000'>" + data.shown + "</td>") > 0, text.text)
            verify(text.text.indexOf("<font color='#FF0000'>") < 0)
        }

        // A source with a long name of its own (15 Cyrillic letters): each
        // row's text fits its row, over nothing of the next row, at every
        // size (it wrapped to a third line over the next row's "ТИП").
        function test_longSourceNameFitsItsRow_data() {
            return [
                { tag: "900 x 562", size: [900, 562] },
                { tag: "672 x 420", size: [672, 420] },
                { tag: "560 x 350", size: [560, 350] },
                { tag: "phone 2340 x 1080", size: [2340, 1080], mobile: true },
                { tag: "phone 1920 x 1080", size: [1920, 1080], mobile: true }
            ]
        }
        function test_longSourceNameFitsItsRow(data) {
            oKiro.setUp(data.size[0], data.size[1], data.mobile === true)
            tryVerify(function () { return oKiro.sizeApplied })
            DevSettings.pdm.inputs[0].inputName = "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ"
            fixture(OkiroEnums.Device_oZor12, 0, 8, [{ inChannel: 0, dataByteIndex: 0 },
                                                     { inChannel: 0, dataByteIndex: 1 },
                                                     { inChannel: 1, dataByteIndex: 2 }])
            open(OkiroEnums.Device_oZor12)
            for (var i = 0; i < 3; ++i) {
                var row = can.row(i)
                var text = can.control(i, "rowText")
                waitForRendering(text)
                if (i === 0)
                    verify(text.text.indexOf("ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ") > 0, text.text)
                verify(!oKiro.runsPastBox(text), "row " + i + ": " + text.contentHeight + " high in " + text.height)
                var box = oKiro.sceneBox(text)
                verify(oKiro.boxWithin({ x: box.x, y: box.y + (box.height - text.contentHeight) / 2,
                                         width: box.width, height: text.contentHeight }, oKiro.sceneBox(row)),
                       "row " + i + "'s text inside its row")
                compare(oKiro.overlaps(text), [], "row " + i)
            }
            oKiro.saveGrab(testCase, "can-output-data-long-source-" + data.size[0] + "x" + data.size[1])
        }

        // A sensor the kernel does not know is named as the window's wording
        // names it, without an error.
        function test_unknownSensorIsNamedSafely() {
            fixture(OkiroEnums.Device_oKiro7, 0, 8, [{ inChannelType: OkiroEnums.ChannelType_oKiroCanSensorsData,
                                                        inChannel: 40 }])
            open(OkiroEnums.Device_oKiro7)
            var text = can.control(0, "rowText").text
            var name = getChannelName(OkiroEnums.ChannelType_oKiroCanSensorsData, 40)
            verify(text.indexOf("Источник: <font color='#000000'>" + name + "</td>") > 0, text)
        }

        // ---- rows ----

        // Pressing a row's text shows its item's bits numbered; releasing
        // shows the plain picture again.
        function test_pressingRowTextSelects() {
            fixture(OkiroEnums.Device_oKiro7, 2, 8, [{ dataByteIndex: 0 }, { dataByteIndex: 5 }])
            open(OkiroEnums.Device_oKiro7, 2)
            var text = can.control(1, "rowText")
            mousePress(text)
            compare(can.page.settingsPopUp.currentItemIndex, 1)
            compare(colorsOfByte(5), Array(8).fill("#88d0f0"))
            compare(can.page.packetGraphBitsArray[5][0].text, 7)
            compare(can.row(1).color, Qt.color("white"))
            compare(can.row(0).color, Qt.color("#F4F5F7"))
            mouseRelease(text)
            compare(can.page.settingsPopUp.currentItemIndex, 255)
            compare(colorsOfByte(5), Array(8).fill("#ffffff"))
            compare(can.page.packetGraphBitsArray[5][0].text, "x")
            verify(!DevSettings.dash.hasChanges)
        }

        // A deletion acts at once: the later items move down, a fresh item
        // comes last, and every row edits the item it shows.
        function test_deleteItem() {
            var message = fixture(OkiroEnums.Device_oZor12, 0, 8, [0, 1, 2, 3].map(function (k) {
                return { inChannelType: OkiroEnums.ChannelType_PdmOutputState, inChannel: 10 + k, dataByteIndex: k }
            }))
            message.userData[15].constantData = 9
            open(OkiroEnums.Device_oZor12)
            compare(itemRows(), [0, 1, 2, 3, "add"])

            mouseClick(can.control(1, "deleteBtn"))
            compare(message.userData.slice(0, 4).map(function (item) { return item.inChannel }), [10, 12, 13, 0])
            compare(message.userData.slice(0, 4).map(function (item) { return item.dataByteIndex }), [0, 2, 3, 0])
            compare(message.userData[3].inChannelType, 0)
            compare(message.userData[15].constantData, 0)
            compare(message.userData.length, 16)
            compare(itemRows(), [0, 1, 2, "add"])
            verify(DevSettings.pdm.hasChanges)
            verify(!findChild(oKiro, "infoDialog"))
            tryVerify(function () { return can.row(2) !== null && can.control(2, "rowText").text.indexOf("#3<") > 0 })
            compare(can.control(1, "rowText").text, can.page.makeDescriptionText(1))

            can.waitRows()
            mouseClick(can.control(1, "configBtn"))
            can.panel(true)
            compare(can.page.settingsPopUp.currentItemIndex, 1)
            compare(can.page.byteOffsetSpinBox.value, 2)
        }

        // Adding reads the module's input 1 or the dash's engine speed and
        // opens the editor on the new item; an item already on byte 0 shows
        // the clash at once; an addition takes the lowest unused item.
        function test_add_data() {
            var dash = { dev: OkiroEnums.Device_oKiro7, type: OkiroEnums.ChannelType_oKiroCanSensorsData,
                         channel: OkiroEnums.EngineRpm_index, typeText: "oKiro: Данные показателей" }
            var rows = [
                { tag: "dash, empty message", items: [], added: 0, rows: [0, "add"], clash: false },
                { tag: "dash, byte 0 taken", items: [{ dataByteIndex: 0 }], added: 1, rows: [0, 1, "add"],
                  clash: true },
                { tag: "dash, items 0 and 2 in use", items: [{ dataByteIndex: 1 }, null, { dataByteIndex: 2 }],
                  added: 1, rows: [0, 1, 2, "add"], clash: false },
                { tag: "module, empty message", dev: OkiroEnums.Device_oZor12, items: [], added: 0,
                  rows: [0, "add"], clash: false, type: OkiroEnums.ChannelType_Tic124LogicInput, channel: 0,
                  typeText: "Цифровые входы PDM" }
            ]
            return rows.map(function (row) { return Object.assign({}, dash, row) })
        }
        function test_add(data) {
            var message = fixture(data.dev, 1, 8, data.items)
            open(data.dev, 1)
            var add = can.control(can.page.canOutputDataModel.count - 1, "addDataBtn")
            verify(add.enabled)
            mouseClick(add)
            var item = message.userData[data.added]
            compare([item.inChannelType, item.inChannel], [data.type, data.channel])
            compare([item.dataSize, item.dataByteIndex, item.dataValueMultiplier, item.dataValueDivider], [8, 0, 1, 1])
            compare(itemRows(), data.rows)
            compare(can.page.settingsPopUp.currentItemIndex, data.added)
            verify(can.page.settingsPopUp.isActive)
            verify(data.dev === OkiroEnums.Device_oKiro7 ? DevSettings.dash.hasChanges : DevSettings.pdm.hasChanges)
            compare(colorsOfByte(0), Array(8).fill(data.clash ? "#ffff00" : "#88d0f0"))
            compare(can.page.dataChannelsErrors[data.added], data.clash)
            compare(can.page.inChannelTypeCombo.currentText, data.typeText)
            compare(can.page.inChannelModel.get(can.page.inChannelCombo.currentIndex).channelIndex, data.channel)
            if (data.items[2])
                compare(message.userData[2].dataByteIndex, 2)
            can.panel(true)
        }

        // With 16 items in use the add button shows but does nothing.
        function test_addDisabledAtSixteen() {
            var full = []
            for (var k = 0; k < 16; ++k)
                full.push({ dataByteIndex: k % 8 })
            fixture(OkiroEnums.Device_oZor12, 0, 8, full)
            open(OkiroEnums.Device_oZor12)
            compare(can.page.canOutputDataModel.count, 17)
            var add = can.control(16, "addDataBtn")
            verify(add.visible)
            verify(!add.enabled)
            can.page.addItem()
            compare(can.page.canOutputDataModel.count, 17)
            verify(!can.page.settingsPopUp.isActive)
            verify(!DevSettings.pdm.hasChanges)
        }

        // ---- applied ----

        // A deletion in a sent dash message reaches the dash in the one
        // extra-settings section, and the stored image holds the former
        // item 1 as item 0 with nothing after it.
        function test_deletionAppliedToTheDash() {
            fixture(OkiroEnums.Device_oKiro7, 3, 8, [
                { inChannelType: OkiroEnums.ChannelType_oKiroCanSensorsData, inChannel: 16, dataByteIndex: 0 },
                { inChannelType: OkiroEnums.ChannelType_Constant, constantData: -2, dataSize: 15, dataByteIndex: 2,
                  isSignedValue: true, dataValueOffset: 3, dataValueMultiplier: 4, dataValueDivider: 5 }])
            block(OkiroEnums.Device_oKiro7).hasChanges = true
            kernel.applyNewOkiroSettings()
            device = oKiro.connectDevice(testCase, "dash")
            open(OkiroEnums.Device_oKiro7, 3)
            var apply = findChild(can.page, "applyButtonRight")
            verify(!apply.visible)

            mouseClick(can.control(0, "deleteBtn"))
            verify(apply.visible)
            mouseClick(apply)
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.DashExtraSettingsData) === 1
            }, 10000)
            compare(device.receivedCount(OkiroEnums.FlashData, OkiroEnums.AllData), 0)
            tryCompare(apply, "visible", false)
            var image = new Uint8Array(harness.storedValue("allSettingsData"))
            var at = 17144 + 200 * 3
            compare(Array.from(image.slice(at + 8, at + 20)),
                    [OkiroEnums.ChannelType_Constant, 0, 0x2F, 0x40, 3, 0, 4, 0, 5, 0, 0xFE, 0xFF])
            compare(Array.from(image.slice(at + 20, at + 200)), Array(180).fill(0))
        }
    }
}
