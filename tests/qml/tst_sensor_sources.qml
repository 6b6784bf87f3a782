import QtQuick 2.15
import QtTest 1.2
import QtQuick.Controls 2.15
import OKIRO 1.0
import "qrc:/harness/qml"

// The sensor data-source page on the program's settings stack, with the real
// kernel and model: the sources each sensor is offered, inputs refused while
// another sensor, a lamp or an action holds them, the calibration, pulse and
// CAN panels, and what reaches the model, the stored image and the device.
HarnessWindow {
    id: oKiro

    readonly property string standInUrl: "qrc:/harness/qml/SignallingPage.qml"

    SignalSpy { id: busySpy; signalName: "digitalInputsBusyStateChanged" }
    SignalSpy { id: checkSpy; signalName: "checkInputsConflictSignal" }

    SensorSourcesCase {
        id: testCase
        name: "SensorSources"
        when: windowShown

        function initTestCase() {
            harness.redirect("qrc:/OKIRO/qml/dialogs/UserCustomSensorDialog.qml", oKiro.standInUrl)
            harness.redirect("qrc:/OKIRO/qml/dialogs/GearDigitalInputsDialog.qml", oKiro.standInUrl)
            // The speed calibration asks no location service here.
            harness.redirect("qrc:/OKIRO/qml/myComponents/DevicePositionSource.qml",
                             "qrc:/harness/qml/PositionSourceStandIn.qml")
        }

        // ---- the list ----

        function test_listsUserSensorsThenTheStandardOnesByGroup() {
            nameUserSensor(103, "Масло КПП", 4)
            nameUserSensor(101, "Датчик 1", 0)
            var settingsMenu = openPageFromMenu()
            var E = OkiroEnums
            compare(listedIds(), [101, 103,
                                  E.EngineRpm_index, E.Speed_index, E.OilPressure_index, E.FuelPress_index,
                                  E.BoostPressure_index, E.BoostPressure_index2, E.OilTemp_index, E.WaterTemp_index,
                                  E.FuelTemp_index, E.RearDiffOil_index, E.TransOilTemp_index, E.Afr_index,
                                  E.Afr2_index, E.ExhaustTemp_index, E.ExhaustTemp2_index, E.IntakeAirTemp_index,
                                  E.FuelLevel_index, E.ThrottleLevel_index, E.Gear_index])
            compare(page.dialogTitle.text, "Настройка данных, для всех активных показателей")
            compare(page.objectName, "sensorsInputsConfigDialog")

            // Back with no panel open leaves the page for the menu.
            keyClick(Qt.Key_Escape)
            tryCompare(stack(), "depth", 1)
            compare(stack().currentItem, settingsMenu)
        }

        function test_offeredSources_data() {
            var E = OkiroEnums
            var none = "Нет(другое)", analog = "Аналоговый датчик", pulse = "Импульсный датчик"
            return [
                { tag: "engine speed", id: E.EngineRpm_index, texts: [none, pulse, "CAN"] },
                { tag: "speed", id: E.Speed_index, texts: [none, pulse, "CAN"] },
                { tag: "gear", id: E.Gear_index,
                  texts: [none, analog, "Расчет из скорости и оборотов", "Цифровые входы", "CAN"] },
                { tag: "exhaust 1", id: E.ExhaustTemp_index, texts: [none, analog, "EGT CAN модуль", "CAN"] },
                { tag: "user sensor of group 0", id: 100, group: 0, texts: [none, analog, pulse, "CAN"] },
                { tag: "user sensor of group 4", id: 100, group: 4, texts: [none, analog, "CAN"] },
                { tag: "sensor of the current ECU", id: E.WaterTemp_index, ecu: true,
                  texts: [none, analog, "ECU Link G4 Can GenericDash", "CAN"] }
            ]
        }
        function test_offeredSources(data) {
            if (data.group !== undefined)
                nameUserSensor(data.id, "Мой датчик", data.group)
            // No ECU but in the last case, where it delivers the sensor.
            var protocol = data.ecu ? 3 : 0
            verify(!data.ecu || sensor(data.id).ecuProtocolsSupport.indexOf(protocol) >= 0)
            DevSettings.dash.commonSettings.currEcuProtocol = protocol
            openPage()
            compare(texts(sourceBox(data.id)), data.texts)
        }

        // A source the row does not offer shows as none and stays stored.
        function test_unofferedSourceStaysStored() {
            var speed = sensor(OkiroEnums.Speed_index)
            speed.inputDataSource = OkiroEnums.InputSourceGpsModule
            DevSettings.dash.hasChanges = false
            openPage()
            compare(sourceBox(OkiroEnums.Speed_index).currentText, "Нет(другое)")
            compare(speed.inputDataSource, OkiroEnums.InputSourceGpsModule)
            compare(DevSettings.dash.hasChanges, false)
            compare(findChild(page, "applyButtonRight").visible, false)
        }

        // Rows restored on every kind of source, a CAN filter that is the only
        // enabled one among them, show what is stored and write nothing.
        function test_restoringWritesNothing() {
            var E = OkiroEnums
            var filter = DevSettings.dash.extra.customCan.canInMessages[3]
            filter.canId = 0x2A0
            filter.isMessageEnabled = true
            var stored = [
                { id: E.BoostPressure_index, source: E.InputSourceCustomCan, input: 3, shown: "CAN" },
                { id: E.EngineRpm_index, source: E.InputSourceFrequency, input: 1, shown: "Импульсный датчик" },
                { id: E.WaterTemp_index, source: E.InputSourceAnalog, input: 8, shown: "Аналоговый датчик" },
                { id: E.Gear_index, source: E.InputSourceDigital_IO, input: 0, shown: "Цифровые входы" },
                { id: E.ExhaustTemp_index, source: E.InputSourceEgtModule, input: 0, shown: "EGT CAN модуль" }
            ]
            stored.forEach(function (entry) {
                sensor(entry.id).inputDataSource = entry.source
                sensor(entry.id).inputSourceIndex = entry.input
            })
            var slotBefore = canSlot(E.BoostPressure_index).canInMessageIndex
            DevSettings.dash.extra.customCan.hasChanges = false
            DevSettings.dash.hasChanges = false
            openPage()
            stored.forEach(function (entry) {
                compare(sourceBox(entry.id).currentText, entry.shown)
                compare(sensor(entry.id).inputDataSource, entry.source)
                compare(sensor(entry.id).inputSourceIndex, entry.input)
            })
            compare(inputBox(E.BoostPressure_index).currentText, "CAN ID 0x2A0(672)")
            compare(canSlot(E.BoostPressure_index).canInMessageIndex, slotBefore)
            compare(page.customBackButtonFunction, false)
            compare(panel("customCanPopup").isActive, false)
            compare(DevSettings.dash.extra.customCan.hasChanges, false)
            compare(DevSettings.dash.hasChanges, false)
        }

        // Names from the image are shown as written, markup and all.
        function test_namesShownAsWritten() {
            nameUserSensor(100, "<b>Жирный</b>", 4)
            openPage()
            var title = findChild(row(100), "rowTitle")
            compare(title.text, "<b>Жирный</b>")
            compare(title.textFormat, Text.PlainText)
        }

        // ---- conflicts ----

        function test_secondSensorRefusedATakenAnalogInput() {
            var water = sensor(OkiroEnums.WaterTemp_index)
            water.inputDataSource = OkiroEnums.InputSourceAnalog
            water.inputSourceIndex = 8
            water.analogTableID = 0
            var oil = sensor(OkiroEnums.OilTemp_index)
            var before = { source: oil.inputDataSource, input: oil.inputSourceIndex, table: oil.analogTableID }
            DevSettings.dash.sensorsHasChanges = true
            openPage()
            var apply = findChild(page, "applyButtonRight")
            verify(apply.visible)
            verify(apply.enabled)

            choose(sourceBox(OkiroEnums.OilTemp_index), "Аналоговый датчик")
            chooseInput(OkiroEnums.OilTemp_index, 8)
            var pin = inputBox(OkiroEnums.OilTemp_index).currentText
            compare(infoOf(OkiroEnums.OilTemp_index), pin + " занят " + water.sensorName + ".")
            compare(findChild(row(OkiroEnums.OilTemp_index), "infoLabel").color, Qt.color("red"))
            verify(inputBox(OkiroEnums.OilTemp_index).focusHighlight)
            compare({ source: oil.inputDataSource, input: oil.inputSourceIndex, table: oil.analogTableID }, before)
            compare(panel("adcInputSettingsPopUp").isActive, false)
            compare(apply.enabled, false)

            choose(sourceBox(OkiroEnums.OilTemp_index), "Нет(другое)")
            verify(apply.enabled)
            compare(oil.inputDataSource, OkiroEnums.InputSourceNo)
        }

        // The rows below the fold are built after the page is shown, without
        // scrolling, and their conflicts hold Apply back.
        function test_conflictBelowTheFoldFoundWithoutScrolling() {
            var E = OkiroEnums
            var ids = [E.FuelLevel_index, E.ThrottleLevel_index]
            ids.forEach(function (id) {
                sensor(id).inputDataSource = E.InputSourceAnalog
                sensor(id).inputSourceIndex = 2
            })
            DevSettings.dash.sensorsHasChanges = true
            openPage()
            var view = list()
            var lowest = listedIds().indexOf(E.ThrottleLevel_index)
            verify(view.indexAt(0, view.contentY + view.height - 1) < lowest)
            // Rows report their conflicts one by one as the list builds them:
            // wait for both, not for the first.
            tryVerify(function () {
                return page.isHaveConflicts && !!page.conflictsMap[E.FuelLevel_index]
                        && !!page.conflictsMap[E.ThrottleLevel_index]
            }, 10000)
            compare(findChild(page, "applyButtonRight").enabled, false)
        }

        // A click on a sensor's row only shows the press: the row is no Tab
        // stop, while its boxes and its button are, wherever a click reaches
        // them. Shift+Tab from a row's source box goes back to the last
        // control of the row above, not to its own row.
        function test_rowsAreNoTabStops() {
            var E = OkiroEnums
            // The first row shows its input box and its button too.
            sensor(E.EngineRpm_index).inputDataSource = E.InputSourceFrequency
            openPage()
            var view = list()
            compare(listedIds()[0], E.EngineRpm_index)
            view.positionViewAtBeginning()
            var stops = oKiro.tabStopsOnTop()
            compare(stops.filter(function (stop) { return stop.objectName === "rowBackground" }), [])
            var rowsReached = 0
            for (var i = 0; i < view.count; ++i) {
                var item = view.itemAtIndex(i)
                if (item === null)
                    continue
                var controls = ["channelTypeComboBox", "channelInComboBox", "configBtn"].map(function (name) {
                    return findChild(item, name)
                }).filter(function (control) {
                    return control.visible && control.enabled && oKiro.keyboardFence.reachesPointer(control)
                })
                controls.forEach(function (control) {
                    verify(stops.indexOf(control) >= 0, "row " + i + ": " + control.objectName + " is a stop")
                })
                if (controls.length > 0)
                    ++rowsReached
            }
            verify(rowsReached > 2, rowsReached + " rows")

            var first = view.itemAtIndex(0)
            var button = findChild(first, "configBtn")
            verify(stops.indexOf(button) >= 0)
            findChild(view.itemAtIndex(1), "channelTypeComboBox").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            compare(oKiro.Window.window.activeFocusItem, button)
        }

        // A panel prepared as the page is made, before its first frame, is
        // whole at once.
        function test_panelPreparedBeforeTheFirstFrame() {
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
            mouseClick(menu.settingsButton)
            var settings = stacks()[0]
            tryCompare(settings, "busy", false)
            var probe = settings.push(testCase.probeUrl, {}, StackView.Immediate)
            page = settings.push(probe.pageComponents().allSensorsConfigDialog, {}, StackView.Immediate)
            verify(!page.firstFrameShown)
            page.prepareCustomCanPopup(OkiroEnums.WaterTemp_index)
            compare(findChild(page, "repeater1").count, 40)
            verify(panel("customCanPopup").isActive)
            tryVerify(function () { return page.firstFrameShown })
        }

        function test_pulseInputReadByALampIsGreyed() {
            var lamp = DevSettings.dash.extra.lamps[OkiroEnums.Lamp_User1]
            lamp.inChannelType = OkiroEnums.ChannelType_oKiroInputsState
            lamp.inChannel = 1
            openPage()
            var id = OkiroEnums.EngineRpm_index
            choose(sourceBox(id), "Импульсный датчик")
            var box = inputBox(id)
            verify(box.visible)
            var element = box.model.get(1)
            compare(element.inputIndex, 1)
            verify(element.disabled)
            verify(element.text.endsWith(" — занят индикатором: User 1 (без иконки)"), element.text)
            verify(!box.model.get(0).disabled)

            // A greyed input cannot be picked.
            mouseClick(box)
            tryCompare(box.popup, "opened", true)
            var rows = box.popup.contentItem
            tryVerify(function () { return rows.itemAtIndex(1) !== null })
            wait(20)
            mouseClick(rows.itemAtIndex(1))
            compare(box.currentIndex, 0)
            box.popup.close()
            tryCompare(box.popup, "visible", false)
        }

        // A sensor restored on a lamp's input keeps it and is refused at its
        // next check; Apply waits until the row leaves it.
        function test_restoredPulseInputOfALampRefusedAtNextCheck() {
            var lamp = DevSettings.dash.extra.lamps[OkiroEnums.Lamp_User1]
            lamp.inChannelType = OkiroEnums.ChannelType_oKiroInputsState
            lamp.inChannel = 2
            var rpm = sensor(OkiroEnums.EngineRpm_index)
            rpm.inputDataSource = OkiroEnums.InputSourceFrequency
            rpm.inputSourceIndex = 2
            DevSettings.dash.sensorsHasChanges = true
            openPage()
            var id = OkiroEnums.EngineRpm_index
            compare(inputBox(id).currentIndex, 2)
            compare(rpm.inputSourceIndex, 2)
            verify(page.isHaveConflicts)
            page.checkInputsConflictSignal()
            compare(infoOf(id), inputBox(id).currentText + " занят индикатором\nUser 1 (без иконки).")
            compare(findChild(page, "applyButtonRight").enabled, false)
            choose(sourceBox(id), "Нет(другое)")
            verify(!page.isHaveConflicts)
            verify(findChild(page, "applyButtonRight").enabled)
        }

        function test_digitalInputOwners_data() {
            var E = OkiroEnums
            return [
                { tag: "catalogued lamp", lamp: E.Lamp_User2, busy: true,
                  comboText: " — занят индикатором: User 2 (без иконки)",
                  conflictText: "занят индикатором\nUser 2 (без иконки)" },
                { tag: "lamp without a name", lamp: 50, busy: true, comboText: " — занят индикатором: индикатор #50",
                  conflictText: "занят индикатором\nиндикатор #50" },
                { tag: "built-in action", action: E.ResetPeaks_Action, busy: true,
                  comboText: " — занят действием: Сброс пиков", conflictText: "занят действием\nСброс пиков" },
                { tag: "user action", action: 6, busy: true, comboText: " — занят действием: действие #7",
                  conflictText: "занят действием\nдействие #7" },
                { tag: "free", busy: false, comboText: "", conflictText: "" }
            ]
        }
        function test_digitalInputOwners(data) {
            var E = OkiroEnums
            var owner = data.lamp !== undefined ? DevSettings.dash.extra.lamps[data.lamp]
                      : data.action !== undefined ? DevSettings.dash.extra.actions[data.action] : null
            if (owner) {
                owner.inChannelType = E.ChannelType_oKiroInputsState
                owner.inChannel = 3
            }
            openPage()
            var info = row(E.EngineRpm_index).getDigitalInputBusyInfo(3)
            compare(info.isBusy, data.busy)
            compare(info.comboText, data.comboText)
            compare(info.conflictText, data.conflictText)
            compare(row(E.EngineRpm_index).getDigitalInputBusyInfo(2).isBusy, false)
        }

        function test_fuelLevelAveragingTime_data() {
            return [
                { tag: "within range", stored: 3, shown: 30 },
                { tag: "above 600 seconds", stored: 70, shown: 10 }
            ]
        }
        function test_fuelLevelAveragingTime(data) {
            var common = DevSettings.dash.commonSettings
            common.fuelLevelApproxTime = data.stored
            DevSettings.dash.hasChanges = false
            openPage()
            var spinBox = findChild(row(OkiroEnums.FuelLevel_index), "fuelTimeSpinBox")
            verify(spinBox.visible)
            compare(spinBox.value, data.shown)
            compare(common.fuelLevelApproxTime, data.stored)
            compare(DevSettings.dash.hasChanges, false)
            mouseClick(findChild(spinBox, "plusButton"))
            compare(common.fuelLevelApproxTime, (data.shown + 10) / 10)
            verify(DevSettings.dash.commonSettingsHasChanges)
        }

        function test_stoichiometry() {
            var E = OkiroEnums
            DevSettings.dash.commonSettings.fuelType_stoichiometry = 1470
            openPage()
            var field = findChild(row(E.Afr_index), "stoichiometryField")
            verify(field.visible)
            compare(field.text, "14.70")
            verify(!findChild(row(E.Afr_index), "infoLabel").visible)
            verify(!findChild(row(E.Afr2_index), "stoichiometry").visible)
            DevSettings.dash.hasChanges = false
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_1)
            keyClick(Qt.Key_5)
            keyClick(Qt.Key_Period)
            keyClick(Qt.Key_6)
            keyClick(Qt.Key_7)
            compare(DevSettings.dash.commonSettings.fuelType_stoichiometry, 1567)
            verify(DevSettings.dash.commonSettingsHasChanges)
        }

        // "99" over the bound of 50 holds the ratio from before the edit,
        // not the 9 the keys passed: nothing is left to apply, the stored
        // image keeps 14.70, and the field shows 14.70 again, not the
        // refused "99".
        function test_stoichiometryShownAsApplied() {
            DevSettings.dash.commonSettings.fuelType_stoichiometry = 1470
            openPage()
            var field = findChild(row(OkiroEnums.Afr_index), "stoichiometryField")
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_9)
            keyClick(Qt.Key_9)
            compare(field.text, "99")
            var apply = findChild(page, "applyButtonRight")
            tryVerify(function () { return !apply.visible }, 5000, "nothing to apply")
            verify(!DevSettings.dash.hasChanges)
            keyClick(Qt.Key_Return)
            compare(field.text, "14.70")
            compare(DevSettings.dash.commonSettings.fuelType_stoichiometry, 1470)
            var image = new Uint8Array(harness.storedValue("allSettingsData"))
            // The common settings record starts at 5880; the ratio, in
            // hundredths, is its word at 494.
            compare(image[5880 + 494] | (image[5880 + 495] << 8), 1470)
        }

        // A user table of the manual type is calibrated on the dash: its
        // slot and the input go in one parameter.
        function test_manualCalibration() {
            var E = OkiroEnums
            var table = DevSettings.dash.customAnalogSensors[2]
            table.sensorType = E.ManualCalibration_CustomAnalogType
            table.name = "Ручная"
            var level = sensor(E.FuelLevel_index)
            level.inputDataSource = E.InputSourceCustomAnalog
            level.analogTableID = 2
            level.inputSourceIndex = 3
            openPage()
            var sensorRow = row(E.FuelLevel_index)
            tryCompare(sensorRow, "height", 2.2 * AppStyle.basicRowHeight + sensorRow.comboMargin)
            compare(infoOf(E.FuelLevel_index), "Пользовательский датчик #3 Ручная")
            var button = findChild(sensorRow, "calibrationBtn")
            verify(button.visible)
            verify(!findChild(sensorRow, "calibrationMinBtn").visible)
            mouseClick(button)
            compare(oKiro.callsOf("infoDialog"), [["Вы не подключены к oKiro"]])
            closeMessages()

            device = harness.startDevice("dash", kernel)
            device.takeImageOf(kernel)
            tryCompare(kernel, "oKiroStatus", 1, 10000)
            device.clearReceived()
            mouseClick(button)
            var min = findChild(sensorRow, "calibrationMinBtn")
            tryCompare(min.parent, "opacity", 1)
            mouseClick(min)
            mouseClick(findChild(sensorRow, "calibrationMaxBtn"))
            var parameter = (2 << 4) | 3
            tryVerify(function () {
                return device.receivedCount(E.CommandMessage, E.AnalogCalibrationCommandMin, parameter) === 1
            }, 5000)
            // The dash answers with the input's reading; the next command follows.
            device.sendCommand(E.AnalogCalibrationCommandMin, 1234, 2)
            tryVerify(function () {
                return device.receivedCount(E.CommandMessage, E.AnalogCalibrationCommandMax, parameter) === 1
            }, 5000)
        }

        function test_gearLeavingDigitalInputsClearsItsLamps_data() {
            return [
                { tag: "lamps on inputs", lampsSet: true },
                { tag: "lamps already clear", lampsSet: false }
            ]
        }
        function test_gearLeavingDigitalInputsClearsItsLamps(data) {
            var E = OkiroEnums
            var gear = sensor(E.Gear_index)
            gear.inputDataSource = E.InputSourceDigital_IO
            var lamps = DevSettings.dash.extra.lamps
            if (data.lampsSet) {
                lamps[E.Lamp_Gear_1].inChannelType = E.ChannelType_oKiroInputsState
                lamps[E.Lamp_Gear_1].inChannel = 3
                lamps[E.Lamp_Gear_8].isInverse = true
                lamps[E.Lamp_Gear_Neutral].isPullUp = true
            }
            DevSettings.dash.hasChanges = false
            openPage()
            busySpy.target = page
            checkSpy.target = page
            busySpy.clear()
            checkSpy.clear()
            choose(sourceBox(E.Gear_index), "Расчет из скорости и оборотов")
            for (var i = E.Lamp_Gear_Neutral; i <= E.Lamp_Gear_8; ++i) {
                compare(lamps[i].inChannelType, E.ChannelType_DisabledFunction, "lamp " + i)
                compare(lamps[i].inChannel, 0)
                compare(lamps[i].isInverse, false)
                compare(lamps[i].isPullUp, false)
            }
            compare(DevSettings.dash.extraSettingsHasChanges, data.lampsSet)
            compare(busySpy.count, data.lampsSet ? 1 : 0)
            compare(checkSpy.count, data.lampsSet ? 1 : 0)
            compare(gear.inputDataSource, E.InputSourceCalculated)
            busySpy.target = null
            checkSpy.target = null
        }

        // ---- CAN ----

        function test_singleEnabledFilterAssignedAtOnce() {
            var filter = DevSettings.dash.extra.customCan.canInMessages[2]
            filter.canId = 0x1F0
            filter.isMessageEnabled = true
            var id = 100
            nameUserSensor(id, "<i>Мой</i>", 4)
            DevSettings.dash.hasChanges = false
            openPage()
            choose(sourceBox(id), "CAN")
            compare(sensor(id).inputDataSource, OkiroEnums.InputSourceCustomCan)
            compare(sensor(id).inputSourceIndex, 2)
            compare(canSlot(id).canInMessageIndex, 2)
            verify(DevSettings.dash.extra.customCan.hasChanges)
            verify(DevSettings.dash.customSensorsHasChanges)
            waitPanel("customCanPopup", true)
            compare(panel("customCanPopup").canSensorIndex, 32)
            // The name shows as written.
            compare(page.dialogTitle.text, "Прием <- <i>Мой</i> <- CAN ID 0x1F0(496)")
            compare(findChild(page, "headerTitleText").textFormat, Text.PlainText)
            compare(findChild(page, "extraButtonRight").visible, false)

            // Back closes the panel, not the page; the row then describes the slot.
            keyClick(Qt.Key_Escape)
            waitPanel("customCanPopup", false)
            compare(stack().currentItem, page)
            verify(infoOf(id).indexOf("БАЙТ: <font color='#000000'>#") === 0, infoOf(id))
            compare(findChild(row(id), "infoLabel").textFormat, Text.StyledText)
        }

        function test_noEnabledFilterOffersTheFilterPage() {
            var id = OkiroEnums.OilPressure_index
            openPage()
            choose(sourceBox(id), "CAN")
            compare(sourceBox(id).currentText, "Нет(другое)")
            compare(sensor(id).inputDataSource, OkiroEnums.InputSourceNo)
            var calls = oKiro.callsOf("createDialog")
            compare(calls.length, 1)
            compare(calls[0][0].dialogTitle, "Не настроен ни один CAN Фильтр")
            compare(calls[0][0].dialogText, "Перейти к настройкам CAN фильтров?")
            compare(calls[0][0].isCancelBtnVisible, true)

            // Accepted, it leads to the dash's receive filters.
            var ok = findChild(oKiro.Overlay.overlay, "okBtn")
            verify(ok !== null)
            tryVerify(function () { return ok.enabled && ok.visible })
            mouseClick(ok)
            tryCompare(stack(), "busy", false)
            compare(stack().currentItem.objectName, "canInputMessagesDialog")
            compare(stack().currentItem.parentDev, OkiroEnums.Device_oKiro7)
        }

        function test_slotRepairs_data() {
            return [
                { tag: "8-bit mask 0", slot: { dataMask: 0 }, after: { dataMask: 0xFF }, flag: false },
                { tag: "16-bit mask 0", slot: { isSize16Bit: true, dataMask: 0 }, after: { dataMask: 0xFFFF },
                  flag: false },
                { tag: "signed 16-bit masked", slot: { isSize16Bit: true, isSignedValue: true, dataMask: 0x0FF0 },
                  after: { dataMask: 0xFFFF }, flag: false },
                { tag: "16-bit low first at byte 7", slot: { isSize16Bit: true, dataByteIndex: 7 },
                  after: { dataByteIndex: 0 }, flag: true },
                { tag: "16-bit high first at byte 0", slot: { isSize16Bit: true, isSwapBytes: true, dataByteIndex: 0 },
                  after: { dataByteIndex: 1 }, flag: true },
                { tag: "8-bit at byte 7", slot: { dataByteIndex: 7 }, after: { dataByteIndex: 7 }, flag: false },
                { tag: "multiplier 0", slot: { dataValueMultiplier: 0 }, after: { dataValueMultiplier: 1 }, flag: true },
                { tag: "divider 0", slot: { dataValueDivider: 0 }, after: { dataValueDivider: 1 }, flag: true },
                { tag: "frame 60", slot: { frameId: 60 }, after: { frameId: 60 }, flag: false },
                { tag: "frame 61", slot: { frameId: 61 }, after: { frameId: 0 }, flag: true }
            ]
        }
        function test_slotRepairs(data) {
            var id = 105
            var slot = canSlot(id)
            // A sound slot, then the case's fields.
            var sound = { dataMask: 0xFF, isSize16Bit: false, isSignedValue: false, isSwapBytes: false, dataByteIndex: 2,
                          dataValueMultiplier: 3, dataValueDivider: 4, frameId: 5, isInputEnabled: false }
            for (var key in sound)
                slot[key] = sound[key]
            for (key in data.slot)
                slot[key] = data.slot[key]
            openPage()
            DevSettings.dash.hasChanges = false
            page.prepareCustomCanPopup(id)
            for (key in data.after)
                compare(slot[key], data.after[key], key)
            verify(slot.isInputEnabled)
            compare(DevSettings.dash.extra.customCan.hasChanges, data.flag)
            compare(DevSettings.dash.hasChanges, data.flag)
            compare(panel("customCanPopup").canSensorIndex, 37)
            verify(panel("customCanPopup").isActive)
        }

        function test_canDescription_data() {
            return [
                { tag: "16-bit masked with a time-out value",
                  slot: { dataByteIndex: 3, isSize16Bit: true, isSignedValue: false, isSetupByMask: true, dataMask: 0x0FF0,
                          isSwapBytes: true, isSetValueOnTimeout: true, dataValueOnTimeout: -5, frameId: 4,
                          canInMessageIndex: 1 },
                  frames: false,
                  text: "БАЙТ: <font color='#000000'>#3</font> ТИП: <font color='#000000'>UNSIGNED_16bit</font>"
                        + "<br>МАСКА: <font color='#000000'>FF0</font>"
                        + "<br>Порядок байт: <font color='#000000'>старший первый</font>"
                        + "<br>ЗНАЧЕНИЕ ПРИ ТАЙМАУТЕ: <font color='#000000'>65531</font>" },
                { tag: "8-bit keeping its last value in a frame chain",
                  slot: { dataByteIndex: 0, isSize16Bit: false, isSignedValue: true, isSetupByMask: false,
                          isSetValueOnTimeout: false, frameId: 7, canInMessageIndex: 1 },
                  frames: true,
                  text: "БАЙТ: <font color='#000000'>#0</font> ТИП: <font color='#000000'>SIGNED_8bit</font>"
                        + "<br>ПРИ ТАЙМАУТЕ: <font color='#000000'>ПОСЛЕДНЕЕ ЗНАЧ.</font>"
                        + "<br>ИНДЕКС В ЦЕПОЧКЕ КАДРОВ: <font color='#000000'>7</font>" },
                { tag: "filter index past the eight", slot: { dataByteIndex: 0, isSize16Bit: false, isSignedValue: false,
                          isSetupByMask: false, isSetValueOnTimeout: false, canInMessageIndex: 9 },
                  frames: true,
                  text: "БАЙТ: <font color='#000000'>#0</font> ТИП: <font color='#000000'>UNSIGNED_8bit</font>"
                        + "<br>ПРИ ТАЙМАУТЕ: <font color='#000000'>ПОСЛЕДНЕЕ ЗНАЧ.</font>" }
            ]
        }
        function test_canDescription(data) {
            var slot = canSlot(OkiroEnums.WaterTemp_index)
            for (var key in data.slot)
                slot[key] = data.slot[key]
            DevSettings.dash.extra.customCan.canInMessages[1].isFrameSet = data.frames
            openPage()
            compare(page.makeCanDescriptionText(page.canSlotIdFromSensorId(OkiroEnums.WaterTemp_index)), data.text)
        }

        // The tables a CAN value may use: none first, then the CAN data and
        // position tables, numbered from 1.
        function test_tablesForCanValues() {
            var E = OkiroEnums
            var tables = DevSettings.dash.customAnalogSensors
            tables[3].sensorType = E.CanData_CustomAnalogType
            tables[3].name = "Шина"
            tables[9].sensorType = E.RangeTable_CustomAnalogType
            tables[9].name = "Рычаг"
            tables[4].sensorType = E.Table5V_CustomAnalogType
            openPage()
            var model = findChild(page, "analogTablesListModel")
            var rows = []
            for (var i = 0; i < model.count; ++i)
                rows.push(model.get(i).text + "=" + model.get(i).tableId)
            compare(rows, ["нет=0", "#4 Шина=4", "#10 Рычаг=10"])
        }

        function test_ecuNameOutsideTheList() {
            DevSettings.dash.commonSettings.currEcuProtocol = 40
            openPage()
            compare(page.ecuName, "")
        }

        function test_canSlotOfASensor_data() {
            return [ { tag: "17", id: 17, slot: 17 }, { tag: "100", id: 100, slot: 32 }, { tag: "131", id: 131, slot: 63 } ]
        }
        function test_canSlotOfASensor(data) {
            openPage()
            compare(page.canSlotIdFromSensorId(data.id), data.slot)
        }

        function test_bitNumbersFollowTheByte_data() {
            return [ { tag: "byte 1", byte: 1, first: 0 }, { tag: "byte 3", byte: 3, first: 8 },
                     { tag: "byte 4", byte: 4, first: 16 }, { tag: "byte 6", byte: 6, first: 24 } ]
        }
        function test_bitNumbersFollowTheByte(data) {
            var slot = canSlot(OkiroEnums.WaterTemp_index)
            slot.isSize16Bit = false
            slot.dataByteIndex = data.byte
            openPage()
            page.prepareCustomCanPopup(OkiroEnums.WaterTemp_index)
            var labels = findChild(page, "repeater1")
            compare(labels.count, 40)
            compare(labels.itemAt(0).text, String(data.first))
            compare(labels.itemAt(39).text, String(data.first + 39))
        }

        // ---- calibration ----

        function test_calibrationsByKindOfInput_data() {
            return [
                { tag: "pull-up input", input: 7, presets: true },
                { tag: "5-volt input", input: 0, presets: false }
            ]
        }

        // What the calibration list offers by sensor and input: user tables
        // of the first 20 slots that fit the input, the group's presets on
        // the kind of input they are for, the gear's 5-volt element.
        function test_calibrationList_data() {
            var E = OkiroEnums
            var samsonas = "SAMSONAS секвентальная кпп, 5 передач(5В подключение)"
            return [
                { tag: "oil pressure on pull-up", id: E.OilPressure_index, input: 8,
                  titles: ["Пользовательский датчик #1 Бак"] },
                { tag: "oil pressure on 5 volts", id: E.OilPressure_index, input: 1, presets: true, titles: [] },
                { tag: "gear on 5 volts", id: E.Gear_index, input: 2, titles: [samsonas] },
                { tag: "position tables anywhere, never from slot 20", id: E.Gear_index, input: 2,
                  tables: [{ slot: 5, type: E.RangeTable_CustomAnalogType, name: "Рычаг" },
                           { slot: 20, type: E.RangeTable_CustomAnalogType, name: "Поздний" },
                           { slot: 6, type: E.Linear5V_CustomAnalogType, name: "Линейный" },
                           { slot: 7, type: E.CanData_CustomAnalogType, name: "Шина" }],
                  titles: ["Пользовательский датчик #6 Рычаг", "Пользовательский датчик #7 Линейный", samsonas] }
            ]
        }
        function test_calibrationList(data) {
            ;(data.tables || []).forEach(function (table) {
                var entry = DevSettings.dash.customAnalogSensors[table.slot]
                entry.sensorType = table.type
                entry.name = table.name
            })
            openPage()
            var titles = page.calibrationsFor(sensor(data.id), data.input).map(function (entry) { return entry.title })
            var expected = data.titles
            if (data.presets)
                expected = expected.concat(sensor(data.id).analogGroupListNames)
            compare(titles, expected)
        }

        // Picked for the gear, a calibration also frees the gear lamps' inputs.
        function test_gearCalibrationFreesTheGearLamps() {
            var E = OkiroEnums
            var lamps = DevSettings.dash.extra.lamps
            lamps[E.Lamp_Gear_2].inChannelType = E.ChannelType_oKiroInputsState
            lamps[E.Lamp_Gear_2].inChannel = 2
            openPage()
            choose(sourceBox(E.Gear_index), "Аналоговый датчик")
            chooseInput(E.Gear_index, 3)
            waitPanel("adcInputSettingsPopUp", true)
            var list = findChild(page, "listOfAnalogInputs")
            tryVerify(function () { return list.itemAtIndex(0) !== null })
            mouseClick(list.itemAtIndex(0))
            waitPanel("adcInputSettingsPopUp", false)
            compare(lamps[E.Lamp_Gear_2].inChannelType, E.ChannelType_DisabledFunction)
            compare(sensor(E.Gear_index).inputDataSource, E.InputSourceAnalog)
            compare(sensor(E.Gear_index).analogTableID, 0)
            compare(sensor(E.Gear_index).inputSourceIndex, 3)
            verify(DevSettings.dash.extraSettingsHasChanges)
        }

        // A row restored on an input without calibrations opens an empty list.
        function test_emptyCalibrationList() {
            var water = sensor(OkiroEnums.WaterTemp_index)
            water.inputDataSource = OkiroEnums.InputSourceAnalog
            water.inputSourceIndex = 4
            openPage()
            mouseClick(findChild(row(OkiroEnums.WaterTemp_index), "configBtn"))
            var popUp = waitPanel("adcInputSettingsPopUp", true)
            verify(findChild(popUp, "noCalibrationLabel").visible)
            compare(findChild(popUp, "noCalibrationLabel").text, "Нет ни одной доступной тарировки")
        }

        // Only the row that opened the panel takes the panel's choice.
        function test_onlyTheOpeningRowTakesTheChoice() {
            var E = OkiroEnums
            openPage()
            choose(sourceBox(E.OilTemp_index), "Аналоговый датчик")
            chooseInput(E.OilTemp_index, 9)
            waitPanel("adcInputSettingsPopUp", true)
            keyClick(Qt.Key_Escape)
            waitPanel("adcInputSettingsPopUp", false)
            choose(sourceBox(E.WaterTemp_index), "Аналоговый датчик")
            chooseInput(E.WaterTemp_index, 10)
            waitPanel("adcInputSettingsPopUp", true)
            var list = findChild(page, "listOfAnalogInputs")
            tryVerify(function () { return list.itemAtIndex(1) !== null })
            mouseClick(list.itemAtIndex(1))
            waitPanel("adcInputSettingsPopUp", false)
            compare(infoOf(E.WaterTemp_index), sensor(E.WaterTemp_index).analogGroupListNames[0])
            compare(infoOf(E.OilTemp_index), "Выберите тарировку ->")
        }
        function test_calibrationsByKindOfInput(data) {
            var id = OkiroEnums.WaterTemp_index
            var before = sensor(id).inputDataSource
            openPage()
            choose(sourceBox(id), "Аналоговый датчик")
            chooseInput(id, data.input)
            if (data.presets) {
                var popUp = waitPanel("adcInputSettingsPopUp", true)
                var model = findChild(page, "adcSensorsListModel")
                var titles = []
                for (var i = 0; i < model.count; ++i)
                    titles.push(model.get(i).title)
                // The default image's resistance table, then the group's presets.
                compare(titles, ["Пользовательский датчик #1 Бак"].concat(sensor(id).analogGroupListNames))
                compare(popUp.inputIndex, 7)
                compare(infoOf(id), "Выберите тарировку ->")
            } else {
                compare(panel("adcInputSettingsPopUp").isActive, false)
                compare(infoOf(id), "нет доступной тарировки, попробуйте другой тип входа или создайте тарировку "
                        + "в пользовательских датчиках.")
                verify(page.isHaveConflicts)
            }
            compare(sensor(id).inputDataSource, before)
        }

        function test_presetForAUserSensorRaisesOnlyItsFlag() {
            nameUserSensor(105, "Давление", OkiroEnums.Liquid_pressure_analog)
            DevSettings.dash.hasChanges = false
            openPage()
            choose(sourceBox(105), "Аналоговый датчик")
            chooseInput(105, 1)
            waitPanel("adcInputSettingsPopUp", true)
            var list = findChild(page, "listOfAnalogInputs")
            tryVerify(function () { return list.itemAtIndex(2) !== null })
            mouseClick(list.itemAtIndex(2))
            waitPanel("adcInputSettingsPopUp", false)
            var user = sensor(105)
            compare(user.inputDataSource, OkiroEnums.InputSourceAnalog)
            compare(user.analogTableID, 2)
            compare(user.inputSourceIndex, 1)
            verify(DevSettings.dash.customSensorsHasChanges)
            verify(!DevSettings.dash.sensorsHasChanges)
            compare(infoOf(105), user.analogGroupListNames[2])
        }

        // A user table's name in the calibration list shows as written.
        function test_calibrationTitlesShownAsWritten() {
            var table = DevSettings.dash.customAnalogSensors[4]
            table.sensorType = OkiroEnums.Table5V_CustomAnalogType
            table.name = "<b>Бак</b> &amp; 2"
            var id = OkiroEnums.OilPressure_index
            openPage()
            choose(sourceBox(id), "Аналоговый датчик")
            chooseInput(id, 2)
            waitPanel("adcInputSettingsPopUp", true)
            var list = findChild(page, "listOfAnalogInputs")
            tryVerify(function () { return list.itemAtIndex(0) !== null })
            var title = findChild(list.itemAtIndex(0), "calibrationTitle")
            verify(title !== null)
            compare(title.text, "Пользовательский датчик #5 <b>Бак</b> &amp; 2")
            compare(title.textFormat, Text.PlainText)
        }

        // Closing the panel without a choice leaves the row asking for one.
        function test_outsideClickAssignsNothing() {
            var id = OkiroEnums.WaterTemp_index
            var before = sensor(id).inputDataSource
            openPage()
            choose(sourceBox(id), "Аналоговый датчик")
            chooseInput(id, 7)
            var popUp = waitPanel("adcInputSettingsPopUp", true)
            compare(row(id).opacity, 1)
            tryCompare(row(OkiroEnums.OilTemp_index), "opacity", 0)
            mouseClick(page.backgroundItem, 10, page.backgroundItem.height / 2)
            waitPanel("adcInputSettingsPopUp", false)
            compare(sensor(id).inputDataSource, before)
            compare(infoOf(id), "Выберите тарировку ->")
            tryCompare(row(OkiroEnums.OilTemp_index), "opacity", 1)
        }

        // Rows the list makes while the panel is open (the list scrolled with
        // the wheel beside it) leave the panel's input alone: the preset goes
        // with the input the user chose.
        function test_rowsMadeWhileThePanelIsOpenKeepItsInput() {
            // Named user sensors join the list: more rows than the view makes
            // ahead of the first ones.
            for (var user = 0; user < DevSettings.dash.customSensors.length; ++user)
                nameUserSensor(100 + user, "Датчик " + (user + 1), OkiroEnums.Liquid_pressure_analog)
            var far = sensor(OkiroEnums.TransOilTemp_index)
            far.inputDataSource = OkiroEnums.InputSourceAnalog
            far.inputSourceIndex = 6
            openPage()
            var id = 100
            choose(sourceBox(id), "Аналоговый датчик")
            chooseInput(id, 2)
            var popUp = waitPanel("adcInputSettingsPopUp", true)
            var farIndex = listedIds().indexOf(OkiroEnums.TransOilTemp_index)
            verify(list().itemAtIndex(farIndex) === null, "the row is made before the panel opens")
            var shade = findChild(popUp, "outsideArea")
            for (var turn = 0; turn < 100 && list().itemAtIndex(farIndex) === null; ++turn) {
                mouseWheel(shade, shade.width / 2, shade.height / 2, 0, -120)
                wait(20)
            }
            verify(list().itemAtIndex(farIndex) !== null, "the list was not scrolled to the row")
            compare(findChild(list().itemAtIndex(farIndex), "channelInComboBox").currentIndex, 6)
            var calibrations = findChild(page, "listOfAnalogInputs")
            tryVerify(function () { return calibrations.itemAtIndex(1) !== null })
            mouseClick(calibrations.itemAtIndex(1))
            waitPanel("adcInputSettingsPopUp", false)
            compare(sensor(id).inputDataSource, OkiroEnums.InputSourceAnalog)
            compare(sensor(id).inputSourceIndex, 2)
            compare(far.inputSourceIndex, 6)
        }

        // A preset picked on the page, applied, exported and sent back lands in
        // the sensor's record of the image.
        function test_presetLandsInTheSensorsRecord() {
            device = harness.startDevice("dash", kernel)
            device.takeImageOf(kernel)
            tryCompare(kernel, "oKiroStatus", 1, 10000)
            var id = OkiroEnums.OilPressure_index
            openPage()
            choose(sourceBox(id), "Аналоговый датчик")
            chooseInput(id, 2)
            waitPanel("adcInputSettingsPopUp", true)
            var list = findChild(page, "listOfAnalogInputs")
            tryVerify(function () { return list.itemAtIndex(1) !== null })
            mouseClick(list.itemAtIndex(1))
            waitPanel("adcInputSettingsPopUp", false)
            device.clearReceived()
            mouseClick(findChild(page, "applyButtonRight"))
            tryVerify(function () { return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.AllSensorData) === 1 },
                      5000)
            verify(findChild(page, "applyButtonRight").visible === false)
            compare(stack().currentItem, page)

            var folder = harness.makeFolder("sensor sources")
            kernel.exportFile(folder + "/dash.okiro", OkiroEnums.Device_oKiro7, OkiroEnums.Settings_FileType)
            closeMessages()
            device.clearReceived()
            kernel.loadDataFromFile(folder + "/dash.okiro", OkiroEnums.Device_oKiro7, OkiroEnums.Settings_FileType)
            tryVerify(function () { return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.AllData) === 1 }, 5000)
            var record = new Uint8Array(device.image()).slice(2040 + id * 60, 2040 + (id + 1) * 60)
            compare(record[0], id)
            compare(record[28], 1)                              // table: the group's second preset
            compare(record[29], OkiroEnums.InputSourceAnalog)   // source
            compare(record[30], 2)                              // input
        }

        // ---- the pulse panel ----

        function test_coefficientTakenOnEveryKeystroke() {
            var id = OkiroEnums.EngineRpm_index
            openPage()
            choose(sourceBox(id), "Импульсный датчик")
            chooseInput(id, 0)
            compare(sensor(id).inputDataSource, OkiroEnums.InputSourceFrequency)
            mouseClick(findChild(row(id), "configBtn"))
            var popUp = waitPanel("freqInputSettingsPopUp", true)
            var field = findChild(popUp, "freqCoeffFloatField")
            compare(field.text, (DevSettings.dash.extra.inputCaptureCorrection[0] / 1000).toFixed(3))
            compare(findChild(popUp, "calibrateSpeedBtn").visible, false)
            DevSettings.dash.hasChanges = false
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            compare(field.text, "")
            keyClick(Qt.Key_1)
            compare(DevSettings.dash.extra.inputCaptureCorrection[0], 1000)
            verify(DevSettings.dash.extraSettingsHasChanges)
            keyClick(Qt.Key_2)
            compare(DevSettings.dash.extra.inputCaptureCorrection[0], 12000)
            compare(infoOf(id), "Коеффициент: 12.000")
        }

        // What a typed coefficient stores, in thousandths; an entry the
        // field does not accept stores nothing: the coefficient held before
        // the edit (2.5) stays, not the 100 the keys passed on their way.
        function test_coefficientEntries_data() {
            return [
                { tag: "1.5", keys: [Qt.Key_1, Qt.Key_Period, Qt.Key_5], stored: 1500 },
                { tag: "0", keys: [Qt.Key_0], stored: 0 },
                { tag: "1000", keys: [Qt.Key_1, Qt.Key_0, Qt.Key_0, Qt.Key_0], stored: 1000000 },
                { tag: "1001", keys: [Qt.Key_1, Qt.Key_0, Qt.Key_0, Qt.Key_1], stored: 2500 },
                { tag: "four decimals", keys: [Qt.Key_2, Qt.Key_Period, Qt.Key_1, Qt.Key_2, Qt.Key_3, Qt.Key_4],
                  stored: 2123 }
            ]
        }
        function test_coefficientEntries(data) {
            var id = OkiroEnums.Speed_index
            sensor(id).inputDataSource = OkiroEnums.InputSourceFrequency
            sensor(id).inputSourceIndex = 2
            var corrections = Array.from(DevSettings.dash.extra.inputCaptureCorrection)
            corrections[2] = 2500
            DevSettings.dash.extra.inputCaptureCorrection = corrections
            openPage()
            mouseClick(findChild(row(id), "configBtn"))
            var field = findChild(waitPanel("freqInputSettingsPopUp", true), "freqCoeffFloatField")
            compare(field.text, "2.500")
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            data.keys.forEach(function (key) { keyClick(key) })
            compare(DevSettings.dash.extra.inputCaptureCorrection[2], data.stored)
            compare(DevSettings.dash.extra.inputCaptureCorrection[1], 1000)
        }

        function test_speedCalibrationButton_data() {
            return [
                { tag: "desktop offline", mobile: false, online: false, text: "Калибровать" },
                { tag: "phone online", mobile: true, online: true, text: "Калибровать по GPS" }
            ]
        }
        function test_speedCalibrationButton(data) {
            if (data.online) {
                device = harness.startDevice("dash", kernel)
                device.takeImageOf(kernel)
                tryCompare(kernel, "oKiroStatus", 1, 10000)
            }
            oKiro.setUp(data.mobile ? 2340 : 1280, data.mobile ? 1080 : 800, data.mobile)
            tryVerify(function () { return oKiro.sizeApplied })
            var id = OkiroEnums.Speed_index
            var speed = sensor(id)
            speed.inputDataSource = OkiroEnums.InputSourceFrequency
            speed.inputSourceIndex = 3
            openPage()
            mouseClick(findChild(row(id), "configBtn"))
            var popUp = waitPanel("freqInputSettingsPopUp", true)
            var button = findChild(popUp, "calibrateSpeedBtn")
            verify(button.visible)
            compare(button.text, data.text)
            oKiro.openerCalls = []
            mouseClick(button)
            if (data.online) {
                compare(oKiro.callsOf("openDialog").length, 1)
                compare(oKiro.callsOf("openDialog")[0][0], "qrc:/OKIRO/qml/dialogs/SpeedGpsCalibrationDialog.qml")
                compare(oKiro.callsOf("openDialog")[0][1].portN, 3)
                var dialog = findChild(oKiro, "speedGpsCalibrationDialog")
                verify(dialog !== null)
                compare(dialog.portN, 3)
                // The stand-in, not the platform's location service.
                compare(findChild(dialog, "src").deliveries, 0)
                dialog.destroy()
            } else {
                compare(oKiro.callsOf("openDialog").length, 0)
                compare(oKiro.callsOf("infoDialog").length, 1)
                verify(oKiro.callsOf("infoDialog")[0][0].indexOf("нет подключения к oKiro") === 0)
            }
            compare(popUp.isActive, true)
        }

        // ---- where the configure button leads ----

        function test_gearRoutes() {
            var E = OkiroEnums
            sensor(E.Gear_index).inputDataSource = E.InputSourceCalculated
            sensor(E.EngineRpm_index).inputDataSource = E.InputSourceFrequency
            sensor(E.EngineRpm_index).inputSourceIndex = 0
            openPage()
            mouseClick(findChild(row(E.Gear_index), "configBtn"))
            compare(oKiro.callsOf("openDialog"), [["qrc:/OKIRO/qml/dialogs/GearSettingsDialog.qml",
                                                    { isFromAllSensorsConfigDialog: true }]])
            compare(page.customBackButtonFunction, false)
            closeOpenedDialogs()

            choose(sourceBox(E.Gear_index), "Цифровые входы")
            var lamps = DevSettings.dash.extra.lamps
            mouseClick(findChild(row(E.Gear_index), "configBtn"))
            tryCompare(stack(), "busy", false)
            var pushed = stack().currentItem
            compare(pushed.objectName, "signallingPage")
            busySpy.target = page
            checkSpy.target = page
            busySpy.clear()
            checkSpy.clear()
            wait(0)
            // A gear lamp now reads the engine speed's pulse input: the
            // engine speed's row lists it as taken and is refused.
            var E2 = OkiroEnums
            lamps[E2.Lamp_Gear_3].inChannelType = E2.ChannelType_oKiroInputsState
            lamps[E2.Lamp_Gear_3].inChannel = 0
            pushed.digitalInputsBusyStateChanged()
            compare(busySpy.count, 1)
            compare(checkSpy.count, 1)
            verify(inputBox(E2.EngineRpm_index).model.get(0).disabled)
            compare(inputBox(E2.EngineRpm_index).currentIndex, 0)
            compare(infoOf(E2.EngineRpm_index), inputBox(E2.EngineRpm_index).currentText
                    + " занят индикатором\nПередача: 3.")
            verify(page.isHaveConflicts)
            busySpy.target = null
            checkSpy.target = null
        }

        function closeOpenedDialogs() {
            for (var i = oKiro.children.length - 1; i >= 0; --i) {
                var child = oKiro.children[i]
                if (child.isFromAllSensorsConfigDialog !== undefined)
                    child.destroy()
            }
            wait(0)
        }

        // The user gauges page reports a new name: the list takes it in,
        // once the reports pause (a name comes key by key), the last one
        // included, or at once when the page is back on top.
        function test_userGaugesPageChangesRebuildTheList() {
            openPage()
            mouseClick(findChild(page, "extraButtonRight"))
            tryCompare(stack(), "busy", false)
            var pushed = stack().currentItem
            compare(pushed.objectName, "signallingPage")
            wait(0)
            nameUserSensor(110, "Новый", 0)
            verify(listedIds().indexOf(110) < 0)
            pushed.customHasChangesSignal(10)
            nameUserSensor(111, "Ещё", 0)
            pushed.customHasChangesSignal(11)
            tryVerify(function () { return listedIds().indexOf(111) >= 0 }, 5000)
            compare(listedIds().slice(0, 2), [110, 111])

            nameUserSensor(112, "Третий", 0)
            pushed.customHasChangesSignal(12)
            stack().pop(StackView.Immediate)
            compare(stack().currentItem, page)
            compare(listedIds().slice(0, 3), [110, 111, 112])
        }

        function test_newSettingsCloseThePanelAndRebuild() {
            var id = OkiroEnums.WaterTemp_index
            openPage()
            choose(sourceBox(id), "Аналоговый датчик")
            chooseInput(id, 8)
            waitPanel("adcInputSettingsPopUp", true)
            verify(page.customBackButtonFunction)
            nameUserSensor(101, "Из файла", 4)
            kernel.newConfigDownloadedFromOkiro()
            compare(page.customBackButtonFunction, false)
            waitPanel("adcInputSettingsPopUp", false)
            compare(listedIds()[0], 101)
            compare(sourceBox(id).currentText, "ECU " + page.ecuName)
        }

        // Stored indices past their lists read as no table and no filter.
        function test_storedIndicesOutOfRange() {
            var E = OkiroEnums
            var water = sensor(E.WaterTemp_index)
            water.inputDataSource = E.InputSourceAnalog
            water.inputSourceIndex = 8
            water.analogTableID = 200
            var oil = sensor(E.OilTemp_index)
            oil.inputDataSource = E.InputSourceCustomAnalog
            oil.inputSourceIndex = 7
            oil.analogTableID = 40
            var fuel = sensor(E.FuelPress_index)
            fuel.inputDataSource = E.InputSourceAnalog
            fuel.inputSourceIndex = 20
            fuel.analogTableID = 1
            DevSettings.dash.hasChanges = false
            openPage()
            compare(infoOf(E.WaterTemp_index), "Выберите тарировку ->")
            compare(findChild(row(E.WaterTemp_index), "infoLabel").color, Qt.color("red"))
            compare(infoOf(E.OilTemp_index), "Выберите тарировку ->")
            verify(!row(E.OilTemp_index).isCalibrationAvailable)
            // An input the board does not have selects none and writes nothing.
            compare(inputBox(E.FuelPress_index).currentIndex, -1)
            compare(fuel.inputSourceIndex, 20)
            compare(page.conflictsMap[E.FuelPress_index], false)
            compare(DevSettings.dash.hasChanges, false)
        }

        // What the row's information says while it waits for an input or a
        // filter, for a sensor stored on CAN without a filter, and for one on
        // a user table, whose name shows as written; none of it writes.
        function test_infoTexts_data() {
            var E = OkiroEnums
            return [
                { tag: "an analog input asked for", id: E.OilPressure_index, choose: "Аналоговый датчик",
                  filters: 0, text: "<- Выберите нужный вход", red: true },
                { tag: "a CAN filter asked for", id: E.OilTemp_index, choose: "CAN", filters: 2,
                  text: "<- Выберите нужный CAN фильтр", red: true },
                { tag: "stored on CAN without a filter", id: E.OilTemp_index, stored: E.InputSourceCustomCan,
                  filters: 0, text: "ошибка, настройте CAN фильтры", red: false },
                { tag: "a user table's name as written", id: E.OilTemp_index, stored: E.InputSourceCustomAnalog,
                  table: "<b>Бак</b> &amp; 2", filters: 0, text: "Пользовательский датчик #5 <b>Бак</b> &amp; 2",
                  red: false }
            ]
        }
        function test_infoTexts(data) {
            var E = OkiroEnums
            var watched = sensor(data.id)
            var filters = DevSettings.dash.extra.customCan.canInMessages
            for (var f = 0; f < data.filters; ++f) {
                filters[f].canId = 0x100 + f
                filters[f].isMessageEnabled = true
            }
            if (data.table !== undefined) {
                var table = DevSettings.dash.customAnalogSensors[4]
                table.sensorType = E.Table5V_CustomAnalogType
                table.name = data.table
                watched.analogTableID = 4
                watched.inputSourceIndex = 2
            }
            if (data.stored !== undefined)
                watched.inputDataSource = data.stored
            var before = { source: watched.inputDataSource, input: watched.inputSourceIndex }
            DevSettings.dash.hasChanges = false
            openPage()
            if (data.choose)
                choose(sourceBox(data.id), data.choose)
            var label = findChild(row(data.id), "infoLabel")
            verify(label.visible)
            compare(label.text, data.text)
            compare(label.textFormat, Text.PlainText)
            compare(label.color, Qt.color(data.red ? "red" : "#333"))
            compare({ source: watched.inputDataSource, input: watched.inputSourceIndex }, before)
            compare(DevSettings.dash.hasChanges, false)
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false, name: "sensor-sources-calibration" },
                { tag: "phone", width: 2340, height: 1080, mobile: true, name: "sensor-sources-calibration-phone" }
            ]
        }
        function test_pictures(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryVerify(function () { return oKiro.sizeApplied })
            nameUserSensor(100, "Давление КПП", OkiroEnums.Liquid_pressure_analog)
            var rpm = sensor(OkiroEnums.EngineRpm_index)
            rpm.inputDataSource = OkiroEnums.InputSourceFrequency
            rpm.inputSourceIndex = 0
            var filter = DevSettings.dash.extra.customCan.canInMessages[0]
            filter.canId = 0x360
            filter.isMessageEnabled = true
            var boost = sensor(OkiroEnums.BoostPressure_index)
            boost.inputDataSource = OkiroEnums.InputSourceCustomCan
            boost.inputSourceIndex = 0
            var slot = canSlot(OkiroEnums.BoostPressure_index)
            slot.isSize16Bit = true
            slot.dataByteIndex = 4
            slot.isSetupByMask = true
            slot.dataMask = 0x0FFF
            openPage()
            tryCompare(row(OkiroEnums.BoostPressure_index), "height", row(OkiroEnums.BoostPressure_index).fullHeight)
            list().positionViewAtBeginning()
            oKiro.saveGrab(testCase, data.name.replace("-calibration", "-list"))
            var id = OkiroEnums.WaterTemp_index
            choose(sourceBox(id), "Аналоговый датчик")
            chooseInput(id, 7)
            waitPanel("adcInputSettingsPopUp", true)
            tryCompare(row(OkiroEnums.OilTemp_index), "opacity", 0)
            oKiro.saveGrab(testCase, data.name)
            keyClick(Qt.Key_Escape)
            waitPanel("adcInputSettingsPopUp", false)
            mouseClick(findChild(row(OkiroEnums.EngineRpm_index), "configBtn"))
            waitPanel("freqInputSettingsPopUp", true)
            tryCompare(row(OkiroEnums.Speed_index), "opacity", 0)
            oKiro.saveGrab(testCase, data.name.replace("-calibration", "-pulse"))
            keyClick(Qt.Key_Escape)
            waitPanel("freqInputSettingsPopUp", false)
            mouseClick(findChild(row(OkiroEnums.BoostPressure_index), "configBtn"))
            waitPanel("customCanPopup", true)
            oKiro.saveGrab(testCase, data.name.replace("-calibration", "-can"))
        }
    }
}
