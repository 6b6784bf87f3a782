import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The keypad buttons page of both devices on the program's settings stack,
// with the real kernel and model and the condition editor's stand-in: the
// rows each model has, button names, the indicator conditions added,
// changed, refused and removed, ids outside the module's functions, and new
// settings arriving while it is open.
HarnessWindow {
    id: oKiro

    readonly property string editorUrl: "qrc:/OKIRO/qml/logicDialogs/InternalFunctionSettingsDialog.qml"
    readonly property string refusedText: "Только кейпады oKiro и Grayhill_J1939 поддерживают управление индикаторами "
                                          + "с разных устройств.\n\nТекущим кейпадом нужно управлять из мастер пдм, "
                                          + "где стоит галочка 'Настроить этот кейпад'"

    TestCase {
        id: testCase
        name: "KeypadButtons"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        property var page: null

        function initTestCase() {
            harness.redirect(oKiro.editorUrl, "qrc:/harness/qml/ConditionEditorStandIn.qml")
            oKiro.changeCurrentDeviceInterface(OkiroEnums.Device_oZor12)
        }

        function init() {
            failOnWarning(harness.anyWarning)
            kernel.loadDefaultPdmSettings(false)
            kernel.resetOkiroSettings()
            DevSettings.pdm.hasChanges = false
            DevSettings.dash.hasChanges = false
            oKiro.openerCalls = []
        }

        function cleanup() {
            for (var name of ["internalFunctionSettingsDialog", "popup"]) {
                var left = findChild(oKiro, name)
                while (left) {
                    left.destroy()
                    wait(0)
                    left = findChild(oKiro, name)
                }
            }
            oKiro.settingsStacks().forEach(function (stack) { stack.destroy() })
            page = null
            wait(0)
            oKiro.isPdmSettingsOnScreen = false
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
        }

        // ---- helpers ----

        function keypads(dash) {
            return dash ? DevSettings.dash.extra.keypads : DevSettings.pdm.keypads
        }

        function openPage(dash, index, canControl) {
            page = oKiro.openStackPage(testCase, "keypadButtonsSettingsDialog", {
                                           keypads: keypads(dash), keypadIndex: index, isDash: dash,
                                           isCanControlLeds: canControl })
            return page
        }

        function list() {
            return findChild(page, "listOfButtons")
        }

        function row(i) {
            list().positionViewAtIndex(i, ListView.Contain)
            var item = list().itemAtIndex(i)
            verify(item !== null, "row " + i)
            return item
        }

        // A control of one indicator line of row i.
        function lineControl(i, color, name) {
            return findChild(findChild(row(i), color + "Line"), name)
        }

        // Sets fields of a keypad record, lists whole.
        function setKeypad(k, fields, dash) {
            var keypad = keypads(dash)[k]
            for (var key in fields)
                keypad[key] = fields[key]
            DevSettings.pdm.hasChanges = false
            DevSettings.dash.hasChanges = false
        }

        function ids(entries) {
            var list = []
            for (var i = 0; i < 16; ++i)
                list.push(entries[i] || 0)
            return list
        }

        function editor() {
            return findChild(oKiro, "internalFunctionSettingsDialog")
        }

        // ---- rows ----

        function test_rowCount_data() {
            var E = OkiroEnums
            return [
                { tag: "oKiro 1x7", type: E.Device_Keypad7, rows: 7 },
                { tag: "oKiro 2x4", type: E.Device_Keypad8, rows: 8 },
                { tag: "Blink Marine 4-8", type: E.Device_EcumasterKeypadUpTo8, rows: 8 },
                { tag: "Blink Marine 10", type: E.Device_EcumasterKeypad10, rows: 10 },
                { tag: "Blink Marine 12", type: E.Device_EcumasterKeypad12, rows: 12 },
                { tag: "BMW iDrive", type: E.Device_BMW_IDrive_Joystic, rows: 16 },
                { tag: "GrayHill-CanOpen", type: E.Device_GrayHill_CanOpen_Keypad, rows: 16 },
                { tag: "oTap-I-X", type: E.Device_oTap_I_Keypad, rows: 16 },
                { tag: "no model", type: 0, rows: 16 }
            ]
        }
        function test_rowCount(data) {
            setKeypad(1, { keypadType: data.type })
            openPage(false, 1, true)
            compare(list().count, data.rows)
            compare(findChild(row(data.rows - 1), "buttonTitle").text, "Кнопка #" + data.rows)
            compare(DevSettings.pdm.hasChanges, false)
        }

        // ---- names ----

        // A name is stored as typed, untrimmed, in its own entry; loading
        // the names stored nothing.
        function test_names() {
            var names = []
            for (var i = 0; i < 16; ++i)
                names.push("<b>К" + i + "</b>")
            setKeypad(2, { keypadType: OkiroEnums.Device_Keypad8, buttonsNames: names })
            openPage(false, 2, true)
            var field = findChild(row(4), "buttonNameField")
            compare(field.text, "<b>К4</b>")
            compare(DevSettings.pdm.hasChanges, false)
            mouseClick(field)
            tryVerify(function () { return field.activeFocus })
            field.selectAll()
            keyClick(Qt.Key_Delete)
            harness.typeText(" Фары ")
            keyClick(Qt.Key_Return)
            var stored = Array.from(DevSettings.pdm.keypads[2].buttonsNames)
            compare(stored[4], " Фары ")
            names[4] = " Фары "
            compare(stored, names)
            verify(DevSettings.pdm.keypadsHasChanges)
            verify(!DevSettings.pdm.functionsHasChanges)
            verify(page.applyButtonRight.visible)
        }

        // ---- conditions ----

        // Through the editor, a new red condition on row 3 sets bit 3 and
        // its function, and the row words it; the change button then opens
        // that condition.
        function test_newRedCondition() {
            DevSettings.pdm.inputs[0].inputName = "Старт"
            setKeypad(0, { keypadType: OkiroEnums.Device_Keypad7, redFunctionsActiveBits: 0x0001,
                           ledRedFunction: ids([5]) })
            openPage(false, 0, true)
            compare(lineControl(3, "red", "conditionText").text, "Не назначено")
            verify(!lineControl(3, "red", "deleteButton").enabled)
            mouseClick(lineControl(3, "red", "changeButton"))
            var opened = oKiro.callsOf("internalFunctionSettingsDialog")
            compare(opened.length, 1)
            var props = opened[0][0]
            compare(props.isAddNew, true)
            compare(props.parentKeypad, 0)
            compare(props.parentKeypadButtonIndex, 3)
            compare(props.parentKeypadButtonColor, "red")
            compare(props.functionParent, OkiroEnums.FunctionParent_PdmKeypad)
            var slot = editor().takenSlot
            verify(slot >= 0)
            editor().accept()
            var keypad = DevSettings.pdm.keypads[0]
            compare(keypad.redFunctionsActiveBits, 0x0009)
            compare(keypad.ledRedFunction[3], slot)
            compare(lineControl(3, "red", "conditionText").text, "вход PDM #1(Старт) активен (\u2B060.10с)")
            verify(lineControl(3, "red", "deleteButton").enabled)
            compare(lineControl(3, "green", "conditionText").text, "Не назначено")

            tryVerify(function () { return editor() === null })
            mouseClick(lineControl(3, "red", "changeButton"))
            opened = oKiro.callsOf("internalFunctionSettingsDialog")
            compare(opened[1][0].isAddNew, false)
            compare(opened[1][0].thisFunctionId, slot)
            editor().accept({ inChannel: 1 })
            compare(keypad.redFunctionsActiveBits, 0x0009)
            compare(lineControl(3, "red", "conditionText").text, "вход PDM #2() активен (\u2B060.10с)")
        }

        // Removing asks nothing, clears the bit alone and flags the page's
        // device: the function number stays in its entry.
        function test_removal_data() {
            return [
                { tag: "module", dash: false },
                { tag: "dash", dash: true }
            ]
        }
        function test_removal(data) {
            DevSettings.pdm.functions[17].inChannelType = OkiroEnums.ChannelType_Constant
            DevSettings.pdm.functions[17].inChannel = 1
            DevSettings.pdm.functions[17].configBits = 1 << OkiroEnums.FunctionIsInternal
            setKeypad(0, { keypadType: OkiroEnums.Device_Keypad7, greenFunctionsActiveBits: 0x0004,
                           ledGreenFunction: ids([0, 0, 17]) }, data.dash)
            openPage(data.dash, 0, true)
            // A dash condition is worded as the module's function of that
            // number.
            compare(lineControl(2, "green", "conditionText").text, oKiro.getPdmFunctionDescription(17))
            verify(lineControl(2, "green", "conditionText").text !== "Не назначено")
            mouseClick(lineControl(2, "green", "deleteButton"))
            compare(oKiro.callsOf("createDialog").length, 0)
            var keypad = keypads(data.dash)[0]
            compare(keypad.greenFunctionsActiveBits, 0)
            compare(keypad.ledGreenFunction[2], 17)
            compare(lineControl(2, "green", "conditionText").text, "Не назначено")
            verify(!lineControl(2, "green", "deleteButton").enabled)
            compare(DevSettings.pdm.functions[17].configBits, 1 << OkiroEnums.FunctionIsInternal)
            if (data.dash) {
                verify(DevSettings.dash.extra.keypadsHasChanges)
                verify(DevSettings.dash.extra.functionsHasChanges)
                verify(!DevSettings.pdm.hasChanges)
            } else {
                verify(DevSettings.pdm.keypadsHasChanges)
                verify(DevSettings.pdm.functionsHasChanges)
                verify(!DevSettings.dash.hasChanges)
            }
        }

        // The change button of a keypad this device may not light, or of a
        // dash keypad, only explains; nothing opens and nothing changes.
        function test_changeRefused_data() {
            return [
                { tag: "module, not allowed", dash: false, canControl: false, title: "Внимание",
                  text: oKiro.refusedText },
                { tag: "dash, not allowed", dash: true, canControl: false, title: "Внимание",
                  text: oKiro.refusedText + "\n\nПриборная панель не может быть мастер устройством, только PDM" },
                { tag: "dash, allowed", dash: true, canControl: true, title: "Внимание", text: "В разработке" }
            ]
        }
        function test_changeRefused(data) {
            setKeypad(0, { keypadType: OkiroEnums.Device_EcumasterKeypad12 }, data.dash)
            openPage(data.dash, 0, data.canControl)
            var change = lineControl(0, "blue", "changeButton")
            compare(change.color, data.canControl ? "#2385b2" : "#999")
            mouseClick(change)
            var calls = oKiro.callsOf("createDialog")
            compare(calls.length, 1)
            compare(calls[0][0].dialogTitle, data.title)
            compare(calls[0][0].dialogText, data.text)
            verify(!calls[0][0].isCancelBtnVisible)
            compare(editor(), null)
            compare(DevSettings.pdm.hasChanges || DevSettings.dash.hasChanges, false)
            mouseClick(findChild(oKiro.lastDialog, "okBtn"))
            tryVerify(function () { return oKiro.lastDialog === null })
        }

        // An indicator whose function number lies outside the module's 200
        // is worded as unassigned, can be removed, and its change button
        // adds a new condition in its place.
        function test_idOutsideThePool() {
            setKeypad(0, { keypadType: OkiroEnums.Device_Keypad7, blueFunctionsActiveBits: 0x0002,
                           ledBlueFunction: ids([0, 230]) })
            openPage(false, 0, true)
            compare(lineControl(1, "blue", "conditionText").text, "Не назначено")
            verify(lineControl(1, "blue", "deleteButton").enabled)
            mouseClick(lineControl(1, "blue", "changeButton"))
            var props = oKiro.callsOf("internalFunctionSettingsDialog")[0][0]
            compare(props.isAddNew, true)
            var slot = editor().takenSlot
            editor().accept()
            compare(DevSettings.pdm.keypads[0].ledBlueFunction[1], slot)
            compare(DevSettings.pdm.keypads[0].blueFunctionsActiveBits, 0x0002)
            compare(lineControl(1, "blue", "conditionText").text, oKiro.getPdmFunctionDescription(slot))
        }

        // New settings rebuild the rows from the reloaded record.
        function test_newSettingsRebuild() {
            var folder = harness.makeFolder("keypad buttons")
            var names = ids([]).map(function (n, i) { return "Кн" + i })
            setKeypad(1, { keypadType: OkiroEnums.Device_EcumasterKeypad10, buttonsNames: names })
            DevSettings.pdm.keypadsHasChanges = true
            kernel.applyNewPdmSettings()
            kernel.exportFile(folder + "/module.zor12", OkiroEnums.Device_oZor12, OkiroEnums.Settings_FileType)
            setKeypad(1, { keypadType: OkiroEnums.Device_Keypad7, buttonsNames: ids([]).map(function () { return "" }) })
            openPage(false, 1, true)
            compare(list().count, 7)
            kernel.loadDataFromFile(folder + "/module.zor12", OkiroEnums.Device_oZor12, OkiroEnums.Settings_FileType)
            tryCompare(list(), "count", 10)
            compare(findChild(row(9), "buttonNameField").text, "Кн9")
            compare(DevSettings.pdm.hasChanges, false)
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false },
                { tag: "800 x 600", width: 800, height: 600, mobile: false },
                { tag: "phone", width: 2340, height: 1080, mobile: true },
                { tag: "800 x 600 screen", width: 560, height: 303, mobile: false },
                { tag: "960 x 600 screen", width: 672, height: 373, mobile: false },
                { tag: "1280 x 800 screen", width: 900, height: 515, mobile: false }
            ]
        }
        function test_pictures(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            DevSettings.pdm.inputs[2].inputName = "Стоп-сигнал"
            var f = DevSettings.pdm.functions[12]
            f.inChannelType = OkiroEnums.ChannelType_Tic124LogicInput
            f.inChannel = 2
            f.trueDelayHystOrFlash = 250
            f.configBits = 1 << OkiroEnums.FunctionIsInternal
            // The green line's condition a long one: a flash of an input with
            // a 30-letter name, its times and the inversion.
            DevSettings.pdm.inputs[3].inputName = "Выключатель стоп-сигнала левый"
            var flash = DevSettings.pdm.functions[13]
            flash.inChannelType = 1
            flash.inChannel = 3
            flash.conditionOperator = OkiroEnums.IfFlash
            flash.trueDelayHystOrFlash = 1500
            flash.falseDelayHystOrFlash = 750
            flash.configBits = (1 << OkiroEnums.FunctionIsInternal) | (1 << OkiroEnums.FunctionIsInvert)
            setKeypad(0, { keypadType: OkiroEnums.Device_Keypad7, redFunctionsActiveBits: 0x0001,
                           ledRedFunction: ids([12]), greenFunctionsActiveBits: 0x0003, ledGreenFunction: ids([13, 12]),
                           buttonsNames: ids([]).map(function (n, i) { return i === 0 ? "Стартер" : "" }) })
            oKiro.isPdmSettingsOnScreen = true
            openPage(false, 0, true)
            wait(700)
            oKiro.saveGrab(testCase, "keypad-buttons-" + data.tag)
            var text = lineControl(0, "red", "conditionText")
            var line = findChild(row(0), "redLine")
            verify(text.x + text.width <= line.width)
            // The lines' captions and conditions are no smaller than the
            // window's smallest text.
            var caption = lineControl(0, "red", "lineLabel")
            verify(caption.font.pixelSize >= AppStyle.smallestTextSize, "caption " + caption.font.pixelSize + " px")
            verify(caption.contentWidth <= caption.width, "caption " + caption.contentWidth + " wide in " + caption.width)
            verify(text.font.pixelSize >= AppStyle.smallestTextSize, "condition " + text.font.pixelSize + " px")
            // The long one too, as drawn, whole or ending in an ellipsis.
            var longText = lineControl(0, "green", "conditionText")
            verify(longText.text.indexOf("(ИНВЕРТ.)") > 0, longText.text)
            compare(oKiro.smallTexts(row(0)), [], "under " + AppStyle.smallestTextSize + " px")
            compare(oKiro.cutTexts(findChild(row(0), "greenLine")), [])
        }
    }
}
