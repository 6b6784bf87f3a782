import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The brightness dialog: opening changes nothing, the sliders pass rounded
// values that the kernel stores (and sends to the fake dash, at most one in
// 100 ms besides the range's ends), the switches flip their own bit and are
// applied at once, "Сохранить" sends the common settings and closes, and the
// other ways out leave the model changed.
HarnessWindow {
    id: oKiro

    readonly property string dialogUrl: "qrc:/OKIRO/qml/dialogs/lightPwmDialog.qml"

    TestCase {
        id: testCase
        name: "LightPwmDialog"
        when: windowShown

        property var dialog: null
        property var device: null

        function cleanup() {
            if (dialog)
                dialog.destroy()
            dialog = null
            if (device) {
                device.stop()
                device = null
                tryCompare(oKiroKernel, "oKiroStatus", 0, 10000)
            }
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
            DevSettings.dash.reloadFromStruct()
        }

        // Stores the four fields as the dash's applied settings.
        function storeFields(lcd, leds, sensor, auto) {
            var common = DevSettings.dash.commonSettings
            common.lcdPwmDuty = lcd
            common.shiftLightPwmDuty = leds
            common.lightSensorSensivity = sensor
            common.autoBrightness = auto
            DevSettings.dash.commonSettingsHasChanges = true
            oKiroKernel.applyNewOkiroSettings(true)
            compare(DevSettings.dash.commonSettingsHasChanges, false)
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
        function connectDash() {
            device = harness.startDevice("dash")
            verify(device !== null)
            device.takeImageOf(oKiroKernel)
            harness.redial(oKiroKernel)
            tryCompare(oKiroKernel, "oKiroStatus", 1, 10000)
            // Past the connection's own requests.
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.CheckSettingsSync) > 0
            }, 5000)
            verify(oKiro.settleLink(testCase, device), "the connection's exchanges went on")
            device.clearReceived()
        }
        function brightnessCommands() {
            return device.received.filter(function (m) {
                return m.action === OkiroEnums.CommandMessage
                       && [OkiroEnums.SetLcdPwm, OkiroEnums.SetLedsPwm,
                           OkiroEnums.SetLightSensorSensivity].indexOf(m.type) >= 0
            }).map(function (m) { return [m.type, m.parameter] })
        }

        function test_opening_changes_nothing() {
            storeFields(35, 45, 128, 0x03)
            connectDash()
            open()
            compare(part("lcdPwmSlider").value, 35)
            compare(part("shiftLightPwmSlider").value, 45)
            compare(part("sensorSensivitySlider").value, 128)
            compare(part("lcdAuto").checked, true)
            compare(part("shiftLightAuto").checked, true)
            for (var name of ["lcdPwmSlider", "shiftLightPwmSlider", "sensorSensivitySlider", "lcdAuto",
                              "shiftLightAuto"])
                compare(part(name).enabled, true, name)
            // Two pump ticks: nothing queued.
            wait(900)
            compare(device.received.length, device.receivedCount(OkiroEnums.CommandMessage,
                                                                 OkiroEnums.KeepOnline))
            compare(DevSettings.dash.commonSettingsHasChanges, false)
            compare(DevSettings.dash.commonSettings.lcdPwmDuty, 35)
        }

        function test_sliders_pass_rounded_values_data() {
            return [
                { tag: "screen 35", slider: "lcdPwmSlider", field: "lcdPwmDuty", value: 35, passed: 40 },
                { tag: "screen 45", slider: "lcdPwmSlider", field: "lcdPwmDuty", value: 45, passed: 50 },
                { tag: "screen 44", slider: "lcdPwmSlider", field: "lcdPwmDuty", value: 44, passed: 40 },
                { tag: "leds 35", slider: "shiftLightPwmSlider", field: "shiftLightPwmDuty", value: 35, passed: 40 },
                { tag: "sensor 122.5", slider: "sensorSensivitySlider", field: "lightSensorSensivity",
                  value: 122.5, passed: 125 },
                { tag: "sensor 252", slider: "sensorSensivitySlider", field: "lightSensorSensivity",
                  value: 252, passed: 250 },
                { tag: "sensor at its end", slider: "sensorSensivitySlider", field: "lightSensorSensivity",
                  value: 255, passed: 255 },
                { tag: "screen beyond its end", slider: "lcdPwmSlider", field: "lcdPwmDuty", value: 130,
                  passed: 100 }
            ]
        }
        function test_sliders_pass_rounded_values(data) {
            storeFields(0, 0, 0, 0)
            open()
            part(data.slider).value = data.value
            compare(DevSettings.dash.commonSettings[data.field], data.passed)
            compare(DevSettings.dash.commonSettingsHasChanges, true)
        }

        function test_switch_flips_its_bit_data() {
            return [
                { tag: "leds on", box: "shiftLightAuto", auto: 0xF5, after: 0xF7 },
                { tag: "leds off", box: "shiftLightAuto", auto: 0xFF, after: 0xFD },
                { tag: "screen on", box: "lcdAuto", auto: 0x02, after: 0x03 },
                { tag: "screen off", box: "lcdAuto", auto: 0x81, after: 0x80 }
            ]
        }
        function test_switch_flips_its_bit(data) {
            storeFields(30, 60, 90, data.auto)
            open()
            part("lcdPwmSlider").value = 34
            mouseClick(part(data.box))
            var common = DevSettings.dash.commonSettings
            compare(common.autoBrightness, data.after)
            // The sliders as they stand, unrounded, went with it.
            compare(common.lcdPwmDuty, 34)
            compare(common.shiftLightPwmDuty, 60)
            // Applied and stored at once.
            compare(DevSettings.dash.commonSettingsHasChanges, false)
            DevSettings.dash.reloadFromStruct()
            compare(DevSettings.dash.commonSettings.autoBrightness, data.after)
        }

        function test_drag_sends_its_first_step_and_its_end_data() {
            return [
                { tag: "screen", slider: "lcdPwmSlider", command: OkiroEnums.SetLcdPwm, field: "lcdPwmDuty",
                  steps: [10, 20, 30, 40, 50, 60, 70, 80, 90, 100], sent: [10, 100] },
                { tag: "leds", slider: "shiftLightPwmSlider", command: OkiroEnums.SetLedsPwm,
                  field: "shiftLightPwmDuty", steps: [10, 20, 30, 40, 50, 60, 70, 80, 90, 100], sent: [10, 100] },
                { tag: "sensor", slider: "sensorSensivitySlider", command: OkiroEnums.SetLightSensorSensivity,
                  field: "lightSensorSensivity", steps: [10, 20, 30, 40, 50, 250, 255], sent: [10, 255] },
                { tag: "stops short", slider: "lcdPwmSlider", command: OkiroEnums.SetLcdPwm, field: "lcdPwmDuty",
                  steps: [10, 20, 30, 40, 50, 60, 70], sent: [10] }
            ]
        }
        function test_drag_sends_its_first_step_and_its_end(data) {
            storeFields(0, 0, 0, 0)
            connectDash()
            open()
            // Past the 100 ms of any earlier brightness command.
            wait(150)
            var slider = part(data.slider)
            var started = Date.now()
            for (var i = 0; i < data.steps.length; ++i)
                slider.value = data.steps[i]
            var took = Date.now() - started
            var last = data.steps[data.steps.length - 1]
            compare(DevSettings.dash.commonSettings[data.field], last)

            var expected = data.sent.map(function (value) { return [data.command, value] })
            tryVerify(function () { return brightnessCommands().length >= expected.length }, 5000)
            wait(500)
            var sent = brightnessCommands()
            if (took < 100) {
                compare(sent, expected)
            } else {
                // A stalled machine stretched the drag past the 100 ms window:
                // one more step may go for every 100 ms it took.
                verify(sent.length <= expected.length + Math.floor(took / 100),
                       JSON.stringify(sent) + " from a drag of " + took + " ms")
                var values = sent.map(function (command) { return command[1] })
                compare(sent[0], expected[0])
                for (var j = 0; j < expected.length; ++j)
                    verify(values.indexOf(expected[j][1]) >= 0, "sent " + JSON.stringify(values))
                for (var k = 0; k < sent.length; ++k) {
                    compare(sent[k][0], data.command)
                    verify(k === 0 || values[k] > values[k - 1], "sent " + JSON.stringify(values))
                }
            }
            compare(DevSettings.dash.commonSettingsHasChanges, true)

            var closing = dialog
            var gone = false
            closing.Component.destruction.connect(function () { gone = true })
            mouseClick(part("lightPwmSaveButton"))
            tryVerify(function () { return gone })
            dialog = null
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData) === 1
            }, 5000)
            compare(DevSettings.dash.commonSettingsHasChanges, false)
        }

        function test_corner_close_leaves_the_model_changed() {
            storeFields(20, 20, 20, 0)
            open()
            part("shiftLightPwmSlider").value = 70
            var closing = dialog
            var gone = false
            closing.Component.destruction.connect(function () { gone = true })
            mouseClick(findChild(closing, "cornerCloseArea"))
            tryVerify(function () { return gone })
            dialog = null
            compare(DevSettings.dash.commonSettings.shiftLightPwmDuty, 70)
            compare(DevSettings.dash.commonSettingsHasChanges, true)
        }

        function test_layout_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false },
                { tag: "phone", width: 2340, height: 1080, mobile: true }
            ]
        }
        function test_layout(data) {
            storeFields(40, 70, 125, 0x01)
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            open()
            compare(dialog.backgroundItem.width, data.width)
            compare(dialog.backgroundItem.height, Math.min(data.height, Math.floor(700 * AppStyle.pixelScale)))
            var slider = part("lcdPwmSlider")
            var box = part("lcdAuto")
            // The switch sits right of the slider, inside the body.
            var boxRight = box.mapToItem(dialog.backgroundItem, box.width, 0).x
            verify(boxRight <= dialog.backgroundItem.width + 0.5)
            compare(box.height, 2 / 3 * slider.height)
            var button = part("lightPwmSaveButton")
            var buttonBottom = button.mapToItem(dialog.backgroundItem, 0, button.height).y
            verify(buttonBottom <= dialog.backgroundItem.height)
            // The switches fade in once enabled.
            tryCompare(box, "opacity", 1)
            oKiro.saveGrab(testCase, "brightness-" + data.tag)
        }
    }
}
