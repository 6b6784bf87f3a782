import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// What a page leaves to apply. A refused text passes acceptable prefixes
// on its way, which the page writes and flags; once it has given way to the
// stored value nothing differs, and neither the page nor the settings menu
// offers "Применить". A download of the device's settings replaces the
// model, and with it every edit waiting there: nothing is left to apply and
// nothing goes back to the device.
HarnessWindow {
    id: oKiro

    SignalSpy { id: downloads; signalName: "newConfigDownloadedFromOkiro" }

    // A number field of each kind, each raising its device's flag as a page
    // does, and a control that acts on a click and leaves the focus where it
    // is (a mouse area), which raises the flag `otherChange` names.
    Component {
        id: fieldsFixture
        Item {
            width: 640
            height: 120
            property var otherChange: function () {}
            IntTextField {
                objectName: "intField"
                intTo: 250
                intValue: 90
                Component.onCompleted: enabled = true
                onValidIntEntered: DevSettings.dash.commonSettingsHasChanges = true
            }
            FloatTextField {
                objectName: "floatField"
                x: 210
                floatFrom: -10
                floatTo: 10
                floatValue: 1
                Component.onCompleted: enabled = true
                onValidFloatEntered: DevSettings.dash.customAnalogSensorsHasChanges = true
            }
            HexTextField {
                objectName: "hexField"
                x: 420
                intTo: 0x7FF
                intValue: 0x180
                Component.onCompleted: enabled = true
                onIntValueChanged: {
                    if (enabled)
                        DevSettings.pdm.keypadsHasChanges = true
                }
            }
            ClickArea {
                objectName: "otherControl"
                y: 70
                width: 100
                height: 40
                onClicked: parent.otherChange()
            }
        }
    }

    TestCase {
        id: testCase
        name: "PendingChanges"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        readonly property int dash: OkiroEnums.Device_oKiro7
        readonly property int module: OkiroEnums.Device_oZor12
        property var device: null
        property var page: null

        function initTestCase() {
            downloads.target = kernel
        }

        // Both devices' keypad 0 is a model whose ids can be set, applied:
        // nothing pending.
        function init() {
            kernel.resetOkiroSettings()
            kernel.loadDefaultPdmSettings(false)
            var keypads = [DevSettings.pdm.keypads[0], DevSettings.dash.extra.keypads[0]]
            keypads.forEach(function (keypad) {
                keypad.keypadType = OkiroEnums.Device_oTap_I_Keypad
                keypad.canId = 0x180
                keypad.keypadSerial = 0x15
            })
            DevSettings.pdm.keypadsHasChanges = true
            kernel.applyNewPdmSettings()
            DevSettings.dash.extra.keypadsHasChanges = true
            kernel.applyNewOkiroSettings()
            verify(!DevSettings.dash.hasChanges && !DevSettings.pdm.hasChanges)
        }

        function cleanup() {
            oKiro.closePopups(testCase)
            oKiro.settingsStacks().forEach(function (stack) { stack.destroy() })
            page = null
            wait(0)
            if (device !== null) {
                device.stop()
                device = null
                tryCompare(kernel, "oKiroStatus", 0, 10000)
            }
        }

        function settingsOf(dev) {
            return dev === dash ? DevSettings.dash : DevSettings.pdm
        }

        function openPage(dev, name, props) {
            AppSettings.lastDeviceIdSelected = dev
            page = oKiro.openStackPage(testCase, name, props)
            return page
        }

        function openKeypads(dev) {
            return openPage(dev, "keypadSettinsDialog", dev === dash ? { parentDev: dash } : {})
        }

        // The settings menu under the page: the stack's first page.
        function menu() {
            return oKiro.settingsStacks()[0].get(0)
        }

        function typeInto(field, keys) {
            mouseClick(field)
            tryVerify(function () { return field.activeFocus })
            field.selectAll()
            verify(harness.typeText(keys))
        }

        function commit(way, field) {
            if (way === "Return") {
                keyClick(Qt.Key_Return)
            } else {
                keyClick(Qt.Key_Tab)
                verify(!field.activeFocus)
            }
        }

        // ---- a refused edit ----

        function test_refusedEditLeavesNothing_data() {
            return [
                { tag: "module keypad id, Return", dev: module, page: "keypad", field: "keyPadSerial",
                  typed: "1FFFF", held: "0x15", way: "Return" },
                { tag: "dash keypad id, left", dev: dash, page: "keypad", field: "keyPadSerial",
                  typed: "1FFFF", held: "0x15", way: "left" },
                { tag: "module CAN id past 0x7FF, Return", dev: module, page: "keypad", field: "canIdField",
                  typed: "800", held: "0x180", way: "Return" },
                { tag: "dash fan threshold 251, Return", dev: dash, page: "outputs", typed: "251", held: "90",
                  way: "Return" }
            ]
        }
        function test_refusedEditLeavesNothing(data) {
            var field
            if (data.page === "keypad") {
                openKeypads(data.dev)
                field = findChild(page, data.field)
            } else {
                var outputs = DevSettings.dash.commonSettings.fansSettings.map(function (e) { return Array.from(e) })
                outputs[0] = [1, 3, 90, 80, 0]
                DevSettings.dash.commonSettings.fansSettings = outputs
                DevSettings.dash.commonSettingsHasChanges = true
                kernel.applyNewOkiroSettings()
                openPage(data.dev, "outputPortConfig", {})
                field = findChild(page, "outputsRepeater").itemAt(0).onField
            }
            verify(field.enabled && field.visible)
            var before = harness.storedValue(data.dev === dash ? "allSettingsData" : "pdmCommonSettings")
            typeInto(field, data.typed)
            // The keys passed acceptable prefixes on the way.
            verify(field.text !== data.held)
            commit(data.way, field)
            compare(field.text, data.held)
            tryVerify(function () { return !settingsOf(data.dev).hasChanges }, 2000, "no change flag")
            verify(!page.applyButtonRight.visible)
            verify(!menu().applyButtonRight.visible)
            compare(harness.storedValue(data.dev === dash ? "allSettingsData" : "pdmCommonSettings"), before)
        }

        // An edit waiting before the refused one stays to be applied.
        function test_refusedEditKeepsAnEarlierChange() {
            openKeypads(module)
            typeInto(findChild(page, "canIdField"), "181")
            keyClick(Qt.Key_Return)
            verify(DevSettings.pdm.hasChanges)
            typeInto(findChild(page, "keyPadSerial"), "1FFFF")
            keyClick(Qt.Key_Return)
            wait(0)
            verify(DevSettings.pdm.hasChanges)
            verify(page.applyButtonRight.visible)
            compare(DevSettings.pdm.keypads[0].canId, 0x181)
            compare(DevSettings.pdm.keypads[0].keypadSerial, 0x15)
        }

        // An edit refused after something else was changed meanwhile gives
        // back its own field and nothing else: the other change still waits,
        // and the flag says so. With nothing else changed the flag comes
        // down again.
        function test_refusedEditKeepsAChangeMadeMeanwhile_data() {
            var rows = []
            ;[{ name: "whole number", field: "intField", dev: dash, typed: "5", past: "99", value: "intValue", held: 90 },
              { name: "decimal", field: "floatField", dev: dash, typed: "5", past: "99", value: "floatValue", held: 1 },
              { name: "hexadecimal", field: "hexField", dev: module, typed: "5", past: "FFF", value: "intValue",
                held: 0x180 }
            ].forEach(function (row) {
                ;[true, false].forEach(function (other) {
                    var copy = Object.assign({}, row)
                    copy.tag = row.name + (other ? ", another change meanwhile" : ", nothing else")
                    copy.other = other
                    rows.push(copy)
                })
            })
            return rows
        }
        function test_refusedEditKeepsAChangeMadeMeanwhile(data) {
            var fixture = createTemporaryObject(fieldsFixture, oKiro)
            var settings = settingsOf(data.dev)
            var otherFlag = data.dev === dash ? "skinsPosHasChanges" : "outputsHasChanges"
            fixture.otherChange = function () { settings[otherFlag] = true }
            var field = findChild(fixture, data.field)
            verify(!settings.hasChanges)
            typeInto(field, data.typed)
            verify(settings.hasChanges, "the accepted prefix raised the flag")
            if (data.other)
                mouseClick(findChild(fixture, "otherControl"))
            verify(field.activeFocus, "the field keeps the focus")
            verify(harness.typeText(data.past))
            verify(field.isRefused)
            keyClick(Qt.Key_Return)
            verify(field.showsOwnValue)
            compare(field[data.value], data.held)
            // The flags the prefixes raised come down a turn later.
            wait(0)
            compare(settings.hasChanges, data.other)
            compare(settings[otherFlag], data.other)
        }

        // ---- a download ----

        function test_downloadLeavesNothing_data() {
            return [
                { tag: "dash", dev: dash, role: "dash", image: "allSettingsData", data: OkiroEnums.AllData },
                { tag: "module", dev: module, role: "pdm", image: "pdmCommonSettings",
                  data: OkiroEnums.PdmCommonSettings }
            ]
        }
        function test_downloadLeavesNothing(data) {
            oKiro.changeCurrentDeviceInterface(data.dev)
            device = oKiro.connectDevice(testCase, data.role)
            openKeypads(data.dev)
            var field = findChild(page, "keyPadSerial")
            typeInto(field, "BEEF")
            keyClick(Qt.Key_Return)
            var keypad = data.dev === dash ? DevSettings.dash.extra.keypads[0] : DevSettings.pdm.keypads[0]
            compare(keypad.keypadSerial, 0xBEEF)
            verify(settingsOf(data.dev).hasChanges)
            verify(page.applyButtonRight.visible)

            downloads.clear()
            device.clearReceived()
            kernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.GetSettings, 0)
            tryVerify(function () { return downloads.count > 0 }, 10000, "the settings came")
            verify(oKiro.settleLink(testCase, device))
            compare(keypad.keypadSerial, 0x15)
            compare(field.text, "0x0015")
            verify(!settingsOf(data.dev).hasChanges)
            verify(!page.applyButtonRight.visible)
            verify(!menu().applyButtonRight.visible)
            compare(device.receivedCount(OkiroEnums.FlashData, data.data), 0)
            compare(device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData), 0)
            compare(device.receivedCount(OkiroEnums.FlashData, OkiroEnums.DashExtraSettingsData), 0)
        }
    }
}
