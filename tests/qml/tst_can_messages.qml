import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// What the received-messages and sent-messages pages share, on the
// program's settings stack with the real kernel: the edited device, the
// identifier types and fields, the per-row DEC/HEX preference, the
// duplicate-identifier marks, and an identifier edit applied to a fake dash.
HarnessWindow {
    id: oKiro

    CanPageDriver { id: can; testCase: testCase }

    TestCase {
        id: testCase
        name: "CanMessages"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        readonly property var preferenceKeys: ["canInputMessagesIdFormatIsHex", "canInputMessagesIdFormatIsHexDash",
                                                "canOutputMessagesIdFormatIsHex", "canOutputMessagesIdFormatIsHexDash"]
        property var device: null

        function init() {
            // Both devices start from their defaults, nothing pending.
            kernel.resetOkiroSettings()
            kernel.loadDefaultPdmSettings(true)
            DevSettings.dash.hasChanges = false
            DevSettings.pdm.hasChanges = false
            preferenceKeys.forEach(function (key) { AppSettings[key] = [] })
        }

        function cleanup() {
            can.closeAll()
            if (device) {
                device.stop()
                device = null
                tryCompare(kernel, "oKiroStatus", 0, 10000)
            }
            var items = oKiro.openedItems()
            for (var i = items.length - 1; i >= 0; --i) {
                if (items[i].infoMessageText !== undefined)
                    items[i].destroy()
            }
            oKiro.setUp(1280, 800, false)
            tryVerify(function () { return oKiro.sizeApplied })
        }

        function block(dev) {
            return dev === OkiroEnums.Device_oKiro7 ? DevSettings.dash.extra.customCan : DevSettings.pdm.customCan
        }

        // The pages, each as it stands for one device.
        function pages(device) {
            return [
                { tag: "received", page: "canInputMessagesDialog", list: "canInMessages", device: device,
                  key: "canInputMessagesIdFormatIsHex" },
                { tag: "sent", page: "canOutputMessagesDialog", list: "canOutMessages", device: device,
                  key: "canOutputMessagesIdFormatIsHex" }
            ].map(function (row) {
                row.tag += device === OkiroEnums.Device_oKiro7 ? ", dash" : ", module"
                if (device === OkiroEnums.Device_oKiro7)
                    row.key += "Dash"
                return row
            })
        }
        function bothDevices() {
            return pages(OkiroEnums.Device_oZor12).concat(pages(OkiroEnums.Device_oKiro7))
        }

        function messageOf(data, i) {
            return block(data.device)[data.list][i]
        }

        function store(data, i, fields) {
            var message = messageOf(data, i)
            for (var name in fields)
                message[name] = fields[name]
        }

        function open(data) {
            return can.open(data.page, { parentDev: data.device })
        }

        function noFlagRaised() {
            return !DevSettings.dash.hasChanges && !DevSettings.pdm.hasChanges
                    && !DevSettings.dash.extra.customCan.hasChanges && !DevSettings.pdm.customCan.hasChanges
        }

        // ---- the identifier ----

        // A switch to a standard identifier keeps its low 11 bits, shown in
        // both fields; the hidden field takes typing without writing it.
        function test_extendedToStandard_data() {
            return bothDevices()
        }
        function test_extendedToStandard(data) {
            store(data, 4, { isMessageEnabled: true, isIdExtended: true, canId: 0x1ABCDE })
            open(data)
            var dec = can.control(4, "intCanIdField")
            var hex = can.control(4, "hexCanIdField")
            compare(dec.text, String(0x1ABCDE))
            can.choose(can.control(4, "canMessageIdTypeCombo"), "Standart ID ->")
            var message = messageOf(data, 4)
            compare(message.canId, 0x4DE)
            compare(message.isIdExtended, false)
            compare(message.isMessageEnabled, true)
            compare(dec.text, String(0x4DE))
            compare(hex.text, "0x4DE")
            verify(block(data.device).hasChanges)

            verify(dec.visible)
            verify(!hex.visible)
            hex.text = "0x12"
            compare(hex.intValue, 0x12)
            compare(message.canId, 0x4DE)
        }

        // Each field takes what its type allows, keystroke by keystroke: a
        // digit that would pass the type's largest identifier is refused,
        // and the identifier held before the edit (0x123) comes back, never
        // one the keys passed on their way, with nothing left to apply;
        // Enter shows it again.
        function test_typedIdentifiers_data() {
            var rows = []
            bothDevices().forEach(function (page) {
                rows.push(Object.assign({}, page, { tag: page.tag + ": standard 2047", extended: false, hex: false,
                                                    typed: "2047", stored: 2047 }))
                rows.push(Object.assign({}, page, { tag: page.tag + ": standard 2048", extended: false, hex: false,
                                                    typed: "2048", stored: 0x123 }))
                rows.push(Object.assign({}, page, { tag: page.tag + ": standard 0x800", extended: false, hex: true,
                                                    typed: "800", stored: 0x123 }))
                rows.push(Object.assign({}, page, { tag: page.tag + ": extended 0x1FFFFFFF", extended: true,
                                                    hex: true, typed: "1FFFFFFF", stored: 0x1FFFFFFF }))
                rows.push(Object.assign({}, page, { tag: page.tag + ": extended 536870912", extended: true,
                                                    hex: false, typed: "536870912", stored: 0x123 }))
            })
            return rows
        }
        function test_typedIdentifiers(data) {
            store(data, 1, { isMessageEnabled: true, isIdExtended: data.extended, canId: 0x123 })
            open(data)
            if (data.hex)
                mouseClick(can.control(1, "hexRadioBtn"))
            var field = can.control(1, data.hex ? "hexCanIdField" : "intCanIdField")
            var twin = can.control(1, data.hex ? "intCanIdField" : "hexCanIdField")
            can.type(field, data.typed)
            compare(messageOf(data, 1).canId, data.stored)
            compare(twin.intValue, data.stored)
            compare(field.intValue, data.stored)
            compare(field.text, data.hex ? "0x" + data.stored.toString(16).toUpperCase() : String(data.stored))
            // A refused identifier left nothing to apply.
            tryCompare(block(data.device), "hasChanges", data.stored !== 0x123)
        }

        // A stored identifier its type cannot hold shows as 0 and stays.
        function test_identifierBeyondItsTypeShowsZero_data() {
            return bothDevices()
        }
        function test_identifierBeyondItsTypeShowsZero(data) {
            store(data, 6, { isMessageEnabled: true, isIdExtended: false, canId: 5000 })
            open(data)
            compare(can.control(6, "intCanIdField").text, "0")
            compare(can.control(6, "hexCanIdField").text, "0x0")
            compare(messageOf(data, 6).canId, 5000)
            verify(noFlagRaised())
        }

        // ---- the display preference ----

        // "HEX" is stored for its row and device at once, survives a restart
        // and is no settings change.
        function test_hexChoiceStoredAtOnce_data() {
            return bothDevices()
        }
        function test_hexChoiceStoredAtOnce(data) {
            var others = preferenceKeys.filter(function (key) { return key !== data.key })
            others.forEach(function (key) { AppSettings[key] = [0, 0, 1, 0, 0, 0, 0, 0] })
            store(data, 1, { isMessageEnabled: true, isIdExtended: false, canId: 0x123 })
            open(data)
            compare(AppSettings[data.key], [0, 0, 0, 0, 0, 0, 0, 0])
            var apply = findChild(can.page, "applyButtonRight")

            mouseClick(can.control(1, "hexRadioBtn"))
            compare(AppSettings[data.key], [0, 1, 0, 0, 0, 0, 0, 0])
            verify(can.control(1, "hexCanIdField").visible)
            verify(!can.control(1, "intCanIdField").visible)
            compare(can.control(1, "hexCanIdField").text, "0x123")
            verify(noFlagRaised())
            verify(!apply.visible)
            others.forEach(function (key) { compare(AppSettings[key], [0, 0, 1, 0, 0, 0, 0, 0], key) })

            // The settings element writes the list a moment later.
            tryVerify(function () {
                var stored = harness.storedValue(data.key)
                return stored !== undefined && stored.length === 8 && Number(stored[1]) === 1
            })
            harness.reloadStoreFromDisk()
            compare(harness.evaluateInFreshEngine("AppSettings." + data.key + "[1]"), 1)
            compare(harness.evaluateInFreshEngine("AppSettings." + data.key + "[0]"), 0)
            others.forEach(function (key) {
                compare(harness.evaluateInFreshEngine("AppSettings." + key + "[1]"), 0, key)
            })

            // Opened again, the row starts in HEX.
            can.closeAll()
            open(data)
            verify(can.control(1, "hexRadioBtn").checked)
            verify(can.control(1, "hexCanIdField").visible)
            mouseClick(can.control(1, "decRadioBtn"))
            compare(AppSettings[data.key], [0, 0, 0, 0, 0, 0, 0, 0])
        }

        // A list of another length, or none, becomes eight zeros: every row
        // shows its identifier in decimal.
        function test_preferenceListRepaired_data() {
            var rows = []
            bothDevices().forEach(function (page) {
                rows.push(Object.assign({}, page, { tag: page.tag + ": none", stored: undefined }))
                rows.push(Object.assign({}, page, { tag: page.tag + ": seven", stored: [1, 1, 1, 1, 1, 1, 1] }))
                rows.push(Object.assign({}, page, { tag: page.tag + ": nine",
                                                    stored: [1, 1, 1, 1, 1, 1, 1, 1, 1] }))
            })
            return rows
        }
        function test_preferenceListRepaired(data) {
            AppSettings[data.key] = data.stored
            for (var i = 0; i < 8; ++i)
                store(data, i, { isMessageEnabled: true, canId: 0x100 + i })
            open(data)
            compare(AppSettings[data.key], [0, 0, 0, 0, 0, 0, 0, 0])
            for (i = 0; i < 8; ++i) {
                verify(can.control(i, "decRadioBtn").checked, "row " + i)
                verify(can.control(i, "intCanIdField").visible, "row " + i)
            }
            verify(noFlagRaised())
        }

        // ---- the rows' own controls ----

        // The row of a message not used holds its type box alone. What
        // shows only for a used message (the identifier's fields, the
        // DEC/HEX choice, the sent page's size and rate, the received
        // page's description; the sent page gives none) is made when the
        // message is first used, as the row is made or at the user's choice
        // of a type, and kept, hidden, when it goes unused again.
        function test_usedOnlyControlsMadeOnUse_data() {
            return pages(OkiroEnums.Device_oZor12)
        }
        function test_usedOnlyControlsMadeOnUse(data) {
            var sent = data.list === "canOutMessages"
            var usedOnly = ["intCanIdField", "hexCanIdField", "decRadioBtn", "hexRadioBtn"]
                    .concat(sent ? ["frameSizeCombo", "frameRateCombo"] : ["descriptionLabel"])
            store(data, 0, { isMessageEnabled: true, isIdExtended: false, canId: 0x123 })
            open(data)
            for (var r = 0; r < 8; ++r) {
                usedOnly.forEach(function (name) {
                    compare(can.control(r, name) !== null, r === 0, "row " + r + ": " + name)
                })
                if (sent)
                    compare(can.control(r, "descriptionLabel"), null, "row " + r + ": description")
            }

            can.choose(can.control(2, "canMessageIdTypeCombo"), "Standart ID ->")
            var made = usedOnly.map(function (name) { return can.control(2, name) })
            made.forEach(function (control, k) { verify(control !== null, usedOnly[k]) })
            verify(can.control(2, "intCanIdField").visible)
            compare(can.control(2, "intCanIdField").text, String(messageOf(data, 2).canId))
            if (!sent)
                verify(can.control(2, "descriptionLabel").visible)

            can.choose(can.control(2, "canMessageIdTypeCombo"), "не используется")
            usedOnly.forEach(function (name, k) {
                compare(can.control(2, name), made[k], name + " kept")
                verify(!made[k].visible, name + " hidden")
            })
        }

        // ---- duplicate identifiers ----

        // Used messages that share an identifier (whatever its type) are
        // marked; an unused one neither is marked nor marks; a change of one
        // identifier clears the marks of both.
        function test_duplicateIdentifiers_data() {
            var rows = []
            bothDevices().forEach(function (page) {
                rows.push(Object.assign({}, page, { tag: page.tag + ": identifier typed", unuse: false }))
                rows.push(Object.assign({}, page, { tag: page.tag + ": one not used", unuse: true }))
            })
            return rows
        }
        function test_duplicateIdentifiers(data) {
            for (var i = 0; i < 8; ++i)
                store(data, i, { isMessageEnabled: true, isIdExtended: false, canId: 0x100 + i })
            store(data, 0, { canId: 0x300 })
            store(data, 3, { canId: 0x300, isIdExtended: true })
            store(data, 5, { canId: 0x300, isMessageEnabled: false })
            open(data)
            // A row of a message never used has no fields to mark.
            var marked = function () {
                var marks = []
                for (var r = 0; r < 8; ++r) {
                    var dec = can.control(r, "intCanIdField")
                    var hex = can.control(r, "hexCanIdField")
                    compare(hex === null, dec === null, "row " + r)
                    if (dec !== null)
                        compare(hex.isBad, dec.isBad, "row " + r)
                    marks.push(dec !== null && dec.isBad)
                }
                return marks
            }
            compare(marked(), [true, false, false, true, false, false, false, false])
            compare(can.page.similarIds, [true, false, false, true, false, false, false, false])
            compare(can.control(0, "intCanIdField").borderColor, "red")

            if (data.unuse)
                can.choose(can.control(0, "canMessageIdTypeCombo"), "не используется")
            else
                can.type(can.control(3, "intCanIdField"), "769")
            compare(marked(), [false, false, false, false, false, false, false, false])
        }

        // ---- reload ----

        // New settings rebuild the rows under an open list: the list and the
        // shade it spreads over the window go with their row, and the page
        // takes clicks again.
        function test_reloadUnderAnOpenList_data() {
            return pages(OkiroEnums.Device_oKiro7)
        }
        function test_reloadUnderAnOpenList(data) {
            store(data, 3, { isMessageEnabled: true, isIdExtended: false, canId: 0x345 })
            open(data)
            var box = can.control(3, "canMessageIdTypeCombo")
            mouseClick(box)
            tryCompare(box.popup, "opened", true)
            verify(findChild(oKiro.parent, "comboBackdrop") !== null)

            var folder = harness.makeFolder("can reload")
            kernel.exportFile(folder + "/dash.okiro", OkiroEnums.Device_oKiro7, OkiroEnums.Settings_FileType)
            kernel.loadDataFromFile(folder + "/dash.okiro", OkiroEnums.Device_oKiro7, OkiroEnums.Settings_FileType)
            tryVerify(function () { return can.row(3) !== null && can.control(3, "canMessageIdTypeCombo") !== box })
            can.waitRows()
            tryVerify(function () { return findChild(oKiro.parent, "comboBackdrop") === null })
            verify(noFlagRaised())
            can.choose(can.control(3, "canMessageIdTypeCombo"), "не используется")
            verify(!messageOf(data, 3).isMessageEnabled)
        }

        // ---- apply ----

        // While an identifier typed past its type's range stands, Apply
        // names the field and its range and sends nothing; the edit waiting
        // on another row goes with the next Apply, the refused one never.
        function test_refusedIdentifierHoldsApply() {
            var data = pages(OkiroEnums.Device_oKiro7)[0]
            store(data, 1, { isMessageEnabled: true, isIdExtended: false, canId: 0x123 })
            store(data, 2, { isMessageEnabled: true, isIdExtended: false, canId: 0x345 })
            block(data.device).hasChanges = true
            kernel.applyNewOkiroSettings()
            device = oKiro.connectDevice(testCase, "dash")
            open(data)
            var apply = findChild(can.page, "applyButtonRight")
            can.type(can.control(2, "intCanIdField"), "300")
            verify(apply.visible)

            var field = can.control(1, "intCanIdField")
            mouseClick(field)
            field.selectAll()
            verify(harness.typeText("2048"))
            compare(field.text, "2048")
            compare(messageOf(data, 1).canId, 0x123)
            device.clearReceived()
            mouseClick(apply)
            var message = oKiro.shownPopup(testCase)
            compare(message.dialogText.split("\n")[0], "Значение «Standart ID» вне диапазона 0 – 2047.")
            oKiro.answerPopup(testCase, "okBtn")
            verify(oKiro.settleLink(testCase, device))
            compare(device.received.filter(function (m) { return m.action === OkiroEnums.FlashData }).length, 0)
            compare(field.text, String(0x123))
            verify(apply.visible)

            mouseClick(apply)
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.DashExtraSettingsData) === 1
            }, 10000)
            var index = device.received.findIndex(function (m) { return m.action === OkiroEnums.FlashData })
            var section = Array.from(new Uint8Array(device.receivedData(index)))
            // The received messages of the dash's block, 8 bytes each, at
            // 428 of the extra-settings section.
            compare(section.slice(428 + 8, 428 + 12), [0x23, 0x01, 0, 0])
            compare(section.slice(428 + 16, 428 + 20), [300 & 0xFF, 300 >> 8, 0, 0])
        }

        // By keyboard alone: Tab into a hexadecimal identifier selects the
        // whole "0x123", so that the digits typed replace it and the field
        // puts its prefix back; a value past the type's range typed over it
        // is refused and the identifier held stays. "Применить", reached by
        // Tab and pressed with Return, sends the identifier typed.
        function test_hexIdentifierTypedAfterTab() {
            var data = pages(OkiroEnums.Device_oKiro7)[0]
            store(data, 1, { isMessageEnabled: true, isIdExtended: false, canId: 0x123 })
            block(data.device).hasChanges = true
            kernel.applyNewOkiroSettings()
            device = oKiro.connectDevice(testCase, "dash")
            open(data)
            mouseClick(can.control(1, "hexRadioBtn"))
            var field = can.control(1, "hexCanIdField")
            tryVerify(function () { return field.visible })
            compare(field.text, "0x123")
            verify(oKiro.tabTo(testCase, field))
            compare(field.selectedText, "0x123")
            verify(harness.typeText("800"))
            compare(field.text, "0x800")
            verify(field.isRefused)
            compare(messageOf(data, 1).canId, 0x123)

            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            keyClick(Qt.Key_Tab)
            verify(field.activeFocus)
            compare(field.text, "0x123")
            compare(field.selectedText, "0x123")
            verify(harness.typeText("7ef"))
            compare(field.text, "0x7ef")
            compare(messageOf(data, 1).canId, 0x7EF)
            var apply = findChild(can.page, "applyButtonRight")
            verify(apply.visible)
            device.clearReceived()
            verify(oKiro.tabTo(testCase, apply))
            keyClick(Qt.Key_Return)
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.DashExtraSettingsData) === 1
            }, 10000)
            var index = device.received.findIndex(function (m) { return m.action === OkiroEnums.FlashData })
            var section = Array.from(new Uint8Array(device.receivedData(index)))
            // The received messages of the dash's block, 8 bytes each, at
            // 428 of the extra-settings section.
            compare(section.slice(428 + 8, 428 + 12), [0xEF, 0x07, 0, 0])
        }

        // An identifier typed on a dash page raises the dash's flag alone;
        // Apply sends the extra-settings section once and stores the
        // identifier in the image, and the page stays. A settings file
        // imported then rebuilds the rows without raising a flag.
        function test_dashIdentifierApplied_data() {
            return [
                { tag: "received", page: "canInputMessagesDialog", list: "canInMessages",
                  device: OkiroEnums.Device_oKiro7, offset: 17016, stride: 8 },
                { tag: "sent", page: "canOutputMessagesDialog", list: "canOutMessages",
                  device: OkiroEnums.Device_oKiro7, offset: 17144, stride: 200 }
            ]
        }
        function test_dashIdentifierApplied(data) {
            store(data, 2, { isMessageEnabled: true, isIdExtended: false, canId: 0x345 })
            block(data.device).hasChanges = true
            kernel.applyNewOkiroSettings()
            var folder = harness.makeFolder("can messages")
            kernel.exportFile(folder + "/dash.okiro", OkiroEnums.Device_oKiro7, OkiroEnums.Settings_FileType)
            device = harness.startDevice("dash", kernel)
            device.takeImageOf(kernel)
            tryCompare(kernel, "oKiroStatus", 1, 10000)
            open(data)
            var apply = findChild(can.page, "applyButtonRight")
            verify(!apply.visible)
            verify(oKiro.settleLink(testCase, device))
            device.clearReceived()

            can.type(can.control(2, "intCanIdField"), "291")
            compare(messageOf(data, 2).canId, 291)
            verify(DevSettings.dash.hasChanges)
            verify(!DevSettings.pdm.hasChanges)
            verify(apply.visible)

            mouseClick(apply)
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.DashExtraSettingsData) === 1
            }, 10000)
            compare(device.receivedCount(OkiroEnums.FlashData, OkiroEnums.AllData), 0)
            tryCompare(apply, "visible", false)
            compare(can.stack().currentItem, can.page)
            var image = new Uint8Array(harness.storedValue("allSettingsData"))
            var at = data.offset + data.stride * 2
            compare(Array.from(image.slice(at, at + 4)), [0x23, 0x01, 0, 0])

            var before = can.row(2)
            kernel.loadDataFromFile(folder + "/dash.okiro", OkiroEnums.Device_oKiro7, OkiroEnums.Settings_FileType)
            tryVerify(function () { return can.row(2) !== before && can.row(2) !== null }, 5000)
            can.waitRows()
            compare(messageOf(data, 2).canId, 0x345)
            compare(can.control(2, "intCanIdField").text, String(0x345))
            verify(noFlagRaised())
            verify(!apply.visible)
        }
    }
}
