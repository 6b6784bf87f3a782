import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The sent-messages page of both devices on the program's settings stack
// with the real kernel: a message set up and applied to a fake module, the
// defaults a message takes when it is no longer sent, sizes and rates the
// boxes cannot show, and the way to a message's data items.
HarnessWindow {
    id: oKiro

    CanPageDriver { id: can; testCase: testCase }

    TestCase {
        id: testCase
        name: "CanOutputMessages"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        property var device: null

        function init() {
            kernel.resetOkiroSettings()
            kernel.loadDefaultPdmSettings(true)
            DevSettings.dash.hasChanges = false
            DevSettings.pdm.hasChanges = false
            AppSettings.canOutputMessagesIdFormatIsHex = []
            AppSettings.canOutputMessagesIdFormatIsHexDash = []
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

        // Message i of a device, sent, standard, with `fields` on top.
        function store(dev, i, fields) {
            var message = block(dev).canOutMessages[i]
            message.isMessageEnabled = true
            message.isIdExtended = false
            message.canId = 0x200 + i
            message.frameSize = 8
            message.rateMillis = 100
            for (var name in fields)
                message[name] = fields[name]
            return message
        }

        function open(dev) {
            return can.open("canOutputMessagesDialog", { parentDev: dev }, dev)
        }

        function itemFields(item) {
            return [item.inChannelType, item.inChannel, item.dataSize, item.dataByteIndex, item.dataBitIndex,
                    item.configBits, item.isSignedValue, item.isSwapBytes, item.dataValueOffset,
                    item.dataValueMultiplier, item.dataValueDivider, item.constantData]
        }

        // A message set up on the page and applied reaches the module whole:
        // identifier, flags with the size, and the period.
        function test_messageAppliedToTheModule() {
            var dev = OkiroEnums.Device_oZor12
            device = harness.startDevice("pdm", kernel)
            device.takeImageOf(kernel)
            tryCompare(kernel, "oKiroStatus", 1, 10000)
            tryCompare(kernel, "deviceId", OkiroEnums.Device_oZor12, 10000)
            open(dev)
            var apply = findChild(can.page, "applyButtonRight")
            verify(!apply.visible)
            verify(oKiro.settleLink(testCase, device))
            device.clearReceived()

            can.choose(can.control(0, "canMessageIdTypeCombo"), "Standart ID ->")
            can.type(can.control(0, "intCanIdField"), "291")
            can.choose(can.control(0, "frameRateCombo"), "20 гц")
            var message = block(dev).canOutMessages[0]
            compare([message.isMessageEnabled, message.isIdExtended, message.canId, message.frameSize,
                     message.rateMillis], [true, false, 291, 8, 50])
            verify(DevSettings.pdm.hasChanges)
            verify(!DevSettings.dash.hasChanges)
            verify(apply.visible)

            mouseClick(apply)
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.PdmCommonSettings) === 1
            }, 10000)
            tryCompare(apply, "visible", false)
            compare(can.stack().currentItem, can.page)
            var image = new Uint8Array(device.image())
            compare(Array.from(image.slice(30528, 30532)), [0x23, 0x01, 0, 0])
            compare(image[30532], 0x21)
            compare(Array.from(image.slice(30534, 30536)), [0x32, 0])
        }

        // The size and rate a user picks are written, each raising the flag.
        function test_sizeAndRatePicked_data() {
            return [
                { tag: "3 bytes", box: "frameSizeCombo", pick: "3 байта", field: "frameSize", stored: 3 },
                { tag: "1 hz", box: "frameRateCombo", pick: "1 гц", field: "rateMillis", stored: 1000 },
                { tag: "50 hz", box: "frameRateCombo", pick: "50 гц", field: "rateMillis", stored: 20 }
            ]
        }
        function test_sizeAndRatePicked(data) {
            var dev = OkiroEnums.Device_oKiro7
            var message = store(dev, 3, {})
            open(dev)
            compare(can.control(3, "frameRateCombo").currentText, "10 гц")
            compare(can.control(3, "frameSizeCombo").currentText, "8 байт")
            verify(!DevSettings.dash.hasChanges)
            can.choose(can.control(3, "frameRateCombo"), "2 гц")
            can.choose(can.control(3, data.box), data.pick)
            compare(message[data.field], data.stored)
            verify(DevSettings.dash.hasChanges)
            verify(can.control(3, data.box).activeFocus)
        }

        // No longer sent, a message takes its row's defaults with its data
        // items cleared; the row shows them when the message is sent again.
        function test_notSentPutsBackTheDefaults_data() {
            return [
                { tag: "module", dev: OkiroEnums.Device_oZor12, base: 0x550 },
                { tag: "dash", dev: OkiroEnums.Device_oKiro7, base: 0x650 }
            ]
        }
        function test_notSentPutsBackTheDefaults(data) {
            var message = store(data.dev, 1, { isIdExtended: true, canId: 0x1ABCDE, frameSize: 3, rateMillis: 20 })
            message.userData.forEach(function (item, k) {
                item.inChannelType = 3
                item.inChannel = k
                item.dataSize = 8
                item.dataByteIndex = 2
                item.dataValueMultiplier = 5
                item.constantData = -7
                item.isSwapBytes = true
            })
            open(data.dev)
            can.choose(can.control(1, "canMessageIdTypeCombo"), "не используется")
            compare([message.canId, message.frameSize, message.rateMillis, message.isMessageEnabled,
                     message.isIdExtended], [data.base + 1, 8, 100, false, false])
            compare(message.userData.length, 16)
            message.userData.forEach(function (item, k) {
                compare(itemFields(item), [0, 0, 0, 0, 0, 0, false, false, 0, 0, 0, 0], "item " + k)
            })
            verify(block(data.dev).hasChanges)
            for (var name of ["intCanIdField", "hexCanIdField", "decRadioBtn", "hexRadioBtn", "frameSizeCombo",
                              "frameRateCombo", "configBtn"])
                verify(!can.control(1, name).visible, name)

            can.choose(can.control(1, "canMessageIdTypeCombo"), "Standart ID ->")
            compare(message.canId, data.base + 1)
            compare(can.control(1, "intCanIdField").text, String(data.base + 1))
            compare(can.control(1, "frameSizeCombo").currentText, "8 байт")
            compare(can.control(1, "frameRateCombo").currentText, "10 гц")
            compare(message.rateMillis, 100)
        }

        // A rate of no entry shows the first one and stays stored; a size
        // outside 1..8 shows none and becomes 8 when the type changes.
        function test_valuesTheBoxesCannotShow_data() {
            return [
                { tag: "10 ms", fields: { rateMillis: 10 }, rate: "1 гц", size: "8 байт", stays: { rateMillis: 10 } },
                { tag: "size 0", fields: { frameSize: 0 }, rate: "10 гц", size: "", stays: { frameSize: 0 } },
                { tag: "size 9", fields: { frameSize: 9 }, rate: "10 гц", size: "", stays: { frameSize: 9 } }
            ]
        }
        function test_valuesTheBoxesCannotShow(data) {
            var dev = OkiroEnums.Device_oZor12
            var message = store(dev, 6, data.fields)
            open(dev)
            compare(can.control(6, "frameRateCombo").currentText, data.rate)
            compare(can.control(6, "frameSizeCombo").currentText, data.size)
            for (var name in data.stays)
                compare(message[name], data.stays[name], name)
            verify(!DevSettings.pdm.hasChanges)

            can.choose(can.control(6, "canMessageIdTypeCombo"), "Extended ID ->")
            compare(message.frameSize, 8)
            compare(can.control(6, "frameSizeCombo").currentText, "8 байт")
            compare(message.rateMillis, data.fields.rateMillis || 100)
        }

        // The configure button of a sent message opens its data items with
        // the message's place, block and device; Back on the page leaves it.
        function test_configureOpensTheDataItems_data() {
            return [
                { tag: "module", dev: OkiroEnums.Device_oZor12 },
                { tag: "dash", dev: OkiroEnums.Device_oKiro7 }
            ]
        }
        function test_configureOpensTheDataItems(data) {
            store(data.dev, 5, {})
            open(data.dev)
            verify(!can.control(4, "configBtn").visible)
            var depth = can.stack().depth
            mouseClick(can.control(5, "configBtn"))
            tryCompare(can.stack(), "busy", false)
            var items = can.stack().currentItem
            compare(items.objectName, "canOutputDataDialog")
            compare(items.parentMessage, 5)
            compare(items.parentDev, data.dev)
            verify(items.customCanSettings === block(data.dev))

            mouseClick(findChild(items, "backButton"))
            tryCompare(can.stack(), "depth", depth)
            tryCompare(can.stack(), "busy", false)
            compare(can.stack().currentItem, can.page)
            verify(!can.page.customBackButtonFunction)
            mouseClick(findChild(can.page, "backButton"))
            tryCompare(can.stack(), "depth", depth - 1)
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false, name: "can-output-messages" },
                { tag: "small screen", width: 672, height: 420, mobile: false, name: "can-output-messages-small" },
                { tag: "phone", width: 2340, height: 1080, mobile: true, name: "can-output-messages-phone" }
            ]
        }
        function test_pictures(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryVerify(function () { return oKiro.sizeApplied })
            var dev = OkiroEnums.Device_oKiro7
            store(dev, 0, {})
            store(dev, 1, { isIdExtended: true, canId: 0x18FF50E5, frameSize: 6, rateMillis: 20 })
            store(dev, 4, { canId: 0x301, rateMillis: 1000 })
            store(dev, 6, { canId: 0x301, frameSize: 2, rateMillis: 500 })
            AppSettings.canOutputMessagesIdFormatIsHexDash = [0, 1, 0, 0, 1, 0, 0, 0]
            open(dev)
            oKiro.saveGrab(testCase, data.name)
        }
    }
}
