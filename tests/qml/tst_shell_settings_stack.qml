import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The settings page stack as the main menu opens it: its first page by the
// selected device, the 28 pages it pushes by name with what each is given,
// whose names reach which objects, and going back by the frame and by the
// phone's Back key until the stack is gone and the menu is usable again.
HarnessWindow {
    id: oKiro

    readonly property string probeUrl: "qrc:/harness/qml/StackProbePage.qml"
    readonly property string readerUrl: "qrc:/harness/qml/NameScopeReader.qml"
    readonly property string warningUrl: "qrc:/OKIRO/qml/dialogs/WarningDialog.qml"

    TestCase {
        id: testCase
        name: "SettingsStack"
        when: windowShown

        readonly property var menu: oKiro.mainMenuLeft

        function init() {
            menu.visible = true
            oKiro.openerCalls = []
        }

        function cleanup() {
            stacks().forEach(function (stack) { stack.destroy() })
            wait(0)
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
            oKiro.isPdmSettingsOnScreen = false
            // Names a test gave the module's outputs and functions.
            DevSettings.pdm.reloadFromStruct()
            oKiro.setUp(1280, 800, false)
            tryVerify(function () { return oKiro.sizeApplied })
        }

        // The stacks under the window.
        function stacks() {
            var found = []
            for (var i = 0; i < oKiro.children.length; ++i) {
                if (oKiro.children[i].objectName === "settingsStackView")
                    found.push(oKiro.children[i])
            }
            return found
        }

        // The stack, opened by the menu's settings button, once its first
        // page has come in.
        function openSettings(device) {
            AppSettings.lastDeviceIdSelected = device
            mouseClick(menu.settingsButton)
            compare(stacks().length, 1)
            var stack = stacks()[0]
            tryCompare(stack, "busy", false)
            return stack
        }

        // A page that looks around, pushed as the stack's own pages are made.
        function pushProbe(stack) {
            var probe = stack.push(oKiro.probeUrl)
            verify(probe !== null)
            tryCompare(stack, "busy", false)
            return probe
        }

        function titleOf(page) {
            return page.dialogTitle.text
        }

        // ---- the first page ----

        function test_opensOnTheSelectedDevicesPage_data() {
            return [
                { tag: "dash", device: 0, title: "меню настроек", pdmFlag: false },
                { tag: "module", device: 4, title: "Настройки PDM", pdmFlag: true }
            ]
        }
        function test_opensOnTheSelectedDevicesPage(data) {
            oKiro.isPdmSettingsOnScreen = !data.pdmFlag
            var stack = openSettings(data.device)
            compare(stack.parent, oKiro)
            compare(stack.width, oKiro.width)
            compare(stack.height, oKiro.height)
            compare(stack.depth, 1)
            compare(titleOf(stack.currentItem), data.title)
            compare(stack.currentItem.fullScreen, true)
            compare(stack.currentItem.isModal, false)
            compare(oKiro.isPdmSettingsOnScreen, data.pdmFlag)
            verify(stack.activeFocus)
        }

        // ---- the pages' documents, loaded in the background ----

        // Once the menu has drawn its first frame, the documents of the
        // selected device's pages load one after the other, and every one
        // of them loads (a name that points nowhere would fail here); the
        // other device's pages are left alone.
        function test_pageDocumentsLoadOnceTheMenuShows_data() {
            return [
                { tag: "dash", device: 0, own: "canOutputMessagesDialog", other: "pdmOutputsList" },
                { tag: "module", device: 4, own: "pdmOutputsList", other: "customAnalogSensors" }
            ]
        }
        function test_pageDocumentsLoadOnceTheMenuShows(data) {
            AppSettings.lastDeviceIdSelected = data.device
            mouseClick(menu.settingsButton)
            var stack = stacks()[0]
            var warmUp = stack.documentWarmUp
            compare(stack.currentItem.firstFrameShown, false)
            compare(warmUp.components.length, 0)

            tryVerify(function () { return stack.currentItem.firstFrameShown })
            tryVerify(function () { return warmUp.done }, 20000)
            verify(warmUp.urls.indexOf(stack[data.own]) >= 0)
            compare(warmUp.urls.indexOf(stack[data.other]), -1)
            compare(warmUp.components.length, warmUp.urls.length)
            warmUp.components.forEach(function (component, i) {
                compare(component.status, Component.Ready, warmUp.urls[i] + ": " + component.errorString())
            })
        }

        // ---- the pages by name ----

        // Each name pushes its page type, with the properties its pushers
        // give; every page is a full-screen page of the stack.
        function test_pagesByName_data() {
            var pdm = DevSettings.pdm
            var dash = DevSettings.dash
            return [
                { tag: "mainSettings", title: "меню настроек" },
                { tag: "listOfSensorsByInputSource", props: { setWarnings: true },
                  title: "Активируйте и настройте предупреждения по желаемым показателям" },
                { tag: "listOfSensorsByInputSource ECU", name: "listOfSensorsByInputSource", props: { setEcu: true },
                  title: "Выберите какие данные получать с ECU" },
                { tag: "moduleDigitalInputsDialog", title: "Настройка кнопок и других логических входов" },
                { tag: "outputPortConfig", title: "Здесь можно управлять настройками выходов" },
                { tag: "customAnalogSensors", title: "Здесь можно добавить свои датчики" },
                { tag: "userCustomSensorDialog", title: "добавить свои показатели и настроить их" },
                { tag: "wifiDialog", title: "Здесь можно изменить настройки Wifi",
                  check: { parentDevice: OkiroEnums.Device_oKiro7 } },
                { tag: "wifiDialog module", name: "wifiDialog", props: { parentDevice: OkiroEnums.Device_oZor12 },
                  title: "Здесь можно изменить настройки Wifi" },
                { tag: "updates", props: { parentDevice: OkiroEnums.Device_oKiro7 },
                  title: "Загружайте и устанавливайте обновления" },
                { tag: "gpsModuleSettings", title: "Настройки GPS модуля" },
                { tag: "allSensorsConfigDialog", title: "Настройка данных, для всех активных показателей" },
                { tag: "lampsConfigDialog", title: "Настройка лампочек" },
                { tag: "gearDigitalInputsDialog", title: "Настройка передач" },
                { tag: "pdmSettings", title: "Настройки PDM" },
                { tag: "pdmInputsSettings", title: "Настройка физических входов PDM" },
                { tag: "pdmOutputsList", title: "Список выходов PDM" },
                { tag: "pdmOutputSettingsDialog", props: { currOutput: 2 },
                  title: "Настройка выхода #3 " + pdm.outputs[2].outputName },
                { tag: "pdmRealtimeView", title: "Текущее состояние PDM" },
                { tag: "keypadSettinsDialog", title: "Настройки клавиатур и кейпадов",
                  check: { parentDev: OkiroEnums.Device_oZor12 } },
                { tag: "keypadSettinsDialog dash", name: "keypadSettinsDialog",
                  props: { parentDev: OkiroEnums.Device_oKiro7 }, title: "Настройки клавиатур и кейпадов" },
                { tag: "keypadTicInputsDialog", props: { keypadIndex: 1 },
                  title: "Настройка дополнительных входов кейпад" },
                { tag: "keypadButtonsSettingsDialog",
                  props: { keypads: dash.extra.keypads, keypadIndex: 2, isDash: true, isCanControlLeds: false },
                  title: "Кнопки, здесь можно здать условия работы ламп" },
                { tag: "keypadButtonsSettingsDialog defaults", name: "keypadButtonsSettingsDialog",
                  title: "Кнопки, здесь можно здать условия работы ламп",
                  check: { keypads: pdm.keypads, keypadIndex: 0, isDash: false, isCanControlLeds: true } },
                { tag: "globalFunctionsAndCountersDialog", title: "Настройка счетчиков и глобальных функций" },
                { tag: "globalFunctionDialog", props: { parentFuncId: 5 },
                  title: "Настройка функции '" + pdm.functions[5].functionName + "'" },
                { tag: "canInputMessagesDialog", props: { parentDev: OkiroEnums.Device_oKiro7 },
                  title: "Настройка входных Can пакетов" },
                { tag: "canDigitalInputsDialog", props: { parentDev: OkiroEnums.Device_oZor12 },
                  title: "Настройка цифровых Can входов" },
                { tag: "canAnalogInputsDialog", props: { parentDev: OkiroEnums.Device_oZor12 },
                  title: "Настройка приема данных кан" },
                { tag: "canOutputMessagesDialog", props: { parentDev: OkiroEnums.Device_oKiro7 },
                  title: "Настройка передачи Can пакетов" },
                { tag: "canOutputDataDialog",
                  props: { parentMessage: 3, parentDev: OkiroEnums.Device_oKiro7 },
                  title: "Настройка передачи данных по Can", check: { customCanSettings: dash.extra.customCan } },
                { tag: "canOutputDataDialog module", name: "canOutputDataDialog",
                  title: "Настройка передачи данных по Can", check: { customCanSettings: pdm.customCan } },
                { tag: "actionsConfigDialog", title: "Настройка действий" }
            ]
        }
        function test_pagesByName(data) {
            var stack = openSettings(OkiroEnums.Device_oKiro7)
            var probe = pushProbe(stack)
            var page = probe.pushPage(data.name || data.tag, data.props)
            verify(page !== null)
            tryCompare(stack, "busy", false)
            compare(stack.currentItem, page)
            compare(stack.depth, 3)
            compare(titleOf(page), data.title)
            compare(page.fullScreen, true)
            compare(page.isModal, false)
            var expected = Object.assign({}, data.props || {}, data.check || {})
            for (var key in expected)
                compare(page[key], expected[key], key)
        }

        // Names read from a settings image (a device's or a file's) stand in
        // the header as they are: markup in them is text, not formatting.
        function test_namesInTitlesAreText_data() {
            return [
                { tag: "output", name: "pdmOutputSettingsDialog", props: { currOutput: 2 },
                  rename: function (name) { DevSettings.pdm.outputs[2].outputName = name },
                  title: "Настройка выхода #3 <b>Fan</b>" },
                { tag: "function", name: "globalFunctionDialog", props: { parentFuncId: 5 },
                  rename: function (name) { DevSettings.pdm.functions[5].functionName = name },
                  title: "Настройка функции '<b>Fan</b>'" }
            ]
        }
        function test_namesInTitlesAreText(data) {
            data.rename("<b>Fan</b>")
            var stack = openSettings(OkiroEnums.Device_oKiro7)
            var page = pushProbe(stack).pushPage(data.name, data.props)
            tryCompare(stack, "busy", false)
            var header = findChild(page, "headerTitleText")
            compare(header.text, data.title)
            // Drawn as typed: as wide as the whole text, tags included.
            metrics.font = header.font
            metrics.text = data.title
            verify(Math.abs(header.implicitWidth - metrics.advanceWidth) <= 2,
                   header.implicitWidth + " drawn for " + metrics.advanceWidth)
        }
        TextMetrics { id: metrics }

        // The stack's name and its 28 page names reach its pages and what a
        // page makes itself, never what the window opens.
        function test_namesReachPagesAndWhatTheyMake() {
            var stack = openSettings(OkiroEnums.Device_oZor12)
            var probe = pushProbe(stack)
            verify(probe.seesStack)
            var components = probe.pageComponents()
            var missing = Object.keys(components).filter(function (name) { return components[name] === null })
            compare(missing, [])
            compare(Object.keys(components).length, 28)

            var own = probe.createOwn(oKiro.readerUrl)
            verify(own.seesStack)
            verify(own.seesPages)
            var opened = probe.createThroughWindow(oKiro.readerUrl)
            verify(!opened.seesStack)
            verify(!opened.seesPages)
            compare(oKiro.callsOf("openDialog").length, 1)

            // So a warning dialog made by a page leaves the apply to the
            // stack's menu pages: its save only flags the change. One the
            // window opens applies its save itself (and here puts the
            // switch back).
            var sensor = DevSettings.dash.sensors[3]
            var before = sensor.isWarningEnable
            DevSettings.dash.hasChanges = false
            var ownWarning = probe.createOwn(oKiro.warningUrl, { currIndex: 3 })
            compare(ownWarning.parent, probe)
            tryCompare(ownWarning, "opacity", 1)
            mouseClick(findChild(ownWarning, "warningEnableCheckBox"))
            mouseClick(ownWarning.saveButton)
            compare(sensor.isWarningEnable, !before)
            compare(DevSettings.dash.sensorsHasChanges, true)
            var windowWarning = probe.createThroughWindow(oKiro.warningUrl, { currIndex: 3 })
            compare(windowWarning.parent, oKiro)
            tryCompare(windowWarning, "opacity", 1)
            mouseClick(findChild(windowWarning, "warningEnableCheckBox"))
            mouseClick(windowWarning.saveButton)
            compare(sensor.isWarningEnable, before)
            compare(DevSettings.dash.hasChanges, false)
            for (var item of [own, opened])
                item.destroy()
        }

        // ---- going back ----

        // Back pops one page at a time, the stack keeping the focus; the
        // module's page raises its flag again when it is back on top; Back on
        // the last page takes the stack away and the menu takes clicks again.
        function test_backThroughTheStack() {
            var stack = openSettings(OkiroEnums.Device_oZor12)
            var first = stack.currentItem
            var probe = pushProbe(stack)
            probe.pushPage("pdmOutputsList")
            tryCompare(stack, "busy", false)
            compare(stack.depth, 3)
            // The live view, for one, lowers the flag while it is on top.
            oKiro.isPdmSettingsOnScreen = false

            // Covered by the stack, the menu takes no click.
            mouseClick(menu.importButton)
            compare(oKiro.callsOf("showFileDialog").length, 0)

            keyClick(Qt.Key_Back)
            tryCompare(stack, "depth", 2)
            compare(stack.currentItem, probe)
            verify(stack.activeFocus)
            compare(oKiro.isPdmSettingsOnScreen, false)

            keyClick(Qt.Key_Back)
            tryCompare(stack, "depth", 1)
            compare(stack.currentItem, first)
            verify(stack.activeFocus)
            tryCompare(oKiro, "isPdmSettingsOnScreen", true)

            keyClick(Qt.Key_Back)
            tryVerify(function () { return stacks().length === 0 })
            compare(oKiro.isPdmSettingsOnScreen, false)
            mouseClick(menu.importButton)
            compare(oKiro.callsOf("showFileDialog"),
                    [[OkiroEnums.Device_oZor12, OkiroEnums.Settings_FileType, true, ""]])
        }

        // A key the busy page lets through reaches the stack: Back pops at
        // once (or removes the stack at depth 1); Escape is the pages' alone.
        function test_keysThePageLetsThrough() {
            var stack = openSettings(OkiroEnums.Device_oKiro7)
            var probe = pushProbe(stack)
            var top = probe.pushPage("gpsModuleSettings")
            tryCompare(stack, "busy", false)
            top.isLoading = true

            keyClick(Qt.Key_Escape)
            compare(stack.depth, 3)
            keyClick(Qt.Key_Back)
            compare(stack.depth, 2)
            tryCompare(stack, "busy", false)
            verify(stack.activeFocus)

            probe.isLoading = true
            keyClick(Qt.Key_Back)
            tryCompare(stack, "busy", false)
            compare(stack.depth, 1)
            stack.currentItem.isLoading = true
            keyClick(Qt.Key_Back)
            tryVerify(function () { return stacks().length === 0 })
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
            var stack = openSettings(OkiroEnums.Device_oZor12)
            var page = stack.push(oKiro.probeUrl).pushPage("pdmOutputSettingsDialog", { currOutput: 0 })
            tryCompare(stack, "busy", false)
            tryCompare(page, "opacity", 1)
            oKiro.saveGrab(testCase, "settings-stack-page-" + data.tag)
        }
    }
}
