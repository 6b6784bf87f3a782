import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The settings sync dialog as the window opens it for the kernel's
// showSyncDiaglog: its two forms on both platforms, the download and the
// erase-and-send or reset behind their confirmation, what closes it and what
// it leaves behind. With the fake dash: a "differ" reply opens it, the
// download takes the dash's image over, and a link drop closes it.
HarnessWindow {
    id: oKiro

    SignalSpy { id: spy }

    TestCase {
        id: testCase
        name: "SyncDialog"
        when: windowShown

        function initTestCase() {
            oKiro.answersKernel = true
        }

        function cleanup() {
            if (oKiro.lastDialog)
                oKiro.lastDialog.destroy()
            var open = opened("syncBasicDialog").concat(opened("infoDialog"))
            for (var i = 0; i < open.length; ++i)
                open[i].destroy()
            wait(0)
            compare(oKiro.isSyncDialogOn, false)
            oKiro.isBusyOnScreen = false
            oKiro.wifi_device_name = ""
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
            oKiroKernel.deviceId = OkiroEnums.Device_oKiro7
            oKiroKernel.oKiroStatus = 0
            DevSettings.dash.reloadFromStruct()
            spy.clear()
            spy.target = null
            oKiro.openerCalls = []
        }

        function opened(name) {
            var found = []
            for (var i = 0; i < oKiro.children.length; ++i) {
                if (oKiro.children[i].objectName === name)
                    found.push(oKiro.children[i])
            }
            return found
        }
        function syncDialog() {
            var open = opened("syncBasicDialog")
            compare(open.length, 1)
            return open[0]
        }
        function noSyncDialog() {
            return opened("syncBasicDialog").length === 0
        }
        function part(dialog, name) {
            return findChild(dialog, name)
        }

        // Opens the dialog the way the kernel makes the window open it.
        function openByKernel(extra) {
            oKiroKernel.showSyncDiaglog(extra)
            var dialog = syncDialog()
            compare(oKiro.isSyncDialogOn, true)
            tryCompare(dialog, "opacity", 1)
            return dialog
        }

        // ---- its look ----

        function test_forms_data() {
            var rows = [
                { tag: "ordinary, desktop", extra: false, mobile: false, grab: "-desktop" },
                { tag: "ordinary, phone", extra: false, mobile: true, size: [2340, 1080], grab: "-phone" },
                { tag: "password, desktop", extra: true, mobile: false, grab: "-desktop" },
                { tag: "password, phone", extra: true, mobile: true, size: [2340, 1080], grab: "-phone" }
            ]
            // The windows of 800 x 600, 960 x 600 and 1280 x 800 screens.
            for (var size of [[560, 303], [672, 373], [900, 515]]) {
                for (var extra of [false, true])
                    rows.push({ tag: (extra ? "password, " : "ordinary, ") + size.join(" x "), extra: extra,
                                mobile: false, size: size, grab: "-" + size.join("x") })
            }
            return rows
        }
        function test_forms(data) {
            if (data.size) {
                oKiro.setUp(data.size[0], data.size[1], data.mobile)
                tryCompare(oKiro, "sizeApplied", true)
            }
            oKiro.wifi_device_name = "<b>oKiro</b> 7 & Co"
            var dialog = openByKernel(data.extra)
            compare(dialog.extra, data.extra)
            var title = part(dialog, "titleText")
            if (data.extra) {
                verify(title.text.indexOf("На ZOR12 установлен пароль\n\n- Если пароль вам известен,") === 0)
                verify(title.text.indexOf("вы сможете загружать любой файл настроек") > 0)
                compare(title.font.pixelSize, Math.floor(dialog.width / 15 / 3))
            } else {
                compare(title.text, "Синхронизация \n какие настройки вы бы хотели использовать?\n"
                        + " ранее сохраненные в устройстве, либо применить текущие с "
                        + (data.mobile ? "мобильного устройства" : "компьютера") + "?")
                compare(title.font.pixelSize, Math.floor(dialog.backgroundItem.width / 15 / 2.5))
            }
            compare(title.font.capitalization, Font.AllUppercase)
            compare(title.color, Qt.color("white"))

            var local = part(dialog, "localButton")
            compare(local.text, data.extra ? "Сбросить настройки \nк стандартным" : "СТЕРЕТЬ НАСТРОЙКИ \nи применить новые")
            compare(local.color, data.extra ? "yellow" : "#975a5a")
            compare(local.fontColor, data.extra ? "black" : "white")
            var okiro = part(dialog, "okiroButton")
            compare(okiro.text, "скачать с устройства")
            compare(okiro.color, "#428c4b")
            compare(part(dialog, "localIcon").source, data.mobile ? "qrc:/OKIRO/images/icons/smartphone_white.svg"
                                                                   : "qrc:/OKIRO/images/icons/laptop_white.svg")
            compare(part(dialog, "deviceIcon").source, "qrc:/OKIRO/images/icons/oKiro_white.svg")
            var name = part(dialog, "deviceNameLabel")
            compare(name.text, "<b>oKiro</b> 7 & Co")
            compare(name.textFormat, Text.PlainText)
            compare(name.font.capitalization, Font.MixedCase)
            compare(part(dialog, "cornerCloseIcon").visible, data.extra)

            // Sizes of the halves.
            var half = dialog.backgroundItem.width / 2
            fuzzyCompare(local.width, half / 2, 1)
            fuzzyCompare(okiro.width, half / 1.6, 1)
            fuzzyCompare(okiro.height, half / 8, 1)
            fuzzyCompare(part(dialog, "localIcon").width, half / 5, 1)
            oKiro.saveGrab(testCase, "sync-dialog-" + (data.extra ? "password" : "ordinary") + data.grab)
            // No text under the window's smallest size; the title whole in
            // its room above the halves.
            compare(oKiro.smallTexts(dialog.backgroundItem), [], "under " + AppStyle.smallestTextSize + " px")
            verify(!title.truncated)
            verify(title.contentHeight <= title.height + 0.5, title.contentHeight + " high in " + title.height)
        }

        // A request while it is open switches its form; the smaller title
        // stays once set.
        function test_laterRequests() {
            var dialog = openByKernel(false)
            var title = part(dialog, "titleText")
            var large = title.font.pixelSize
            mouseClick(part(dialog, "okiroButton"))
            compare(part(dialog, "localButton").enabled, false)

            oKiroKernel.showSyncDiaglog(true)
            compare(syncDialog(), dialog)
            compare(dialog.extra, true)
            compare(part(dialog, "localButton").enabled, true)
            compare(part(dialog, "okiroButton").enabled, true)
            compare(part(dialog, "syncTimer").running, false)
            compare(part(dialog, "cornerCloseIcon").visible, true)
            verify(title.font.pixelSize < large)

            oKiroKernel.showSyncDiaglog(false)
            compare(dialog.extra, false)
            compare(part(dialog, "cornerCloseIcon").visible, false)
            compare(title.font.pixelSize, Math.floor(dialog.width / 15 / 3))
            compare(oKiro.isSyncDialogOn, true)
        }

        // The device's icon and name follow the connected device.
        function test_followsTheDevice() {
            var dialog = openByKernel(false)
            oKiroKernel.deviceId = OkiroEnums.Device_oZor12
            compare(syncDialog(), dialog)
            compare(dialog.device_name, "ZOR12")
            compare(part(dialog, "deviceIcon").source, "qrc:/OKIRO/images/icons/ZOR12icon_white.svg")
            oKiroKernel.deviceId = OkiroEnums.Device_oKiro7
            compare(dialog.device_name, "oKiro")
        }

        // ---- the buttons ----

        function test_downloadButton() {
            var dialog = openByKernel(false)
            var glow = part(dialog, "okiroGlow")
            var timer = part(dialog, "syncTimer")
            compare(timer.interval, 10000)
            compare(timer.running, false)
            var colour = String(glow.color)
            tryVerify(function () { return String(glow.color) !== colour }, 5000)

            mouseClick(part(dialog, "okiroButton"))
            compare(part(dialog, "okiroButton").enabled, false)
            compare(part(dialog, "localButton").enabled, false)
            compare(part(dialog, "okiroButton").opacity, 0.5)
            compare(timer.running, true)
            // The glow rests while the button is off.
            colour = String(glow.color)
            wait(300)
            compare(String(glow.color), colour)

            timer.triggered()
            compare(part(dialog, "okiroButton").enabled, true)
            compare(part(dialog, "localButton").enabled, true)
        }

        // The left button asks first; "Да" can be pressed only after 2 s.
        function test_confirmation_data() {
            var S = OkiroEnums
            return [
                { tag: "dash", extra: false, device: S.Device_oKiro7, mobile: false,
                  text: "Ваши настройки на устройстве oKiro будут удалены и применены новые с вашего компьютера" },
                { tag: "module on a phone", extra: false, device: S.Device_oZor12, mobile: true,
                  text: "Ваши настройки на устройстве ZOR12 будут удалены и применены новые с вашего телефона" },
                { tag: "password form", extra: true, device: S.Device_oZor12, mobile: false,
                  text: "Ваши настройки на устройстве ZOR12 будут удалены и применены заводские" }
            ]
        }
        function test_confirmation(data) {
            oKiro.isMobile = data.mobile
            oKiroKernel.deviceId = data.device
            var dialog = openByKernel(data.extra)
            var askedAt = Date.now()
            mouseClick(part(dialog, "localButton"))
            var question = oKiro.lastDialog
            verify(question !== null)
            compare(dialog.confirmDialog, question)
            compare(question.dialogTitle, "Вы уверены?")
            compare(question.dialogText, data.text)
            compare(question.isCancelBtnVisible, true)
            compare(question.acceptBtnText, "Да")
            compare(question.acceptBtnColor, "#975a5a")
            compare(question.acceptBtnDelay, 2000)
            var yes = findChild(question.contentItem, "okBtn")
            compare(yes.enabled, false)
            var enabledAt = 0
            yes.enabledChanged.connect(function () { if (yes.enabled && !enabledAt) enabledAt = Date.now() })
            tryCompare(yes, "enabled", true, 5000)
            verify(enabledAt - askedAt >= 1900, "enabled after " + (enabledAt - askedAt) + " ms")
            // Cancelling does nothing.
            mouseClick(findChild(question.contentItem, "cancelBtn"))
            tryVerify(function () { return oKiro.lastDialog === null })
            compare(dialog.confirmDialog, null)
            compare(part(dialog, "localButton").enabled, true)
            compare(part(dialog, "syncTimer").running, false)
            oKiro.isMobile = false
        }

        // What the accepted confirmation does, by form and device.
        function test_eraseAndSend_data() {
            var S = OkiroEnums
            return [
                { tag: "dash", extra: false, device: S.Device_oKiro7, dashApplied: true, pdmApplied: false },
                { tag: "module", extra: false, device: S.Device_oZor12, dashApplied: false, pdmApplied: true },
                { tag: "module's boot loader", extra: false, device: S.Device_oZorBoot,
                  dashApplied: false, pdmApplied: false },
                // The module's model is rebuilt from its defaults.
                { tag: "password reset", extra: true, device: S.Device_oKiro7, dashApplied: false,
                  pdmApplied: true, reset: true }
            ]
        }
        function test_eraseAndSend(data) {
            // Set before the dialog opens: a later change would close it.
            oKiroKernel.deviceId = data.device
            DevSettings.dash.commonSettingsHasChanges = true
            DevSettings.pdm.hasChanges = true
            AppSettings.canInputMessagesIdFormatIsHex = [1, 0]
            AppSettings.canOutputMessagesIdFormatIsHex = [1]
            spy.target = oKiroKernel
            spy.signalName = "newConfigDownloadedFromOkiro"
            var dialog = openByKernel(data.extra)
            mouseClick(part(dialog, "localButton"))
            var question = oKiro.lastDialog
            var yes = findChild(question.contentItem, "okBtn")
            tryCompare(yes, "enabled", true, 5000)
            mouseClick(yes)
            compare(DevSettings.dash.hasChanges, !data.dashApplied)
            compare(DevSettings.pdm.hasChanges, !data.pdmApplied)
            compare(spy.count, data.reset ? 1 : 0)
            compare(AppSettings.canInputMessagesIdFormatIsHex.length, data.reset ? 0 : 2)
            compare(AppSettings.canOutputMessagesIdFormatIsHex.length, data.reset ? 0 : 1)
            compare(part(dialog, "localButton").enabled, false)
            compare(part(dialog, "okiroButton").enabled, false)
            compare(part(dialog, "syncTimer").running, true)
            compare(syncDialog(), dialog)
            DevSettings.pdm.reloadFromStruct()
        }

        // ---- what closes it ----

        function test_closes_data() {
            var S = OkiroEnums
            return [
                { tag: "sync done", act: function (d) { oKiroKernel.syncCompletedSignal() }, closes: true },
                { tag: "link lost", act: function (d) {
                    oKiroKernel.oKiroStatus = 1
                    compare(d.enabled, true)
                    oKiroKernel.oKiroStatus = 0
                }, closes: true },
                { tag: "boot loader online", act: function (d) { oKiroKernel.oKiroStatus = 2 }, closes: true },
                { tag: "flashing", act: function (d) { oKiroKernel.oKiroStatus = 4 }, closes: true },
                { tag: "dash's boot loader", act: function (d) { oKiroKernel.deviceId = S.Device_oKiro7Boot },
                  closes: true },
                { tag: "module", act: function (d) { oKiroKernel.deviceId = S.Device_oZor12 }, closes: false },
                { tag: "escape", act: function (d) { keyClick(Qt.Key_Escape) }, closes: true },
                { tag: "beside the content", act: function (d) { mouseClick(oKiro, 3, 3) }, closes: false },
                { tag: "corner icon of the password form", extra: true,
                  act: function (d) { mouseClick(part(d, "cornerCloseIcon")) }, closes: true }
            ]
        }
        function test_closes(data) {
            var dialog = openByKernel(data.extra === true)
            data.act(dialog)
            if (data.closes) {
                tryVerify(noSyncDialog, 5000)
                compare(oKiro.isSyncDialogOn, false)
            } else {
                wait(300)
                compare(syncDialog(), dialog)
                compare(oKiro.isSyncDialogOn, true)
            }
        }

        // A transfer shown: the download it asked for, and only that;
        // closing is refused while the bar stands above 0; the kernel's 100
        // comes before its sync-done signal.
        function test_transfer() {
            var dialog = openByKernel(false)
            // Progress of work the dialog did not start is none of its own.
            oKiroKernel.progressMoving(30)
            oKiroKernel.workProgress(OkiroEnums.SettingsDownloadWork, 30)
            oKiroKernel.workProgress(OkiroEnums.LogExportWork, 30)
            compare(dialog.isLoading, false)
            oKiroKernel.workProgress(OkiroEnums.SettingsDownloadWork, 100)
            mouseClick(part(dialog, "okiroButton"))
            oKiroKernel.workProgress(OkiroEnums.SettingsDownloadWork, 30)
            compare(dialog.isLoading, true)
            compare(dialog.loadingProgressValue, 30)
            oKiroKernel.workProgress(OkiroEnums.LogExportWork, 60)
            compare(dialog.loadingProgressValue, 30)
            oKiroKernel.syncCompletedSignal()
            keyClick(Qt.Key_Escape)
            wait(300)
            compare(syncDialog(), dialog)
            oKiroKernel.workProgress(OkiroEnums.SettingsDownloadWork, 100)
            compare(dialog.isLoading, false)
            oKiroKernel.syncCompletedSignal()
            tryVerify(noSyncDialog, 5000)
        }

        // Going, it takes its open confirmation along and hears the kernel
        // no more; the next request opens a new one.
        function test_goesCleanly() {
            var dialog = openByKernel(false)
            mouseClick(part(dialog, "localButton"))
            verify(oKiro.lastDialog !== null)
            oKiroKernel.syncCompletedSignal()
            compare(dialog.isClosing, true)
            // A request during the fade goes to the closing dialog.
            oKiroKernel.showSyncDiaglog(true)
            compare(syncDialog(), dialog)
            tryVerify(noSyncDialog, 5000)
            tryVerify(function () { return oKiro.lastDialog === null })
            compare(oKiro.isSyncDialogOn, false)
            oKiroKernel.progressMoving(40)
            oKiroKernel.deviceIdChanged()
            oKiroKernel.oKiroStatusChangedSignal()
            oKiroKernel.syncCompletedSignal()
            var next = openByKernel(true)
            verify(next !== dialog)
            compare(next.isLoading, false)
        }

        // ---- with the fake dash ----

        // The dash's settings differ: the dialog opens; the download asks for
        // the dash's image, which closes it with the model reloaded.
        function test_downloadFromTheDash() {
            // The fake dash holds a blank image; the program's differs.
            var common = DevSettings.dash.commonSettings
            common.egt2canSensorsCount = 5
            DevSettings.dash.commonSettingsHasChanges = true
            oKiroKernel.applyNewOkiroSettings()
            var dash = harness.startDevice("dash", oKiroKernel)
            verify(dash !== null)
            tryVerify(function () { return opened("syncBasicDialog").length === 1 }, 10000)
            var dialog = syncDialog()
            compare(dialog.extra, false)
            tryCompare(oKiro, "isBusyOnScreen", false, 5000)
            tryCompare(dialog, "opacity", 1)
            dash.clearReceived()
            mouseClick(part(dialog, "okiroButton"))
            tryVerify(function () {
                return dash.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.GetSettings) === 1
            }, 5000)
            tryVerify(noSyncDialog, 10000)
            compare(oKiro.isSyncDialogOn, false)
            compare(common.egt2canSensorsCount, 0)
            compare(DevSettings.dash.hasChanges, false)
            dash.stop()
            tryCompare(oKiroKernel, "oKiroStatus", 0, 10000)
        }

        // The message that the link is not up, open when the device comes
        // back with other settings: it closes as the link comes up, and
        // the device's question is the one on top, with the keyboard.
        function test_offlineHintGoesAsTheLinkComes_data() {
            var S = OkiroEnums
            return [{ tag: "dash", role: "dash", deviceId: S.Device_oKiro7 },
                    { tag: "module", role: "pdm", deviceId: S.Device_oZor12 }]
        }
        function test_offlineHintGoesAsTheLinkComes(data) {
            oKiroKernel.setDeviceId(data.deviceId)
            var hintOpen = function () {
                return oKiro.openedItems().filter(function (item) {
                    return item.objectName === "infoDialog" && item.infoMessageText === oKiroKernel.offlineHint
                })
            }
            oKiroKernel.showInfoMessage(oKiroKernel.offlineHint)
            compare(hintOpen().length, 1)
            var hint = hintOpen()[0]
            tryCompare(hint, "opacity", 1)
            var device = harness.startDevice(data.role, oKiroKernel)
            verify(device !== null)
            tryCompare(oKiroKernel, "oKiroStatus", 1, 10000)
            tryVerify(function () { return hintOpen().length === 0 }, 5000, "the message goes with the link's return")
            tryVerify(function () { return opened("syncBasicDialog").length === 1 }, 10000)
            var dialog = syncDialog()
            tryCompare(oKiro, "isBusyOnScreen", false, 5000)
            tryCompare(dialog, "opacity", 1)
            compare(hintOpen(), [])
            verify(dialog.activeFocus, "the question has the keyboard")
            // Another message stays: only the one about the link goes.
            device.stop()
            tryCompare(oKiroKernel, "oKiroStatus", 0, 10000)
            tryVerify(noSyncDialog, 5000)
            var saved = "Файл сохранен успешно"
            var savedOpen = function () {
                return oKiro.openedItems().filter(function (item) {
                    return item.objectName === "infoDialog" && item.infoMessageText === saved
                }).length
            }
            oKiroKernel.showInfoMessage(saved)
            var count = savedOpen()
            verify(count > 0)
            device = harness.startDevice(data.role, oKiroKernel)
            tryCompare(oKiroKernel, "oKiroStatus", 1, 10000)
            tryVerify(function () { return opened("syncBasicDialog").length === 1 }, 10000)
            compare(savedOpen(), count)
            device.stop()
            tryCompare(oKiroKernel, "oKiroStatus", 0, 10000)
            oKiroKernel.setDeviceId(OkiroEnums.Device_oKiro7)
            // The messages lie on the window's pop-up layer, which cleanup()
            // does not look at.
            oKiro.openedItems().forEach(function (item) {
                if (item.objectName === "infoDialog")
                    item.destroy()
            })
            tryVerify(function () {
                return oKiro.openedItems().filter(function (item) { return item.objectName === "infoDialog" }).length === 0
            }, 5000)
        }

        // The dash cuts its image off half way with the link: the download's
        // progress ends with it, and the dialog goes as the link goes
        // (before, its bar stood for good and refused every key).
        function test_downloadCutOffByTheDash_data() {
            return [{ tag: "by keyboard", keys: true }, { tag: "by mouse", keys: false }]
        }
        function test_downloadCutOffByTheDash(data) {
            var dash = harness.startDevice("dash", oKiroKernel)
            verify(dash !== null)
            tryVerify(function () { return opened("syncBasicDialog").length === 1 }, 10000)
            var dialog = syncDialog()
            tryCompare(oKiro, "isBusyOnScreen", false, 5000)
            tryCompare(dialog, "opacity", 1)
            var progress = []
            dialog.progressMove.connect(function (value) { progress.push(value) })
            dash.setFault("CloseMidData")
            var download = part(dialog, "okiroButton")
            if (data.keys) {
                verify(oKiro.tabTo(testCase, download))
                keyClick(Qt.Key_Space)
            } else {
                mouseClick(download)
            }
            tryCompare(oKiroKernel, "oKiroStatus", 0, 10000)
            // (Gone for good: a dash found again would ask anew.)
            dash.stop()
            tryVerify(noSyncDialog, 5000)
            compare(oKiro.isSyncDialogOn, false)
            verify(progress.length >= 2 && progress[0] < 100, JSON.stringify(progress))
            compare(progress[progress.length - 1], 100)
            // The busy display of the image goes by its time-out.
            tryCompare(oKiro, "isBusyOnScreen", false, 5000)
        }

        // The settings sent to a dash that stops answering: nothing busy is
        // left standing, and the dialog takes Escape.
        function test_uploadToASilentDash() {
            var dash = harness.startDevice("dash", oKiroKernel)
            verify(dash !== null)
            tryVerify(function () { return opened("syncBasicDialog").length === 1 }, 10000)
            var dialog = syncDialog()
            tryCompare(oKiro, "isBusyOnScreen", false, 5000)
            tryCompare(dialog, "opacity", 1)
            mouseClick(part(dialog, "localButton"))
            var yes = findChild(oKiro.lastDialog.contentItem, "okBtn")
            tryCompare(yes, "enabled", true, 5000)
            dash.setFault("Silent")
            mouseClick(yes)
            tryVerify(function () { return oKiro.lastDialog === null }, 5000)
            tryVerify(function () { return dash.receivedCount(OkiroEnums.FlashData, OkiroEnums.AllData) === 1 },
                      5000)
            tryCompare(oKiro, "isBusyOnScreen", false, 6000)
            compare(dialog.isLoading, false)
            // Unless the silent link has been given up already (which
            // closes it), the dialog takes Escape.
            if (!noSyncDialog()) {
                tryVerify(function () {
                    for (var f = oKiro.Window.activeFocusItem; f; f = f.parent) {
                        if (f === dialog)
                            return true
                    }
                    return noSyncDialog()
                }, 5000)
                if (!noSyncDialog())
                    keyClick(Qt.Key_Escape)
            }
            tryVerify(noSyncDialog, 5000)
            compare(oKiro.isSyncDialogOn, false)
            dash.stop()
            tryCompare(oKiroKernel, "oKiroStatus", 0, 10000)
        }

        // The link drops while the user is choosing: the dialog goes.
        function test_linkDropWhileChoosing() {
            var dash = harness.startDevice("dash", oKiroKernel)
            verify(dash !== null)
            tryVerify(function () { return opened("syncBasicDialog").length === 1 }, 10000)
            var dialog = syncDialog()
            compare(part(dialog, "okiroButton").enabled, true)
            dash.closeConnection()
            tryVerify(noSyncDialog, 10000)
            compare(oKiro.isSyncDialogOn, false)
            dash.stop()
            tryCompare(oKiroKernel, "oKiroStatus", 0, 10000)
        }
    }
}
