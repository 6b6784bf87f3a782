import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// What a user types into a hexadecimal field is what the field shows, holds
// and sends. Digits typed without "0x" get the prefix in front of them, in
// upper case; a "0x" typed by the user is the one prefix. Each text is typed
// key by key over the field's selected text, into the emptied field, and
// after the text it shows; then on the module's pages that hold such a field
// (a keypad's id, a received message's identifier, a digital input's mask)
// the model and the image the module receives after the page's apply.
HarnessWindow {
    id: oKiro

    CanPageDriver { id: can; testCase: testCase }

    Component {
        id: hexComponent
        HexTextField { enabled: true; intTo: 0xFFFF }
    }

    // The module's image: keypad 0, the custom-CAN block, received message i
    // (its identifier first, 32 bits) and digital input i (its mask at 34).
    readonly property int keypad0: 24640
    readonly property int canBlock: 30464
    function messageAt(i) { return canBlock + 8 * i }
    function digitalInputAt(i) { return canBlock + 2432 + 36 * i }

    TestCase {
        id: testCase
        name: "HexEntry"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        property var device: null

        function cleanup() {
            can.closeAll()
        }

        function cleanupTestCase() {
            if (device !== null)
                device.stop()
        }

        // Puts the field's text up for `way` with the field focused, then
        // types `text` key by key.
        function typeInto(field, way, text) {
            if (!field.activeFocus)
                mouseClick(field)
            tryVerify(function () { return field.activeFocus })
            if (way === "over a selection") {
                field.selectAll()
            } else if (way === "into an empty field") {
                field.selectAll()
                keyClick(Qt.Key_Backspace)
                compare(field.text, "0x")
            } else {
                field.deselect()
                field.cursorPosition = field.text.length
            }
            verify(harness.typeText(text))
        }

        // The field holds 0x5 before each edit.
        function test_typed_data() {
            var typed = [
                { text: "20", value: 0x20 }, { text: "1A0", value: 0x1A0 }, { text: "F0", value: 0xF0 },
                { text: "7FF", value: 0x7FF }, { text: "0x2A", value: 0x2A }, { text: "0x10", value: 0x10 },
                { text: "0x1a", value: 0x1A },
                // The first key, without a prefix, is rewritten in upper case;
                // the keys after the prefix stay as typed.
                { text: "a1", value: 0xA1, over: "0xA1", empty: "0xa1" }
            ]
            var rows = []
            typed.forEach(function (entry) {
                var shown = entry.text.indexOf("0x") === 0 ? entry.text : "0x" + entry.text
                rows.push({ tag: entry.text + " over a selection", way: "over a selection", typed: entry.text,
                            text: entry.over || shown, value: entry.value })
                rows.push({ tag: entry.text + " into an empty field", way: "into an empty field", typed: entry.text,
                            text: entry.empty || shown, value: entry.value })
            })
            // After the text shown: the digits go on behind it, a second "0x"
            // is no digit and is refused.
            var appended = [["20", "0x520"], ["1A0", "0x51A0"], ["F0", "0x5F0"], ["7FF", "0x57FF"],
                            ["0x2A", "0x502A"], ["0x10", "0x5010"], ["a1", "0x5a1"]]
            appended.forEach(function (entry) {
                rows.push({ tag: entry[0] + " after the text", way: "after the text", typed: entry[0],
                            text: entry[1], value: parseInt(entry[1], 16) })
            })
            // Past the bound the field keeps the value it held and says so.
            rows.push({ tag: "1FFFF over a selection", way: "over a selection", typed: "1FFFF", text: "0x1FFFF",
                        value: 0x5, refused: true })
            return rows
        }
        function test_typed(data) {
            var field = createTemporaryObject(hexComponent, oKiro)
            field.intValue = 0x5
            compare(field.text, "0x5")
            typeInto(field, data.way, data.typed)
            compare(field.text, data.text)
            compare(field.intValue, data.value)
            compare(field.isValid, !data.refused)
            compare(field.color, Qt.color("black"))
            keyClick(Qt.Key_Return)
            compare(field.text, data.refused ? "0x5" : data.text)
            compare(field.intValue, data.value)
        }

        // ---- on the module's pages ----

        // The module connected, holding the kernel's image, with a keypad of
        // a model whose id can be set, received message 2 used with a
        // standard identifier shown in hexadecimal, and digital input 0
        // reading message 3 by a mask.
        function setUpModule() {
            kernel.loadDefaultPdmSettings(false)
            var keypad = DevSettings.pdm.keypads[0]
            keypad.keypadType = OkiroEnums.Device_oTap_I_Keypad
            keypad.keypadSerial = 0x15
            var messages = DevSettings.pdm.customCan.canInMessages
            for (var i = 2; i <= 3; ++i) {
                messages[i].isMessageEnabled = true
                messages[i].isIdExtended = false
                messages[i].canId = 0x123 + i
                messages[i].isFrameSet = false
            }
            var input = DevSettings.pdm.customCan.canDigitalInputs[0]
            input.inputName = "Вход"
            input.isInputEnabled = true
            input.canInMessageIndex = 3
            input.isSetupByMask = true
            input.dataMask = 0x02
            AppSettings.canInputMessagesIdFormatIsHex = [0, 0, 1, 0, 0, 0, 0, 0]
            DevSettings.pdm.keypadsHasChanges = true
            DevSettings.pdm.customCanHasChanges = true
            kernel.applyNewPdmSettings()
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oZor12
            if (device === null) {
                device = oKiro.connectDevice(testCase, "pdm")
            } else {
                tryVerify(function () {
                    return JSON.stringify(Array.from(new Uint8Array(device.image())))
                            === JSON.stringify(Array.from(new Uint8Array(harness.storedValue("pdmCommonSettings"))))
                }, 10000, "the module holds the stored image")
                verify(oKiro.settleLink(testCase, device))
                device.clearReceived()
            }
        }

        function pageField(data) {
            if (data.page === "keypadSettinsDialog") {
                var page = oKiro.openStackPage(testCase, data.page, {})
                can.page = page
                return findChild(page, "keyPadSerial")
            }
            can.listName = "listOfMessages"
            can.open(data.page, { parentDev: OkiroEnums.Device_oZor12 }, OkiroEnums.Device_oZor12)
            if (data.page === "canInputMessagesDialog")
                return can.control(2, "hexCanIdField")
            mouseClick(can.control(0, "configBtn"))
            can.panel(true)
            return findChild(can.page, "hexMaskField")
        }

        function stored(data) {
            if (data.page === "keypadSettinsDialog")
                return DevSettings.pdm.keypads[0].keypadSerial
            if (data.page === "canInputMessagesDialog")
                return DevSettings.pdm.customCan.canInMessages[2].canId
            return DevSettings.pdm.customCan.canDigitalInputs[0].dataMask
        }

        function test_typedOnPage_data() {
            var keypadId = { page: "keypadSettinsDialog", at: oKiro.keypad0 + 6, size: 2 }
            var messageId = { page: "canInputMessagesDialog", at: oKiro.messageAt(2), size: 4 }
            var mask = { page: "canDigitalInputsDialog", at: oKiro.digitalInputAt(0) + 34, size: 1 }
            return [
                Object.assign({ tag: "keypad id 20", typed: "20", text: "0x20", value: 0x20 }, keypadId),
                Object.assign({ tag: "keypad id F0", typed: "F0", text: "0xF0", value: 0xF0 }, keypadId),
                Object.assign({ tag: "keypad id 0x2A", typed: "0x2A", text: "0x2A", value: 0x2A }, keypadId),
                Object.assign({ tag: "message id 1A0", typed: "1A0", text: "0x1A0", value: 0x1A0 }, messageId),
                Object.assign({ tag: "message id 7FF", typed: "7FF", text: "0x7FF", value: 0x7FF }, messageId),
                Object.assign({ tag: "mask F0", typed: "F0", text: "0xF0", value: 0xF0 }, mask),
                Object.assign({ tag: "mask 0x10", typed: "0x10", text: "0x10", value: 0x10 }, mask)
            ]
        }
        function test_typedOnPage(data) {
            setUpModule()
            var field = pageField(data)
            verify(field.visible && field.enabled)
            typeInto(field, "over a selection", data.typed)
            compare(field.text, data.text)
            compare(field.intValue, data.value)
            compare(stored(data), data.value)
            var apply = findChild(can.page, "applyButtonRight")
            verify(apply.visible)
            mouseClick(apply)
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.PdmCommonSettings) === 1
                        && device.image().byteLength === 40960
            }, 30000, "the module took the image")
            var bytes = Array.from(new Uint8Array(device.image()).slice(data.at, data.at + data.size))
            var expected = []
            for (var b = 0; b < data.size; ++b)
                expected.push((data.value >>> (8 * b)) & 0xFF)
            compare(bytes, expected)
            compare(field.text, data.text)
        }
    }
}
