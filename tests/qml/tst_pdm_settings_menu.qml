import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The module's settings menu on a settings stack stand-in whose other pages
// keep the name and properties they were pushed with (the outputs list is
// the program's own): its rows, what a click on each opens, the CAN speed,
// ECU and PWM controls with what they write, the master switch's condition,
// the password row, the reset, the apply button and the question when the
// menu is left with unapplied edits. With the fake module: what an apply and
// a reset send.
HarnessWindow {
    id: oKiro

    readonly property string stackUrl: "qrc:/harness/qml/PdmMenuStackHost.qml"
    readonly property string editorUrl: "qrc:/OKIRO/qml/logicDialogs/InternalFunctionSettingsDialog.qml"

    // Holds the stack the way its opener would: null once it destroyed
    // itself with its last page.
    QtObject {
        id: keeper
        property QtObject stack: null
    }

    SignalSpy { id: spy }
    SignalSpy { id: otherSpy }

    TestCase {
        id: testCase
        name: "PdmSettingsMenu"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        property var menu: null
        property var view: null
        property var device: null

        function initTestCase() {
            harness.redirect(oKiro.editorUrl, "qrc:/harness/qml/ConditionEditorStandIn.qml")
            oKiro.changeCurrentDeviceInterface(OkiroEnums.Device_oZor12)
        }

        function init() {
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
            kernel.loadDefaultPdmSettings(false)
            DevSettings.pdm.hasChanges = false
            oKiro.openerCalls = []
            openMenu()
        }

        function cleanup() {
            if (oKiro.lastDialog)
                oKiro.lastDialog.destroy()
            var editor = findChild(oKiro, "internalFunctionSettingsDialog")
            if (editor)
                editor.destroy()
            if (keeper.stack)
                keeper.stack.destroy()
            wait(0)
            if (device) {
                device.stop()
                device = null
                tryCompare(kernel, "oKiroStatus", 0, 10000)
            }
            for (var watcher of [spy, otherSpy]) {
                watcher.clear()
                watcher.target = null
            }
            oKiro.isPdmSettingsOnScreen = false
            AppSettings.canInputMessagesIdFormatIsHex = []
            AppSettings.canOutputMessagesIdFormatIsHex = []
        }

        // ---- helpers ----

        function openMenu() {
            var component = Qt.createComponent(oKiro.stackUrl)
            compare(component.status, Component.Ready, component.errorString())
            keeper.stack = component.createObject(oKiro)
            verify(keeper.stack !== null)
            tryCompare(keeper.stack, "busy", false)
            menu = keeper.stack.currentItem
            compare(menu.objectName, "pdmSettingsDialog")
            view = findChild(menu, "pdmSettingsListView")
            verify(view !== null)
            // The rows below the first quarter of the menu are shown from
            // the frames after its first one: the menu has settled once it
            // has faded in.
            tryCompare(menu, "opacity", 1)
            tryVerify(function () { return view.itemAtIndex(view.count - 1) !== null })
        }

        function reopenMenu() {
            keeper.stack.destroy()
            wait(0)
            openMenu()
        }

        function indexOfRow(idd) {
            var model = menu.pdmSettingsModel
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

        function part(idd, name) {
            var found = findChild(rowOf(idd), name)
            verify(found !== null, name + " of row " + idd)
            return found
        }

        function clickRow(idd) {
            var row = rowOf(idd)
            mouseClick(row, 10 * AppStyle.pixelScale, row.height / 2)
            tryCompare(keeper.stack, "busy", false)
            return row
        }

        // The page the last push put on top of the menu.
        function pushedPage() {
            compare(keeper.stack.depth, 2)
            return keeper.stack.currentItem
        }

        function backToMenu() {
            keeper.stack.pop()
            tryCompare(keeper.stack, "busy", false)
            compare(keeper.stack.currentItem, menu)
        }

        function popupPart(popup, name) {
            return findChild(popup.background, name) || findChild(popup.contentItem, name)
        }

        // Answers the message pop-up the window made last.
        function answer(name) {
            var popup = oKiro.lastDialog
            verify(popup !== null)
            tryCompare(popup, "opened", true)
            if (name === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(popupPart(popup, name))
            tryVerify(function () { return oKiro.lastDialog === null }, 5000)
        }

        function flags() {
            var pdm = DevSettings.pdm
            return { any: pdm.hasChanges, other: pdm.otherHasChanges, outputs: pdm.outputsHasChanges,
                     functions: pdm.functionsHasChanges }
        }

        function storedImage() {
            return new Uint8Array(harness.storedValue("pdmCommonSettings"))
        }

        function connectModule() {
            device = oKiro.connectDevice(testCase, "pdm")
            return device
        }

        // ---- rows ----

        function test_rows() {
            var S = OkiroEnums
            var expected = [
                ["Текущее состояние", "settings/speed.svg", S.PdmSettings_CurrentState, "basic"],
                ["Входы", "inputs.svg", S.PdmSettings_Inputs, "basic"],
                ["Выходы", "outputs.svg", S.PdmSettings_Outputs, "basic"],
                ["Кейпад", "keypad.svg", S.PdmSettings_Keypad, "basic"],
                ["Размыкатель   ->", "settings48.svg", S.PdmSettings_MasterSwitch, "masterSwitch"],
                ["Глобальные функции и счетчики", "file_binary.svg", S.PdmSettings_GlobalFunctions, "basic"],
                ["Can связь, скорость   ->", "settings/ecu.svg", S.PdmSettings_Ecu, "canEcu"],
                ["Can прием  ->", "settings48.svg", S.PdmSettings_CanInput, "canInput"],
                ["Can передача", "settings48.svg", S.PdmSettings_CanOutput, "basic"],
                ["Частота PWM выходов", "settings/meandr.svg", S.PdmSettings_Pwm, "pwm"],
                ["WIFI", "settings/wifi.svg", S.PdmSettings_Wifi, "basic"],
                ["Обновление прошивки PDM", "settings/cloud.svg", S.PdmSettings_Update, "basic"],
                ["Установить парольную защиту настроек", "file_binary.svg", S.PdmSettings_Password, "basic"],
                ["Сбросить настройки PDM", "settings48.svg", S.PdmSettings_ResetSettings, "basic"],
                ["Загрузить настройки PDM из файла", "import.svg", S.PdmSettings_LoadSettingsFromFile, "basic"],
                ["Сохранить настройки PDM в файл", "export.svg", S.PdmSettings_SaveSettingToFile, "basic"]
            ]
            var model = menu.pdmSettingsModel
            compare(model.count, expected.length)
            for (var i = 0; i < expected.length; ++i) {
                var row = rowOf(expected[i][2])
                compare(indexOfRow(expected[i][2]), i)
                compare(row.itemTitle.text, expected[i][0])
                compare(model.get(i).imgSrc, "qrc:/OKIRO/images/icons/" + expected[i][1])
                compare(row.kind, expected[i][3], expected[i][0])
                // Only the rows whose content takes the clicks lack the arrow.
                compare(row.listIcon.visible, expected[i][3] !== "canEcu" && expected[i][3] !== "pwm")
                compare(row.height, 0.9 * AppStyle.basicRowHeight)
                // Every icon is drawn.
                var icon = findChild(row, "iconImage")
                tryCompare(icon, "status", Image.Ready)
            }
            for (var missing of [S.PdmSettings_oKiroWarnings, S.PdmSettings_Calibration, S.PdmSettings_MasterRetry])
                compare(indexOfRow(missing), -1)
            compare(menu.dialogTitle.text, "Настройки PDM")
            compare(menu.headerIcon, "qrc:/OKIRO/images/icons/settings/settings_white.svg")
            compare(menu.ecuModel.count, oKiroKernel.ecuList_PDM.length)
            // Building the rows writes nothing.
            compare(flags(), { any: false, other: false, outputs: false, functions: false })
            compare(menu.applyButtonRight.visible, false)
        }

        // All rows, with their controls, exist at once and stay while the
        // list scrolls.
        function test_rowsStayMade() {
            oKiro.setUp(672, 420, false)
            tryCompare(oKiro, "sizeApplied", true)
            reopenMenu()
            var spin = part(OkiroEnums.PdmSettings_Pwm, "pwmSpinBox")
            mouseClick(spin.plusButton)
            compare(spin.value, 13100)
            view.positionViewAtBeginning()
            view.positionViewAtEnd()
            view.positionViewAtBeginning()
            for (var i = 0; i < 16; ++i)
                verify(view.itemAtIndex(i) !== null, "row " + i)
            compare(part(OkiroEnums.PdmSettings_Pwm, "pwmSpinBox"), spin)
            compare(spin.value, 13100)
        }

        // ---- what the rows open ----

        function test_push_data() {
            var S = OkiroEnums
            var pdm = S.Device_oZor12
            return [
                { tag: "inputs", idd: S.PdmSettings_Inputs, page: "pdmInputsSettings", props: {} },
                { tag: "keypad", idd: S.PdmSettings_Keypad, page: "keypadSettinsDialog", props: {} },
                { tag: "functions", idd: S.PdmSettings_GlobalFunctions, page: "globalFunctionsAndCountersDialog",
                  props: {} },
                { tag: "can transmit", idd: S.PdmSettings_CanOutput, page: "canOutputMessagesDialog",
                  props: { parentDev: pdm } },
                { tag: "wifi", idd: S.PdmSettings_Wifi, page: "wifiDialog", props: { parentDevice: pdm } },
                { tag: "firmware", idd: S.PdmSettings_Update, page: "updates", props: { parentDevice: pdm } },
                { tag: "live view offline", idd: S.PdmSettings_CurrentState, page: "pdmRealtimeView", props: {},
                  lowersFlag: true }
            ]
        }
        function test_push(data) {
            compare(oKiro.isPdmSettingsOnScreen, true)
            clickRow(data.idd)
            var page = pushedPage()
            compare(page.pageName, data.page)
            var keys = ["parentDev", "parentDevice", "currOutput"]
            for (var k = 0; k < keys.length; ++k)
                compare(page[keys[k]], data.props[keys[k]], keys[k])
            compare(oKiro.isPdmSettingsOnScreen, !data.lowersFlag)
            backToMenu()
            // On top again: the count of operations is back.
            compare(oKiro.isPdmSettingsOnScreen, true)
        }

        // Online the live row first asks the module for its live data.
        function test_liveRowOnline() {
            connectModule()
            clickRow(OkiroEnums.PdmSettings_CurrentState)
            compare(pushedPage().pageName, "pdmRealtimeView")
            compare(oKiro.isPdmSettingsOnScreen, false)
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.PdmStartRealTimeDataLoop, 1) === 1
            }, 5000)
        }

        function test_outputsRowPushesTheList() {
            clickRow(OkiroEnums.PdmSettings_Outputs)
            var page = pushedPage()
            compare(page.objectName, "pdmOutputsListDialog")
            compare(page.dialogTitle.text, "Список выходов PDM")
        }

        function test_files_data() {
            return [
                { tag: "import", idd: OkiroEnums.PdmSettings_LoadSettingsFromFile, isImport: true },
                { tag: "export", idd: OkiroEnums.PdmSettings_SaveSettingToFile, isImport: false }
            ]
        }
        function test_files(data) {
            clickRow(data.idd)
            compare(keeper.stack.depth, 1)
            compare(oKiro.callsOf("showFileDialog"),
                    [[OkiroEnums.Device_oZor12, OkiroEnums.Settings_FileType, data.isImport, ""]])
        }

        function test_canInputButtons_data() {
            return [
                { tag: "filters", index: 0, page: "canInputMessagesDialog", text: "CAN Фильтры", arrow: true },
                { tag: "digital inputs", index: 1, page: "canDigitalInputsDialog", text: "CAN Цифровые\nвходы(биты)",
                  arrow: true },
                { tag: "data inputs", index: 2, page: "canAnalogInputsDialog", text: "Прием\nданных", arrow: false }
            ]
        }
        function test_canInputButtons(data) {
            var button = part(OkiroEnums.PdmSettings_CanInput, "canInputButton" + data.index)
            compare(button.text, data.text)
            compare(button.listRightIcon !== "", data.arrow)
            var row = rowOf(OkiroEnums.PdmSettings_CanInput)
            fuzzyCompare(button.width, row.extraContent.width / 3.2, 0.5)
            mouseClick(button)
            tryCompare(keeper.stack, "busy", false)
            var page = pushedPage()
            compare(page.pageName, data.page)
            compare(page.parentDev, OkiroEnums.Device_oZor12)
        }

        // Rows whose own content takes the clicks open nothing themselves.
        function test_inertRows_data() {
            var S = OkiroEnums
            return [
                { tag: "can and ecu", idd: S.PdmSettings_Ecu },
                { tag: "can receive", idd: S.PdmSettings_CanInput },
                { tag: "pwm", idd: S.PdmSettings_Pwm }
            ]
        }
        function test_inertRows(data) {
            var row = rowOf(data.idd)
            // On the caption's text, left of the row's own content.
            mouseClick(row.itemTitle, row.itemTitle.contentWidth / 2, row.itemTitle.height / 2)
            wait(50)
            compare(keeper.stack.depth, 1)
            compare(row.color, Qt.color("#F4F5F7"))
            compare(oKiro.openerCalls.length, 0)
            compare(DevSettings.pdm.hasChanges, false)
        }

        // A row that takes clicks lights up under the pointer and while it
        // is pressed, and goes back when it is left or released.
        function test_rowLight() {
            var row = rowOf(OkiroEnums.PdmSettings_ResetSettings)
            compare(row.color, Qt.color("#F4F5F7"))
            mouseMove(row, row.width / 2, row.height / 2)
            tryCompare(row, "color", Qt.color("white"))
            mouseMove(menu, 1, 1)
            tryCompare(row, "color", Qt.color("#F4F5F7"))
            mousePress(row, 10, row.height / 2)
            compare(row.color, Qt.color("white"))
            mouseRelease(row, 10, row.height / 2)
            compare(row.color, Qt.color("#F4F5F7"))
            answer("cancelBtn")
        }

        // ---- CAN speed and ECU ----

        function test_storedBoxes_data() {
            return [
                { tag: "1 Mbit", baud: 3, ecu: 0, can: "1 Mbit", canOn: true, ecuText: "Не выбрано", ecuOn: true },
                { tag: "125 kbps and Link", baud: 0, ecu: 3, can: "125 kbps", canOn: true,
                  ecuText: "Link G4 Can GenericDash", ecuOn: true },
                { tag: "unknown speed", baud: 255, ecu: 19, can: "125 kbps", canOn: false,
                  ecuText: "Ecumaster CAN", ecuOn: true },
                { tag: "protocol the module lacks", baud: 2, ecu: 1, can: "500 kbps", canOn: true,
                  ecuText: "Не выбрано", ecuOn: false }
            ]
        }
        function test_storedBoxes(data) {
            var other = DevSettings.pdm.other
            other.canbusBaud = data.baud
            other.ecuProtocol = data.ecu
            menu.newConfigDownloadedFromDevice()
            var can = part(OkiroEnums.PdmSettings_Ecu, "canSpeedCombo")
            var ecu = part(OkiroEnums.PdmSettings_Ecu, "ecuCombo")
            compare(can.currentText, data.can)
            compare(can.enabled, data.canOn)
            compare(ecu.currentText, data.ecuText)
            compare(ecu.enabled, data.ecuOn)
            fuzzyCompare(can.width, 2 / 3 * ecu.width, 0.5)
            compare(ecu.width, part(OkiroEnums.PdmSettings_Pwm, "pwmSpinBox").width)
            // A disabled box cannot be opened.
            for (var box of [can, ecu]) {
                if (!box.enabled) {
                    mouseClick(box)
                    wait(50)
                    compare(box.popup.visible, false)
                }
            }
            // Nothing written back.
            compare([other.canbusBaud, other.ecuProtocol], [data.baud, data.ecu])
            compare(DevSettings.pdm.hasChanges, false)
        }

        function test_pickBoxes_data() {
            return [
                { tag: "speed", box: "canSpeedCombo", index: 1, field: "canbusBaud", value: 1 },
                { tag: "ecu", box: "ecuCombo", index: 5, field: "ecuProtocol", value: 9 }
            ]
        }
        function test_pickBoxes(data) {
            var box = part(OkiroEnums.PdmSettings_Ecu, data.box)
            oKiro.chooseInCombo(testCase, box, data.index)
            compare(DevSettings.pdm.other[data.field], data.value)
            compare(flags(), { any: true, other: true, outputs: false, functions: false })
            compare(menu.applyButtonRight.visible, true)
        }

        // ---- PWM frequency ----

        function test_pwmSteps_data() {
            return [
                { tag: "99 up", from: 99, button: "plusButton", to: 100 },
                { tag: "100 up", from: 100, button: "plusButton", to: 200 },
                { tag: "100 down", from: 100, button: "minusButton", to: 2 },
                { tag: "150 down", from: 150, button: "minusButton", to: 50 },
                { tag: "24950 up", from: 24950, button: "plusButton", to: 25000 },
                { tag: "3 down", from: 3, button: "minusButton", to: 2 }
            ]
        }
        function test_pwmSteps(data) {
            DevSettings.pdm.other.pwmFreq = data.from
            menu.newConfigDownloadedFromDevice()
            var spin = part(OkiroEnums.PdmSettings_Pwm, "pwmSpinBox")
            compare(spin.value, data.from)
            compare(DevSettings.pdm.hasChanges, false)
            mouseClick(spin[data.button])
            compare(spin.value, data.to)
            compare(DevSettings.pdm.other.pwmFreq, data.to)
            compare(flags(), { any: true, other: true, outputs: false, functions: false })
            compare(findChild(spin, "valueText").text, data.to + " Гц")
        }

        // A stored frequency the module cannot run is corrected as the menu
        // opens, so that the apply button offers it at once.
        function test_pwmCorrected_data() {
            return [
                { tag: "none", stored: 0, shown: 17000, bytes: [0x68, 0x42] },
                { tag: "too high", stored: 30000, shown: 25000, bytes: [0xA8, 0x61] },
                { tag: "too low", stored: 1, shown: 2, bytes: [0x02, 0x00] }
            ]
        }
        function test_pwmCorrected(data) {
            DevSettings.pdm.other.pwmFreq = data.stored
            DevSettings.pdm.otherHasChanges = true
            kernel.applyNewPdmSettings()
            compare(storedImage()[10] | (storedImage()[11] << 8), data.stored)
            reopenMenu()
            compare(part(OkiroEnums.PdmSettings_Pwm, "pwmSpinBox").value, data.shown)
            compare(DevSettings.pdm.other.pwmFreq, data.shown)
            compare(menu.applyButtonRight.visible, true)
            mouseClick(menu.applyButtonRight)
            compare(menu.applyButtonRight.visible, false)
            var image = storedImage()
            compare([image[10], image[11]], data.bytes)
        }

        // Typed into the number entry, 30000 is above the module's 25000:
        // it shows in red and neither "ОК" nor Enter takes it (the 3000 the
        // keys passed on their way included). The frequency stays, and an
        // apply sends it as it was.
        function test_pwmEntryRefused_data() {
            return [ { tag: "ОК", way: "okBtn" }, { tag: "Enter", way: "enter" } ]
        }
        function test_pwmEntryRefused(data) {
            DevSettings.pdm.other.pwmFreq = 5000
            DevSettings.pdm.otherHasChanges = true
            kernel.applyNewPdmSettings()
            reopenMenu()
            connectModule()
            var spin = part(OkiroEnums.PdmSettings_Pwm, "pwmSpinBox")
            compare(spin.value, 5000)
            mouseClick(findChild(spin, "tapArea"))
            var popup = oKiro.shownPopup(testCase)
            var field = popupPart(popup, "intInput")
            verify(field.activeFocus)
            compare([field.intFrom, field.intTo], [2, 25000])
            "30000".split("").forEach(function (digit) { keyClick(digit) })
            compare(field.text, "30000")
            compare(field.color, Qt.color("red"))
            var ok = popupPart(popup, "okBtn")
            verify(!ok.enabled)
            if (data.way === "enter")
                keyClick(Qt.Key_Return)
            else
                mouseClick(ok)
            verify(popup.opened)
            compare(oKiro.lastDialog, popup)
            compare(spin.value, 5000)
            compare(DevSettings.pdm.other.pwmFreq, 5000)
            compare(flags().other, false)
            answer("cancelBtn")
            compare(spin.value, 5000)
            compare(menu.applyButtonRight.visible, false)

            oKiro.chooseInCombo(testCase, part(OkiroEnums.PdmSettings_Ecu, "canSpeedCombo"), 2)
            mouseClick(menu.applyButtonRight)
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.PdmCommonSettings) === 1
                        && device.image().byteLength === 40960
            }, 10000)
            var sent = new Uint8Array(device.image())
            compare(Array.from(sent.slice(9, 12)), [2, 0x88, 0x13])
        }

        // ---- master switch ----

        function test_masterSwitchNew() {
            var other = DevSettings.pdm.other
            var description = part(OkiroEnums.PdmSettings_MasterSwitch, "masterSwitchDescription")
            compare(description.text, " условие не назначено")
            clickRow(OkiroEnums.PdmSettings_MasterSwitch)
            var opened = oKiro.callsOf("internalFunctionSettingsDialog")
            compare(opened.length, 1)
            compare(opened[0][0].isAddNew, true)
            compare(opened[0][0].functionParent, OkiroEnums.FunctionParent_PdmMasterShutdown)
            var editor = findChild(oKiro, "internalFunctionSettingsDialog")
            var slot = editor.takenSlot
            verify(slot >= 0)
            editor.accept()
            compare(other.masterShutdownFunctionId, slot)
            compare(other.pdmOtherSettingConfigBits & 1, 1)
            // The description follows at once: the grey line, then the
            // condition's wording in black.
            compare(description.text, "Все выходы, будут выключены при условии:<br><font color='#000000'>"
                    + oKiro.getPdmFunctionDescription(slot) + "</font>")
            verify(oKiro.getPdmFunctionDescription(slot) !== "")
            compare(menu.applyButtonRight.visible, true)
        }

        function test_masterSwitchExisting_data() {
            return [
                { tag: "assigned", bits: 1, id: 7, isAddNew: false, thisId: 7, assigned: true },
                { tag: "bit clear", bits: 0, id: 7, isAddNew: true, assigned: false },
                { tag: "id past the pool", bits: 1, id: 200, isAddNew: true, assigned: false },
                { tag: "last id", bits: 1, id: 199, isAddNew: false, thisId: 199, assigned: true }
            ]
        }
        function test_masterSwitchExisting(data) {
            var other = DevSettings.pdm.other
            var func = DevSettings.pdm.functions[data.id < 200 ? data.id : 0]
            func.inChannelType = OkiroEnums.ChannelType_Constant
            func.inChannel = 1
            func.changeConfigBit(OkiroEnums.FunctionIsInternal, true)
            other.masterShutdownFunctionId = data.id
            other.pdmOtherSettingConfigBits = data.bits
            var description = part(OkiroEnums.PdmSettings_MasterSwitch, "masterSwitchDescription")
            if (data.assigned)
                verify(description.text.indexOf(oKiro.getPdmFunctionDescription(data.id)) > 0, description.text)
            else
                compare(description.text, " условие не назначено")
            clickRow(OkiroEnums.PdmSettings_MasterSwitch)
            var opened = oKiro.callsOf("internalFunctionSettingsDialog")
            compare(opened.length, 1)
            compare(opened[0][0].isAddNew, data.isAddNew)
            compare(opened[0][0].functionParent, OkiroEnums.FunctionParent_PdmMasterShutdown)
            if (!data.isAddNew)
                compare(opened[0][0].thisFunctionId, data.thisId)
            findChild(oKiro, "internalFunctionSettingsDialog").cancel()
            compare(DevSettings.pdm.hasChanges, false)
        }

        // A condition on an input whose name holds markup shows the markup.
        function test_masterSwitchShowsNamesAsWritten() {
            DevSettings.pdm.inputs[0].inputName = "<b>x</b>"
            clickRow(OkiroEnums.PdmSettings_MasterSwitch)
            findChild(oKiro, "internalFunctionSettingsDialog").accept()
            var description = part(OkiroEnums.PdmSettings_MasterSwitch, "masterSwitchDescription")
            verify(description.text.indexOf("&lt;b&gt;x&lt;/b&gt;") > 0, description.text)
            verify(description.text.indexOf("<b>x") < 0, description.text)
        }

        // ---- password row ----

        function test_passwordRow_data() {
            return [
                { tag: "none set", set: false, title: "Установить парольную защиту настроек",
                  signal: "showPdmSettingsPasswordDialog" },
                { tag: "set", set: true, title: "Парольная защита настроек уже установлена",
                  signal: "showSyncDiaglog" }
            ]
        }
        function test_passwordRow(data) {
            DevSettings.pdm.other.isPasswordProtectionSet = data.set
            var row = rowOf(OkiroEnums.PdmSettings_Password)
            compare(row.itemTitle.text, data.title)
            var other = data.signal === "showSyncDiaglog" ? "showPdmSettingsPasswordDialog" : "showSyncDiaglog"
            otherSpy.target = kernel
            otherSpy.signalName = other
            spy.target = kernel
            spy.signalName = data.signal
            clickRow(OkiroEnums.PdmSettings_Password)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], true)
            compare(otherSpy.count, 0)
        }

        // ---- reset ----

        function test_resetOnline() {
            connectModule()
            var other = DevSettings.pdm.other
            other.canbusBaud = 0
            other.pwmFreq = 5000
            other.masterShutdownFunctionId = 3
            other.pdmOtherSettingConfigBits = 1
            DevSettings.pdm.otherHasChanges = true
            kernel.applyNewPdmSettings()
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.PdmCommonSettings) === 1
            }, 10000)
            menu.newConfigDownloadedFromDevice()
            compare(part(OkiroEnums.PdmSettings_Ecu, "canSpeedCombo").currentText, "125 kbps")
            AppSettings.canInputMessagesIdFormatIsHex = [true, false]
            AppSettings.canOutputMessagesIdFormatIsHex = [true]
            // What the pages find when they are told to reload.
            var seen = null
            var note = function () {
                seen = { input: AppSettings.canInputMessagesIdFormatIsHex.length,
                         output: AppSettings.canOutputMessagesIdFormatIsHex.length,
                         pwm: DevSettings.pdm.other.pwmFreq, pending: DevSettings.pdm.hasChanges }
            }
            kernel.newConfigDownloadedFromOkiro.connect(note)

            clickRow(OkiroEnums.PdmSettings_ResetSettings)
            var question = oKiro.lastDialog
            compare(question.dialogTitle, "Внимание")
            compare(question.dialogText, "Вы действительно хотите сбросить настройки PDM?")
            compare(question.isCancelBtnVisible, true)
            answer("okBtn")
            kernel.newConfigDownloadedFromOkiro.disconnect(note)
            compare(seen, { input: 0, output: 0, pwm: 13000, pending: false })
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.PdmDEFAULTCommonSettings) === 1
            }, 10000)
            compare(part(OkiroEnums.PdmSettings_Ecu, "canSpeedCombo").currentText, "1 Mbit")
            compare(part(OkiroEnums.PdmSettings_Pwm, "pwmSpinBox").value, 13000)
            compare(part(OkiroEnums.PdmSettings_MasterSwitch, "masterSwitchDescription").text,
                    " условие не назначено")
            compare(DevSettings.pdm.hasChanges, false)
        }

        function test_resetRefused() {
            DevSettings.pdm.other.pwmFreq = 5000
            menu.newConfigDownloadedFromDevice()
            AppSettings.canInputMessagesIdFormatIsHex = [true]
            clickRow(OkiroEnums.PdmSettings_ResetSettings)
            answer("cancelBtn")
            compare(DevSettings.pdm.other.pwmFreq, 5000)
            compare(AppSettings.canInputMessagesIdFormatIsHex.length, 1)
            compare(part(OkiroEnums.PdmSettings_Pwm, "pwmSpinBox").value, 5000)
        }

        // ---- apply and back ----

        function test_applyOnline() {
            connectModule()
            oKiro.chooseInCombo(testCase, part(OkiroEnums.PdmSettings_Ecu, "canSpeedCombo"), 2)
            compare(menu.applyButtonRight.visible, true)
            mouseClick(menu.applyButtonRight)
            compare(menu.applyButtonRight.visible, false)
            compare(keeper.stack.currentItem, menu)
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.PdmCommonSettings) === 1
            }, 10000)
            compare(storedImage()[9], 2)
            tryVerify(function () { return new Uint8Array(device.image())[9] === 2 }, 5000)
        }

        function test_backWithoutEdits_data() {
            return [ { tag: "back button" }, { tag: "escape", key: Qt.Key_Escape } ]
        }
        function test_backWithoutEdits(data) {
            if (data.key)
                keyClick(data.key)
            else
                mouseClick(findChild(menu, "backButton"))
            compare(oKiro.lastDialog, null)
            tryVerify(function () { return keeper.stack === null }, 5000)
            compare(oKiro.isPdmSettingsOnScreen, false)
        }

        // An output renamed on the outputs list, then the menu left: each
        // answer of the question.
        function test_backWithEdits_data() {
            return [
                { tag: "close icon", answer: "cornerCloseIcon", stays: true },
                { tag: "escape", answer: "escape", stays: true },
                { tag: "drop", answer: "cancelBtn", stays: false, kept: false },
                { tag: "apply", answer: "okBtn", stays: false, kept: true }
            ]
        }
        function test_backWithEdits(data) {
            clickRow(OkiroEnums.PdmSettings_Outputs)
            var list = pushedPage()
            var field = findChild(list, "nameField")
            tryCompare(field, "enabled", true)
            mouseClick(field)
            keyClick("a")
            keyClick("b")
            compare(DevSettings.pdm.outputs[0].outputName, "ab")
            mouseClick(findChild(list, "backButton"))
            tryCompare(keeper.stack, "depth", 1, 5000)
            tryCompare(keeper.stack, "busy", false)

            mouseClick(findChild(menu, "backButton"))
            var question = oKiro.lastDialog
            verify(question !== null)
            compare(question.dialogTitle, "Внимание")
            compare(question.dialogText, "Применить изменения?")
            compare(question.acceptBtnText, "Применить")
            compare(question.acceptBtnColor, "#67AA43")
            compare(question.cancelBtnText, "Нет, Удалить")
            compare(question.cancelBtnColor, "#975a5a")
            compare(question.isExitBtnVisible, true)
            compare(question.isCancelBtnVisible, true)
            answer(data.answer)

            if (data.stays) {
                verify(keeper.stack !== null)
                compare(keeper.stack.currentItem, menu)
                compare(menu.enabled, true)
                compare(menu.opacity, 1)
                compare(menu.applyButtonRight.visible, true)
                compare(DevSettings.pdm.outputs[0].outputName, "ab")
                compare(flags(), { any: true, other: false, outputs: true, functions: false })
                return
            }
            tryVerify(function () { return keeper.stack === null }, 5000)
            compare(flags(), { any: false, other: false, outputs: false, functions: false })
            compare(DevSettings.pdm.outputs[0].outputName, data.kept ? "ab" : "")
            DevSettings.pdm.reloadFromStruct()
            compare(DevSettings.pdm.outputs[0].outputName, data.kept ? "ab" : "")
        }

        // ---- new settings ----

        function test_rebuildOnNewSettings() {
            var ecuRows = menu.ecuModel.count
            var before = rowOf(OkiroEnums.PdmSettings_Pwm)
            var other = DevSettings.pdm.other
            other.canbusBaud = 1
            other.ecuProtocol = 12
            other.pwmFreq = 400
            kernel.newConfigDownloadedFromOkiro()
            verify(rowOf(OkiroEnums.PdmSettings_Pwm) !== before)
            compare(part(OkiroEnums.PdmSettings_Ecu, "canSpeedCombo").currentText, "250 kbps")
            compare(part(OkiroEnums.PdmSettings_Ecu, "ecuCombo").currentText, "Абит")
            compare(part(OkiroEnums.PdmSettings_Pwm, "pwmSpinBox").value, 400)
            compare(menu.pdmSettingsModel.count, 16)
            compare(menu.ecuModel.count, ecuRows)
            compare(DevSettings.pdm.hasChanges, false)
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false },
                { tag: "small", width: 672, height: 420, mobile: false },
                { tag: "phone", width: 2340, height: 1080, mobile: true }
            ]
        }
        function test_pictures(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            var func = DevSettings.pdm.functions[4]
            func.inChannelType = OkiroEnums.ChannelType_Tic124LogicInput
            func.inChannel = 2
            func.trueDelayHystOrFlash = 300
            func.changeConfigBit(OkiroEnums.FunctionIsInternal, true)
            DevSettings.pdm.inputs[2].inputName = "Кнопка аварийного отключения"
            DevSettings.pdm.other.masterShutdownFunctionId = 4
            DevSettings.pdm.other.pdmOtherSettingConfigBits = 1
            DevSettings.pdm.other.ecuProtocol = 19
            reopenMenu()
            oKiro.isPdmSettingsOnScreen = true
            tryCompare(menu, "opacity", 1)
            waitForRendering(menu)
            var boxes = [part(OkiroEnums.PdmSettings_Ecu, "canSpeedCombo"), part(OkiroEnums.PdmSettings_Ecu, "ecuCombo")]
            for (var box of boxes) {
                tryCompare(box, "opacity", 1)
                verify(box.mapToItem(menu, box.width, 0).x <= menu.width, "box inside")
            }
            var spin = part(OkiroEnums.PdmSettings_Pwm, "pwmSpinBox")
            var row = rowOf(OkiroEnums.PdmSettings_Pwm)
            verify(spin.mapToItem(row, 0, 0).x >= row.itemTitle.x + row.itemTitle.contentWidth)
            view.positionViewAtBeginning()
            oKiro.saveGrab(testCase, "pdm-settings-menu-" + data.tag)
            view.positionViewAtEnd()
            oKiro.saveGrab(testCase, "pdm-settings-menu-" + data.tag + "-end")
        }
    }
}
