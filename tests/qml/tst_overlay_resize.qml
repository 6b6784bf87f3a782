import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml/LogicWordingCases.js" as Cases

// The dialogs and the pages' lists while the window changes its size under
// them (moved to a screen of another size, or its height dragged): opened at
// the window of a 1280 x 800 screen, shrunk to that of a 960 x 600 and then
// an 800 x 600 screen and grown back, each lays itself out as it does when
// opened at that size: a dialog's buttons inside the window and its named
// parts clear of each other, each row of a list as that row opened there,
// its texts inside the window and clear of its buttons.
HarnessWindow {
    id: oKiro

    TestCase {
        id: testCase
        name: "OverlayResize"
        when: windowShown

        property var dialog: null
        // The fake dash of a row that needs the program online.
        property var device: null

        function init() {
            oKiro.mainMenuLeft.visible = true
        }

        function cleanup() {
            closeDialog()
            closePage()
            if (device !== null) {
                device.stop()
                device = null
                tryCompare(oKiro.oKiroKernel, "oKiroStatus", 0, 10000)
            }
            // What a page's rows were given to show.
            kernel.resetOkiroSettings()
            kernel.loadDefaultPdmSettings(true)
            DevSettings.dash.hasChanges = false
            DevSettings.pdm.hasChanges = false
            kernel.localLogsFilesList.forEach(function (file) { kernel.deleteFileWithAbsolutePath(file.apath) })
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
            oKiro.mainMenuLeft.visible = false
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
        }

        function closeDialog() {
            if (dialog)
                dialog.destroy()
            dialog = null
            wait(0)
        }

        // The frame's parts every row looks at, besides its own.
        readonly property var frameParts: ["backgroundItem", "dialogTitle", "saveButton", "cancelButton",
                                           "cornerCloseIcon"]

        // Each editor with what it is opened with, its parts that must keep
        // clear of each other (in pairs; "group/part" is a part inside a
        // part) and its own buttons besides the frame's.
        function test_followsTheWindow_data() {
            return [
                { tag: "counter", url: "qrc:/OKIRO/qml/logicDialogs/CounterFunctionDialog.qml",
                  props: { isAddNew: true, thisFunctionId: 7 },
                  apart: [["eepromLabel", "overridesGroup/titleLabel"], ["eepromInfoBtn", "overrideInfoBtn"],
                          ["overridesGroup/titleLabel", "overrideInfoBtn"], ["eepromLabel", "eepromStateComboBox"],
                          ["minimumValueSpinBox", "maxValueSpinBox"]] },
                { tag: "condition", url: "qrc:/OKIRO/qml/logicDialogs/InternalFunctionSettingsDialog.qml",
                  props: { isAddNew: false, thisFunctionId: 7 },
                  apart: [["inChannelTypeLabel", "inChannelTypeComboBox"], ["operatorLabel", "operatorComboBox"],
                          ["inChannelComboBox", "operatorComboBox"], ["formPanel", "saveButton"]] },
                { tag: "trip", url: "qrc:/OKIRO/qml/dialogs/TripConfigDialog.qml", props: {},
                  apart: [["isShowTripCheckBox", "tripATitle"], ["tripATitle", "tripBTitle"],
                          ["tripAReset", "tripBReset"]] },
                { tag: "warning", url: "qrc:/OKIRO/qml/dialogs/WarningDialog.qml", props: { currIndex: 2 },
                  apart: [["dialogTitle", "checkBoxGroup"], ["checkBoxGroup", "saveButton"],
                          ["ifMoreWarningCaption", "ifMoreWarningSpinbox"],
                          ["useShiftLight", "autoDisableWarningCheckBox"]] },
                { tag: "oil pressure warning", url: "qrc:/OKIRO/qml/dialogs/OilPressureWarningDialog.qml", props: {},
                  apart: [["dialogTitle", "checkBoxesArea"], ["checkBoxesArea", "tableArea"],
                          ["checkBoxesArea", "saveButton"]] },
                { tag: "engine speed warning", url: "qrc:/OKIRO/qml/dialogs/RpmWarningDialog.qml", props: {},
                  apart: [["redLineSpinBox", "brightnessSlider"], ["greenSpinBox", "yellowSpinBox"],
                          ["redSpinBox", "saveButton"]] },
                { tag: "brightness", url: "qrc:/OKIRO/qml/dialogs/lightPwmDialog.qml", props: {},
                  buttons: ["lightPwmSaveButton"],
                  apart: [["lcdPwmSlider", "lcdAuto"], ["sensorSensivitySlider", "lightPwmSaveButton"]] },
                { tag: "password", url: "qrc:/OKIRO/qml/pdmDialogs/PdmPasswordSettingsDialog.qml",
                  props: { isSetPassword: true },
                  apart: [["dialogTitle", "passwordFields"], ["passwordField", "passwordRepeatField"],
                          ["passwordFields", "saveButton"]] },
                { tag: "message", url: "qrc:/OKIRO/qml/dialogs/InfoDialog.qml",
                  props: { infoMessageText: "Настройки сохранены в файл" }, buttons: ["okButton"],
                  apart: [["titleText", "okButton"]] },
                { tag: "sync", url: "qrc:/OKIRO/qml/dialogs/SyncDialog.qml", props: {},
                  buttons: ["localButton", "okiroButton"],
                  apart: [["titleText", "localHalf"], ["localHalf", "deviceHalf"], ["localButton", "okiroButton"]] },
                { tag: "logs", url: "qrc:/OKIRO/qml/dialogs/LogsDialog.qml", props: {},
                  buttons: ["settingsButton", "removeButton"],
                  apart: [["titleLabel", "settingsButton"], ["centerRow1", "centerRow2"],
                          ["labelRow1", "labelRow2"]] },
                // Online, the note that logging waits while the dialog is
                // open takes two lines beside the settings button; shrunk
                // at once to the smallest window, it still shows.
                { tag: "logs online", url: "qrc:/OKIRO/qml/dialogs/LogsDialog.qml", props: {}, online: true,
                  steps: [[560, 350], [672, 420], [900, 562]],
                  buttons: ["settingsButton", "removeButton"],
                  apart: [["titleLabel", "settingsButton"], ["settingsButton", "lbl2"]] },
                { tag: "global function", url: "qrc:/OKIRO/qml/logicDialogs/GlobalFunctionDialog.qml",
                  props: { parentFuncId: 7 }, buttons: ["backButton"], apart: [] }
            ]
        }

        function part(name) {
            var found = dialog
            for (var step of name.split("/"))
                found = found ? findChild(found, step) : null
            verify(found !== null, name)
            return found
        }

        // Where an item shows in the window: a text by its letters' lines
        // (its box may reach further), anything else by its box.
        function shownBox(item) {
            var left = 0
            var top = 0
            var width = item.width
            var height = item.height
            if (item.contentWidth !== undefined && item.fontInfo !== undefined) {
                var spareWidth = item.width - item.leftPadding - item.rightPadding - item.contentWidth
                var spareHeight = item.height - item.topPadding - item.bottomPadding - item.contentHeight
                left = item.leftPadding + (item.horizontalAlignment === Text.AlignHCenter ? spareWidth / 2
                                           : item.horizontalAlignment === Text.AlignRight ? spareWidth : 0)
                top = item.topPadding + (item.verticalAlignment === Text.AlignVCenter ? spareHeight / 2
                                         : item.verticalAlignment === Text.AlignBottom ? spareHeight : 0)
                width = Math.min(item.contentWidth, item.width)
                height = Math.min(item.contentHeight, item.height)
            }
            var corner = item.mapToItem(oKiro, left, top)
            var end = item.mapToItem(oKiro, left + width, top + height)
            return Qt.rect(corner.x, corner.y, end.x - corner.x, end.y - corner.y)
        }

        function shown(item) {
            for (var up = item; up && up !== dialog; up = up.parent) {
                if (!up.visible)
                    return false
            }
            return true
        }

        function namesOf(data) {
            var names = frameParts.concat(data.buttons || [])
            for (var pair of data.apart) {
                for (var name of pair) {
                    if (names.indexOf(name) < 0)
                        names.push(name)
                }
            }
            return names
        }

        // The shown parts' boxes, rounded to whole pixels, by name (null
        // for a part not shown).
        function layout(data) {
            var boxes = {}
            for (var name of namesOf(data)) {
                var item = part(name)
                var box = shownBox(item)
                boxes[name] = shown(item) ? [Math.round(box.x), Math.round(box.y), Math.round(box.width),
                                             Math.round(box.height)] : null
            }
            return boxes
        }

        function open(data, size) {
            oKiro.setUp(size[0], size[1], false)
            tryCompare(oKiro, "sizeApplied", true)
            dialog = oKiro.openDialog(data.url, data.props)
            verify(dialog !== null)
            tryCompare(dialog, "opacity", 1)
            return settled(data)
        }

        function resize(data, size) {
            oKiro.setUp(size[0], size[1], false)
            tryCompare(oKiro, "sizeApplied", true)
            return settled(data)
        }

        // The layout once it has stood still (rows made after the first
        // frame, a list placed, a grid laid out again).
        function settled(data) {
            verify(oKiro.waitUntilStill(testCase, function () { return JSON.stringify(layout(data)) }, 300, 10000))
            return layout(data)
        }

        function apart(a, b) {
            return a.x + a.width <= b.x + 0.5 || b.x + b.width <= a.x + 0.5
                    || a.y + a.height <= b.y + 0.5 || b.y + b.height <= a.y + 0.5
        }

        // The buttons shown that lie outside the window, and the parts
        // shown that run into each other.
        function problems(data, when) {
            var found = []
            var window = Qt.rect(0, 0, oKiro.width, oKiro.height)
            for (var name of ["saveButton", "cancelButton", "cornerCloseIcon"].concat(data.buttons || [])) {
                var button = part(name)
                var box = shownBox(button)
                if (shown(button) && (box.x < -0.5 || box.y < -0.5 || box.x + box.width > window.width + 0.5
                                      || box.y + box.height > window.height + 0.5))
                    found.push(when + ": " + name + " " + JSON.stringify(box) + " outside the window")
            }
            for (var pair of data.apart) {
                var first = part(pair[0])
                var second = part(pair[1])
                if (shown(first) && shown(second) && !apart(shownBox(first), shownBox(second)))
                    found.push(when + ": " + pair[0] + " " + JSON.stringify(shownBox(first)) + " on " + pair[1]
                               + " " + JSON.stringify(shownBox(second)))
            }
            return found
        }

        function test_followsTheWindow(data) {
            if (data.online && device === null)
                device = oKiro.connectDevice(testCase, "dash")
            // As each size lays the dialog out when it opens there; the
            // last stays open.
            var opened = {}
            for (var size of [[560, 350], [672, 420], [900, 562]]) {
                closeDialog()
                opened[size] = open(data, size)
            }
            var found = problems(data, "opened at 900 x 562")
            // Shrunk step by step, and grown back at once (or the row's
            // own steps).
            for (size of data.steps || [[672, 420], [560, 350], [900, 562]]) {
                var when = "resized to " + size[0] + " x " + size[1]
                var now = resize(data, size)
                oKiro.saveGrab(testCase, "overlay-resize-" + data.tag.replace(/ /g, "-") + "-" + size[0])
                found = found.concat(problems(data, when))
                for (var name in now) {
                    if (JSON.stringify(now[name]) !== JSON.stringify(opened[size][name]))
                        found.push(when + ": " + name + " " + JSON.stringify(now[name]) + ", opened there "
                                   + JSON.stringify(opened[size][name]))
                }
            }
            compare(found, [])
        }

        // ---- the lists of the pages ----

        // The page (or dialog) whose lists are looked at.
        property var page: null

        function closePage() {
            oKiro.settingsStacks().forEach(function (stack) { stack.destroy() })
            page = null
            wait(0)
        }

        // Every CAN message of a device's block in use, both ways, and every
        // CAN input on, reading one of them: each row shows its description
        // beside its configure button.
        function fillCan(block) {
            for (var i = 0; i < 8; ++i) {
                for (var message of [block.canInMessages[i], block.canOutMessages[i]]) {
                    message.isMessageEnabled = true
                    message.isIdExtended = i % 2 === 1
                    message.canId = 0x100 + i
                    message.frameSize = 8 - i % 3
                    message.timeoutMillis = 500 * (i + 1)
                    message.isFrameSet = i >= 4
                }
            }
            var inputs = block.canDigitalInputs.concat(block.canAnalogInputs[0].inputName !== undefined
                                                       ? block.canAnalogInputs : [])
            inputs.forEach(function (input, k) {
                input.inputName = "Вход " + (k + 1)
                input.isInputEnabled = true
                input.canInMessageIndex = k % 8
            })
            var message = block.canOutMessages[0]
            message.userData.forEach(function (item, k) {
                item.inChannelType = OkiroEnums.ChannelType_Tic124LogicInput
                item.dataSize = 8
                item.dataByteIndex = k
                item.dataValueMultiplier = 1
                item.dataValueDivider = 1
            })
        }

        // `count` conditions, slots 11 on, of an output or a global function.
        function setConditions(owner, count) {
            var order = []
            for (var i = 0; i < 16; ++i)
                order.push(i < count ? 11 + i : 0)
            for (var c = 0; c < count; ++c) {
                var condition = DevSettings.pdm.functions[11 + c]
                condition.configBits = 1 << Cases.INTERNAL
                condition.inChannelType = 6
            }
            owner.functionsOrder = order
            owner.functionsCount = count
        }

        // Each page whose rows hold texts beside buttons, as its menu opens
        // it (`name` on the stack of `device`, or the settings menu of
        // `device` alone, or the dialog `url`), with what its rows show
        // made first (`prepare`) and what it waits for (`ready(page)`).
        function test_rowsFollowTheWindow_data() {
            var dash = OkiroEnums.Device_oKiro7
            var pdm = OkiroEnums.Device_oZor12
            var dashCan = function () { testCase.fillCan(DevSettings.dash.extra.customCan) }
            var pdmCan = function () { testCase.fillCan(DevSettings.pdm.customCan) }
            return [
                { tag: "dash CAN received messages", device: dash, name: "canInputMessagesDialog",
                  props: { parentDev: dash }, prepare: dashCan },
                { tag: "module CAN received messages", device: pdm, name: "canInputMessagesDialog",
                  props: { parentDev: pdm }, prepare: pdmCan },
                { tag: "dash CAN sent messages", device: dash, name: "canOutputMessagesDialog",
                  props: { parentDev: dash }, prepare: dashCan },
                { tag: "module CAN sent messages", device: pdm, name: "canOutputMessagesDialog",
                  props: { parentDev: pdm }, prepare: pdmCan },
                { tag: "dash CAN data items", device: dash, name: "canOutputDataDialog",
                  props: { parentMessage: 0, parentDev: dash }, prepare: dashCan },
                { tag: "module CAN data items", device: pdm, name: "canOutputDataDialog",
                  props: { parentMessage: 0, parentDev: pdm }, prepare: pdmCan },
                { tag: "dash CAN digital inputs", device: dash, name: "canDigitalInputsDialog",
                  props: { parentDev: dash }, prepare: dashCan },
                { tag: "module CAN digital inputs", device: pdm, name: "canDigitalInputsDialog",
                  props: { parentDev: pdm }, prepare: pdmCan },
                { tag: "module CAN analog inputs", device: pdm, name: "canAnalogInputsDialog",
                  props: { parentDev: pdm }, prepare: pdmCan },
                { tag: "dash settings menu", device: dash },
                { tag: "module settings menu", device: pdm },
                { tag: "module inputs", device: pdm, name: "pdmInputsSettings" },
                { tag: "module outputs", device: pdm, name: "pdmOutputsList" },
                { tag: "module output conditions", device: pdm, name: "pdmOutputSettingsDialog",
                  props: { currOutput: 0 },
                  prepare: function () { testCase.setConditions(DevSettings.pdm.outputs[0], 4) } },
                { tag: "module live data", device: pdm, name: "pdmRealtimeView" },
                { tag: "global functions and counters", device: pdm, name: "globalFunctionsAndCountersDialog",
                  prepare: function () {
                      Cases.apply(DevSettings.pdm, DevSettings.dash, testCase.kernel, [
                          ["fn", 20, { bits: [Cases.GLOBAL], functionName: "Насос", listIndex: 0 }],
                          ["fn", 21, { bits: [Cases.COUNTER], functionName: "Круг", listIndex: 1 }],
                          ["fn", 22, { bits: [Cases.GLOBAL], functionName: "Вентилятор радиатора", listIndex: 2 }]])
                  } },
                { tag: "global function conditions", device: pdm, name: "globalFunctionDialog",
                  props: { parentFuncId: 30 },
                  prepare: function () {
                      DevSettings.pdm.functions[30].configBits = 1 << Cases.GLOBAL
                      testCase.setConditions(DevSettings.pdm.functions[30], 4)
                  } },
                { tag: "dash keypads", device: dash, name: "keypadSettinsDialog", props: { parentDev: dash } },
                { tag: "module keypads", device: pdm, name: "keypadSettinsDialog", props: { parentDev: pdm } },
                { tag: "dash keypad buttons", device: dash, name: "keypadButtonsSettingsDialog",
                  props: { keypads: DevSettings.dash.extra.keypads, keypadIndex: 0, isDash: true,
                           isCanControlLeds: true } },
                { tag: "module keypad buttons", device: pdm, name: "keypadButtonsSettingsDialog",
                  props: { keypads: DevSettings.pdm.keypads, keypadIndex: 0, isDash: false,
                           isCanControlLeds: true } },
                { tag: "module keypad inputs", device: pdm, name: "keypadTicInputsDialog", props: { keypadIndex: 0 } },
                { tag: "warnings", device: dash, name: "listOfSensorsByInputSource", props: { setWarnings: true } },
                { tag: "ECU sensors", device: dash, name: "listOfSensorsByInputSource", props: { setEcu: true },
                  prepare: function () { DevSettings.dash.setCurrEcu(1) } },
                { tag: "sensor data sources", device: dash, name: "allSensorsConfigDialog" },
                { tag: "user analog sensors", device: dash, name: "customAnalogSensors" },
                { tag: "user gauges", device: dash, name: "userCustomSensorDialog" },
                { tag: "lamps", device: dash, name: "lampsConfigDialog" },
                { tag: "gear lamps", device: dash, name: "gearDigitalInputsDialog" },
                { tag: "button actions", device: dash, name: "actionsConfigDialog" },
                { tag: "switched outputs", device: dash, name: "outputPortConfig" },
                { tag: "expansion module", device: dash, name: "moduleDigitalInputsDialog" },
                { tag: "sensor picker", url: "qrc:/OKIRO/qml/dialogs/SensorMenu.qml", props: { parent_id: 0 } },
                { tag: "logging channels", url: "qrc:/OKIRO/qml/dialogs/LogsSettingsDialog.qml",
                  prepare: function () {
                      var logs = DevSettings.dash.commonSettings.logsSettings
                      logs.config = logs.config | (1 << OkiroEnums.Log_OnOff)
                  },
                  ready: function (dialog) {
                      mouseClick(findChild(dialog, "sensorsListTab"))
                      tryVerify(function () { return findChild(dialog, "listOfSensors") !== null })
                  } },
                { tag: "stored logs", url: "qrc:/OKIRO/qml/dialogs/LogsDialog.qml",
                  prepare: function () {
                      var folder = harness.makeFolder("logs")
                      verify(harness.writeCircuitLog(folder + "/a.olog", { seconds: 20, rate: 5 }).written)
                      var contents = harness.readFile(folder + "/a.olog")
                      for (var i = 0; i < 4; ++i) {
                          var name = folder + "/заезд по кольцу номер " + i + ".olog"
                          verify(harness.writeFile(name, contents))
                          compare(testCase.kernel.importOlog(name), "")
                      }
                  },
                  ready: function (dialog) {
                      tryVerify(function () { return findChild(dialog, "localListView").count === 5 })
                  } },
                { tag: "laps of a log", url: "qrc:/OKIRO/qml/dialogs/LapsLogDialog.qml",
                  prepare: function () {
                      testCase.lapsLog = harness.makeFolder("laps") + "/laps.olog"
                      verify(harness.writeCircuitLog(testCase.lapsLog, { seconds: 600, rate: 5 }).written)
                  },
                  props: function () { return { logFilePath: testCase.lapsLog } },
                  ready: function (dialog) {
                      tryVerify(function () { return dialog.logInfo !== undefined && !dialog.isLoading }, 10000)
                  } }
            ]
        }

        property string lapsLog: ""
        readonly property var kernel: oKiro.oKiroKernel

        // Opens the row's page at `size`.
        function openPage(data, size) {
            oKiro.setUp(size[0], size[1], false)
            tryCompare(oKiro, "sizeApplied", true)
            if (data.url !== undefined) {
                dialog = oKiro.openDialog(data.url, typeof data.props === "function" ? data.props() : data.props || {})
                verify(dialog !== null, data.url)
                tryCompare(dialog, "opacity", 1)
                page = dialog
            } else {
                AppSettings.lastDeviceIdSelected = data.device
                if (data.name !== undefined) {
                    page = oKiro.openStackPage(testCase, data.name, data.props || {})
                } else {
                    mouseClick(oKiro.mainMenuLeft.settingsButton)
                    var stack = oKiro.settingsStacks()[0]
                    tryVerify(function () { return stack.currentItem !== null && !stack.busy })
                    page = stack.currentItem
                    tryCompare(page, "opacity", 1)
                }
                tryCompare(page, "firstFrameShown", true)
            }
            if (data.ready)
                data.ready(page)
        }

        function closeAny() {
            closeDialog()
            closePage()
        }

        function isItemView(item) {
            return item.itemAtIndex !== undefined && item.positionViewAtIndex !== undefined
                    && item.contentItem !== undefined
        }

        function isRepeater(item) {
            return item.itemAt !== undefined && item.delegate !== undefined && item.count !== undefined
        }

        // The lists, grids and repeaters shown under `item`, outside each
        // other's rows (a list inside a row is part of that row).
        function rowLists(item, found) {
            found = found || []
            for (var child of Array.from(item.children || [])) {
                if (!child.visible || child.opacity === 0)
                    continue
                if (isItemView(child) || isRepeater(child))
                    found.push(child)
                else
                    rowLists(child, found)
            }
            return found
        }

        function rowOf(list, index) {
            return isItemView(list) ? list.itemAtIndex(index) : list.itemAt(index)
        }

        function rounded(box) {
            return [Math.round(box.x), Math.round(box.y), Math.round(box.width), Math.round(box.height)].join(",")
        }

        function boxIn(item, to) {
            var corner = item.mapToItem(to, 0, 0)
            return Qt.rect(corner.x, corner.y, item.width, item.height)
        }

        // Where a text's letters are drawn, in `to`: past its box when they
        // do not fit it and it neither elides nor clips.
        function lettersIn(text, to) {
            var kept = text.clip || text.elide !== Text.ElideNone
            var width = kept ? Math.min(text.contentWidth, text.width) : text.contentWidth
            var height = kept ? Math.min(text.contentHeight, text.height) : text.contentHeight
            var spareWidth = text.width - text.leftPadding - text.rightPadding - width
            var spareHeight = text.height - text.topPadding - text.bottomPadding - height
            var left = text.leftPadding + (text.horizontalAlignment === Text.AlignHCenter ? spareWidth / 2
                                           : text.horizontalAlignment === Text.AlignRight ? spareWidth : 0)
            var top = text.topPadding + (text.verticalAlignment === Text.AlignVCenter ? spareHeight / 2
                                         : text.verticalAlignment === Text.AlignBottom ? spareHeight : 0)
            var corner = text.mapToItem(to, left, top)
            return Qt.rect(corner.x, corner.y, width, height)
        }

        // The shown texts of a row, less those that an item of the row
        // clips away whole (a summary slid out of its row).
        function rowTexts(row) {
            return oKiro.shownTexts(row).filter(function (text) {
                var box = boxIn(text, oKiro)
                for (var up = text.parent; up && up !== row.parent; up = up.parent) {
                    if (up.clip && !overlap(box, boxIn(up, oKiro)))
                        return false
                }
                return true
            })
        }

        function describedText(text) {
            return "\"" + String(text.text).replace(/\n/g, "\\n").slice(0, 60) + "\" (" + (text.objectName || "?")
                    + ")"
        }

        // A row as it is laid out: its box in the list, and in the row each
        // text it shows (its box, its letters, its lines, whether it is elided
        // or runs past its box, its size) and each control that takes a
        // click (its box).
        function rowLayout(row) {
            var lines = ["row " + [Math.round(row.x), Math.round(row.width), Math.round(row.height)].join(",")]
            for (var text of rowTexts(row)) {
                lines.push(describedText(text) + " in " + rounded(boxIn(text, row)) + " drawn "
                           + rounded(lettersIn(text, row)) + ", " + text.lineCount + " lines"
                           + (text.truncated ? ", elided" : "") + (oKiro.runsPastBox(text) ? ", past its box" : "")
                           + ", " + oKiro.drawnSize(text) + " px")
            }
            for (var button of harness.clickTargets(row))
                lines.push("button " + (button.objectName || "?") + " in " + rounded(boxIn(button, row)))
            return lines
        }

        function rowName(list, l, index) {
            return "list " + l + " (" + (list.objectName || "?") + ") row " + index
        }

        // The rows of the page's lists that exist now, laid out, by list and
        // row.
        function rowsLayout() {
            var rows = {}
            rowLists(page).forEach(function (list, l) {
                for (var index = 0; index < list.count; ++index) {
                    var row = rowOf(list, index)
                    if (row !== null && row.visible)
                        rows[rowName(list, l, index)] = rowLayout(row)
                }
            })
            return rows
        }

        // The layout of the rows named as in `names`, each made where the
        // list has not made it yet.
        function rowsLayoutOf(names) {
            var rows = rowsLayout()
            var lists = rowLists(page)
            for (var name of names) {
                if (rows[name] !== undefined)
                    continue
                var l = Number(/^list (\d+)/.exec(name)[1])
                var index = Number(/row (\d+)$/.exec(name)[1])
                var list = lists[l]
                if (list === undefined || !isItemView(list) || index >= list.count)
                    continue
                list.positionViewAtIndex(index, ListView.Contain)
                list.forceLayout()
                var row = list.itemAtIndex(index)
                verify(oKiro.waitUntilStill(testCase, function () { return JSON.stringify(rowLayout(row)) }, 300,
                                            10000))
                rows[name] = rowLayout(row)
            }
            return rows
        }

        // The rows once they stand still.
        function settledRows() {
            verify(oKiro.waitUntilStill(testCase, function () { return JSON.stringify(rowsLayout()) }, 300, 10000))
            return rowsLayout()
        }

        function isWithin(item, ancestor) {
            for (var up = item; up; up = up.parent) {
                if (up === ancestor)
                    return true
            }
            return false
        }

        function overlap(a, b) {
            return Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x) > 0.5
                    && Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y) > 0.5
        }

        function contains(outer, inner) {
            return inner.x >= outer.x - 0.5 && inner.y >= outer.y - 0.5
                    && inner.x + inner.width <= outer.x + outer.width + 0.5
                    && inner.y + inner.height <= outer.y + outer.height + 0.5
        }

        // The shown row `row` of `list` lies wholly inside the list's width:
        // not scrolled away, even in part.
        function inView(list, row) {
            var box = boxIn(row, list)
            return box.x >= -0.5 && box.x + box.width <= list.width + 0.5
        }

        // The texts of the rows drawn past the window's right edge (in the
        // rows the lists show whole across) or partly under a control of
        // their row that draws a face (a button, a box, a field; a text
        // wholly on it is its face's, as is a text inside it).
        function rowProblems(when) {
            var found = []
            rowLists(page).forEach(function (list, l) {
                for (var index = 0; index < list.count; ++index) {
                    var row = rowOf(list, index)
                    if (row === null || !row.visible)
                        continue
                    var where = when + ", " + rowName(list, l, index) + ": "
                    var controls = harness.clickTargets(row).filter(function (target) {
                        return target.background !== undefined
                    })
                    for (var text of rowTexts(row)) {
                        var letters = lettersIn(text, oKiro)
                        if (letters.width <= 0 || letters.height <= 0)
                            continue
                        if (inView(list, row) && letters.x + letters.width > oKiro.width + 0.5)
                            found.push(where + describedText(text) + " drawn " + rounded(letters)
                                       + " past the window's right edge")
                        for (var control of controls) {
                            var face = boxIn(control, oKiro)
                            if (!isWithin(text, control) && overlap(letters, face) && !contains(face, letters))
                                found.push(where + describedText(text) + " drawn " + rounded(letters) + " under "
                                           + (control.objectName || "?") + " " + rounded(face))
                        }
                    }
                }
            })
            return found
        }

        // How the rows `now`, of the page resized to `size`, differ from
        // the same rows `opened` at that size.
        function rowDifferences(size, now, opened) {
            var found = []
            var when = "resized to " + size[0] + " x " + size[1] + ", "
            for (var name in now) {
                if (opened[name] === undefined) {
                    found.push(when + name + " not there when opened")
                    continue
                }
                for (var k = 0; k < Math.max(now[name].length, opened[name].length); ++k) {
                    if (now[name][k] !== opened[name][k])
                        found.push(when + name + ": " + now[name][k] + ", opened there " + opened[name][k])
                }
            }
            return found
        }

        function test_rowsFollowTheWindow(data) {
            if (data.prepare)
                data.prepare()
            var grabName = "rows-resize-" + data.tag.replace(/ /g, "-")
            openPage(data, [900, 562])
            var openedLarge = settledRows()
            verify(Object.keys(openedLarge).length > 0, "no rows")
            var found = rowProblems("opened at 900 x 562")
            // Shrunk step by step and grown back at once: each row as it
            // stands then.
            var steps = [[672, 420], [560, 350], [900, 562]]
            var resized = steps.map(function (size) {
                oKiro.setUp(size[0], size[1], false)
                tryCompare(oKiro, "sizeApplied", true)
                var rows = settledRows()
                oKiro.saveGrab(testCase, grabName + "-resized-" + size[0])
                found = found.concat(rowProblems("resized to " + size[0] + " x " + size[1]))
                return rows
            })
            found = found.concat(rowDifferences(steps[2], resized[2], openedLarge))
            // The same rows of the page opened at the smaller sizes.
            for (var s = 0; s < 2; ++s) {
                closeAny()
                openPage(data, steps[s])
                settledRows()
                oKiro.saveGrab(testCase, grabName + "-opened-" + steps[s][0])
                found = found.concat(rowProblems("opened at " + steps[s][0] + " x " + steps[s][1]))
                found = found.concat(rowDifferences(steps[s], resized[s], rowsLayoutOf(Object.keys(resized[s]))))
            }
            compare(found, [])
        }
    }
}
