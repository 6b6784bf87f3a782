import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The logging settings dialog: opening writes and sends nothing, stored
// values the controls cannot show, saving through the confirmation (to a
// fake dash, offline, cancelled), the controls' enabling and the estimate's
// recomputation, the tabs, the ways it closes, and how it looks.
HarnessWindow {
    id: oKiro

    SignalSpy { id: logsSpy; signalName: "dataChanged" }
    SignalSpy { id: configSpy; signalName: "configChangedSignal" }
    SignalSpy { id: flagSpy; signalName: "commonSettingsUpdated" }

    LogsSettingsCase {
        id: testCase
        name: "LogsSettingsDialog"
        window: oKiro

        function init() {
            resetSettings()
            logsSpy.target = logs()
            logsSpy.clear()
            configSpy.target = kernel
            configSpy.clear()
        }

        // The settings tab's shown values.
        function shownValues() {
            return {
                on: part("logOnOffCheckbox").checked,
                loop: part("logCloseloopCheckbox").checked,
                files: part("logFilesAmountSpinBox").value,
                rate: part("logRateCombo").currentText,
                size: part("logFileSizeSpinBox").value,
                pause: part("logDelayCombo").currentText
            }
        }
        readonly property var valueControls: ["logCloseloopCheckbox", "logFilesAmountSpinBox", "logRateCombo",
                                              "logFileSizeSpinBox", "logDelayCombo", "logTriggersOrAndCombo",
                                              "logTrigger1SourceCombo", "logTrigger1IfMoreCombo",
                                              "logTrigger1ValueField", "logTrigger2SourceCombo",
                                              "logTrigger2IfMoreCombo", "logTrigger2ValueField"]
        function enabledControls() {
            return valueControls.filter(function (name) { return part(name).enabled })
        }

        // ---- opening ----

        function test_openingWritesAndSendsNothing() {
            connectDash()
            configSpy.clear()
            var before = storedImage()
            open()
            compare(shownValues(), { on: false, loop: true, files: 3, rate: "10", size: 2, pause: "10 сек" })
            compare(texts(part("logRateCombo")), ["10", "25", "50"])
            compare(texts(part("logDelayCombo")), ["1 сек", "2 сек", "3 сек", "4 сек", "5 сек", "6 сек", "7 сек",
                                                   "8 сек", "9 сек", "10 сек"])
            compare(dialog.isSettingsActive, true)
            compare(part("settingsColumn").visible, true)
            compare(part("sensorListColumn").visible, false)
            // No channel is recorded by default.
            compare(part("capacityLabel").text, "± вместимость файла  00:00:00  общая  00:00:00")

            verify(oKiro.settleLink(testCase, device))
            compare(receivedBesidesKeepAlive().length, 0)
            compare(logsSpy.count, 0)
            compare(configSpy.count, 0)
            compare(DevSettings.dash.commonSettingsHasChanges, false)
            compare(DevSettings.dash.hasChanges, false)
            compare(storedImage(), before)
        }

        // ---- what is shown and saved ----

        function test_storedValuesShownAndSaved_data() {
            return [
                { tag: "beyond every control", config: 0xE1, files: 25, size: 30, pause: 11, rate: 30,
                  shown: { on: true, loop: false, files: 20, rate: "10", size: 24, pause: "" },
                  saved: [0xE1, 0x0A, 0x14, 0x18, 0x0B] },
                { tag: "zeros", config: 0xA2, files: 0, size: 0, pause: 0, rate: 0,
                  shown: { on: false, loop: true, files: 2, rate: "10", size: 1, pause: "10 сек" },
                  saved: [0xA2, 10, 2, 1, 10] },
                { tag: "lower bounds", config: 0x03, files: 1, size: 1, pause: 1, rate: 25,
                  shown: { on: true, loop: true, files: 2, rate: "25", size: 1, pause: "1 сек" },
                  saved: [0x03, 25, 2, 1, 1] },
                { tag: "upper bounds", config: 0x40, files: 20, size: 24, pause: 10, rate: 50,
                  shown: { on: false, loop: false, files: 20, rate: "50", size: 24, pause: "10 сек" },
                  saved: [0x40, 50, 20, 24, 10] },
                { tag: "a rate above the rows", config: 0x01, files: 4, size: 3, pause: 255, rate: 100,
                  shown: { on: true, loop: false, files: 4, rate: "10", size: 3, pause: "" },
                  saved: [0x01, 10, 4, 3, 255] }
            ]
        }
        function test_storedValuesShownAndSaved(data) {
            store({ config: data.config, maxFilesCount: data.files, logFileSizeMB: data.size,
                    logPauseDelay: data.pause, rateHz: data.rate })
            storeModel()
            var before = storedImage()
            open()
            compare(shownValues(), data.shown)
            compare(enabledControls().length, data.shown.on ? valueControls.length : 0)

            saveAndClose()
            var after = storedImage()
            compare(after.slice(logsOffset, logsOffset + 5), data.saved)
            // The triggers and channels are written back as they were; the
            // rest of the image is untouched.
            differences(before, after).forEach(function (offset) {
                verify(offset >= logsOffset && offset < logsOffset + 5, "changed at " + offset)
            })
            compare(DevSettings.dash.hasChanges, false)
        }

        function test_save_data() {
            return [
                { tag: "online, nothing changed", online: true, change: false },
                { tag: "online, one more file", online: true, change: true },
                // The buttons are walked as they read: "Отмена", then OK.
                { tag: "online, one more file, OK by Tab and Space", online: true, change: true,
                  answer: [Qt.Key_Tab, Qt.Key_Tab, Qt.Key_Space] },
                { tag: "online, one more file, OK by Tab and Return", online: true, change: true,
                  answer: [Qt.Key_Tab, Qt.Key_Tab, Qt.Key_Return] },
                { tag: "offline, one more file", online: false, change: true }
            ]
        }
        function test_save(data) {
            // Values the dialog shows as they are (the default rate is not).
            store({ config: 0x1F, rateHz: 25 })
            storeModel()
            if (data.online)
                connectDash()
            configSpy.clear()
            var before = storedImage()
            open()
            if (data.change)
                mouseClick(findChild(part("logFilesAmountSpinBox"), "plusButton"))
            compare(part("logFilesAmountSpinBox").value, data.change ? 4 : 3)
            flagSpy.target = DevSettings.dash
            flagSpy.clear()
            configSpy.clear()
            saveAndClose(data.answer)

            // The flag went up and was cleared by the apply.
            compare(flagSpy.count, 2)
            compare(configSpy.count, 1)
            compare(DevSettings.dash.hasChanges, false)
            var after = storedImage()
            compare(differences(before, after), data.change ? [logsOffset + 2] : [])
            compare(after[logsOffset + 2], data.change ? 4 : 3)
            if (!data.online) {
                compare(kernel.oKiroStatus, 0)
                return
            }
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData) === 1
            }, 5000)
            verify(oKiro.settleLink(testCase, device))
            compare(device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData), 1)
            compare(device.receivedCount(OkiroEnums.FlashData, OkiroEnums.AllData), 0)
            var index = device.received.findIndex(function (message) {
                return message.action === OkiroEnums.FlashData && message.type === OkiroEnums.CommonSettingsData
            })
            var sent = Array.from(new Uint8Array(device.receivedData(index)))
            compare(sent.slice(496, 496 + logsSize), after.slice(logsOffset, logsOffset + logsSize))
        }

        function test_confirmationNotSavedStaysOpen_data() {
            return [
                { tag: "Отмена", answer: "cancelBtn" },
                { tag: "Escape", answer: "escape" },
                { tag: "Отмена by Tab and Space", answer: [Qt.Key_Tab, Qt.Key_Space] }
            ]
        }
        function test_confirmationNotSavedStaysOpen(data) {
            store({ config: 0x1F })
            storeModel()
            var before = storedImage()
            logsSpy.clear()
            open()
            mouseClick(findChild(part("logFilesAmountSpinBox"), "plusButton"))
            mouseClick(part("logCloseloopCheckbox"))
            compare(part("logCloseloopCheckbox").checked, false)

            save(data.answer)
            compare(dialogGone, false)
            compare(dialog.opacity, 1)
            compare([part("logFilesAmountSpinBox").value, part("logCloseloopCheckbox").checked], [4, false])
            compare(logsSpy.count, 0)
            compare([logs().maxFilesCount, logs().config], [3, 0x1F])
            compare(DevSettings.dash.commonSettingsHasChanges, false)
            compare(storedImage(), before)

            // The values kept are saved by a later confirmation.
            saveAndClose()
            compare(storedBlock().slice(0, 3), [0x1D, 10, 4])
        }

        function test_confirmationText_data() {
            return [
                { tag: "desktop", mobile: false, place: "компьютер" },
                { tag: "phone", mobile: true, place: "мобильное устройство" }
            ]
        }
        function test_confirmationText(data) {
            oKiro.isMobile = data.mobile
            open()
            mouseClick(part("saveButton"))
            var shown = oKiro.lastDialog
            verify(shown !== null)
            compare(shown.dialogTitle, "Внимание")
            compare(shown.dialogText, "при изменении настроек логирования, все файлы логов находящиеся в памяти "
                    + "oKiro будут удалены\n\nесли вы не скачали нужные файлы на " + data.place
                    + ", сделайте это перед изменением настроек логирования")
            compare(shown.isCancelBtnVisible, true)
        }

        // Settings refilled in the same object while the dialog is open (a
        // download, a reset) are not shown; the save writes the dialog's.
        function test_settingsReplacedWhileOpen() {
            store({ config: 0x1F, maxFilesCount: 5, logFileSizeMB: 7 })
            open()
            kernel.resetOkiroSettings()
            compare([logs().maxFilesCount, logs().logFileSizeMB, logs().config], [3, 2, 0x1E])
            compare(dialog.logsSettings, logs())
            compare(shownValues(), { on: true, loop: true, files: 5, rate: "10", size: 7, pause: "10 сек" })
            saveAndClose()
            compare(storedBlock().slice(0, 4), [0x1F, 10, 5, 7])
        }

        // ---- enabling and the estimate ----

        function test_enablingAndRecomputing() {
            // One sensor, 2 files of 1 MB at 10 Hz, logging off.
            store({ config: 0x1E, stdSensors: 0x10000, maxFilesCount: 2, logFileSizeMB: 1, rateHz: 10 })
            open()
            compare(capacityText(), ["02:54:45", "05:49:31"])
            compare(enabledControls(), [])
            compare(part("logOnOffCheckbox").enabled, true)
            compare(part("saveButton").enabled, true)

            // The dialog reads the masks when it computes: a second sensor
            // shows whether it did.
            logs().stdSensors = 0x30000
            // A spin box changed while disabled does not recompute.
            part("logFilesAmountSpinBox").value = 3
            compare(capacityText(), ["02:54:45", "05:49:31"])
            // The rate does, enabled or not: 25 Hz × (2 × 2 + 8) bytes.
            compare(part("logRateCombo").enabled, false)
            part("logRateCombo").currentIndex = 1
            compare(capacityText(), ["00:58:15", "02:54:45"])

            logs().stdSensors = 0x10000
            mouseClick(part("logOnOffCheckbox"))
            compare(dialog.logingActive, true)
            compare(enabledControls(), valueControls)
            compare(capacityText(), ["00:58:15", "02:54:45"])

            // Enabled spin boxes recompute at once: 25 Hz × 10 bytes.
            mouseClick(findChild(part("logFileSizeSpinBox"), "plusButton"))
            compare(part("logFileSizeSpinBox").value, 2)
            compare(capacityText(), ["02:19:48", "06:59:25"])
            logs().stdSensors = 0
            mouseClick(findChild(part("logFilesAmountSpinBox"), "minusButton"))
            compare(capacityText(), ["00:00:00", "00:00:00"])
            // The pause never does.
            logs().stdSensors = 0x10000
            choose(part("logDelayCombo"), 2)
            compare(capacityText(), ["00:00:00", "00:00:00"])

            // Off again: disabled, values kept.
            mouseClick(part("logOnOffCheckbox"))
            compare(enabledControls(), [])
            compare(shownValues(), { on: false, loop: true, files: 2, rate: "25", size: 2, pause: "3 сек" })
            compare(DevSettings.dash.commonSettingsHasChanges, false)
        }

        // ---- tabs and closing ----

        function test_tabs() {
            open()
            var settingsTab = part("settingsTab")
            var sensorsTab = part("sensorsListTab")
            var colours = function () {
                return [settingsTab.color, part("settingsTabLabel").color, sensorsTab.color,
                        part("sensorsListTabLabel").color].map(String)
            }
            compare(colours(), ["#00000000", "#000000", "#2385b2", "#ffffff"])
            // A pressed blue header already looks shown.
            mousePress(sensorsTab)
            compare(colours(), ["#00000000", "#000000", "#00000000", "#000000"])
            compare(dialog.isSettingsActive, true)
            mouseRelease(sensorsTab)
            compare(dialog.isSettingsActive, false)
            compare(colours(), ["#2385b2", "#ffffff", "#00000000", "#000000"])
            compare([part("settingsColumn").visible, part("sensorListColumn").visible, part("listShadow").visible],
                    [false, true, true])
            compare(part("capacityLabel").visible, true)
            compare(part("saveButton").visible, true)

            // The values of the settings tab stay as they were.
            mouseClick(settingsTab)
            compare(dialog.isSettingsActive, true)
            compare(part("logFilesAmountSpinBox").value, 3)
            compare([part("settingsColumn").visible, part("sensorListColumn").visible, part("listShadow").visible],
                    [true, false, false])
        }

        function test_closing_data() {
            return [
                { tag: "a tap on the body", closes: false,
                  act: function () {
                      var body = part("logSettingsDialog")
                      mouseClick(body, body.width / 2, body.height - 3)
                  } },
                { tag: "a tap beside the body", closes: true,
                  act: function () { mouseClick(oKiro, 20, oKiro.height / 2) } },
                { tag: "the close icon", closes: true,
                  act: function () { mouseClick(part("cornerCloseIcon")) } },
                { tag: "Escape", closes: true,
                  act: function () { keyClick(Qt.Key_Escape) } }
            ]
        }
        function test_closing(data) {
            store({ config: 0x1F })
            storeModel()
            var before = storedImage()
            open()
            mouseClick(findChild(part("logFilesAmountSpinBox"), "plusButton"))
            data.act()
            if (data.closes) {
                waitGone()
            } else {
                wait(300)
                compare(dialogGone, false)
                compare(dialog.opacity, 1)
            }
            compare(oKiro.lastDialog, null)
            compare(logs().maxFilesCount, 3)
            compare(DevSettings.dash.commonSettingsHasChanges, false)
            compare(storedImage(), before)
        }

        // ---- how it looks ----

        // The parts that must lie wholly inside the body, clear of each
        // other.
        readonly property var settingsParts: ["logOnOffCheckbox", "logCloseloopCheckbox", "logFilesAmountSpinBox",
                                              "logRateCombo", "logFileSizeSpinBox", "logDelayCombo",
                                              "logTriggersOrAndCombo", "logTrigger1SourceCombo",
                                              "logTrigger1IfMoreCombo", "logTrigger1ValueField",
                                              "logTrigger2SourceCombo", "logTrigger2IfMoreCombo",
                                              "logTrigger2ValueField", "capacityLabel", "saveButton"]
        function rectOf(item, inItem) {
            var corner = item.mapToItem(inItem, 0, 0)
            return { x: corner.x, y: corner.y, right: corner.x + item.width, bottom: corner.y + item.height }
        }
        function apart(a, b) {
            return a.right <= b.x + 0.5 || b.right <= a.x + 0.5 || a.bottom <= b.y + 0.5 || b.bottom <= a.y + 0.5
        }
        // The items drawn: the controls and the captions above them.
        function drawnRects(body) {
            var rects = settingsParts.map(function (name) { return { name: name, rect: rectOf(part(name), body) } })
            settingsParts.forEach(function (name) {
                var cell = part(name).parent
                for (var i = 0; i < cell.children.length; ++i) {
                    var child = cell.children[i]
                    if (child.objectName === "caption" && child.text !== "")
                        rects.push({ name: child.text, rect: rectOf(child, body) })
                }
            })
            return rects
        }

        function test_look_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false, name: "logs-settings",
                  body: [985.6, 692.76], rowHeight: 90 },
                { tag: "small screen", width: 672, height: 420, mobile: false, name: "logs-settings-small",
                  body: [517.44, 343.16] },
                { tag: "phone", width: 2340, height: 1080, mobile: true, name: "logs-settings-phone",
                  body: [1801.8, 993.6] }
            ]
        }
        function test_look(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            store({ config: 0x1F, stdSensors: 0x30000, modules: 4 })
            open()
            var body = part("logSettingsDialog")
            fuzzyCompare(body.width, data.body[0], 0.01)
            fuzzyCompare(body.height, data.body[1], 0.01)
            // Centred on whole pixels.
            fuzzyCompare(body.x, (data.width - body.width) / 2, 1)
            fuzzyCompare(body.y, (data.height - body.height) / 2, 1)
            if (data.rowHeight !== undefined)
                compare(part("settingsColumn").rowHeight, data.rowHeight)
            compare(part("sensorsListTab").x, body.width / 2)
            fuzzyCompare(part("sensorsListTab").height, 0.15 * body.height, 0.01)

            var column = part("settingsColumn")
            var lastRow = part("trigger2Row")
            verify(lastRow.y + lastRow.height <= column.height + 0.5, "the rows fit their column")
            var rects = drawnRects(body)
            var whole = { x: 0, y: 0, right: body.width, bottom: body.height }
            for (var i = 0; i < rects.length; ++i) {
                var r = rects[i].rect
                verify(r.x >= whole.x - 0.5 && r.right <= whole.right + 0.5 && r.y >= part("settingsTab").height - 0.5
                       && r.bottom <= whole.bottom + 0.5, rects[i].name + " inside the body")
                for (var j = i + 1; j < rects.length; ++j)
                    verify(apart(r, rects[j].rect), rects[i].name + " clear of " + rects[j].name)
            }
            // Shown in full.
            verify(part("capacityLabel").contentWidth <= rectOf(part("saveButton"), body).x
                   - part("capacityLabel").x, "the capacity line")

            wait(600)
            oKiro.saveGrab(testCase, data.name)
            openChannels()
            var list = findChild(dialog, "listOfSensors")
            tryVerify(function () { return list.itemAtIndex(0) !== null }, 5000)
            // The last rows, with the module rows.
            list.positionViewAtEnd()
            wait(600)
            oKiro.saveGrab(testCase, data.name + "-channels")
        }
    }
}
