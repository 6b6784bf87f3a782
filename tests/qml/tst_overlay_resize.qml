import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The dialogs over the window while the window changes its size under them
// (moved to a screen of another size, or its height dragged): opened at the
// window of a 1280 x 800 screen, shrunk to that of a 960 x 600 and then an
// 800 x 600 screen and grown back, each lays itself out as it does when
// opened at that size, its buttons inside the window and its named parts
// clear of each other.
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
            if (device !== null) {
                device.stop()
                device = null
                tryCompare(oKiro.oKiroKernel, "oKiroStatus", 0, 10000)
            }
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
    }
}
