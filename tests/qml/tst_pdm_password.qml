import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The module's settings password dialog, opened as the program's window
// opens it on the kernel's request (here from the module menu's password
// row): both modes' texts and sizes, when OK can be pressed, what the fields
// refuse, cancelling, and OK offline and with the fake module online, where
// the module's image and the upload's header carry the password's digest and
// the menu's row tells at once that a password is set.
HarnessWindow {
    id: oKiro

    readonly property string dialogUrl: "qrc:/OKIRO/qml/pdmDialogs/PdmPasswordSettingsDialog.qml"
    readonly property string stackUrl: "qrc:/harness/qml/PdmMenuStackHost.qml"
    // SHA-512 of "abc_123".
    readonly property string digestOfAbc123: "b607470c8afa2bccf6ac41683fa9643d1f1b4599ddba13b505c25be47b3bae55"
                                             + "4c2328848887707c07fd4893a34a41241f9c023fc2e6e16847e482980b340095"

    QtObject {
        id: keeper
        property QtObject stack: null
    }

    // The window's answer to the kernel's request, as the program's window
    // has it.
    Connections {
        target: oKiro.oKiroKernel
        function onShowPdmSettingsPasswordDialog(isSetPassword) {
            oKiro.openDialog(oKiro.dialogUrl, { isSetPassword: isSetPassword })
        }
    }

    SignalSpy { id: infoSpy; signalName: "showInfoMessage" }
    SignalSpy { id: syncSpy; signalName: "showSyncDiaglog" }

    TestCase {
        id: testCase
        name: "PdmPassword"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        property var device: null

        function initTestCase() {
            oKiro.changeCurrentDeviceInterface(OkiroEnums.Device_oZor12)
            infoSpy.target = kernel
            syncSpy.target = kernel
        }

        function init() {
            kernel.loadDefaultPdmSettings(false)
            DevSettings.pdm.hasChanges = false
            infoSpy.clear()
            syncSpy.clear()
        }

        function cleanup() {
            dialogs().forEach(function (dialog) { dialog.destroy() })
            if (keeper.stack)
                keeper.stack.destroy()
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

        function dialogs() {
            var found = []
            for (var i = 0; i < oKiro.children.length; ++i) {
                if (oKiro.children[i].objectName === "pdmPasswordSettingsDialog")
                    found.push(oKiro.children[i])
            }
            return found
        }

        function openDialog(isSetPassword) {
            kernel.showPdmSettingsPasswordDialog(isSetPassword)
            compare(dialogs().length, 1)
            var dialog = dialogs()[0]
            tryCompare(dialog, "opacity", 1)
            return dialog
        }

        function openMenu() {
            var component = Qt.createComponent(oKiro.stackUrl)
            compare(component.status, Component.Ready, component.errorString())
            keeper.stack = component.createObject(oKiro)
            tryCompare(keeper.stack, "busy", false)
            // The rows below the first quarter of the menu are shown from
            // the frames after its first one: the menu has settled once it
            // has faded in.
            tryCompare(keeper.stack.currentItem, "opacity", 1)
            return keeper.stack.currentItem
        }

        // The menu's password row.
        function passwordRow(menu) {
            var view = findChild(menu, "pdmSettingsListView")
            for (var i = 0; i < menu.pdmSettingsModel.count; ++i) {
                if (menu.pdmSettingsModel.get(i).idd === OkiroEnums.PdmSettings_Password) {
                    view.positionViewAtIndex(i, ListView.Contain)
                    return view.itemAtIndex(i)
                }
            }
            return null
        }

        // Types into a field as a user does.
        function type(field, text) {
            mouseClick(field)
            verify(field.activeFocus)
            verify(harness.typeText(text))
        }

        function hexOf(bytes) {
            return Array.from(new Uint8Array(bytes)).map(function (b) {
                return (b < 16 ? "0" : "") + b.toString(16)
            }).join("")
        }

        // ---- the two modes ----

        function test_modes_data() {
            return [
                { tag: "set", isSet: true, title: "Установить парольную защиту на доступ к настройкам?",
                  text: "введите пароль дважды", height: 400 },
                { tag: "enter", isSet: false, title: "Введите пароль, чтобы получить доступ к настройкам",
                  text: "введите пароль", height: 350 }
            ]
        }
        function test_modes(data) {
            var dialog = openDialog(data.isSet)
            compare(dialog.isSetPassword, data.isSet)
            compare(dialog.isModal, true)
            compare(dialog.dialogTitle.text, data.title)
            compare(dialog.dialogText.text, data.text)
            compare(dialog.dialogText.font.pixelSize, dialog.dialogTitle.font.pixelSize)
            compare(dialog.backgroundItem.width, Math.floor(700 * oKiro.scaleX))
            compare(dialog.backgroundItem.height, Math.floor(data.height * oKiro.scaleX))
            compare(dialog.backgroundItem.radius, 10 * oKiro.scaleX)
            // "ОК" in Cyrillic letters.
            compare(dialog.saveButton.text, "\u041E\u041A")
            verify(dialog.saveButton.visible)
            verify(dialog.cancelButton.visible)
            compare(dialog.saveButton.enabled, false)
            var fields = [dialog.passwordField, dialog.passwordRepeatField]
            compare(fields[1].visible, data.isSet)
            for (var i = 0; i < fields.length; ++i) {
                compare(fields[i].text, "")
                compare(fields[i].echoMode, TextInput.Password)
                compare(fields[i].maximumLength, 30)
                compare(fields[i].width, 400 * oKiro.scaleX)
            }
            compare(fields[1].height, 60 * oKiro.scaleX)
            // Both fields inside the body, below the text.
            var body = dialog.backgroundItem
            var last = data.isSet ? fields[1] : fields[0]
            verify(fields[0].mapToItem(body, 0, 0).y > dialog.dialogText.y + dialog.dialogText.height)
            verify(last.mapToItem(body, 0, last.height).y < dialog.saveButton.y)
        }

        // OK is weighed again on every change of either field.
        function test_okEnabled_data() {
            return [
                { tag: "enter, two", isSet: false, steps: [["a", "ab", false], ["a", "c", true]] },
                { tag: "set, second empty", isSet: true, steps: [["a", "abc", false], ["b", "ab", false],
                                                                  ["b", "c", true]] },
                { tag: "set, differ", isSet: true, steps: [["a", "abc", false], ["b", "abd", false],
                                                            ["b", "\b", false], ["b", "c", true],
                                                            ["a", "d", false], ["b", "d", true]] },
                { tag: "set, two alike", isSet: true, steps: [["a", "ab", false], ["b", "ab", false]] }
            ]
        }
        function test_okEnabled(data) {
            var dialog = openDialog(data.isSet)
            var fields = { a: dialog.passwordField, b: dialog.passwordRepeatField }
            for (var i = 0; i < data.steps.length; ++i) {
                var step = data.steps[i]
                var field = fields[step[0]]
                if (!field.activeFocus)
                    mouseClick(field)
                field.cursorPosition = field.length
                if (step[1] === "\b")
                    keyClick(Qt.Key_Backspace)
                else
                    verify(harness.typeText(step[1]))
                compare(dialog.saveButton.enabled, step[2], "after step " + i)
            }
        }

        // Only Latin letters, digits and the underscore, at most 30.
        function test_typingRefused_data() {
            return [
                { tag: "cyrillic", typed: "пароль", kept: "" },
                { tag: "blank and punctuation", typed: "ab c!d.e-", kept: "abcde" },
                { tag: "mixed", typed: "Ab_9жZ", kept: "Ab_9Z" },
                { tag: "thirty", typed: "abcdefghij0123456789ABCDEFGHIJ", kept: "abcdefghij0123456789ABCDEFGHIJ" },
                { tag: "thirty-one", typed: "abcdefghij0123456789ABCDEFGHIJK", kept: "abcdefghij0123456789ABCDEFGHIJ" }
            ]
        }
        function test_typingRefused(data) {
            var dialog = openDialog(true)
            for (var field of [dialog.passwordField, dialog.passwordRepeatField]) {
                type(field, data.typed)
                compare(field.text, data.kept)
            }
        }

        function test_cancel_data() {
            return [ { tag: "cancel button" }, { tag: "escape", key: Qt.Key_Escape } ]
        }
        function test_cancel(data) {
            var dialog = openDialog(true)
            type(dialog.passwordField, "abc")
            type(dialog.passwordRepeatField, "abc")
            if (data.key)
                keyClick(data.key)
            else
                mouseClick(dialog.cancelButton)
            tryVerify(function () { return dialogs().length === 0 }, 5000)
            compare(infoSpy.count, 0)
            compare(DevSettings.pdm.other.isPasswordProtectionSet, false)
            compare(DevSettings.pdm.hasChanges, false)
        }

        // ---- OK ----

        // Offline the kernel refuses and says so; nothing changes.
        function test_okOffline() {
            var menu = openMenu()
            mouseClick(passwordRow(menu))
            var dialog = dialogs()[0]
            verify(dialog !== undefined)
            compare(dialog.isSetPassword, true)
            tryCompare(dialog, "opacity", 1)
            type(dialog.passwordField, "abc_123")
            type(dialog.passwordRepeatField, "abc_123")
            mouseClick(dialog.saveButton)
            tryVerify(function () { return dialogs().length === 0 }, 5000)
            compare(infoSpy.count, 1)
            compare(infoSpy.signalArguments[0][0], "Ошибка, Пароль НЕ установлен")
            compare(DevSettings.pdm.other.isPasswordProtectionSet, false)
            compare(DevSettings.pdm.hasChanges, false)
            compare(menu.applyButtonRight.visible, false)
            compare(passwordRow(menu).itemTitle.text, "Установить парольную защиту настроек")
        }

        // Online the password's digest goes into the image, and the image
        // to the module with the digest in the header's password area; the
        // menu's row tells at once. Return and Enter in the field are OK.
        function test_setOnline_data() {
            return [
                { tag: "OK" },
                { tag: "Return", key: Qt.Key_Return },
                { tag: "keypad Enter", key: Qt.Key_Enter }
            ]
        }
        function test_setOnline(data) {
            device = oKiro.connectDevice(testCase, "pdm")
            var menu = openMenu()
            mouseClick(passwordRow(menu))
            var dialog = dialogs()[0]
            tryCompare(dialog, "opacity", 1)
            type(dialog.passwordField, "abc_123")
            type(dialog.passwordRepeatField, "abc_123")
            if (data.key)
                keyClick(data.key)
            else
                mouseClick(dialog.saveButton)
            compare(passwordRow(menu).itemTitle.text, "Парольная защита настроек уже установлена")
            tryVerify(function () { return dialogs().length === 0 }, 5000)
            compare(infoSpy.count, 0)
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.PdmCommonSettings) === 1
            }, 10000)
            var upload = -1
            for (var i = 0; i < device.received.length; ++i) {
                var message = device.received[i]
                if (message.action === OkiroEnums.FlashData && message.type === OkiroEnums.PdmCommonSettings)
                    upload = i
            }
            compare(hexOf(device.receivedPasswordArea(upload)), oKiro.digestOfAbc123)
            tryVerify(function () { return device.image().byteLength === 40960 }, 5000)
            var image = device.image()
            compare(hexOf(image.slice(20, 84)), oKiro.digestOfAbc123)
            compare(new Uint8Array(image)[19] & 0x80, 0x80)
            var stored = harness.storedValue("pdmCommonSettings")
            compare(hexOf(stored.slice(20, 84)), oKiro.digestOfAbc123)
            compare(DevSettings.pdm.other.isPasswordProtectionSet, true)
            compare(DevSettings.pdm.hasChanges, false)
            // With a password set, the row leads to the locked module's
            // choices instead.
            syncSpy.clear()
            mouseClick(passwordRow(menu))
            compare(syncSpy.count, 1)
            compare(syncSpy.signalArguments[0][0], true)
            compare(dialogs().length, 0)
        }

        // A dialog to type in opens with the focus in its first field, marked
        // when it was opened by the keyboard: what is typed at once lands
        // there, and Tab goes on to the next field.
        function test_typedAtOnce_data() {
            return [
                { tag: "set, from the menu's row by Space", isSet: true },
                { tag: "enter, on the kernel's request", isSet: false }
            ]
        }
        function test_typedAtOnce(data) {
            var dialog
            if (data.isSet) {
                var menu = openMenu()
                // The row is looked for at each stop: the list may make it
                // anew as Tab scrolls it out of view and back.
                var view = findChild(menu, "pdmSettingsListView")
                var index = -1
                for (var i = 0; i < menu.pdmSettingsModel.count; ++i) {
                    if (menu.pdmSettingsModel.get(i).idd === OkiroEnums.PdmSettings_Password)
                        index = i
                }
                var reached = false
                for (var n = 0; n < 200 && !reached; ++n) {
                    keyClick(Qt.Key_Tab)
                    var row = view.itemAtIndex(index)
                    reached = row !== null && findChild(row, "rowMouseArea").activeFocus
                }
                verify(reached, "the password row is reached by Tab")
                keyClick(Qt.Key_Space)
                tryCompare(dialogs(), "length", 1)
                dialog = dialogs()[0]
                tryCompare(dialog, "opacity", 1)
            } else {
                dialog = openDialog(false)
            }
            var field = dialog.passwordField
            tryVerify(function () { return field.activeFocus }, 5000, "the first field has the focus")
            if (data.isSet)
                tryVerify(function () { return oKiro.marks(field) }, 5000, "the first field is marked")
            verify(harness.typeText("abc_123"))
            compare(field.text, "abc_123")
            if (!data.isSet)
                return
            keyClick(Qt.Key_Tab)
            verify(dialog.passwordRepeatField.activeFocus)
            verify(harness.typeText("abc_123"))
            compare(dialog.passwordRepeatField.text, "abc_123")
            verify(dialog.saveButton.enabled)
        }

        // Return while OK refuses (the two fields differ) leaves the dialog
        // open and gives nothing.
        function test_returnWhileOkRefused() {
            device = oKiro.connectDevice(testCase, "pdm")
            var dialog = openDialog(true)
            type(dialog.passwordField, "abc_123")
            type(dialog.passwordRepeatField, "abc_124")
            compare(dialog.saveButton.enabled, false)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Enter)
            verify(oKiro.settleLink(testCase, device))
            compare(dialogs().length, 1)
            compare(dialog.opacity, 1)
            compare(device.receivedCount(OkiroEnums.FlashData, OkiroEnums.PdmCommonSettings), 0)
            compare(DevSettings.pdm.other.isPasswordProtectionSet, false)
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "set-desktop", isSet: true, width: 1280, height: 800, mobile: false },
                { tag: "enter-small", isSet: false, width: 672, height: 420, mobile: false },
                { tag: "set-phone", isSet: true, width: 2340, height: 1080, mobile: true }
            ]
        }
        function test_pictures(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            var dialog = openDialog(data.isSet)
            type(dialog.passwordField, "abc")
            waitForRendering(dialog)
            oKiro.saveGrab(testCase, "pdm-password-" + data.tag)
        }
    }
}
