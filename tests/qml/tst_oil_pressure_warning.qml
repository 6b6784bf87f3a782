import QtQuick 2.15
import QtTest 1.2
import QtQuick.Controls 2.15
import OKIRO 1.0

// The oil-pressure warning dialog with the real kernel and model: one band
// per 1000 rpm of the tachometer's scale, the levels it shows and takes,
// the warning switches and the auto-hide delay, and what a save writes into
// the sensor, the common settings, the stored image and, online, the fake
// dash; over the window and inside the settings stack.
HarnessWindow {
    id: oKiro

    readonly property string dialogUrl: "qrc:/OKIRO/qml/dialogs/OilPressureWarningDialog.qml"
    readonly property string probeUrl: "qrc:/harness/qml/StackProbePage.qml"

    TestCase {
        id: testCase
        name: "OilPressureWarning"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        property var dialog: null
        property var device: null

        function init() {
            kernel.resetOkiroSettings()
            DevSettings.dash.hasChanges = false
            oKiro.mainMenuLeft.visible = true
        }

        function cleanup() {
            oKiro.closePopups(testCase)
            if (dialog)
                dialog.destroy()
            dialog = null
            oKiro.settingsStacks().forEach(function (stack) { stack.destroy() })
            wait(0)
            if (device) {
                device.stop()
                device = null
                tryCompare(kernel, "oKiroStatus", 0, 10000)
            }
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
        }

        // ---- helpers ----

        function oil() {
            return DevSettings.dash.sensors[OkiroEnums.OilPressure_index]
        }

        // The oil sensor's warning, the tachometer's maximum and some levels
        // as stored, nothing pending.
        function store(fields) {
            var sensor = oil()
            for (var key in fields.oil || {})
                sensor[key] = fields.oil[key]
            if (fields.maxRpm !== undefined)
                DevSettings.dash.sensors[OkiroEnums.EngineRpm_index].maxPossibleValue = fields.maxRpm
            if (fields.levels) {
                var levels = Array.from(DevSettings.dash.commonSettings.oilPressWarningLevels)
                for (var i in fields.levels)
                    levels[i] = fields.levels[i]
                DevSettings.dash.commonSettings.oilPressWarningLevels = levels
            }
            DevSettings.dash.setSensorHasChanges(OkiroEnums.OilPressure_index)
            DevSettings.dash.commonSettingsHasChanges = true
            kernel.applyNewOkiroSettings()
            compare(DevSettings.dash.hasChanges, false)
        }

        function open() {
            dialog = oKiro.openDialog(oKiro.dialogUrl)
            verify(dialog !== null)
            tryCompare(dialog, "opacity", 1)
            return dialog
        }

        function part(name) {
            return findChild(dialog, name)
        }

        function band(i) {
            return part("tableRepeater").itemAt(i)
        }

        function levels() {
            return Array.from(DevSettings.dash.commonSettings.oilPressWarningLevels)
        }

        function storedImage() {
            var image = new Uint8Array(harness.storedValue("allSettingsData"))
            compare(image.length, 28876)
            return image
        }

        function closeWith(buttonName) {
            var closing = dialog
            var gone = false
            closing.Component.destruction.connect(function () { gone = true })
            mouseClick(findChild(closing, buttonName))
            tryVerify(function () { return gone }, 5000)
            dialog = null
        }

        // Types into a band's field as a user does: everything selected,
        // then key by key.
        function typeLevel(i, text) {
            var field = band(i).field
            mouseClick(field)
            field.selectAll()
            for (var k = 0; k < text.length; ++k)
                keyClick(text[k])
        }

        // ---- the bands ----

        function test_bands_data() {
            return [
                { tag: "7000", maxRpm: 7000, count: 7, body: 600, rows: 3 },
                { tag: "7500", maxRpm: 7500, count: 7, body: 600, rows: 3 },
                { tag: "10000", maxRpm: 10000, count: 10, body: 600, rows: 4 },
                { tag: "11000", maxRpm: 11000, count: 11, body: 700, rows: 4 },
                { tag: "15000", maxRpm: 15000, count: 15, body: 700, rows: 5 },
                { tag: "18000", maxRpm: 18000, count: 18, body: 700, rows: 6 },
                { tag: "65535", maxRpm: 65535, count: 20, body: 700, rows: 7 },
                { tag: "800", maxRpm: 800, count: 0, body: 600, rows: 0 },
                { tag: "narrow phone 18000", maxRpm: 18000, count: 15, body: 700, rows: 5, phone: [2340, 1080] },
                { tag: "narrow phone 12000", maxRpm: 12000, count: 12, body: 700, rows: 4, phone: [2340, 1080] },
                { tag: "tablet 18000", maxRpm: 18000, count: 18, body: 700, rows: 6, phone: [2000, 1200] }
            ]
        }
        function test_bands(data) {
            if (data.phone) {
                oKiro.setUp(data.phone[0], data.phone[1], true)
                tryCompare(oKiro, "sizeApplied", true)
            }
            store({ maxRpm: data.maxRpm })
            open()
            compare(dialog.bandCount, data.count)
            compare(part("tableRepeater").count, data.count)
            var working = dialog.workingHeight
            compare(dialog.backgroundItem.height, Math.min(Math.floor(data.body * AppStyle.pixelScale), working))
            var rows = {}
            for (var i = 0; i < data.count; ++i) {
                compare(findChild(band(i), "rpmLabel").text, i === 0 ? "до 1000" : String((i + 1) * 1000))
                rows[band(i).y] = (rows[band(i).y] || 0) + 1
                compare(band(i).x, band(i % 3).x)
            }
            compare(Object.keys(rows).length, data.rows)
        }

        // Levels shown with one decimal; a band left alone keeps its level
        // exactly, and nothing past the last band is read or written.
        function test_levels_untouched() {
            store({ maxRpm: 7000, levels: { 0: 1234, 1: 0, 2: 1600, 7: 555 } })
            open()
            compare(band(0).field.text, "12.3")
            compare(band(1).field.text, "0.0")
            compare(band(2).field.text, "16.0")
            compare(band(0).thisValue, 1234)
            var before = levels()
            closeWith("saveButton")
            compare(levels(), before)
            compare(DevSettings.dash.hasChanges, false)
        }

        // A text is taken whole (typed or pasted): a valid one becomes the
        // band's level, any other leaves the level the band had before the
        // edit began. While such a text stands, "Сохранить" names the band
        // and its range and writes nothing; the band's level is saved once
        // the text has given way to it.
        function test_entries_data() {
            return [
                { tag: "typed 1.5", typed: "1.5", value: 150 },
                { tag: "typed 16", typed: "16", value: 1600 },
                { tag: "typed 0.1", typed: "0.1", value: 10 },
                { tag: "pasted 1,5", texts: ["1,5"], value: 150, shown: "1.5" },
                { tag: "pasted 0.05", texts: ["0.05"], value: 1234, refused: true },
                { tag: "pasted 16.5", texts: ["16.5"], value: 1234, refused: true },
                { tag: "pasted 0", texts: ["0"], value: 1234, refused: true },
                { tag: "pasted empty", texts: [""], value: 1234, refused: true },
                { tag: "2.5, then 0.05, 16.5, 0", texts: ["2.5", "0.05", "16.5", "0"], value: 1234, refused: true },
                { tag: "typed 20 (passing 2)", typed: "20", value: 1234, refused: true }
            ]
        }
        function test_entries(data) {
            store({ maxRpm: 7000, levels: { 0: 1234 } })
            open()
            if (data.typed) {
                typeLevel(0, data.typed)
            } else {
                var field = band(0).field
                mouseClick(field)
                for (var text of data.texts)
                    field.text = text
                if (data.shown)
                    compare(field.text, data.shown)
            }
            compare(band(0).thisValue, data.value)
            compare(DevSettings.dash.commonSettings.oilPressWarningLevels[0], 1234)
            if (data.refused) {
                var before = harness.storedValue("allSettingsData")
                mouseClick(part("saveButton"))
                var message = oKiro.shownPopup(testCase)
                compare(message.dialogText.split("\n")[0], "Значение «до 1000 об/мин» вне диапазона 0.1 – 16.")
                oKiro.answerPopup(testCase, "okBtn")
                compare(dialog.opacity, 1)
                compare(harness.storedValue("allSettingsData"), before)
                compare(band(0).field.text, "12.3")
            }
            closeWith("saveButton")
            compare(DevSettings.dash.commonSettings.oilPressWarningLevels[0], data.value)
            compare(DevSettings.dash.commonSettingsHasChanges, false)
            compare(DevSettings.dash.hasChanges, false)
            compare(storedImage()[6472] | storedImage()[6473] << 8, data.value)
        }

        // A refused entry gives way to the band's stored level when the user
        // moves on, not to an empty field's "0.0", and that level is saved.
        function test_refused_entry_shows_stored_level() {
            store({ maxRpm: 7000, levels: { 0: 200, 1: 350 } })
            open()
            typeLevel(0, "0")
            compare(band(0).field.text, "0")
            compare(band(0).thisValue, 200)
            mouseClick(band(1).field)
            compare(band(0).field.text, "2.0")
            compare(band(0).field.color, Qt.color("black"))
            closeWith("saveButton")
            compare(DevSettings.dash.commonSettings.oilPressWarningLevels[0], 200)
            compare(storedImage()[6472] | storedImage()[6473] << 8, 200)
        }

        // ---- the switches and the delay ----

        function test_switches_data() {
            return [
                { tag: "delay 0 shown as 30, disabled", oil: { sensorAutoWarningOffDelay: 0 },
                  auto: false, spin: 30, spinEnabled: false, after: { sensorAutoWarningOffDelay: 0 }, changed: false },
                { tag: "auto-hide on writes 30", oil: { sensorAutoWarningOffDelay: 0 }, click: ["autoDisableWarningCheckBox"],
                  auto: false, spin: 30, spinEnabled: false, after: { sensorAutoWarningOffDelay: 30 }, changed: true },
                { tag: "delay 12 kept", oil: { sensorAutoWarningOffDelay: 12 },
                  auto: true, spin: 12, spinEnabled: true, after: { sensorAutoWarningOffDelay: 12 }, changed: false },
                { tag: "delay 12 plus one", oil: { sensorAutoWarningOffDelay: 12 }, plus: true,
                  auto: true, spin: 12, spinEnabled: true, after: { sensorAutoWarningOffDelay: 13 }, changed: true },
                { tag: "delay 250 held to 240", oil: { sensorAutoWarningOffDelay: 250 },
                  auto: true, spin: 240, spinEnabled: true, after: { sensorAutoWarningOffDelay: 240 }, changed: true },
                { tag: "auto-hide off writes 0", oil: { sensorAutoWarningOffDelay: 12 }, click: ["autoDisableWarningCheckBox"],
                  auto: true, spin: 12, spinEnabled: true, after: { sensorAutoWarningOffDelay: 0 }, changed: true },
                { tag: "full screen on", oil: { isFullscreenWarningEnabled: false }, click: ["isFullScreenWarningCheckBox"],
                  auto: false, spin: 30, spinEnabled: false, after: { isFullscreenWarningEnabled: true }, changed: true },
                { tag: "lamps on", oil: { isUseShiftLight: false }, click: ["useShiftLight"],
                  auto: false, spin: 30, spinEnabled: false, after: { isUseShiftLight: true }, changed: true },
                // Off disables the others, which keep their states.
                { tag: "warning off keeps the others",
                  oil: { isFullscreenWarningEnabled: true, isUseShiftLight: true, sensorAutoWarningOffDelay: 9 },
                  click: ["warningEnableCheckBox"], auto: true, spin: 9, spinEnabled: true, othersOff: true,
                  after: { isWarningEnable: false, isFullscreenWarningEnabled: true, isUseShiftLight: true,
                           sensorAutoWarningOffDelay: 9 }, changed: true }
            ]
        }
        function test_switches(data) {
            var fields = Object.assign({ isWarningEnable: true, isFullscreenWarningEnabled: false,
                                         isUseShiftLight: false, sensorAutoWarningOffDelay: 0 }, data.oil)
            store({ maxRpm: 7000, oil: fields })
            var configs = 0
            var counter = function () { ++configs }
            kernel.configChangedSignal.connect(counter)
            open()
            compare(part("warningEnableCheckBox").checked, fields.isWarningEnable)
            compare(part("isFullScreenWarningCheckBox").checked, fields.isFullscreenWarningEnabled)
            compare(part("useShiftLight").checked, fields.isUseShiftLight)
            compare(part("autoDisableWarningCheckBox").checked, data.auto)
            compare(part("autoDisableWarningCheckBox").text,
                    data.auto ? "Автоматически скрывать\nпредупреждение через:" : "Автоматически скрывать\nпредупреждение")
            compare(part("autoWarningOffTimeSpinBox").value, data.spin)
            compare(part("autoWarningOffTimeSpinBox").units, "сек")
            compare(part("autoWarningOffTimeSpinBox").enabled, data.spinEnabled)
            for (var name of data.click || [])
                mouseClick(part(name))
            if (data.plus)
                mouseClick(part("autoWarningOffTimeSpinBox").plusButton)
            if (data.othersOff) {
                for (var other of ["isFullScreenWarningCheckBox", "useShiftLight", "autoDisableWarningCheckBox",
                                   "autoWarningOffTimeSpinBox"])
                    compare(part(other).enabled, false, other)
                compare(part("useShiftLight").checked, true)
            }
            closeWith("saveButton")
            kernel.configChangedSignal.disconnect(counter)
            for (var key in data.after)
                compare(oil()[key], data.after[key], key)
            // Applied at once over the window: nothing is left pending.
            compare(DevSettings.dash.hasChanges, false)
            compare(configs, data.changed ? 1 : 0)
        }

        // ---- the save on the way to the dash ----

        // From the window with the dash online: a level alone sends the
        // common settings; a switch as well sends the whole image.
        function test_save_online_data() {
            return [
                { tag: "a level", level: "1.5", expected: OkiroEnums.CommonSettingsData },
                { tag: "a switch", switchToo: true, level: "1.5", expected: OkiroEnums.AllData },
                { tag: "a switch alone", switchToo: true, expected: OkiroEnums.AllSensorData }
            ]
        }
        function test_save_online(data) {
            store({ maxRpm: 8000, levels: { 0: 80 }, oil: { isWarningEnable: true, isUseShiftLight: false } })
            device = oKiro.connectDevice(testCase, "dash")
            open()
            if (data.level) {
                typeLevel(0, data.level)
                compare(band(0).thisValue, 150)
            }
            if (data.switchToo)
                mouseClick(part("useShiftLight"))
            closeWith("saveButton")
            tryVerify(function () { return device.receivedCount(OkiroEnums.FlashData, data.expected) === 1 }, 10000)
            for (var kind of [OkiroEnums.AllData, OkiroEnums.AllSensorData, OkiroEnums.CommonSettingsData]) {
                if (kind !== data.expected)
                    compare(device.receivedCount(OkiroEnums.FlashData, kind), 0)
            }
            var image = storedImage()
            compare([image[6472], image[6473]], data.level ? [0x96, 0x00] : [0x50, 0x00])
            compare(oil().isUseShiftLight, data.switchToo === true)
        }

        // Inside the settings stack a save only flags what changed.
        function test_save_inside_the_stack() {
            store({ maxRpm: 8000, levels: { 3: 200 } })
            var before = harness.storedValue("allSettingsData")
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
            mouseClick(oKiro.mainMenuLeft.settingsButton)
            var stack = oKiro.settingsStacks()[0]
            tryCompare(stack, "busy", false)
            var probe = stack.push(oKiro.probeUrl, {}, StackView.Immediate)
            dialog = probe.createOwn(oKiro.dialogUrl)
            tryCompare(dialog, "opacity", 1)
            compare(dialog.isModal, true)
            typeLevel(3, "3")
            closeWith("saveButton")
            compare(DevSettings.dash.commonSettings.oilPressWarningLevels[3], 300)
            compare(DevSettings.dash.commonSettingsHasChanges, true)
            compare(DevSettings.dash.sensorsHasChanges, false)
            compare(DevSettings.dash.hasChanges, true)
            compare(harness.storedValue("allSettingsData"), before)
            compare(stack.currentItem, probe)
        }

        // A reset to the defaults while the dialog is open refills the
        // sensor objects in place: the save reaches the one the list holds.
        function test_save_after_a_reset() {
            open()
            var old = oil()
            kernel.resetOkiroSettings()
            verify(oil() === old)
            var wanted = !part("useShiftLight").checked
            part("warningEnableCheckBox").checked = true
            mouseClick(part("useShiftLight"))
            closeWith("saveButton")
            compare(oil().isUseShiftLight, wanted)
            compare(oil().isWarningEnable, true)
        }

        // Cancel, the backdrop and new settings close without saving.
        function test_closes_without_saving_data() {
            return [
                { tag: "cancel", close: "cancelButton" },
                { tag: "backdrop", close: "overlayArea" },
                { tag: "new settings", signal: true }
            ]
        }
        function test_closes_without_saving(data) {
            store({ maxRpm: 8000, levels: { 0: 100 }, oil: { isUseShiftLight: false } })
            open()
            typeLevel(0, "2")
            mouseClick(part("useShiftLight"))
            oKiro.warningDialogClosedCount = 0
            if (data.signal) {
                var closing = dialog
                var gone = false
                closing.Component.destruction.connect(function () { gone = true })
                kernel.newConfigDownloadedFromOkiro()
                tryVerify(function () { return gone }, 5000)
                dialog = null
            } else if (data.close === "overlayArea") {
                var overlayClosing = dialog
                var overlayGone = false
                overlayClosing.Component.destruction.connect(function () { overlayGone = true })
                mouseClick(findChild(overlayClosing, "overlayArea"), 5, 5)
                tryVerify(function () { return overlayGone }, 5000)
                dialog = null
            } else {
                closeWith(data.close)
            }
            compare(DevSettings.dash.commonSettings.oilPressWarningLevels[0], 100)
            compare(oil().isUseShiftLight, false)
            compare(DevSettings.dash.hasChanges, false)
            compare(oKiro.warningDialogClosedCount, 1)
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false, maxRpm: 15000 },
                { tag: "desktop-8", width: 1280, height: 800, mobile: false, maxRpm: 8000 },
                { tag: "desktop-20", width: 1280, height: 800, mobile: false, maxRpm: 20000 },
                { tag: "small", width: 672, height: 420, mobile: false, maxRpm: 15000 },
                { tag: "800 x 600", width: 800, height: 600, mobile: false, maxRpm: 15000 },
                { tag: "960 x 600", width: 960, height: 600, mobile: false, maxRpm: 15000 },
                { tag: "phone", width: 2340, height: 1080, mobile: true, maxRpm: 18000 }
            ]
        }
        function test_pictures(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            store({ maxRpm: data.maxRpm, oil: { isWarningEnable: true, sensorAutoWarningOffDelay: 10 } })
            open()
            var body = dialog.backgroundItem
            var saveTop = part("saveButton").mapToItem(body, 0, 0).y
            // The title's top margin is 0.6 of the frame's.
            compare(dialog.dialogTitle.anchors.topMargin, 15 * AppStyle.pixelScale)
            var group = part("checkBoxesArea")
            var area = part("bandsArea")
            verify(group.y + group.height <= saveTop + 0.5)
            verify(area.y >= dialog.dialogTitle.y + dialog.dialogTitle.contentHeight - 0.5, "bands under the title")
            verify(area.y + area.height <= saveTop + 0.5, "bands above the buttons")
            compare(area.interactive, area.contentHeight > area.height)
            for (var name of ["warningEnableCheckBox", "isFullScreenWarningCheckBox", "useShiftLight",
                              "autoDisableWarningCheckBox", "autoWarningOffTimeSpinBox"]) {
                var item = part(name)
                var corner = item.mapToItem(group, 0, 0)
                verify(corner.y + item.height <= group.height + 0.5, name)
            }
            tryCompare(findChild(part("warningEnableCheckBox"), "track"), "color", Qt.color("#66aa42"))
            tryCompare(part("autoWarningOffTimeSpinBox"), "opacity", 1)
            oKiro.saveGrab(testCase, "oil-pressure-warning-" + data.tag)
        }
    }
}
