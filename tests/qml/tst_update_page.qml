import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The firmware update page on the settings stack with the real kernel: the
// rows it makes of the kernel's firmware list, the device selector, the row
// buttons and the install question, the busy view on opening and around
// downloads; with the loopback HTTP server as the update service: the
// download requests, and downloads that fail or stall end the busy view.
HarnessWindow {
    id: oKiro

    readonly property string stackUrl: "qrc:/harness/qml/MenuStackHost.qml"
    readonly property string md5: "0123456789ABCDEF0123456789ABCDEF"

    QtObject {
        id: keeper
        property QtObject stack: null
    }

    TestCase {
        id: testCase
        name: "UpdatePage"
        when: windowShown

        property var page: null
        property var http: null
        // The fake module a test started, and the files it wrote into the
        // data folder.
        property var device: null
        property var dataFiles: []

        function init() {
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
            oKiro.openerCalls = []
            oKiroKernel.availableFirmwares = []
            oKiroKernel.currFirmwareVersion = "S1.10"
            oKiroKernel.pdmCurrFirmwareVersion = "S0.50"
            oKiroKernel.updatesHistory = "<h3>История изменений oKiro</h3>"
            oKiroKernel.pdmUpdatesHistory = "<h3>История изменений PDM</h3>"
        }

        function cleanup() {
            if (oKiro.lastDialog)
                oKiro.lastDialog.destroy()
            if (keeper.stack)
                keeper.stack.destroy()
            page = null
            if (http) {
                http.stop()
                http = null
            }
            if (device) {
                device.stop()
                device = null
                tryCompare(oKiroKernel, "oKiroStatus", 0, 10000)
            }
            dataFiles.forEach(function (path) { oKiroKernel.deleteFileWithAbsolutePath(path) })
            dataFiles = []
            oKiroKernel.oKiroStatus = 0
            oKiroKernel.deviceId = OkiroEnums.Device_oKiro7
            // The messages a test's downloads left over the window.
            var items = oKiro.openedItems()
            for (var i = items.length - 1; i >= 0; --i) {
                if (items[i].objectName === "infoDialog")
                    items[i].destroy()
            }
            wait(0)
        }

        // The update service on the loopback HTTP server, answering 404 to
        // every request unless told otherwise.
        function startService() {
            http = harness.startHttp()
            verify(http !== null)
            verify(http.pointAt("updates"))
            return http
        }

        // A firmware name as the service lists it.
        function fileName(kind, version, size) {
            return kind + "_" + version + "_" + size + "_2024-05-01_" + oKiro.md5 + "_a.bin"
        }
        // One entry of the kernel's list.
        function entry(kind, version, size, downloaded, installed) {
            return [kind, version, String(size), "2024-05-01", oKiro.md5, "a.bin",
                    fileName(kind, version, size), downloaded ? "true" : "false", installed ? "true" : ""]
        }

        function openPage(parentDevice) {
            var component = Qt.createComponent(oKiro.stackUrl)
            compare(component.status, Component.Ready, component.errorString())
            keeper.stack = component.createObject(oKiro, { opensMenu: false })
            verify(keeper.stack !== null)
            page = keeper.stack.pushUpdates(parentDevice === undefined ? {} : { parentDevice: parentDevice })
            verify(page !== null)
            compare(page.objectName, "updatesDialog")
            tryCompare(keeper.stack, "busy", false)
            return page
        }

        // The page's first requests are all answered (here refused: no
        // service listens) and its busy view is over.
        function settle() {
            tryCompare(page, "isLoading", false, 5000)
            wait(300)
            compare(page.isLoading, false)
        }

        // The user picks the next row of a combo, by the keyboard, once
        // the busy view no longer covers it (it takes the keys too): Space
        // opens its list, Down goes to the next row, Return takes it.
        function pickNext(combo) {
            tryCompare(page, "isLoading", false, 5000)
            combo.forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryCompare(combo.popup, "opened", true)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            tryCompare(combo.popup, "visible", false)
        }

        function part(name) {
            return findChild(page, name)
        }
        function rows() {
            return part("workingModel")
        }
        function rowItem(index) {
            var view = part("listOfUpdates")
            view.positionViewAtIndex(index, ListView.Contain)
            var row = view.itemAtIndex(index)
            verify(row !== null)
            return row
        }
        function rowPart(index, name) {
            return findChild(rowItem(index), name)
        }

        // ---- the rows ----

        // Rows of the chosen device's kind only, walked from the last entry;
        // sizes, channel names and the other roles.
        function test_rows() {
            var list = [
                entry("firmware", "S1.00", 0, false, false),
                entry("pdmFirmware", "B0.40", 1536, false, false),
                entry("firmware", "B1.10", 1024, true, false),
                entry("bootloader", "S1.00", 10, false, false),
                entry("firmware", "P1.20", 1025, false, true),
                entry("firmware", "X1.30", 1536, false, false),
                entry("pdmFirmware", "T0.50", 2048, true, false)
            ]
            oKiroKernel.availableFirmwares = list
            openPage(OkiroEnums.Device_oKiro7)
            // The rows come with the kernel's answer (here: the service
            // cannot be reached, and the list stays as it was).
            compare(page.isLoading, true)
            settle()
            var model = rows()
            var expected = [
                { idd: 5, title: "Версия X1.30 от 2024-05-01", size: "1.50Мб", channel: "", version: "X" },
                { idd: 4, title: "Версия P1.20 от 2024-05-01", size: "1.00Мб", channel: "Персональная",
                  version: "P", flashed: true },
                { idd: 2, title: "Версия B1.10 от 2024-05-01", size: "1024Кб", channel: "Бета", version: "B",
                  downloaded: true },
                { idd: 0, title: "Версия S1.00 от 2024-05-01", size: "0Кб", channel: "Стабильная", version: "S" }
            ]
            compare(model.count, expected.length)
            for (var i = 0; i < expected.length; ++i) {
                var row = model.get(i)
                compare(row.idd, expected[i].idd)
                compare(row.title, expected[i].title)
                compare(row.subTitle, expected[i].size)
                compare(row.version, expected[i].version)
                compare(row.fileName, list[expected[i].idd][6])
                compare(row.downloaded, expected[i].downloaded === true)
                compare(row.flashed, expected[i].flashed === true)
                compare(rowPart(i, "channelLabel").text, expected[i].channel)
                compare(rowPart(i, "sizeLabel").text, expected[i].size)
            }
            compare(part("versionLabel").text, "S1.10")
            compare(part("updateDescriptionLabel").text.indexOf("История изменений oKiro") >= 0, true)

            // Offline the other device can be picked: rows, version and
            // description follow at once.
            var selector = part("deviceSelectComboBox")
            compare(selector.enabled, true)
            compare(selector.currentText, "oKiro")
            pickNext(selector)
            compare(selector.currentIndex, 1)
            compare(model.count, 2)
            compare(model.get(0).title, "Версия T0.50 от 2024-05-01")
            compare(model.get(0).subTitle, "2.00Мб")
            compare(model.get(1).title, "Версия B0.40 от 2024-05-01")
            compare(part("versionLabel").text, "S0.50")
            compare(part("updateDescriptionLabel").text.indexOf("История изменений PDM") >= 0, true)
        }

        // The four button states of a row.
        function test_buttons_data() {
            return [
                { tag: "downloaded and installed", downloaded: true, installed: true,
                  download: "Загружено", downloadEnabled: false, flash: "Установлено", flashColor: "#67AA43",
                  deleteShown: true },
                { tag: "installed only", downloaded: false, installed: true,
                  download: "Загрузить", downloadEnabled: true, flash: "Установлено", flashColor: "#67AA43",
                  deleteShown: false },
                { tag: "downloaded only", downloaded: true, installed: false,
                  download: "Загружено", downloadEnabled: false, flash: "Установить", flashColor: "#454545",
                  deleteShown: true },
                { tag: "neither", downloaded: false, installed: false,
                  download: "Загрузить", downloadEnabled: true, flash: "", deleteShown: false }
            ]
        }
        function test_buttons(data) {
            oKiroKernel.availableFirmwares = [entry("firmware", "S1.20", 512, data.downloaded, data.installed)]
            openPage()
            settle()
            compare(rows().count, 1)
            var download = rowPart(0, "downloadButton")
            var flash = rowPart(0, "flashButton")
            var remove = rowPart(0, "deleteButton")
            compare(download.visible, true)
            compare(download.text, data.download)
            compare(download.enabled, data.downloadEnabled)
            compare(download.color, data.downloadEnabled ? "#2385b2" : "gray")
            compare(flash.visible, data.flash !== "")
            if (data.flash !== "") {
                compare(flash.text, data.flash)
                compare(flash.color, data.flashColor)
                compare(flash.enabled, true)
            }
            compare(remove.visible, data.deleteShown)
            compare(remove.text, "Удалить")
            compare(remove.color, "#fc5a5a")
            compare(download.fontSize, Math.floor(28 * AppStyle.pixelScale))
        }

        // ---- the device selector ----

        function test_selector_data() {
            var S = OkiroEnums
            return [
                { tag: "offline, opened for the dash", status: 0, parent: S.Device_oKiro7, device: S.Device_oKiro7,
                  index: 0, enabled: true },
                { tag: "offline, opened for the module", status: 0, parent: S.Device_oZor12,
                  device: S.Device_oKiro7, index: 1, enabled: true },
                { tag: "dash online", status: 1, parent: S.Device_oZor12, device: S.Device_oKiro7,
                  index: 0, enabled: false },
                { tag: "module online", status: 1, parent: S.Device_oKiro7, device: S.Device_oZor12,
                  index: 1, enabled: false },
                { tag: "dash's boot loader", status: 2, parent: S.Device_oZor12, device: S.Device_oKiro7Boot,
                  index: 0, enabled: false },
                { tag: "module's boot loader", status: 2, parent: S.Device_oKiro7, device: S.Device_oZorBoot,
                  index: 1, enabled: false }
            ]
        }
        function test_selector(data) {
            oKiroKernel.deviceId = data.device
            oKiroKernel.oKiroStatus = data.status
            openPage(data.parent)
            var selector = part("deviceSelectComboBox")
            compare(selector.currentIndex, data.index)
            compare(selector.enabled, data.enabled)
            compare(selector.opacity, data.enabled ? 1 : 0.5)
            compare(selector.uppercase, false)
        }

        // A pick offline lasts until the link changes.
        function test_pickLastsUntilTheLinkChanges() {
            openPage(OkiroEnums.Device_oKiro7)
            var selector = part("deviceSelectComboBox")
            pickNext(selector)
            compare(selector.currentIndex, 1)
            compare(part("versionLabel").text, "S0.50")
            oKiroKernel.deviceId = OkiroEnums.Device_oKiro7
            oKiroKernel.oKiroStatus = 1
            compare(selector.currentIndex, 0)
            oKiroKernel.oKiroStatus = 0
            compare(selector.currentIndex, 0)
        }

        // ---- opening ----

        // The busy view on opening, except with a device connected, the
        // service unreachable and no download running.
        function test_opening_data() {
            return [
                { tag: "offline", status: 0, serverOnline: false, busy: true },
                { tag: "online, service reachable", status: 1, serverOnline: true, busy: true },
                { tag: "online, service unreachable", status: 1, serverOnline: false, busy: false },
                { tag: "boot loader, service unreachable", status: 2, serverOnline: false, busy: false }
            ]
        }
        function test_opening(data) {
            oKiroKernel.availableFirmwares = [entry("firmware", "S1.20", 512, false, false)]
            oKiroKernel.oKiroStatus = data.status
            oKiroKernel.isServerOnline = data.serverOnline
            openPage()
            compare(page.isLoading, data.busy)
            compare(page.dialogTitle.text, "Загружайте и устанавливайте обновления")
            compare(page.headerIcon, "qrc:/OKIRO/images/icons/settings/cloud_white.svg")
            compare(page.extraButton, "refresh")
            if (!data.busy) {
                // The local list at once, and the offline notice.
                verify(part("updateDescriptionLabel").text.indexOf("доступны только уже загруженные файлы") > 0)
            } else {
                // Unanswered requests end the busy view.
                settle()
            }
        }

        // ---- the frame's busy view ----

        // The page shows the progress of the work it started (here a
        // download the service holds), and of no other.
        function test_progress() {
            startService()
            var name = fileName("firmware", "S1.20", 512)
            http.stall("/stable/" + name)
            oKiroKernel.availableFirmwares = [entry("firmware", "S1.20", 512, false, false)]
            openPage()
            settle()
            oKiroKernel.progressMoving(30)
            oKiroKernel.workProgress(OkiroEnums.FirmwareDownloadWork, 30)
            oKiroKernel.workProgress(OkiroEnums.LogExportWork, 30)
            compare(page.isLoading, false)
            oKiroKernel.workProgress(OkiroEnums.FirmwareDownloadWork, 100)
            mouseClick(rowPart(0, "downloadButton"))
            oKiroKernel.workProgress(OkiroEnums.FirmwareDownloadWork, 30)
            compare(page.isLoading, true)
            compare(page.loadingProgressValue, 30)
            verify(part("loadingProgress").visible)
            oKiroKernel.workProgress(OkiroEnums.FirmwareDownloadWork, 20)
            compare(page.loadingProgressValue, 30)
            oKiroKernel.workProgress(OkiroEnums.LogExportWork, 80)
            oKiroKernel.workProgress(OkiroEnums.LogExportWork, 100)
            compare(page.loadingProgressValue, 30)
            oKiroKernel.workProgress(OkiroEnums.FirmwareDownloadWork, 0)
            compare(page.isLoading, true)
            compare(page.loadingProgressValue, 0)
            oKiroKernel.workProgress(OkiroEnums.FirmwareDownloadWork, 60)
            // The back key is refused while busy.
            keyClick(Qt.Key_Escape)
            mouseClick(findChild(page, "backButton"))
            wait(300)
            compare(keeper.stack.currentItem, page)
            oKiroKernel.workProgress(OkiroEnums.FirmwareDownloadWork, 100)
            compare(page.isLoading, false)
            compare(page.loadingProgressValue, 0)
        }

        // ---- downloads against the update service ----

        // The file goes by the channel's folder; the service's 404 ends the
        // download, and with it the busy view.
        function test_download_data() {
            return [
                { tag: "stable", version: "S1.20", path: "/stable/" },
                { tag: "beta", version: "B1.20", path: "/beta/" },
                { tag: "personal", version: "P1.20", path: "/personal/" },
                { tag: "unknown channel", version: "Q1.20", path: "/" }
            ]
        }
        function test_download(data) {
            startService()
            var name = fileName("firmware", data.version, 512)
            oKiroKernel.availableFirmwares = [entry("firmware", data.version, 512, false, false)]
            openPage()
            settle()
            mouseClick(rowPart(0, "downloadButton"))
            compare(page.isLoading, true)
            tryVerify(function () {
                var requests = http.requests
                for (var i = 0; i < requests.length; ++i) {
                    if (requests[i].path === data.path + name)
                        return true
                }
                return false
            }, 5000)
            settle()
            compare(oKiroKernel.downloadingFileName, "")
        }

        // How a download ends, as the user hears it: a saved file is the
        // kernel's to announce; any other end gets the page's message, once.
        function test_downloadEnd_data() {
            return [
                { tag: "saved", status: 200, body: "firmware image", failed: false },
                { tag: "refused by the service", status: 404, body: "", failed: true },
                { tag: "not the file named", status: 200, body: "another image", failed: true },
                { tag: "connection closed", closed: true, failed: true }
            ]
        }
        function test_downloadEnd(data) {
            startService()
            var checksum = Qt.md5("firmware image").toUpperCase()
            var name = "firmware_S1.20_512_2024-05-01_" + checksum + "_a.bin"
            if (data.closed)
                http.closeWithoutReply("/stable/" + name)
            else
                http.setResponse("/stable/" + name, data.status, data.body)
            var listed = entry("firmware", "S1.20", 512, false, false)
            listed[4] = checksum
            listed[6] = name
            oKiroKernel.availableFirmwares = [listed]
            openPage()
            settle()
            oKiro.openerCalls = []
            mouseClick(rowPart(0, "downloadButton"))
            verify(oKiroKernel.downloadingFileName !== "")
            tryCompare(oKiroKernel, "downloadingFileName", "", 10000)
            settle()
            compare(oKiro.callsOf("infoDialog"),
                    data.failed ? [["Ошибка загрузки обновления\n\nпроверьте подключение к сети интернет!"]] : [])
            if (!data.failed)
                oKiroKernel.deleteLocalFile(name)
        }

        // A download that stalls past the kernel's watchdog leaves the page
        // usable: the busy view goes, and the page can be left.
        function test_stalledDownload() {
            startService()
            var name = fileName("firmware", "S1.20", 512)
            http.stall("/stable/" + name)
            oKiroKernel.availableFirmwares = [entry("firmware", "S1.20", 512, false, false)]
            openPage()
            settle()
            var endedAt = 0
            var pageOf = page
            var noteEnd = function () { if (!pageOf.isLoading && !endedAt) endedAt = Date.now() }
            page.isLoadingChanged.connect(noteEnd)
            oKiro.openerCalls = []
            var clickedAt = Date.now()
            mouseClick(rowPart(0, "downloadButton"))
            compare(page.isLoading, true)
            verify(oKiroKernel.downloadingFileName !== "")
            tryVerify(function () { return http.requestCount(name) === 1 }, 5000)
            // Busy until the 8 s watchdog, not before.
            tryCompare(page, "isLoading", false, 15000)
            page.isLoadingChanged.disconnect(noteEnd)
            verify(endedAt - clickedAt >= 7500, "busy view ended after " + (endedAt - clickedAt) + " ms")
            compare(oKiroKernel.downloadingFileName, "")
            // Not in silence.
            compare(oKiro.callsOf("infoDialog"),
                    [["Ошибка загрузки обновления\n\nпроверьте подключение к сети интернет!"]])
            // Usable again: a refresh, then the back button.
            var before = http.requestCount("app.php")
            mouseClick(page.extraButtonRight)
            tryVerify(function () { return http.requestCount("app.php") > before }, 5000)
            mouseClick(findChild(page, "backButton"))
            tryVerify(function () { return keeper.stack === null }, 5000)
        }

        // A name the kernel refuses starts no download: no busy view left.
        function test_refusedDownloadName() {
            var bad = entry("firmware", "S1.20", 512, false, false)
            bad[6] = "../firmware_S1.20.bin"
            oKiroKernel.availableFirmwares = [bad]
            openPage()
            settle()
            oKiro.openerCalls = []
            mouseClick(rowPart(0, "downloadButton"))
            compare(page.isLoading, false)
            compare(oKiro.callsOf("infoDialog"),
                    [["Ошибка загрузки обновления\n\nпроверьте подключение к сети интернет!"]])
        }

        // Delete: busy until the list comes back.
        function test_delete() {
            startService()
            oKiroKernel.availableFirmwares = [entry("firmware", "S1.20", 512, true, false)]
            openPage()
            settle()
            var before = http.requestCount("app.php")
            mouseClick(rowPart(0, "deleteButton"))
            compare(page.isLoading, true)
            tryVerify(function () { return http.requestCount("app.php") > before }, 5000)
            settle()
        }

        // The header's cloud asks the service again and leaves the busy
        // state as it is.
        function test_refresh() {
            startService()
            openPage()
            settle()
            var before = http.requestCount("app.php")
            mouseClick(page.extraButtonRight)
            compare(page.isLoading, false)
            tryVerify(function () { return http.requestCount("app.php") >= before + 3 }, 5000)
        }

        // The list the service sends becomes the rows.
        function test_listFromTheService() {
            startService()
            var names = [fileName("firmware", "S1.20", 512), fileName("pdmFirmware", "S0.60", 300),
                         fileName("firmware", "B1.30", 2048)]
            http.setResponse("/app.php", 200, "firmwareFileList " + names.join(" "))
            openPage()
            settle()
            tryCompare(rows(), "count", 2, 5000)
            compare(rows().get(0).title, "Версия B1.30 от 2024-05-01")
            compare(rows().get(0).subTitle, "2.00Мб")
            compare(rows().get(1).title, "Версия S1.20 от 2024-05-01")
        }

        // ---- installing ----

        // By the keyboard, at each window size: the offline hint, a message
        // with one button, closes on the press of Space; the install question
        // takes neither Space nor Return until the user chose a button, and
        // Escape leaves it. Either way the install button has the focus and
        // the mark back.
        function test_installByKeys_data() {
            var rows = []
            ;[[900, 562], [672, 420], [560, 350]].forEach(function (size) {
                var at = ", " + size[0] + "x" + size[1]
                rows.push({ tag: "offline hint" + at, width: size[0], height: size[1], status: 0, question: false })
                rows.push({ tag: "install question" + at, width: size[0], height: size[1], status: 1,
                            question: true })
            })
            return rows
        }
        function test_installByKeys(data) {
            oKiro.setUp(data.width, data.height, false)
            tryCompare(oKiro, "sizeApplied", true)
            oKiroKernel.availableFirmwares = [entry("firmware", "S1.20", 512, true, false)]
            openPage()
            settle()
            oKiroKernel.oKiroStatus = data.status
            page.isLoading = false
            var flash = rowPart(0, "flashButton")
            verify(oKiro.tabTo(testCase, flash), "Tab reaches the install button")
            keyClick(Qt.Key_Space)
            var popup = oKiro.shownPopup(testCase)
            compare(popup.isCancelBtnVisible, data.question)
            harness.sendKey({ type: "press", key: Qt.Key_Space, text: " " })
            harness.sendKey({ type: "release", key: Qt.Key_Space, text: " " })
            if (data.question) {
                keyClick(Qt.Key_Return)
                wait(300)
                verify(oKiro.lastDialog === popup && popup.visible, "the question waits for a button")
                keyClick(Qt.Key_Escape)
            }
            tryCompare(oKiro, "lastDialog", null)
            compare(page.isLoading, false, "nothing was installed")
            // (The page makes its rows anew as the link changes.)
            tryVerify(function () { return oKiro.marks(rowPart(0, "flashButton")) }, 5000,
                      "the install button is marked")
        }

        // An install click by the link status at the moment.
        function test_installClick_data() {
            return [
                { tag: "offline", status: 0, dialog: "hint" },
                { tag: "online", status: 1, dialog: "question" },
                { tag: "boot loader", status: 2, dialog: "question" },
                { tag: "flashing", status: 4, dialog: "" }
            ]
        }
        function test_installClick(data) {
            oKiroKernel.availableFirmwares = [entry("firmware", "S1.20", 512, true, false)]
            openPage()
            settle()
            oKiroKernel.oKiroStatus = data.status
            page.isLoading = false
            oKiro.openerCalls = []
            mouseClick(rowPart(0, "flashButton"))
            var calls = oKiro.callsOf("createDialog")
            if (data.dialog === "") {
                compare(calls.length, 0)
                compare(page.isLoading, false)
                return
            }
            compare(calls.length, 1)
            var props = calls[0][0]
            compare(props.dialogTitle, "Внимание")
            if (data.dialog === "hint") {
                compare(props.dialogText, "Для установки обновления, подключитесь к устройству\nиспользуя WiFi")
                verify(props.isCancelBtnVisible !== true)
            } else {
                compare(props.dialogText, "На установку обновления может понадобится несколько минут.\n\n"
                        + "Во время установки не отключайте питание.\n\nВы уверены что хотите продолжить?")
                compare(props.isCancelBtnVisible, true)
            }
            // Cancelled or only told: nothing else.
            mouseClick(findChild(oKiro.lastDialog.contentItem, data.dialog === "hint" ? "okBtn" : "cancelBtn"))
            compare(page.isLoading, false)
        }

        // The program's data folder, found through a log stored there.
        function dataFolder() {
            var folder = harness.makeFolder("a log")
            verify(harness.writeFile(folder + "/finder.olog", new Uint8Array([1]).buffer))
            compare(oKiroKernel.importOlog(folder + "/finder.olog"), "")
            var stored = oKiroKernel.localLogsFilesList.filter(function (f) { return f.name === "finder.olog" })
            compare(stored.length, 1)
            dataFiles = dataFiles.concat([stored[0].apath])
            return stored[0].apath.slice(0, stored[0].apath.lastIndexOf("/"))
        }

        // An installation into the module whose boot loader falls silent
        // half way: the kernel's watchdog (run here at once) ends it, with
        // its progress, and the page takes the keys and clicks again.
        function test_installationIntoASilentModule_data() {
            return [{ tag: "by keyboard", keys: true }, { tag: "by mouse", keys: false }]
        }
        function test_installationIntoASilentModule(data) {
            var name = "pdmFirmware_S1.20_66_2024-05-01_" + oKiro.md5 + "_a.bin"
            var image = new Uint8Array(112 + 3 * 22528)
            for (var i = 0; i < image.length; ++i)
                image[i] = (i * 37 + 1) & 0xFF
            var path = dataFolder() + "/" + name
            verify(harness.writeFile(path, image.buffer))
            dataFiles = dataFiles.concat([path])
            device = harness.startDevice("pdmBootLoader", oKiroKernel)
            verify(device !== null)
            tryCompare(oKiroKernel, "oKiroStatus", 2, 10000)
            var listed = entry("pdmFirmware", "S1.20", 66, true, false)
            listed[6] = name
            oKiroKernel.availableFirmwares = [listed]
            openPage(OkiroEnums.Device_oZor12)
            tryCompare(part("workingModel"), "count", 1, 5000)
            tryCompare(page, "isLoading", false, 5000)

            // Half way (some of the image confirmed), the boot loader says
            // nothing more.
            var silence = function (work, progress) {
                if (work === OkiroEnums.FlashingWork && progress > 1 && progress < 100) {
                    device.setFault("Silent")
                    oKiroKernel.workProgress.disconnect(silence)
                }
            }
            oKiroKernel.workProgress.connect(silence)
            mouseClick(rowPart(0, "flashButton"))
            mouseClick(findChild(oKiro.lastDialog.contentItem, "okBtn"))
            compare(page.isLoading, true)
            tryVerify(function () { return page.loadingProgressValue > 1 }, 15000)
            compare(oKiroKernel.oKiroStatus, 4)
            var pageOf = page
            var closing = function () { return !pageOf.isLoading }
            for (var run = 0; run < 3 && oKiroKernel.oKiroStatus === 4; ++run)
                oKiroKernel.wifi_flashingTimeout()
            compare(oKiroKernel.oKiroStatus, 0)
            tryVerify(closing, 5000)
            compare(page.loadingProgressValue, 0)
            compare(page.followedWork, [])
            if (data.keys) {
                page.forceActiveFocus()
                keyClick(Qt.Key_Escape)
            } else {
                mouseClick(findChild(page, "backButton"))
            }
            tryVerify(function () { return keeper.stack === null }, 5000)
        }

        // The confirmed installation: busy only for an image in the data
        // folder, and not for good when no flashing begins.
        function test_installConfirmed_data() {
            return [
                { tag: "image in the data folder", downloaded: true, installed: false, busy: true },
                { tag: "installed, image not kept", downloaded: false, installed: true, busy: false }
            ]
        }
        function test_installConfirmed(data) {
            oKiroKernel.availableFirmwares = [entry("firmware", "S1.20", 512, data.downloaded, data.installed)]
            openPage()
            settle()
            oKiroKernel.oKiroStatus = 2
            page.messageText = "текст"
            mouseClick(rowPart(0, "flashButton"))
            mouseClick(findChild(oKiro.lastDialog.contentItem, "okBtn"))
            compare(page.messageText, "")
            compare(page.isLoading, data.busy)
            compare(page.loadingProgressValue, 0)
            var watchdog = part("flashStartTimer")
            compare(watchdog.running, data.busy)
            if (!data.busy)
                return
            // The file is not in the data folder here, so the kernel starts
            // nothing: the page's own watchdog ends the busy view.
            compare(watchdog.interval, 12000)
            watchdog.triggered()
            compare(page.isLoading, false)

            // A flashing that begins stops the watchdog: its progress, or
            // a change of the link.
            mouseClick(rowPart(0, "flashButton"))
            mouseClick(findChild(oKiro.lastDialog.contentItem, "okBtn"))
            verify(watchdog.running)
            // Another work's progress is not the flashing's.
            oKiroKernel.workProgress(OkiroEnums.LogExportWork, 1)
            verify(watchdog.running)
            oKiroKernel.workProgress(OkiroEnums.FlashingWork, 1)
            compare(watchdog.running, false)
            compare(page.isLoading, true)
            oKiroKernel.workProgress(OkiroEnums.FlashingWork, 100)
            mouseClick(rowPart(0, "flashButton"))
            mouseClick(findChild(oKiro.lastDialog.contentItem, "okBtn"))
            verify(watchdog.running)
            oKiroKernel.oKiroStatus = 4
            compare(watchdog.running, false)
        }

        // ---- the layout ----

        function test_band_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false, grab: "desktop" },
                { tag: "phone", width: 2340, height: 1080, mobile: true, grab: "phone" },
                { tag: "800 x 600 screen", width: 560, height: 303, mobile: false, grab: "560" },
                { tag: "960 x 600 screen", width: 672, height: 373, mobile: false, grab: "672" },
                { tag: "1280 x 800 screen", width: 900, height: 515, mobile: false, grab: "900" }
            ]
        }
        function test_band(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            oKiroKernel.availableFirmwares = [
                entry("firmware", "S1.00", 512, false, false),
                entry("pdmFirmware", "S0.60", 300, true, false),
                entry("firmware", "T1.25", 600, true, false),
                entry("firmware", "B1.20", 1100, true, true),
                entry("firmware", "S1.10", 1536, false, true)
            ]
            oKiroKernel.updatesHistory = "<h3>История изменений</h3><p><b>1.20</b>: новые экраны, "
                    + "исправлены предупреждения</p><p><b>1.10</b>: логи 50 Гц</p><p><b>1.00</b>: первый выпуск</p>"
            openPage(OkiroEnums.Device_oKiro7)
            settle()
            var band = part("topBand")
            if (data.mobile)
                fuzzyCompare(band.height, 0.45 * page.backgroundItem.height, 1)
            else if (data.width === 1280)
                compare(band.height, 210)
            compare(part("descriptionBox").height, 0.8 * band.height)
            compare(rowItem(0).height, AppStyle.basicRowHeight)
            compare(rowItem(0).width, page.width)
            // Title, size and buttons side by side on every row.
            for (var i = 0; i < rows().count; ++i) {
                var title = rowPart(i, "titleLabel")
                var size = rowPart(i, "sizeLabel")
                var buttons = rowPart(i, "buttonsRow")
                verify(title.x + title.width <= size.x, "row " + i)
                verify(size.x + size.width <= buttons.x, "row " + i)
                compare(title.truncated, false)
            }
            part("listOfUpdates").positionViewAtBeginning()
            wait(700)
            oKiro.saveGrab(testCase, "update-page-" + data.grab)
            // No text under the window's smallest size, the history of
            // changes neither.
            compare(oKiro.smallTexts(page), [], "under " + AppStyle.smallestTextSize + " px")
            verify(part("updateDescriptionLabel").font.pixelSize >= AppStyle.smallestTextSize,
                   part("updateDescriptionLabel").font.pixelSize + " px")
        }
    }
}
