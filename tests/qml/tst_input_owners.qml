import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// What the lamp, gear-lamp and action pages share, on the program's settings
// stack with the real kernel and model: who holds a digital input of the
// dash and how the owner is named, leaving a page with an unfinished row,
// and the apply that takes the records to the stored image and to an online
// dash while the page stays.
HarnessWindow {
    id: oKiro

    InputPagesCase {
        id: testCase
        name: "InputOwners"
        when: windowShown

        function sensor(id) {
            return id >= 100 ? DevSettings.dash.customSensors[id - 100] : DevSettings.dash.sensors[id]
        }

        // ---- who holds an input ----

        // Each case stores its owners, then asks for `input` as a row of
        // lamp `skipLamp` or action `skipAction` would (-1: neither). The
        // owner is a sensor (`sensorId`) or a name; none means free.
        function test_busySearch_data() {
            var E = OkiroEnums
            return [
                { tag: "a frequency sensor before a lamp", input: 3, sensorId: E.EngineRpm_index,
                  owners: function () { onFrequencyInput(sensor(E.EngineRpm_index), 3); onInput(lamp(5), 3) },
                  suffix: " — занят датчиком: " },
                { tag: "a custom sensor before an action", input: 4, sensorId: 102,
                  owners: function () {
                      sensor(102).customShortName = "Турбина <b>2</b>"
                      onFrequencyInput(sensor(102), 4)
                      onInput(action(1), 4)
                  },
                  suffix: " — занят датчиком: " },
                { tag: "standard sensors before custom ones", input: 0, sensorId: E.Speed_index,
                  owners: function () {
                      sensor(100).customShortName = "Колесо"
                      onFrequencyInput(sensor(100), 0)
                      onFrequencyInput(sensor(E.Speed_index), 0)
                  },
                  suffix: " — занят датчиком: " },
                { tag: "a sensor on another source", input: 3,
                  owners: function () {
                      store(sensor(E.EngineRpm_index), { inputDataSource: E.InputSourceAnalog, inputSourceIndex: 3 })
                  } },
                { tag: "a lamp before an action", input: 5, owner: "Индикатор передней блокировки дифф.",
                  owners: function () { onInput(action(0), 5); onInput(lamp(E.Lamp_FrontDiffOn), 5) },
                  suffix: " — занят индикатором: " },
                { tag: "the lower of two lamps", input: 6, owner: "Правый поворотник",
                  owners: function () { onInput(lamp(E.Lamp_BrakesError), 6); onInput(lamp(E.Lamp_RightTurn), 6) },
                  suffix: " — занят индикатором: " },
                { tag: "a lamp on a CAN input of that number", input: 7,
                  owners: function () {
                      store(lamp(E.Lamp_LeftTurn), { inChannelType: E.ChannelType_oKiroCanbusDigitalInput, inChannel: 7 })
                  } },
                { tag: "a lamp on a ZOR12 output of that number", input: 9,
                  owners: function () {
                      store(lamp(E.Lamp_ParkingLights), { inChannelType: E.ChannelType_PdmOutputState, inChannel: 9 })
                  } },
                { tag: "an action on a keypad button of that number", input: 8,
                  owners: function () { store(action(3), { inChannelType: E.ChannelType_Keypad1, inChannel: 8 }) } },
                { tag: "the asking lamp", input: 8, skipLamp: E.Lamp_RearDiffOn,
                  owners: function () { onInput(lamp(E.Lamp_RearDiffOn), 8) } },
                { tag: "past the asking lamp", input: 8, skipLamp: E.Lamp_RearDiffOn, owner: "Предыдущий экран",
                  owners: function () { onInput(lamp(E.Lamp_RearDiffOn), 8); onInput(action(4), 8) },
                  suffix: " — занят действием: " },
                { tag: "the asking action", input: 0, skipAction: 3,
                  owners: function () { onInput(action(3), 0) } },
                { tag: "-1 skips nothing", input: 8, owner: "Индикатор задней блокировки дифф.",
                  owners: function () { onInput(lamp(E.Lamp_RearDiffOn), 8) },
                  suffix: " — занят индикатором: " },
                { tag: "sensors are never skipped", input: 9, skipLamp: 0, skipAction: 0, sensorId: E.Speed_index,
                  owners: function () { onFrequencyInput(sensor(E.Speed_index), 9) },
                  suffix: " — занят датчиком: " },
                { tag: "an action without a name of its own", input: 3, owner: "действие #8",
                  owners: function () { onInput(action(7), 3) }, suffix: " — занят действием: " },
                { tag: "the last action", input: 3, owner: "действие #32",
                  owners: function () { onInput(action(31), 3) }, suffix: " — занят действием: " },
                { tag: "a lamp the catalogue does not list", input: 3, owner: "лампа #25",
                  owners: function () { onInput(lamp(E.Lamp_Nitro), 3) }, suffix: " — занят индикатором: " },
                { tag: "lamp record 0", input: 3, owner: "лампа #1",
                  owners: function () { onInput(lamp(0), 3) }, suffix: " — занят индикатором: " },
                { tag: "the last lamp record", input: 3, owner: "лампа #64",
                  owners: function () { onInput(lamp(63), 3) }, suffix: " — занят индикатором: " },
                { tag: "the fourth gear", input: 3, owner: "Передача: 4",
                  owners: function () { onInput(lamp(E.Lamp_Gear_4), 3) }, suffix: " — занят индикатором: " }
            ]
        }
        function test_busySearch(data) {
            data.owners()
            open("lampsConfigDialog")
            var owner = data.sensorId !== undefined ? sensor(data.sensorId).sensorName : data.owner
            verify(owner !== "", "the sensor has a name")
            var info = page.getOkiroInputBusyInfo(data.input, data.skipLamp === undefined ? -1 : data.skipLamp,
                                                  data.skipAction === undefined ? -1 : data.skipAction)
            compare(info, owner === undefined ? { isBusy: false, ownerName: "", text: "" }
                                              : { isBusy: true, ownerName: owner, text: data.suffix + owner })
        }

        // A reset to the defaults while the page is open: the search reads
        // the sensors the model holds now, and a row that lists the dash's
        // inputs marks the sensor's input at the next announcement.
        function test_searchFollowsTheSensorsAfterAReset() {
            var E = OkiroEnums
            onInput(lamp(E.Lamp_ABS), 0)
            open("lampsConfigDialog")
            kernel.resetOkiroSettings()
            onFrequencyInput(sensor(E.Speed_index), 3)
            sensor(101).customShortName = "Колесо"
            onFrequencyInput(sensor(101), 4)
            compare(page.getOkiroInputBusyInfo(3, -1, -1).ownerName, sensor(E.Speed_index).sensorName)
            compare(page.getOkiroInputBusyInfo(4, -1, -1).ownerName, "Колесо")

            var row = lampRowIndex(E.Lamp_LeftTurn)
            choose(control(row, "channelTypeCombo"), "Цифровые входы oKiro")
            var entries = control(row, "channelInCombo").model
            compare(entries.get(1).text, inputEntry(3) + " — занят датчиком: " + sensor(E.Speed_index).sensorName)
            compare(entries.get(1).disabled, true)
            compare(entries.get(2).text, inputEntry(4) + " — занят датчиком: Колесо")
        }

        // ---- leaving a page ----

        // A row whose input list is marked (a new kind without its input)
        // makes Back and Escape ask first; without one the page goes at once.
        function test_back_data() {
            return [
                { tag: "lamps, marked, cancelled", name: "lampsConfigDialog", mark: true, accept: false },
                { tag: "lamps, marked, accepted", name: "lampsConfigDialog", mark: true, accept: true },
                { tag: "lamps, marked, Escape, cancelled", name: "lampsConfigDialog", mark: true, escape: true, accept: false },
                { tag: "lamps, marked, Escape, accepted", name: "lampsConfigDialog", mark: true, escape: true, accept: true },
                { tag: "lamps, finished", name: "lampsConfigDialog" },
                { tag: "lamps, finished, Escape", name: "lampsConfigDialog", escape: true },
                { tag: "gears, marked, cancelled", name: "gearDigitalInputsDialog", mark: true, accept: false },
                { tag: "gears, finished, Escape", name: "gearDigitalInputsDialog", escape: true },
                { tag: "actions, marked, Escape, accepted", name: "actionsConfigDialog", mark: true, escape: true, accept: true },
                { tag: "actions, marked, cancelled", name: "actionsConfigDialog", mark: true, accept: false },
                { tag: "actions, finished", name: "actionsConfigDialog" }
            ]
        }
        function test_back(data) {
            open(data.name)
            var stack = driver.stack()
            var depth = stack.depth
            if (data.mark) {
                choose(control(1, "channelTypeCombo"), "CAN цифровые входы oKiro")
                verify(control(1, "channelInCombo").focusHighlight)
            }
            compare(page.checkProblems(), data.mark === true)
            if (data.escape) {
                page.forceActiveFocus()
                keyClick(Qt.Key_Escape)
            } else {
                mouseClick(findChild(page, "backButton"))
            }
            if (!data.mark) {
                compare(oKiro.callsOf("createDialog").length, 0)
                tryCompare(stack, "depth", depth - 1)
                return
            }
            compare(oKiro.callsOf("createDialog").length, 1)
            compare(popUp().dialogTitle, "Внимание")
            compare(popUp().dialogText, "Некоторые изменения не будут применены\n\nВы не выбрали пункт списка\n"
                    + "(отмечено красным цветом)!\n\nВсе равно выйти?")
            compare(popUp().isCancelBtnVisible, true)
            verify(!page.isClosing)
            answerPopUp(data.accept)
            if (data.accept) {
                tryCompare(stack, "depth", depth - 1)
            } else {
                verify(!page.isClosing)
                verify(page.enabled)
                compare(stack.currentItem, page)
                verify(control(1, "channelInCombo").focusHighlight)
            }
        }

        // ---- apply ----

        // With the dash online, a choice on a page shows "Применить"; it
        // sends the extra-settings section alone, stores the record in the
        // image, and the page stays.
        function test_applyOnline_data() {
            return [
                { tag: "lamp page", name: "lampsConfigDialog", lampIndex: OkiroEnums.Lamp_ABS,
                  input: 4, offset: 16588 + 44 + 4 * OkiroEnums.Lamp_ABS, bytes: [0x0C, 0x04, 0, 0] },
                { tag: "action page", name: "actionsConfigDialog", row: 2,
                  input: 3, offset: 16896, bytes: [0x0C, 0x03, 0, 0] }
            ]
        }
        function test_applyOnline(data) {
            device = oKiro.connectDevice(testCase, "dash")
            open(data.name)
            var row = data.row !== undefined ? data.row : lampRowIndex(data.lampIndex)
            var apply = findChild(page, "applyButtonRight")
            verify(!apply.visible)
            choose(control(row, "channelTypeCombo"), "Цифровые входы oKiro")
            choose(control(row, "channelInCombo"), inputEntry(data.input))
            verify(apply.visible)
            mouseClick(apply)
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.DashExtraSettingsData) === 1
            }, 10000)
            compare(device.receivedCount(OkiroEnums.FlashData, OkiroEnums.AllData), 0)
            tryCompare(apply, "visible", false)
            compare(driver.stack().currentItem, page)
            var image = storedImage()
            compare(Array.from(image.slice(data.offset, data.offset + 4)), data.bytes)
            var sent = device.received.findIndex(function (message) {
                return message.action === OkiroEnums.FlashData && message.type === OkiroEnums.DashExtraSettingsData
            })
            var section = new Uint8Array(device.receivedData(sent))
            compare(section.length, 12288)
            compare(Array.from(section.slice(data.offset - 16588, data.offset - 16588 + 4)), data.bytes)
        }
    }
}
