import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The G sensor tab of the GPS module settings page: the three axis boxes on
// their bits of the module's configuration, the reset of a stored
// calibration, and a calibration run on the dash (the fake one).
HarnessWindow {
    id: oKiro

    GpsModuleCase {
        id: testCase
        name: "GpsModuleAccelerometer"
        window: oKiro

        readonly property string infoUrl: "qrc:/OKIRO/qml/dialogs/InfoDialog.qml"

        function boxes() {
            return [part("invertXCheckBox").checked, part("invertYCheckBox").checked, part("swapXYCheckBox").checked]
        }

        // Each box shows its bit and writes it alone, the other bits as they
        // were; the change shows the apply button.
        function test_axisBoxes_data() {
            return [
                { tag: "X and swap", bits: 36, shown: [true, false, true], clicks: ["invertYCheckBox", "invertXCheckBox"],
                  written: [44, 40] },
                { tag: "the other bits stay", bits: 36 + 1 + 2 + 16, shown: [true, false, true],
                  clicks: ["invertYCheckBox", "invertXCheckBox", "swapXYCheckBox"], written: [63, 59, 27] },
                { tag: "none", bits: 0, shown: [false, false, false], clicks: ["swapXYCheckBox"], written: [32] },
                { tag: "all the others", bits: 0xFFD3, shown: [false, false, false],
                  clicks: ["invertXCheckBox", "invertYCheckBox"], written: [0xFFD7, 0xFFDF] }
            ]
        }
        function test_axisBoxes(data) {
            gps().configBits = data.bits
            openPage()
            showTab(1)
            compare(boxes(), data.shown)
            compare(DevSettings.dash.hasChanges, false)
            var written = data.clicks.map(function (name) {
                mouseClick(part(name))
                return gps().configBits
            })
            compare(written, data.written)
            compare(DevSettings.dash.commonSettingsHasChanges, true)
            verify(page.applyButtonRight.visible)
        }

        // Settings reloaded (applied or downloaded) set the boxes and write
        // nothing back, whether or not the boxes change.
        function test_reloadWritesNothing_data() {
            return [{ tag: "applied", signal: "configChangedSignal" },
                    { tag: "downloaded", signal: "newConfigDownloadedFromOkiro" }]
        }
        function test_reloadWritesNothing(data) {
            openPage()
            showTab(1)
            var before = harness.storedValue("allSettingsData")
            ;[8, 8, 0].forEach(function (bits) {
                gps().configBits = bits
                kernel[data.signal]()
                compare(boxes(), [false, bits !== 0, false])
                compare(gps().configBits, bits)
                compare(DevSettings.dash.hasChanges, false)
                compare(page.applyButtonRight.visible, false)
            })
            compare(harness.storedValue("allSettingsData"), before)
        }

        // The reset, enabled by any stored value, zeroes all three without a
        // question and flags them for the apply.
        function test_resetCalibration_data() {
            return [
                { tag: "only Z", values: [0, 0, -4], enabled: true },
                { tag: "X and Y", values: [120, -35, 0], enabled: true },
                { tag: "nothing stored", values: [0, 0, 0], enabled: false }
            ]
        }
        function test_resetCalibration(data) {
            gps().accXCalibrationValue = data.values[0]
            gps().accYCalibrationValue = data.values[1]
            gps().accZCalibrationValue = data.values[2]
            openPage()
            showTab(1)
            var reset = part("resetCalibrationBtn")
            compare(reset.enabled, data.enabled)
            mouseClick(reset)
            if (!data.enabled) {
                compare(DevSettings.dash.hasChanges, false)
                return
            }
            compare([gps().accXCalibrationValue, gps().accYCalibrationValue, gps().accZCalibrationValue], [0, 0, 0])
            compare(reset.enabled, false)
            compare(messages(), [])
            verify(page.applyButtonRight.visible)
        }

        // Without the link the kernel drops the request: nothing happens.
        function test_calibrateOffline() {
            openPage()
            showTab(1)
            click("calibrateBtn")
            compare(messages(), [])
            compare(opened(infoUrl), [])
            compare(DevSettings.dash.hasChanges, false)
            compare(part("accCalibrationTimer").running, false)
        }

        // The dash's answer 0xFFFF0001: X 1, Y -1, Z as it was; the page
        // reloads, says so once for 10 s, and reloads again when the kernel
        // applies and sends the values.
        function test_calibrationAnswered() {
            gps().accZCalibrationValue = 7
            DevSettings.dash.commonSettingsHasChanges = true
            kernel.applyNewOkiroSettings()
            connect("dash")
            openPage()
            showTab(1)
            verify(oKiro.settleLink(testCase, device))
            device.clearReceived()
            click("calibrateBtn")
            tryVerify(function () { return commandsSent(OkiroEnums.AccelerometerCalibration) === 1 }, 10000)
            compare(messages(), [])
            var reloads = 0
            var countReload = function () { ++reloads }
            kernel.refLapDataRecieved.connect(countReload)
            device.sendCommand(OkiroEnums.AccelerometerCalibration, 0xFFFF0001)
            tryVerify(function () { return opened(infoUrl).length === 1 }, 10000)
            kernel.refLapDataRecieved.disconnect(countReload)
            compare([gps().accXCalibrationValue, gps().accYCalibrationValue, gps().accZCalibrationValue], [1, -1, 7])
            compare(opened(infoUrl), [[infoUrl, { infoMessageText: "Калибровка выполнена", busyTimeout: 10000,
                                                  ignoreHideBusy: true }]])
            compare(reloads, 2)
            compare(part("accCalibrationTimer").running, false)
            compare(messages(), [])
            compare(DevSettings.dash.hasChanges, false)
            verify(part("resetCalibrationBtn").enabled)
            var image = new DataView(harness.storedValue("allSettingsData"))
            compare([image.getInt16(5880 + 680, true), image.getInt16(5880 + 682, true), image.getInt16(5880 + 684, true)],
                    [1, -1, 7])
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData) === 1
            }, 10000)
        }

        // A calibration the dash does not answer ends, when the page's wait
        // runs out, with a message saying so; the values stay as they were.
        function test_calibrationUnanswered() {
            gps().accXCalibrationValue = 5
            DevSettings.dash.commonSettingsHasChanges = true
            kernel.applyNewOkiroSettings()
            connect("dash")
            openPage()
            showTab(1)
            verify(oKiro.settleLink(testCase, device))
            device.clearReceived()
            click("calibrateBtn")
            tryVerify(function () { return commandsSent(OkiroEnums.AccelerometerCalibration) === 1 }, 10000)
            var answerWait = part("accCalibrationTimer")
            verify(answerWait.running)
            compare(answerWait.interval, 10000)
            compare(messages(), [])
            // Its end, without waiting the 10 s.
            answerWait.interval = 1
            tryVerify(function () { return messages().length === 1 }, 5000)
            compare(messages(), [["Внимание", "oKiro не ответил на калибровку акселерометра"]])
            compare(answerWait.running, false)
            compare(opened(infoUrl), [])
            compare([gps().accXCalibrationValue, gps().accYCalibrationValue, gps().accZCalibrationValue], [5, 0, 0])
            compare(DevSettings.dash.hasChanges, false)
        }

        // The fake dash answers by itself once told its values (negative
        // ones too): they reach the settings, and the page says so once.
        function test_fakeDashAnswers() {
            connect("dash")
            openPage()
            showTab(1)
            verify(oKiro.settleLink(testCase, device))
            device.setAccelerometerCalibration(-200, 45, 300)
            click("calibrateBtn")
            tryVerify(function () { return opened(infoUrl).length === 1 }, 10000)
            compare([gps().accXCalibrationValue, gps().accYCalibrationValue, gps().accZCalibrationValue], [-200, 45, 0])
            compare(part("accCalibrationTimer").running, false)
            compare(messages(), [])
            var image = new DataView(harness.storedValue("allSettingsData"))
            compare([image.getInt16(5880 + 680, true), image.getInt16(5880 + 682, true)], [-200, 45])
        }
    }
}
