import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The message dialog in its three forms, opened as the window opens it for
// the kernel's signals and for infoDialog(), or directly as a page does:
// what opens it, what closes it, its busy form, its font, and the program
// download of the offer against the loopback HTTP server.
HarnessWindow {
    id: oKiro

    readonly property string dialogUrl: "qrc:/OKIRO/qml/dialogs/InfoDialog.qml"

    TestCase {
        id: testCase
        name: "InfoDialog"
        when: windowShown

        function initTestCase() {
            oKiro.answersKernel = true
        }

        function cleanup() {
            var open = opened()
            for (var i = 0; i < open.length; ++i)
                open[i].destroy()
            oKiro.isSyncDialogOn = false
            wait(0)
            compare(oKiro.isBusyOnScreen, false)
        }

        // The message dialogs open now, oldest first.
        function opened() {
            var found = []
            var items = oKiro.openedItems()
            for (var i = 0; i < items.length; ++i) {
                if (items[i].objectName === "infoDialog")
                    found.push(items[i])
            }
            return found
        }
        function openedOne() {
            var open = opened()
            compare(open.length, 1)
            return open[0]
        }
        function noneOpen() {
            return opened().length === 0
        }

        // A dialog as a page creates one.
        function openDirectly(props) {
            var component = Qt.createComponent(oKiro.dialogUrl)
            compare(component.status, Component.Ready, component.errorString())
            var dialog = component.createObject(oKiro, props)
            verify(dialog !== null)
            return dialog
        }

        function part(dialog, name) {
            return findChild(dialog, name)
        }

        // ---- the routes ----

        function test_routes_data() {
            return [
                { tag: "kernel message", open: function () { oKiroKernel.showInfoMessage("Файл сохранен") },
                  text: "Файл сохранен", timeout: 30000, ignore: true, busy: false },
                { tag: "window message", open: function () { oKiro.infoDialog("Готово") },
                  text: "Готово", timeout: 30000, ignore: false, busy: false },
                { tag: "busy", open: function () { oKiroKernel.showBusy() },
                  text: "", timeout: 3000, ignore: false, busy: true },
                { tag: "busy with time-out", open: function () { oKiroKernel.showBusyWithTimeout(1234) },
                  text: "", timeout: 1234, ignore: false, busy: true }
            ]
        }
        function test_routes(data) {
            data.open()
            var dialog = openedOne()
            compare(dialog.infoMessageText, data.text)
            compare(dialog.busyTimeout, data.timeout)
            compare(dialog.ignoreHideBusy, data.ignore)
            compare(dialog.url, "")
            compare(dialog.isBusy, data.busy)
            compare(dialog.isLoading, data.busy)
            compare(dialog.z, 999)
            compare(oKiro.isBusyOnScreen, data.busy)
            compare(part(dialog, "okButton").visible, !data.busy)
            compare(part(dialog, "downloadButtons").visible, false)
            compare(part(dialog, "titleText").visible, !data.busy)
            if (!data.busy)
                verify(part(dialog, "okButton").activeFocus)
            // Above the whole window, text on the dark backdrop.
            compare(dialog.width, oKiro.width)
            compare(dialog.backgroundItem.color, Qt.rgba(0, 0, 0, 0))
            compare(dialog.backgroundItem.width, Math.floor(0.9 * oKiro.width))
        }

        // One busy display at a time, also while it fades out.
        function test_busyOneAtATime() {
            oKiroKernel.showBusyWithTimeout(5000)
            var busy = openedOne()
            oKiroKernel.showBusyWithTimeout(300)
            oKiroKernel.showBusy()
            compare(openedOne(), busy)
            compare(busy.busyTimeout, 5000)

            oKiroKernel.hideBusy()
            verify(busy.isClosing)
            oKiroKernel.showBusyWithTimeout(300)
            compare(openedOne(), busy)
            compare(oKiro.isBusyOnScreen, true)

            // Gone: the next request opens a new one, which ends by its time.
            tryVerify(noneOpen, 5000)
            compare(oKiro.isBusyOnScreen, false)
            oKiroKernel.showBusyWithTimeout(300)
            var next = openedOne()
            verify(next !== busy)
            tryVerify(noneOpen, 5000)
            compare(oKiro.isBusyOnScreen, false)
        }

        // The kernel's hideBusy closes the window's own messages and busy
        // displays; the kernel's messages stay.
        function test_hideBusy() {
            oKiroKernel.showInfoMessage("сообщение ядра")
            oKiro.infoDialog("сообщение окна")
            oKiroKernel.showBusy()
            compare(opened().length, 3)
            oKiroKernel.hideBusy()
            tryVerify(function () { return opened().length === 1 }, 5000)
            compare(openedOne().infoMessageText, "сообщение ядра")
            compare(oKiro.isBusyOnScreen, false)
        }

        // A busy display takes no key and no click, and shows no close icon.
        function test_busyIgnoresTheUser() {
            oKiroKernel.showBusyWithTimeout(60000)
            var busy = openedOne()
            tryCompare(busy, "opacity", 1)
            compare(part(busy, "cornerCloseIcon").visible, false)
            verify(part(busy, "loadingIndicatorElement").running)
            keyClick(Qt.Key_Escape)
            mouseClick(oKiro, 5, 5)
            mouseClick(oKiro, oKiro.width / 2, oKiro.height / 2)
            wait(300)
            compare(openedOne(), busy)
            compare(busy.enabled, true)
            // Passing a text-less dialog "ignore hideBusy" changes nothing.
            var page = openDirectly({ infoMessageText: "", ignoreHideBusy: true })
            compare(part(page, "okButton").visible, false)
            compare(page.isLoading, true)
        }

        // Each way a message closes.
        function test_messageCloses_data() {
            return [
                { tag: "ok", act: function (d) { mouseClick(part(d, "okButton")) } },
                { tag: "return", act: function (d) { keyClick(Qt.Key_Return) } },
                { tag: "space", act: function (d) { keyClick(Qt.Key_Space) } },
                { tag: "enter", act: function (d) { keyClick(Qt.Key_Enter) } },
                { tag: "escape", act: function (d) { keyClick(Qt.Key_Escape) } },
                { tag: "outside", act: function (d) { mouseClick(oKiro, 5, oKiro.height / 2) } },
                { tag: "corner icon", act: function (d) { mouseClick(part(d, "cornerCloseIcon")) } },
                { tag: "end of all messages", act: function (d) { oKiroKernel.killAllInfoMessageDialogs() } },
                { tag: "time-out", timeout: 300, act: function (d) {} }
            ]
        }
        function test_messageCloses(data) {
            var dialog = openDirectly({ infoMessageText: "Текст", busyTimeout: data.timeout || 0,
                                        ignoreHideBusy: true })
            tryCompare(dialog, "opacity", 1)
            data.act(dialog)
            tryVerify(noneOpen, 5000)
        }

        // A click on the body, and Return on an offer (no focused button),
        // keep the dialog; without a time-out it never closes by itself.
        function test_messageStays() {
            var dialog = openDirectly({ infoMessageText: "Текст", ignoreHideBusy: true })
            var offer = openDirectly({ infoMessageText: "Новая версия", url: "http://127.0.0.1:9/app.dmg" })
            tryCompare(offer, "opacity", 1)
            compare(part(offer, "okButton").visible, false)
            compare(part(offer, "downloadButtons").visible, true)
            compare(part(offer, "downloadButtons").text, "Скачать")
            compare(part(offer, "downloadButtons").activeFocus, false)
            mouseClick(offer.backgroundItem, 10, 10)
            keyClick(Qt.Key_Return)
            wait(300)
            compare(opened().length, 2)
            offer.destroy()
            mouseClick(dialog.backgroundItem, 10, 10)
            wait(300)
            compare(openedOne(), dialog)
        }

        // While a sync dialog is open no frame shows its corner icon.
        function test_cornerIconDuringSync() {
            oKiro.isSyncDialogOn = true
            var dialog = openDirectly({ infoMessageText: "Текст" })
            compare(part(dialog, "cornerCloseIcon").visible, false)
            oKiro.isSyncDialogOn = false
            compare(part(dialog, "cornerCloseIcon").visible, true)
        }

        // The font: body width / 15 / 2.5 up to 500 characters, / 3.3 beyond.
        function test_fontSize_data() {
            return [
                { tag: "500 characters", length: 500, divider: 2.5 },
                { tag: "501 characters", length: 501, divider: 3.3 }
            ]
        }
        function test_fontSize(data) {
            var text = new Array(data.length + 1).join("а")
            var dialog = openDirectly({ infoMessageText: text })
            var title = part(dialog, "titleText")
            compare(title.font.pixelSize, Math.floor(dialog.backgroundItem.width / 15 / data.divider))
            compare(title.font.capitalization, Font.AllUppercase)
        }

        function test_mixedCase() {
            var dialog = openDirectly({ infoMessageText: "Подсказка <b>кейпада</b>", isAllUppercase: false })
            var title = part(dialog, "titleText")
            compare(title.font.capitalization, Font.MixedCase)
            compare(title.textFormat, Text.PlainText)
            compare(title.text, "Подсказка <b>кейпада</b>")
        }

        // A kernel message that names a file shows its path as written and
        // the rest in capitals; every other one is all in capitals.
        function test_pathKeepsItsCase_data() {
            return [
                { tag: "export finished", text: "Успешно экспортирован лог\n/home/Маша/Track Day/Lap1.csv",
                  shown: "УСПЕШНО ЭКСПОРТИРОВАН ЛОГ\n/home/Маша/Track Day/Lap1.csv", capitalization: Font.MixedCase },
                { tag: "export finished, no path", text: "Успешно экспортирован лог\n",
                  shown: "УСПЕШНО ЭКСПОРТИРОВАН ЛОГ", capitalization: Font.MixedCase },
                { tag: "other message", text: "Файл сохранен успешно",
                  shown: "Файл сохранен успешно", capitalization: Font.AllUppercase },
                { tag: "the words inside another message", text: "Не Успешно экспортирован лог\n/a/B.csv",
                  shown: "Не Успешно экспортирован лог\n/a/B.csv", capitalization: Font.AllUppercase }
            ]
        }
        function test_pathKeepsItsCase(data) {
            oKiroKernel.showInfoMessage(data.text)
            var dialog = openedOne()
            compare(dialog.infoMessageText, data.text)
            var title = part(dialog, "titleText")
            compare(title.text, data.shown)
            compare(title.font.capitalization, data.capitalization)
            compare(title.textFormat, Text.PlainText)
        }

        // A path with a name longer than a line still stays inside the
        // message, broken where it must be.
        function test_longNameStaysInside() {
            var name = new Array(31).join("Длинное_имя_") + ".csv"
            oKiroKernel.showInfoMessage("Успешно экспортирован лог\n/home/user/" + name)
            var dialog = openedOne()
            tryCompare(dialog, "opacity", 1)
            var title = part(dialog, "titleText")
            verify(title.contentWidth <= title.width, title.contentWidth + " > " + title.width)
            verify(title.contentHeight <= title.height, title.contentHeight + " > " + title.height)
            oKiro.saveGrab(testCase, "info-dialog-long-path")
        }

        // ---- the program download ----

        // The offer's download against the loopback server, which never
        // answers: the progress the kernel reports, what may close the dialog
        // meanwhile, a second download refused, and the end by the
        // download's watchdog with the failure message.
        function test_download() {
            var http = harness.startHttp()
            verify(http !== null)
            verify(http.pointAt("programUpdate", "downloads/getUpdate.php"))
            http.stall("/app.dmg")
            var offer = openDirectly({ infoMessageText: "Доступна новая версия данного приложения!\nv9.99",
                                       busyTimeout: 20000, ignoreHideBusy: true, url: http.baseUrl + "app.dmg" })
            tryCompare(offer, "opacity", 1)
            mouseClick(part(offer, "downloadButtons"))
            tryVerify(function () { return http.requestCount("app.dmg") === 1 }, 5000)
            compare(offer.isLoading, true)
            compare(offer.ignoreHideBusy, true)
            verify(part(offer, "loadingIndicatorElement").running)

            oKiroKernel.hideBusy()
            oKiroKernel.workProgress(OkiroEnums.ProgramDownloadWork, 40)
            compare(offer.loadingProgressValue, 40)
            verify(part(offer, "loadingProgress").visible)
            // Another work's progress is not the download's.
            oKiroKernel.progressMoving(70)
            oKiroKernel.workProgress(OkiroEnums.LogExportWork, 70)
            oKiroKernel.workProgress(OkiroEnums.LogExportWork, 100)
            compare(offer.loadingProgressValue, 40)
            compare(offer.isLoading, true)
            // No close while the bar stands above 0.
            offer.destroyBasicDialog()
            oKiroKernel.killAllInfoMessageDialogs()
            oKiroKernel.workProgress(OkiroEnums.ProgramDownloadWork, 95)
            compare(offer.ignoreHideBusy, false)
            oKiroKernel.hideBusy()
            wait(300)
            compare(openedOne(), offer)
            compare(offer.enabled, true)

            // 100 ends the loading view: text and button again, and now the
            // kernel's hideBusy closes it.
            oKiroKernel.workProgress(OkiroEnums.ProgramDownloadWork, 100)
            compare(offer.isLoading, false)
            compare(part(offer, "titleText").visible, true)
            compare(part(offer, "downloadButtons").visible, true)
            oKiroKernel.hideBusy()
            tryVerify(noneOpen, 5000)

            // A second download while the first runs cannot start: its
            // offer shows the one under way.
            var second = openDirectly({ infoMessageText: "ещё раз", ignoreHideBusy: true,
                                        url: http.baseUrl + "app.dmg" })
            tryCompare(second, "opacity", 1)
            mouseClick(part(second, "downloadButtons"))
            tryVerify(function () { return opened().length === 2 }, 5000)
            var refusal = opened()[1]
            compare(refusal.infoMessageText,
                    "Упс, что то пошло не так!\nПопробуйте загрузить обновление вручную с сайта 127.0.0.1")
            compare(refusal.ignoreHideBusy, true)
            compare(second.isLoading, true)
            compare(second.loadingProgressValue, 0)

            // The first download's watchdog: every message goes, and the
            // failure is told in a new one.
            tryVerify(function () {
                var open = opened()
                return open.length === 1 && open[0].infoMessageText.indexOf("Ошибка загрузки") === 0
            }, 15000)
            compare(openedOne().infoMessageText,
                    "Ошибка загрузки обновления\n\nпроверьте подключение к сети интернет!")
            compare(openedOne().ignoreHideBusy, true)
            http.stop()
        }

        // An offer whose download cannot start (its address is none) ends
        // its loading view at once: under the kernel's message it shows its
        // text and button again, and once the message is closed it takes
        // Escape and its "×".
        function test_downloadThatCannotStart_data() {
            return [{ tag: "by keyboard", keys: true }, { tag: "by mouse", keys: false }]
        }
        function test_downloadThatCannotStart(data) {
            var offer = openDirectly({ infoMessageText: "Доступна новая версия данного приложения!\nv9.99",
                                       busyTimeout: 20000, ignoreHideBusy: true, url: "no address" })
            tryCompare(offer, "opacity", 1)
            var download = part(offer, "downloadButtons")
            if (data.keys) {
                verify(oKiro.tabTo(testCase, download))
                keyClick(Qt.Key_Space)
            } else {
                mouseClick(download)
            }
            tryVerify(function () { return opened().length === 2 }, 5000)
            var refusal = opened()[1]
            verify(refusal.infoMessageText.indexOf("Упс, что то пошло не так!") === 0, refusal.infoMessageText)
            compare(offer.isLoading, false)
            compare(offer.followedWork, [])
            verify(part(offer, "downloadButtons").visible)
            tryCompare(refusal, "opacity", 1)
            oKiro.saveGrab(testCase, "program-download-cannot-start")
            if (data.keys)
                keyClick(Qt.Key_Escape)
            else
                mouseClick(part(refusal, "okButton"))
            tryVerify(function () { return opened().length === 1 }, 5000)
            compare(openedOne(), offer)
            verify(part(offer, "cornerCloseIcon").visible)
            if (data.keys) {
                tryVerify(function () { return download.activeFocus }, 5000)
                keyClick(Qt.Key_Escape)
            } else {
                mouseClick(part(offer, "cornerCloseIcon"))
            }
            tryVerify(noneOpen, 5000)
        }

        // ---- pictures ----

        function test_pictures() {
            var dialog = openDirectly({ infoMessageText: "Файл успешно сохранен и готов к установке" })
            tryCompare(dialog, "opacity", 1)
            oKiro.saveGrab(testCase, "info-dialog-desktop")
        }
    }
}
