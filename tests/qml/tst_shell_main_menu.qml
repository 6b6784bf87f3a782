import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The main menu as the window shows it: its buttons by the selected device,
// its spacing, and what each button does, with the fake dash or module on
// the other end of the kernel's link. Pages the menu opens are stand-ins.
HarnessWindow {
    id: oKiro

    readonly property var pageUrls: ({
        live: "qrc:/OKIRO/qml/pdmDialogs/PdmRealtimeDataDialog.qml",
        logs: "qrc:/OKIRO/qml/dialogs/LogsDialog.qml",
        brightness: "qrc:/OKIRO/qml/dialogs/lightPwmDialog.qml",
        settings: "qrc:/OKIRO/qml/Settings.qml"
    })

    Component {
        id: menuComponent
        MainMenu {}
    }

    TestCase {
        id: testCase
        name: "MainMenu"
        when: windowShown

        property var device: null
        readonly property var menu: oKiro.mainMenuLeft

        function initTestCase() {
            for (var key in oKiro.pageUrls)
                harness.redirect(oKiro.pageUrls[key], "qrc:/harness/qml/StandInPage.qml")
        }

        function init() {
            menu.visible = true
            oKiro.openerCalls = []
        }

        function cleanup() {
            if (device) {
                device.stop()
                device = null
                tryCompare(oKiro.oKiroKernel, "oKiroStatus", 0, 10000)
            }
            standInPages().forEach(function (page) { page.destroy() })
            wait(0)
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
            oKiro.setUp(1280, 800, false)
            tryVerify(function () { return oKiro.sizeApplied })
        }

        function standInPages() {
            var pages = []
            for (var i = 0; i < oKiro.children.length; ++i) {
                if (oKiro.children[i].objectName === "standInPage")
                    pages.push(oKiro.children[i])
            }
            return pages
        }

        // Starts the fake device and waits until the kernel is online with it.
        function connectDevice(role) {
            device = harness.startDevice(role, oKiro.oKiroKernel)
            verify(device !== null)
            tryCompare(oKiro.oKiroKernel, "oKiroStatus", 1, 10000)
        }

        function captions() {
            var rows = ["menuRow1", "menuRow2", "menuRow3", "menuRow4"]
            return rows.map(function (row) {
                var shown = Array.from(findChild(menu, row).children).filter(function (button) { return button.visible })
                compare(shown.length, 1, row)
                return shown[0].title
            })
        }

        function test_buttonsFollowTheSelectedDevice_data() {
            return [
                { tag: "dash", device: 0, captions: ["Режим ", "Логи", "Яркость", "Настройки\noKiro"] },
                { tag: "module", device: 4,
                  captions: ["Текущее\nсостояние ", "Загрузить\nнастройки", "Сохранить\nнастройки", "Настройки\nPDM"] }
            ]
        }
        function test_buttonsFollowTheSelectedDevice(data) {
            AppSettings.lastDeviceIdSelected = data.device
            compare(captions(), data.captions)
            compare(findChild(menu, "menuCaption").font.capitalization, Font.AllUppercase)
        }

        function test_switchingKeepsTheMenuAndTheModeTitle() {
            menu.listButton.title = "Режим 3"
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oZor12
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
            compare(oKiro.mainMenuLeft, menu)
            compare(captions()[0], "Режим 3")
            menu.listButton.title = "Режим "
        }

        function test_names() {
            compare(menu.objectName, "mainMenu")
            compare(menu.brightnessButton.objectName, "brightButton")
            compare(menu.color, Qt.color("#222222"))
        }

        function test_spacing_data() {
            return [
                { tag: "desktop at its smallest height", width: 1280, height: 753, mobile: false },
                { tag: "desktop, taller: the buttons stay together", width: 1280, height: 1000, mobile: false },
                { tag: "phone", width: 1920, height: 1080, mobile: true }
            ]
        }
        function test_spacing(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            var column = findChild(menu, "menuColumn")
            var w = menu.width
            var h = data.mobile ? data.height : oKiro.minimumHeight
            compare(column.topPadding, 20 * oKiro.scaleX)
            fuzzyCompare(column.spacing, (h - 4 * w - w / 4 - 2 * 20 * oKiro.scaleX) / 3, 1e-9)
            // The column is a quarter of a button shorter than that height,
            // centred in the menu (to the whole pixel). It is laid out when
            // the window next renders.
            tryVerify(function () { return Math.abs(column.height - (h - w / 4)) < 1e-6 }, 5000,
                      "column height " + column.height)
            fuzzyCompare(column.y, (data.height - column.height) / 2, 0.5)
            compare(findChild(menu, "menuRow1").height, w)
        }

        // Small screens: the buttons never overlap (a desktop window 560
        // wide on an 800 x 600 screen has barely room for the four), and
        // where there is room a caption keeps clear of the icon below it (a
        // 2340 x 1080 phone).
        function test_rowsKeepApart_data() {
            return [
                { tag: "desktop 560 wide", width: 560, height: 350, mobile: false, clear: false },
                { tag: "desktop 616 wide", width: 616, height: 385, mobile: false, clear: true },
                { tag: "phone 2340 x 1080", width: 2340, height: 1080, mobile: true, clear: true }
            ]
        }
        function test_rowsKeepApart(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            var w = menu.width
            var column = findChild(menu, "menuColumn")
            tryVerify(function () { return column.height >= 4 * w }, 5000)
            oKiro.saveGrab(this, "main-menu-" + data.width, menu)
            var rows = ["menuRow1", "menuRow2", "menuRow3", "menuRow4"].map(function (name) {
                return findChild(menu, name)
            })
            var shown = function (row) {
                return Array.from(row.children).filter(function (button) { return button.visible })[0]
            }
            for (var i = 0; i < 3; ++i) {
                var top = rows[i].mapToItem(menu, 0, 0).y
                var next = rows[i + 1].mapToItem(menu, 0, 0).y
                verify(next >= top + w - 1e-6, "row " + (i + 2) + " over row " + (i + 1))
                var caption = findChild(shown(rows[i]), "menuCaption")
                var captionBottom = caption.mapToItem(menu, 0, caption.height).y
                var iconTop = findChild(shown(rows[i + 1]), "menuIcon").mapToItem(menu, 0, 0).y
                verify(iconTop - captionBottom >= (data.clear ? w / 20 : 0),
                       "caption of row " + (i + 1) + " " + (iconTop - captionBottom) + " from the icon below")
            }
            // The buttons stay within the menu's height.
            verify(rows[0].mapToItem(menu, 0, 0).y >= 0)
            verify(rows[3].mapToItem(menu, 0, w).y <= menu.height + 1e-6)
        }

        function test_buttonLook() {
            var button = menu.brightnessButton
            var w = menu.width
            compare(button.width, w)
            compare(button.height, w)
            compare(findChild(button, "menuIcon").sourceSize.height, Math.floor(0.7 * w))
            compare(findChild(button, "menuCaption").font.pixelSize, Math.floor(w / 7))
            compare(menu.currentState.iconScale, 0.8)
            compare(menu.settingsButton.iconScale, 0.9)
            var face = findChild(button, "pressedFace")
            compare(face.color, Qt.color("transparent"))
            mousePress(button)
            compare(face.color, Qt.color("#2385b2"))
            mouseRelease(button)
            compare(face.color, Qt.color("transparent"))
            standInPages().forEach(function (page) { page.destroy() })
        }

        function test_pagesOpenUnderTheWindow_data() {
            return [
                { tag: "logs", device: 0, button: "logsButton", url: oKiro.pageUrls.logs },
                { tag: "brightness", device: 0, button: "brightButton", url: oKiro.pageUrls.brightness },
                { tag: "dash settings", device: 0, button: "settingsButton", url: oKiro.pageUrls.settings },
                { tag: "module settings", device: 4, button: "settingsButton", url: oKiro.pageUrls.settings }
            ]
        }
        function test_pagesOpenUnderTheWindow(data) {
            AppSettings.lastDeviceIdSelected = data.device
            mouseClick(findChild(menu, data.button))
            verify(harness.loadCount(data.url) >= 1)
            compare(standInPages().length, 1)
            compare(standInPages()[0].parent, oKiro)
            // Each click makes a new page.
            mouseClick(findChild(menu, data.button))
            compare(standInPages().length, 2)
        }

        function test_filesOfTheModule_data() {
            return [
                { tag: "load settings", button: "importButton", isImport: true },
                { tag: "save settings", button: "exportButton", isImport: false }
            ]
        }
        function test_filesOfTheModule(data) {
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oZor12
            mouseClick(findChild(menu, data.button))
            compare(oKiro.callsOf("showFileDialog"),
                    [[OkiroEnums.Device_oZor12, OkiroEnums.Settings_FileType, data.isImport, ""]])
            compare(standInPages().length, 0)
        }

        // ---- with the fake device ----

        function test_liveStateOnlineAsksTheModule() {
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oZor12
            connectDevice("pdm")
            compare(device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.PdmStartRealTimeDataLoop), 0)
            mouseClick(menu.currentState)
            verify(harness.loadCount(oKiro.pageUrls.live) >= 1)
            compare(standInPages().length, 1)
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.PdmStartRealTimeDataLoop, 1) === 1
            }, 5000)
            var sent = device.received.filter(function (message) {
                return message.type === OkiroEnums.PdmStartRealTimeDataLoop })
            compare(sent.length, 1)
            compare(sent[0].action, 1)
            compare(sent[0].parameter, 1)
            verify(sent[0].headerOk)
        }

        function test_liveStateOfflineOpensThePageOnly() {
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oZor12
            compare(oKiro.oKiroKernel.oKiroStatus, 0)
            mouseClick(menu.currentState)
            compare(standInPages().length, 1)
            // The module comes: nothing was left waiting for it.
            connectDevice("pdm")
            wait(1000)
            compare(device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.PdmStartRealTimeDataLoop), 0)
        }

        // The module is chosen while the dash is on the link: the live state
        // is not asked of the dash, whose own requests still reach it.
        function test_liveStateWithTheDashOnlineAsksNothing() {
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
            connectDevice("dash")
            verify(oKiro.settleLink(testCase, device))
            oKiro.changeCurrentDeviceInterface(OkiroEnums.Device_oZor12)
            compare(oKiro.oKiroKernel.deviceId, OkiroEnums.Device_oZor12)
            device.clearReceived()
            mouseClick(menu.currentState)
            compare(standInPages().length, 1)
            oKiro.oKiroKernel.changeSkinMode()
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.ChangeScreen) === 1
            }, 5000)
            compare(device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.PdmStartRealTimeDataLoop), 0)
            compare(oKiro.oKiroKernel.oKiroStatus, 1)
        }

        function test_modeButtonSwitchesTheDashToTheNextMode() {
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
            connectDevice("dash")
            var kernel = oKiro.oKiroKernel
            var count = DevSettings.dash.commonSettings.skinsSettings[kernel.curSkinNum][OkiroEnums.ModesCount]
            var expected = kernel.curSkinMode < count - 1 ? kernel.curSkinMode + 1 : 0
            var modes = []
            var onMode = function (mode) { modes.push(mode) }
            kernel.skinModeChanged.connect(onMode)
            mouseClick(menu.listButton)
            kernel.skinModeChanged.disconnect(onMode)
            compare(modes, [expected])
            compare(kernel.curSkinMode, expected)
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.ChangeScreen, expected) === 1
            }, 5000)
            compare(standInPages().length, 0)
        }

        // ---- the privacy item ----

        function test_privacyCountRisesWithEveryMenu() {
            var before = AppSettings.android_privacy_cnt
            var another = createTemporaryObject(menuComponent, oKiro, { visible: false })
            compare(AppSettings.android_privacy_cnt, before + 1)
            // Shown on Android only.
            verify(!findChild(another, "privacy").visible)
            compare(findChild(another, "privacy").height, 25 * oKiro.scaleX)
        }
    }
}
