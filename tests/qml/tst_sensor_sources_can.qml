import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The CAN decoding panel of the sensor data-source page, on the program's
// settings stack with the real kernel and model: the bit grid and its
// shadows, where the value lies (byte, size, byte order, frame index), its
// mask and conversion, its time-out value and table, what each control
// writes and what the preparation of the panel leaves alone, and an edit
// carried through Apply to the fake dash and the stored image.
HarnessWindow {
    id: oKiro

    SignalSpy { id: dashFlagSpy; signalName: "hasChangesUpdated" }
    SignalSpy { id: blockFlagSpy; signalName: "hasChangesUpdated" }
    SignalSpy { id: slotSpy; signalName: "dataChanged" }

    SensorSourcesCase {
        id: testCase
        name: "SensorSourcesCan"
        when: windowShown

        // The sensor most tests edit, and its slot's record in the image.
        readonly property int oil: OkiroEnums.OilPressure_index
        readonly property int oilRecord: 19896 + 20 * OkiroEnums.OilPressure_index

        function can() {
            return DevSettings.dash.extra.customCan
        }

        function control(name) {
            return findChild(page, name)
        }

        // The slot `id` reads with `fields` over a sound 8-bit unsigned value
        // at byte 2; nothing pending.
        function setSlot(id, fields) {
            var slot = canSlot(id)
            var sound = { dataByteIndex: 2, isSize16Bit: false, isSignedValue: false, isSwapBytes: false, dataMask: 0xFF,
                          isSetupByMask: false, dataValueMultiplier: 1, dataValueDivider: 1, dataValueOffset: 0,
                          isSetValueOnTimeout: false, dataValueOnTimeout: 0, analogTableId: 0, frameId: 0,
                          canInMessageIndex: 0, isInputEnabled: true }
            for (var key in sound)
                slot[key] = fields && fields[key] !== undefined ? fields[key] : sound[key]
            DevSettings.dash.hasChanges = false
            return slot
        }

        // The page with the panel prepared for sensor `id`, slid in.
        function openPanel(id, fields) {
            var slot = setSlot(id, fields)
            if (!page)
                openPage()
            page.prepareCustomCanPopup(id)
            waitPanel("customCanPopup", true)
            return slot
        }

        function watchFlags(slot) {
            dashFlagSpy.target = DevSettings.dash
            dashFlagSpy.clear()
            blockFlagSpy.target = can()
            blockFlagSpy.clear()
            slotSpy.target = slot
            slotSpy.clear()
        }

        // Types `text` into `field` over what it held, as a user does.
        function retype(field, text) {
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            verify(harness.typeText(text))
        }

        // Gives the focus to another control, as a click elsewhere does.
        function leave(field) {
            control("dataSizeCombo").forceActiveFocus()
            verify(!field.activeFocus)
        }

        // ---- the grid as it is drawn ----

        function cell(i) {
            return findChild(page, "repeater2").itemAt(i)
        }

        // The 40 cells as B (blue), W (white) or G (grey), a blank between
        // two bytes.
        function shownColours() {
            var text = ""
            for (var i = 0; i < 40; ++i) {
                var colour = cell(i).color
                text += (i > 0 && i % 8 === 0 ? " " : "")
                        + (Qt.colorEqual(colour, "#88D0F0") ? "B" : Qt.colorEqual(colour, "white") ? "W"
                           : Qt.colorEqual(colour, "lightGray") ? "G" : "?")
            }
            return text
        }

        // The numbers the cells show, left to right, blank cells left out.
        function shownNumbers() {
            var numbers = []
            for (var i = 0; i < 40; ++i) {
                if (cell(i).text !== "")
                    numbers.push(cell(i).text)
            }
            return numbers.join(" ")
        }

        function shownBytes() {
            var repeater = findChild(page, "repeater3")
            var bytes = []
            for (var i = 0; i < repeater.count; ++i)
                bytes.push(repeater.itemAt(i).currentByte)
            return bytes
        }

        // ---- the byte window ----

        function test_byteWindow_data() {
            return [
                { tag: "offset 0", offset: 0, bytes: [0, 1, 2, 3, 4], left: 0, right: 1, column: 0 },
                { tag: "offset 1", offset: 1, bytes: [0, 1, 2, 3, 4], left: 0, right: 1, column: 1 },
                { tag: "offset 2", offset: 2, bytes: [0, 1, 2, 3, 4], left: 0, right: 1, column: 2 },
                { tag: "offset 3", offset: 3, bytes: [1, 2, 3, 4, 5], left: 1, right: 1, column: 2 },
                { tag: "offset 4", offset: 4, bytes: [2, 3, 4, 5, 6], left: 1, right: 1, column: 2 },
                { tag: "offset 5", offset: 5, bytes: [3, 4, 5, 6, 7], left: 1, right: 0, column: 2 },
                { tag: "offset 6", offset: 6, bytes: [3, 4, 5, 6, 7], left: 1, right: 0, column: 3 },
                { tag: "offset 7", offset: 7, bytes: [3, 4, 5, 6, 7], left: 1, right: 0, column: 4 }
            ]
        }
        function test_byteWindow(data) {
            openPanel(oil, { dataByteIndex: data.offset })
            compare(control("linkg4Hint").byteOffset, data.offset)
            compare(shownBytes(), data.bytes)
            compare(findChild(page, "repeater1").itemAt(0).text, String(8 * data.bytes[0]))
            tryCompare(control("shadow1"), "opacity", data.left)
            tryCompare(control("shadow2"), "opacity", data.right)
            // An 8-bit value with its full mask reads 7 to 0 in its column.
            var columns = ["GGGGGGGG", "GGGGGGGG", "GGGGGGGG", "GGGGGGGG", "GGGGGGGG"]
            columns[data.column] = "BBBBBBBB"
            compare(shownColours(), columns.join(" "))
            compare(shownNumbers(), "7 6 5 4 3 2 1 0")
            var shown = findChild(control("byteOffsetSpinBox"), "valueText")
            compare(shown.text, data.offset + " Байт")
            compare(shown.font.capitalization, Font.MixedCase)
        }

        // The window follows the offset's buttons; the shadows fade.
        function test_windowFollowsTheOffset() {
            openPanel(oil, { dataByteIndex: 2 })
            var shadow1 = control("shadow1")
            compare(shadow1.source, "qrc:/OKIRO/images/gradients/F4F5F7_transparent.svg")
            compare(shadow1.rotation, 180)
            compare(control("shadow2").rotation, 0)
            compare(shadow1.width, 200 * AppStyle.pixelScale)
            compare(shadow1.height, control("linkg4Hint").height)
            compare(findChild(page, "row3Lbls").height, 1.15 * findChild(page, "row1Lbls").height)
            compare(shadow1.opacity, 0)
            var start = Date.now()
            mouseClick(findChild(control("byteOffsetSpinBox"), "plusButton"))
            compare(shownBytes(), [1, 2, 3, 4, 5])
            compare(canSlot(oil).dataByteIndex, 3)
            verify(can().hasChanges)
            // Fading, not shown at once.
            verify(shadow1.opacity < 1)
            tryCompare(shadow1, "opacity", 1)
            verify(Date.now() - start >= 400)
        }

        // ---- the cells ----

        function test_cells_data() {
            return [
                { tag: "16-bit low byte first at 0, mask 0x0FF0",
                  slot: { isSize16Bit: true, dataByteIndex: 0, dataMask: 0x0FF0, isSetupByMask: true },
                  colours: "BBBBWWWW WWWWBBBB GGGGGGGG GGGGGGGG GGGGGGGG", numbers: "7 6 5 4 11 10 9 8" },
                { tag: "8-bit at 4, mask 0x81",
                  slot: { dataByteIndex: 4, dataMask: 0x81, isSetupByMask: true },
                  colours: "GGGGGGGG GGGGGGGG BWWWWWWB GGGGGGGG GGGGGGGG", numbers: "7 0" },
                { tag: "16-bit high byte first at 7, full mask",
                  slot: { isSize16Bit: true, isSwapBytes: true, dataByteIndex: 7, dataMask: 0xFFFF },
                  colours: "GGGGGGGG GGGGGGGG GGGGGGGG BBBBBBBB BBBBBBBB",
                  numbers: "15 14 13 12 11 10 9 8 7 6 5 4 3 2 1 0" },
                { tag: "16-bit low byte first at 6, full mask",
                  slot: { isSize16Bit: true, dataByteIndex: 6, dataMask: 0xFFFF },
                  colours: "GGGGGGGG GGGGGGGG GGGGGGGG BBBBBBBB BBBBBBBB",
                  numbers: "7 6 5 4 3 2 1 0 15 14 13 12 11 10 9 8" }
            ]
        }
        function test_cells(data) {
            openPanel(oil, data.slot)
            compare(shownColours(), data.colours)
            compare(shownNumbers(), data.numbers)
            for (var i = 0; i < 40; ++i) {
                compare(cell(i).border.width, 1)
                verify(Qt.colorEqual(cell(i).border.color, "black"))
                compare(cell(i).objectName, "bitBckgnd")
            }
        }

        // Each keystroke of the mask redraws the grid.
        function test_gridFollowsTheMaskAsTyped() {
            var slot = openPanel(oil, { isSize16Bit: true, dataByteIndex: 0, dataMask: 0xFFFF })
            var field = control("hexMaskField")
            retype(field, "")
            compare(field.text, "0x")
            compare(shownNumbers(), "7 6 5 4 3 2 1 0 15 14 13 12 11 10 9 8")
            var steps = [{ key: "F", numbers: "3 2 1 0", mask: 0x0F },
                         { key: "F", numbers: "7 6 5 4 3 2 1 0", mask: 0xFF },
                         { key: "0", numbers: "7 6 5 4 11 10 9 8", mask: 0xFF0 }]
            steps.forEach(function (step) {
                verify(harness.typeText(step.key))
                compare(shownNumbers(), step.numbers)
                compare(slot.dataMask, step.mask)
            })
            compare(shownColours(), "BBBBWWWW WWWWBBBB GGGGGGGG GGGGGGGG GGGGGGGG")
            verify(slot.isSetupByMask)
        }

        // ---- preparing ----

        // Loading another input changes nothing and raises no flag, even
        // through controls that were showing the first one.
        function test_preparingAnotherInputRaisesNoFlag() {
            var tables = DevSettings.dash.customAnalogSensors
            tables[3].sensorType = OkiroEnums.RangeTable_CustomAnalogType
            can().canInMessages[1].isFrameSet = true
            var first = openPanel(oil, { isSize16Bit: true, isSwapBytes: true, dataByteIndex: 7, dataMask: 0x0FF0,
                                         isSetupByMask: true, dataValueMultiplier: -3, dataValueDivider: 7,
                                         dataValueOffset: -12, isSetValueOnTimeout: true, dataValueOnTimeout: 1234,
                                         analogTableId: 4, frameId: 9, canInMessageIndex: 1 })
            var other = setSlot(OkiroEnums.WaterTemp_index, { isSignedValue: true, dataByteIndex: 7, frameId: 60,
                                                              dataValueOffset: 5 })
            var record = function (slot) {
                return JSON.stringify(["dataByteIndex", "isSize16Bit", "isSignedValue", "isSwapBytes", "dataMask",
                                       "isSetupByMask", "dataValueMultiplier", "dataValueDivider", "dataValueOffset",
                                       "isSetValueOnTimeout", "dataValueOnTimeout", "analogTableId", "frameId",
                                       "canInMessageIndex", "isInputEnabled"].map(function (key) { return slot[key] }))
            }
            var before = [record(first), record(other)]
            watchFlags(other)
            page.prepareCustomCanPopup(OkiroEnums.WaterTemp_index)
            compare(control("dataSizeCombo").currentIndex, 1)
            compare(control("byteOffsetSpinBox").value, 7)
            verify(!control("hexMaskField").enabled)
            verify(!control("swapBytesCombo").enabled)
            verify(!control("frameIdSpinBox").enabled)
            verify(control("lastStateRadioBtn").checked)
            compare(control("analogTableCANCombo").currentIndex, 0)
            page.prepareCustomCanPopup(oil)
            compare(control("frameIdSpinBox").value, 9)
            verify(control("frameIdSpinBox").enabled)
            compare(control("analogTableCANCombo").currentText, "#4 ")
            compare([record(first), record(other)], before)
            compare(dashFlagSpy.count, 0)
            compare(blockFlagSpy.count, 0)
            compare(slotSpy.count, 0)
            verify(!DevSettings.dash.hasChanges)
        }

        // ---- size and byte order ----

        function test_sizeChosen_data() {
            return [
                { tag: "16-bit high byte first at 7 to 8-bit",
                  slot: { isSize16Bit: true, isSwapBytes: true, dataByteIndex: 7, dataMask: 0xFFFF },
                  size: "8bit(unsigned)",
                  after: { isSize16Bit: false, isSignedValue: false, isSwapBytes: false, dataByteIndex: 6, dataMask: 0xFF,
                           isSetupByMask: false },
                  order: false, mask: true, colours: "GGGGGGGG GGGGGGGG GGGGGGGG BBBBBBBB GGGGGGGG", label: "Байт" },
                { tag: "8-bit at 7 to 16-bit",
                  slot: { dataByteIndex: 7, dataMask: 0x0F, isSetupByMask: true },
                  size: "16bit(unsigned)",
                  after: { isSize16Bit: true, isSignedValue: false, isSwapBytes: false, dataByteIndex: 6, dataMask: 0xFFFF,
                           isSetupByMask: false },
                  order: true, mask: true, colours: "GGGGGGGG GGGGGGGG GGGGGGGG BBBBBBBB BBBBBBBB",
                  label: "Младший байт" },
                { tag: "masked 8-bit to signed 16-bit",
                  slot: { dataByteIndex: 2, dataMask: 0x81, isSetupByMask: true },
                  size: "16bit(signed)",
                  after: { isSize16Bit: true, isSignedValue: true, isSwapBytes: false, dataByteIndex: 2, dataMask: 0xFFFF,
                           isSetupByMask: false },
                  order: true, mask: false, colours: "GGGGGGGG GGGGGGGG BBBBBBBB BBBBBBBB GGGGGGGG",
                  label: "Младший байт" },
                { tag: "masked 8-bit to signed 8-bit",
                  slot: { dataByteIndex: 2, dataMask: 0x81, isSetupByMask: true },
                  size: "8bit(signed)",
                  after: { isSize16Bit: false, isSignedValue: true, dataByteIndex: 2, dataMask: 0xFF, isSetupByMask: false },
                  order: false, mask: false, colours: "GGGGGGGG GGGGGGGG BBBBBBBB GGGGGGGG GGGGGGGG", label: "Байт" }
            ]
        }
        function test_sizeChosen(data) {
            var slot = openPanel(oil, data.slot)
            pick(control("dataSizeCombo"), data.size)
            for (var key in data.after)
                compare(slot[key], data.after[key], key)
            verify(can().hasChanges)
            verify(DevSettings.dash.hasChanges)
            compare(control("swapBytesCombo").enabled, data.order)
            compare(control("swapBytesCombo").currentIndex, 0)
            var mask = control("hexMaskField")
            compare(mask.enabled, data.mask)
            compare(mask.intValue, data.after.dataMask)
            compare(mask.text, "0x" + data.after.dataMask.toString(16).toUpperCase())
            compare(control("byteLabel").text, data.label)
            compare(shownColours(), data.colours)
            // A signed value is taken whole: no text reaches the mask.
            if (!data.mask) {
                mask.text = "0x0F"
                compare(slot.dataMask, data.after.dataMask)
                compare(mask.intValue, data.after.dataMask)
            }
        }

        function test_byteOrderChosen_data() {
            return [
                { tag: "high byte first at 0", slot: { dataByteIndex: 0 }, order: "поменять местами(MS first, старший байт первый)",
                  swapped: true, offset: 1, range: [1, 7] },
                { tag: "low byte first at 7", slot: { isSwapBytes: true, dataByteIndex: 7 },
                  order: "младший байт первый(LS first)", swapped: false, offset: 6, range: [0, 6] },
                { tag: "high byte first at 4", slot: { dataByteIndex: 4 }, order: "поменять местами(MS first, старший байт первый)",
                  swapped: true, offset: 4, range: [1, 7] }
            ]
        }
        function test_byteOrderChosen(data) {
            data.slot.isSize16Bit = true
            data.slot.dataMask = 0xFFFF
            var slot = openPanel(oil, data.slot)
            var spinBox = control("byteOffsetSpinBox")
            pick(control("swapBytesCombo"), data.order)
            compare(slot.isSwapBytes, data.swapped)
            compare(slot.dataByteIndex, data.offset)
            compare(spinBox.value, data.offset)
            compare([spinBox.minimumValue, spinBox.maximumValue], data.range)
            verify(can().hasChanges)
            // The value keeps its two bytes.
            var columnOf = function (byteIndex) { return shownBytes().indexOf(byteIndex) }
            var high = data.swapped ? data.offset - 1 : data.offset + 1
            compare(cell(8 * columnOf(data.offset)).text, "7")
            compare(cell(8 * columnOf(high)).text, "15")
        }

        // ---- frame index ----

        function test_frameIndex_data() {
            return [
                { tag: "frame chain", message: 1, frames: true, enabled: true },
                { tag: "single frame", message: 1, frames: false, enabled: false },
                { tag: "no such message", message: 8, frames: true, enabled: false }
            ]
        }
        function test_frameIndex(data) {
            can().canInMessages[1].isFrameSet = data.frames
            var slot = openPanel(oil, { canInMessageIndex: data.message, frameId: 59 })
            var spinBox = control("frameIdSpinBox")
            compare(spinBox.enabled, data.enabled)
            compare([spinBox.minimumValue, spinBox.maximumValue], [0, 60])
            compare(findChild(spinBox, "valueText").text.trim(), "59")
            if (!data.enabled) {
                spinBox.value = 3
                compare(slot.frameId, 59)
                verify(!can().hasChanges)
                return
            }
            var plus = findChild(spinBox, "plusButton")
            mouseClick(plus)
            compare(slot.frameId, 60)
            verify(can().hasChanges)
            mouseClick(plus)
            compare(spinBox.value, 60)
            compare(slot.frameId, 60)
            spinBox.value = 0
            compare(slot.frameId, 0)
        }

        // ---- mask and conversion ----

        // A text pasted into the mask field: the value it leaves.
        function test_maskEntered_data() {
            return [
                { tag: "8-bit full", slot: { dataMask: 0x0F, isSetupByMask: true }, text: "0xFF", mask: 0xFF,
                  byMask: false },
                { tag: "8-bit partial", slot: {}, text: "0x0F", mask: 0x0F, byMask: true },
                { tag: "8-bit too wide", slot: { dataMask: 0x3C, isSetupByMask: true }, text: "0x100", mask: 0x3C,
                  byMask: true, refused: true },
                { tag: "16-bit partial", slot: { isSize16Bit: true, dataMask: 0xFFFF }, text: "0xFF", mask: 0xFF,
                  byMask: true },
                { tag: "16-bit full", slot: { isSize16Bit: true, dataMask: 0x0F, isSetupByMask: true }, text: "0xFFFF",
                  mask: 0xFFFF, byMask: false },
                { tag: "zero", slot: {}, text: "0x0", mask: 0, byMask: true, red: true }
            ]
        }
        function test_maskEntered(data) {
            var slot = openPanel(oil, data.slot)
            var field = control("hexMaskField")
            mouseClick(field)
            field.text = data.text
            compare(slot.dataMask, data.mask)
            compare(slot.isSetupByMask, data.byMask)
            compare(can().hasChanges, !data.refused)
            verify(Qt.colorEqual(field.borderColor, data.refused || data.red ? "red" : "lightGreen"))
            if (!data.red)
                return
            // The next preparation shows the full mask of the stored 0 and
            // raises no flag.
            leave(field)
            DevSettings.dash.hasChanges = false
            watchFlags(slot)
            page.prepareCustomCanPopup(oil)
            compare(field.intValue, 0xFF)
            compare(field.text, "0xFF")
            compare(slot.dataMask, 0xFF)
            verify(slot.isSetupByMask)
            compare(dashFlagSpy.count, 0)
            compare(blockFlagSpy.count, 0)
        }

        // An entry typed into a conversion field (or the time-out value):
        // what is stored, and what the field shows once left.
        function test_conversionEntered_data() {
            return [
                { tag: "multiplier", field: "multiplierField", key: "dataValueMultiplier", text: "-32768",
                  stored: -32768 },
                { tag: "multiplier 32767", field: "multiplierField", key: "dataValueMultiplier", text: "32767",
                  stored: 32767 },
                { tag: "multiplier 0", field: "multiplierField", key: "dataValueMultiplier", text: "0", refused: true },
                { tag: "divider", field: "dividerField", key: "dataValueDivider", text: "250", stored: 250 },
                { tag: "divider 0", field: "dividerField", key: "dataValueDivider", text: "0", refused: true },
                { tag: "offset 0", field: "offsetField", key: "dataValueOffset", text: "0", stored: 0 },
                { tag: "offset -32768", field: "offsetField", key: "dataValueOffset", text: "-32768", stored: -32768 },
                { tag: "offset 32768", field: "offsetField", key: "dataValueOffset", text: "32768", refused: true },
                { tag: "time-out 65534", field: "forceValueIntField", key: "dataValueOnTimeout", text: "65534",
                  stored: -2 },
                { tag: "time-out 65535", field: "forceValueIntField", key: "dataValueOnTimeout", text: "65535",
                  refused: true }
            ]
        }
        function test_conversionEntered(data) {
            var slot = openPanel(oil, { dataValueMultiplier: 7, dataValueDivider: 9, dataValueOffset: 11,
                                        isSetValueOnTimeout: true, dataValueOnTimeout: 13 })
            var field = control(data.field)
            var before = slot[data.key]
            mouseClick(field)
            field.selectAll()
            // As pasted: the whole text at once.
            field.text = data.text
            if (data.refused) {
                compare(slot[data.key], before)
                verify(!can().hasChanges)
                verify(Qt.colorEqual(field.borderColor, "red"))
                leave(field)
                compare(field.text, String(before))
                compare(slot[data.key], before)
                verify(!can().hasChanges)
                return
            }
            compare(slot[data.key], data.stored)
            verify(can().hasChanges)
            verify(Qt.colorEqual(field.borderColor, "lightGreen"))
            leave(field)
            compare(field.text, data.text)
        }

        // Typed key by key, 65535 is refused at its last digit: the field
        // marks it, the slot holds the value from before the edit, not the
        // 6553 the keys passed, and the field shows that value once left.
        function test_timeOutValueStopsBelow65535() {
            var slot = openPanel(oil, { isSetValueOnTimeout: true, dataValueOnTimeout: 13 })
            var field = control("forceValueIntField")
            retype(field, "65535")
            compare(slot.dataValueOnTimeout, 13)
            compare(field.intValue, 13)
            verify(!field.acceptableInput)
            verify(Qt.colorEqual(field.borderColor, "red"))
            leave(field)
            compare(field.text, "13")
        }

        // 40000 is kept as its 16 bits and reads back as 40000.
        function test_timeOutValueAbove32767() {
            sensor(oil).inputDataSource = OkiroEnums.InputSourceCustomCan
            can().canInMessages[0].isMessageEnabled = true
            var slot = openPanel(oil, { isSetValueOnTimeout: true })
            retype(control("forceValueIntField"), "40000")
            compare(slot.dataValueOnTimeout & 0xFFFF, 40000)
            keyClick(Qt.Key_Escape)
            waitPanel("customCanPopup", false)
            verify(infoOf(oil).indexOf("ЗНАЧЕНИЕ ПРИ ТАЙМАУТЕ: <font color='#000000'>40000</font>") >= 0, infoOf(oil))
            mouseClick(findChild(page, "applyButtonRight"))
            tryVerify(function () { return !DevSettings.dash.hasChanges })
            var image = new Uint8Array(harness.storedValue("allSettingsData"))
            compare(Array.from(image.slice(oilRecord + 12, oilRecord + 14)), [0x40, 0x9C])

            page.prepareCustomCanPopup(oil)
            var field = control("forceValueIntField")
            compare(field.text, "40000")
            verify(field.acceptableInput)
            verify(!DevSettings.dash.hasChanges)
        }

        // ---- time-out choice and table ----

        // A switch ends with the chosen button's value and raises the flag;
        // choosing the checked one again writes nothing.
        function test_timeOutChoice_data() {
            return [
                { tag: "to a set value", stored: false, click: "forceStateRadioBtn", after: true, written: true },
                { tag: "to the last value", stored: true, click: "lastStateRadioBtn", after: false, written: true },
                { tag: "the last value again", stored: false, click: "lastStateRadioBtn", after: false, written: false },
                { tag: "the set value again", stored: true, click: "forceStateRadioBtn", after: true, written: false }
            ]
        }
        function test_timeOutChoice(data) {
            var slot = openPanel(oil, { isSetValueOnTimeout: data.stored, dataValueOnTimeout: 77 })
            var field = control("forceValueIntField")
            compare(field.enabled, data.stored)
            watchFlags(slot)
            mouseClick(control(data.click))
            verify(control(data.click).checked)
            compare(slot.isSetValueOnTimeout, data.after)
            compare(slotSpy.count, data.written ? 1 : 0)
            compare(can().hasChanges, data.written)
            compare(field.enabled, data.after)
            // The value stays while the last one is kept.
            compare(slot.dataValueOnTimeout, 77)
            compare(field.text, "77")
        }

        function test_tableChosen() {
            var tables = DevSettings.dash.customAnalogSensors
            tables[3].sensorType = OkiroEnums.RangeTable_CustomAnalogType
            tables[3].name = "Рычаг"
            tables[6].sensorType = OkiroEnums.Table5V_CustomAnalogType
            // Slot 7's table is no longer one for CAN values.
            var slot = openPanel(oil, { analogTableId: 7 })
            var combo = control("analogTableCANCombo")
            compare(combo.currentText, "нет")
            compare(slot.analogTableId, 7)
            verify(!DevSettings.dash.hasChanges)
            // "нет" while it is shown changes nothing.
            pick(combo, "нет")
            compare(slot.analogTableId, 7)
            verify(!can().hasChanges)
            pick(combo, "#4 Рычаг")
            compare(slot.analogTableId, 4)
            verify(can().hasChanges)
            verify(combo.activeFocus)
            pick(combo, "нет")
            compare(slot.analogTableId, 0)
            // Closed, the combo is disabled: rebuilding its list writes nothing.
            keyClick(Qt.Key_Escape)
            waitPanel("customCanPopup", false)
            verify(!combo.enabled)
            DevSettings.dash.hasChanges = false
            page.loadModel()
            compare(slot.analogTableId, 0)
            verify(!DevSettings.dash.hasChanges)
        }

        // ---- through Apply ----

        function test_editAppliedToTheDash() {
            var E = OkiroEnums
            var message = can().canInMessages[0]
            message.isMessageEnabled = true
            message.canId = 0x360
            var tables = DevSettings.dash.customAnalogSensors
            tables[3].sensorType = E.RangeTable_CustomAnalogType
            tables[3].name = "Рычаг"
            sensor(oil).inputDataSource = E.InputSourceCustomCan
            sensor(oil).inputSourceIndex = 0
            setSlot(oil, { isSize16Bit: true, isSignedValue: true, isSwapBytes: true, dataByteIndex: 2,
                           dataMask: 0xFFFF, isSetValueOnTimeout: true, dataValueOnTimeout: 500 })
            DevSettings.dash.hasChanges = false
            device = harness.startDevice("dash", kernel)
            device.takeImageOf(kernel)
            tryCompare(kernel, "oKiroStatus", 1, 10000)
            openPage()
            verify(oKiro.settleLink(testCase, device))
            device.clearReceived()

            mouseClick(findChild(row(oil), "configBtn"))
            waitPanel("customCanPopup", true)
            compare(page.dialogTitle.text, "Прием <- " + sensor(oil).sensorName + " <- CAN ID 0x360(864)")
            pick(control("dataSizeCombo"), "8bit(unsigned)")
            var plus = findChild(control("byteOffsetSpinBox"), "plusButton")
            for (var i = 0; i < 3; ++i)
                mouseClick(plus)
            compare(control("byteOffsetSpinBox").value, 5)
            retype(control("hexMaskField"), "3C")
            mouseClick(control("lastStateRadioBtn"))
            pick(control("analogTableCANCombo"), "#4 Рычаг")
            keyClick(Qt.Key_Escape)
            waitPanel("customCanPopup", false)
            verify(infoOf(oil).indexOf("МАСКА: <font color='#000000'>3C</font>") >= 0, infoOf(oil))
            mouseClick(findChild(page, "applyButtonRight"))

            tryVerify(function () { return device.receivedCount(E.FlashData, E.DashExtraSettingsData) === 1 }, 10000)
            verify(oKiro.settleLink(testCase, device))
            var sent = device.received.filter(function (m) { return m.action === E.FlashData })
            compare(sent.length, 1)
            var image = new Uint8Array(harness.storedValue("allSettingsData"))
            var at = oilRecord
            compare(image[at + 3], 0x04)
            compare(image[at + 4], 0x05)
            compare(image[at + 5], 0xC0)
            compare(Array.from(image.slice(at + 10, at + 12)), [0x3C, 0x00])
            // What crossed the wire is the image's extra block.
            var index = device.received.findIndex(function (m) { return m.action === E.FlashData })
            var section = new Uint8Array(device.receivedData(index))
            var extraAt = 16588
            compare(Array.from(section.slice(at - extraAt, at - extraAt + 20)), Array.from(image.slice(at, at + 20)))
        }

        // A refused entry in the panel, then Escape: the sensor's row keeps
        // the value held before the edit, never one the keys passed on their
        // way (6553 for 65535, 4000 for 40000, 0x1F for 0x1FF), nothing is
        // left to apply and the dash keeps its bytes.
        function test_refusedEntryApplied_data() {
            return [
                { tag: "time-out value 65535", field: "forceValueIntField", typed: "65535",
                  held: { dataValueOnTimeout: 1234 }, heldText: "1234",
                  rowText: "ЗНАЧЕНИЕ ПРИ ТАЙМАУТЕ: <font color='#000000'>1234</font>" },
                { tag: "divider 40000", field: "dividerField", typed: "40000", held: { dataValueDivider: 7 },
                  heldText: "7" },
                { tag: "mask 0x1FF of a byte", field: "hexMaskField", typed: "1FF",
                  held: { isSetupByMask: true, dataMask: 0x3C }, heldText: "0x3C",
                  rowText: "МАСКА: <font color='#000000'>3C</font>" }
            ]
        }
        function test_refusedEntryApplied(data) {
            var E = OkiroEnums
            can().canInMessages[0].isMessageEnabled = true
            sensor(oil).inputDataSource = E.InputSourceCustomCan
            sensor(oil).inputSourceIndex = 0
            var slot = setSlot(oil, Object.assign({ isSetValueOnTimeout: true }, data.held))
            device = harness.startDevice("dash", kernel)
            device.takeImageOf(kernel)
            tryCompare(kernel, "oKiroStatus", 1, 10000)
            openPage()
            verify(oKiro.settleLink(testCase, device))
            device.clearReceived()
            var before = Array.from(new Uint8Array(device.image()))

            mouseClick(findChild(row(oil), "configBtn"))
            waitPanel("customCanPopup", true)
            var field = control(data.field)
            compare(field.text, data.heldText)
            retype(field, data.typed)
            compare(field.text, data.field === "hexMaskField" ? "0x" + data.typed : data.typed)
            verify(Qt.colorEqual(field.borderColor, "red"))
            for (var key in data.held)
                compare(slot[key], data.held[key], key)
            keyClick(Qt.Key_Escape)
            waitPanel("customCanPopup", false)
            compare(field.text, data.heldText)
            if (data.rowText !== undefined)
                verify(infoOf(oil).indexOf(data.rowText) >= 0, infoOf(oil))

            verify(!findChild(page, "applyButtonRight").visible)
            verify(!DevSettings.dash.hasChanges)
            verify(oKiro.settleLink(testCase, device))
            compare(device.received.filter(function (m) { return m.action === E.FlashData }).length, 0)
            compare(Array.from(new Uint8Array(device.image())), before)
            for (key in data.held)
                compare(slot[key], data.held[key], key)
        }

        // A 0 typed into the multiplier or the divider is refused: Apply
        // names the field and why while the field shows the 0, stores and
        // sends nothing, and the field shows the stored value once told.
        // Mended, the value reaches the dash with the edit made before.
        function test_zeroHoldsApply_data() {
            return [
                { tag: "multiplier", field: "multiplierField", key: "dataValueMultiplier", at: 16,
                  name: "Множитель" },
                { tag: "divider", field: "dividerField", key: "dataValueDivider", at: 18, name: "Делитель" }
            ]
        }
        function test_zeroHoldsApply(data) {
            var E = OkiroEnums
            can().canInMessages[0].isMessageEnabled = true
            sensor(oil).inputDataSource = E.InputSourceCustomCan
            sensor(oil).inputSourceIndex = 0
            var slot = setSlot(oil, { dataValueMultiplier: 7, dataValueDivider: 9 })
            var held = slot[data.key]
            device = harness.startDevice("dash", kernel)
            device.takeImageOf(kernel)
            tryCompare(kernel, "oKiroStatus", 1, 10000)
            openPage()
            verify(oKiro.settleLink(testCase, device))
            device.clearReceived()
            var before = Array.from(new Uint8Array(device.image()))

            mouseClick(findChild(row(oil), "configBtn"))
            waitPanel("customCanPopup", true)
            retype(control("offsetField"), "5")
            var field = control(data.field)
            retype(field, "0")
            var apply = findChild(page, "applyButtonRight")
            verify(apply.visible)
            mouseClick(apply)
            var message = oKiro.shownPopup(testCase)
            compare(message.dialogTitle, "Значение не принято")
            compare(message.dialogText.split("\n")[0], "Значение «" + data.name + "» не может быть 0.")
            compare(field.text, "0")
            oKiro.answerPopup(testCase, "okBtn")
            compare(field.text, String(held))
            compare(slot[data.key], held)
            verify(oKiro.settleLink(testCase, device))
            compare(device.received.filter(function (m) { return m.action === E.FlashData }).length, 0)
            compare(Array.from(new Uint8Array(device.image())), before)

            retype(field, "3")
            mouseClick(apply)
            tryVerify(function () { return device.receivedCount(E.FlashData, E.DashExtraSettingsData) === 1 }, 10000)
            tryVerify(function () { return new Uint8Array(device.image())[oilRecord + data.at] === 3 }, 5000)
            var image = new Uint8Array(device.image())
            compare(Array.from(image.slice(oilRecord + 14, oilRecord + 20)),
                    [5, 0].concat(data.key === "dataValueMultiplier" ? [3, 0, 9, 0] : [7, 0, 3, 0]))
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false, name: "sensor-sources-can-16bit" },
                { tag: "small desktop", width: 672, height: 600, mobile: false, name: "sensor-sources-can-16bit-small" },
                { tag: "phone", width: 2340, height: 1080, mobile: true, name: "sensor-sources-can-16bit-phone" }
            ]
        }
        function test_pictures(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryVerify(function () { return oKiro.sizeApplied })
            var tables = DevSettings.dash.customAnalogSensors
            tables[3].sensorType = OkiroEnums.RangeTable_CustomAnalogType
            tables[3].name = "Рычаг"
            var message = can().canInMessages[1]
            message.isFrameSet = true
            message.isMessageEnabled = true
            message.canId = 0x3E8
            sensor(oil).inputDataSource = OkiroEnums.InputSourceCustomCan
            sensor(oil).inputSourceIndex = 1
            setSlot(oil, { isSize16Bit: true, isSwapBytes: true, dataByteIndex: 4, dataMask: 0x3FF0,
                           isSetupByMask: true, isSetValueOnTimeout: true, dataValueOnTimeout: 40000,
                           dataValueMultiplier: 3, dataValueDivider: 10, dataValueOffset: -40, analogTableId: 4,
                           frameId: 2, canInMessageIndex: 1 })
            openPage()
            mouseClick(findChild(row(oil), "configBtn"))
            waitPanel("customCanPopup", true)
            tryCompare(control("shadow1"), "opacity", 1)
            oKiro.saveGrab(testCase, data.name)
            // Where the window is too low for the groups, they scroll to
            // their lowest control.
            var area = control("lowerArea")
            var lowest = control("frameIdSpinBox")
            var bottom = function () { return lowest.mapToItem(area, 0, lowest.height).y }
            compare(area.interactive, bottom() > area.height)
            if (!area.interactive)
                return
            area.contentY = area.contentHeight - area.height
            tryVerify(function () { return bottom() <= area.height })
            oKiro.saveGrab(testCase, data.name + "-scrolled")
        }
    }
}
