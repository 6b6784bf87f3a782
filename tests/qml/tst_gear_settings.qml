import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.2
import OKIRO 1.0

// The gear dialog with the real kernel and model, opened as the window and
// the sensor data-source page open it: its source choices and layouts, what
// opening, editing and closing write, who applies, the limits of the stored
// ratios and gear count, the calibration replies, and the calibrations with
// a fake dash.
HarnessWindow {
    id: oKiro

    readonly property string dialogUrl: "qrc:/OKIRO/qml/dialogs/GearSettingsDialog.qml"
    // The common settings in the dash's image, and the gear sensor's record.
    readonly property int common: 5880
    readonly property int gearRecord: 2040 + 60 * 19

    TestCase {
        id: testCase
        name: "GearSettingsDialog"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        readonly property string offlineText: "нет подключения к oKiro, калибровка возможна только при активном "
                                              + "подключении и находясь в движении, со скоростью больше 30 км/ч и "
                                              + "оборотами двигателя выше 1000 \n двигаться нужно равномерно, "
                                              + "удерживая скорость и обороты примерно в одном значении"
        property var dialog: null
        property var device: null

        function init() {
            kernel.resetOkiroSettings()
            DevSettings.dash.hasChanges = false
            AppSettings.gear_settings_isUseDiff = true
            AppSettings.gear_settings_isGearsKnown = true
            oKiro.openerCalls = []
            oKiro.warningDialogClosedCount = 0
        }

        function cleanup() {
            if (dialog)
                dialog.destroy()
            dialog = null
            closeMessages()
            if (device) {
                device.stop()
                device = null
                tryCompare(kernel, "oKiroStatus", 0, 10000)
            }
            kernel.oKiroStatus = 0
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
        }

        // ---- helpers ----

        function gear() {
            return DevSettings.dash.sensors[OkiroEnums.Gear_index]
        }
        function settings() {
            return DevSettings.dash.commonSettings
        }

        // Writes fields into the gear sensor or the common settings and
        // applies them: nothing pending.
        function storeGear(fields) {
            for (var key in fields)
                gear()[key] = fields[key]
            DevSettings.dash.setSensorHasChanges(OkiroEnums.Gear_index)
            kernel.applyNewOkiroSettings()
            compare(DevSettings.dash.hasChanges, false)
        }
        function storeCommon(fields) {
            for (var key in fields)
                settings()[key] = fields[key]
            DevSettings.dash.commonSettingsHasChanges = true
            kernel.applyNewOkiroSettings()
            compare(DevSettings.dash.hasChanges, false)
        }

        function image() {
            return new Uint8Array(harness.storedValue("allSettingsData"))
        }
        function word(bytes, offset) {
            return bytes[offset] | (bytes[offset + 1] << 8)
        }

        function open(props) {
            dialog = oKiro.openDialog(oKiro.dialogUrl, props || {})
            verify(dialog !== null)
            return dialog
        }

        function part(name) {
            return findChild(dialog, name)
        }

        function texts(box) {
            var result = []
            for (var i = 0; i < box.model.count; ++i)
                result.push(box.model.get(i).text)
            return result
        }

        // The row of gear `gearNum` (0 the final drive), brought into view.
        function ratioRow(gearNum) {
            var list = part("gearsList")
            list.positionViewAtIndex(gearNum, ListView.Contain)
            list.forceLayout()
            return list.itemAtIndex(gearNum)
        }
        function ratioField(gearNum) {
            return findChild(ratioRow(gearNum), "ratioValueField")
        }

        function retype(field, text) {
            verify(field.enabled, "the field takes no text")
            mouseClick(field)
            tryVerify(function () { return field.activeFocus })
            field.selectAll()
            keyClick(Qt.Key_Delete)
            verify(harness.typeText(text))
        }

        // Closes the dialog by `how` and waits until it has gone.
        function closeBy(how) {
            var closing = dialog
            var gone = false
            closing.Component.destruction.connect(function () { gone = true })
            if (how === "close icon")
                mouseClick(findChild(closing, "cornerCloseArea"))
            else if (how === "backdrop")
                mouseClick(findChild(closing, "backdropArea"), 5, 5)
            else if (how === "escape")
                keyClick(Qt.Key_Escape)
            else if (how === "save")
                mouseClick(findChild(closing, "saveButton"))
            else if (how === "new settings")
                kernel.newConfigDownloadedFromOkiro()
            tryVerify(function () { return gone }, 5000)
            dialog = null
        }

        function infoTexts() {
            return oKiro.callsOf("infoDialog").map(function (args) { return args[0] })
        }

        // The message dialogs over the window.
        function closeMessages() {
            var items = oKiro.openedItems()
            for (var i = items.length - 1; i >= 0; --i) {
                if (items[i].infoMessageText !== undefined)
                    items[i].destroy()
            }
            wait(0)
        }

        function isFull() {
            var panel = part("panel")
            return panel.width === panel.fullWidth && part("fullContent").visible && part("ratioPanel").visible
        }
        function isCompact() {
            var panel = part("panel")
            return panel.width === panel.compactWidth && panel.height === panel.compactHeight
                    && !part("fullContent").visible && !part("ratioPanel").visible
        }

        // ---- source choices and layouts ----

        function test_sources_data() {
            var no = "Не использовать индикатор передачи", calculated = "Автоматически рассчитывать номер передачи"
            var ecu = "Получать номер передачи с ECU"
            return [
                { tag: "calculated: the whole panel at once", gear: { inputDataSource: 7 },
                  texts: [no, calculated, ecu], current: 1, full: true },
                { tag: "user table on input 4", gear: { inputDataSource: 5, inputSourceIndex: 4 },
                  texts: [no, calculated, "Аналоговый вход #5", ecu], current: 2 },
                { tag: "analog input 2", gear: { inputDataSource: 2, inputSourceIndex: 2 },
                  texts: [no, calculated, "Аналоговый вход #3", ecu], current: 2 },
                { tag: "GPS: no row", gear: { inputDataSource: 6 }, texts: [no, calculated, ecu], current: -1 },
                { tag: "digital inputs", gear: { inputDataSource: 4 },
                  texts: [no, calculated, ecu, "Цифровые входы"], current: 3 },
                { tag: "CAN", gear: { inputDataSource: 10 }, texts: [no, calculated, ecu, "Custom CAN"], current: 3 },
                { tag: "ECU, the protocol delivers the gear", gear: { inputDataSource: 1 },
                  texts: [no, calculated, ecu], current: 2 },
                { tag: "ECU, the protocol does not", protocol: 2, gear: { inputDataSource: 1 },
                  texts: [no, calculated], current: -1 }
            ]
        }
        function test_sources(data) {
            var protocol = data.protocol === undefined ? 4 : data.protocol
            compare(gear().ecuProtocolsSupport.indexOf(protocol) >= 0, data.protocol === undefined)
            storeCommon({ currEcuProtocol: protocol })
            storeGear(data.gear)
            var stored = harness.storedValue("allSettingsData")
            open()
            var combo = part("sourceCombo")
            compare(texts(combo), data.texts)
            compare(combo.currentIndex, data.current)
            compare(combo.enabled, true)
            if (data.full) {
                compare(isFull(), true)
                compare(part("infoLabel").visible, false)
            } else {
                compare(isCompact(), true)
                compare(part("infoLabel").text,
                        "Данную настройку можно произвести в окне:\n'Настройка данных всех показателей'\nВ меню настроек oKiro")
                verify(part("infoLabel").visible)
            }
            // Opening and closing write nothing.
            closeBy("close icon")
            compare(DevSettings.dash.hasChanges, false)
            compare(gear().inputDataSource, data.gear.inputDataSource)
            compare(harness.storedValue("allSettingsData"), stored)
            compare(oKiro.warningDialogClosedCount, 1)
        }

        // The user's choice goes into the gear sensor, nothing else, and
        // the panel follows it.
        function test_sourceChoice_data() {
            return [
                { tag: "no gear indicator", from: 7, row: 0, full: false },
                { tag: "the calculated gear", from: 6, row: 1, full: true }
            ]
        }
        function test_sourceChoice(data) {
            storeGear({ inputDataSource: data.from })
            open()
            var combo = part("sourceCombo")
            oKiro.chooseInCombo(testCase, combo, data.row)
            compare(gear().inputDataSource, combo.model.get(data.row).inputSource)
            compare(DevSettings.dash.sensorsHasChanges, true)
            compare(DevSettings.dash.commonSettingsHasChanges, false)
            tryVerify(function () { return data.full ? isFull() : isCompact() }, 5000)
        }

        // A click on the panel keeps the dialog; every other way closes it,
        // keeps what was edited unapplied, and ends the cells' warnings.
        function test_closing_data() {
            return [
                { tag: "close icon", how: "close icon" },
                { tag: "backdrop", how: "backdrop" },
                { tag: "escape", how: "escape" },
                { tag: "new settings", how: "new settings" }
            ]
        }
        function test_closing(data) {
            var stored = harness.storedValue("allSettingsData")
            open()
            var panel = part("panel")
            mouseClick(panel, 5, panel.height / 2)
            mouseClick(part("countRow"), 5, 5)
            compare(findChild(dialog, "opacityAndDestroy").running, false)
            mouseClick(part("gearsCountSpinBox").plusButton)
            compare(settings().gearsCount, 6)
            closeBy(data.how)
            compare(DevSettings.dash.commonSettingsHasChanges, true)
            compare(harness.storedValue("allSettingsData"), stored)
            compare(oKiro.warningDialogClosedCount, 1)
        }

        // Save applies over the window; opened by the data-source page it
        // only closes, for that page's "Применить".
        function test_save_data() {
            return [
                { tag: "from the window", props: {}, applies: true },
                { tag: "from the data-source page", props: { isFromAllSensorsConfigDialog: true }, applies: false }
            ]
        }
        function test_save(data) {
            open(data.props)
            compare(part("sourceCombo").visible, data.applies)
            compare(part("infoLabel").visible, false)
            compare(isFull(), true)
            mouseClick(part("gearsCountSpinBox").plusButton)
            closeBy("save")
            compare(DevSettings.dash.hasChanges, !data.applies)
            compare(word(image(), oKiro.common + 296), data.applies ? 6 : 5)
            compare(settings().gearsCount, 6)
        }

        // ---- the ratios ----

        function test_ratioEntry_data() {
            return [
                { tag: "2,75 in gear 3: entry 2 alone", gear: 3, text: "2,75", entry: 2, value: 2750 },
                { tag: "1.001 stores 1001", gear: 1, text: "1.001", entry: 0, value: 1001 },
                { tag: "the final drive, 4,1", gear: 0, text: "4,1", diff: 4100 },
                { tag: "65.535, the largest", gear: 5, text: "65.535", entry: 4, value: 65535 },
                // The 7 on its way was taken, and given back when the 0
                // did not fit: the ratio from before the edit stays.
                { tag: "70 does not fit: the ratio before it stays", gear: 1, text: "70", refused: true,
                  passedThrough: true },
                { tag: "0 refused", gear: 2, text: "0", refused: true }
            ]
        }
        function test_ratioEntry(data) {
            var before = Array.from(settings().gearRatios)
            open()
            var field = ratioField(data.gear)
            retype(field, data.text)
            compare(field.acceptableInput, !data.refused)
            var expected = Array.from(before)
            if (data.entry !== undefined)
                expected[data.entry] = data.value
            compare(Array.from(settings().gearRatios), expected)
            compare(settings().diffRatio, data.diff === undefined ? 3900 : data.diff)
            compare(DevSettings.dash.commonSettingsHasChanges,
                    data.entry !== undefined || data.diff !== undefined || data.passedThrough === true)
            // Left, the field shows what is stored (a number typed stays as
            // typed).
            mouseClick(part("countRow"), 5, 5)
            tryCompare(field, "activeFocus", false)
            var stored = data.gear === 0 ? settings().diffRatio : settings().gearRatios[data.gear - 1]
            compare(Number(field.text.replace(",", ".")), stored / 1000)
        }

        // Typed key by key, 20000 passes 2 and 20 and turns red at its
        // third digit; "Сохранить" then says which ratio is out of its range
        // and saves and sends nothing, neither the text nor a ratio the keys
        // passed on their way (the field, left for the message, shows the
        // ratio held again); a ratio typed then goes out.
        function test_refusedRatioSaved_data() {
            return [
                { tag: "gear 2", gear: 2, offset: 304 + 2 },
                { tag: "the final drive", gear: 0, offset: 298 }
            ]
        }
        function test_refusedRatioSaved(data) {
            var ratios = Array.from(settings().gearRatios)
            ratios[1] = 2345
            storeCommon({ diffRatio: 4100, gearRatios: ratios })
            var held = data.gear === 0 ? 4100 : 2345
            device = oKiro.connectDevice(testCase, "dash")
            open()
            var field = ratioField(data.gear)
            retype(field, "20000")
            compare(field.text, "20000")
            verify(!field.acceptableInput)
            compare(field.color, Qt.color("red"))
            var imageBefore = device.image()
            mouseClick(findChild(dialog, "saveButton"))
            var popup = oKiro.shownPopup(testCase)
            compare(popup.dialogTitle, "Значение вне диапазона")
            verify(popup.dialogText.indexOf(data.gear === 0 ? "«Главная пара»" : "«Передача 2»") >= 0, popup.dialogText)
            verify(popup.dialogText.indexOf("0.001 – 65.535") >= 0, popup.dialogText)
            oKiro.answerPopup(testCase, "okBtn")
            compare(field.text, (held / 1000).toFixed(3))
            verify(oKiro.settleLink(testCase, device))
            compare(device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData), 0)
            compare(device.image(), imageBefore)
            compare(data.gear === 0 ? settings().diffRatio : settings().gearRatios[data.gear - 1], held)
            verify(dialog !== null && dialog.visible)

            retype(field, "3.5")
            closeBy("save")
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData) === 1
            }, 10000)
            compare(word(new Uint8Array(device.image()), oKiro.common + data.offset), 3500)
            compare(data.gear === 0 ? settings().diffRatio : settings().gearRatios[data.gear - 1], 3500)
        }

        // By keyboard alone against the dash: Tab into a ratio of 0 selects
        // its "0.00", so that the figures typed replace it (appended, eleven
        // nines made "0.009" and the rest went unseen). The nines show in
        // red, refused: the ratio held stays and shows again once Tab
        // leaves. Shift+Tab back and "3.5" then replace it, and "Сохранить",
        // reached by Tab and pressed with Return, sends 3500 in the gear's
        // entry.
        function test_ratioTypedAfterTab() {
            var ratios = Array.from(settings().gearRatios)
            ratios[1] = 0
            storeCommon({ gearRatios: ratios })
            device = oKiro.connectDevice(testCase, "dash")
            open()
            var field = ratioField(2)
            compare(field.text, "0.00")
            verify(oKiro.tabTo(testCase, field))
            compare(field.selectionStart, 0)
            compare(field.selectionEnd, field.text.length)
            oKiro.saveGrab(testCase, "gear-ratio-after-tab")
            for (var i = 0; i < 11; ++i)
                keyClick(Qt.Key_9)
            compare(field.text, "99999999999")
            compare(field.color, Qt.color("red"))
            verify(field.isRefused)
            compare(settings().gearRatios[1], 0)
            keyClick(Qt.Key_Tab)
            verify(!field.activeFocus)
            compare(field.text, "0.00")
            compare(settings().gearRatios[1], 0)

            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            verify(field.activeFocus)
            compare(field.selectedText, "0.00")
            verify(harness.typeText("3.5"))
            compare(field.text, "3.5")
            compare(settings().gearRatios[1], 3500)
            verify(oKiro.tabTo(testCase, part("saveButton")))
            var closing = dialog
            var gone = false
            closing.Component.destruction.connect(function () { gone = true })
            keyClick(Qt.Key_Return)
            tryVerify(function () { return gone }, 5000)
            dialog = null
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData) === 1
            }, 10000)
            var sent = new Uint8Array(device.image())
            compare(word(sent, oKiro.common + 304 + 2), 3500)
            ratios[1] = 3500
            compare(Array.from(settings().gearRatios), ratios)
        }

        // A ratio the dash measured goes into its gear's entry and shows
        // there; a gear outside the list or a value too large for the entry
        // changes nothing.
        function test_gearReplies_data() {
            return [
                { tag: "gear 3", num: 3, value: 2100, entry: 2 },
                { tag: "gear 24, the last entry", num: 24, value: 1500, entry: 23 },
                { tag: "gear 0", num: 0, value: 2100 },
                { tag: "gear 25", num: 25, value: 2100 },
                { tag: "70000 does not fit", num: 3, value: 70000 }
            ]
        }
        function test_gearReplies(data) {
            var before = Array.from(settings().gearRatios)
            open()
            var field = ratioField(3)
            kernel.newGearCalibrationValueRecieved(data.num, data.value, true)
            var expected = Array.from(before)
            if (data.entry !== undefined)
                expected[data.entry] = data.value
            compare(Array.from(settings().gearRatios), expected)
            compare(DevSettings.dash.hasChanges, data.entry !== undefined)
            compare(field.text, (expected[2] / 1000).toFixed(3))
            compare(infoTexts(), [])
        }

        // The rows follow the gear count; the count is written at every
        // change the user makes.
        function test_rowsFollowCount() {
            open()
            var spin = part("gearsCountSpinBox")
            var model = part("gearsListModel")
            compare(model.count, 6)
            mouseClick(spin.plusButton)
            compare([settings().gearsCount, model.count], [6, 7])
            compare(ratioField(6).text, "0.500")
            mouseClick(spin.minusButton)
            mouseClick(spin.minusButton)
            compare([settings().gearsCount, model.count], [4, 5])
            compare(DevSettings.dash.commonSettingsHasChanges, true)
        }

        // A stored count outside 2 to 12 shows within it, and stays as it
        // is until the user changes it; the wheel list follows what shows.
        function test_gearsCountOutOfRange_data() {
            return [
                { tag: "40", stored: 40, shown: 12, after: 11 },
                { tag: "0", stored: 0, shown: 2, after: 3 }
            ]
        }
        function test_gearsCountOutOfRange(data) {
            storeCommon({ gearsCount: data.stored })
            device = oKiro.connectDevice(testCase, "dash")
            open()
            var spin = part("gearsCountSpinBox")
            compare(spin.value, data.shown)
            compare(part("gearsListModel").count, data.shown + 1)
            mouseClick(part("wheelButton"))
            compare(part("gearSelect").count, data.shown + 1)
            compare(settings().gearsCount, data.stored)
            compare(DevSettings.dash.hasChanges, false)
            mouseClick(data.after > data.shown ? spin.plusButton : spin.minusButton)
            compare(settings().gearsCount, data.after)
        }

        // The standard final drive is written at once, even when stored
        // already; the final drive field then only shows it.
        function test_standardDrive_data() {
            return [
                { tag: "another drive stored", stored: 4100 },
                { tag: "the standard drive stored", stored: 3900 }
            ]
        }
        function test_standardDrive(data) {
            storeCommon({ diffRatio: data.stored })
            open()
            var field = ratioField(0)
            compare([field.enabled, field.opacity], [true, 1])
            mouseClick(part("isNoUseDiff"))
            compare(settings().diffRatio, 3900)
            compare(DevSettings.dash.commonSettingsHasChanges, true)
            compare(AppSettings.gear_settings_isUseDiff, false)
            compare([field.enabled, field.opacity, field.text], [false, 0.5, "3.900"])

            DevSettings.dash.hasChanges = false
            mouseClick(part("isUseDiff"))
            compare(AppSettings.gear_settings_isUseDiff, true)
            compare(DevSettings.dash.hasChanges, false)
            compare(field.enabled, true)
        }

        // The calculators show only while the ratios are not known; the
        // choice is the computer's alone.
        function test_gearsKnown() {
            open()
            var calculators = function () {
                return [0, 1, 5].map(function (g) { return findChild(ratioRow(g), "calibrateGearButton").visible })
            }
            compare(calculators(), [false, false, false])
            mouseClick(part("isNoGearsKnown"))
            compare(AppSettings.gear_settings_isGearsKnown, false)
            compare(calculators(), [false, true, true])
            mouseClick(part("isGearsKnown"))
            compare(AppSettings.gear_settings_isGearsKnown, true)
            compare(calculators(), [false, false, false])
            compare(DevSettings.dash.hasChanges, false)
        }

        // The radio buttons start from the preferences and write nothing.
        function test_radioStart_data() {
            return [
                { tag: "both known", useDiff: true, gearsKnown: true },
                { tag: "neither known", useDiff: false, gearsKnown: false }
            ]
        }
        function test_radioStart(data) {
            storeCommon({ diffRatio: 4100 })
            AppSettings.gear_settings_isUseDiff = data.useDiff
            AppSettings.gear_settings_isGearsKnown = data.gearsKnown
            open()
            compare([part("isUseDiff").checked, part("isNoUseDiff").checked], [data.useDiff, !data.useDiff])
            compare([part("isGearsKnown").checked, part("isNoGearsKnown").checked], [data.gearsKnown, !data.gearsKnown])
            compare(ratioField(0).enabled, data.useDiff)
            compare(findChild(ratioRow(1), "calibrateGearButton").visible, !data.gearsKnown)
            compare(settings().diffRatio, 4100)
            compare(DevSettings.dash.hasChanges, false)
        }

        // ---- calibrations ----

        // Only a link that answers counts: otherwise both calibrations say
        // so and ask nothing.
        function test_offline_data() {
            return [ { tag: "offline", status: 0 }, { tag: "boot loader", status: 2 } ]
        }
        function test_offline(data) {
            AppSettings.gear_settings_isGearsKnown = false
            open()
            kernel.oKiroStatus = data.status
            mouseClick(findChild(ratioRow(2), "calibrateGearButton"))
            closeMessages()
            mouseClick(part("wheelButton"))
            compare(infoTexts(), [offlineText, offlineText])
            compare(part("gearSelect").visible, false)
        }

        function test_help() {
            open()
            mouseClick(part("helpButton"))
            var text = infoTexts()[0]
            var button = "\"Калибровать по передаче, размер колеса\""
            verify(text.indexOf("Внимание, расчет работает только со скоростью взятой с датчика абс или "
                                + "трансмиссии.\n\n\nРасчет по скорости GPS не работает\n\n\n1. ") === 0)
            compare(text.split(button).length, 3)
            verify(text.indexOf("окончальную калибровку, нажав на кнопку " + button + " находясь в движении\n\n\n2. ") > 0)
            verify(text.indexOf("после чего нажать на кнопку " + button + " находясь в движении на известной передаче.") > 0)
            verify(text.endsWith("удерживая скорость и обороты примерно в одном значении\n"))
            // Still open: the message is over it.
            verify(dialog !== null)
        }

        // Gear 3's calculator asks the dash; its answer lands in entry 2.
        function test_gearCalibrationOnline() {
            AppSettings.gear_settings_isGearsKnown = false
            device = oKiro.connectDevice(testCase, "dash")
            open()
            mouseClick(findChild(ratioRow(3), "calibrateGearButton"))
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.GearCalibration, 3) === 1
            }, 10000)
            device.sendCommand(OkiroEnums.GearCalibration, 2750, 3)
            tryVerify(function () { return settings().gearRatios[2] === 2750 }, 10000)
            compare(DevSettings.dash.commonSettingsHasChanges, true)
            compare(ratioField(3).text, "2.750")
        }

        // The wheel calibration in gear 5: over the window its answer is
        // applied at once; from the data-source page it waits.
        function test_wheelCalibrationOnline_data() {
            return [
                { tag: "from the window", props: {}, applies: true },
                { tag: "from the data-source page", props: { isFromAllSensorsConfigDialog: true }, applies: false }
            ]
        }
        function test_wheelCalibrationOnline(data) {
            device = oKiro.connectDevice(testCase, "dash")
            open(data.props)
            var select = part("gearSelect")
            var button = part("wheelButton")
            mouseClick(button)
            compare(select.visible, true)
            compare(texts(select), ["Выберите передачу, по которой калибровать размер колеса", " по 1 передаче",
                                    " по 2 передаче", " по 3 передаче", " по 4 передаче", " по 5 передаче"])
            compare(select.currentIndex, 0)
            // It covers the button.
            var boxAt = select.mapToItem(dialog, 0, 0), buttonAt = button.mapToItem(dialog, 0, 0)
            compare([boxAt.x, boxAt.y, select.width, select.height], [buttonAt.x, buttonAt.y, button.width, button.height])

            oKiro.chooseInCombo(testCase, select, 0)
            compare(select.visible, true)
            oKiro.chooseInCombo(testCase, select, 5)
            compare(select.visible, false)
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.AllGearsCalibration, 5) === 1
            }, 10000)
            compare(device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.AllGearsCalibration), 1)

            device.sendCommand(OkiroEnums.AllGearsCalibration, 120500, 5)
            tryCompare(settings(), "wheelCircleLenght", 120500, 10000)
            compare(infoTexts(), ["Калибровка с учетом колеса, по 5 передаче произведена успешно"])
            if (data.applies) {
                tryVerify(function () {
                    return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData) === 1
                }, 10000)
                var sent = new Uint8Array(device.image())
                compare(word(sent, oKiro.common + 300) + (word(sent, oKiro.common + 302) << 16), 120500)
            }
            verify(oKiro.settleLink(testCase, device))
            compare(device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData), data.applies ? 1 : 0)
            compare(DevSettings.dash.hasChanges, !data.applies)
        }

        // ---- a reset while open ----

        // The settings go back to the defaults while the dialog is open:
        // its edits reach the model's sensor and settings as they are now.
        function test_resetWhileOpen() {
            storeGear({ inputDataSource: 7 })
            open()
            kernel.resetOkiroSettings()
            retype(ratioField(2), "2,5")
            oKiro.chooseInCombo(testCase, part("sourceCombo"), 0)
            closeBy("close icon")
            compare([DevSettings.dash.sensorsHasChanges, DevSettings.dash.commonSettingsHasChanges], [true, true])
            kernel.applyNewOkiroSettings()
            var bytes = image()
            compare(bytes[oKiro.gearRecord + 29], 0)
            compare(word(bytes, oKiro.common + 304 + 2), 2500)
            compare(kernel.getSensor(OkiroEnums.Gear_index).inputDataSource, 0)
        }

        // ---- layout ----

        function test_layout_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false },
                { tag: "small", width: 672, height: 420, mobile: false },
                { tag: "phone", width: 2340, height: 1080, mobile: true },
                { tag: "800x600-screen", width: 560, height: 303, mobile: false },
                { tag: "960x600-screen", width: 672, height: 373, mobile: false },
                { tag: "1280x800-screen", width: 900, height: 515, mobile: false }
            ]
        }
        function test_layout(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            storeCommon({ gearsCount: 12 })
            AppSettings.gear_settings_isGearsKnown = false
            open()
            var panel = part("panel")
            compare(dialog.margin, 30 * oKiro.scaleX)
            compare([panel.width, panel.height], [0.8 * oKiro.width, 0.95 * oKiro.dialogsHeight])
            compare([panel.x + panel.width / 2, panel.y + panel.height / 2], [oKiro.width / 2, oKiro.height / 2])

            // One font for the four captions, and the longest fits.
            var radios = ["isUseDiff", "isNoUseDiff", "isGearsKnown", "isNoGearsKnown"].map(part)
            var size = radios[0].font.pixelSize
            radios.forEach(function (radio) {
                compare(radio.font.pixelSize, size)
                var caption = findChild(radio, "caption")
                verify(caption.leftPadding + caption.contentWidth <= radio.width + 0.5, radio.text)
            })

            // The left column, the ratio panel and the bottom row keep apart
            // and within the panel.
            var ratioPanel = part("ratioPanel")
            var column = ["sourceCombo", "countRow", "diffPlate", "gearsPlate"].map(part)
            column.forEach(function (item) {
                verify(item.x + item.width <= ratioPanel.x, item.objectName)
            })
            for (var c = 1; c < column.length; ++c)
                verify(column[c].y >= column[c - 1].y + column[c - 1].height, column[c].objectName)
            var row = part("bottomRow")
            verify(column[3].y + column[3].height <= row.y)
            verify(ratioPanel.y + ratioPanel.height <= row.y)
            var buttons = ["wheelButton", "helpButton", "saveButton"].map(part)
            verify(buttons[0].width > 0)
            for (var b = 1; b < buttons.length; ++b)
                verify(buttons[b].x >= buttons[b - 1].x + buttons[b - 1].width, buttons[b].objectName)
            verify(row.x + buttons[2].x + buttons[2].width <= panel.width)
            oKiro.saveGrab(testCase, "gear-settings-full-" + data.tag)
            // No text under the window's smallest size, the captions above
            // neither; the ratios' labels whole.
            compare(oKiro.smallTexts(panel), [], "under " + AppStyle.smallestTextSize + " px")
            compare(oKiro.cutTexts(part("gearsList")), [])

            // Gear 12 is reached by scrolling the list.
            var list = part("gearsList")
            verify(list.contentHeight > list.height)
            for (var turn = 0; turn < 40 && !list.atYEnd; ++turn)
                mouseWheel(list, list.width / 2, list.height / 2, 0, -120)
            tryVerify(function () { return list.atYEnd && !list.moving }, 5000)
            var last = list.itemAtIndex(12)
            verify(last !== null)
            var lastAt = last.mapToItem(ratioPanel, 0, 0)
            verify(lastAt.y >= 0 && lastAt.y + last.height <= ratioPanel.height + 0.5)
            var calculator = findChild(last, "calibrateGearButton")
            verify(calculator.visible)
            verify(calculator.mapToItem(ratioPanel, calculator.width, 0).x <= ratioPanel.width)
            oKiro.saveGrab(testCase, "gear-settings-full-scrolled-" + data.tag)

            // The small panel.
            oKiro.chooseInCombo(testCase, part("sourceCombo"), 0)
            tryVerify(isCompact, 5000)
            tryCompare(part("infoLabel"), "opacity", 1, 5000)
            var hint = part("infoLabel")
            verify(hint.y + hint.height <= panel.height)
            verify(hint.x >= 0 && hint.x + hint.width <= panel.width)
            oKiro.saveGrab(testCase, "gear-settings-compact-" + data.tag)
            // The hint keeps the window's smallest text size, whole.
            compare(oKiro.smallTexts(panel), [], "under " + AppStyle.smallestTextSize + " px")
            compare(oKiro.cutTexts(panel), [])
        }
    }
}
