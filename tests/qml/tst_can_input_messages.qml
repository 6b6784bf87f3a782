import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The received-messages page of both devices on the program's settings
// stack with the real kernel: what a rebuild mends, the row descriptions,
// the settings panel with its repairs, the frame chain and the mask, a
// reload while the panel is open, and the ways the panel closes.
HarnessWindow {
    id: oKiro

    CanPageDriver { id: can; testCase: testCase }

    TestCase {
        id: testCase
        name: "CanInputMessages"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        readonly property string singleFrame: "РАЗМЕР: <font color='#000000'>8 БАЙТ</font><br>"
                                              + "ТАЙМАУТ: <font color='#000000'>2.0 СЕК</font><br>"
                                              + "ТИП: <font color='#000000'>ОДИНОЧНЫЙ КАДР</font>"

        function init() {
            kernel.resetOkiroSettings()
            kernel.loadDefaultPdmSettings(true)
            DevSettings.dash.hasChanges = false
            DevSettings.pdm.hasChanges = false
            AppSettings.canInputMessagesIdFormatIsHex = []
            AppSettings.canInputMessagesIdFormatIsHexDash = []
        }

        function cleanup() {
            can.closeAll()
            oKiro.setUp(1280, 800, false)
            tryVerify(function () { return oKiro.sizeApplied })
        }

        function block(dev) {
            return dev === OkiroEnums.Device_oKiro7 ? DevSettings.dash.extra.customCan : DevSettings.pdm.customCan
        }

        // Message i of a device, used, standard, with `fields` on top.
        function store(dev, i, fields) {
            var message = block(dev).canInMessages[i]
            message.isMessageEnabled = true
            message.isIdExtended = false
            message.canId = 0x100 + i
            message.frameSize = 8
            message.timeoutMillis = 2000
            message.isFrameSet = false
            message.frameIdPosition = 0
            for (var name in fields)
                message[name] = fields[name]
            return message
        }

        function storeMask(dev, i, mask) {
            var masks = Array.from(block(dev).canInMessagesFrameIdMask)
            masks[i] = mask
            block(dev).canInMessagesFrameIdMask = masks
        }

        function open(dev) {
            return can.open("canInputMessagesDialog", dev === undefined ? {} : { parentDev: dev }, dev)
        }

        function noFlagRaised() {
            return !DevSettings.dash.hasChanges && !DevSettings.pdm.hasChanges
                    && !block(OkiroEnums.Device_oKiro7).hasChanges && !block(OkiroEnums.Device_oZor12).hasChanges
        }

        function description(i) {
            return can.control(i, "descriptionLabel").text
        }

        function popUpControl(name) {
            return findChild(can.page, name)
        }

        function openPanel(i) {
            mouseClick(can.control(i, "configBtn"))
            return can.panel(true)
        }

        // ---- the rows ----

        // Opening mends a time-out the panel cannot show and a preference
        // list of another length without raising a flag; the page edits the
        // block of the device it was pushed for, the module's without one.
        function test_openingMendsWithoutAFlag_data() {
            return [
                { tag: "pushed without a device", dev: undefined, edited: OkiroEnums.Device_oZor12,
                  other: OkiroEnums.Device_oKiro7, key: "canInputMessagesIdFormatIsHex" },
                { tag: "module", dev: OkiroEnums.Device_oZor12, edited: OkiroEnums.Device_oZor12,
                  other: OkiroEnums.Device_oKiro7, key: "canInputMessagesIdFormatIsHex" },
                { tag: "dash", dev: OkiroEnums.Device_oKiro7, edited: OkiroEnums.Device_oKiro7,
                  other: OkiroEnums.Device_oZor12, key: "canInputMessagesIdFormatIsHexDash" }
            ]
        }
        function test_openingMendsWithoutAFlag(data) {
            store(data.edited, 0, { timeoutMillis: 50 })
            store(data.edited, 1, { timeoutMillis: 60001 })
            store(data.edited, 2, { timeoutMillis: 60000 })
            // Every row used: each shows its preference.
            for (var used = 3; used < 8; ++used)
                store(data.edited, used, {})
            store(data.other, 0, { timeoutMillis: 50 })
            AppSettings[data.key] = [1, 1, 1, 1, 1, 1, 1]
            open(data.dev)
            verify(can.page.customCanSettings === block(data.edited))
            var messages = block(data.edited).canInMessages
            compare(messages[0].timeoutMillis, 2000)
            compare(messages[1].timeoutMillis, 2000)
            compare(messages[2].timeoutMillis, 60000)
            compare(block(data.other).canInMessages[0].timeoutMillis, 50)
            compare(AppSettings[data.key], [0, 0, 0, 0, 0, 0, 0, 0])
            for (var i = 0; i < 8; ++i)
                verify(can.control(i, "decRadioBtn").checked, "row " + i)
            compare(description(0), singleFrame)
            verify(noFlagRaised())
            verify(!findChild(can.page, "applyButtonRight").visible)
        }

        // The description of a row as it is made.
        function test_descriptions_data() {
            return [
                { tag: "chain of 4, 0.5 s", fields: { frameSize: 4, timeoutMillis: 500, isFrameSet: true },
                  text: "РАЗМЕР: <font color='#000000'>4 БАЙТА</font><br>ТАЙМАУТ: <font color='#000000'>0.5 СЕК</font>"
                        + "<br>ТИП: <font color='#000000'>ЦЕПОЧКА КАДРОВ</font>" },
                { tag: "1 byte, 60 s", fields: { frameSize: 1, timeoutMillis: 60000 },
                  text: "РАЗМЕР: <font color='#000000'>1 БАЙТ</font><br>ТАЙМАУТ: <font color='#000000'>60.0 СЕК</font>"
                        + "<br>ТИП: <font color='#000000'>ОДИНОЧНЫЙ КАДР</font>" },
                { tag: "size 12 has no size line", fields: { frameSize: 12 },
                  text: "ТАЙМАУТ: <font color='#000000'>2.0 СЕК</font><br>ТИП: <font color='#000000'>ОДИНОЧНЫЙ КАДР</font>" }
            ]
        }
        function test_descriptions(data) {
            store(OkiroEnums.Device_oZor12, 3, data.fields)
            open(OkiroEnums.Device_oZor12)
            compare(description(3), data.text)
            compare(can.page.makeDescriptionText(3), data.text)
            verify(can.control(3, "descriptionLabel").visible)
        }

        // "не используется" puts back the row's defaults (the mask byte
        // stays), hides the row's other controls and raises the flag; a
        // type chosen after it starts from the default identifier.
        function test_notUsedPutsBackTheDefaults_data() {
            return [
                { tag: "module", dev: OkiroEnums.Device_oZor12, base: 0x500 },
                { tag: "dash", dev: OkiroEnums.Device_oKiro7, base: 0x600 }
            ]
        }
        function test_notUsedPutsBackTheDefaults(data) {
            store(data.dev, 2, { isIdExtended: true, canId: 0x1ABCDE, frameSize: 3, timeoutMillis: 700,
                                 isFrameSet: true, frameIdPosition: 2 })
            storeMask(data.dev, 2, 0x3C)
            open(data.dev)
            can.choose(can.control(2, "canMessageIdTypeCombo"), "не используется")
            var message = block(data.dev).canInMessages[2]
            compare([message.canId, message.frameSize, message.timeoutMillis, message.isFrameSet,
                     message.frameIdPosition, message.isMessageEnabled, message.isIdExtended],
                    [data.base + 2, 8, 2000, false, 0, false, false])
            compare(block(data.dev).canInMessagesFrameIdMask[2], 0x3C)
            verify(block(data.dev).hasChanges)
            for (var name of ["intCanIdField", "hexCanIdField", "decRadioBtn", "descriptionLabel", "configBtn"])
                verify(!can.control(2, name).visible, name)
            verify(can.control(2, "canMessageIdTypeCombo").activeFocus)

            can.choose(can.control(2, "canMessageIdTypeCombo"), "Standart ID ->")
            compare(message.canId, data.base + 2)
            verify(message.isMessageEnabled)
            compare(can.control(2, "intCanIdField").text, String(data.base + 2))
            compare(description(2), singleFrame)
        }

        // A type change mends a frame size the message cannot have.
        function test_typeChangeMendsTheFrameSize() {
            store(OkiroEnums.Device_oZor12, 5, { frameSize: 0 })
            open(OkiroEnums.Device_oZor12)
            can.choose(can.control(5, "canMessageIdTypeCombo"), "Extended ID ->")
            compare(block(OkiroEnums.Device_oZor12).canInMessages[5].frameSize, 8)
            compare(description(5), singleFrame)
        }

        // ---- the settings panel ----

        // Opening shows the message's values, mends what the panel cannot
        // show (raising the flag) and leaves a position beyond the frame
        // stored until the user picks one.
        function test_panelOpens_data() {
            return [
                { tag: "chain", fields: { timeoutMillis: 1500, frameSize: 6, isFrameSet: true, frameIdPosition: 3 },
                  mask: 0x3C, shown: { timeout: 1500, size: 5, type: 1, position: 3, positions: 6, mask: "0x3C" },
                  stored: { frameSize: 6, frameIdPosition: 3, mask: 0x3C }, flag: false },
                { tag: "mask 0", fields: {}, mask: 0,
                  shown: { timeout: 2000, size: 7, type: 0, position: 0, positions: 8, mask: "0xFF" },
                  stored: { frameSize: 8, frameIdPosition: 0, mask: 0xFF }, flag: true },
                { tag: "size 12", fields: { frameSize: 12 }, mask: 0xF0,
                  shown: { timeout: 2000, size: 7, type: 0, position: 0, positions: 8, mask: "0xF0" },
                  stored: { frameSize: 8, frameIdPosition: 0, mask: 0xF0 }, flag: true },
                { tag: "position past a 4-byte frame",
                  fields: { frameSize: 4, isFrameSet: true, frameIdPosition: 5 }, mask: 0x0F,
                  shown: { timeout: 2000, size: 3, type: 1, position: 0, positions: 4, mask: "0xF" },
                  stored: { frameSize: 4, frameIdPosition: 5, mask: 0x0F }, flag: false }
            ]
        }
        function test_panelOpens(data) {
            var dev = OkiroEnums.Device_oKiro7
            var message = store(dev, 4, data.fields)
            storeMask(dev, 4, data.mask)
            open(dev)
            var apply = findChild(can.page, "applyButtonRight")
            openPanel(4)
            compare(popUpControl("timeoutSpinBox").value, data.shown.timeout)
            compare(popUpControl("frameSizeCombo").currentIndex, data.shown.size)
            compare(popUpControl("frameTypeCombo").currentIndex, data.shown.type)
            compare(popUpControl("frameIdPosCombo").currentIndex, data.shown.position)
            compare(popUpControl("frameIdPosCombo").count, data.shown.positions)
            compare(popUpControl("frameIdPosCombo").enabled, data.shown.type === 1)
            compare(popUpControl("hexMaskField").enabled, data.shown.type === 1)
            compare(popUpControl("hexMaskField").text, data.shown.mask)
            compare(message.frameSize, data.stored.frameSize)
            compare(message.frameIdPosition, data.stored.frameIdPosition)
            compare(block(dev).canInMessagesFrameIdMask[4], data.stored.mask)
            compare(DevSettings.dash.hasChanges, data.flag)
            compare(apply.visible, data.flag)
            compare(can.page.settingsPopUp.currentItemIndex, 4)
            compare(can.page.lastRowFocusedIndex, 4)
        }

        // The mask goes to the message's byte of the block's list alone; a
        // value above 0xFF is not taken, 0 is (and shows as wrong).
        function test_maskEntries_data() {
            return [
                { tag: "0x3C", typed: "3C", stored: 0x3C, flag: true },
                { tag: "0x0", typed: "0", stored: 0, flag: true }
            ]
        }
        function test_maskEntries(data) {
            var dev = OkiroEnums.Device_oZor12
            store(dev, 5, { isFrameSet: true })
            block(dev).canInMessagesFrameIdMask = [1, 2, 3, 4, 5, 6, 7, 8]
            open(dev)
            openPanel(5)
            var field = popUpControl("hexMaskField")
            can.type(field, data.typed)
            compare(Array.from(block(dev).canInMessagesFrameIdMask), [1, 2, 3, 4, 5, data.stored, 7, 8])
            compare(DevSettings.pdm.hasChanges, data.flag)
        }

        // A value beyond the mask's range is not taken at all: the byte keeps
        // what was there before the entry.
        function test_maskAboveRangeWritesNothing() {
            var dev = OkiroEnums.Device_oZor12
            store(dev, 5, { isFrameSet: true })
            block(dev).canInMessagesFrameIdMask = [1, 2, 3, 4, 5, 6, 7, 8]
            open(dev)
            openPanel(5)
            var field = popUpControl("hexMaskField")
            mouseClick(field)
            field.text = "0x100"
            compare(field.isValid, false)
            compare(field.intValue, 6)
            compare(Array.from(block(dev).canInMessagesFrameIdMask), [1, 2, 3, 4, 5, 6, 7, 8])
            verify(!DevSettings.pdm.hasChanges)
        }

        // A smaller frame takes a position beyond it back to the first byte;
        // a position inside it stays. The list always has one entry a byte.
        function test_frameSizeAndPosition_data() {
            return [
                { tag: "8 at 6 to 4 bytes", size: 8, position: 6, pick: "4 байта", stored: 0, shown: 0, entries: 4 },
                { tag: "8 at 2 to 4 bytes", size: 8, position: 2, pick: "4 байта", stored: 2, shown: 2, entries: 4 },
                { tag: "3 at 1 to 8 bytes", size: 3, position: 1, pick: "8 байт", stored: 1, shown: 1, entries: 8 }
            ]
        }
        function test_frameSizeAndPosition(data) {
            var dev = OkiroEnums.Device_oZor12
            var message = store(dev, 1, { frameSize: data.size, isFrameSet: true, frameIdPosition: data.position })
            open(dev)
            openPanel(1)
            compare(popUpControl("frameIdPosCombo").currentIndex, data.position)
            can.choose(popUpControl("frameSizeCombo"), data.pick)
            compare(message.frameSize, data.entries)
            compare(message.frameIdPosition, data.stored)
            compare(popUpControl("frameIdPosCombo").currentIndex, data.shown)
            compare(can.page.framePosModel.count, data.entries)
            compare(can.page.framePosModel.get(data.entries - 1).text, "байт #" + (data.entries - 1))
            verify(DevSettings.pdm.hasChanges)
        }

        // The frame type: a chain enables the position and the mask; a
        // single frame takes the position back to 0 and keeps the mask.
        function test_frameType() {
            var dev = OkiroEnums.Device_oZor12
            var message = store(dev, 0, {})
            storeMask(dev, 0, 0x70)
            open(dev)
            openPanel(0)
            verify(!popUpControl("frameIdPosCombo").enabled)
            can.choose(popUpControl("frameTypeCombo"), "Цепочка кадров")
            verify(message.isFrameSet)
            verify(popUpControl("hexMaskField").enabled)
            can.choose(popUpControl("frameIdPosCombo"), "байт #5")
            compare(message.frameIdPosition, 5)
            verify(popUpControl("frameIdPosCombo").activeFocus)
            can.choose(popUpControl("frameTypeCombo"), "Одиночный кадр")
            verify(!message.isFrameSet)
            compare(message.frameIdPosition, 0)
            compare(popUpControl("frameIdPosCombo").currentIndex, 0)
            verify(!popUpControl("frameIdPosCombo").enabled)
            verify(!popUpControl("hexMaskField").enabled)
            compare(block(dev).canInMessagesFrameIdMask[0], 0x70)
        }

        // A reload while the panel is open rebuilds the rows and keeps the
        // panel on its row with the values it showed; the next edit lands
        // in the message at that place, refilled in place.
        function test_reloadKeepsThePanel() {
            var dev = OkiroEnums.Device_oKiro7
            var message = store(dev, 4, { timeoutMillis: 3000 })
            DevSettings.dash.extraSettingsHasChanges = true
            kernel.applyNewOkiroSettings()
            var folder = harness.makeFolder("can input messages")
            kernel.exportFile(folder + "/dash.okiro", dev, OkiroEnums.Settings_FileType)
            message.timeoutMillis = 1500
            open(dev)
            var panel = openPanel(4)
            var spin = popUpControl("timeoutSpinBox")
            compare(spin.value, 1500)
            var row = can.row(4)

            kernel.loadDataFromFile(folder + "/dash.okiro", dev, OkiroEnums.Settings_FileType)
            tryVerify(function () { return can.row(4) !== row && can.row(4) !== null })
            can.waitRows()
            compare(message.timeoutMillis, 3000)
            verify(panel.isActive)
            compare(panel.openness, 1)
            compare(panel.currentItemIndex, 4)
            compare(spin.value, 1500)
            compare(can.row(4).opacity, 1)
            tryCompare(can.row(3), "opacity", 0)
            verify(!DevSettings.dash.hasChanges)

            mouseClick(spin.plusButton)
            compare(spin.value, 1600)
            verify(block(dev).canInMessages[4] === message)
            compare(message.timeoutMillis, 1600)
            verify(DevSettings.dash.hasChanges)
        }

        // While the panel is open the other rows fade out and the body
        // darkens; Back, Escape or a click beside the panel closes it and
        // the row's description shows the new time-out. The next Back
        // leaves the page.
        function test_panelCloses_data() {
            return [
                { tag: "back button", close: "back" },
                { tag: "escape", close: "escape" },
                { tag: "click beside", close: "beside" }
            ]
        }
        function test_panelCloses(data) {
            var dev = OkiroEnums.Device_oZor12
            store(dev, 6, { timeoutMillis: 600 })
            store(dev, 2, {})
            open(dev)
            var before = description(6)
            var panel = openPanel(6)
            compare(String(findChild(can.page, "content").color), "#333333")
            tryCompare(can.row(2), "opacity", 0)
            compare(can.row(6).opacity, 1)
            verify(can.page.customBackButtonFunction)
            mouseClick(popUpControl("timeoutSpinBox").minusButton)
            compare(block(dev).canInMessages[6].timeoutMillis, 500)
            compare(description(6), before)

            if (data.close === "back")
                mouseClick(findChild(can.page, "backButton"))
            else if (data.close === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(can.page.content, 10, can.page.content.height / 2)
            can.panel(false)
            verify(!panel.visible)
            verify(!can.page.customBackButtonFunction)
            compare(description(6), "РАЗМЕР: <font color='#000000'>8 БАЙТ</font><br>"
                    + "ТАЙМАУТ: <font color='#000000'>0.5 СЕК</font><br>ТИП: <font color='#000000'>ОДИНОЧНЫЙ КАДР</font>")
            tryCompare(can.row(2), "opacity", 1)
            compare(can.stack().currentItem, can.page)

            var depth = can.stack().depth
            mouseClick(findChild(can.page, "backButton"))
            tryCompare(can.stack(), "depth", depth - 1)
        }

        // The panel's texts keep clear of its scroll bar at the window sizes
        // the program makes on 1280 x 800, 960 x 600 and 800 x 600 screens:
        // each ends left of the bar, and none is cut.
        function test_panelTextsClearOfTheScrollBar_data() {
            return [[900, 562], [672, 420], [560, 350]].map(function (size) {
                return { tag: size[0] + " x " + size[1], width: size[0], height: size[1] }
            })
        }
        function test_panelTextsClearOfTheScrollBar(data) {
            oKiro.setUp(data.width, data.height, false)
            tryVerify(function () { return oKiro.sizeApplied })
            var dev = OkiroEnums.Device_oZor12
            store(dev, 1, { isFrameSet: true })
            open(dev)
            openPanel(1)
            var flickable = popUpControl("popUpFlickable")
            var bar = flickable.scrollbar
            verify(bar.visible)
            oKiro.saveGrab(testCase, "can-input-messages-panel-" + data.width)
            var texts = oKiro.shownTexts(flickable.contentItem)
            verify(texts.some(function (text) { return text.text === "Позиция индекса кадра" }))
            texts.forEach(function (text) {
                var right = text.mapToItem(flickable, text.leftPadding + text.contentWidth, 0).x
                verify(right <= bar.x, "\"" + text.text + "\" ends at " + right + ", the bar starts at " + bar.x)
            })
            compare(oKiro.cutTexts(flickable.contentItem), [])
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false, name: "can-input-messages" },
                { tag: "small screen", width: 672, height: 420, mobile: false, name: "can-input-messages-small" },
                { tag: "phone", width: 2340, height: 1080, mobile: true, name: "can-input-messages-phone" }
            ]
        }
        function test_pictures(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryVerify(function () { return oKiro.sizeApplied })
            var dev = OkiroEnums.Device_oZor12
            store(dev, 0, {})
            store(dev, 1, { isIdExtended: true, canId: 0x18FF50E5, frameSize: 6, isFrameSet: true })
            store(dev, 3, { canId: 0x101 })
            store(dev, 5, { canId: 0x101, timeoutMillis: 500 })
            AppSettings.canInputMessagesIdFormatIsHex = [0, 1, 0, 0, 0, 1, 0, 0]
            open(dev)
            oKiro.saveGrab(testCase, data.name)
            openPanel(1)
            tryCompare(can.row(0), "opacity", 0)
            oKiro.saveGrab(testCase, data.name + "-panel")
        }
    }
}
