import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The logged channels: the rows (sensors in use, then the three module
// channels) with their texts, the switches that write their bit into the
// logging settings at once, and the capacity estimate.
HarnessWindow {
    id: oKiro

    SignalSpy { id: logsSpy; signalName: "dataChanged" }

    LogsSettingsCase {
        id: testCase
        name: "LogsSettingsChannels"
        window: oKiro

        readonly property string iconFolder: "qrc:/OKIRO/images/icons/settings/"

        function custom(id) {
            return DevSettings.dash.customSensors[id - 100]
        }
        function rowTexts(index) {
            var row = channelRow(index)
            var visibleText = function (name) {
                var label = findChild(row, name)
                return label.visible ? label.text : null
            }
            return [visibleText("itemTitle"), visibleText("topTitle"), visibleText("subTitle")]
        }

        function test_rows() {
            // A user sensor on analog input 3, another named only, and the
            // battery voltage on an input.
            custom(105).customShortName = "<b>Турбо</b>"
            custom(105).inputDataSource = OkiroEnums.InputSourceAnalog
            custom(105).inputSourceIndex = 2
            custom(131).customShortName = "Последний"
            kernel.getSensor(OkiroEnums.BatteryVolts_index).inputDataSource = OkiroEnums.InputSourceAnalog
            store({ config: 0x01, stdSensors: 1 << OkiroEnums.EngineRpm_index, customSensors: 1 << 5, modules: 8 })
            open()
            openChannels()

            var active = DevSettings.dash.getActiveSensorsList()
            compare(active.slice(-2), [105, 131])
            compare(channelIds(), active.concat([OkiroEnums.Module_GPS, OkiroEnums.Module_GPS_GainLoss,
                                                 OkiroEnums.Module_ZOR12]))
            var model = part("sensorAndModulesListModel")
            var last = model.count - 1
            compare([model.get(last - 2).title, model.get(last - 1).title, model.get(last).title],
                    ["GPS модуль", "GPS Gain-Loss(Дельта)", "ZOR12"])
            compare([model.get(last - 2).imgSrc, model.get(last - 1).imgSrc, model.get(last).imgSrc],
                    [iconFolder + "gps.svg", iconFolder + "gps.svg", iconFolder + "graph.svg"])
            compare(model.get(active.indexOf(105)).imgSrc, iconFolder + "custom.svg")
            var logging = []
            for (var i = 0; i < model.count; ++i) {
                if (model.get(i).isLogging)
                    logging.push(model.get(i).idd)
            }
            compare(logging, [OkiroEnums.EngineRpm_index, 105, OkiroEnums.Module_ZOR12])

            // Sensor rows: the name over the source; module rows: one title.
            var rowOf = function (id) { return channelIds().indexOf(id) }
            compare(rowTexts(rowOf(OkiroEnums.EngineRpm_index)), [null, kernel.getSensor(16).sensorName, "ECU"])
            compare(rowTexts(rowOf(9)), [null, kernel.getSensor(9).sensorName, "Аналоговый вход #7"])
            compare(rowTexts(rowOf(OkiroEnums.BatteryVolts_index)),
                    [null, kernel.getSensor(12).sensorName, "Встроенный"])
            compare(rowTexts(rowOf(105)), [null, "<b>Турбо</b>", "Аналоговый вход #3"])
            compare(findChild(channelRow(rowOf(105)), "topTitle").textFormat, Text.PlainText)
            compare(rowTexts(rowOf(131)), [null, "Последний", "нет(или другое)"])
            compare(rowTexts(last - 2), ["GPS модуль", null, null])
            compare(rowTexts(last), ["ZOR12", null, null])
            fuzzyCompare(findChild(channelRow(last), "itemTitle").y,
                         (channelRow(last).height - findChild(channelRow(last), "itemTitle").height) / 2, 1)
            // Each switch shows its bit.
            compare(channelIds().map(function (id, index) {
                return findChild(channelRow(index), "enablChkBox").checked
            }).filter(function (on) { return on }).length, 3)

            // A tap on a row makes it current; nothing else changes.
            var list = findChild(dialog, "listOfSensors")
            var row = channelRow(2)
            mouseClick(row, row.width / 2, row.height / 2)
            compare(list.currentIndex, 2)
            compare(DevSettings.dash.commonSettingsHasChanges, false)
        }

        function test_switchWritesItsBitAtOnce_data() {
            return [
                { tag: "custom sensor 131", id: 131, field: "customSensors", bit: 31, others: 1 },
                { tag: "custom sensor 105", id: 105, field: "customSensors", bit: 5, others: 0x80000000 },
                { tag: "standard sensor 16", id: 16, field: "stdSensors", bit: 16, others: 2 },
                { tag: "GPS module", id: OkiroEnums.Module_GPS, field: "modules", bit: 2, others: 0x8001 },
                { tag: "gain/loss", id: OkiroEnums.Module_GPS_GainLoss, field: "modules", bit: 4, others: 1 },
                { tag: "ZOR12", id: OkiroEnums.Module_ZOR12, field: "modules", bit: 3, others: 0x10 }
            ]
        }
        function test_switchWritesItsBitAtOnce(data) {
            custom(105).customShortName = "Датчик 105"
            custom(131).customShortName = "Датчик 131"
            var fields = { config: 0x01, stdSensors: 0, customSensors: 0, modules: 0 }
            fields[data.field] = data.others
            store(fields)
            storeModel()
            var before = storedImage()
            var bit = (1 << data.bit) >>> 0
            open()
            var capacityBefore = capacityText()
            openChannels()
            logsSpy.target = logs()
            logsSpy.clear()

            mouseClick(channelSwitch(data.id))
            compare(channelSwitch(data.id).checked, true)
            compare(logs()[data.field], (data.others | bit) >>> 0)
            compare(logsSpy.count, 1)
            compare(DevSettings.dash.commonSettingsHasChanges, false)
            compare(DevSettings.dash.hasChanges, false)
            // Recomputed at once (the gain/loss channel counts nothing).
            if (data.id !== OkiroEnums.Module_GPS_GainLoss)
                verify(capacityText()[0] !== capacityBefore[0], capacityText())
            else
                compare(capacityText(), capacityBefore)

            mouseClick(channelSwitch(data.id))
            compare(logs()[data.field], data.others)
            compare(capacityText(), capacityBefore)
            mouseClick(channelSwitch(data.id))

            // Closed unsaved: the bit stays in the settings, not yet stored,
            // and shows when the dialog opens again.
            mouseClick(oKiro, 10, 10)
            waitGone()
            compare(logs()[data.field], (data.others | bit) >>> 0)
            compare(DevSettings.dash.commonSettingsHasChanges, false)
            compare(storedImage(), before)
            open()
            openChannels()
            compare(channelSwitch(data.id).checked, true)
            // The next save takes it along.
            saveAndClose()
            compare(storedFields()[data.field], (data.others | bit) >>> 0)
        }

        function test_switchesNeedLogging() {
            store({ config: 0x00, stdSensors: 0 })
            open()
            var list = openChannels()
            compare(list.enabled, false)
            compare(list.opacity, 0.5)
            mouseClick(channelSwitch(OkiroEnums.EngineRpm_index))
            compare(channelSwitch(OkiroEnums.EngineRpm_index).checked, false)
            compare(logs().stdSensors, 0)

            mouseClick(part("settingsTab"))
            mouseClick(part("logOnOffCheckbox"))
            openChannels()
            compare([list.enabled, list.opacity], [true, 1])
            mouseClick(channelSwitch(OkiroEnums.EngineRpm_index))
            compare(logs().stdSensors, 1 << OkiroEnums.EngineRpm_index)
        }

        // A row the list makes again after it went out of its cache shows
        // the bit as it is stored now, not as it was when the list was
        // built. (The view keeps its current row, the first.)
        function test_rowMadeAgainShowsTheStoredBit() {
            for (var id = 100; id < 132; ++id)
                custom(id).customShortName = "Датчик " + id
            store({ config: 0x01, stdSensors: 0 })
            open()
            var list = openChannels()
            var sensorId = channelIds()[1]
            var gone = false
            channelRow(1).Component.destruction.connect(function () { gone = true })
            mouseClick(channelSwitch(sensorId))
            compare(logs().stdSensors, (1 << sensorId) >>> 0)

            list.positionViewAtEnd()
            tryVerify(function () { return gone }, 5000)
            compare(part("sensorAndModulesListModel").get(1).isLogging, false)
            list.positionViewAtBeginning()
            compare(channelSwitch(sensorId).checked, true)
            compare(logs().stdSensors, (1 << sensorId) >>> 0)
        }

        // A channel's row only shows a press: it is no Tab stop, its switch
        // is, and Tab goes from one row's switch to the next one's.
        function test_rowsAreNoTabStops() {
            store({ config: 0x01, stdSensors: 0 })
            open()
            var list = openChannels()
            var stops = oKiro.tabStopsOnTop()
            compare(stops.filter(function (stop) { return stop.objectName === "rowArea" }), [])
            var switches = 0
            for (var i = 0; i < list.count; ++i) {
                var row = list.itemAtIndex(i)
                var toggle = row !== null ? findChild(row, "enablChkBox") : null
                if (toggle === null || !oKiro.keyboardFence.reachesPointer(toggle))
                    continue
                verify(stops.indexOf(toggle) >= 0, "the switch of row " + i + " is a stop")
                ++switches
            }
            verify(switches > 1, switches + " switches")
            findChild(channelRow(0), "enablChkBox").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            compare(oKiro.Window.window.activeFocusItem, findChild(channelRow(1), "enablChkBox"))

            // The mouse still shows the press on the row.
            var face = findChild(channelRow(1), "rowBackground")
            mousePress(face, face.width / 4, face.height / 2)
            tryVerify(function () { return Qt.colorEqual(face.color, "white") })
            mouseRelease(face, face.width / 4, face.height / 2)
            tryVerify(function () { return Qt.colorEqual(face.color, "transparent") })
        }

        function test_estimate_data() {
            var sensor = 1 << OkiroEnums.EngineRpm_index
            var gps = 1 << (OkiroEnums.Module_GPS - 200)
            var zor = 1 << (OkiroEnums.Module_ZOR12 - 200)
            var gainLoss = 1 << (OkiroEnums.Module_GPS_GainLoss - 200)
            return [
                { tag: "one sensor, 2 × 1 MB at 10 Hz", std: sensor, files: 2, size: 1, rate: 10,
                  shown: ["02:54:45", "05:49:31"] },
                { tag: "hours beyond 99", std: sensor, files: 20, size: 24, rate: 10,
                  shown: ["69:54:18", "1398:06:04"] },
                { tag: "everything at 50 Hz", std: 0xFFFFFFFF, custom: 0xFFFFFFFF, modules: gps | zor | gainLoss,
                  files: 2, size: 1, rate: 50, shown: ["00:00:37", "00:01:15"] },
                { tag: "the GPS module alone", modules: gps, files: 2, size: 1, rate: 10,
                  shown: ["00:19:51", "00:39:43"] },
                { tag: "ZOR12 alone", modules: zor, files: 2, size: 1, rate: 10, shown: ["00:05:04", "00:10:09"] },
                { tag: "gain/loss alone", modules: gainLoss, files: 2, size: 1, rate: 10,
                  shown: ["00:00:00", "00:00:00"] },
                { tag: "nothing", files: 20, size: 24, rate: 50, shown: ["00:00:00", "00:00:00"] },
                { tag: "a sensor not in use counts", std: 1 << 5, files: 2, size: 1, rate: 10,
                  shown: ["02:54:45", "05:49:31"] },
                { tag: "module bits beyond the three count nothing", custom: 1 << 31, modules: 0xFFE3, files: 2,
                  size: 1, rate: 10, shown: ["02:54:45", "05:49:31"] }
            ]
        }
        function test_estimate(data) {
            store({ stdSensors: data.std || 0, customSensors: data.custom || 0, modules: data.modules || 0,
                    maxFilesCount: data.files, logFileSizeMB: data.size, rateHz: data.rate })
            open()
            compare(capacityText(), data.shown)
            compare(part("capacityLabel").text,
                    "± вместимость файла  " + data.shown[0] + "  общая  " + data.shown[1])
        }
    }
}
