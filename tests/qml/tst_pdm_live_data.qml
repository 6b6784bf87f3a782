import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The module's live data page on the program's settings stack, fed by the
// fake module with live-data blocks: the order of its rows, the header
// values, the output lamps and load bars, functions and counters, the CAN
// rows with the ECU sensors the logic reads, the veil when the blocks stop,
// keeping the live-data loop going as the link comes and goes, closing, and
// rows that stay the same objects block after block.
HarnessWindow {
    id: oKiro

    ReferenceTimer { id: referenceVeil; interval: 500 }

    TestCase {
        id: testCase
        name: "PdmLiveData"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        readonly property var watchdog: oKiro.pdmStartRealtimeTimer
        property var page: null
        property var device: null
        // Blocks the kernel took in since the counter was last set.
        property int blocks: 0

        function countBlock() { blocks += 1 }

        function initTestCase() {
            oKiro.changeCurrentDeviceInterface(OkiroEnums.Device_oZor12)
            kernel.newPdmRealtimeDataRecieved.connect(countBlock)
        }

        function cleanupTestCase() {
            kernel.newPdmRealtimeDataRecieved.disconnect(countBlock)
        }

        function init() {
            kernel.loadDefaultPdmSettings(false)
            DevSettings.pdm.hasChanges = false
            // No values left from the last test's blocks.
            kernel.pdmRealtimeData.reset()
        }

        function cleanup() {
            // A live page that goes while the module is on line asks it to
            // stop, and the kernel empties the live data as that request
            // leaves. It is waited for here: on a busy machine it may leave
            // after the next test's first block.
            var online = page !== null && device !== null && kernel.oKiroStatus === 1
            var stops = online ? stopsSent() : 0
            oKiro.settingsStacks().forEach(function (stack) { stack.destroy() })
            page = null
            wait(0)
            if (online)
                tryVerify(function () { return kernel.oKiroStatus !== 1 || stopsSent() > stops }, 10000)
            watchdog.stop()
            oKiro.isPdmSettingsOnScreen = false
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
        }

        // ---- helpers ----

        function stopsSent() {
            return device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.PdmStartRealTimeDataLoop, 0)
        }

        // The fake module, connected (kept from test to test).
        function module() {
            if (device === null || kernel.oKiroStatus !== 1) {
                if (device)
                    device.stop()
                device = oKiro.connectDevice(testCase, "pdm")
            }
            // What the last test's page queued on closing has gone out.
            verify(oKiro.settleLink(testCase, device))
            device.clearReceived()
            return device
        }

        function dropModule() {
            if (device) {
                device.stop()
                device = null
            }
            tryCompare(kernel, "oKiroStatus", 0, 10000)
        }

        function openPage() {
            page = oKiro.openStackPage(testCase, "pdmRealtimeView")
            compare(page.objectName, "pdmRealtimeDataDialog")
            // The lists keep rows out of view only from the page's first
            // frame on (before it, a row scrolled away is made anew).
            tryVerify(function () { return page.firstFrameShown }, 5000, "the page's first frame")
            return page
        }

        // A live-data block: every field 0 unless given.
        function block(f) {
            var buffer = new ArrayBuffer(400)
            var v = new DataView(buffer)
            var u16 = function (offset, list) {
                for (var i in list || {})
                    v.setUint16(offset + 2 * Number(i), list[i], true)
            }
            var i16 = function (offset, list) {
                for (var i in list || {})
                    v.setInt16(offset + 2 * Number(i), list[i], true)
            }
            var u8 = function (offset, list) {
                for (var i in list || {})
                    v.setUint8(offset + Number(i), list[i])
            }
            v.setInt16(4, f.temperature || 0, true)
            v.setUint16(8, f.totalCurrent || 0, true)
            v.setUint16(10, f.battVoltage || 0, true)
            v.setUint32(12, f.inputs || 0, true)
            v.setUint32(64, f.state || 0, true)
            v.setUint32(68, f.overcurrent || 0, true)
            v.setUint32(72, f.fault || 0, true)
            u16(108, f.currents)
            u8(172, f.duties)
            for (var w in f.functions || {})
                v.setUint32(208 + 4 * Number(w), f.functions[w], true)
            u8(240, f.counters)
            v.setUint32(272, f.flags || 0, true)
            v.setUint32(276, f.canDigital || 0, true)
            i16(280, f.canAnalog)
            i16(336, f.ecu)
            return buffer
        }

        // Sends a block and waits until the kernel has taken it in.
        function send(fields) {
            var before = blocks
            device.sendData(OkiroEnums.PdmRealtimeData_MessageType, 0, block(fields))
            tryVerify(function () { return blocks === before + 1 }, 5000)
        }

        function list(name) {
            return findChild(page, name)
        }

        // Row `i` of a list, brought into view.
        function row(name, i) {
            var view = list(name)
            view.positionViewAtIndex(i, ListView.Contain)
            var item = view.itemAtIndex(i)
            verify(item !== null, name + " row " + i)
            return item
        }

        function cell(listName, i, name) {
            var found = findChild(row(listName, i), name)
            verify(found !== null, name)
            return found
        }

        function iddsOf(model) {
            var out = []
            for (var i = 0; i < model.count; ++i)
                out.push(model.get(i).idd)
            return out
        }

        function lampOf(listName, i, name) {
            return String(cell(listName, i, name).lampColor)
        }

        function veil() {
            return findChild(page, "offlineVeil")
        }

        function startsSent() {
            return device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.PdmStartRealTimeDataLoop, 1)
        }

        // ---- rows ----

        // Named outputs and inputs first, each group in index order.
        function test_rowOrder() {
            DevSettings.pdm.outputs[3].outputName = "Фары"
            DevSettings.pdm.outputs[7].outputName = "Насос"
            DevSettings.pdm.inputs[5].inputName = "Старт"
            openPage()
            var outputs = [3, 7, 0, 1, 2, 4, 5, 6]
            for (var o = 8; o < 30; ++o)
                outputs.push(o)
            compare(iddsOf(page.outputsModel), outputs)
            // The board's service button comes named.
            verify(DevSettings.pdm.inputs[19].inputName !== "")
            var inputs = [5, 19, 0, 1, 2, 3, 4]
            for (var n = 6; n < 19; ++n)
                inputs.push(n)
            compare(iddsOf(page.inputsModel), inputs)
            compare(cell("outputsList", 0, "outputName").text, "Фары")
            compare(cell("outputsList", 0, "outputPin").text, "A-9_17")
            compare(cell("outputsList", 2, "outputName").text, "")
            compare(cell("outputsList", 2, "outputCurrent").text, "0.0A")
            compare(cell("inputsList", 0, "inputName").text, "Старт")
            compare(cell("inputsList", 0, "inputPin").text, "B-29")
            compare(cell("inputsList", 2, "inputName").text, "------")
            compare(page.dialogTitle.text, "Текущее состояние PDM")
            compare(page.headerIcon, "qrc:/OKIRO/images/icons/settings/speed_white.svg")
            compare(page.applyButtonRight.visible, false)
            // A name changed later follows in its row.
            DevSettings.pdm.outputs[3].outputName = "Фары 2"
            compare(cell("outputsList", 0, "outputName").text, "Фары 2")
            compare(DevSettings.pdm.hasChanges, false)
        }

        // ---- values ----

        function test_headerValues() {
            module()
            openPage()
            send({ temperature: -5, totalCurrent: 1234, battVoltage: 13845 })
            var expected = [["Температура", "-5\u0421"], ["Общий ток", "12.3\u0410"], ["Напряжение", "13.8\u0412"]]
            var grid = findChild(page, "pdmDataGrid")
            compare(grid.parent, page.header)
            for (var i = 0; i < expected.length; ++i) {
                var cellItem = findChild(grid, "pdmDataCell" + i)
                compare(findChild(cellItem, "pdmDataLabel").text, expected[i][0])
                compare(findChild(cellItem, "pdmDataValue").text, expected[i][1])
            }
        }

        // Lamp by the output's bits; bar by its load against the
        // recommended current (20 A for output 1), or by its duty in PWM
        // mode.
        function test_outputCells_data() {
            return [
                { tag: "off", output: 0, lamp: "gray", current: 0, text: "0.0A", fill: 0, color: "#60d451" },
                { tag: "on, half load", output: 0, state: true, lamp: "green", current: 1000, text: "10.0A",
                  fill: 0.5, color: "#60d451" },
                { tag: "70 %", output: 0, state: true, lamp: "green", current: 1400, text: "14.0A", fill: 0.7,
                  color: "#d2d451" },
                { tag: "overcurrent, 90 %", output: 0, state: true, over: true, lamp: "orange", current: 1800,
                  text: "18.0A", fill: 0.9, color: "#d45151" },
                { tag: "fault only, full", output: 0, fault: true, lamp: "red", current: 2000, text: "20.0A",
                  fill: 1, color: "#d45151" },
                { tag: "all bits, beyond", output: 0, state: true, over: true, fault: true, lamp: "red",
                  current: 2567, text: "25.7A", fill: 1, color: "#d45151" },
                { tag: "pwm 50", output: 28, pwm: true, state: true, lamp: "green", current: 345, text: "3.5A",
                  duty: 50, fill: 0.5, color: "#60d451" },
                { tag: "pwm 90", output: 28, pwm: true, state: true, lamp: "green", current: 1500, text: "15.0A",
                  duty: 90, fill: 0.9, color: "#d2d451" }
            ]
        }
        function test_outputCells(data) {
            module()
            if (data.pwm)
                DevSettings.pdm.outputs[data.output].configBits = 1 | (1 << OkiroEnums.OutputPwmModeActive)
            openPage()
            var bit = 1 << data.output
            var currents = {}
            currents[data.output] = data.current
            var duties = {}
            duties[data.output] = data.duty || 0
            send({ state: data.state ? bit : 0, overcurrent: data.over ? bit : 0, fault: data.fault ? bit : 0,
                   currents: currents, duties: duties })
            var index = iddsOf(page.outputsModel).indexOf(data.output)
            compare(cell("outputsList", index, "outputCurrent").text, data.text)
            compare(lampOf("outputsList", index, "outputLamp"), data.lamp)
            var track = cell("outputsList", index, "loadTrack")
            var fill = cell("outputsList", index, "loadFill")
            fuzzyCompare(fill.width / track.width, data.fill, 0.001)
            compare(fill.color, Qt.color(data.color))
            compare(cell("outputsList", index, "loadPercent").visible, data.pwm === true)
            if (data.pwm)
                verify(oKiro.drawnSize(cell("outputsList", index, "loadPercent")) >= AppStyle.smallestTextSize,
                       "the load's % is readable")
            fuzzyCompare(track.width, 0.4 * cell("outputsList", index, "outputName").width, 0.01)
        }

        function test_inputLamps() {
            module()
            DevSettings.pdm.inputs[2].inputName = "Дверь"
            openPage()
            send({ inputs: (1 << 2) | (1 << 4) })
            var order = iddsOf(page.inputsModel)
            compare(lampOf("inputsList", order.indexOf(2), "inputLamp"), "green")
            compare(lampOf("inputsList", order.indexOf(4), "inputLamp"), "green")
            compare(lampOf("inputsList", order.indexOf(3), "inputLamp"), "gray")
        }

        // Global functions with a lamp set by each block; counters with the
        // value of their number (counter 0 for a number past 31).
        function test_functionsAndCounters() {
            module()
            var E = OkiroEnums
            var functions = DevSettings.pdm.functions
            var define = function (id, name, bit, number) {
                functions[id].functionName = name
                functions[id].changeConfigBit(bit, true)
                functions[id].additionalConstValueToCompareWith = number || 0
            }
            define(3, "Вентилятор", E.FunctionIsGlobal)
            define(5, "FAN", E.FunctionIsCounter, 2)
            define(40, "Далёкий", E.FunctionIsCounter, 40)
            define(70, "Свет", E.FunctionIsGlobal)
            define(9, "Условие", E.FunctionIsInternal)
            openPage()
            compare(iddsOf(page.globalFunctionsModel), [3, 5, 40, 70])
            compare(cell("functionsList", 0, "functionText").text, "Вентилятор")
            compare(lampOf("functionsList", 0, "functionLamp"), "gray")
            compare(cell("functionsList", 1, "functionLamp").visible, false)

            send({ functions: { 0: 1 << 3, 2: 1 << (70 - 64) }, counters: { 0: 9, 2: 7 } })
            compare(lampOf("functionsList", 0, "functionLamp"), "green")
            compare(lampOf("functionsList", 3, "functionLamp"), "green")
            compare(cell("functionsList", 1, "functionText").text, "FAN   7")
            compare(cell("functionsList", 2, "functionText").text, "Далёкий   9")
            // A reset of the values (as a start command is sent) moves the
            // counters, not the lamps, which wait for a block.
            kernel.pdmRealtimeData.reset()
            compare(cell("functionsList", 1, "functionText").text, "FAN   0")
            compare(lampOf("functionsList", 0, "functionLamp"), "green")

            send({ functions: { 2: 1 << (70 - 64) }, counters: { 2: 8 } })
            compare(lampOf("functionsList", 0, "functionLamp"), "gray")
            compare(lampOf("functionsList", 3, "functionLamp"), "green")
            compare(cell("functionsList", 1, "functionText").text, "FAN   8")
        }

        // The CAN rows: the dash, the ECU with each ECU sensor a condition
        // reads (once, where first read; none past the 32 sensors), the
        // enabled CAN inputs.
        function test_canRows_data() {
            return [
                { tag: "no ecu", protocol: 0, rows: [["oKiro", 0], ["Кнопка", 1], ["Давление", 0]] },
                { tag: "ecu", protocol: 3, rows: [["oKiro", 0], ["ECU", 0], ["sensor 5", 5], ["sensor 2", 2],
                                                  ["Кнопка", 1], ["Давление", 0]] }
            ]
        }
        function test_canRows(data) {
            module()
            var E = OkiroEnums
            var pdm = DevSettings.pdm
            pdm.other.ecuProtocol = data.protocol
            // Conditions reading ECU sensors: 5, 2, 5 again, 40 (none such);
            // a global function reading 7 and a second channel reading 9
            // count for nothing.
            var reads = [[10, 5, E.FunctionIsInternal], [12, 2, E.FunctionIsInternal], [14, 5, E.FunctionIsInternal],
                         [16, 40, E.FunctionIsInternal], [18, 7, E.FunctionIsGlobal]]
            for (var r = 0; r < reads.length; ++r) {
                var func = pdm.functions[reads[r][0]]
                func.inChannelType = E.ChannelType_ECU_CanData
                func.inChannel = reads[r][1]
                func.changeConfigBit(reads[r][2], true)
            }
            var second = pdm.functions[20]
            second.changeConfigBit(E.FunctionIsInternal, true)
            second.inChannelType = E.ChannelType_Tic124LogicInput
            second.additionalInChannelType = E.ChannelType_ECU_CanData
            second.additionalInChannel = 9
            var digital = pdm.customCan.canDigitalInputs
            digital[1].isInputEnabled = true
            digital[1].inputName = "Кнопка"
            digital[2].inputName = "Выключенный"
            var analog = pdm.customCan.canAnalogInputs
            analog[0].isInputEnabled = true
            analog[0].inputName = "Давление"
            var sensors = DevSettings.dash.sensors
            var names = { "sensor 5": sensors[5].shortSensorName, "sensor 2": sensors[2].shortSensorName }
            send({ canAnalog: { 0: 17 } })
            openPage()

            var model = page.canDataModel
            compare(model.count, data.rows.length)
            for (var i = 0; i < data.rows.length; ++i) {
                var name = names[data.rows[i][0]] || data.rows[i][0]
                compare(model.get(i).canDataName, name, "row " + i)
                compare(model.get(i).idd, data.rows[i][1], "row " + i)
            }
            // Until the first block: names, and the data input's value as
            // it stands.
            var last = data.rows.length - 1
            compare(cell("canList", last, "canText").text, "Давление   17")
            compare(cell("canList", last - 1, "canText").text, "Кнопка")
            compare(lampOf("canList", 0, "canLamp"), "gray")

            send({ flags: 3, canDigital: 1 << 1, canAnalog: { 0: -42 }, ecu: { 2: 345, 5: -7 } })
            compare(cell("canList", last, "canText").text, "Давление   -42")
            compare(cell("canList", last, "canLamp").visible, false)
            compare(lampOf("canList", last - 1, "canLamp"), "green")
            compare(lampOf("canList", 0, "canLamp"), "green")
            if (data.protocol > 0) {
                compare(cell("canList", 1, "canText").text, "ECU")
                compare(lampOf("canList", 1, "canLamp"), "green")
                compare(cell("canList", 2, "canText").text, names["sensor 5"] + "   -7")
                compare(cell("canList", 3, "canText").text, names["sensor 2"] + "   345")
                compare(cell("canList", 2, "canLamp").visible, false)
            }
            // The texts and lamps wait for a block: a reset moves none.
            kernel.pdmRealtimeData.reset()
            compare(cell("canList", last, "canText").text, "Давление   -42")
            compare(lampOf("canList", 0, "canLamp"), "green")
            send({ flags: 2 })
            compare(lampOf("canList", 0, "canLamp"), "gray")
            compare(lampOf("canList", last - 1, "canLamp"), "gray")
        }

        // ---- online and offline ----

        // A block lifts the veil; 500 ms without one brings it back.
        function test_veil() {
            module()
            openPage()
            compare(veil().visible, true)
            var shownAt = 0
            var note = function () {
                if (veil().visible && shownAt === 0)
                    shownAt = Date.now()
            }
            var begin = function () { referenceVeil.begin() }
            kernel.newPdmRealtimeDataRecieved.connect(begin)
            send({})
            kernel.newPdmRealtimeDataRecieved.disconnect(begin)
            var sentAt = Date.now()
            compare(page.isOnline, true)
            compare(veil().visible, false)
            veil().visibleChanged.connect(note)
            tryVerify(function () { return shownAt > 0 }, 5000)
            veil().visibleChanged.disconnect(note)
            verify(shownAt - sentAt >= 450, "veiled after " + (shownAt - sentAt) + " ms")
            tryVerify(function () { return referenceVeil.firedAt > 0 }, 5000)
            var beyond = shownAt - referenceVeil.firedAt
            verify(beyond < 200, beyond + " ms beyond a 500 ms timer")
            compare(findChild(page, "offlineText").text, "нет подключения")
            compare(page.isOnline, false)
        }

        // Each block restarts the watchdog with no misses counted.
        function test_blockRestartsWatchdog() {
            module()
            openPage()
            watchdog.start()
            watchdog.errors = 4
            send({})
            compare(watchdog.running, true)
            compare(watchdog.errors, 0)
        }

        // Opened without a link, the page asks for live data once the link
        // comes up and starts the watchdog; coming to the front again asks
        // only while no data comes; losing the link stops it all.
        function test_linkComesUp() {
            dropModule()
            openPage()
            compare(kernel.isPdmRealtimeModeOn, true)
            compare(watchdog.running, false)
            module()
            compare(watchdog.running, true)
            tryVerify(function () { return startsSent() >= 1 }, 5000)

            var before = startsSent()
            watchdog.stop()
            oKiro.applicationActive()
            compare(watchdog.running, true)
            tryVerify(function () { return startsSent() === before + 1 }, 5000)

            send({})
            before = startsSent()
            oKiro.applicationActive()
            wait(600)
            compare(startsSent(), before)

            send({})
            verify(page.isOnline)
            dropModule()
            compare(page.isOnline, false)
            compare(veil().visible, true)
            compare(watchdog.running, false)
        }

        function test_closeOnline() {
            module()
            openPage()
            send({})
            var stops = function () {
                return device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.PdmStartRealTimeDataLoop, 0)
            }
            var before = stops()
            oKiro.settingsStacks()[0].destroy()
            tryCompare(kernel, "isPdmRealtimeModeOn", false)
            compare(watchdog.running, false)
            tryVerify(function () { return stops() === before + 1 }, 5000)
            wait(500)
            compare(stops(), before + 1)
        }

        // The rows a list shows now (in its view), by index.
        function rowsInView(name) {
            var view = list(name)
            var shown = {}
            for (var i = 0; i < view.count; ++i) {
                var item = view.itemAtIndex(i)
                if (item !== null && item.y + item.height > view.contentY && item.y < view.contentY + view.height)
                    shown[i] = item
            }
            return shown
        }

        // Block after block the rows the user sees stay the same objects: a
        // block changes what they show, never the rows. (A row out of view
        // is the list's to keep or to make anew as it comes back: a busy
        // list drops rows it holds out of view when it is scrolled far.)
        function test_rowsKeptAcrossBlocks() {
            module()
            DevSettings.pdm.functions[3].changeConfigBit(OkiroEnums.FunctionIsGlobal, true)
            openPage()
            // Each list at a row, the outputs at their last.
            var places = { outputsList: 29, inputsList: 19, functionsList: 0, canList: 0 }
            var shown = {}
            for (var name in places) {
                row(name, places[name])
                shown[name] = rowsInView(name)
                verify(shown[name][places[name]] !== undefined, name + " shows row " + places[name])
            }
            var currents = {}
            for (var n = 1; n <= 20; ++n) {
                currents[29] = 100 * n
                send({ currents: currents, functions: { 0: n % 2 ? 1 << 3 : 0 } })
            }
            for (name in places) {
                var view = list(name)
                for (var i in shown[name])
                    verify(view.itemAtIndex(Number(i)) === shown[name][i], name + " row " + i + " kept")
            }
            compare(findChild(shown.outputsList[29], "outputCurrent").text, "20.0A")
            compare(lampOf("functionsList", 0, "functionLamp"), "gray")
        }

        // New settings rebuild the rows; the function lamps wait for the
        // next block.
        function test_newSettings() {
            module()
            DevSettings.pdm.functions[3].changeConfigBit(OkiroEnums.FunctionIsGlobal, true)
            openPage()
            send({ functions: { 0: 1 << 3 } })
            var before = row("functionsList", 0)
            compare(lampOf("functionsList", 0, "functionLamp"), "green")
            DevSettings.pdm.outputs[12].outputName = "Новый"
            kernel.newConfigDownloadedFromOkiro()
            compare(iddsOf(page.outputsModel)[0], 12)
            verify(row("functionsList", 0) !== before)
            compare(lampOf("functionsList", 0, "functionLamp"), "gray")
            send({ functions: { 0: 1 << 3 } })
            compare(lampOf("functionsList", 0, "functionLamp"), "green")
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
            module()
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            var pdm = DevSettings.pdm
            var E = OkiroEnums
            pdm.outputs[0].outputName = "Топливный насос"
            pdm.outputs[1].outputName = "Вентилятор радиатора левый"
            pdm.outputs[28].outputName = "Подсветка"
            pdm.outputs[28].configBits = 5
            pdm.inputs[0].inputName = "Зажигание"
            pdm.inputs[3].inputName = "Кнопка старт"
            pdm.functions[3].functionName = "Вентилятор"
            pdm.functions[3].changeConfigBit(E.FunctionIsGlobal, true)
            pdm.functions[5].functionName = "Обороты"
            pdm.functions[5].changeConfigBit(E.FunctionIsCounter, true)
            pdm.functions[5].additionalConstValueToCompareWith = 1
            pdm.other.ecuProtocol = 19
            pdm.functions[10].inChannelType = E.ChannelType_ECU_CanData
            pdm.functions[10].inChannel = 3
            pdm.functions[10].changeConfigBit(E.FunctionIsInternal, true)
            pdm.customCan.canAnalogInputs[0].isInputEnabled = true
            pdm.customCan.canAnalogInputs[0].inputName = "Давление масла"
            openPage()
            // As the menu's row leaves it: no count of operations here.
            oKiro.isPdmSettingsOnScreen = false
            var columns = ["outputsList", "inputsList", "functionsList", "canList"]
            var data0 = { temperature: 41, totalCurrent: 2345, battVoltage: 13845, state: 0x10000003,
                          overcurrent: 2, inputs: 1, currents: { 0: 1200, 1: 2200, 28: 300 }, duties: { 28: 65 },
                          functions: { 0: 8 }, counters: { 1: 12 }, flags: 3, ecu: { 3: 88 }, canAnalog: { 0: 350 } }
            send(data0)
            for (var c = 0; c < columns.length; ++c) {
                var first = row(columns[c], 0)
                // Every cell inside its list.
                for (var k = 0; k < first.children[0].children.length; ++k) {
                    var part = first.children[0].children[k]
                    if (part.visible)
                        verify(part.mapToItem(first, part.width, 0).x <= first.width + 1,
                               columns[c] + " cell " + k + " inside")
                }
            }
            tryCompare(page, "opacity", 1)
            waitForRendering(page)
            oKiro.saveGrab(testCase, "pdm-live-data-" + data.tag)
        }
    }
}
