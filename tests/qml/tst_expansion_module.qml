import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The input expansion module's page on the program's settings stack, with
// the real kernel and model: how each input's code byte is shown, what a
// choice or the invert switch stores, and the apply that takes the codes to
// the stored image.
HarnessWindow {
    id: oKiro

    TestCase {
        id: testCase
        name: "ExpansionModule"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        property var page: null

        function init() {
            kernel.resetOkiroSettings()
            DevSettings.dash.hasChanges = false
        }

        function cleanup() {
            oKiro.settingsStacks().forEach(function (stack) { stack.destroy() })
            page = null
            wait(0)
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
        }

        // ---- helpers ----

        function openPage() {
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
            page = oKiro.openStackPage(testCase, "moduleDigitalInputsDialog")
            tryVerify(function () { return row(0) !== null })
            return page
        }

        function row(i) {
            var view = findChild(page, "inputsList")
            if (i >= view.count)
                return null
            view.positionViewAtIndex(i, ListView.Contain)
            return view.itemAtIndex(i)
        }

        function combo(i) {
            return findChild(row(i), "functionCombo")
        }

        function invert(i) {
            return findChild(row(i), "invertCheckBox")
        }

        function codes() {
            return Array.from(DevSettings.dash.commonSettings.input16ChannelModuleSettings)
        }

        // The codes as applied, nothing pending.
        function storeCodes(byInput) {
            var list = codes()
            for (var i in byInput)
                list[i] = byInput[i]
            DevSettings.dash.commonSettings.input16ChannelModuleSettings = list
            DevSettings.dash.commonSettingsHasChanges = true
            kernel.applyNewOkiroSettings()
            compare(DevSettings.dash.hasChanges, false)
        }

        function texts(box) {
            var out = []
            for (var i = 0; i < box.model.count; ++i)
                out.push(box.model.get(i).text)
            return out
        }

        // Picks the row with `text` as a user does.
        function choose(box, text) {
            var index = texts(box).indexOf(text)
            verify(index >= 0, "no entry " + text + " in " + JSON.stringify(texts(box)))
            oKiro.chooseInCombo(testCase, box, index)
        }

        function storedImage() {
            var image = new Uint8Array(harness.storedValue("allSettingsData"))
            compare(image.length, 28876)
            return image
        }

        // ---- what a row shows ----

        function test_rows_show_codes_data() {
            return [
                { tag: "0", code: 0, text: "----------------", row: 0, inverted: false },
                { tag: "0x80", code: 0x80, text: "----------------", row: 0, inverted: true },
                { tag: "0x87", code: 0x87, text: "Лампа индикатор передней блокировки дифф.", row: 7, inverted: true },
                { tag: "24", code: 24, text: "Лампа Nitro", row: 24, inverted: false },
                { tag: "32", code: 32, text: "Передача - N", row: 25, inverted: false },
                { tag: "44", code: 44, text: "Передача - 8", row: 37, inverted: false },
                { tag: "0xAC", code: 0xAC, text: "Передача - 8", row: 37, inverted: true },
                // A user lamp and a value past the gears have no row.
                { tag: "27", code: 27, text: "", row: -1, inverted: false },
                { tag: "27 inverted", code: 27 | 0x80, text: "", row: -1, inverted: true },
                { tag: "100", code: 100, text: "", row: -1, inverted: false }
            ]
        }
        function test_rows_show_codes(data) {
            storeCodes({ 5: data.code })
            openPage()
            compare(findChild(page, "inputsList").count, 16)
            compare(findChild(row(5), "titleLabel").text, "       Логический вход #6")
            compare(combo(5).currentIndex, data.row)
            compare(combo(5).currentText, data.text)
            compare(invert(5).checked, data.inverted)
            compare(combo(5).enabled, true)
            compare(invert(5).enabled, true)
            // Showing wrote nothing.
            compare(codes()[5], data.code)
            compare(DevSettings.dash.hasChanges, false)
            compare(page.applyButtonRight.visible, false)
        }

        function test_function_list() {
            openPage()
            var model = combo(0).model
            compare(model.count, 38)
            compare(model.get(24).text, "Лампа Nitro")
            compare(model.get(24).idd, 24)
            // From row 25 on a row's value is its number plus 7.
            for (var r = 25; r < 38; ++r)
                compare(model.get(r).idd, r + 7)
        }

        // ---- edits ----

        function test_edits_data() {
            return [
                { tag: "invert on a row with no function", code: 0, invert: true, stored: 128 },
                { tag: "gear 8", code: 0, choose: "Передача - 8", stored: 44 },
                { tag: "gear 8, inverted", code: 0x80, choose: "Передача - 8", stored: 172 },
                { tag: "back to none, inverted", code: 0x85, choose: "----------------", stored: 128 },
                { tag: "invert off", code: 0x87, invert: false, stored: 7 },
                // A code with no row keeps its function: only bit 7 changes.
                { tag: "27, invert on", code: 27, invert: true, stored: 27 | 0x80 },
                { tag: "27 inverted, invert off", code: 27 | 0x80, invert: false, stored: 27 },
                { tag: "27, a lamp chosen", code: 27, choose: "Лампа неисправности ABS", stored: 1 }
            ]
        }
        function test_edits(data) {
            storeCodes({ 0: data.code, 1: 0x21 })
            openPage()
            if (data.choose !== undefined)
                choose(combo(0), data.choose)
            else
                mouseClick(invert(0))
            compare(invert(0).checked, data.choose !== undefined ? (data.code & 0x80) !== 0 : data.invert)
            compare(codes()[0], data.stored)
            compare(codes()[1], 0x21)
            compare(codes().length, 16)
            compare(DevSettings.dash.commonSettingsHasChanges, true)
            compare(page.applyButtonRight.visible, true)
        }

        // Input 1 to gear 8, inverted, applied: the first code byte of the
        // module in the stored image.
        function test_apply() {
            openPage()
            choose(combo(0), "Передача - 8")
            mouseClick(invert(0))
            mouseClick(page.applyButtonRight)
            compare(DevSettings.dash.hasChanges, false)
            compare(page.applyButtonRight.visible, false)
            var image = storedImage()
            compare(image[6456], 0xAC)
            compare(image[6457], 0)
        }

        // New settings rebuild every row from the model, writing nothing.
        function test_new_settings_rebuild() {
            openPage()
            mouseClick(invert(2))
            compare(codes()[2], 0x80)
            var list = codes()
            list[2] = 33
            list[3] = 0x80 | 44
            DevSettings.dash.commonSettings.input16ChannelModuleSettings = list
            DevSettings.dash.hasChanges = false
            kernel.newConfigDownloadedFromOkiro()
            tryVerify(function () { return row(2) !== null && combo(2).currentText === "Передача - R" }, 5000)
            compare(invert(2).checked, false)
            compare(combo(3).currentText, "Передача - 8")
            compare(invert(3).checked, true)
            compare(codes()[2], 33)
            compare(DevSettings.dash.hasChanges, false)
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
            storeCodes({ 0: 0x87, 1: 44, 2: 0x80 | 16, 3: 8, 4: 4 })
            openPage()
            for (var i = 0; i < 3; ++i) {
                var box = invert(i)
                verify(box.mapToItem(row(i), box.width, 0).x <= row(i).width + 0.5, "row " + i + " fits")
            }
            tryCompare(findChild(invert(0), "track"), "color", Qt.color("#66aa42"))
            oKiro.saveGrab(testCase, "expansion-module-" + data.tag)
        }

        // The inputs' numbers, "#1" to "#16", take the same room: every
        // row's choice stands under the others, "#10" and after as well.
        function test_rowsAligned_data() {
            return [
                { tag: "desktop", size: [1280, 800] },
                { tag: "800 x 600", size: [800, 600] }
            ]
        }
        function test_rowsAligned(data) {
            oKiro.setUp(data.size[0], data.size[1], false)
            tryCompare(oKiro, "sizeApplied", true)
            openPage()
            var view = findChild(page, "inputsList")
            compare(view.count, 16)
            var first = combo(0).mapToItem(view.contentItem, 0, 0).x
            for (var i = 1; i < 16; ++i)
                compare(combo(i).mapToItem(view.contentItem, 0, 0).x, first, "input " + (i + 1))
        }
    }
}
