import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The window's createDialog: the message pop-up opened with the caller's
// properties and handlers in their three forms, answered as a user would.
HarnessWindow {
    id: oKiro

    TestCase {
        id: testCase
        name: "CreateDialog"
        when: windowShown

        property var calls: []

        function init() {
            calls = []
        }

        function cleanup() {
            var popup = findChild(oKiro, "popup")
            if (popup)
                popup.destroy()
            wait(0)
        }

        function handlerNoting(what) {
            return function (dialog) {
                testCase.calls = testCase.calls.concat([what + ":" + dialog.dialogText])
            }
        }

        function button(dialog, name) {
            return findChild(dialog.contentItem, name) || findChild(dialog.background, name)
        }

        function test_handlers_data() {
            return [
                { tag: "props only, OK", handlers: undefined, props: {}, press: "okBtn", calls: [] },
                { tag: "function, OK", handlers: "function", props: {}, press: "okBtn", calls: ["accepted:Текст"] },
                { tag: "function, cancel", handlers: "function", props: { isCancelBtnVisible: true },
                  press: "cancelBtn", calls: [] },
                { tag: "only canceled, OK", handlers: { canceled: true }, props: { isCancelBtnVisible: true },
                  press: "okBtn", calls: [] },
                { tag: "only canceled, cancel", handlers: { canceled: true }, props: { isCancelBtnVisible: true },
                  press: "cancelBtn", calls: ["canceled:Текст"] },
                { tag: "both, OK", handlers: { accepted: true, canceled: true }, props: { isCancelBtnVisible: true },
                  press: "okBtn", calls: ["accepted:Текст"] },
                { tag: "both, exit icon", handlers: { accepted: true, canceled: true },
                  props: { isCancelBtnVisible: true, isExitBtnVisible: true }, press: "cornerCloseIcon", calls: [] }
            ]
        }
        function test_handlers(data) {
            var handlers = data.handlers
            if (handlers === "function") {
                handlers = handlerNoting("accepted")
            } else if (handlers !== undefined) {
                var map = {}
                if (handlers.accepted)
                    map.accepted = handlerNoting("accepted")
                if (handlers.canceled)
                    map.canceled = handlerNoting("canceled")
                handlers = map
            }
            var props = Object.assign({ dialogText: "Текст" }, data.props)
            var dialog = oKiro.createDialog(props, handlers)
            verify(dialog !== null)
            tryCompare(dialog, "opened", true)
            compare(dialog.parent, oKiro)
            mouseClick(button(dialog, data.press))
            compare(calls, data.calls)
            tryVerify(function () { return findChild(oKiro, "popup") === null })
        }

        // The entered text reaches the handler trimmed, before the pop-up
        // goes.
        function test_textInputReadInHandler() {
            var dialog = oKiro.createDialog({ isTextInput: true, isCancelBtnVisible: true, dialogText: "" },
                                            handlerNoting("accepted"))
            tryCompare(dialog, "opened", true)
            for (var ch of "  Lap 1 ")
                keyClick(ch)
            keyClick(Qt.Key_Return)
            compare(calls, ["accepted:Lap 1"])
        }
    }
}
