import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.2
import OKIRO 1.0

// The warning dialog of one sensor with the real kernel and model: which
// thresholds it shows and how, what a save writes into the sensor, the
// stored image and, online, the fake dash, opened over the window and made
// by a page of the settings stack; every way it closes.
HarnessWindow {
    id: oKiro

    readonly property string dialogUrl: "qrc:/OKIRO/qml/dialogs/WarningDialog.qml"
    readonly property string probeUrl: "qrc:/harness/qml/StackProbePage.qml"

    TestCase {
        id: testCase
        name: "WarningDialog"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        property var dialog: null
        property var device: null
        property var probe: null

        function init() {
            kernel.resetOkiroSettings()
            DevSettings.dash.hasChanges = false
            oKiro.mainMenuLeft.visible = true
            oKiro.warningDialogClosedCount = 0
        }

        function cleanup() {
            if (dialog)
                dialog.destroy()
            dialog = null
            probe = null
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

        // Sets fields of sensor `id` and applies them: nothing pending.
        function store(id, fields) {
            var sensor = kernel.getSensor(id)
            for (var key in fields)
                sensor[key] = fields[key]
            DevSettings.dash.setSensorHasChanges(id)
            kernel.applyNewOkiroSettings()
            compare(DevSettings.dash.hasChanges, false)
            return sensor
        }

        // Opened over the window, or made by a page of the settings stack.
        function open(id, inStack) {
            if (inStack) {
                AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
                mouseClick(oKiro.mainMenuLeft.settingsButton)
                var stack = oKiro.settingsStacks()[0]
                tryCompare(stack, "busy", false)
                probe = stack.push(oKiro.probeUrl, {}, StackView.Immediate)
                dialog = probe.createOwn(oKiro.dialogUrl, { currIndex: id })
            } else {
                dialog = oKiro.openDialog(oKiro.dialogUrl, { currIndex: id })
            }
            verify(dialog !== null)
            tryCompare(dialog, "opacity", 1)
            return dialog
        }

        function part(name) {
            return findChild(dialog, name)
        }

        function shown(spinBox) {
            return findChild(spinBox, "valueText").text
        }

        // Closes the dialog by `how` and waits until it has gone.
        function closeBy(how) {
            var closing = dialog
            var gone = false
            closing.Component.destruction.connect(function () { gone = true })
            if (how === "save")
                mouseClick(closing.saveButton)
            else if (how === "cancel")
                mouseClick(closing.cancelButton)
            else if (how === "overlay")
                mouseClick(findChild(closing, "overlayArea"), 5, 5)
            else if (how === "escape")
                keyClick(Qt.Key_Escape)
            else if (how === "new settings")
                kernel.newConfigDownloadedFromOkiro()
            tryVerify(function () { return gone }, 5000)
            dialog = null
        }

        function storedImage() {
            var image = new Uint8Array(harness.storedValue("allSettingsData"))
            compare(image.length, 28876)
            return image
        }

        // ---- what it shows ----

        // Which thresholds show, with which caption, unit and step.
        function test_thresholds_data() {
            var E = OkiroEnums
            return [
                { tag: "user sensor: both", id: 105,
                  fields: { customShortName: "Масло КПП", units: "бар", isFloat: false, maxPossibleValue: 900,
                            warningValueMax: 700, warningValueMin: 30 },
                  upper: ["Если значение выше", "700"], lower: ["Если значение ниже", "30"], steps: [1, 1],
                  title: "Настройка предупреждения: Масло КПП" },
                { tag: "fuel pressure: both, the upper a difference without unit", id: E.FuelPress_index,
                  fields: { warningValueMax: 285, warningValueMin: 220 },
                  upper: ["Допустимая разница с наддувом", "2.85"], lower: ["Если значение ниже", "2.20"],
                  steps: [10, 10], title: "Настройка предупреждения: Давление топлива" },
                { tag: "boost, neither boost enabled: the lower, step 5", id: E.BoostPressure_index,
                  boostSources: [0, 0], fields: { warningValueMin: 120 },
                  lower: ["Мин. наддув для старта(зел. лампы)", "1.20"], steps: [10, 5] },
                { tag: "boost 2, boost 1 enabled: both", id: E.BoostPressure_index2,
                  boostSources: [3, 0], fields: { warningValueMax: 110, warningValueMin: 0 },
                  upper: ["Если значение выше", "1.10"], lower: ["Мин. наддув для старта(зел. лампы)", "0.00"],
                  steps: [10, 5] },
                { tag: "upward standard sensor: the upper", id: E.WaterTemp_index,
                  fields: { warningValueMax: 105 }, upper: ["Если значение выше", "105"], steps: [1, 1],
                  title: "Настройка предупреждения: Температура ОЖ" },
                { tag: "downward standard sensor: the lower", id: E.FuelLevel_index,
                  fields: { warningValueMin: 12 }, lower: ["Если значение ниже", "12"], steps: [1, 1] }
            ]
        }
        function test_thresholds(data) {
            if (data.boostSources) {
                store(OkiroEnums.BoostPressure_index, { inputDataSource: data.boostSources[0] })
                store(OkiroEnums.BoostPressure_index2, { inputDataSource: data.boostSources[1] })
            }
            var sensor = store(data.id, data.fields)
            open(data.id)
            var upper = part("ifMoreWarningSpinbox"), lower = part("ifLowerWarningSpinbox")
            compare([upper.visible, lower.visible], [data.upper !== undefined, data.lower !== undefined])
            compare([part("ifMoreWarningCaption").visible, part("ifLowerWarningCaption").visible],
                    [data.upper !== undefined, data.lower !== undefined])
            // The upper threshold never shows a unit, the lower the sensor's.
            if (data.upper)
                compare([part("ifMoreWarningCaption").text, shown(upper)], [data.upper[0], data.upper[1] + " "])
            if (data.lower)
                compare([part("ifLowerWarningCaption").text, shown(lower)],
                        [data.lower[0], data.lower[1] + " " + sensor.units])
            verify(data.id !== OkiroEnums.FuelPress_index || sensor.units !== "", "fuel pressure has a unit")
            compare([upper.spinStepSize, lower.spinStepSize], data.steps)
            compare([upper.minimumValue, upper.maximumValue, lower.minimumValue, lower.maximumValue],
                    [0, sensor.maxPossibleValue, 0, sensor.maxPossibleValue])
            if (data.title)
                compare(dialog.dialogTitle.text, data.title)
            compare(dialog.dialogTitle.textFormat, Text.PlainText)
            compare(dialog.isModal, true)
            // Shown as it was stored: a save writes nothing.
            closeBy("save")
            compare(DevSettings.dash.hasChanges, false)
        }

        // What a save writes; made in the stack, so that the flags show.
        function test_save_data() {
            var E = OkiroEnums
            return [
                { tag: "a float threshold above the maximum is saved as the maximum", id: E.FuelPress_index,
                  fields: { warningValueMax: 1500 }, shown: { ifMoreWarningSpinbox: "12.00 " },
                  after: { warningValueMax: 1200 }, flag: "sensorsHasChanges" },
                { tag: "plus on a float threshold: a tenth", id: E.FuelPress_index,
                  fields: { warningValueMax: 250 }, plus: "ifMoreWarningSpinbox",
                  after: { warningValueMax: 260 }, flag: "sensorsHasChanges" },
                { tag: "plus on the lower boost threshold: five hundredths", id: E.BoostPressure_index,
                  fields: { warningValueMin: 100 }, plus: "ifLowerWarningSpinbox",
                  after: { warningValueMin: 105 }, flag: "sensorsHasChanges" },
                { tag: "a scale of 0 shows the stored value; plus makes it 0", id: 101,
                  fields: { customShortName: "Ноль", isWarningEnable: true, maxPossibleValue: 0, warningValueMax: 40 },
                  shown: { ifMoreWarningSpinbox: "40 " }, plus: "ifMoreWarningSpinbox",
                  after: { warningValueMax: 0 }, flag: "customSensorsHasChanges" },
                { tag: "a delay above 240 is saved as 240", id: E.WaterTemp_index,
                  fields: { sensorAutoWarningOffDelay: 250 }, shown: { autoWarningOffTimeSpinBox: "240 сек" },
                  after: { sensorAutoWarningOffDelay: 240 }, flag: "sensorsHasChanges" },
                { tag: "warning off: the others disabled, kept", id: E.WaterTemp_index,
                  fields: { isWarningEnable: true, isUseShiftLight: true, isFullscreenWarningEnabled: true,
                            sensorAutoWarningOffDelay: 9 },
                  click: "warningEnableCheckBox", disabled: true,
                  after: { isWarningEnable: false, isUseShiftLight: true, isFullscreenWarningEnabled: true,
                           sensorAutoWarningOffDelay: 9 }, flag: "sensorsHasChanges" },
                { tag: "user sensor: lamps on", id: 105,
                  fields: { customShortName: "Масло", isWarningEnable: true, isUseShiftLight: false },
                  click: "useShiftLight", after: { isUseShiftLight: true }, flag: "customSensorsHasChanges" }
            ]
        }
        function test_save(data) {
            var sensor = store(data.id, data.fields)
            var image = harness.storedValue("allSettingsData")
            open(data.id, true)
            for (var name in data.shown || {})
                compare(shown(part(name)), data.shown[name], name)
            if (data.plus)
                mouseClick(part(data.plus).plusButton)
            if (data.click)
                mouseClick(part(data.click))
            if (data.disabled) {
                for (var other of ["isFullScreenWarningCheckBox", "useShiftLight", "autoDisableWarningCheckBox",
                                   "autoWarningOffTimeSpinBox", "ifMoreWarningSpinbox", "ifLowerWarningSpinbox"])
                    compare(part(other).enabled, false, other)
            }
            closeBy("save")
            for (var key in data.after)
                compare(sensor[key], data.after[key], key)
            compare(DevSettings.dash[data.flag], true)
            compare(DevSettings.dash.hasChanges, true)
            // In the stack nothing is applied: the image stays as stored.
            compare(harness.storedValue("allSettingsData"), image)
            compare(probe.opacity, 1)
        }

        // A threshold typed past its range in the entry pop-up ("300" over
        // 0 to 250, passing "30"): neither Enter nor OK takes it, and a save
        // leaves the stored threshold and image as they were.
        function test_refusedThresholdEntry_data() {
            return [ { tag: "Enter", key: true }, { tag: "OK", key: false } ]
        }
        function test_refusedThresholdEntry(data) {
            var sensor = store(OkiroEnums.WaterTemp_index, { isWarningEnable: true, warningValueMax: 90 })
            var image = harness.storedValue("allSettingsData")
            open(OkiroEnums.WaterTemp_index, false)
            var spin = part("ifMoreWarningSpinbox")
            compare(spin.maximumValue, 250)
            mouseClick(findChild(spin, "tapArea"))
            var popup = oKiro.shownPopup(testCase)
            verify(harness.typeText("300"))
            var entry = findChild(popup.background, "intInput")
            compare(entry.text, "300")
            if (data.key)
                keyClick(Qt.Key_Return)
            else
                mouseClick(findChild(popup.contentItem, "okBtn"))
            wait(50)
            verify(popup.visible)
            compare(spin.value, 90)
            oKiro.answerPopup(testCase, "cancelBtn")
            compare(shown(spin), "90 ")
            closeBy("save")
            compare(sensor.warningValueMax, 90)
            compare(harness.storedValue("allSettingsData"), image)
        }

        // A stored delay of 0: auto-hide off and "30" disabled; switched on
        // and saved over the window, the image holds 30 seconds.
        function test_delayFromZero() {
            var sensor = store(OkiroEnums.WaterTemp_index, { isWarningEnable: true, sensorAutoWarningOffDelay: 0 })
            open(OkiroEnums.WaterTemp_index)
            var spin = part("autoWarningOffTimeSpinBox")
            compare(part("autoDisableWarningCheckBox").checked, false)
            compare(part("autoDisableWarningCheckBox").text, "Автоматически скрывать\nпредупреждение")
            compare([shown(spin), spin.enabled], ["30 сек", false])
            mouseClick(part("autoDisableWarningCheckBox"))
            compare(part("autoDisableWarningCheckBox").text, "Автоматически скрывать\nпредупреждение через:")
            compare(spin.enabled, true)
            closeBy("save")
            compare(sensor.sensorAutoWarningOffDelay, 30)
            compare(storedImage()[2040 + 60 * 3 + 41], 0x1E)
            compare(DevSettings.dash.hasChanges, false)
        }

        // ---- closing ----

        // One warningDialogClosed() however it closes; only the save writes.
        function test_closes_data() {
            return [
                { tag: "save", how: "save", writes: true },
                { tag: "cancel", how: "cancel" },
                { tag: "overlay", how: "overlay" },
                { tag: "escape", how: "escape" },
                { tag: "new settings", how: "new settings" }
            ]
        }
        function test_closes(data) {
            var sensor = store(OkiroEnums.WaterTemp_index, { isWarningEnable: true, isUseShiftLight: false })
            open(OkiroEnums.WaterTemp_index)
            mouseClick(part("useShiftLight"))
            compare(sensor.isUseShiftLight, false)
            closeBy(data.how)
            compare(sensor.isUseShiftLight, data.writes === true)
            compare(DevSettings.dash.hasChanges, false)
            compare(oKiro.warningDialogClosedCount, 1)
        }

        // An id that names no sensor: nothing to edit, it closes at once.
        function test_noSensor() {
            ignoreWarning(/no sensor with id 140/)
            var image = harness.storedValue("allSettingsData")
            var made = oKiro.openDialog(oKiro.dialogUrl, { currIndex: 140 })
            verify(made !== null)
            tryCompare(oKiro, "warningDialogClosedCount", 1, 5000)
            compare(harness.storedValue("allSettingsData"), image)
        }

        // A reset to the defaults while the dialog is open: the save reaches
        // the sensor the kernel hands out afterwards.
        function test_saveAfterReset() {
            store(OkiroEnums.WaterTemp_index, { isWarningEnable: true, warningValueMax: 100 })
            open(OkiroEnums.WaterTemp_index)
            kernel.resetOkiroSettings()
            mouseClick(part("ifMoreWarningSpinbox").plusButton)
            closeBy("save")
            compare(kernel.getSensor(OkiroEnums.WaterTemp_index).warningValueMax, 101)
            compare(DevSettings.dash.sensors[OkiroEnums.WaterTemp_index].warningValueMax, 101)
        }

        // ---- on the way to the dash ----

        function test_online_data() {
            var E = OkiroEnums
            return [
                { tag: "window, standard sensor", id: E.WaterTemp_index, change: true, sent: E.AllSensorData },
                { tag: "window, user sensor", id: 105, change: true, sent: E.AllCustomSensorData },
                { tag: "window, unchanged", id: E.WaterTemp_index, change: false },
                { tag: "stack, standard sensor", id: E.WaterTemp_index, change: true, inStack: true },
                { tag: "stack, unchanged", id: E.WaterTemp_index, change: false, inStack: true }
            ]
        }
        function test_online(data) {
            store(data.id, { customShortName: "Масло", isWarningEnable: true, warningValueMax: 100,
                             maxPossibleValue: 250, isWarningIfMore: true })
            device = oKiro.connectDevice(testCase, "dash")
            open(data.id, data.inStack)
            if (data.change)
                mouseClick(part("ifMoreWarningSpinbox").plusButton)
            closeBy("save")
            compare(DevSettings.dash.hasChanges, data.inStack === true && data.change)
            if (data.sent !== undefined)
                tryVerify(function () { return device.receivedCount(OkiroEnums.FlashData, data.sent) === 1 }, 10000)
            verify(oKiro.settleLink(testCase, device))
            var E = OkiroEnums
            for (var kind of [E.AllData, E.AllSensorData, E.AllCustomSensorData])
                compare(device.receivedCount(E.FlashData, kind), kind === data.sent ? 1 : 0, kind)
            compare(kernel.getSensor(data.id).warningValueMax, data.change ? 101 : 100)
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false, id: OkiroEnums.FuelPress_index },
                { tag: "desktop-boost", width: 1280, height: 800, mobile: false, id: OkiroEnums.BoostPressure_index },
                { tag: "desktop-long-name", width: 1280, height: 800, mobile: false, id: OkiroEnums.BoostPressure_index2 },
                { tag: "small", width: 672, height: 420, mobile: false, id: OkiroEnums.FuelPress_index },
                { tag: "800x600-screen", width: 560, height: 303, mobile: false, id: OkiroEnums.BoostPressure_index },
                { tag: "960x600-screen", width: 672, height: 373, mobile: false, id: OkiroEnums.FuelPress_index },
                { tag: "1280x800-screen", width: 900, height: 515, mobile: false, id: OkiroEnums.BoostPressure_index },
                { tag: "phone", width: 2340, height: 1080, mobile: true, id: OkiroEnums.BoostPressure_index }
            ]
        }
        function test_pictures(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            store(data.id, { isWarningEnable: true, sensorAutoWarningOffDelay: 10 })
            open(data.id)
            var body = dialog.backgroundItem
            var saveTop = dialog.saveButton.mapToItem(body, 0, 0).y
            var group = part("checkBoxGroup")
            verify(group.y >= dialog.dialogTitle.y + dialog.dialogTitle.contentHeight, "switches under the title")
            verify(group.y + group.height <= saveTop + 0.5, "switches above the buttons")
            // Nothing of the group stands outside it, and no two parts overlap.
            var names = ["warningEnableCheckBox", "isFullScreenWarningCheckBox", "useShiftLight",
                         "autoDisableWarningCheckBox", "autoWarningOffTimeSpinBox", "ifMoreWarningSpinbox",
                         "ifLowerWarningSpinbox", "ifMoreWarningCaption", "ifLowerWarningCaption"]
            var boxes = names.filter(function (name) { return part(name).visible }).map(function (name) {
                var item = part(name)
                var corner = item.mapToItem(group, 0, 0)
                verify(corner.x >= 0 && corner.y >= 0 && corner.x + item.width <= group.width + 0.5
                       && corner.y + item.height <= group.height + 0.5, name + " inside the group")
                return { name: name, x: corner.x, y: corner.y, w: item.width, h: item.height }
            })
            for (var i = 0; i < boxes.length; ++i) {
                for (var j = i + 1; j < boxes.length; ++j) {
                    var a = boxes[i], b = boxes[j]
                    var apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y
                    verify(apart, a.name + " overlaps " + b.name)
                }
            }
            // Each switch's caption stands on its own two lines: no word wraps.
            for (var name of ["warningEnableCheckBox", "isFullScreenWarningCheckBox", "useShiftLight",
                              "autoDisableWarningCheckBox"])
                compare(findChild(part(name), "caption").lineCount, 2, name)
            tryCompare(findChild(part("warningEnableCheckBox"), "track"), "color", Qt.color("#66aa42"))
            tryCompare(part("autoWarningOffTimeSpinBox"), "opacity", 1)
            oKiro.saveGrab(testCase, "warning-dialog-" + data.tag)
            // No text smaller than the window's smallest, none cut; the
            // thresholds' captions whole on their line.
            compare(oKiro.smallTexts(body), [], "under " + AppStyle.smallestTextSize + " px")
            compare(oKiro.cutTexts(body), [])
            for (var caption of ["ifMoreWarningCaption", "ifLowerWarningCaption"])
                verify(!part(caption).truncated, caption + " " + part(caption).implicitWidth + " in " + part(caption).width)
        }
    }
}
