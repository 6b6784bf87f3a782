import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import QtTest 1.2
import OKIRO 1.0

// The message and input pop-up as callers use it: created under the window
// with its settings, answered by OK, Cancel, Return, the corner icon or
// Escape, with the result read from the pop-up inside the caller's handler.
HarnessWindow {
    id: oKiro

    readonly property string dialogUrl: "qrc:/OKIRO/qml/myComponents/MessageDialog.qml"

    // Holds a pop-up the way a caller keeps one: the reference reads as
    // null once the pop-up has destroyed itself.
    Component {
        id: keeperComponent
        QtObject { property QtObject dialog: null }
    }

    TestCase {
        id: testCase
        name: "MessageDialog"
        when: windowShown

        property var opened: []
        property int acceptedCount: 0
        property int canceledCount: 0
        // What the last accepted pop-up held when its handler ran.
        property var acceptedValues: null

        function init() {
            acceptedCount = 0
            canceledCount = 0
            acceptedValues = null
        }

        function cleanup() {
            for (var i = 0; i < opened.length; ++i) {
                if (opened[i].dialog)
                    opened[i].dialog.destroy()
                opened[i].destroy()
            }
            opened = []
            oKiro.setUp(1280, 800, false)
            tryVerify(function () { return oKiro.sizeApplied })
            // Destroyed pop-ups go when the event loop next deletes objects.
            wait(0)
        }

        // Creates the pop-up as a caller does, counting its answers.
        function openDialog(props) {
            var component = Qt.createComponent(oKiro.dialogUrl)
            compare(component.status, Component.Ready, component.errorString())
            var dialog = component.createObject(oKiro, props || {})
            verify(dialog !== null)
            dialog.onAccepted.connect(function () {
                testCase.acceptedCount += 1
                testCase.acceptedValues = { dialogText: dialog.dialogText, intValue: dialog.intValue,
                                            floatValue: dialog.floatValue }
            })
            dialog.onCanceled.connect(function () { testCase.canceledCount += 1 })
            opened = opened.concat([keeperComponent.createObject(testCase, { dialog: dialog })])
            return dialog
        }

        // True once the pop-up has destroyed itself.
        function gone(dialog) {
            for (var i = 0; i < opened.length; ++i) {
                if (opened[i].dialog === dialog)
                    return false
            }
            return true
        }

        function part(dialog, name) {
            if (dialog.background.objectName === name)
                return dialog.background
            return findChild(dialog.background, name) || findChild(dialog.contentItem, name)
        }

        function typeText(text) {
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        // ---- opening ----

        function test_opensItselfAtTheCentre() {
            var dialog = openDialog({ dialogText: "Файл сохранен" })
            verify(dialog.opened)
            fuzzyCompare(dialog.x + dialog.width / 2, oKiro.width / 2, 1)
            fuzzyCompare(dialog.y + dialog.height / 2, oKiro.height / 2, 1)
            verify(part(dialog, "dialogBackground").activeFocus)
        }

        function test_fieldTakesFocusWithEverythingSelected_data() {
            return [
                { tag: "text", props: { isTextInput: true, dialogText: "MyDash_settings.okiro7" },
                  field: "textInput", shown: "MyDash_settings.okiro7" },
                { tag: "whole number", props: { isIntInput: true, intFrom: 1000, intTo: 15000, intValue: 5000 },
                  field: "intInput", shown: "5000" },
                { tag: "decimal", props: { isFloatInput: true, floatDec: 1, floatValue: 12.34 },
                  field: "floatInput", shown: "12.3" }
            ]
        }
        function test_fieldTakesFocusWithEverythingSelected(data) {
            var dialog = openDialog(data.props)
            var field = part(dialog, data.field)
            verify(field.visible)
            verify(field.activeFocus)
            compare(field.text, data.shown)
            compare(field.selectedText, data.shown)
        }

        // What goes into the fields is read at the opening only.
        function test_laterChangesDoNotReachTheFields() {
            var dialog = openDialog({ isIntInput: true, intValue: 7 })
            dialog.intValue = 9
            dialog.intTo = 5
            compare(part(dialog, "intInput").text, "7")
            compare(part(dialog, "intInput").intTo, 10000)
        }

        // ---- Return and Enter ----

        function test_returnByMode_data() {
            var rows = [
                { mode: "message", props: { dialogText: "Файл сохранен успешно" }, typed: "", accepts: true },
                { mode: "question", props: { isCancelBtnVisible: true, dialogText: "Применить?" }, typed: "",
                  accepts: false },
                { mode: "blank text", props: { isTextInput: true, isCancelBtnVisible: true }, typed: "   ",
                  accepts: false },
                { mode: "text", props: { isTextInput: true, isCancelBtnVisible: true }, typed: "  Lap 1  ",
                  accepts: true, dialogText: "Lap 1" },
                // A refused number is taken neither by Return nor by OK:
                // not as typed, not as "7" on the way to "70".
                { mode: "whole number, red text", props: { isIntInput: true, isCancelBtnVisible: true,
                                                           intFrom: 1000, intTo: 15000, intValue: 5000 },
                  typed: "20", red: true, accepts: false },
                { mode: "whole number", props: { isIntInput: true, isCancelBtnVisible: true,
                                                 intFrom: 1000, intTo: 15000, intValue: 5000 },
                  typed: "12000", accepts: true, intValue: 12000 },
                { mode: "decimal, red text", props: { isFloatInput: true, isCancelBtnVisible: true,
                                                      floatFrom: 1, floatTo: 50, floatValue: 12.5 },
                  typed: "70", red: true, accepts: false },
                { mode: "decimal, comma", props: { isFloatInput: true, isCancelBtnVisible: true,
                                                   floatFrom: 1, floatTo: 50, floatValue: 12.5 },
                  typed: "3,75", accepts: true, floatValue: 3.75 }
            ]
            var withKeys = []
            rows.forEach(function (row) {
                [["Return", Qt.Key_Return], ["keypad Enter", Qt.Key_Enter]].forEach(function (key) {
                    var copy = Object.assign({}, row)
                    copy.tag = row.mode + ", " + key[0]
                    copy.key = key[1]
                    withKeys.push(copy)
                })
            })
            return withKeys
        }
        function test_returnByMode(data) {
            var dialog = openDialog(data.props)
            if (data.typed !== "")
                typeText(data.typed)
            if (data.red) {
                var field = part(dialog, data.props.isIntInput ? "intInput" : "floatInput")
                compare(field.text, data.typed)
                compare(String(field.color), "#ff0000")
            }
            keyClick(data.key)
            compare(acceptedCount, data.accepts ? 1 : 0)
            compare(canceledCount, 0)
            if (data.dialogText !== undefined)
                compare(acceptedValues.dialogText, data.dialogText)
            if (data.intValue !== undefined)
                compare(acceptedValues.intValue, data.intValue)
            if (data.floatValue !== undefined)
                fuzzyCompare(acceptedValues.floatValue, data.floatValue, 1e-9)
            if (data.accepts) {
                // Gone at the next turn of the event loop.
                tryVerify(function () { return gone(dialog) })
            } else {
                verify(dialog.visible)
                // A refused key leaves the field with the focus, and a refused
                // number as it was typed, to be mended.
                if (data.props.isTextInput)
                    verify(part(dialog, "textInput").activeFocus)
                if (data.red) {
                    var entry = part(dialog, data.props.isIntInput ? "intInput" : "floatInput")
                    verify(entry.activeFocus)
                    compare(entry.text, data.typed)
                    verify(!part(dialog, "okBtn").enabled)
                }
            }
        }

        // A message with its one button closes on the press of Space, as on
        // Return, wherever the keyboard is in it; a question waits for the
        // button the user chooses (Space presses only a button Tab went to),
        // and an entry takes Space as the field does.
        function test_spaceByMode_data() {
            return [
                { tag: "message", props: { dialogText: "Файл сохранен успешно" }, accepts: true },
                { tag: "message with the close icon", props: { dialogText: "Нет связи", isExitBtnVisible: true },
                  accepts: true },
                { tag: "message while its OK waits", props: { dialogText: "Подождите", acceptBtnDelay: 60000 },
                  accepts: false },
                { tag: "question", props: { isCancelBtnVisible: true, dialogText: "Применить?" }, accepts: false },
                { tag: "text", props: { isTextInput: true, dialogText: "Lap" }, accepts: false, field: "textInput",
                  shown: " " },
                { tag: "whole number", props: { isIntInput: true, intValue: 5 }, accepts: false, field: "intInput",
                  shown: "5" }
            ]
        }
        function test_spaceByMode(data) {
            var dialog = openDialog(data.props)
            harness.sendKey({ type: "press", key: Qt.Key_Space, text: " " })
            compare(acceptedCount, data.accepts ? 1 : 0, "on the press")
            harness.sendKey({ type: "release", key: Qt.Key_Space, text: " " })
            compare(acceptedCount, data.accepts ? 1 : 0)
            compare(canceledCount, 0)
            if (data.accepts) {
                tryVerify(function () { return gone(dialog) })
                return
            }
            verify(dialog.visible)
            if (data.field !== undefined)
                compare(part(dialog, data.field).text, data.shown)
        }

        // Return and Enter press the button the keyboard is on, as Space
        // does, whatever opened the pop-up.
        function test_keysOnAFocusedButton_data() {
            var rows = []
            var kinds = [
                { kind: "text", props: { isTextInput: true, isCancelBtnVisible: true, dialogText: "log" } },
                { kind: "question", props: { isCancelBtnVisible: true, dialogText: "Удалить?" } }
            ]
            kinds.forEach(function (kind) {
                [["Return", Qt.Key_Return], ["keypad Enter", Qt.Key_Enter], ["Space", Qt.Key_Space]].forEach(function (key) {
                    rows.push({ tag: kind.kind + ", Cancel, " + key[0], props: kind.props, tabs: 1, key: key[1],
                                accepts: 0, cancels: 1 })
                    rows.push({ tag: kind.kind + ", OK, " + key[0], props: kind.props, tabs: 2, key: key[1],
                                accepts: 1, cancels: 0 })
                })
            })
            return rows
        }
        function test_keysOnAFocusedButton(data) {
            var dialog = openDialog(data.props)
            // Tab walks from the entry, or the pop-up itself, through the
            // buttons as they read: Cancel on the left, then OK.
            for (var i = 0; i < data.tabs; ++i)
                keyClick(Qt.Key_Tab)
            verify(part(dialog, data.tabs === 1 ? "cancelBtn" : "okBtn").activeFocus)
            keyClick(data.key)
            compare(acceptedCount, data.accepts)
            compare(canceledCount, data.cancels)
            tryVerify(function () { return gone(dialog) })
        }

        function test_blankTextKeepsOkDisabled() {
            var dialog = openDialog({ isTextInput: true, isCancelBtnVisible: true })
            var ok = part(dialog, "okBtn")
            compare(part(dialog, "textInput").text, "")
            verify(!ok.enabled)
            typeText("  ")
            verify(!ok.enabled)
            mouseClick(ok)
            compare(acceptedCount, 0)
            typeText("a")
            verify(ok.enabled)
        }

        function test_untouchedDecimalComesBackRounded() {
            var dialog = openDialog({ isFloatInput: true, isCancelBtnVisible: true, floatDec: 1, floatValue: 12.34 })
            mouseClick(part(dialog, "okBtn"))
            compare(acceptedCount, 1)
            fuzzyCompare(acceptedValues.floatValue, 12.3, 1e-9)
        }

        function test_valuesComeBackInEveryMode() {
            openDialog({ dialogText: "?", intValue: 42, floatValue: 2.5 })
            keyClick(Qt.Key_Return)
            compare(acceptedCount, 1)
            compare(acceptedValues.intValue, 42)
            fuzzyCompare(acceptedValues.floatValue, 2.5, 1e-9)
            compare(acceptedValues.dialogText, "?")
        }

        // The pop-up is hidden after the first acceptance: nothing accepts twice.
        function test_acceptsOnce_data() {
            return [
                { tag: "Return, then a double click on OK", firstByKey: true },
                { tag: "a double click on OK", firstByKey: false }
            ]
        }
        function test_acceptsOnce(data) {
            var dialog = openDialog({ isIntInput: true, isCancelBtnVisible: true, intValue: 12 })
            var ok = part(dialog, "okBtn")
            var okCentre = ok.mapToItem(oKiro, ok.width / 2, ok.height / 2)
            if (data.firstByKey) {
                keyClick(Qt.Key_Return)
                compare(acceptedCount, 1)
            }
            mouseDoubleClickSequence(oKiro, okCentre.x, okCentre.y)
            keyClick(Qt.Key_Return)
            compare(acceptedCount, 1)
            compare(acceptedValues.intValue, 12)
        }

        function test_delayKeepsOkAndReturnDeadWhileCancelWorks() {
            var dialog = openDialog({ isIntInput: true, isCancelBtnVisible: true, intValue: 3, acceptBtnDelay: 2000 })
            var ok = part(dialog, "okBtn")
            verify(!ok.enabled)
            mouseClick(ok)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Enter)
            compare(acceptedCount, 0)
            verify(dialog.visible)
            mouseClick(part(dialog, "cancelBtn"))
            compare(canceledCount, 1)
            compare(acceptedCount, 0)
            tryVerify(function () { return gone(dialog) })
        }

        function test_delayEnds() {
            var started = Date.now()
            var dialog = openDialog({ dialogText: "Подождите", acceptBtnDelay: 500 })
            var ok = part(dialog, "okBtn")
            tryVerify(function () { return ok.enabled }, 5000)
            verify(Date.now() - started >= 450)
            keyClick(Qt.Key_Return)
            compare(acceptedCount, 1)
        }

        // ---- leaving without an answer ----

        function test_leavingWithoutAnswer_data() {
            return [ { tag: "corner icon", byIcon: true }, { tag: "Escape", byIcon: false } ]
        }
        function test_leavingWithoutAnswer(data) {
            var dialog = openDialog({ isCancelBtnVisible: true, isExitBtnVisible: true,
                                      dialogText: "У вас есть не сохраненные изменения\nПрименить?" })
            if (data.byIcon)
                mouseClick(part(dialog, "cornerCloseIcon"))
            else
                keyClick(Qt.Key_Escape)
            tryVerify(function () { return gone(dialog) })
            compare(acceptedCount, 0)
            compare(canceledCount, 0)
        }

        function test_cancelDoesNotTouchTheValues() {
            var dialog = openDialog({ isIntInput: true, isCancelBtnVisible: true, intValue: 5 })
            var values = null
            dialog.onCanceled.connect(function () { values = { intValue: dialog.intValue } })
            typeText("77")
            mouseClick(part(dialog, "cancelBtn"))
            compare(canceledCount, 1)
            compare(values.intValue, 5)
        }

        function test_pressOnTheDimmedAreaDoesNothing() {
            var dialog = openDialog({ dialogText: "Внимание" })
            mouseClick(oKiro, 10, 10)
            mouseClick(oKiro, oKiro.width - 10, oKiro.height - 10)
            verify(dialog.visible)
            compare(acceptedCount, 0)
        }

        // ---- handlers ----

        function test_handlerOpensTheNextPopUpOnTop() {
            var first = openDialog({ dialogText: "Первый" })
            var second = null
            first.onAccepted.connect(function () {
                second = testCase.openDialog({ isTextInput: true, isCancelBtnVisible: true, dialogText: "name" })
            })
            keyClick(Qt.Key_Return)
            verify(second !== null)
            tryVerify(function () { return gone(first) })
            verify(second.visible)
            verify(part(second, "textInput").activeFocus)
            // Typing replaces the proposal, and the second pop-up, on top,
            // takes the click on its OK.
            typeText("log")
            var ok = part(second, "okBtn")
            var centre = ok.mapToItem(oKiro, ok.width / 2, ok.height / 2)
            mouseClick(oKiro, centre.x, centre.y)
            compare(acceptedCount, 2)
            compare(acceptedValues.dialogText, "log")
        }

        function test_handlerMayDestroyTheAskingPage() {
            var page = keeperComponent.createObject(testCase, {
                dialog: Qt.createQmlObject("import QtQuick 2.15\nItem {}", oKiro, "askingPage") })
            var dialog = openDialog({ dialogText: "Закрыть?" })
            dialog.onAccepted.connect(function () { page.dialog.destroy() })
            keyClick(Qt.Key_Return)
            compare(acceptedCount, 1)
            tryVerify(function () { return gone(dialog) && page.dialog === null })
            page.destroy()
        }

        // ---- look ----

        function test_sizesAtScaleOne() {
            var message = openDialog({ dialogText: "Сообщение" })
            compare(message.width, 400)
            compare(part(message, "cornerCloseIcon").visible, false)
            message.destroy()

            var number = openDialog({ isIntInput: true, isCancelBtnVisible: true, isExitBtnVisible: true,
                                      intFrom: 1000, intTo: 15000, intValue: 5000 })
            verify(number.width >= 500)
            var corner = part(number, "cornerCloseIcon")
            compare(corner.width, 60)
            compare(corner.height, 60)
            compare(corner.x, number.width)
            compare(corner.y, -60)
            compare(part(number, "cornerClosePlate").width, 42)
            var icon = part(number, "cornerCloseImage")
            compare(icon.sourceSize.width, 16)
            compare(icon.sourceSize.height, 16)
            compare(part(number, "intInput").width, 200)
            compare(part(number, "intInput").height, 50)
        }

        function test_widthFitsBothButtons() {
            var dialog = openDialog({ isCancelBtnVisible: true, acceptBtnText: "Применить",
                                      cancelBtnText: "Нет, Удалить" })
            var ok = part(dialog, "okBtn")
            var cancel = part(dialog, "cancelBtn")
            compare(dialog.width, Math.max(400, ok.width + cancel.width + 125))
            // OK at the right end, Cancel at the left end, apart.
            verify(cancel.mapToItem(oKiro, cancel.width, 0).x < ok.mapToItem(oKiro, 0, 0).x)
        }

        function test_rangeLabelsInTheDefaultFont() {
            var dialog = openDialog({ isFloatInput: true, isCancelBtnVisible: true, floatFrom: 0.5, floatTo: 250,
                                      floatValue: 1 })
            var lower = part(dialog, "lowerBoundLbl")
            var upper = part(dialog, "upperBoundLbl")
            compare(lower.text, "от 0.5")
            compare(upper.text, "до 250")
            verify(lower.font.family !== oKiro.cFontLoaderMediumItalic.name)
            compare(lower.font.capitalization, Font.MixedCase)
            compare(upper.font.capitalization, Font.MixedCase)
            verify(lower.mapToItem(oKiro, lower.width, 0).x <= part(dialog, "floatInput").mapToItem(oKiro, 0, 0).x)
        }

        function test_textsFromOutsideAreShownAsTheyAre() {
            var dialog = openDialog({ dialogTitle: "<b>Файл</b>", dialogText: "<img src=\"http://127.0.0.1:1/x.png\">" })
            compare(part(dialog, "dialogTitleLbl").textFormat, Text.PlainText)
            compare(part(dialog, "dialogTextLbl").textFormat, Text.PlainText)
            wait(50)
            compare(harness.requestCount("x.png"), 0)
        }

        function test_grabs() {
            openDialog({ dialogTitle: "Внимание", dialogText: "У вас есть не сохраненные изменения\nПрименить?",
                         acceptBtnText: "Применить", cancelBtnText: "Нет, Удалить", cancelBtnColor: "#975a5a",
                         isCancelBtnVisible: true, isExitBtnVisible: true })
            wait(700)
            oKiro.saveGrab(testCase, "message-dialog-question")
            cleanup()
            oKiro.setUp(2340, 1080, true)
            tryVerify(function () { return oKiro.sizeApplied })
            openDialog({ dialogTitle: "Введите значение", isIntInput: true, isCancelBtnVisible: true,
                         intFrom: 1000, intTo: 15000, intValue: 5000 })
            wait(700)
            oKiro.saveGrab(testCase, "message-dialog-number-phone")
        }
    }
}
