import QtQuick 2.15
import QtTest 1.2
import QtQuick.Controls 2.15
import OKIRO 1.0

// The shift-light dialog with the real kernel and model: the maximum's
// steps and the stage resets they bring, the stage spin boxes' limits, the
// markers' drags and releases, the brightness that goes to the kernel while
// the slider moves, and what a save writes into the engine-speed sensor, the
// stored image and, online, the fake dash; over the window and inside the
// settings stack.
HarnessWindow {
    id: oKiro

    readonly property string dialogUrl: "qrc:/OKIRO/qml/dialogs/RpmWarningDialog.qml"
    readonly property string probeUrl: "qrc:/harness/qml/StackProbePage.qml"

    TestCase {
        id: testCase
        name: "ShiftLights"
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

        function tacho() {
            return DevSettings.dash.sensors[OkiroEnums.EngineRpm_index]
        }

        // The engine-speed sensor as stored, nothing pending.
        function storeTacho(max, green, yellow, red) {
            var sensor = tacho()
            sensor.maxPossibleValue = max
            sensor.preWarningValue = green
            sensor.warningValueMin = yellow
            sensor.warningValueMax = red
            DevSettings.dash.setSensorHasChanges(OkiroEnums.EngineRpm_index)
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

        function stages() {
            return [dialog.greenStart, dialog.yellowStart, dialog.redStart]
        }

        function shownStages() {
            return [part("greenSpinBox").value, part("yellowSpinBox").value, part("redSpinBox").value]
        }

        function storedImage() {
            var image = new Uint8Array(harness.storedValue("allSettingsData"))
            compare(image.length, 28876)
            return image
        }

        function bytes(image, from, to) {
            var out = []
            for (var i = from; i <= to; ++i)
                out.push(image[i])
            return out
        }

        // Closes through a frame button and waits until the dialog is gone.
        function closeWith(buttonName) {
            var closing = dialog
            var gone = false
            closing.Component.destruction.connect(function () { gone = true })
            mouseClick(findChild(closing, buttonName))
            tryVerify(function () { return gone }, 5000)
            dialog = null
        }

        // What the dash read besides the keep-alives, as [action, type, parameter].
        function traffic() {
            return device.received.filter(function (m) {
                return !(m.action === OkiroEnums.CommandMessage && m.type === OkiroEnums.KeepOnline)
            }).map(function (m) { return [m.action, m.type, m.parameter] })
        }

        // Drags a marker with the pointer: pressed at its middle, moved so
        // that its left edge stands for each speed of `moves` in turn, then
        // released unless `hold`. Returns the speed the last position stands for.
        function drag(markerName, moves, hold) {
            var scale = part("shiftLightCustomSlider")
            var marker = part(markerName)
            var y = marker.height / 2
            // The pointer lands on whole pixels of the window: press on one,
            // and move by whole pixels from it.
            var origin = scale.mapToItem(null, 0, 0).x
            var pressScene = Math.round(origin + marker.x + marker.width / 2)
            var startX = marker.x
            mousePress(scale, pressScene - origin, y)
            var position = startX
            for (var i = 0; i < moves.length; ++i) {
                var step = Math.round(scale.positionOf(moves[i]) - startX)
                mouseMove(scale, pressScene + step - origin, y)
                position = startX + step
            }
            if (!hold)
                mouseRelease(scale, pressScene + position - startX - origin, y)
            return scale.rpmAt(position)
        }

        // ---- the maximum ----

        function test_maximum_steps_data() {
            return [
                { tag: "minus from 8000", max: 8000, stages: [6000, 7000, 7500], button: "minusButton",
                  newMax: 7000, after: [5000, 6000, 6500] },
                { tag: "minus from 9000 keeps the stages", max: 9000, stages: [6000, 7000, 7500],
                  button: "minusButton", newMax: 8000, after: [6000, 7000, 7500] },
                { tag: "minus at 4000, stages below", max: 4000, stages: [1000, 2000, 3950], button: "minusButton",
                  newMax: 4000, after: [1000, 2000, 3950] },
                { tag: "minus at 4000, a stage at 4000", max: 4000, stages: [1000, 2000, 4000],
                  button: "minusButton", newMax: 4000, after: [2000, 3000, 3500] },
                { tag: "plus from 7000", max: 7000, stages: [3500, 4500, 6000], button: "plusButton",
                  newMax: 8000, after: [5000, 5400, 5800] },
                { tag: "plus from 7000 keeps the stages", max: 7000, stages: [4050, 4500, 6000],
                  button: "plusButton", newMax: 8000, after: [4050, 4500, 6000] },
                { tag: "plus at 15000, green 11000", max: 15000, stages: [11000, 12000, 13000],
                  button: "plusButton", newMax: 15000, after: [12000, 12400, 12800] },
                { tag: "plus at 15000, green 11050", max: 15000, stages: [11050, 12000, 13000],
                  button: "plusButton", newMax: 15000, after: [11050, 12000, 13000] },
                // A stored maximum under the spin box's range: the stages are
                // placed from the shown 3000.
                { tag: "minus at a stored 2000", max: 2000, stages: [1000, 3000, 3100], button: "minusButton",
                  newMax: 2000, after: [1000, 2000, 2500] }
            ]
        }
        function test_maximum_steps(data) {
            storeTacho(data.max, data.stages[0], data.stages[1], data.stages[2])
            open()
            var spin = part("redLineSpinBox")
            compare(spin.value, Math.min(15000, Math.max(3000, data.max)))
            compare(shownStages(), data.stages)
            mouseClick(spin[data.button])
            compare(dialog.maxRpm, data.newMax)
            compare(spin.value, Math.min(15000, Math.max(3000, data.newMax)))
            compare(stages(), data.after)
            compare(shownStages(), data.after)
            // Nothing reaches the sensor before the save.
            compare(tacho().maxPossibleValue, data.max)
            compare(DevSettings.dash.hasChanges, false)
        }

        // The maximum's box takes no typed value and no hold.
        function test_maximum_has_no_entry_and_no_hold() {
            storeTacho(8000, 5000, 6000, 7000)
            open()
            var spin = part("redLineSpinBox")
            mouseClick(spin.centerSpinBox)
            compare(oKiro.callsOf("createDialog").length, 0)
            mousePress(spin.plusButton)
            tryVerify(function () { return findChild(spin, "thisTimer").running }, 5000)
            mouseRelease(spin.plusButton)
            compare(dialog.maxRpm, 8000)
        }

        // ---- the stage spin boxes ----

        function test_stage_buttons_data() {
            return [
                { tag: "green plus", max: 8000, stages: [5000, 6000, 7000], spin: "greenSpinBox",
                  button: "plusButton", after: [5050, 6000, 7000] },
                { tag: "green plus refused next to yellow", max: 8000, stages: [5950, 6000, 7000],
                  spin: "greenSpinBox", button: "plusButton", after: [5950, 6000, 7000] },
                { tag: "green plus up to yellow - 50", max: 8000, stages: [5900, 6000, 7000],
                  spin: "greenSpinBox", button: "plusButton", after: [5950, 6000, 7000] },
                { tag: "green minus", max: 8000, stages: [5000, 6000, 7000], spin: "greenSpinBox",
                  button: "minusButton", after: [4950, 6000, 7000] },
                { tag: "green minus refused at the scale's start", max: 8000, stages: [4000, 6000, 7000],
                  spin: "greenSpinBox", button: "minusButton", after: [4000, 6000, 7000] },
                { tag: "green minus refused at 0", max: 3500, stages: [0, 2000, 3000],
                  spin: "greenSpinBox", button: "minusButton", after: [0, 2000, 3000] },
                { tag: "yellow minus down to green + 50", max: 8000, stages: [5000, 5100, 7000],
                  spin: "yellowSpinBox", button: "minusButton", after: [5000, 5050, 7000] },
                { tag: "yellow minus refused at green + 50", max: 8000, stages: [5000, 5050, 7000],
                  spin: "yellowSpinBox", button: "minusButton", after: [5000, 5050, 7000] },
                { tag: "red plus", max: 8000, stages: [5000, 6000, 7900], spin: "redSpinBox",
                  button: "plusButton", after: [5000, 6000, 7950] },
                { tag: "red plus refused at the maximum - 50", max: 8000, stages: [5000, 6000, 7950],
                  spin: "redSpinBox", button: "plusButton", after: [5000, 6000, 7950] }
            ]
        }
        function test_stage_buttons(data) {
            storeTacho(data.max, data.stages[0], data.stages[1], data.stages[2])
            open()
            mouseClick(part(data.spin)[data.button])
            compare(stages(), data.after)
            compare(shownStages(), data.after)
        }

        // A held stage button does nothing; a start outside its limits is
        // still shown as it is.
        function test_stage_hold_and_shown_start() {
            storeTacho(8000, 6500, 6000, 7000)
            open()
            var green = part("greenSpinBox")
            compare(green.value, 6500)
            mousePress(green.minusButton)
            tryVerify(function () { return findChild(green, "thisTimer").running }, 5000)
            mouseRelease(green.minusButton)
            compare(dialog.greenStart, 6500)
            compare(green.value, 6500)
        }

        // ---- the markers ----

        function test_marker_drags_data() {
            return [
                { tag: "released at 6020", start: 6000, moves: [6020], midway: 6000, after: 6000 },
                { tag: "released at 6030", start: 6000, moves: [6030], midway: 6000, after: 6050 },
                { tag: "dragged to 6060", start: 6000, moves: [6060], midway: 6050, hold: true },
                { tag: "dragged to 6060, released at 6070", start: 6000, moves: [6060, 6070], midway: 6050,
                  after: 6050 },
                { tag: "dragged down to 5940", start: 6000, moves: [5940], midway: 5950, after: 5950 },
                { tag: "clicked where 6523 stands", start: 6523, moves: [], midway: 6523, after: 6500 }
            ]
        }
        function test_marker_drags(data) {
            storeTacho(8000, data.start, 7000, 7500)
            open()
            var marker = part("greenButton")
            var scale = part("shiftLightCustomSlider")
            compare(marker.x, scale.positionOf(data.start))
            var reached = drag("greenButton", data.moves, true)
            if (data.moves.length > 0)
                verify(Math.abs(reached - data.moves[data.moves.length - 1]) < 2.5, "pointer at " + reached)
            compare(dialog.greenStart, data.midway)
            compare(part("greenSpinBox").value, data.midway)
            // The marker jumps to a start moved by the last move, and
            // follows the pointer again on the next one.
            if (data.moves.length === 1 && data.midway !== data.start)
                compare(marker.x, scale.positionOf(data.midway))
            else if (data.moves.length > 1)
                compare(scale.rpmAt(marker.x), reached)
            if (data.hold) {
                mouseRelease(scale, marker.x + marker.width / 2, marker.height / 2)
                return
            }
            mouseRelease(scale, marker.x + marker.width / 2, marker.height / 2)
            compare(dialog.greenStart, data.after)
            compare(marker.x, scale.positionOf(data.after))
            compare(tacho().preWarningValue, data.start)
        }

        // The markers keep their order: each stops at its neighbours.
        function test_marker_limits_data() {
            return [
                { tag: "green to the right", marker: "greenButton", to: 7900, field: "greenStart" },
                { tag: "yellow to the left", marker: "yellowButton", to: 4100, field: "yellowStart" },
                { tag: "red past the end", marker: "redButton", to: 9000, field: "redStart" }
            ]
        }
        function test_marker_limits(data) {
            storeTacho(8000, 5000, 6000, 7000)
            open()
            var scale = part("shiftLightCustomSlider")
            drag(data.marker, [data.to])
            var s = stages()
            var w = part("greenButton").width
            var widthRpm = w / scale.width * dialog.visibleRpm
            verify(s[0] < s[1] && s[1] < s[2], JSON.stringify(s))
            verify(s[1] - s[0] >= widthRpm - 50 && s[2] - s[1] >= widthRpm - 50, JSON.stringify(s))
            verify(s[2] <= dialog.maxRpm - widthRpm + 25, JSON.stringify(s))
            verify(part("greenButton").x + w <= part("yellowButton").x + 0.5)
            verify(part("yellowButton").x + w <= part("redButton").x + 0.5)
        }

        // ---- brightness ----

        function test_brightness_label_and_duty() {
            DevSettings.dash.commonSettings.shiftLightPwmDuty = 40
            open()
            var slider = part("brightnessSlider")
            compare(slider.enabled, true)
            compare(part("brightnessCaption").text, "Яркость 40%")
            compare(DevSettings.dash.commonSettingsHasChanges, false)
            slider.value = 99.6
            compare(part("brightnessCaption").text, "Яркость 100%")
            compare(DevSettings.dash.commonSettings.shiftLightPwmDuty, 99)
            compare(DevSettings.dash.commonSettingsHasChanges, true)
        }

        // A stored brightness past 100 is shown as 100 and stays stored.
        function test_brightness_past_100_stays() {
            DevSettings.dash.commonSettings.shiftLightPwmDuty = 150
            open()
            compare(part("brightnessSlider").value, 100)
            compare(DevSettings.dash.commonSettings.shiftLightPwmDuty, 150)
            compare(DevSettings.dash.commonSettingsHasChanges, false)
        }

        // Online: opening sends nothing, a move sends the duty at once, and
        // "Отмена" keeps it in the model, flagged.
        function test_brightness_online() {
            DevSettings.dash.commonSettings.shiftLightPwmDuty = 20
            device = oKiro.connectDevice(testCase, "dash")
            open()
            part("brightnessSlider").value = 60
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.SetLedsPwm, 60) === 1
            }, 5000)
            // Whatever opening had queued would have come first.
            compare(traffic(), [[OkiroEnums.CommandMessage, OkiroEnums.SetLedsPwm, 60]])
            closeWith("cancelButton")
            compare(DevSettings.dash.commonSettings.shiftLightPwmDuty, 60)
            compare(DevSettings.dash.commonSettingsHasChanges, true)
            compare(tacho().maxPossibleValue, 7000)
        }

        // ---- the save ----

        // From the window: the stages after a plus reach the sensor and the
        // stored image at once.
        function test_save_from_the_window() {
            storeTacho(7000, 3500, 4500, 6000)
            var sensor = tacho()
            sensor.isUseShiftLight = false
            sensor.isWarningIfMore = false
            sensor.isWarningEnable = false
            open()
            mouseClick(part("redLineSpinBox").plusButton)
            mouseClick(part("greenEnableCheckBox"))
            closeWith("saveButton")
            compare([tacho().maxPossibleValue, tacho().preWarningValue, tacho().warningValueMin,
                     tacho().warningValueMax], [8000, 5000, 5400, 5800])
            compare([tacho().isUseShiftLight, tacho().isWarningIfMore, tacho().isWarningEnable],
                    [true, false, false])
            compare(DevSettings.dash.hasChanges, false)
            var image = storedImage()
            // The engine-speed record's thresholds and scale maximum.
            compare(bytes(image, 3032, 3039), [0x88, 0x13, 0xA8, 0x16, 0x18, 0x15, 0x40, 0x1F])
            compare(oKiro.warningDialogClosedCount > 0, true)
        }

        // Nothing changed: no flag, no apply, the dialog closes.
        function test_save_without_changes() {
            storeTacho(8000, 5000, 6000, 7000)
            var before = harness.storedValue("allSettingsData")
            var configs = 0
            kernel.configChangedSignal.connect(function () { ++configs })
            open()
            closeWith("saveButton")
            compare(DevSettings.dash.hasChanges, false)
            compare(configs, 0)
            compare(harness.storedValue("allSettingsData"), before)
        }

        // A maximum under 4000 starts the scale under 0: a stage dragged to
        // the left end starts at 0, and is stored as 0.
        function test_green_start_never_below_zero() {
            storeTacho(3500, 1000, 2000, 3000)
            open()
            compare(dialog.minRpm, -500)
            var scale = part("shiftLightCustomSlider")
            var marker = part("greenButton")
            drag("greenButton", [-500])
            compare(dialog.greenStart, 0)
            compare(marker.x, scale.positionOf(0))
            closeWith("saveButton")
            compare(tacho().preWarningValue, 0)
            compare(bytes(storedImage(), 3032, 3033), [0, 0])
        }

        // A reset to the defaults while the dialog is open refills the
        // model's sensor objects in place: the save reaches the one the
        // list holds.
        function test_save_after_a_reset() {
            open()
            var old = tacho()
            kernel.resetOkiroSettings()
            verify(tacho() === old)
            mouseClick(part("redLineSpinBox").plusButton)
            closeWith("saveButton")
            compare(tacho().maxPossibleValue, 8000)
            compare(bytes(storedImage(), 3038, 3039), [0x40, 0x1F])
        }

        // Inside the settings stack a save only flags the sensors.
        function test_save_inside_the_stack() {
            storeTacho(8000, 5000, 6000, 7000)
            var before = harness.storedValue("allSettingsData")
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
            mouseClick(oKiro.mainMenuLeft.settingsButton)
            var stack = oKiro.settingsStacks()[0]
            tryCompare(stack, "busy", false)
            var probe = stack.push(oKiro.probeUrl, {}, StackView.Immediate)
            dialog = probe.createOwn(oKiro.dialogUrl)
            tryCompare(dialog, "opacity", 1)
            compare(dialog.isModal, true)
            mouseClick(part("redLineSpinBox").minusButton)
            closeWith("saveButton")
            compare(tacho().maxPossibleValue, 7000)
            compare(DevSettings.dash.sensorsHasChanges, true)
            compare(DevSettings.dash.hasChanges, true)
            compare(harness.storedValue("allSettingsData"), before)
            // The stack page is still there.
            compare(stack.currentItem, probe)
        }

        // New settings close the dialog without saving.
        function test_new_settings_close_it() {
            storeTacho(8000, 5000, 6000, 7000)
            open()
            mouseClick(part("redLineSpinBox").plusButton)
            var closing = dialog
            var gone = false
            closing.Component.destruction.connect(function () { gone = true })
            oKiro.warningDialogClosedCount = 0
            kernel.newConfigDownloadedFromOkiro()
            tryVerify(function () { return gone }, 5000)
            dialog = null
            compare(tacho().maxPossibleValue, 8000)
            compare(DevSettings.dash.hasChanges, false)
            compare(oKiro.warningDialogClosedCount, 1)
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false },
                { tag: "small", width: 672, height: 420, mobile: false },
                { tag: "phone", width: 2340, height: 1080, mobile: true },
                { tag: "tablet", width: 2000, height: 1200, mobile: true }
            ]
        }
        function test_pictures(data) {
            storeTacho(8000, 5000, 6000, 7200)
            tacho().isWarningEnable = true
            tacho().isWarningIfMore = true
            DevSettings.dash.commonSettings.shiftLightPwmDuty = 70
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            open()
            var body = dialog.backgroundItem
            // Every control inside the body, above the buttons.
            var saveTop = part("saveButton").mapToItem(body, 0, 0).y
            for (var name of ["redLineSpinBox", "enableCheckBox", "brightnessSlider", "shiftLightCustomSlider",
                              "greenEnableCheckBox", "yellowEnableCheckBox", "redCaption", "greenSpinBox",
                              "yellowSpinBox", "redSpinBox"]) {
                var item = part(name)
                var corner = item.mapToItem(body, 0, 0)
                verify(corner.x >= 0 && corner.x + item.width <= body.width + 0.5, name)
                verify(corner.y >= 0 && corner.y + item.height <= saveTop + 0.5, name)
            }
            // The switches' colours fade in.
            tryCompare(findChild(part("enableCheckBox"), "track"), "color", Qt.color("#66aa42"))
            tryCompare(findChild(part("yellowEnableCheckBox"), "track"), "color", Qt.color("#66aa42"))
            oKiro.saveGrab(testCase, "shift-lights-" + data.tag)
        }
    }
}
