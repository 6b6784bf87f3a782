import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The trip meter dialog: the distances it shows for the counters the kernel
// reports, when it asks the fake dash for the counter, a reset carried out
// with the dash's answer, the odometer box's one bit in the stored settings
// image, and its closing rules.
HarnessWindow {
    id: oKiro

    readonly property string dialogUrl: "qrc:/OKIRO/qml/dialogs/TripConfigDialog.qml"
    // The skins' settings in the stored image: 24 bytes per skin.
    readonly property int skinsSettingsOffset: 5880 + 4
    // The common record's checksum, renewed with every change of it.
    readonly property int commonCrcOffset: 5880 + 976

    TestCase {
        id: testCase
        name: "TripConfigDialog"
        when: windowShown

        property var dialog: null
        property var device: null

        function init() {
            // A stored image to compare with.
            oKiroKernel.applyNewOkiroSettings(true)
        }

        function cleanup() {
            if (dialog)
                dialog.destroy()
            dialog = null
            if (device) {
                device.stop()
                device = null
                tryCompare(oKiroKernel, "oKiroStatus", 0, 10000)
            }
            oKiroKernel.oKiroStatus = 0
            oKiroKernel.curSkinNum = 0
            oKiroKernel.curSkinMode = 0
            oKiro.timerGetTrips.stop()
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
            DevSettings.dash.reloadFromStruct()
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
        function distances() {
            return [part("tripADistance").text, part("tripBDistance").text]
        }
        function resetsEnabled() {
            return [part("tripAReset").enabled, part("tripBReset").enabled]
        }
        function storedImage() {
            return new Uint8Array(harness.storedValue("allSettingsData"))
        }
        // The offsets where two images differ, the common record's checksum
        // aside.
        function differences(before, after) {
            compare(after.length, before.length)
            var found = []
            for (var i = 0; i < before.length; ++i) {
                var isChecksum = i >= oKiro.commonCrcOffset && i < oKiro.commonCrcOffset + 4
                if (before[i] !== after[i] && !isChecksum)
                    found.push(i)
            }
            return found
        }
        // Connects a fake dash whose settings match the program's.
        function connectDash() {
            device = harness.startDevice("dash")
            verify(device !== null)
            device.takeImageOf(oKiroKernel)
            harness.redial(oKiroKernel)
            tryCompare(oKiroKernel, "oKiroStatus", 1, 10000)
        }
        function tripRequests() {
            return device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.GetTrip)
        }

        // ---- what it shows ----

        function test_distances_data() {
            return [
                { tag: "counter past both bases", trip: 12345, tripA: 12000, tripB: 345,
                  shown: ["34.5 км", "1200.0 км"], enabled: [true, true] },
                { tag: "base above the counter", trip: 100, tripA: 155, tripB: 100,
                  shown: ["-5.5 км", "0.0 км"], enabled: [true, true] },
                { tag: "a counter of 0 is no value", trip: 0, tripA: 0, tripB: 0,
                  shown: ["------", "------"], enabled: [false, false] }
            ]
        }
        function test_distances(data) {
            var common = DevSettings.dash.commonSettings
            common.tripA = data.tripA
            common.tripB = data.tripB
            open()
            compare(distances(), ["------", "------"])
            compare(part("tripBusy").visible, true)

            // The kernel's own link attempts reset a status set by hand at
            // the next turn of the event loop: all at once.
            oKiroKernel.oKiroStatus = 1
            compare(dialog.isOnline, true)
            oKiroKernel.tripValueRecieved(data.trip)
            compare(dialog.trip, data.trip)
            compare(distances(), data.shown)
            compare(resetsEnabled(), data.enabled)
            compare(part("tripBusy").visible, data.trip === 0)
            // A plain reading changes no setting.
            compare(DevSettings.dash.commonSettingsHasChanges, false)
        }

        function test_offline_shows_no_value() {
            open()
            oKiroKernel.tripValueRecieved(500)
            compare(distances(), ["------", "------"])
            compare(resetsEnabled(), [false, false])
            // Online again, the last value shows at once.
            oKiroKernel.oKiroStatus = 1
            compare(distances(), ["50.0 км", "50.0 км"])
            oKiroKernel.oKiroStatus = 0
            compare(distances(), ["------", "------"])
        }

        function test_titles() {
            open()
            compare(part("tripATitle").text, "Одометр \u0410")
            compare(part("tripBTitle").text, "Одометр \u0042")
            compare(part("isShowTripCheckBox").text, "показывать одометр")
            // The body: 500 x 380 design pixels with rounded corners.
            compare(dialog.backgroundItem.width, Math.floor(500 * AppStyle.pixelScale))
            compare(dialog.backgroundItem.height, Math.floor(380 * AppStyle.pixelScale))
            compare(dialog.backgroundItem.radius, 10 * AppStyle.pixelScale)
            // Both columns share meter A's gaps.
            compare(part("tripBTitle").y, part("tripATitle").y)
            compare(part("tripBReset").y, part("tripAReset").y)
            oKiroKernel.oKiroStatus = 1
            oKiroKernel.tripValueRecieved(12345)
            wait(700)
            oKiro.saveGrab(testCase, "trip-desktop", dialog)
        }

        // ---- the requests to the dash ----

        function test_opening_online_asks_once_after_a_second() {
            connectDash()
            device.setTrip(4321)
            device.clearReceived()
            var openedAt = Date.now()
            open()
            compare(oKiro.timerGetTrips.interval, 1000)
            compare(oKiro.timerGetTrips.running, true)
            tryVerify(function () { return tripRequests() === 1 }, 5000)
            verify(Date.now() - openedAt >= 1000)
            // The dash's answer.
            tryCompare(dialog, "trip", 4321)
            compare(part("tripADistance").text, "432.1 км")
            wait(300)
            compare(tripRequests(), 1)
        }

        function test_link_coming_up_asks_once_after_1500_ms() {
            open()
            compare(oKiro.timerGetTrips.running, false)
            var onlineAt = 0
            var noteOnline = function () {
                if (oKiroKernel.oKiroStatus === 1 && onlineAt === 0)
                    onlineAt = Date.now()
            }
            oKiroKernel.oKiroStatusChangedSignal.connect(noteOnline)
            connectDash()
            oKiroKernel.oKiroStatusChangedSignal.disconnect(noteOnline)
            compare(oKiro.timerGetTrips.interval, 1500)
            compare(dialog.isOnline, true)
            tryVerify(function () { return tripRequests() === 1 }, 5000)
            verify(Date.now() - onlineAt >= 1500, "asked after " + (Date.now() - onlineAt) + " ms")
            wait(300)
            compare(tripRequests(), 1)
        }

        function test_reset_takes_the_next_counter_as_base() {
            DevSettings.dash.commonSettings.tripA = 1000
            DevSettings.dash.commonSettings.tripB = 2000
            DevSettings.dash.commonSettingsHasChanges = true
            oKiroKernel.applyNewOkiroSettings(true)
            connectDash()
            device.setTrip(5000)
            open()
            tryCompare(dialog, "trip", 5000) // the dash's answer to the first request
            compare(distances(), ["400.0 км", "300.0 км"])
            oKiro.timerGetTrips.stop()
            device.clearReceived()
            device.setTrip(5100)

            mouseClick(part("tripAReset"))
            // Asked at once, with the values gone meanwhile.
            compare(dialog.trip, 0)
            compare(distances(), ["------", "------"])
            compare(resetsEnabled(), [false, false])
            tryVerify(function () { return tripRequests() === 1 }, 5000)
            tryCompare(dialog, "trip", 5100)
            compare(distances(), ["0.0 км", "310.0 км"])
            compare(DevSettings.dash.commonSettings.tripA, 5100)
            compare(DevSettings.dash.commonSettings.tripB, 2000)
            compare(dialog.isNeedToResetA, false)
            // Applied at once: the common settings went to the dash.
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData) === 1
            }, 5000)
            compare(DevSettings.dash.commonSettingsHasChanges, false)
        }

        // ---- the odometer box ----

        function test_box_writes_one_bit_data() {
            return [
                { tag: "mode 0 on", skin: 0, mode: 0, config: 0xFE, after: 0xFF },
                { tag: "mode 3 off", skin: 0, mode: 3, config: 0x81, after: 0x80 },
                { tag: "skin 2 mode 1 on", skin: 2, mode: 1, config: 0x00, after: 0x01 },
                // The box keeps showing the mode of the opening; a click
                // works on the mode current then, from its own byte.
                { tag: "mode changed while open", skin: 0, mode: 4, config: 0x40, after: 0x41,
                  openedAt: 0, openedConfig: 0x00 }
            ]
        }
        function test_box_writes_one_bit(data) {
            var openedAt = data.openedAt === undefined ? data.mode : data.openedAt
            oKiroKernel.curSkinNum = data.skin
            if (data.openedConfig !== undefined) {
                oKiroKernel.curSkinMode = openedAt
                oKiroKernel.saveNewSkinSettings(OkiroEnums.Mode_0_Config + openedAt, data.openedConfig)
            }
            oKiroKernel.curSkinMode = data.mode
            oKiroKernel.saveNewSkinSettings(OkiroEnums.Mode_0_Config + data.mode, data.config)
            oKiroKernel.curSkinMode = openedAt
            var before = storedImage()
            var offset = oKiro.skinsSettingsOffset + 24 * data.skin + OkiroEnums.Mode_0_Config + data.mode
            compare(before[offset], data.config)

            open()
            var box = part("isShowTripCheckBox")
            compare(box.enabled, true)
            var shown = data.openedConfig === undefined ? data.config : data.openedConfig
            compare(box.checked, (shown & 1) === 1)
            compare(differences(before, storedImage()), [], "opening writes nothing")
            compare(DevSettings.dash.commonSettingsHasChanges, false)
            oKiroKernel.curSkinMode = data.mode

            mouseClick(box)
            var after = storedImage()
            compare(differences(before, after), [offset])
            compare(after[offset], data.after)
        }

        function test_box_is_off_beyond_the_mode_bytes_data() {
            return [{ tag: "mode 10", skin: 0, mode: 10 },
                    { tag: "skin 10", skin: 10, mode: 0 }]
        }
        function test_box_is_off_beyond_the_mode_bytes(data) {
            oKiroKernel.curSkinNum = data.skin
            oKiroKernel.curSkinMode = data.mode
            var before = storedImage()
            open()
            var box = part("isShowTripCheckBox")
            compare(box.enabled, false)
            mouseClick(box)
            compare(differences(before, storedImage()), [])
        }

        // ---- closing ----

        function test_closes_when_the_program_leaves_the_front_data() {
            return [{ tag: "suspended", signal: "applicationSuspended" },
                    { tag: "hidden", signal: "applicationHidden" }]
        }
        function test_closes_when_the_program_leaves_the_front(data) {
            var closing = open()
            var gone = false
            closing.Component.destruction.connect(function () { gone = true })
            oKiro[data.signal]()
            tryVerify(function () { return gone })
            dialog = null
            // Its handlers went with it.
            oKiroKernel.tripValueRecieved(10)
            oKiroKernel.oKiroStatus = 1
            compare(oKiro.timerGetTrips.running, false)
        }
    }
}
