import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The message a refused number field gives when it holds its page's apply
// back names the field by the caption the page shows beside or above it
// (a label, a box pointing at it, a radio button), never by its placeholder
// (shown only while the field is empty) and never by nothing; and no number
// field of the settings pages goes without a name.
HarnessWindow {
    id: oKiro

    TestCase {
        id: testCase
        name: "RefusedFieldNames"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        readonly property int dash: OkiroEnums.Device_oKiro7
        readonly property int module: OkiroEnums.Device_oZor12
        property var page: null
        // A dialog opened over the window.
        property var dialog: null

        // Both devices' keypad 0 has ids that can be set, their first
        // received and sent CAN messages are used, and the dash's first
        // output switches on a temperature: the fields show, enabled.
        function init() {
            kernel.resetOkiroSettings()
            kernel.loadDefaultPdmSettings(false)
            var keypads = [DevSettings.pdm.keypads[0], DevSettings.dash.extra.keypads[0]]
            keypads.forEach(function (keypad) {
                keypad.keypadType = OkiroEnums.Device_oTap_I_Keypad
                keypad.canId = 0x180
                keypad.keypadSerial = 0x15
            })
            ;[DevSettings.pdm.customCan, DevSettings.dash.extra.customCan].forEach(function (block) {
                block.canInMessages[0].isMessageEnabled = true
                block.canOutMessages[0].isMessageEnabled = true
                block.hasChanges = true
            })
            var outputs = DevSettings.dash.commonSettings.fansSettings.map(function (e) { return Array.from(e) })
            outputs[0] = [1, 3, 90, 80, 0]
            DevSettings.dash.commonSettings.fansSettings = outputs
            DevSettings.dash.commonSettingsHasChanges = true
            DevSettings.dash.extra.keypadsHasChanges = true
            kernel.applyNewOkiroSettings()
            DevSettings.pdm.keypadsHasChanges = true
            kernel.applyNewPdmSettings()
            verify(!DevSettings.dash.hasChanges && !DevSettings.pdm.hasChanges)
        }

        function cleanup() {
            oKiro.closePopups(testCase)
            if (dialog !== null)
                dialog.destroy()
            dialog = null
            oKiro.settingsStacks().forEach(function (stack) { stack.destroy() })
            page = null
            wait(0)
            DevSettings.dash.hasChanges = false
            DevSettings.pdm.hasChanges = false
        }

        function settingsOf(dev) {
            return dev === dash ? DevSettings.dash : DevSettings.pdm
        }

        function openPage(dev, name, props) {
            AppSettings.lastDeviceIdSelected = dev
            page = oKiro.openStackPage(testCase, name, props || {})
            return page
        }

        // Builds now whatever the page builds in the background after its
        // first frame (panels that slide in later).
        function buildDeferred(item) {
            for (var round = 0; round < 5; ++round) {
                var loaders = []
                var collect = function (it) {
                    if (typeof it.ensure === "function" && it.asynchronous !== undefined && it.item === null)
                        loaders.push(it)
                    Array.from(it.children || []).forEach(collect)
                }
                collect(item)
                if (loaders.length === 0)
                    return
                loaders.forEach(function (loader) { loader.ensure() })
                wait(0)
            }
        }

        // ---- a refused field's message ----

        function test_messageNamesTheCaption_data() {
            return [
                { tag: "start line course", dev: dash, page: "gpsModuleSettings", field: "courseFloatField",
                  shown: "Course(Курс)", name: "Course(Курс)" },
                { tag: "start line latitude", dev: dash, page: "gpsModuleSettings", field: "latFloatField",
                  shown: "Lat(Широта)", name: "Lat(Широта)" },
                { tag: "output on-temperature", dev: dash, page: "outputPortConfig", field: "onField",
                  reveal: "output", shown: "Температура\nвключения", name: "Температура включения" },
                { tag: "output off-temperature", dev: dash, page: "outputPortConfig", field: "offField",
                  reveal: "output", shown: "Температура\nвыключения", name: "Температура выключения" },
                { tag: "keypad id", dev: module, page: "keypadSettinsDialog", field: "keyPadSerial",
                  shown: "Кейпад ID (HEX)", name: "Кейпад ID (HEX)" },
                { tag: "keypad CAN id", dev: module, page: "keypadSettinsDialog", field: "canIdField",
                  shown: "CAN ID (hex)", name: "CAN ID (hex)" },
                { tag: "sensor CAN mask", dev: dash, page: "allSensorsConfigDialog", field: "hexMaskField",
                  reveal: "CAN panel", shown: "1.Маска", name: "Маска" },
                { tag: "sensor CAN multiplier", dev: dash, page: "allSensorsConfigDialog", field: "multiplierField",
                  reveal: "CAN panel", shown: "2.Множитель", name: "Множитель" },
                { tag: "sensor CAN time-out value", dev: dash, page: "allSensorsConfigDialog",
                  field: "forceValueIntField", reveal: "CAN panel", shown: "установить значение:",
                  name: "установить значение" }
            ]
        }
        function test_messageNamesTheCaption(data) {
            openPage(data.dev, data.page, data.dev === dash && data.page === "keypadSettinsDialog"
                     ? { parentDev: dash } : {})
            var field
            if (data.reveal === "CAN panel") {
                page.prepareCustomCanPopup(OkiroEnums.OilPressure_index)
                var panel = findChild(page, "customCanPopup")
                tryCompare(panel, "openness", 1)
                mouseClick(findChild(page, "forceStateRadioBtn"))
            }
            field = data.reveal === "output" ? findChild(page, "outputsRepeater").itemAt(0)[data.field]
                                             : findChild(page, data.field)
            verify(field.visible && field.enabled, data.field)
            verify(oKiro.shownTexts(page).some(function (text) { return String(text.text) === data.shown }),
                   "the page shows " + data.shown)

            // An edit waiting elsewhere: the page offers Apply.
            settingsOf(data.dev).hasChanges = true
            mouseClick(field)
            tryVerify(function () { return field.activeFocus })
            field.selectAll()
            keyClick(Qt.Key_Delete)
            verify(field.isRefused)
            mouseClick(page.applyButtonRight)
            var message = oKiro.shownPopup(testCase)
            var first = message.dialogText.split("\n")[0]
            compare(first, "Значение «" + data.name + "» вне диапазона " + field.rangeText() + ".")
            oKiro.answerPopup(testCase, "okBtn")
        }

        // Opens the page of a `test_messageBesideTheField` row and gives the
        // field it refuses and the button that the field holds back.
        function openRefusing(data) {
            if (data.page === "oilPressureWarning") {
                dialog = oKiro.openDialog("qrc:/OKIRO/qml/dialogs/OilPressureWarningDialog.qml")
                page = dialog
                tryCompare(dialog, "opacity", 1)
                return { field: findChild(dialog, "tableRepeater").itemAt(0).field,
                         button: findChild(dialog, "saveButton") }
            }
            if (data.page === "canAnalogInputsDialog") {
                var block = DevSettings.pdm.customCan
                block.canInMessages[1].isMessageEnabled = true
                var input = block.canAnalogInputs[0]
                input.inputName = "Давление"
                input.isInputEnabled = true
                input.canInMessageIndex = 1
                input.dataValueMultiplier = 1
                input.dataValueDivider = 1
                openPage(module, data.page, { parentDev: module })
                var list = findChild(page, "listOfMessages")
                tryVerify(function () { return list.itemAtIndex(0) !== null }, 10000)
                mouseClick(findChild(list.itemAtIndex(0), "configBtn"))
                tryCompare(page.settingsPopUp, "openness", 1)
            } else {
                openPage(dash, data.page)
            }
            settingsOf(data.page === "canAnalogInputsDialog" ? module : dash).hasChanges = true
            if (data.page === "allSensorsConfigDialog") {
                page.prepareCustomCanPopup(OkiroEnums.OilPressure_index)
                tryCompare(findChild(page, "customCanPopup"), "openness", 1)
            }
            var field = data.page === "outputPortConfig" ? findChild(page, "outputsRepeater").itemAt(0).onField
                                                         : findChild(page, "multiplierField")
            return { field: field, button: page.applyButtonRight }
        }

        // Where `item` shows in the window.
        function windowBox(item) {
            var corner = item.mapToItem(oKiro, 0, 0)
            return Qt.rect(corner.x, corner.y, item.width, item.height)
        }

        // The message about a refused field, at the window sizes the program
        // makes on 1280 x 800, 960 x 600 and 800 x 600 screens, stands
        // beside the field it names, within the window, so that the user sees
        // the text it speaks of; no text of the message is cut. Each field
        // gets its refused text from the keyboard (emptied, a multiplier of
        // 0, a band's level past its range), pictured before the press too
        // for the sensor's multiplier.
        function test_messageBesideTheField_data() {
            var rows = []
            var sizes = [[900, 562], [672, 420], [560, 350]]
            sizes.forEach(function (size) {
                var at = { width: size[0], height: size[1] }
                rows.push(Object.assign({ tag: "emptied, " + size[0], page: "outputPortConfig", typed: "",
                                          name: "refused-field-message-" + size[0] }, at))
                rows.push(Object.assign({ tag: "zero, " + size[0], page: "allSensorsConfigDialog", typed: "0",
                                          name: "refused-zero-message-" + size[0], pictureBefore: true }, at))
                rows.push(Object.assign({ tag: "CAN analog input's zero, " + size[0], page: "canAnalogInputsDialog",
                                          typed: "0", name: "refused-can-input-message-" + size[0] }, at))
                rows.push(Object.assign({ tag: "oil pressure band, " + size[0], page: "oilPressureWarning",
                                          typed: "20", name: "refused-oil-band-message-" + size[0] }, at))
            })
            return rows
        }
        function test_messageBesideTheField(data) {
            oKiro.setUp(data.width, data.height, false)
            tryVerify(function () { return oKiro.sizeApplied })
            var refusing = openRefusing(data)
            var field = refusing.field
            mouseClick(field)
            tryVerify(function () { return field.activeFocus })
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (var k = 0; k < data.typed.length; ++k)
                keyClick(data.typed[k])
            verify(field.isRefused)
            if (data.pictureBefore) {
                wait(700)
                oKiro.saveGrab(testCase, data.name.replace("-message", ""))
            }
            mouseClick(refusing.button)
            var message = oKiro.shownPopup(testCase)
            wait(300)
            compare(oKiro.cutTexts(message.contentItem.parent), [])
            oKiro.saveGrab(testCase, data.name)
            var shown = windowBox(message.background)
            var named = windowBox(field)
            var window = Qt.rect(0, 0, oKiro.width, oKiro.height)
            var inside = function (box) {
                return box.x >= -0.5 && box.y >= -0.5 && box.x + box.width <= window.width + 0.5
                        && box.y + box.height <= window.height + 0.5
            }
            verify(inside(named), "the field " + JSON.stringify(named) + " in the window")
            verify(inside(shown), "the message " + JSON.stringify(shown) + " in the window")
            verify(shown.x + shown.width <= named.x + 0.5 || named.x + named.width <= shown.x + 0.5
                   || shown.y + shown.height <= named.y + 0.5 || named.y + named.height <= shown.y + 0.5,
                   "the message " + JSON.stringify(shown) + " over the field " + JSON.stringify(named))
            compare(field.text, data.typed)
            oKiro.answerPopup(testCase, "okBtn")
            oKiro.setUp(1280, 800, false)
            tryVerify(function () { return oKiro.sizeApplied })
        }

        // ---- every number field ----

        // Each page, with what it builds after its first frame, holds no
        // number field whose message would name no field. `field` is one
        // it must hold, so that the check looks at something.
        function test_everyFieldNamed_data() {
            var gear = "qrc:/OKIRO/qml/dialogs/GearSettingsDialog.qml"
            var logs = "qrc:/OKIRO/qml/dialogs/LogsSettingsDialog.qml"
            var oil = "qrc:/OKIRO/qml/dialogs/OilPressureWarningDialog.qml"
            return [
                { tag: "start line", dev: dash, page: "gpsModuleSettings", field: "courseFloatField" },
                { tag: "outputs", dev: dash, page: "outputPortConfig", field: "onField" },
                { tag: "module keypad", dev: module, page: "keypadSettinsDialog", field: "keyPadSerial" },
                { tag: "dash keypad", dev: dash, page: "keypadSettinsDialog", props: { parentDev: dash },
                  field: "canIdField" },
                { tag: "sensor sources", dev: dash, page: "allSensorsConfigDialog", field: "freqCoeffFloatField" },
                { tag: "CAN input messages", dev: dash, page: "canInputMessagesDialog", props: { parentDev: dash },
                  field: "intCanIdField" },
                { tag: "CAN output messages", dev: dash, page: "canOutputMessagesDialog", props: { parentDev: dash },
                  field: "hexCanIdField" },
                { tag: "CAN digital inputs", dev: dash, page: "canDigitalInputsDialog", props: { parentDev: dash },
                  field: "hexMaskField" },
                { tag: "CAN analog inputs", dev: module, page: "canAnalogInputsDialog", props: { parentDev: module },
                  field: "multiplierField" },
                { tag: "CAN data items", dev: module, page: "canOutputDataDialog",
                  props: { parentMessage: 0, parentDev: module }, field: "constantValueField" },
                { tag: "gear ratios", url: gear, field: "ratioValueField" },
                { tag: "logging", url: logs, field: "logTrigger1ValueField" },
                { tag: "oil pressure", url: oil, field: "levelField" }
            ]
        }
        function test_everyFieldNamed(data) {
            if (data.url !== undefined) {
                dialog = oKiro.openDialog(data.url)
                page = dialog
                waitForRendering(page)
            } else {
                openPage(data.dev, data.page, data.props)
                tryVerify(function () { return page.firstFrameShown })
            }
            buildDeferred(page)
            tryVerify(function () { return findChild(page, data.field) !== null }, 10000, data.field)
            compare(oKiro.unnamedNumberFields(page), [])
        }
    }
}
