import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The two logging triggers: their source lists, the thresholds scaled by
// the source (hundredths for a float sensor) and kept within their 16
// bits, sources that are not listed, and the comparison bits.
HarnessWindow {
    id: oKiro

    LogsSettingsCase {
        id: testCase
        name: "LogsSettingsTriggers"
        window: oKiro

        readonly property int oilPressure: 1     // a float sensor in use
        readonly property int fuelTemperature: 5 // not in use
        readonly property int airFuelRatio2: 8   // a float sensor not in use
        readonly property int rpm: OkiroEnums.EngineRpm_index
        readonly property int speed: OkiroEnums.Speed_index

        // Picks the source `id` for trigger `n` as a user does.
        function chooseSource(n, id) {
            var box = part("logTrigger" + n + "SourceCombo")
            var index = -1
            for (var i = 0; i < box.model.count; ++i) {
                if (box.model.get(i).idd === id)
                    index = i
            }
            verify(index >= 0, "no row of " + id)
            choose(box, index)
        }
        function field(n) {
            return part("logTrigger" + n + "ValueField")
        }
        function shown() {
            return [part("logTrigger1SourceCombo").currentText, field(1).text,
                    part("logTrigger2SourceCombo").currentText, field(2).text]
        }
        function sensorName(id) {
            return kernel.getSensor(id).sensorName
        }
        function saved() {
            var f = storedFields()
            return [f.logTrigger1SourceId, f.trigger1Value, f.logTrigger2SourceId, f.trigger2Value]
        }

        function test_sourceLists() {
            open()
            var active = DevSettings.dash.getActiveSensorsList()
            var names = active.map(sensorName)
            compare(texts(part("logTrigger1SourceCombo")), names)
            compare(texts(part("logTrigger2SourceCombo")), ["нет"].concat(names))
            var ids = function (model) {
                var out = []
                for (var i = 0; i < model.count; ++i)
                    out.push(model.get(i).idd)
                return out
            }
            compare(ids(part("trigger1ListModel")), active)
            compare(ids(part("trigger2ListModel")), [0].concat(active))
            // The default conditions: rpm above 3000 and speed above 40.
            compare(shown(), [sensorName(rpm), "3000", sensorName(speed), "40"])
            compare([part("logTrigger1IfMoreCombo").currentText, part("logTrigger2IfMoreCombo").currentText,
                     part("logTriggersOrAndCombo").currentText], [">", ">", "и"])
            compare(texts(part("logTriggersOrAndCombo")), ["или", "и"])
            compare(texts(part("logTrigger1IfMoreCombo")), ["<", ">"])
            // Logging is off by default: saved as loaded.
            compare(part("logTrigger1SourceCombo").enabled, false)
            var before = storedBlock()
            saveAndClose()
            compare(storedBlock().slice(8, 16), before.slice(8, 16))
            compare(storedFields().config & 0x1C, 0x1C)
        }

        function test_thresholds_data() {
            return [
                { tag: "a float source", source1: oilPressure, value1: 1250,
                  shown: [sensorName(oilPressure), "12.50"], saved: [oilPressure, 1250] },
                { tag: "typed on a float source", source1: oilPressure, value1: 1250,
                  act: function () { retype(field(1), "12.3") }, saved: [oilPressure, 1230] },
                { tag: "a third decimal is refused", source1: oilPressure, value1: 1250,
                  act: function () { retype(field(1), "12.345") }, shownAfter: "12.34",
                  saved: [oilPressure, 1234] },
                { tag: "655.35 is the top of a float source", source1: oilPressure, value1: 0,
                  act: function () { retype(field(1), "655.35") }, saved: [oilPressure, 65535] },
                { tag: "1000 is refused on a float source", source1: oilPressure, value1: 1250,
                  act: function () { retype(field(1), "1000") }, shownAfter: "12.50",
                  saved: [oilPressure, 1250] },
                { tag: "a float source moved to a whole-number one", source1: oilPressure, value1: 1250,
                  act: function () { chooseSource(1, rpm) }, shownAfter: "13", saved: [rpm, 13] },
                { tag: "a whole-number threshold beyond the field", source1: rpm, value1: 40000,
                  shown: [sensorName(rpm), "40000"], saved: [rpm, 40000] },
                { tag: "an unlisted source", source1: fuelTemperature, value1: 777,
                  shown: ["", "777"], saved: [fuelTemperature, 777] },
                { tag: "an unlisted float source", source1: airFuelRatio2, value1: 1234,
                  shown: ["", "12.34"], saved: [airFuelRatio2, 1234] },
                { tag: "an unlisted source, a row picked", source1: fuelTemperature, value1: 777,
                  act: function () { chooseSource(1, rpm) }, saved: [rpm, 777] },
                { tag: "an id of no sensor", source1: 50, value1: 4321,
                  shown: ["", "4321"], saved: [50, 4321] }
            ]
        }
        function test_thresholds(data) {
            // Logging on: the controls take input.
            store({ config: 0x1D, logTrigger1SourceId: data.source1, trigger1Value: data.value1 })
            open()
            if (data.shown)
                compare(shown().slice(0, 2), data.shown)
            // The loading went on past the first trigger.
            compare(part("logOnOffCheckbox").checked, true)
            compare(shown().slice(2), [sensorName(speed), "40"])
            if (data.act)
                data.act()
            if (data.shownAfter !== undefined)
                compare(field(1).text, data.shownAfter)
            saveAndClose()
            compare(saved(), data.saved.concat([speed, 40]))
        }

        // A source with other decimals moves the threshold's range under
        // it: 3000 of the engine speed is 3000.00 on the oil pressure, past
        // its 655.35. "Сохранить" (clicked, or Space on it) then names the
        // field and its range, asks nothing, and nothing is saved or sent;
        // the value mended at the keyboard goes through.
        function test_thresholdPastANewSourcesRange_data() {
            return [
                { tag: "clicked", byKey: false },
                { tag: "Space on the button", byKey: true }
            ]
        }
        function test_thresholdPastANewSourcesRange(data) {
            store({ config: 0x1D, logTrigger1SourceId: rpm, trigger1Value: 3000 })
            storeModel()
            connectDash()
            var before = storedImage()
            open()
            compare(field(1).text, "3000")
            chooseSource(1, oilPressure)
            compare(field(1).text, "3000.00")
            compare(field(1).color, Qt.color("red"))
            var button = part("saveButton")
            if (data.byKey) {
                button.forceActiveFocus()
                keyClick(Qt.Key_Space)
            } else {
                mouseClick(button)
            }
            var message = oKiro.shownPopup(testCase)
            compare(message.dialogText.split("\n")[0], "Значение «Триггер 1» вне диапазона 0 – 655.35.")
            oKiro.answerPopup(testCase, "okBtn")
            compare(dialogGone, false)
            verify(oKiro.settleLink(testCase, device))
            compare(receivedBesidesKeepAlive().length, 0)
            compare(storedImage(), before)
            compare(DevSettings.dash.hasChanges, false)
            compare(field(1).text, "3000.00")

            retype(field(1), "6.5")
            saveAndClose()
            compare(saved(), [oilPressure, 650, speed, 40])
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData) === 1
            }, 10000)
            var index = device.received.findIndex(function (m) {
                return m.action === OkiroEnums.FlashData && m.type === OkiroEnums.CommonSettingsData
            })
            var sent = Array.from(new Uint8Array(device.receivedData(index)))
            // The first threshold: 16 bits at 12 of the logging block (496).
            compare([sent[496 + 12], sent[496 + 13]], [650 & 0xFF, 650 >> 8])
        }

        function test_secondTrigger_data() {
            return [
                { tag: "a stored 0 is нет", source2: 0, value2: 5, shown: ["нет", "5"], saved: [0, 5] },
                { tag: "нет takes the decimals of no sensor", source2: oilPressure, value2: 1250,
                  shown: [sensorName(oilPressure), "12.50"],
                  act: function () { choose(part("logTrigger2SourceCombo"), 0) }, shownAfter: "13",
                  saved: [0, 13] },
                { tag: "both on one sensor", source2: rpm, value2: 2000,
                  shown: [sensorName(rpm), "2000"], saved: [rpm, 2000] },
                { tag: "an unlisted source", source2: fuelTemperature, value2: 90,
                  shown: ["", "90"], saved: [fuelTemperature, 90] }
            ]
        }
        function test_secondTrigger(data) {
            store({ config: 0x1D, logTrigger2SourceId: data.source2, trigger2Value: data.value2 })
            open()
            compare(shown().slice(2), data.shown)
            if (data.act)
                data.act()
            if (data.shownAfter !== undefined)
                compare(field(2).text, data.shownAfter)
            saveAndClose()
            compare(saved(), [rpm, 3000].concat(data.saved))
        }

        function test_conditions_data() {
            return [
                { tag: "first above, either", config: 0xE5, shown: [">", "<", "или"],
                  act: function () { choose(part("logTrigger1IfMoreCombo"), 0) }, saved: 0xE1 },
                { tag: "second above, both", config: 0x19, shown: ["<", ">", "и"],
                  act: function () {
                      choose(part("logTrigger1IfMoreCombo"), 1)
                      choose(part("logTriggersOrAndCombo"), 0)
                  }, saved: 0x0D },
                { tag: "unchanged", config: 0x7F, shown: [">", ">", "и"], act: function () {}, saved: 0x7F }
            ]
        }
        function test_conditions(data) {
            store({ config: data.config })
            open()
            compare([part("logTrigger1IfMoreCombo").currentText, part("logTrigger2IfMoreCombo").currentText,
                     part("logTriggersOrAndCombo").currentText], data.shown)
            data.act()
            saveAndClose()
            compare(storedFields().config, data.saved)
        }
    }
}
