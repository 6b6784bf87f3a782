import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The dash's switched outputs page on the program's settings stack, with the
// real kernel and model: what each output shows when the page opens, the
// sources a fan is offered, what a choice or a typed threshold stores (and
// the byte the page never touches), and the apply that takes the outputs to
// the stored image.
HarnessWindow {
    id: oKiro

    TestCase {
        id: testCase
        name: "SwitchedOutputs"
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
            page = oKiro.openStackPage(testCase, "outputPortConfig")
            return page
        }

        function output(i) {
            return findChild(page, "outputsRepeater").itemAt(i)
        }

        function outputs() {
            return DevSettings.dash.commonSettings.fansSettings.map(function (entry) { return Array.from(entry) })
        }

        // The outputs as applied, nothing pending.
        function storeOutputs(byOutput) {
            var list = outputs()
            for (var i in byOutput)
                list[i] = byOutput[i]
            DevSettings.dash.commonSettings.fansSettings = list
            DevSettings.dash.commonSettingsHasChanges = true
            kernel.applyNewOkiroSettings()
            compare(DevSettings.dash.hasChanges, false)
        }

        // Short names of user sensors 100, 101, ...
        function nameUserSensors(names) {
            for (var i = 0; i < names.length; ++i)
                DevSettings.dash.customSensors[i].customShortName = names[i]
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

        function typeInto(field, keys) {
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (var k = 0; k < keys.length; ++k)
                keyClick(keys[k])
        }

        function sensorName(id) {
            return DevSettings.dash.sensors[id].sensorName
        }

        function fanSources() {
            var S = OkiroEnums
            return [S.WaterTemp_index, S.OilTemp_index, S.FuelTemp_index, S.RearDiffOil_index,
                    S.TransOilTemp_index, S.IntakeAirTemp_index, S.Speed_index, S.GPS_Speed_index]
        }

        // ---- opening ----

        function test_opening_shows_data() {
            return [
                { tag: "not used", entry: [0, 0, 80, 70, 5], action: "--------", sources: ["-------"],
                  source: "-------", sourceEnabled: false, on: "80", off: "70" },
                { tag: "not used, a source kept", entry: [0, 2, 80, 70, 5], action: "--------", sources: ["-------"],
                  source: "-------", sourceEnabled: false, on: "80", off: "70" },
                { tag: "fan on oil", entry: [1, 2, 100, 90, 0], action: "Вентилятор(Гистерезис)", source: 2,
                  sourceEnabled: true, on: "100", off: "90" },
                { tag: "fan on a source not listed", entry: [1, 4, 100, 90, 0], action: "Вентилятор(Гистерезис)",
                  source: 3, sourceEnabled: true, on: "100", off: "90" },
                { tag: "an unknown action", entry: [5, 2, 100, 90, 0], action: "", sources: [],
                  source: "", sourceEnabled: false, on: "100", off: "90" },
                { tag: "a threshold past 250", entry: [1, 3, 255, 90, 0], action: "Вентилятор(Гистерезис)",
                  source: 3, sourceEnabled: true, on: "255", off: "90", badOn: true }
            ]
        }
        function test_opening_shows(data) {
            storeOutputs({ 1: data.entry })
            var before = outputs()
            openPage()
            compare(findChild(page, "outputsRepeater").count, 3)
            var column = output(1)
            compare(findChild(column, "outputCaption").text, "Выход #2")
            compare(column.actionCombo.currentText, data.action)
            compare(column.actionCombo.enabled, true)
            if (data.sources)
                compare(texts(column.sourceCombo), data.sources)
            var source = typeof data.source === "number" ? sensorName(data.source) : data.source
            compare(column.sourceCombo.currentText, source)
            compare(column.sourceCombo.enabled, data.sourceEnabled)
            compare(column.onField.text, data.on)
            compare(column.offField.text, data.off)
            compare(column.onField.enabled, true)
            compare(column.offField.enabled, true)
            compare(column.onField.acceptableInput, !data.badOn)
            // Loading writes nothing and raises no flag.
            compare(outputs(), before)
            compare(DevSettings.dash.hasChanges, false)
            compare(page.applyButtonRight.visible, false)
        }

        // The fan's sources: the eight standard sensors first, then the user
        // sensors with a short name that is not blank, as written.
        function test_fan_sources() {
            nameUserSensors(["Масло КПП", "   ", "", " X "])
            storeOutputs({ 0: [1, 3, 95, 85, 0] })
            openPage()
            var names = fanSources().map(sensorName)
            compare(texts(output(0).sourceCombo), names.concat(["Масло КПП", " X "]))
            var model = output(0).sourceCombo.model
            compare(model.get(8).idd, 100)
            compare(model.get(9).idd, 103)
            choose(output(0).sourceCombo, " X ")
            compare(outputs()[0][OkiroEnums.Output_SourceIndex], 103)
            compare(DevSettings.dash.commonSettingsHasChanges, true)
        }

        // ---- choices ----

        // Output 3 switched to a fan from a source its list does not offer
        // starts on the first one, the water temperature.
        function test_output_3_to_fan() {
            storeOutputs({ 2: [0, 0, 100, 90, 77] })
            openPage()
            var column = output(2)
            choose(column.actionCombo, "Вентилятор(Гистерезис)")
            var names = fanSources().map(sensorName)
            compare(texts(column.sourceCombo).slice(0, 3), names.slice(0, 3))
            compare(column.sourceCombo.currentText, sensorName(OkiroEnums.WaterTemp_index))
            compare(column.sourceCombo.enabled, true)
            compare(outputs()[2], [1, 3, 100, 90, 77])
            compare(page.applyButtonRight.visible, true)
            mouseClick(page.applyButtonRight)
            compare(DevSettings.dash.hasChanges, false)
            var image = new Uint8Array(harness.storedValue("allSettingsData"))
            compare(Array.from(image.slice(6246, 6251)), [1, 3, 100, 90, 77])
        }

        function test_action_choices_data() {
            return [
                // A listed source stays.
                { tag: "fan over a listed source", entry: [0, 2, 100, 90, 9], pick: "Вентилятор(Гистерезис)",
                  after: [1, 2, 100, 90, 9], shown: 2, sourceEnabled: true },
                // "--------" keeps the source byte for when the fan comes back.
                { tag: "back to not used", entry: [1, 2, 100, 90, 9], pick: "--------",
                  after: [0, 2, 100, 90, 9], shown: "-------", sourceEnabled: false },
                { tag: "fan again, source kept", entry: [0, 11, 100, 90, 9], pick: "Вентилятор(Гистерезис)",
                  after: [1, 11, 100, 90, 9], shown: 11, sourceEnabled: true }
            ]
        }
        function test_action_choices(data) {
            storeOutputs({ 0: data.entry })
            openPage()
            var column = output(0)
            choose(column.actionCombo, data.pick)
            compare(outputs()[0], data.after)
            compare(column.sourceCombo.currentText, typeof data.shown === "number" ? sensorName(data.shown) : data.shown)
            compare(column.sourceCombo.enabled, data.sourceEnabled)
            compare(DevSettings.dash.commonSettingsHasChanges, true)
        }

        function test_source_choice() {
            storeOutputs({ 1: [1, 3, 100, 90, 200] })
            openPage()
            choose(output(1).sourceCombo, sensorName(OkiroEnums.GPS_Speed_index))
            compare(outputs()[1], [1, OkiroEnums.GPS_Speed_index, 100, 90, 200])
            compare(DevSettings.dash.commonSettingsHasChanges, true)
        }

        // ---- thresholds ----

        // Each keystroke that leaves a number from 0 to 250 is stored.
        function test_thresholds_keystroke_by_keystroke() {
            storeOutputs({ 0: [1, 3, 100, 90, 44] })
            openPage()
            var field = output(0).onField
            var seen = []
            var watch = function () { seen.push(DevSettings.dash.commonSettings.fansSettings[0][2]) }
            DevSettings.dash.commonSettings.dataChanged.connect(watch)
            typeInto(field, "95")
            DevSettings.dash.commonSettings.dataChanged.disconnect(watch)
            compare(seen, [9, 95])
            compare(outputs()[0], [1, 3, 95, 90, 44])
            typeInto(output(0).offField, "80")
            compare(outputs()[0], [1, 3, 95, 80, 44])
            compare(DevSettings.dash.commonSettingsHasChanges, true)
        }

        // A text that is no number from 0 to 250 stores nothing.
        function test_threshold_refused_data() {
            return [
                { tag: "251 pasted", text: "251" },
                { tag: "empty", text: "" },
                { tag: "letters", text: "abc" },
                { tag: "minus", text: "-5" }
            ]
        }
        function test_threshold_refused(data) {
            storeOutputs({ 2: [1, 3, 100, 90, 7] })
            openPage()
            var field = output(2).onField
            mouseClick(field)
            field.text = data.text
            compare(field.acceptableInput, false)
            compare(outputs()[2], [1, 3, 100, 90, 7])
            compare(DevSettings.dash.hasChanges, false)
        }

        // "251" typed over 90 passes 25 on its way: the output keeps 90 and
        // nothing is left to apply, so the dash never gets 25 and the field
        // shows 90 again.
        function test_refused_threshold_not_sent() {
            storeOutputs({ 0: [1, 3, 90, 80, 44] })
            var device = oKiro.connectDevice(testCase, "dash")
            openPage()
            var field = output(0).onField
            typeInto(field, "251")
            compare(field.text, "251")
            compare(field.acceptableInput, false)
            compare(outputs()[0], [1, 3, 90, 80, 44])
            tryVerify(function () { return !page.applyButtonRight.visible }, 5000, "nothing to apply")
            keyClick(Qt.Key_Return)
            compare(field.text, "90")
            verify(!DevSettings.dash.hasChanges)
            verify(oKiro.settleLink(testCase, device))
            compare(device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData), 0)
            compare(new Uint8Array(device.image())[6238], 90)
            device.stop()
        }

        // The fifth byte of each output survives every edit and the apply.
        function test_fifth_byte_survives() {
            storeOutputs({ 0: [0, 0, 10, 5, 201], 1: [1, 2, 60, 50, 202], 2: [1, 5, 100, 90, 203] })
            openPage()
            choose(output(0).actionCombo, "Вентилятор(Гистерезис)")
            choose(output(1).sourceCombo, sensorName(OkiroEnums.Speed_index))
            typeInto(output(2).offField, "33")
            choose(output(2).actionCombo, "--------")
            mouseClick(page.applyButtonRight)
            var image = new Uint8Array(harness.storedValue("allSettingsData"))
            compare(Array.from(image.slice(6236, 6251)),
                    [1, 3, 10, 5, 201, 1, 17, 60, 50, 202, 0, 5, 100, 33, 203])
        }

        // The page keeps what it loaded when new settings arrive.
        function test_new_settings_do_not_reload() {
            storeOutputs({ 0: [1, 2, 100, 90, 0] })
            openPage()
            var list = outputs()
            list[0] = [0, 0, 50, 40, 0]
            DevSettings.dash.commonSettings.fansSettings = list
            DevSettings.dash.hasChanges = false
            kernel.newConfigDownloadedFromOkiro()
            compare(output(0).actionCombo.currentText, "Вентилятор(Гистерезис)")
            compare(output(0).onField.text, "100")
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
            nameUserSensors(["Масло КПП"])
            storeOutputs({ 0: [1, 3, 95, 85, 0], 1: [1, 100, 120, 110, 0], 2: [0, 0, 0, 0, 0] })
            openPage()
            for (var i = 0; i < 3; ++i) {
                var column = output(i)
                var field = column.offField
                var bottom = field.mapToItem(column, 0, field.height).y
                verify(bottom <= column.height + 0.5, "output " + i + " fits")
                // "Вентилятор(Гистерезис)" fits its box.
                var text = findChild(column.actionCombo, "comboText")
                verify(text.contentWidth <= text.width, "output " + i + " action text")
            }
            tryCompare(output(2).sourceCombo, "opacity", 0.5)
            oKiro.saveGrab(testCase, "switched-outputs-" + data.tag)
        }
    }
}
