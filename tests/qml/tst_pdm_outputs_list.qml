import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The module's outputs list on a settings stack stand-in whose output page
// keeps the properties it was pushed with: one row per output of the board,
// names stored at every keystroke, the summary of a named output, the
// configure push, and the clear with its confirmation. With the fake module:
// what a clear leaves in the output's record once applied, and what a name
// typed again before the apply keeps.
HarnessWindow {
    id: oKiro

    readonly property string stackUrl: "qrc:/harness/qml/PdmMenuStackHost.qml"

    QtObject {
        id: keeper
        property QtObject stack: null
    }

    TestCase {
        id: testCase
        name: "PdmOutputsList"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        // The byte where output records start in the module's image, and
        // their size.
        readonly property int outputsOffset: 4096
        readonly property int recordSize: 92
        property var page: null
        property var device: null

        function initTestCase() {
            oKiro.changeCurrentDeviceInterface(OkiroEnums.Device_oZor12)
        }

        function init() {
            kernel.loadDefaultPdmSettings(false)
            DevSettings.pdm.hasChanges = false
            oKiro.openerCalls = []
        }

        function cleanup() {
            if (oKiro.lastDialog)
                oKiro.lastDialog.destroy()
            if (keeper.stack)
                keeper.stack.destroy()
            page = null
            wait(0)
            if (device) {
                device.stop()
                device = null
                tryCompare(kernel, "oKiroStatus", 0, 10000)
            }
            oKiro.isPdmSettingsOnScreen = false
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
        }

        // ---- helpers ----

        function openPage() {
            var component = Qt.createComponent(oKiro.stackUrl)
            compare(component.status, Component.Ready, component.errorString())
            keeper.stack = component.createObject(oKiro, { opensMenu: false })
            verify(keeper.stack !== null)
            page = keeper.stack.pushOutputsList()
            tryCompare(keeper.stack, "busy", false)
            compare(page.objectName, "pdmOutputsListDialog")
            tryVerify(function () { return row(0) !== null })
            return page
        }

        function list() {
            return findChild(page, "listOfOutputs")
        }

        // Row `i`, brought into view.
        function row(i) {
            var view = list()
            if (i >= view.count)
                return null
            view.positionViewAtIndex(i, ListView.Contain)
            return view.itemAtIndex(i)
        }

        function part(i, name) {
            var found = findChild(row(i), name)
            verify(found !== null, name + " of row " + i)
            return found
        }

        // Types into a row's name field as a user does, key by key.
        function typeName(i, text) {
            var field = part(i, "nameField")
            mouseClick(field)
            verify(field.activeFocus)
            field.cursorPosition = field.length
            verify(harness.typeText(text))
            return field
        }

        function eraseName(i) {
            var field = part(i, "nameField")
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            compare(field.text, "")
        }

        function flags() {
            var pdm = DevSettings.pdm
            return { any: pdm.hasChanges, outputs: pdm.outputsHasChanges, functions: pdm.functionsHasChanges,
                     apply: page.applyButtonRight.visible }
        }

        function popupPart(popup, name) {
            return findChild(popup.background, name) || findChild(popup.contentItem, name)
        }

        function answer(name) {
            var popup = oKiro.lastDialog
            verify(popup !== null)
            tryCompare(popup, "opened", true)
            mouseClick(popupPart(popup, name))
            tryVerify(function () { return oKiro.lastDialog === null }, 5000)
        }

        // Stores output fields as applied, nothing pending.
        function storeOutputs(fields) {
            for (var i in fields) {
                for (var key in fields[i])
                    DevSettings.pdm.outputs[Number(i)][key] = fields[i][key]
            }
            DevSettings.pdm.outputsHasChanges = true
            kernel.applyNewPdmSettings()
            compare(DevSettings.pdm.hasChanges, false)
        }

        // Output `i`'s record of an image, from its configuration bits on
        // (the name's 32 bytes left out).
        function recordTail(image, i) {
            var start = outputsOffset + i * recordSize
            return Array.from(new Uint8Array(image).slice(start + 32, start + recordSize))
        }

        // ---- the rows ----

        // One row per output of the board, whatever the model holds beyond;
        // making them, and scrolling, writes nothing.
        function test_rows() {
            storeOutputs({ 3: { outputName: "Фары" } })
            openPage()
            var view = list()
            compare(view.count, oKiro.pdmDescription.outputsCount)
            compare(view.count, 30)
            compare(DevSettings.pdm.outputs.length, 32)
            var expected = [
                { i: 0, number: "  #1", description: "Выход 20A\nпин A-1_10", name: "" },
                { i: 1, number: "  #2", description: "Выход 25A\nпин A-3_11_12", name: "" },
                { i: 3, number: "  #4", description: "Выход 20A\nпин A-9_17", name: "Фары" },
                { i: 28, number: "  #29", description: "Выход 15A ШИМ\nпин A-18_19", name: "" },
                { i: 29, number: "  #30", description: "Выход 15A ШИМ\nпин B-24_25", name: "" }
            ]
            for (var k = 0; k < expected.length; ++k) {
                var e = expected[k]
                compare(part(e.i, "numberLabel").text, e.number)
                compare(part(e.i, "descriptionLabel").text, e.description)
                compare(part(e.i, "nameField").text, e.name)
                compare(part(e.i, "nameField").enabled, true)
                var named = e.name !== ""
                compare(part(e.i, "configureButton").enabled, named, "row " + e.i)
                compare(part(e.i, "clearButton").enabled, named, "row " + e.i)
                compare(part(e.i, "summaryLabel").visible, named, "row " + e.i)
                compare(row(e.i).height, 1.5 * AppStyle.basicRowHeight)
            }
            compare(page.dialogTitle.text, "Список выходов PDM")
            compare(page.headerIcon, "qrc:/OKIRO/images/icons/settings/custom_white.svg")
            view.positionViewAtEnd()
            view.positionViewAtBeginning()
            compare(flags(), { any: false, outputs: false, functions: false, apply: false })
            compare(part(0, "nameField").maximumLength, 30)
            compare(part(0, "nameField").placeholderText, "название выхода")
        }

        // ---- naming ----

        function test_naming_data() {
            return [
                { tag: "name", typed: "Fan", stored: "Fan", inUse: true },
                { tag: "blanks around", typed: "  Fan 2 ", stored: "Fan 2", inUse: true },
                { tag: "blanks only", typed: "   ", stored: "", inUse: false },
                { tag: "cyrillic", typed: "Насос", stored: "Насос", inUse: true }
            ]
        }
        function test_naming(data) {
            openPage()
            var stored = []
            var output = DevSettings.pdm.outputs[5]
            var note = function () { stored.push(output.outputName) }
            output.settingsChanged.connect(note)
            typeName(5, data.typed)
            output.settingsChanged.disconnect(note)
            compare(output.outputName, data.stored)
            // Every keystroke that changes the stored name stores it.
            var distinct = []
            for (var n = 1; n <= data.typed.length; ++n) {
                var prefix = data.typed.slice(0, n).trim()
                if (prefix !== (distinct.length ? distinct[distinct.length - 1] : ""))
                    distinct.push(prefix)
            }
            compare(stored, distinct)
            compare(flags(), { any: true, outputs: true, functions: false, apply: true })
            compare(part(5, "configureButton").enabled, data.inUse)
            compare(part(5, "clearButton").enabled, data.inUse)
            compare(part(5, "summaryLabel").visible, data.inUse)
        }

        // Return in a name field reached by Tab keeps the name stored and
        // the focus and the mark on the field; the next Tab goes to the
        // row's "Настроить", which the name has just switched on.
        function test_returnKeepsTheFocusAndTheMark() {
            openPage()
            var field = part(0, "nameField")
            verify(oKiro.tabTo(testCase, field))
            keyClick(Qt.Key_A, Qt.ControlModifier)
            verify(harness.typeText(" Насос "))
            keyClick(Qt.Key_Return)
            compare(DevSettings.pdm.outputs[0].outputName, "Насос")
            compare(field.text, " Насос ")
            tryVerify(function () { return oKiro.marks(field) }, 5000, "the field keeps the focus and the mark")
            keyClick(Qt.Key_Tab)
            compare(oKiro.Window.window.activeFocusItem, part(0, "configureButton"))
        }

        // Taking the name away takes the output out of use at once.
        function test_nameErased() {
            storeOutputs({ 2: { outputName: "Вентилятор" } })
            openPage()
            verify(part(2, "configureButton").enabled)
            eraseName(2)
            compare(DevSettings.pdm.outputs[2].outputName, "")
            compare(part(2, "configureButton").enabled, false)
            compare(part(2, "clearButton").enabled, false)
            compare(part(2, "summaryLabel").visible, false)
            compare(flags().outputs, true)
        }

        // ---- the summary ----

        function test_summary_data() {
            return [
                { tag: "defaults", fields: { maxCurrent: 20, maxInrushCurrent: 80, inrushDelay: 1500, retryCount: 3,
                                             retryDelay: 2000, configBits: 1 },
                  values: ["20A", "80A (1.50сек)", "3", "2.00 сек", "Да"] },
                { tag: "always retried", fields: { maxCurrent: 8, maxInrushCurrent: 40, inrushDelay: 1000, retryCount: 255,
                                                   retryDelay: 250, configBits: 4 },
                  values: ["8A", "40A (1.00сек)", "Всегда", "0.25 сек", "Нет"] }
            ]
        }
        function test_summary(data) {
            var fields = Object.assign({ outputName: "Стартер" }, data.fields)
            storeOutputs({ 0: fields })
            openPage()
            var summary = part(0, "summaryLabel")
            var v = function (text) { return "<font color='#000000'>" + text }
            compare(summary.text,
                    "Лимит: " + v(data.values[0]) + "</font> Пик: " + v(data.values[1]) + "</font><br>"
                    + "Макс Кол-во попыток: " + v(data.values[2]) + "</font><br>"
                    + "Задержка попыток: " + v(data.values[3]) + "</font><br>"
                    + "Выкл с аварийным вык-ем: " + v(data.values[4]) + "</font><br>")
            compare(summary.color, Qt.color("#909090"))
            fuzzyCompare(summary.font.pixelSize, row(0).width / 62, 1)
            // It follows the output, as the output's page edits it.
            DevSettings.pdm.outputs[0].maxCurrent = 12
            verify(summary.text.indexOf(v("12A")) === "Лимит: ".length, summary.text)
        }

        // ---- configure ----

        function test_configure() {
            storeOutputs({ 6: { outputName: "Свет" } })
            openPage()
            mouseClick(part(6, "configureButton"))
            tryCompare(keeper.stack, "busy", false)
            compare(keeper.stack.depth, 2)
            var pushed = keeper.stack.currentItem
            compare(pushed.pageName, "pdmOutputSettingsDialog")
            compare(pushed.currOutput, 6)
            keeper.stack.pop()
            tryCompare(keeper.stack, "busy", false)
            compare(keeper.stack.currentItem, page)
            compare(part(6, "nameField").text, "Свет")
        }

        // ---- clear ----

        function test_clear_data() {
            return [
                { tag: "without conditions", conditions: 0, functions: false },
                { tag: "with conditions", conditions: 2, functions: true }
            ]
        }
        function test_clear(data) {
            storeOutputs({ 24: { outputName: "Омыватель", maxCurrent: 6, functionsCount: data.conditions } })
            openPage()
            // The field's text as it stands, blanks included.
            typeName(24, " ")
            DevSettings.pdm.hasChanges = false
            var view = list()
            view.positionViewAtIndex(24, ListView.Center)
            var position = view.contentY
            verify(position > 0)
            mouseClick(part(24, "clearButton"))
            var question = oKiro.lastDialog
            compare(question.dialogTitle, "Внимание")
            compare(question.dialogText, "Вы действительно хотите удалить настройки выхода 25 Омыватель  ?")
            compare(question.isCancelBtnVisible, true)
            answer("okBtn")
            var output = DevSettings.pdm.outputs[24]
            compare(output.outputName, "")
            compare(flags(), { any: true, outputs: true, functions: data.functions, apply: true })
            // Nothing else changes until the apply.
            compare([output.maxCurrent, output.functionsCount], [6, data.conditions])
            compare(view.contentY, position)
            var cleared = view.itemAtIndex(24)
            verify(cleared !== null)
            compare(findChild(cleared, "nameField").text, "")
            compare(findChild(cleared, "configureButton").enabled, false)
            compare(findChild(cleared, "summaryLabel").visible, false)
        }

        function test_clearRefused() {
            storeOutputs({ 1: { outputName: "Насос" } })
            openPage()
            mouseClick(part(1, "clearButton"))
            answer("cancelBtn")
            compare(DevSettings.pdm.outputs[1].outputName, "Насос")
            compare(flags(), { any: false, outputs: false, functions: false, apply: false })
            compare(part(1, "nameField").text, "Насос")
        }

        // ---- with the fake module ----

        // Output 1 (20 A) with a condition, cleared: both flags. Named again
        // before the apply, it keeps all it had; cleared and applied, its
        // record holds the defaults of a 20 A output.
        function test_clearApplied() {
            var pdm = DevSettings.pdm
            var func = pdm.functions[10]
            func.inChannelType = OkiroEnums.ChannelType_Tic124LogicInput
            func.inChannel = 3
            func.changeConfigBit(OkiroEnums.FunctionIsInternal, true)
            var order = Array.from(pdm.outputs[0].functionsOrder)
            order[0] = 10
            pdm.outputs[0].functionsOrder = order
            pdm.functionsHasChanges = true
            storeOutputs({ 0: { outputName: "Насос", maxCurrent: 15, maxInrushCurrent: 30, inrushDelay: 500,
                                retryCount: 5, retryDelay: 700, configBits: 0, functionsCount: 1 } })
            var before = recordTail(harness.storedValue("pdmCommonSettings"), 0)
            device = oKiro.connectDevice(testCase, "pdm")
            openPage()

            mouseClick(part(0, "clearButton"))
            answer("okBtn")
            compare(flags(), { any: true, outputs: true, functions: true, apply: true })
            typeName(0, "Насос")
            mouseClick(page.applyButtonRight)
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.PdmCommonSettings) === 1
            }, 10000)
            compare(recordTail(harness.storedValue("pdmCommonSettings"), 0), before)
            compare(pdm.outputs[0].functionsCount, 1)

            mouseClick(part(0, "clearButton"))
            answer("okBtn")
            mouseClick(page.applyButtonRight)
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.PdmCommonSettings) === 2
            }, 10000)
            var expected = []
            for (var b = 32; b < recordSize; ++b)
                expected.push(0)
            var set = { 32: 0x01, 36: 0xDC, 37: 0x05, 38: 0x50, 39: 0x14, 41: 0x03, 42: 0xD0, 43: 0x07, 46: 0x3C }
            for (var at in set)
                expected[Number(at) - 32] = set[at]
            var stored = harness.storedValue("pdmCommonSettings")
            compare(recordTail(stored, 0), expected)
            compare(Array.from(new Uint8Array(stored).slice(outputsOffset, outputsOffset + 32)),
                    Array.from(new Uint8Array(32)))
            tryVerify(function () { return device.image().byteLength === 40960 }, 5000)
            tryVerify(function () {
                return JSON.stringify(recordTail(device.image(), 0)) === JSON.stringify(expected)
            }, 5000)
        }

        // New settings rebuild the rows where the list stood, with the names
        // read again.
        function test_newSettings() {
            openPage()
            var view = list()
            view.positionViewAtIndex(20, ListView.Center)
            var position = view.contentY
            DevSettings.pdm.outputs[20].outputName = "Новое"
            kernel.newConfigDownloadedFromOkiro()
            compare(view.contentY, position)
            compare(part(20, "nameField").text, "Новое")
            compare(part(20, "configureButton").enabled, true)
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
            storeOutputs({ 0: { outputName: "Топливный насос" }, 1: { outputName: "Вентилятор", retryCount: 255 },
                           3: { outputName: "Фары" } })
            oKiro.isPdmSettingsOnScreen = true
            openPage()
            tryCompare(page, "opacity", 1)
            for (var i = 0; i < 4; ++i) {
                var summary = part(i, "summaryLabel")
                // Four lines, none of them broken, inside the row.
                verify(summary.x + summary.contentWidth <= row(i).width + 1, "summary of row " + i + " fits")
                verify(summary.y >= 0, "summary of row " + i + " below the row's top")
                verify(summary.y + 4 * summary.lineHeight <= row(i).height, "summary of row " + i + " above its bottom")
                verify(summary.contentHeight < 5.5 * summary.lineHeight, "no line of row " + i + " broken")
            }
            list().positionViewAtBeginning()
            waitForRendering(page)
            oKiro.saveGrab(testCase, "pdm-outputs-list-" + data.tag)
        }
    }
}
