import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The gear-lamp page on the program's settings stack, with the real kernel
// and model: its 13 rows, how it names the lamps that hold an input (and how
// the lamp page names the same), the ZOR12 kind decided at its opening, its
// refusal of a taken input, and its announcements, which the sensor page
// that pushed it hears.
HarnessWindow {
    id: oKiro

    InputPagesCase {
        id: testCase
        name: "GearInputs"
        when: windowShown

        SignalSpy { id: sensorPageSpy; signalName: "digitalInputsBusyStateChanged" }

        function openGears() {
            return open("gearDigitalInputsDialog")
        }

        function part(lampIndex, name) {
            return control(lampRowIndex(lampIndex), name)
        }

        function test_rows() {
            openGears()
            compare(page.dialogTitle.text, "Настройка передач")
            compare(page.headerIcon, "qrc:/OKIRO/images/icons/settings/button_white.svg")
            compare(driver.list().count, 13)
            var shortNames = ["N", "R", "P", "D", "M", "1", "2", "3", "4", "5", "6", "7", "8"]
            var fullNames = ["Нейтраль", "Задний ход", "Парковка", "Drive", "Ручной режим", "Первая передача",
                             "Вторая передача", "Третья передача", "Четвертая передача", "Пятая передача",
                             "Шестая передача", "Седьмая передача", "Восьмая передача"]
            for (var i = 0; i < 13; ++i) {
                compare(row(i).currentLampIndex, OkiroEnums.Lamp_Gear_Neutral + i)
                compare(findChild(row(i), "gearShortLabel").text, shortNames[i])
                compare(findChild(row(i), "nameLabel").text, fullNames[i])
            }
        }

        // The gear page names a gear lamp by its full gear name, the lamp
        // page by the catalogue; other lamps carry the catalogue's name on
        // both.
        function test_ownerNames_data() {
            var E = OkiroEnums
            return [
                { tag: "a gear lamp, gear page", name: "gearDigitalInputsDialog", owner: E.Lamp_Gear_Neutral,
                  asking: E.Lamp_Gear_Reverse, expected: " — занят индикатором: Нейтраль" },
                { tag: "a gear lamp, lamp page", name: "lampsConfigDialog", owner: E.Lamp_Gear_Neutral,
                  asking: E.Lamp_ABS, expected: " — занят индикатором: Передача: Нейтраль" },
                { tag: "the eighth gear, gear page", name: "gearDigitalInputsDialog", owner: E.Lamp_Gear_8,
                  asking: E.Lamp_Gear_1, expected: " — занят индикатором: Восьмая передача" },
                { tag: "another lamp, gear page", name: "gearDigitalInputsDialog", owner: E.Lamp_ABS,
                  asking: E.Lamp_Gear_Neutral, expected: " — занят индикатором: Неисправность ABS" },
                { tag: "an action, gear page", name: "gearDigitalInputsDialog", action: 0,
                  asking: E.Lamp_Gear_Neutral, expected: " — занят действием: Кнопка 3 в 1, листать, сбрасывать варнинги и пики" }
            ]
        }
        function test_ownerNames(data) {
            onInput(data.action !== undefined ? action(data.action) : lamp(data.owner), 0)
            open(data.name)
            choose(part(data.asking, "channelTypeCombo"), "Цифровые входы oKiro")
            var box = part(data.asking, "channelInCombo")
            compare(texts(box)[0], inputEntry(0) + data.expected)
            compare(box.model.get(0).disabled, true)
        }

        // The ZOR12 kind is decided by the opening alone: it stays after its
        // lamp is set to "Нет", and new settings that use it do not add it.
        function test_zor12KindDecidedOnce_data() {
            return [
                { tag: "stored at the opening", atOpening: true },
                { tag: "arriving with new settings", atOpening: false }
            ]
        }
        function test_zor12KindDecidedOnce(data) {
            var E = OkiroEnums
            var zor12 = { inChannelType: E.ChannelType_PdmOutputState, inChannel: 4 }
            if (data.atOpening)
                store(lamp(E.Lamp_Gear_Drive), zor12)
            openGears()
            var kinds = ["Нет", "Цифровые входы oKiro", "CAN цифровые входы oKiro"]
            if (data.atOpening) {
                kinds.push("Состояние выходов ZOR12")
                compare(part(E.Lamp_Gear_Drive, "channelInCombo").currentIndex, 4)
                choose(part(E.Lamp_Gear_Drive, "channelTypeCombo"), "Нет")
            } else {
                store(lamp(E.Lamp_Gear_Drive), zor12)
            }
            kernel.newConfigDownloadedFromOkiro()
            driver.waitRows()
            tryVerify(function () { return isSetUp(driver.row(3)) })
            compare(texts(part(E.Lamp_Gear_Drive, "channelTypeCombo")), kinds)
            compare(part(E.Lamp_Gear_Drive, "channelTypeCombo").currentText, "Нет")
            verify(!part(E.Lamp_Gear_Drive, "channelInCombo").visible)
            compare(lamp(E.Lamp_Gear_Drive).inChannelType, data.atOpening ? 0 : E.ChannelType_PdmOutputState)
        }

        // A taken input is refused through the window's information message;
        // the record stays and the list stays marked.
        function test_takenInputRefused() {
            var E = OkiroEnums
            openGears()
            choose(part(E.Lamp_Gear_Neutral, "channelTypeCombo"), "Цифровые входы oKiro")
            onInput(action(E.ResetWarnings_Action), 0)
            var box = part(E.Lamp_Gear_Neutral, "channelInCombo")
            choose(box, inputEntry(0))
            compare(oKiro.callsOf("infoDialog"), [["данный вход занят, Сброс предупреждений\n\nизменения не будут сохранены"]])
            compare(oKiro.callsOf("createDialog").length, 0)
            compare(fieldsOf(lamp(E.Lamp_Gear_Neutral)), { inChannelType: 0, inChannel: 0, isInverse: false, isPullUp: false })
            verify(!DevSettings.dash.extraSettingsHasChanges)
            verify(box.focusHighlight)
            verify(page.checkProblems())
            compare(announcements.count, 0)
        }

        // Pushed by the sensor page for a gear read from the digital inputs:
        // every announcement of the gear page reaches the sensor page too.
        function test_announcementsReachTheSensorPage() {
            var E = OkiroEnums
            DevSettings.dash.sensors[E.Gear_index].inputDataSource = E.InputSourceDigital_IO
            onInput(lamp(E.Lamp_Gear_Reverse), 5)
            driver.listName = "sensorsList"
            var sensorsPage = driver.open("allSensorsConfigDialog")
            var sensors = findChild(sensorsPage, "sensorsListModel")
            var index = -1
            for (var i = 0; i < sensors.count; ++i) {
                if (sensors.get(i).idd === E.Gear_index)
                    index = i
            }
            verify(index >= 0)
            mouseClick(findChild(row(index), "configBtn"))
            var stack = driver.stack()
            tryVerify(function () { return stack.currentItem.objectName === "gearDigitalInputsDialog" && !stack.busy })
            driver.page = stack.currentItem
            driver.listName = "gearsList"
            driver.waitRows()
            announcements.target = page
            // The sensor page connects a turn after the push, long before
            // the user's first pick.
            sensorPageSpy.target = sensorsPage

            choose(part(E.Lamp_Gear_Neutral, "channelTypeCombo"), "Цифровые входы oKiro")
            choose(part(E.Lamp_Gear_Neutral, "channelInCombo"), inputEntry(3))
            compare(announcements.count, 1)
            compare(sensorPageSpy.count, 1)
            mouseClick(part(E.Lamp_Gear_Neutral, "invertCheckbox"))
            compare(announcements.count, 1)
            choose(part(E.Lamp_Gear_Reverse, "channelTypeCombo"), "Нет")
            compare(announcements.count, 2)
            compare(sensorPageSpy.count, 2)
            compare(fieldsOf(lamp(E.Lamp_Gear_Neutral)), { inChannelType: 12, inChannel: 3, isInverse: true, isPullUp: false })
            sensorPageSpy.target = null
            sensorPageSpy.clear()
        }
    }
}
