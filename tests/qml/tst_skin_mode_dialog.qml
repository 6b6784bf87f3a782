import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The screen-mode dialog with the window's real kernel and settings model:
// what its two buttons offer in each state of the current mode, what they
// store (read back from the stored settings image), when the dialog stays
// open, how it closes, and skins or modes beyond the stored ones.
HarnessWindow {
    id: oKiro

    SkinSettingsGuard { id: settingsGuard }

    TestCase {
        id: testCase
        name: "SkinModeSettingsDialog"
        when: windowShown

        readonly property string url: "qrc:/OKIRO/qml/dialogs/SkinModeSettingsDialog.qml"
        readonly property string red: "#E24147"
        readonly property string green: "#67AA43"

        // Typed, so that it turns null once the dialog is gone.
        property Item dialog: null
        // The fake dash of a test that takes the kernel online.
        property QtObject dash: null

        function initTestCase() {
            settingsGuard.save()
        }

        function init() {
            failOnWarning(harness.anyWarning)
        }

        function cleanup() {
            if (dash) {
                dash.stop()
                dash = null
                tryCompare(oKiroKernel, "oKiroStatus", 0, 10000)
            }
            if (dialog)
                dialog.destroy()
            wait(0)
            settingsGuard.restore()
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
        }

        // The current skin's entry: modes `enabledModes` active, `defaultMode`
        // shown at power-on; then the dialog for mode `mode`.
        function openFor(enabledModes, defaultMode, mode) {
            oKiroKernel.saveNewSkinSettings(OkiroEnums.ModesEnabled, enabledModes)
            oKiroKernel.saveNewSkinSettings(OkiroEnums.DefaultMode, defaultMode)
            oKiroKernel.curSkinMode = mode
            dialog = oKiro.openDialog(url)
            verify(dialog !== null)
            return dialog
        }

        // A byte of skin `skin`'s settings in the stored image: the common
        // settings record starts at 5880, its skin entries at its byte 4.
        function storedSkinByte(skin, index) {
            var image = new Uint8Array(harness.storedValue("allSettingsData"))
            compare(image.length, 28876)
            return image[5880 + 4 + 24 * skin + index]
        }

        function buttons() {
            return [findChild(dialog, "warningsButton"), findChild(dialog, "removeButton")]
        }

        function test_states_data() {
            return [
                { tag: "active, not default", modes: 0x0B, def: 0, mode: 1,
                  first: ["сделать не активным", red, true], second: ["сделать по умолчанию", true] },
                { tag: "inactive, not default", modes: 0x0B, def: 0, mode: 2,
                  first: ["сделать активным", green, true], second: ["сделать по умолчанию", false] },
                { tag: "the default mode", modes: 0x0B, def: 3, mode: 3,
                  first: ["сделать не активным", red, false],
                  second: ["этот режим активный при включении", false] },
                { tag: "default names an inactive mode", modes: 0x0A, def: 0, mode: 0,
                  first: ["сделать активным", green, false],
                  second: ["этот режим активный при включении", false] },
                { tag: "mode 5, the last stored one", modes: 0x20, def: 0, mode: 5,
                  first: ["сделать не активным", red, true], second: ["сделать по умолчанию", true] }
            ]
        }
        function test_states(data) {
            openFor(data.modes, data.def, data.mode)
            var both = buttons()
            compare([both[0].text, both[0].enabled], [data.first[0], data.first[2]])
            compare(both[0].color, data.first[1])
            compare([both[1].text, both[1].enabled], data.second)
            compare(both[1].color, green)
        }

        function test_activateStaysOpen() {
            openFor(0x0B, 0, 2)
            var both = buttons()
            mouseClick(both[0])
            compare(storedSkinByte(0, OkiroEnums.ModesEnabled), 0x0F)
            compare(DevSettings.dash.hasChanges, false)
            wait(250)
            verify(dialog !== null)
            compare(dialog.isThisModeActive, true)
            compare([both[0].text, both[0].enabled], ["сделать не активным", true])
            compare(both[0].color, red)
            compare([both[1].text, both[1].enabled], ["сделать по умолчанию", true])

            // Now active, it can become the default, which closes the dialog.
            mouseClick(both[1])
            compare(storedSkinByte(0, OkiroEnums.DefaultMode), 2)
            compare(storedSkinByte(0, OkiroEnums.ModesEnabled), 0x0F)
            tryCompare(testCase, "dialog", null)
        }

        function test_deactivateCloses() {
            openFor(0x0B, 0, 3)
            mouseClick(buttons()[0])
            compare(storedSkinByte(0, OkiroEnums.ModesEnabled), 0x03)
            compare(storedSkinByte(0, OkiroEnums.DefaultMode), 0)
            tryCompare(testCase, "dialog", null)
        }

        function test_activationReachesTheOnlineDash() {
            openFor(0x0B, 0, 2)
            dash = harness.startDevice("dash")
            verify(dash !== null)
            verify(dash.takeImageOf(oKiroKernel))
            verify(harness.redial(oKiroKernel))
            tryCompare(oKiroKernel, "oKiroStatus", 1, 10000)
            tryVerify(function () {
                return dash.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.CheckSettingsSync) > 0
            }, 10000, "the sync check of the connection")
            dash.clearReceived()
            // The dash reports the mode it shows as it connects.
            oKiroKernel.curSkinMode = 2
            compare(buttons()[0].text, "сделать активным")

            mouseClick(buttons()[0])
            tryVerify(function () {
                return dash.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData) === 1
            }, 10000, "the common settings")
            compare(dash.receivedCount(OkiroEnums.FlashData, OkiroEnums.AllData), 0)
            compare(storedSkinByte(0, OkiroEnums.ModesEnabled), 0x0F)
        }

        function test_otherSkin() {
            // Only the current skin's entry changes.
            oKiroKernel.curSkinNum = 4
            openFor(0x01, 0, 1)
            var otherBefore = storedSkinByte(0, OkiroEnums.ModesEnabled)
            mouseClick(buttons()[0])
            compare(storedSkinByte(4, OkiroEnums.ModesEnabled), 0x03)
            compare(storedSkinByte(0, OkiroEnums.ModesEnabled), otherBefore)
        }

        function test_closingStoresNothing_data() {
            return [
                { tag: "Escape", close: function () { keyClick(Qt.Key_Escape) } },
                { tag: "close icon", close: function () { mouseClick(findChild(dialog, "cornerCloseArea")) } },
                { tag: "beside the buttons", close: function () { mouseClick(dialog, 10, dialog.height - 10) } }
            ]
        }
        function test_closingStoresNothing(data) {
            openFor(0x0B, 0, 1)
            verify(dialog.activeFocus)
            data.close()
            tryCompare(testCase, "dialog", null)
            compare(storedSkinByte(0, OkiroEnums.ModesEnabled), 0x0B)
            compare(storedSkinByte(0, OkiroEnums.DefaultMode), 0)
            compare(DevSettings.dash.hasChanges, false)
        }

        function test_skinOrModeOutOfRange_data() {
            return [
                { tag: "skin 10", skin: 10, mode: 0 },
                { tag: "skin 255", skin: 255, mode: 1 },
                { tag: "mode 6", skin: 0, mode: 6 },
                { tag: "mode 7, a bit of the byte", skin: 0, mode: 7 },
                { tag: "mode 200", skin: 0, mode: 200 }
            ]
        }
        function test_skinOrModeOutOfRange(data) {
            // Every mode of skin 0 active, mode 0 the default.
            oKiroKernel.saveNewSkinSettings(OkiroEnums.ModesEnabled, 0xFF)
            oKiroKernel.saveNewSkinSettings(OkiroEnums.DefaultMode, 0)
            oKiroKernel.curSkinNum = data.skin
            oKiroKernel.curSkinMode = data.mode
            dialog = oKiro.openDialog(url)
            verify(dialog !== null)
            var both = buttons()
            compare([both[0].enabled, both[1].enabled], [false, false])
            mouseClick(both[0])
            mouseClick(both[1])
            verify(dialog !== null)
            compare(storedSkinByte(0, OkiroEnums.ModesEnabled), 0xFF)
            compare(storedSkinByte(0, OkiroEnums.DefaultMode), 0)
            compare(DevSettings.dash.hasChanges, false)
        }

        function test_layout_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false, name: "mode-dialog-desktop" },
                { tag: "phone", width: 2340, height: 1080, mobile: true, name: "mode-dialog-phone" }
            ]
        }
        function test_layout(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            openFor(0x0B, 0, 1)
            var both = buttons()
            var h = 100 * oKiro.scaleX
            for (var i = 0; i < 2; ++i) {
                compare(both[i].height, h)
                compare(both[i].width, both[i].implicitWidth)
                // Centred to the whole pixel.
                verify(Math.abs(both[i].x + both[i].width / 2 - data.width / 2) <= 0.5)
            }
            compare(both[0].y, (data.height - 3 * h) / 2)
            compare(both[1].y, both[0].y + 2 * h)
            wait(700)
            oKiro.saveGrab(testCase, data.name)
        }
    }
}
