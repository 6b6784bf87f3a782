import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.2
import OKIRO 1.0

// The ECU and warnings lists on the program's settings stack with the real
// kernel and model: which sensors each lists and in which order, what a row
// says about its sensor, what its switch writes (with the ECU question),
// which warning dialog a row opens and where, a reset while the page is
// open, and the way to a fake dash.
HarnessWindow {
    id: oKiro

    readonly property string pageName: "listOfSensorsByInputSource"

    TestCase {
        id: testCase
        name: "SensorLists"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        property var page: null
        property var device: null

        function init() {
            kernel.resetOkiroSettings()
            DevSettings.dash.hasChanges = false
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
            oKiro.openerCalls = []
        }

        function cleanup() {
            if (oKiro.lastDialog)
                oKiro.lastDialog.destroy()
            oKiro.settingsStacks().forEach(function (stack) { stack.destroy() })
            page = null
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

        function sensor(id) {
            return id >= 100 ? DevSettings.dash.customSensors[id - 100] : DevSettings.dash.sensors[id]
        }

        // Writes fields into sensors ({ id: { field: value } }) and applies
        // them: nothing pending.
        function store(sensors) {
            for (var id in sensors) {
                for (var key in sensors[id])
                    sensor(Number(id))[key] = sensors[id][key]
                DevSettings.dash.setSensorHasChanges(Number(id))
            }
            kernel.applyNewOkiroSettings()
            compare(DevSettings.dash.hasChanges, false)
        }

        function open(mode) {
            page = oKiro.openStackPage(testCase, oKiro.pageName, mode === "ecu" ? { setEcu: true } : { setWarnings: true })
            return page
        }

        function model() {
            return findChild(page, "workingModel")
        }
        function listedIds() {
            var ids = []
            for (var i = 0; i < model().count; ++i)
                ids.push(model().get(i).idd)
            return ids
        }
        function switches() {
            var on = []
            for (var i = 0; i < model().count; ++i)
                on.push(model().get(i).switchOn)
            return on
        }

        // The row of a sensor, brought into view.
        function row(id) {
            var index = listedIds().indexOf(id)
            verify(index >= 0, "no row for " + id)
            var list = findChild(page, "listOfSensors")
            list.positionViewAtIndex(index, ListView.Contain)
            list.forceLayout()
            return list.itemAtIndex(index)
        }
        function part(id, name) {
            return findChild(row(id), name)
        }

        function storedRecord(id) {
            var image = new Uint8Array(harness.storedValue("allSettingsData"))
            var base = id >= 100 ? 3960 + 60 * (id - 100) : 2040 + 60 * id
            return image.slice(base, base + 60)
        }

        // ---- which rows ----

        function test_rows_data() {
            return [
                { tag: "warnings: the sensors that may warn, warnings on first", mode: "warnings",
                  title: "Активируйте и настройте предупреждения по желаемым показателям",
                  icon: "qrc:/OKIRO/images/icons/settings/alert_white.svg",
                  ids: [1, 2, 3, 4, 9, 12, 13, 16, 100, 15, 17, 18, 102],
                  on: [true, true, true, true, true, true, true, true, true, false, false, false, false] },
                { tag: "ECU, protocol 4: what it delivers, the ECU's first", mode: "ecu", protocol: 4,
                  title: "Выберите какие данные получать с ECU",
                  icon: "qrc:/OKIRO/images/icons/settings/ecu_white.svg",
                  ids: [1, 2, 3, 4, 7, 13, 15, 16, 17, 18, 19],
                  on: [true, true, true, true, true, true, true, true, true, true, false] },
                { tag: "ECU, protocol 2", mode: "ecu", protocol: 2, ids: [2, 3, 13, 15, 17, 18, 9],
                  on: [true, true, true, true, true, true, false] },
                { tag: "ECU, protocol 0: nothing", mode: "ecu", protocol: 0, ids: [], on: [] }
            ]
        }
        function test_rows(data) {
            // Two named user sensors, one warning; an unnamed one is not active.
            store({ 100: { customShortName: "Масло КПП", inputDataSource: 2, isWarningEnable: true },
                    102: { customShortName: "Наддув 2", isWarningEnable: false },
                    101: { isWarningEnable: true } })
            DevSettings.dash.commonSettings.currEcuProtocol = data.protocol === undefined ? 4 : data.protocol
            open(data.mode)
            if (data.title !== undefined) {
                compare(page.dialogTitle.text, data.title)
                compare(page.headerIcon, data.icon)
                compare(page.objectName, "setWarningsListDialog")
            }
            compare(listedIds(), data.ids)
            compare(switches(), data.on)
            for (var i = 0; i < data.ids.length; ++i) {
                compare(model().get(i).isEnabled, data.on[i])
                compare(model().get(i).title, sensor(data.ids[i]).sensorName)
            }
            // Opening writes nothing.
            compare(DevSettings.dash.hasChanges, false)
            compare(page.applyButtonRight.visible, false)
        }

        // The rows stay as built: a switch turned keeps its place, and a
        // change made elsewhere shows in the switch only when the list is
        // built again (by new settings).
        function test_snapshot() {
            open("warnings")
            var ids = listedIds()
            mouseClick(part(2, "enablChkBox"))
            mouseClick(part(15, "enablChkBox"))
            compare(listedIds(), ids)
            compare([sensor(2).isWarningEnable, sensor(15).isWarningEnable], [false, true])
            sensor(2).isWarningEnable = true
            compare(part(2, "enablChkBox").checked, false)
            kernel.newConfigDownloadedFromOkiro()
            compare(listedIds().indexOf(15) < listedIds().indexOf(17), true)
            compare(part(2, "enablChkBox").checked, true)
            compare(part(15, "enablChkBox").checked, true)
        }

        // ---- what a row says ----

        function test_subtitles_data() {
            var E = OkiroEnums
            return [
                { tag: "battery, whatever its source", id: E.BatteryVolts_index, fields: { inputDataSource: 2 },
                  text: "Встроенный" },
                { tag: "analog input", id: 2, fields: { inputDataSource: 2, inputSourceIndex: 1 },
                  text: "Аналоговый 2 Вход 5В, пин ", pin: ["analogInputs", 1] },
                { tag: "user table on a pull-up input", id: 2, fields: { inputDataSource: 5, inputSourceIndex: 7 },
                  text: "Аналоговый 2 Вход(с подтяжкой), пин ", pin: ["analogInputs", 7] },
                { tag: "pulse input", id: E.Speed_index, fields: { inputDataSource: 3, inputSourceIndex: 1 },
                  text: "2 Вход для индуктивных датчиков, пин ", pin: ["freqInputs", 1] },
                { tag: "digital input", id: 2, fields: { inputDataSource: 4, inputSourceIndex: 2 },
                  text: "Вход/Выход общего назначения #3" },
                { tag: "ECU", id: 2, fields: { inputDataSource: 1 }, text: "ECU" },
                { tag: "GPS module", id: 2, fields: { inputDataSource: 6 }, text: "GPS модуль" },
                { tag: "analog input past the board's", id: 2, fields: { inputDataSource: 2, inputSourceIndex: 11 },
                  text: "Аналоговый вход #12" },
                { tag: "pulse input past the board's", id: E.Speed_index, fields: { inputDataSource: 3, inputSourceIndex: 4 },
                  text: "Вход для импульсных датчиков #5" },
                { tag: "a source without a name", id: 2, fields: { inputDataSource: 11 }, text: "Источник #11" }
            ]
        }
        function test_subtitles(data) {
            open("warnings")
            var label = part(data.id, "subTitleLabel")
            // The row follows the sensor as it changes.
            for (var key in data.fields)
                sensor(data.id)[key] = data.fields[key]
            // The pin texts follow the dash's board.
            var pins = data.pin ? kernel.oKiroDescription[data.pin[0]].pin : []
            verify(!data.pin || pins[data.pin[1]].length > 0)
            compare(label.text, data.text + (data.pin ? pins[data.pin[1]] : ""))
            compare(label.visible, true)
            compare(label.textFormat, Text.PlainText)
        }

        // The texts a page shows: every Text under `item` on show.
        function shownTexts(item, found) {
            found = found || []
            if (!item || !item.children)
                return found
            for (var child of Array.from(item.children)) {
                if (!child.visible)
                    continue
                if (child.fontInfo !== undefined && child.text !== undefined && String(child.text) !== "")
                    found.push(child)
                shownTexts(child, found)
            }
            return found
        }

        // In small windows no text of the lists is drawn smaller than the
        // window's smallest text, the rows' subtitles ("ECU", an input and
        // its pin) too; a subtitle too long for its row ends in an ellipsis.
        function test_readableTexts_data() {
            var rows = []
            for (var size of [[800, 600], [960, 600], [560, 303]]) {
                for (var mode of ["warnings", "ecu"])
                    rows.push({ tag: mode + ", " + size.join(" x "), size: size, mode: mode })
            }
            return rows
        }
        function test_readableTexts(data) {
            oKiro.setUp(data.size[0], data.size[1], false)
            tryCompare(oKiro, "sizeApplied", true)
            sensor(2).inputDataSource = 1
            sensor(OkiroEnums.Speed_index).inputDataSource = 3
            sensor(OkiroEnums.Speed_index).inputSourceIndex = 1
            open(data.mode)
            var small = shownTexts(page).filter(function (text) {
                return text.fontInfo.pixelSize < AppStyle.smallestTextSize
            }).map(function (text) {
                return text.objectName + " \"" + text.text + "\" at " + text.fontInfo.pixelSize + " px"
            })
            oKiro.saveGrab(testCase, "sensor-list-" + data.mode + "-" + data.size.join("x"))
            compare(small, [], "under " + AppStyle.smallestTextSize + " px")
            var subtitles = shownTexts(page).filter(function (text) { return text.objectName === "subTitleLabel" })
            verify(subtitles.length > 0)
            for (var subtitle of subtitles) {
                verify(subtitle.contentWidth <= subtitle.width + 0.5 || subtitle.truncated, subtitle.text)
                verify(subtitle.elide === Text.ElideRight)
            }
        }

        // The threshold the row shows, from the live sensor; the red dot
        // says the warning lights the lamps.
        function test_summary_data() {
            var E = OkiroEnums
            return [
                { tag: "oil pressure: by its table", id: E.OilPressure_index,
                  fields: { isWarningIfMore: true, warningValueMax: 500 }, text: "По таблице" },
                { tag: "above, whole", id: E.WaterTemp_index,
                  fields: { isWarningIfMore: true, warningValueMax: 105, units: "C" }, text: "> 105C" },
                { tag: "below, hundredths", id: E.BatteryVolts_index,
                  fields: { isWarningIfMore: false, isFloat: true, warningValueMin: 1150, units: "V" }, text: "< 11.50V" },
                { tag: "above, 1250 hundredths", id: E.WaterTemp_index,
                  fields: { isWarningIfMore: true, isFloat: true, warningValueMax: 1250, units: " bar" },
                  text: "> 12.50 bar" },
                { tag: "user sensor, with the lamps", id: 100,
                  fields: { isWarningIfMore: false, isFloat: false, warningValueMin: 7, units: "бар",
                            isUseShiftLight: true }, text: "< 7бар", dot: true }
            ]
        }
        function test_summary(data) {
            store({ 100: { customShortName: "Масло КПП", isWarningEnable: true } })
            open("warnings")
            var label = part(data.id, "summaryLabel")
            for (var key in data.fields)
                sensor(data.id)[key] = data.fields[key]
            compare(label.text, data.text)
            compare(part(data.id, "shiftLightDot").visible, data.dot === true)
            tryCompare(part(data.id, "quickWarning"), "y", 0, 5000)
        }

        // A name from the image (at most the 24 bytes its record keeps)
        // shows as it is written.
        function test_nameWithMarkup() {
            store({ 101: { customShortName: "<b>T</b><img src=x.png>" } })
            open("warnings")
            var title = part(101, "titleLabel")
            compare(title.textFormat, Text.PlainText)
            compare(title.text, "<b>T</b><img src=x.png>")
            compare(harness.requestCount("x.png"), 0)
        }

        // ---- warnings: the switch and the dialogs ----

        function test_warningSwitch_data() {
            return [
                { tag: "standard sensor on", id: 15, on: true, flag: "sensorsHasChanges" },
                { tag: "standard sensor off", id: 3, on: false, flag: "sensorsHasChanges" },
                { tag: "user sensor on", id: 102, on: true, flag: "customSensorsHasChanges" }
            ]
        }
        function test_warningSwitch(data) {
            store({ 102: { customShortName: "Наддув 2" } })
            open("warnings")
            var rowHeight = AppStyle.basicRowHeight
            var summary = part(data.id, "quickWarning")
            tryCompare(summary, "y", data.on ? -rowHeight : 0, 5000)
            mouseClick(part(data.id, "enablChkBox"))
            compare(sensor(data.id).isWarningEnable, data.on)
            compare(DevSettings.dash[data.flag], true)
            compare(page.applyButtonRight.visible, true)
            // The summary and the arrow come in with the warning, go with it.
            tryCompare(summary, "y", data.on ? 0 : -rowHeight, 5000)
            tryCompare(part(data.id, "listArrow"), "scale", data.on ? 1 : 0, 5000)
            // Only the switch's field is written.
            var record = storedRecord(data.id)
            kernel.applyNewOkiroSettings()
            var after = storedRecord(data.id)
            record[2] = record[2] ^ 0x08
            compare(Array.from(after), Array.from(record))
        }

        // A row whose warning is on opens its dialog over the page, made by
        // the page; a row whose warning is off opens nothing.
        function test_warningDialogs_data() {
            var E = OkiroEnums
            return [
                { tag: "engine speed: the shift lights", id: E.EngineRpm_index, type: "RpmWarningDialog" },
                { tag: "oil pressure", id: E.OilPressure_index, type: "OilPressureWarningDialog" },
                { tag: "water temperature", id: E.WaterTemp_index, type: "WarningDialog", currIndex: 3 },
                { tag: "user sensor", id: 100, type: "WarningDialog", currIndex: 100 },
                { tag: "warning off", id: E.IntakeAirTemp_index }
            ]
        }
        function test_warningDialogs(data) {
            store({ 100: { customShortName: "Масло КПП", isWarningEnable: true } })
            open("warnings")
            mouseClick(part(data.id, "rowButton"), 10, 10)
            var dialog = findChild(page, "warningDialog")
            compare(oKiro.callsOf("openDialog").length, 0)
            if (data.type === undefined) {
                compare(dialog, null)
                return
            }
            verify(dialog !== null)
            verify(String(dialog).indexOf(data.type + "_QMLTYPE") === 0, String(dialog))
            compare(dialog.parent, page)
            if (data.currIndex !== undefined)
                compare(dialog.currIndex, data.currIndex)
        }

        // A warning dialog of this page leaves its save to the page's
        // "Применить".
        function test_warningDialogSaveWaitsForApply() {
            open("warnings")
            var before = harness.storedValue("allSettingsData")
            mouseClick(part(OkiroEnums.WaterTemp_index, "rowButton"), 10, 10)
            var dialog = findChild(page, "warningDialog")
            mouseClick(findChild(dialog, "useShiftLight"))
            mouseClick(dialog.saveButton)
            tryVerify(function () { return findChild(page, "warningDialog") === null }, 5000)
            compare(sensor(3).isUseShiftLight, true)
            compare(harness.storedValue("allSettingsData"), before)
            compare(part(3, "shiftLightDot").visible, true)
            compare(page.applyButtonRight.visible, true)
            mouseClick(page.applyButtonRight)
            compare(DevSettings.dash.hasChanges, false)
            verify(harness.storedValue("allSettingsData") !== before)
        }

        // ---- ECU: the switch and the question ----

        // A sensor read elsewhere is taken to the ECU only when the user
        // says so; the question's Escape counts as "Отмена".
        function test_ecuQuestion_data() {
            return [
                { tag: "analog input: accept", fields: { inputDataSource: 2, inputSourceIndex: 2 },
                  source: "Аналоговый вход #3", answer: "okBtn", on: true },
                { tag: "analog input: cancel", fields: { inputDataSource: 2, inputSourceIndex: 2 },
                  source: "Аналоговый вход #3", answer: "cancelBtn", on: false },
                { tag: "analog input: escape", fields: { inputDataSource: 2, inputSourceIndex: 2 },
                  source: "Аналоговый вход #3", answer: "escape", on: false },
                { tag: "pulse input: no number", fields: { inputDataSource: 3, inputSourceIndex: 1 },
                  source: "Вход для импульсных датчиков", answer: "okBtn", on: true }
            ]
        }
        function test_ecuQuestion(data) {
            var id = 2
            store({ 2: data.fields })
            var before = harness.storedValue("allSettingsData")
            open("ecu")
            compare(part(id, "enablChkBox").checked, false)
            mouseClick(part(id, "enablChkBox"))
            var question = oKiro.lastDialog
            verify(question !== null)
            compare(question.dialogTitle, "Температура масла")
            compare(question.dialogText, "Данный показатель уже подключен используя\n" + data.source
                    + "\n\nХотите переназначить?")
            compare(question.isCancelBtnVisible, true)
            compare(sensor(id).inputDataSource, data.fields.inputDataSource)
            if (data.answer === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(findChild(question.contentItem, data.answer))
            tryCompare(oKiro, "lastDialog", null, 5000)
            compare(part(id, "enablChkBox").checked, data.on)
            compare(sensor(id).inputDataSource, data.on ? OkiroEnums.InputSourceEcu : data.fields.inputDataSource)
            compare(sensor(id).inputSourceIndex, data.fields.inputSourceIndex)
            compare(DevSettings.dash.sensorsHasChanges, data.on)
            if (!data.on)
                compare(harness.storedValue("allSettingsData"), before)
        }

        // Off reads nothing; on again goes to the ECU without a question;
        // the row drops its source line while the sensor is unused.
        function test_ecuOffAndOn() {
            open("ecu")
            var id = OkiroEnums.WaterTemp_index
            var title = part(id, "titleLabel")
            compare(part(id, "subTitleLabel").visible, true)
            mouseClick(part(id, "enablChkBox"))
            compare(sensor(id).inputDataSource, OkiroEnums.InputSourceNo)
            compare(DevSettings.dash.sensorsHasChanges, true)
            compare(part(id, "subTitleLabel").visible, false)
            compare(title.y + title.height / 2, part(id, "rowButton").height / 2)
            mouseClick(part(id, "enablChkBox"))
            compare(oKiro.lastDialog, null)
            compare(sensor(id).inputDataSource, OkiroEnums.InputSourceEcu)
            compare(part(id, "subTitleLabel").text, "ECU")
            // The gear without a source is still listed, and taken directly.
            store({ 19: { inputDataSource: 0 } })
            kernel.newConfigDownloadedFromOkiro()
            mouseClick(part(OkiroEnums.Gear_index, "enablChkBox"))
            compare(oKiro.lastDialog, null)
            compare(sensor(OkiroEnums.Gear_index).inputDataSource, OkiroEnums.InputSourceEcu)
        }

        // ---- a reset while open ----

        // The settings go back to the defaults while the page is open: its
        // switches write into the model's sensors as they are now.
        function test_resetWhileOpen_data() {
            return [
                { tag: "warnings", mode: "warnings", id: 15, byte: 2, mask: 0x08, value: 0x08 },
                { tag: "ECU", mode: "ecu", id: 3, byte: 29, mask: 0xFF, value: 0 }
            ]
        }
        function test_resetWhileOpen(data) {
            open(data.mode)
            kernel.resetOkiroSettings()
            mouseClick(part(data.id, "enablChkBox"))
            mouseClick(page.applyButtonRight)
            compare(DevSettings.dash.hasChanges, false)
            compare(storedRecord(data.id)[data.byte] & data.mask, data.value)
            compare(kernel.getSensor(data.id), sensor(data.id))
        }

        // ---- to the dash ----

        // Warnings switched on for a standard and a user sensor go out
        // together with "Применить".
        function test_applyOnline() {
            store({ 102: { customShortName: "Наддув 2" } })
            device = oKiro.connectDevice(testCase, "dash")
            open("warnings")
            mouseClick(part(15, "enablChkBox"))
            mouseClick(part(102, "enablChkBox"))
            mouseClick(page.applyButtonRight)
            tryVerify(function () { return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.AllData) === 1 }, 10000)
            verify(oKiro.settleLink(testCase, device))
            var sent = new Uint8Array(device.image())
            compare(sent[2040 + 60 * 15 + 2] & 0x08, 0x08)
            compare(sent[3960 + 60 * 2 + 2] & 0x08, 0x08)
            compare(page.applyButtonRight.visible, false)
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "warnings-desktop", mode: "warnings", width: 1280, height: 800, mobile: false },
                { tag: "ecu-desktop", mode: "ecu", width: 1280, height: 800, mobile: false },
                { tag: "warnings-small", mode: "warnings", width: 672, height: 420, mobile: false },
                { tag: "warnings-phone", mode: "warnings", width: 2340, height: 1080, mobile: true },
                { tag: "ecu-phone", mode: "ecu", width: 2340, height: 1080, mobile: true }
            ]
        }
        function test_pictures(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            store({ 100: { customShortName: "Температура масла в коробке передач", isWarningEnable: true,
                           isUseShiftLight: true, units: "C", warningValueMax: 130, isWarningIfMore: true },
                    9: { inputDataSource: 5, inputSourceIndex: 7 },
                    17: { inputDataSource: 3, inputSourceIndex: 0 } })
            open(data.mode)
            var ids = listedIds()
            // Every row's texts stay within the row, left of the summary or
            // the switch.
            for (var i = 0; i < Math.min(ids.length, 5); ++i) {
                var title = part(ids[i], "titleLabel")
                var limit = data.mode === "warnings" ? part(ids[i], "quickWarning").x : part(ids[i], "enablChkBox").x
                verify(title.x + title.width <= limit, ids[i])
                verify(title.y >= 0 && title.y + title.height <= row(ids[i]).height + 0.5, ids[i])
                var check = part(ids[i], "enablChkBox")
                verify(check.x + check.width <= row(ids[i]).width, ids[i])
            }
            if (data.mode === "warnings")
                tryCompare(part(ids[0], "quickWarning"), "y", 0, 5000)
            oKiro.saveGrab(testCase, "sensor-lists-" + data.tag)
        }
    }
}
