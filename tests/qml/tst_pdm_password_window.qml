import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The password dialog as the program's own window opens it when a locked
// module refuses a request: one more dialog for each refusal, and in enter
// mode a wrong password refused again while the right one unlocks the
// module's settings.
RealWindowCase {
    id: testCase
    name: "PdmPasswordWindow"
    when: windowShown

    property var device: null

    function cleanup() {
        if (device) {
            device.stop()
            device = null
        }
        closeWindow()
    }

    // A fake module holding the window kernel's own image, so that the
    // connection's settings check finds both alike, once the link is up
    // and quiet.
    function connectModule(digestHex) {
        AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oZor12
        openWindow()
        device = harness.startDevice("pdm")
        verify(device !== null)
        verify(device.takeImageOf(kernel))
        if (digestHex)
            device.setPasswordDigest(bytesOf(digestHex))
        verify(harness.redial(kernel))
        tryCompare(kernel, "oKiroStatus", 1, 10000)
        tryVerify(function () {
            return device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.CheckPdmSettingsSync) > 0
        }, 10000)
    }

    function bytesOf(hex) {
        var bytes = new Uint8Array(hex.length / 2)
        for (var i = 0; i < bytes.length; ++i)
            bytes[i] = parseInt(hex.substr(2 * i, 2), 16)
        return bytes.buffer
    }

    function hexOf(bytes) {
        return Array.from(new Uint8Array(bytes)).map(function (b) {
            return (b < 16 ? "0" : "") + b.toString(16)
        }).join("")
    }

    function dialogs() {
        return openedNamed("pdmPasswordSettingsDialog")
    }

    // Two refusals without an answer between them: two enter-mode dialogs,
    // the later one on top.
    function test_refusalsStack() {
        connectModule()
        device.sendCommand(OkiroEnums.SettingsPasswordBad, 0)
        tryVerify(function () { return dialogs().length === 1 }, 5000)
        device.sendCommand(OkiroEnums.SettingsPasswordBad, 0)
        tryVerify(function () { return dialogs().length === 2 }, 5000)
        var open = dialogs()
        compare(open[0].isSetPassword, false)
        compare(open[1].isSetPassword, false)
        var children = win.contentItem.children
        var first = -1, second = -1
        for (var i = 0; i < children.length; ++i) {
            if (children[i] === open[0])
                first = i
            if (children[i] === open[1])
                second = i
        }
        verify(second > first, "the later dialog lies above")
        compare(open[1].dialogTitle.text, "Введите пароль, чтобы получить доступ к настройкам")
    }

    // Enter mode: the request goes with the digest of what was typed; the
    // module refuses a wrong one (another dialog) and sends its settings
    // for the right one.
    function test_enterPassword() {
        // SHA-512 of "abc_123".
        var digest = "b607470c8afa2bccf6ac41683fa9643d1f1b4599ddba13b505c25be47b3bae55"
                   + "4c2328848887707c07fd4893a34a41241f9c023fc2e6e16847e482980b340095"
        connectModule(digest)
        var downloaded = 0
        var count = function () { downloaded += 1 }
        kernel.newConfigDownloadedFromOkiro.connect(count)

        device.sendCommand(OkiroEnums.SettingsPasswordBad, 0)
        tryVerify(function () { return dialogs().length === 1 }, 5000)
        var dialog = dialogs()[0]
        tryCompare(dialog, "opacity", 1)
        dialog.passwordField.text = "wrong_1"
        clickItem(dialog.saveButton)
        tryVerify(function () {
            return device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.GetSettings) === 1
        }, 10000)
        tryVerify(function () { return dialogs().length === 1 && dialogs()[0] !== dialog }, 5000)

        dialog = dialogs()[0]
        compare(dialog.isSetPassword, false)
        tryCompare(dialog, "opacity", 1)
        dialog.passwordField.text = "abc_123"
        clickItem(dialog.saveButton)
        tryVerify(function () {
            return device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.GetSettings) === 2
        }, 10000)
        var last = -1
        for (var i = 0; i < device.received.length; ++i) {
            if (device.received[i].type === OkiroEnums.GetSettings)
                last = i
        }
        compare(hexOf(device.receivedPasswordArea(last)), digest)
        tryVerify(function () { return downloaded === 1 }, 10000)
        tryVerify(function () { return dialogs().length === 0 }, 5000)
        kernel.newConfigDownloadedFromOkiro.disconnect(count)
    }
}
