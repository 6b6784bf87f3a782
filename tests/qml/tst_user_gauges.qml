import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The user gauges page on the program's settings stack, with the real kernel
// and model: what opening writes (nothing), what naming, renaming and
// emptying a gauge store and announce and in which order, the group choice,
// the name's limit, a reset of the dash's settings under the open page, and
// what reaches the stored image and the fake dash.
HarnessWindow {
    id: oKiro

    SignalSpy { id: rowSpy; signalName: "customHasChangesSignal" }
    SignalSpy { id: flagSpy; signalName: "customSensorsUpdated" }

    TestCase {
        id: testCase
        name: "UserGauges"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        property var page: null
        property var device: null

        function init() {
            kernel.resetOkiroSettings()
            DevSettings.dash.hasChanges = false
            oKiro.openerCalls = []
        }

        function cleanup() {
            rowSpy.target = null
            flagSpy.target = null
            rowSpy.clear()
            flagSpy.clear()
            oKiro.settingsStacks().forEach(function (stack) { stack.destroy() })
            page = null
            wait(0)
            if (device) {
                device.stop()
                device = null
                tryCompare(kernel, "oKiroStatus", 0, 10000)
            }
            oKiro.setUp(1280, 800, false)
            tryVerify(function () { return oKiro.sizeApplied })
        }

        // ---- helpers ----

        function openPage() {
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
            page = oKiro.openStackPage(testCase, "userCustomSensorDialog", {})
            compare(page.objectName, "userCustomSensorDialog")
            tryVerify(function () { return row(0) !== null && row(0).inited })
            rowSpy.target = page
            flagSpy.target = DevSettings.dash
            return page
        }

        function list() { return findChild(page, "listOfCustomAnalogSensors") }

        // Row `i`, brought into view; null while the list has none.
        function row(i) {
            var view = list()
            view.positionViewAtIndex(i, ListView.Contain)
            view.forceLayout()
            return view.itemAtIndex(i)
        }

        function part(i, name) { return findChild(row(i), name) }
        function gauge(i) { return DevSettings.dash.customSensors[i] }

        // Every field of the 32 gauges the page may touch, as plain values.
        function gauges() {
            return Array.from(DevSettings.dash.customSensors, function (s) {
                return JSON.stringify([s.customShortName, s.analogGroup, s.inputDataSource, s.inputSourceIndex,
                                       s.analogTableID, s.maxPossibleValue, s.minPossibleValue, s.isFloat,
                                       s.warningValueMax, s.warningValueMin, s.config])
            })
        }

        function name(i, text, group) {
            gauge(i).customShortName = text
            gauge(i).analogGroup = group
        }

        // Clicks into row `i`'s name field, at the end of its text.
        function focusName(i) {
            var field = part(i, "sensorNameField")
            mouseClick(field)
            field.cursorPosition = field.text.length
            return field
        }

        // ---- opening ----

        function test_openingWritesNothing() {
            name(0, "Масло", 1)
            name(4, "  ", 3)
            gauge(7).analogGroup = 5
            gauge(7).inputDataSource = OkiroEnums.InputSourceAnalog
            name(19, "Последний", 11)
            for (var far = 20; far < 32; ++far)
                name(far, "Запас " + far, 2)
            var before = gauges()
            openPage()
            compare(list().count, 20)
            compare(part(0, "rowLabel").text, "1")
            compare(part(19, "rowLabel").text, "20")
            compare(Array.from({ length: findChild(page, "sensorTypeModel").count },
                               function (x, i) { return findChild(page, "sensorTypeModel").get(i).text }),
                    Array.from(kernel.analogGroupsNames))
            compare(part(0, "sensorNameField").text, "Масло")
            compare(part(0, "sensorTypeCombo").currentText, "Давление(Относительное)")
            compare(part(0, "sensorTypeCombo").enabled, true)
            // Blank rows show their stored group greyed out.
            compare(part(7, "sensorTypeCombo").currentIndex, 5)
            compare(part(7, "sensorTypeCombo").enabled, false)
            compare(part(4, "sensorTypeCombo").enabled, false)
            compare(part(19, "sensorTypeCombo").currentIndex, 11)
            compare(part(1, "rowBackground").color, Qt.color("#ebeced"))
            compare(part(7, "rowBackground").color, Qt.color("#F4F5F7"))
            compare(part(0, "rowBackground").color, Qt.color("#F4F5F7"))
            compare(part(0, "sensorNameField").placeholderText, "название")
            compare(gauges(), before)
            compare(DevSettings.dash.customSensorsHasChanges, false)
            compare(DevSettings.dash.hasChanges, false)
            compare(findChild(page, "applyButtonRight").visible, false)
            compare(page.dialogTitle.text, "добавить свои показатели и настроить их")

            // New settings rebuild every row from the model, writing nothing.
            name(0, "Вода", 4)
            kernel.newConfigDownloadedFromOkiro()
            tryVerify(function () { return row(0) !== null && row(0).inited && list().count === 20 })
            compare(part(0, "sensorNameField").text, "Вода")
            compare(part(0, "sensorTypeCombo").currentIndex, 4)
            compare(gauge(0).analogGroup, 4)
            compare(DevSettings.dash.hasChanges, false)
            compare(rowSpy.count, 0)
        }

        // ---- the name ----

        // The first letter in a blank row: stored, the group's defaults set
        // up, the flag raised, the row announced, the group enabled, in this
        // order.
        function test_firstLetterOrder() {
            var sensor = gauge(3)
            sensor.analogGroup = 5
            sensor.maxPossibleValue = 1
            openPage()
            var combo = part(3, "sensorTypeCombo")
            var scaleOfGroup = DevSettings.dash.sensors[OkiroEnums.Afr_index].maxPossibleValue
            verify(scaleOfGroup !== 1)
            var events = []
            var onStored = function () {
                events.push(["stored", sensor.customShortName, sensor.maxPossibleValue, combo.enabled])
            }
            var onFlag = function () {
                events.push(["flag", sensor.maxPossibleValue, combo.enabled])
            }
            var onRow = function (data) {
                events.push(["row", data, DevSettings.dash.customSensorsHasChanges, combo.enabled])
            }
            sensor.dataChanged.connect(onStored)
            DevSettings.dash.customSensorsUpdated.connect(onFlag)
            page.customHasChangesSignal.connect(onRow)
            focusName(3)
            verify(harness.typeText("М"))
            sensor.dataChanged.disconnect(onStored)
            DevSettings.dash.customSensorsUpdated.disconnect(onFlag)
            page.customHasChangesSignal.disconnect(onRow)
            compare(events, [["stored", "М", 1, false], ["flag", scaleOfGroup, false], ["row", 3, true, false]])
            compare(combo.enabled, true)
            compare(sensor.isFloat, true)
            compare(DevSettings.dash.hasChanges, true)
            compare(findChild(page, "applyButtonRight").visible, true)
        }

        function test_nameEdits_data() {
            var E = OkiroEnums
            return [
                { tag: "a space into a blank row", group: 4, source: E.InputSourceAnalog, type: " ",
                  stored: "", signals: 0, group2: 0, source2: 0, combo: false, field: " " },
                { tag: "Enter in an unchanged blank row", group: 4, source: E.InputSourceAnalog, enter: true,
                  stored: "", signals: 0, group2: 0, source2: 0, combo: false, field: "" },
                // One store for each keystroke that changes the trimmed name.
                { tag: "white space at both ends", type: "  Бак ", stored: "Бак", signals: 3, setUp: true,
                  group2: 0, source2: 0, combo: true, field: "  Бак " },
                { tag: "renaming a used gauge", named: "Масло", group: 3, source: E.InputSourceAnalog, type: " 2",
                  stored: "Масло 2", signals: 1, group2: 3, source2: E.InputSourceAnalog, combo: true,
                  field: "Масло 2" },
                { tag: "Enter in a used row", named: "Масло", group: 3, source: E.InputSourceAnalog, enter: true,
                  stored: "Масло", signals: 0, group2: 3, source2: E.InputSourceAnalog, combo: true, field: "Масло" },
                { tag: "deleting the whole name", named: "Масло", group: 3, source: E.InputSourceAnalog,
                  clear: true, stored: "", signals: 1, group2: 0, source2: 0, combo: false, field: "" }
            ]
        }
        function test_nameEdits(data) {
            var sensor = gauge(6)
            sensor.customShortName = data.named || ""
            sensor.analogGroup = data.group || 0
            sensor.inputDataSource = data.source || 0
            sensor.maxPossibleValue = 1
            openPage()
            var field = focusName(6)
            if (data.type)
                verify(harness.typeText(data.type))
            if (data.clear) {
                field.selectAll()
                keyClick(Qt.Key_Delete)
            }
            if (data.enter)
                keyClick(Qt.Key_Return)
            compare(field.text, data.field)
            compare(sensor.customShortName, data.stored)
            compare(rowSpy.count, data.signals)
            if (data.signals > 0)
                compare(rowSpy.signalArguments[0][0], 6)
            compare(DevSettings.dash.customSensorsHasChanges, data.signals > 0)
            compare(DevSettings.dash.hasChanges, data.signals > 0)
            compare(sensor.analogGroup, data.group2)
            compare(sensor.inputDataSource, data.source2)
            // The group's defaults are set up only for a gauge named anew.
            compare(sensor.maxPossibleValue !== 1, data.setUp === true || data.stored === "")
            compare(part(6, "sensorTypeCombo").enabled, data.combo)
            if (!data.combo)
                compare(part(6, "sensorTypeCombo").currentIndex, 0)
            if (data.enter)
                verify(field.activeFocus)
        }

        // At most 11 characters, and only as many as the record's 23 bytes
        // hold: eleven Cyrillic letters fit whole, a wider character that
        // would not fit is refused.
        function test_nameLimit_data() {
            return [
                { tag: "eleven Cyrillic letters", typed: "Температура", stored: "Температура" },
                { tag: "a twelfth letter", typed: "ТемператураX", stored: "Температура" },
                { tag: "three-byte symbols", typed: "€€€€€€€€€€€", stored: "€€€€€€€" },
                { tag: "four-byte symbols", typed: "😀😀😀😀😀😀", stored: "😀😀😀😀😀" }
            ]
        }
        function test_nameLimit(data) {
            openPage()
            focusName(2)
            verify(harness.typeText(data.typed))
            compare(part(2, "sensorNameField").text, data.stored)
            compare(gauge(2).customShortName, data.stored)
        }

        // ---- the group ----

        function test_groupChoice() {
            name(5, "Выхлоп", 6)
            gauge(5).maxPossibleValue = 1
            openPage()
            var combo = part(5, "sensorTypeCombo")
            oKiro.chooseInCombo(testCase, combo, 6)
            compare(rowSpy.count, 0)
            compare(DevSettings.dash.hasChanges, false)
            compare(gauge(5).maxPossibleValue, 1)

            var events = []
            var onFlag = function () { events.push("flag") }
            var onRow = function (data) { events.push("row " + data) }
            DevSettings.dash.customSensorsUpdated.connect(onFlag)
            page.customHasChangesSignal.connect(onRow)
            oKiro.chooseInCombo(testCase, combo, 1)
            DevSettings.dash.customSensorsUpdated.disconnect(onFlag)
            page.customHasChangesSignal.disconnect(onRow)
            compare(events, ["row 5", "flag"])
            compare(gauge(5).analogGroup, 1)
            compare(gauge(5).maxPossibleValue, DevSettings.dash.sensors[OkiroEnums.OilPressure_index].maxPossibleValue)
            compare(gauge(5).isFloat, true)

            // A blank row's group cannot be opened.
            var blank = part(8, "sensorTypeCombo")
            mouseClick(blank)
            wait(0)
            compare(blank.popup.opened, false)
        }

        // ---- a reset of the dash's settings under the open page ----

        function test_resetWithThePageOpen() {
            name(2, "Старое", 2)
            openPage()
            kernel.resetOkiroSettings()
            DevSettings.dash.hasChanges = false
            var field = focusName(2)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            verify(harness.typeText("Новое"))
            compare(DevSettings.dash.customSensors[2].customShortName, "Новое")
            compare(kernel.getSensor(102).customShortName, "Новое")
            compare(row(2).thisRowSensor, DevSettings.dash.customSensors[2])
            verify(DevSettings.dash.customSensorsHasChanges)
        }

        // ---- to the dash ----

        function test_applyToTheDash() {
            device = oKiro.connectDevice(testCase, "dash")
            openPage()
            focusName(0)
            verify(harness.typeText("Масло"))
            var combo = part(0, "sensorTypeCombo")
            oKiro.chooseInCombo(testCase, combo, kernel.analogGroupsNames.indexOf("Давление(Относительное)"))
            focusName(1)
            verify(harness.typeText("Температура"))
            device.clearReceived()
            mouseClick(findChild(page, "applyButtonRight"))
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.AllCustomSensorData) === 1
            }, 10000)
            verify(oKiro.settleLink(testCase, device))
            var sent = device.received.filter(function (message) { return message.action === OkiroEnums.FlashData })
            compare(sent.length, 1)
            compare(findChild(page, "applyButtonRight").visible, false)

            var image = new Uint8Array(harness.storedValue("allSettingsData"))
            var utf8 = function (text) {
                return Array.from(unescape(encodeURIComponent(text)), function (c) { return c.charCodeAt(0) })
            }
            var first = utf8("Масло")
            compare(Array.from(image.slice(3960, 3964)), [0x64, 0x01, 0x07, 0x00])
            compare(Array.from(image.slice(3964, 3964 + first.length + 1)), first.concat([0]))
            var second = utf8("Температура")
            compare(second.length, 22)
            compare(Array.from(image.slice(4020 + 4, 4020 + 4 + 23)), second.concat([0]))
            // What crossed the wire is the image's block of 32 records.
            var index = device.received.findIndex(function (message) { return message.action === OkiroEnums.FlashData })
            var section = new Uint8Array(device.receivedData(index))
            compare(section.length, 32 * 60)
            compare(Array.from(section), Array.from(image.slice(3960, 3960 + 32 * 60)))
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false },
                { tag: "small desktop", width: 672, height: 600, mobile: false },
                { tag: "phone", width: 2340, height: 1080, mobile: true }
            ]
        }
        function test_pictures(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryVerify(function () { return oKiro.sizeApplied })
            name(0, "Масло", 1)
            name(1, "Температура", 4)
            name(2, "Наддув", 2)
            gauge(4).analogGroup = 3
            openPage()
            // The combos have faded to their state.
            tryCompare(part(0, "sensorTypeCombo"), "opacity", 1)
            oKiro.saveGrab(testCase, "user-gauges-" + data.tag.replace(" ", "-"))
            // The row's parts stay inside it, left to right.
            var r = row(0)
            var label = part(0, "rowLabel"), field = part(0, "sensorNameField"), combo = part(0, "sensorTypeCombo")
            var fieldAt = field.mapToItem(r, 0, 0), comboAt = combo.mapToItem(r, 0, 0)
            verify(label.x + label.width <= fieldAt.x)
            verify(fieldAt.x + field.width < comboAt.x)
            verify(comboAt.x + combo.width <= r.width)
            verify(comboAt.y >= 0 && comboAt.y + combo.height <= r.height)
        }
    }
}
