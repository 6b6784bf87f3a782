import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// A refused number never reaches the dash. Each kind of number field, and
// the message pop-up's number entry, gets a refused text typed over a known
// value; the keystrokes pass through acceptable prefixes ("2", "25" on the
// way to "251"). Whatever ends the edit, the control holds the value from
// before the edit and shows it again, the model keeps it, and the settings
// image the dash receives is byte for byte the one it had before. The page's
// apply and save do not go while the text is refused: they name the field
// and its range, and send nothing.
HarnessWindow {
    id: oKiro

    Component { id: stackComponent; StackHost {} }

    TestCase {
        id: testCase
        name: "RefusedEntries"
        when: windowShown

        property var device: null
        property var stack: null
        property var page: null

        readonly property var common: DevSettings.dash.commonSettings
        // The values the fields hold before each edit, as the model stores them.
        readonly property var held: ({ ewp_TargetTemp: 90, fuelType_stoichiometry: 1470, fuelPressDiffBoost: 0x123 })
        // What a held save says of a typed text, after naming the field.
        readonly property string putBack: "Настройки не сохранены и не отправлены; поле снова покажет сохранённое значение."

        function init() {
            oKiro.closePopups(testCase)
            for (var key in held)
                common[key] = held[key]
            DevSettings.dash.commonSettingsHasChanges = true
            oKiro.oKiroKernel.applyNewOkiroSettings(true)
            if (device === null)
                device = oKiro.connectDevice(testCase, "dash")
            else
                waitForImage(1)
            // The sync check that follows an image: its answer announces the
            // settings, which would end an edit as an apply does.
            verify(oKiro.settleLink(testCase, device))
            device.clearReceived()
        }

        function cleanup() {
            oKiro.closePopups(testCase)
            if (stack !== null)
                stack.destroy()
            stack = null
            page = null
        }

        function cleanupTestCase() {
            if (device !== null)
                device.stop()
        }

        function bytes(buffer) { return Array.from(new Uint8Array(buffer)) }

        // The offsets where two images differ (an empty list when alike).
        function differences(a, b) {
            var offsets = []
            for (var i = 0; i < Math.max(a.length, b.length); ++i) {
                if (a[i] !== b[i])
                    offsets.push(i)
            }
            return offsets
        }

        // Waits until the dash has taken `count` whole images since its
        // record was last emptied, and holds the program's stored image.
        function waitForImage(count) {
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.AllData) >= count
            }, 10000, "the whole image reached the dash")
            tryVerify(function () {
                return JSON.stringify(bytes(device.image()))
                        === JSON.stringify(bytes(harness.storedValue("allSettingsData")))
            }, 10000, "the dash holds the stored image")
        }

        function openPage() {
            stack = createTemporaryObject(stackComponent, oKiro)
            stack.push(stack.framePage)
            page = stack.push(stack.fieldsProbePage)
            tryCompare(stack, "busy", false)
            tryCompare(page, "opacity", 1)
            return page
        }

        // Types as a user does: a click into the field, its text selected
        // (a hexadecimal field's digits after its "0x") and replaced key by
        // key.
        function retype(field, text) {
            mouseClick(field)
            verify(field.activeFocus)
            field.select(field.text.indexOf("0x") === 0 ? 2 : 0, field.text.length)
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function fieldKinds() {
            return {
                integer: { name: "intField", property: "intValue", key: "ewp_TargetTemp", typed: "251",
                           accepted: "120", heldValue: 90, heldText: "90",
                           message: "Значение «Температура» вне диапазона 0 – 250." },
                decimal: { name: "floatField", property: "floatValue", key: "fuelType_stoichiometry",
                           typed: "55", accepted: "12.5", heldValue: 14.7, heldText: "14.70",
                           message: "Значение «Стехиометрия» вне диапазона 0 – 50." },
                hexadecimal: { name: "hexField", property: "intValue", key: "fuelPressDiffBoost", typed: "1FFF",
                               accepted: "7A", heldValue: 0x123, heldText: "0x123",
                               message: "Значение «Давление» вне диапазона 0x0 – 0x7FF." }
            }
        }

        // Presses the page's `button` while `kind`'s text is refused in
        // `field`, which has the focus: it names the field and its range
        // while the field still shows that text, and says that the stored
        // value comes back, which the field shows once the message has gone.
        // The page stays, the dash is sent nothing.
        function pressHeld(button, kind, field) {
            var flashes = device.receivedCount(OkiroEnums.FlashData, OkiroEnums.AllData)
                    + device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData)
            var typed = field.text
            verify(field.activeFocus)
            mouseClick(button)
            var message = oKiro.shownPopup(testCase)
            compare(field.text, typed)
            verify(field.isRefused)
            compare(message.dialogText.split("\n"), [kind.message, putBack])
            oKiro.answerPopup(testCase, "okBtn")
            compare(field.text, kind.heldText)
            compare(stack.depth, 2)
            verify(oKiro.settleLink(testCase, device))
            compare(device.receivedCount(OkiroEnums.FlashData, OkiroEnums.AllData)
                    + device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData), flashes)
        }

        // Ends the edit in `field` on `page` one way; returns whether the
        // page is still open.
        function commit(way, field, kind) {
            switch (way) {
            case "Enter":
                keyClick(Qt.Key_Return)
                return true
            case "Escape":
                keyClick(Qt.Key_Escape)
                tryVerify(function () { return stack.depth === 1 }, 5000, "Escape closed the page")
                return false
            case "focus loss":
                mouseClick(findChild(page, "otherField"))
                return true
            case "apply":
                if (kind !== undefined) {
                    pressHeld(page.applyButtonRight, kind, field)
                    return true
                }
                mouseClick(page.applyButtonRight)
                return true
            case "save":
                pressHeld(page.saveButton, kind, field)
                return true
            case "page change":
                stack.push(stack.framePage)
                tryCompare(stack, "busy", false)
                stack.pop()
                tryCompare(stack, "busy", false)
                return true
            }
            fail("no way " + way)
        }

        function test_refusedFieldText_data() {
            var rows = []
            var kinds = fieldKinds()
            for (var kind in kinds) {
                ["Enter", "Escape", "focus loss", "apply", "save", "page change"].forEach(function (way) {
                    rows.push({ tag: kind + ", " + way, kind: kinds[kind], way: way })
                })
            }
            return rows
        }
        function test_refusedFieldText(data) {
            var kind = data.kind
            var before = bytes(harness.storedValue("allSettingsData"))
            openPage()
            var field = findChild(page, kind.name)
            compare(field.text, kind.heldText)
            retype(field, kind.typed)
            verify(!field.acceptableInput || field.isValid === false, "the text is refused")
            compare(field[kind.property], kind.heldValue)
            compare(common[kind.key], held[kind.key])

            if (commit(data.way, field, kind)) {
                compare(field.text, kind.heldText)
                compare(field[kind.property], kind.heldValue)
                compare(field.color, Qt.color("black"))
            }
            compare(common[kind.key], held[kind.key])

            oKiro.oKiroKernel.applyNewOkiroSettings(true)
            waitForImage(1)
            compare(differences(bytes(device.image()), before), [])
        }

        // A value that bounds moved past (another control changed them) is
        // shown as it is stored: Space on the save button names it and asks
        // for it to be mended, and the field goes on showing it.
        function test_movedBoundsHeldFromTheKeyboard() {
            var before = bytes(harness.storedValue("allSettingsData"))
            openPage()
            var field = findChild(page, "intField")
            field.intTo = 80
            verify(field.isRefused)
            page.saveButton.forceActiveFocus()
            keyClick(Qt.Key_Space)
            var message = oKiro.shownPopup(testCase)
            compare(message.dialogText.split("\n"), ["Значение «Температура» вне диапазона 0 – 80.",
                                                     "Исправьте его: до тех пор настройки не сохраняются и не отправляются."])
            compare(field.text, "90")
            oKiro.answerPopup(testCase, "okBtn")
            compare(field.text, "90")
            compare(stack.depth, 2)
            verify(oKiro.settleLink(testCase, device))
            compare(device.receivedCount(OkiroEnums.FlashData, OkiroEnums.AllData)
                    + device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData), 0)
            compare(bytes(harness.storedValue("allSettingsData")), before)
        }

        // The same page takes an accepted text: the wiring above does carry
        // what the field holds to the dash.
        function test_acceptedFieldText_data() {
            var kinds = fieldKinds()
            return [
                { tag: "integer", kind: kinds.integer, stored: 120 },
                { tag: "decimal", kind: kinds.decimal, stored: 1250 },
                { tag: "hexadecimal", kind: kinds.hexadecimal, stored: 0x7A }
            ]
        }
        function test_acceptedFieldText(data) {
            var before = bytes(harness.storedValue("allSettingsData"))
            openPage()
            var field = findChild(page, data.kind.name)
            retype(field, data.kind.accepted)
            commit("apply", field)
            compare(common[data.kind.key], data.stored)
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData) === 1
            }, 10000)
            tryVerify(function () { return JSON.stringify(bytes(device.image())) !== JSON.stringify(before) }, 5000)
            compare(bytes(device.image()), bytes(harness.storedValue("allSettingsData")))
        }

        // The pop-up's entry: OK and Enter take nothing while it is refused,
        // and the pop-up stays open showing what was typed.
        function test_refusedPopupEntry_data() {
            var rows = []
            var entries = [
                { kind: "integer", field: "intInput", props: { isIntInput: true, intFrom: 2, intTo: 25000, intValue: 90 },
                  typed: "30000", value: "intValue" },
                { kind: "decimal", field: "floatInput",
                  props: { isFloatInput: true, floatFrom: 0, floatTo: 50, floatDec: 2, floatValue: 14.7 },
                  typed: "55", value: "floatValue" }
            ]
            entries.forEach(function (entry) {
                ["OK", "Enter"].forEach(function (way) {
                    rows.push({ tag: entry.kind + ", " + way, entry: entry, way: way })
                })
            })
            return rows
        }
        function test_refusedPopupEntry(data) {
            var before = bytes(harness.storedValue("allSettingsData"))
            var accepted = 0
            var props = Object.assign({ isCancelBtnVisible: true, dialogTitle: "Значение" }, data.entry.props)
            oKiro.createDialog(props, {
                accepted: function (popup) {
                    ++accepted
                    common.ewp_TargetTemp = popup.intValue
                    common.fuelType_stoichiometry = Number((popup.floatValue * 100).toFixed(0))
                    DevSettings.dash.commonSettingsHasChanges = true
                }
            })
            var popup = oKiro.shownPopup(testCase)
            var field = findChild(popup.background, data.entry.field)
            verify(field.activeFocus)
            for (var i = 0; i < data.entry.typed.length; ++i)
                keyClick(data.entry.typed[i])
            compare(field.text, data.entry.typed)
            verify(!field.acceptableInput)
            // Settings announced meanwhile (a sync check's answer) leave the
            // entry as typed, for the user to mend.
            oKiro.oKiroKernel.configChangedSignal()
            compare(field.text, data.entry.typed)
            var okBtn = findChild(popup.contentItem, "okBtn")
            verify(!okBtn.enabled)

            if (data.way === "OK")
                mouseClick(okBtn)
            else
                keyClick(Qt.Key_Return)
            wait(50)
            verify(popup.visible)
            compare(accepted, 0)
            compare(field.text, data.entry.typed)
            verify(field.activeFocus)

            // Mended, it is taken.
            keyClick(Qt.Key_Backspace)
            verify(field.acceptableInput)
            verify(okBtn.enabled)
            oKiro.answerPopup(testCase, "cancelBtn")
            compare(accepted, 0)
            oKiro.oKiroKernel.applyNewOkiroSettings(true)
            waitForImage(1)
            compare(differences(bytes(device.image()), before), [])
        }
    }
}
