import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The dash settings menu on a settings stack stand-in whose other pages
// keep the name and properties they were pushed with: its rows, what a
// click on each opens, the badges, the apply button, the question when it
// is left with unapplied edits, and its rebuild when new settings arrive.
// With the fake dash: what an apply from the menu sends.
HarnessWindow {
    id: oKiro

    readonly property string stackUrl: "qrc:/harness/qml/MenuStackHost.qml"

    // Holds the stack the way its opener would: null once it destroyed
    // itself with its last page.
    QtObject {
        id: keeper
        property QtObject stack: null
    }

    SignalSpy { id: spy }

    TestCase {
        id: testCase
        name: "SettingsMenu"
        when: windowShown

        property var menu: null
        property var view: null

        function init() {
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
            oKiro.openerCalls = []
            openMenu()
        }

        function cleanup() {
            closePopups()
            if (keeper.stack)
                keeper.stack.destroy()
            DevSettings.dash.reloadFromStruct()
            spy.clear()
            spy.target = null
            wait(0)
        }

        function openMenu() {
            var component = Qt.createComponent(oKiro.stackUrl)
            compare(component.status, Component.Ready, component.errorString())
            keeper.stack = component.createObject(oKiro)
            verify(keeper.stack !== null)
            tryCompare(keeper.stack, "busy", false)
            menu = keeper.stack.currentItem
            compare(menu.objectName, "mainSettings")
            view = findChild(menu, "mainSettingListView")
            verify(view !== null)
            // The rows out of view are built after the menu's first frame,
            // in the background, and kept from then on.
            tryVerify(function () { return view.itemAtIndex(view.count - 1) !== null })
        }

        // The message pop-ups still open, of those the window made.
        function popups() {
            return oKiro.lastDialog ? [oKiro.lastDialog] : []
        }
        function closePopups() {
            if (oKiro.lastDialog)
                oKiro.lastDialog.destroy()
        }
        function popupPart(popup, name) {
            return findChild(popup.background, name) || findChild(popup.contentItem, name)
        }

        function indexOfRow(idd) {
            var model = menu.settingsModel
            for (var i = 0; i < model.count; ++i) {
                if (model.get(i).idd === idd)
                    return i
            }
            return -1
        }

        // The row of `idd`, scrolled into view.
        function rowOf(idd) {
            var index = indexOfRow(idd)
            verify(index >= 0, "row " + idd)
            view.positionViewAtIndex(index, ListView.Contain)
            var row = view.itemAtIndex(index)
            verify(row !== null)
            return row
        }

        function clickRow(idd) {
            var row = rowOf(idd)
            mouseClick(row.rowMouseArea, 10 * AppStyle.pixelScale, row.height / 2)
            tryCompare(keeper.stack, "busy", false)
            return row
        }

        // The page the last push put on top, after the menu.
        function pushedPage() {
            compare(keeper.stack.depth, 2)
            return keeper.stack.currentItem
        }

        function backToMenu() {
            keeper.stack.pop()
            tryCompare(keeper.stack, "busy", false)
            compare(keeper.stack.currentItem, menu)
        }

        // Raises an edit of the common settings, as a page would.
        function editCommonSettings() {
            var common = DevSettings.dash.commonSettings
            common.egt2canSensorsCount = (common.egt2canSensorsCount + 1) % 9
            DevSettings.dash.commonSettingsHasChanges = true
            verify(DevSettings.dash.hasChanges)
            return common.egt2canSensorsCount
        }

        // ---- rows ----

        function test_rows() {
            var S = OkiroEnums
            var expected = [
                ["Язык", "settings/lang.svg", S.Settings_Language],
                ["Предупреждения", "settings/alert.svg", S.Settings_Warnings],
                ["Настройка данных всех показателей", "settings/custom.svg", S.Settings_SensorsInputConfig],
                ["Настройка значков индикаторов(лампы)", "settings/custom.svg", S.Settings_LampsConfig],
                ["Кейпад", "keypad.svg", S.Settings_Keypad],
                ["Связь с Ecu, CAN 1 или RS232", "settings/ecu.svg", S.Settings_Ecu],
                ["Can 1 Скорость", "canbus.svg", S.Settings_CanBus],
                ["Can 1 прием ->", "canbus.svg", S.Settings_CanInput],
                ["Can 1 передача", "canbus.svg", S.Settings_CanBus_Transmit],
                ["Встроенные функции и действия", "settings/button.svg", S.Settings_oKiroActions],
                ["Выходы для вентиляторов и прочего", "settings/fans.svg", S.Settings_Outputs],
                ["Пользовательские датчики", "settings/analog.svg", S.Settings_UserSensors],
                ["Пользовательские показатели", "settings/custom.svg", S.Settings_UserGauges],
                ["WIFI", "settings/wifi.svg", S.Settings_Wifi],
                ["Обновление прошивки oKiro", "settings/cloud.svg", S.Settings_Updates],
                ["Модуль расширения логических входов", "settings/button.svg", S.Settings_ModuleDigitalInputs],
                ["Модуль GPS, CAN 2", "settings/gps.svg", S.Settings_ModuleGPS],
                ["Модуль EGT -> CAN 1 или CAN 2", "EGT.svg", S.Settings_ModuleEGT],
                ["Сбросить настройки oKiro", "settings48.svg", S.Settings_RESET],
                ["Загрузить настройки oKiro из файла", "import.svg", S.Settings_ImportFile],
                ["Сохранить настройки oKiro в файл", "export.svg", S.Settings_ExportFile],
                ["Логотип, заставка", "settings48.svg", S.Settings_Logo]
            ]
            var model = menu.settingsModel
            compare(model.count, expected.length)
            for (var i = 0; i < expected.length; ++i) {
                compare(model.get(i).title, expected[i][0])
                compare(model.get(i).imgSrc, "qrc:/OKIRO/images/icons/" + expected[i][1])
                compare(model.get(i).idd, expected[i][2])
                compare(rowOf(expected[i][2]).itemTitle.text, expected[i][0])
            }
            compare(indexOfRow(S.Settings_AnalogInputs), -1)
            compare(indexOfRow(S.Settings_DigitalInputs), -1)
            compare(indexOfRow(S.Settings_PDM), -1)
            compare(menu.dialogTitle.text, "меню настроек")
            compare(menu.headerIcon, "qrc:/OKIRO/images/icons/settings/settings_white.svg")
        }

        // Which parts each row shows.
        function test_rowParts() {
            var S = OkiroEnums
            var noArrow = [S.Settings_Language, S.Settings_CanBus, S.Settings_ModuleEGT, S.Settings_RESET,
                           S.Settings_Logo]
            var combo = [S.Settings_Language, S.Settings_Ecu, S.Settings_CanBus, S.Settings_ModuleEGT]
            var buttons = [S.Settings_CanInput, S.Settings_Logo]
            for (var i = 0; i < menu.settingsModel.count; ++i) {
                var idd = menu.settingsModel.get(i).idd
                var row = rowOf(idd)
                var tag = " on row " + idd
                if (idd !== S.Settings_Ecu && idd !== S.Settings_ModuleGPS)
                    compare(row.listIcon.visible, noArrow.indexOf(idd) < 0, "arrow" + tag)
                // A row makes only its own combo or switch.
                compare(row.itemCombo !== null, combo.indexOf(idd) >= 0, "combo" + tag)
                compare(row.itemCheckBox !== null, idd === S.Settings_ModuleGPS, "switch" + tag)
                if (row.itemCombo !== null)
                    verify(row.itemCombo.visible, "combo shown" + tag)
                if (row.itemCheckBox !== null)
                    verify(row.itemCheckBox.visible, "switch shown" + tag)
                compare(row.extraButtonsRow.visible, buttons.indexOf(idd) >= 0, "buttons" + tag)
                // A combo is enabled once it holds its value.
                if (row.itemCombo !== null)
                    verify(row.itemCombo.enabled, "combo enabled" + tag)
                compare(row.height, 0.9 * AppStyle.basicRowHeight)
            }
            // Building the rows writes nothing.
            compare(DevSettings.dash.hasChanges, false)
        }

        // ---- pushes ----

        function test_push_data() {
            var S = OkiroEnums
            var dash = S.Device_oKiro7
            return [
                { tag: "warnings", idd: S.Settings_Warnings, page: "listOfSensorsByInputSource",
                  props: { setWarnings: true, setEcu: undefined } },
                { tag: "all sensors", idd: S.Settings_SensorsInputConfig, page: "allSensorsConfigDialog", props: {} },
                { tag: "lamps", idd: S.Settings_LampsConfig, page: "lampsConfigDialog", props: {} },
                { tag: "keypad", idd: S.Settings_Keypad, page: "keypadSettinsDialog", props: { parentDev: dash } },
                { tag: "can transmit", idd: S.Settings_CanBus_Transmit, page: "canOutputMessagesDialog",
                  props: { parentDev: dash } },
                { tag: "actions", idd: S.Settings_oKiroActions, page: "actionsConfigDialog", props: {} },
                { tag: "outputs", idd: S.Settings_Outputs, page: "outputPortConfig", props: {} },
                { tag: "user sensors", idd: S.Settings_UserSensors, page: "customAnalogSensors", props: {} },
                { tag: "user gauges", idd: S.Settings_UserGauges, page: "userCustomSensorDialog", props: {} },
                { tag: "wifi", idd: S.Settings_Wifi, page: "wifiDialog", props: { parentDevice: undefined } },
                { tag: "input module", idd: S.Settings_ModuleDigitalInputs, page: "moduleDigitalInputsDialog",
                  props: {} }
            ]
        }
        function test_push(data) {
            clickRow(data.idd)
            var page = pushedPage()
            compare(page.pageName, data.page)
            for (var key in data.props)
                compare(page[key], data.props[key], key)
            // Nothing else was passed.
            var passed = ["setWarnings", "setEcu", "parentDev", "parentDevice"].filter(function (key) {
                return page[key] !== undefined
            })
            compare(passed.length, Object.keys(data.props).filter(function (key) {
                return data.props[key] !== undefined
            }).length)
            backToMenu()
        }

        function test_firmwareRowPushesTheFirmwarePage() {
            clickRow(OkiroEnums.Settings_Updates)
            var page = pushedPage()
            compare(page.objectName, "updatesDialog")
            compare(page.parentDevice, OkiroEnums.Device_oKiro7)
            tryCompare(page, "isLoading", false, 5000)
            backToMenu()
        }

        // The program's own stack opens on this menu for the dash; its
        // firmware row pushes the firmware page, whose back button returns
        // to the menu, and the menu's back takes the stack away.
        function test_onTheProgramsStack() {
            keeper.stack.destroy()
            wait(0)
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
            var component = Qt.createComponent("qrc:/OKIRO/qml/Settings.qml")
            compare(component.status, Component.Ready, component.errorString())
            keeper.stack = component.createObject(oKiro)
            verify(keeper.stack !== null)
            tryCompare(keeper.stack, "busy", false)
            menu = keeper.stack.currentItem
            compare(menu.objectName, "basicSettingsDialog")
            view = findChild(menu, "mainSettingListView")
            compare(menu.settingsModel.count, 22)
            tryVerify(function () { return view.itemAtIndex(view.count - 1) !== null })

            clickRow(OkiroEnums.Settings_Updates)
            var page = pushedPage()
            compare(page.objectName, "updatesDialog")
            compare(page.parentDevice, OkiroEnums.Device_oKiro7)
            tryCompare(page, "isLoading", false, 5000)
            mouseClick(findChild(page, "backButton"))
            tryCompare(keeper.stack, "depth", 1, 5000)
            tryCompare(keeper.stack, "busy", false)
            compare(keeper.stack.currentItem, menu)

            mouseClick(findChild(menu, "backButton"))
            tryVerify(function () { return keeper.stack === null }, 5000)
        }

        function test_canInputButtons_data() {
            return [
                { tag: "filters", button: "canPageButton0", page: "canInputMessagesDialog",
                  text: "  Фильтры", arrow: true },
                { tag: "digital inputs", button: "canPageButton1", page: "canDigitalInputsDialog",
                  text: "  Цифровые\n  входы(биты)", arrow: false }
            ]
        }
        function test_canInputButtons(data) {
            var row = rowOf(OkiroEnums.Settings_CanInput)
            var button = findChild(row, data.button)
            verify(button !== null)
            compare(button.text, data.text)
            compare(button.listRightIcon !== "", data.arrow)
            mouseClick(button)
            tryCompare(keeper.stack, "busy", false)
            var page = pushedPage()
            compare(page.pageName, data.page)
            compare(page.parentDev, OkiroEnums.Device_oKiro7)
            backToMenu()
        }

        // Rows whose click opens nothing, and a press beside a combo.
        function test_inertClicks_data() {
            var S = OkiroEnums
            return [
                { tag: "language", idd: S.Settings_Language },
                { tag: "can speed", idd: S.Settings_CanBus },
                { tag: "can receive caption", idd: S.Settings_CanInput, onCaption: true },
                { tag: "egt", idd: S.Settings_ModuleEGT },
                { tag: "logo caption", idd: S.Settings_Logo, onCaption: true },
                { tag: "beside the language combo", idd: S.Settings_Language, besideCombo: true },
                { tag: "beside the ecu combo", idd: S.Settings_Ecu, besideCombo: true }
            ]
        }
        function test_inertClicks(data) {
            var row = rowOf(data.idd)
            if (data.onCaption) {
                mouseClick(row.itemTitle)
            } else if (data.besideCombo) {
                verify(row.itemCombo.visible)
                // Within the 20 px guard, on both sides.
                var guard = 10 * AppStyle.pixelScale
                mouseClick(row, row.itemCombo.x - guard, row.height / 2)
                mouseClick(row, row.itemCombo.x + row.itemCombo.width + guard, row.height / 2)
                compare(row.rowMouseArea.width, row.itemCombo.x - 20 * AppStyle.pixelScale)
            } else {
                mouseClick(row.rowMouseArea, 10, row.height / 2)
            }
            wait(50)
            compare(keeper.stack.depth, 1)
            compare(DevSettings.dash.hasChanges, false)
        }

        // The ECU row opens the ECU data list only while an ECU is chosen;
        // the GPS row its page only while the module is on.
        function test_conditionalRows_data() {
            var S = OkiroEnums
            return [
                { tag: "no ecu", idd: S.Settings_Ecu, on: false, page: "" },
                { tag: "ecu chosen", idd: S.Settings_Ecu, on: true, page: "listOfSensorsByInputSource" },
                { tag: "ecu chosen, its arrow", idd: S.Settings_Ecu, on: true, onArrow: true,
                  page: "listOfSensorsByInputSource" },
                { tag: "gps module off", idd: S.Settings_ModuleGPS, on: false, page: "" },
                { tag: "gps module on", idd: S.Settings_ModuleGPS, on: true, page: "gpsModuleSettings" }
            ]
        }
        function test_conditionalRows(data) {
            var S = OkiroEnums
            var dash = DevSettings.dash
            if (data.idd === S.Settings_Ecu) {
                dash.commonSettings.currEcuProtocol = data.on ? 3 : 0
            } else {
                var sources = data.on ? S.InputSourceGpsModule : S.InputSourceNo
                dash.sensors[S.GPS_Speed_index].inputDataSource = sources
                dash.sensors[S.GSensorX_index].inputDataSource = sources
                dash.sensors[S.GSensorY_index].inputDataSource = sources
            }
            menu.reloadAll()
            var row = rowOf(data.idd)
            compare(row.listIcon.scale, data.on ? 1 : 0)
            if (data.idd === S.Settings_ModuleGPS)
                compare(row.itemCheckBox.checked, data.on)
            else
                compare(row.itemCombo.currentIndex, data.on ? 3 : 0)
            if (data.onArrow)
                mouseClick(row.listIcon)
            else
                mouseClick(row.rowMouseArea, 10, row.height / 2)
            tryCompare(keeper.stack, "busy", false)
            if (data.page === "") {
                compare(keeper.stack.depth, 1)
                return
            }
            var page = pushedPage()
            compare(page.pageName, data.page)
            if (data.idd === S.Settings_Ecu) {
                compare(page.setEcu, true)
                compare(page.setWarnings, undefined)
            }
            backToMenu()
        }

        // ---- badges ----

        function test_badges() {
            var S = OkiroEnums
            AppSettings.okiro_keypad_new_cnt = 0
            AppSettings.okiro_actions_new_cnt = 3
            menu.reloadAll()
            verify(rowOf(S.Settings_Keypad).newIcon.visible)
            verify(rowOf(S.Settings_oKiroActions).newIcon.visible)
            for (var visit = 1; visit <= 5; ++visit) {
                clickRow(S.Settings_Keypad)
                // Counted and stored before the page opens.
                compare(AppSettings.okiro_keypad_new_cnt, visit)
                tryVerify(function () { return Number(harness.storedValue("okiro_keypad_new_cnt")) === visit })
                backToMenu()
            }
            // The rows already built keep their badge...
            verify(rowOf(S.Settings_Keypad).newIcon.visible)
            clickRow(S.Settings_oKiroActions)
            backToMenu()
            clickRow(S.Settings_oKiroActions)
            backToMenu()
            compare(AppSettings.okiro_actions_new_cnt, 5)
            // ...until the rows are built again.
            menu.reloadAll()
            compare(rowOf(S.Settings_Keypad).newIcon.visible, false)
            compare(rowOf(S.Settings_oKiroActions).newIcon.visible, false)
            compare(rowOf(S.Settings_Wifi).newIcon.visible, false)
        }

        // ---- apply and back ----

        function test_applyButton() {
            var apply = menu.applyButtonRight
            compare(apply.visible, false)
            var value = editCommonSettings()
            compare(apply.visible, true)
            mouseClick(apply)
            compare(DevSettings.dash.hasChanges, false)
            compare(apply.visible, false)
            // Stored: dropping edits now keeps the applied value.
            DevSettings.dash.reloadFromStruct()
            compare(DevSettings.dash.commonSettings.egt2canSensorsCount, value)
        }

        function test_backWithoutEdits_data() {
            return [ { tag: "back button" }, { tag: "escape", key: Qt.Key_Escape } ]
        }
        function test_backWithoutEdits(data) {
            if (data.key)
                keyClick(data.key)
            else
                mouseClick(findChild(menu, "backButton"))
            compare(popups().length, 0)
            tryVerify(function () { return keeper.stack === null }, 5000)
        }

        // Leaving with unapplied edits asks first; each answer.
        function test_backWithEdits_data() {
            return [
                { tag: "close icon", answer: "cornerCloseIcon", stays: true },
                { tag: "escape", answer: "escape", stays: true },
                { tag: "drop", answer: "cancelBtn", stays: false, kept: false },
                { tag: "apply", answer: "okBtn", stays: false, kept: true }
            ]
        }
        function test_backWithEdits(data) {
            var common = DevSettings.dash.commonSettings
            var before = common.egt2canSensorsCount
            var edited = editCommonSettings()
            mouseClick(findChild(menu, "backButton"))
            var open = popups()
            compare(open.length, 1)
            var question = open[0]
            compare(question.dialogTitle, "Внимание")
            compare(question.dialogText, "Применить изменения?")
            compare(question.acceptBtnText, "Применить")
            compare(question.cancelBtnText, "Нет, Удалить")
            compare(question.cancelBtnColor, "#975a5a")
            compare(question.isExitBtnVisible, true)
            compare(question.isCancelBtnVisible, true)
            tryCompare(question, "opened", true)

            if (data.answer === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(popupPart(question, data.answer))
            tryVerify(function () { return popups().length === 0 }, 5000)

            if (data.stays) {
                wait(300)
                verify(keeper.stack !== null)
                compare(keeper.stack.currentItem, menu)
                compare(menu.enabled, true)
                compare(menu.applyButtonRight.visible, true)
                compare(DevSettings.dash.hasChanges, true)
                compare(common.egt2canSensorsCount, edited)
                compare(popups().length, 0)
                return
            }
            tryVerify(function () { return keeper.stack === null }, 5000)
            compare(DevSettings.dash.hasChanges, false)
            compare(common.egt2canSensorsCount, data.kept ? edited : before)
        }

        // ---- new settings ----

        function test_rebuildOnNewSettings() {
            var S = OkiroEnums
            var common = DevSettings.dash.commonSettings
            var isRu = common.isRu
            compare(rowOf(S.Settings_Language).itemCombo.currentIndex, isRu !== 0 ? 0 : 1)
            // The model takes other values, as when an image arrived.
            common.isRu = isRu !== 0 ? 0 : 1
            common.egt2canSensorsCount = 7
            oKiroKernel.newConfigDownloadedFromOkiro()
            compare(rowOf(S.Settings_Language).itemCombo.currentIndex, isRu !== 0 ? 1 : 0)
            compare(rowOf(S.Settings_ModuleEGT).itemCombo.currentIndex, 7)
            compare(rowOf(S.Settings_ModuleEGT).itemCombo.currentText, "7 датчиков")
            compare(menu.settingsModel.count, 22)
            compare(DevSettings.dash.hasChanges, false)
        }

        // Only the CAN 1 speed row answers an ECU change.
        function test_ecuChangedHint() {
            var S = OkiroEnums
            var canCombo = rowOf(S.Settings_CanBus).itemCombo
            var others = [rowOf(S.Settings_Language), rowOf(S.Settings_Ecu), rowOf(S.Settings_ModuleEGT)]
            var largest = 1
            var follow = function () { largest = Math.max(largest, canCombo.scale) }
            canCombo.scaleChanged.connect(follow)
            var started = Date.now()
            menu.ecuChanged()
            // 600 ms up to 1.4, then 700 ms back to 1.
            tryVerify(function () { return largest > 1.399 && canCombo.scale === 1 }, 5000)
            var took = Date.now() - started
            canCombo.scaleChanged.disconnect(follow)
            fuzzyCompare(largest, 1.4, 0.001)
            verify(took >= 1200, "up and back in " + took + " ms")
            for (var i = 0; i < others.length; ++i)
                compare(others[i].itemCombo.scale, 1)
        }

        // ---- with the fake dash ----

        function test_applyFromTheMenuSendsTheOneSection() {
            var dash = harness.startDevice("dash")
            verify(dash !== null)
            verify(dash.takeImageOf(oKiroKernel))
            spy.target = oKiroKernel
            spy.signalName = "syncCompletedSignal"
            verify(harness.redial(oKiroKernel))
            tryCompare(oKiroKernel, "oKiroStatus", 1, 10000)
            spy.wait(10000)

            var value = editCommonSettings()
            dash.clearReceived()
            mouseClick(menu.applyButtonRight)
            tryVerify(function () {
                return dash.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData) === 1
            }, 10000)
            compare(dash.receivedCount(OkiroEnums.FlashData, OkiroEnums.AllData), 0)
            // The section went and the dash confirms the sync again.
            spy.clear()
            spy.wait(10000)
            compare(DevSettings.dash.commonSettings.egt2canSensorsCount, value)
            dash.stop()
            tryCompare(oKiroKernel, "oKiroStatus", 0, 10000)
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false, name: "settings-menu-desktop" },
                { tag: "phone", width: 2340, height: 1080, mobile: true, name: "settings-menu-phone" }
            ]
        }
        function test_pictures(data) {
            keeper.stack.destroy()
            wait(0)
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            openMenu()
            DevSettings.dash.commonSettingsHasChanges = true
            waitForRendering(menu)
            wait(700)
            oKiro.saveGrab(testCase, data.name)
            view.positionViewAtEnd()
            oKiro.saveGrab(testCase, data.name + "-end")
            compare(menu.width, data.width)
        }
    }
}
