import QtQuick 2.15
import QtTest 1.2
import QtPositioning 6.0
import OKIRO 1.0
import "qrc:/harness/qml"
import "qrc:/harness/qml/PositionSourceStart.js" as PositionSourceStart

// The speed input's calibration dialog with a stand-in for the position
// source: which speed it offers by what the source supports and reports, the
// speed it shows, and, with the fake dash online, the command it sends and
// when it closes.
HarnessWindow {
    id: oKiro

    readonly property string dialogUrl: "qrc:/OKIRO/qml/dialogs/SpeedGpsCalibrationDialog.qml"
    readonly property string gpsTitle: "калибровка датчика скорости по GPS с мобильного телефона"
    readonly property string fixedTitle: "калибровка датчика скорости"

    SignalSpy { id: infoSpy; signalName: "showInfoMessage" }

    TestCase {
        id: testCase
        name: "SpeedCalibration"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        property var device: null
        property var dialog: null

        function initTestCase() {
            harness.redirect("qrc:/OKIRO/qml/myComponents/DevicePositionSource.qml",
                             "qrc:/harness/qml/PositionSourceStandIn.qml")
        }

        function cleanup() {
            if (dialog)
                dialog.destroy()
            dialog = null
            wait(0)
            infoSpy.target = null
            infoSpy.clear()
            if (device) {
                device.stop()
                device = null
                tryCompare(kernel, "oKiroStatus", 0, 10000)
            }
            oKiro.setUp(1280, 800, false)
            tryVerify(function () { return oKiro.sizeApplied })
            PositionSourceStart.begin(PositionSource.SatellitePositioningMethods)
        }

        // The dialog as the pulse-input panel opens it, over a source that
        // supports `methods`.
        function open(methods, port) {
            PositionSourceStart.begin(methods)
            dialog = oKiro.openDialog(oKiro.dialogUrl, { portN: port === undefined ? 0 : port })
            verify(dialog !== null)
            compare(dialog.objectName, "speedGpsCalibrationDialog")
            return dialog
        }

        function source() { return findChild(dialog, "src") }
        // Whether the dialog is going or gone.
        function closing() {
            return findChild(oKiro, "speedGpsCalibrationDialog") === null
                    || findChild(dialog, "opacityAndDestroy").running
        }
        function waitGone() {
            tryVerify(function () { return findChild(oKiro, "speedGpsCalibrationDialog") === null }, 5000)
            dialog = null
        }
        function part(name) { return findChild(dialog, name) }

        // The three texts and the button as the user sees them.
        function shows(gps, speedText) {
            compare(dialog.isGpsAvailable, gps)
            compare(part("text1").text, gps ? oKiro.gpsTitle : oKiro.fixedTitle)
            compare(part("text3").text, gps ? speedText : "встроенный gps не найден")
            verify(part("text2").text.indexOf(gps ? "> 40 км/ч" : "скорость 60 кмч") > 0, part("text2").text)
        }

        // ---- the mode ----

        function test_modeBySupportedMethods_data() {
            return [
                { tag: "none", methods: PositionSource.NoPositioningMethods, gps: false },
                { tag: "satellite", methods: PositionSource.SatellitePositioningMethods, gps: true },
                { tag: "non-satellite only", methods: PositionSource.NonSatellitePositioningMethods, gps: false },
                { tag: "all, on the desktop too", methods: PositionSource.AllPositioningMethods, gps: true }
            ]
        }
        function test_modeBySupportedMethods(data) {
            open(data.methods)
            var src = source()
            compare(src.active, true)
            compare(src.updateInterval, 100)
            compare(src.preferredPositioningMethods, PositionSource.SatellitePositioningMethods)
            shows(data.gps, "0")
            // Standing still in GPS mode: nothing to calibrate against yet.
            compare(part("calibrateButton").enabled, !data.gps)
            compare(part("calibrateButton").text, "Калибровать")
        }

        function test_shownSpeed_data() {
            return [
                { tag: "0.1 m/s", speed: 0.1, shown: 0 },
                { tag: "0.4 m/s", speed: 0.4, shown: 1 },
                { tag: "16.7 m/s", speed: 16.7, shown: 60 },
                { tag: "a half rounds up", speed: 2.5 / 3.6, shown: 3 },
                { tag: "no speed known", speed: NaN, shown: 0 },
                { tag: "fixed mode", speed: 16.7, shown: 0, fixed: true }
            ]
        }
        function test_shownSpeed(data) {
            open(data.fixed ? PositionSource.NonSatellitePositioningMethods
                            : PositionSource.SatellitePositioningMethods)
            // A speed before, so that the new one has to replace it.
            source().deliver(10)
            source().deliver(data.speed)
            compare(dialog.currGpsSpeed, data.shown)
            shows(!data.fixed, String(data.shown))
            compare(part("calibrateButton").enabled, data.fixed === true || data.shown > 0)
        }

        // A later error state decides anew: the measured speed only while
        // the source reports no error, offers satellites and runs on a phone.
        function test_errorChanges_data() {
            return [
                { tag: "phone", mobile: true, gpsAfter: true },
                { tag: "desktop", mobile: false, gpsAfter: false }
            ]
        }
        function test_errorChanges(data) {
            oKiro.setUp(data.mobile ? 2340 : 1280, data.mobile ? 1080 : 800, data.mobile)
            open(PositionSource.AllPositioningMethods)
            var src = source()
            compare(dialog.isGpsAvailable, true)
            src.sourceError = PositionSource.AccessError
            shows(false, "")
            compare(part("calibrateButton").enabled, true)
            src.supportedPositioningMethods = PositionSource.SatellitePositioningMethods
            src.sourceError = PositionSource.NoError
            compare(dialog.isGpsAvailable, data.gpsAfter)
            src.deliver(16.7)
            compare(part("text3").text, data.gpsAfter ? "60" : "встроенный gps не найден")
            // Without satellites no error state brings the measured speed.
            src.supportedPositioningMethods = PositionSource.NonSatellitePositioningMethods
            src.sourceError = PositionSource.ClosedError
            src.sourceError = PositionSource.NoError
            compare(dialog.isGpsAvailable, false)
        }

        // A speed measured before the source failed is no reference once it
        // is back: the dash must not be calibrated against it.
        function test_speedBeforeAnErrorIsNotOfferedAgain() {
            oKiro.setUp(2340, 1080, true)
            open(PositionSource.SatellitePositioningMethods)
            var src = source()
            src.deliver(16.7)
            compare(dialog.currGpsSpeed, 60)
            src.sourceError = PositionSource.ClosedError
            compare(dialog.isGpsAvailable, false)
            compare(dialog.currGpsSpeed, 0)
            src.sourceError = PositionSource.NoError
            compare(dialog.isGpsAvailable, true)
            shows(true, "0")
            compare(part("calibrateButton").enabled, false)
            src.deliver(12.5)
            shows(true, "45")
            compare(part("calibrateButton").enabled, true)
        }

        // ---- closing ----

        // The panel takes no taps: beside the button a tap closes the
        // dialog as one on the backdrop does; the button does not.
        function test_panelTapsClose() {
            open(PositionSource.NoPositioningMethods)
            var panel = part("panel")
            compare(panel.width, Math.round(0.7 * oKiro.width))
            compare(panel.height, Math.round(0.7 * oKiro.height))
            mouseClick(part("calibrateButton"))
            verify(!closing())
            mouseClick(panel, 5, panel.height - 5)
            waitGone()
        }

        // ---- with the fake dash ----

        function test_calibrationOnTheDash_data() {
            return [
                { tag: "GPS mode, input 2", port: 2, methods: PositionSource.SatellitePositioningMethods,
                  speed: 16.7, command: 22, sent: 60 },
                { tag: "fixed mode, input 3", port: 3, methods: PositionSource.NoPositioningMethods,
                  speed: 25, command: 23, sent: 60 },
                { tag: "GPS mode, input 0", port: 0, methods: PositionSource.AllPositioningMethods,
                  speed: 12.5, command: 20, sent: 45 }
            ]
        }
        function test_calibrationOnTheDash(data) {
            device = oKiro.connectDevice(testCase, "dash")
            open(data.methods, data.port)
            source().deliver(data.speed)
            mouseClick(part("calibrateButton"))
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.CommandMessage, data.command, data.sent) === 1
            }, 5000)
            compare(device.receivedCount(OkiroEnums.CommandMessage, data.command), 1)

            // No correction: the kernel says why, the dialog stays for
            // another try.
            infoSpy.target = kernel
            device.sendCommand(data.command, 0)
            tryCompare(infoSpy, "count", 1, 5000)
            wait(0)
            verify(!closing())

            // A correction: done.
            device.sendCommand(data.command, 987)
            waitGone()
        }

        // New settings from the dash close it too.
        function test_newSettingsClose() {
            open(PositionSource.SatellitePositioningMethods)
            kernel.newConfigDownloadedFromOkiro()
            waitGone()
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false },
                { tag: "phone", width: 2340, height: 1080, mobile: true }
            ]
        }
        function test_pictures(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            open(PositionSource.SatellitePositioningMethods)
            source().deliver(16.7)
            // The button's colour has faded to enabled.
            tryCompare(findChild(part("calibrateButton"), "buttonBackground"), "color", Qt.color("#67AA43"))
            oKiro.saveGrab(testCase, "speed-calibration-gps-" + data.tag)
            dialog.destroy()
            wait(0)
            open(PositionSource.NoPositioningMethods)
            oKiro.saveGrab(testCase, "speed-calibration-fixed-" + data.tag)
            // The texts stay inside the panel.
            var panel = part("panel")
            ;["text1", "text2", "text3", "calibrateButton"].forEach(function (name) {
                var item = part(name)
                var at = item.mapToItem(panel, 0, 0)
                verify(at.x >= 0 && at.y >= 0 && at.x + item.width <= panel.width + 0.5
                       && at.y + item.height <= panel.height + 0.5, name)
            })
        }
    }
}
