import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The lamp page on the program's settings stack, with the real kernel and
// model: its rows and kinds of source, the input lists of each kind, what a
// choice or a switch writes and flags, the busy marks of the dash's inputs
// after each announcement, the refusal of a taken input, and pictures.
HarnessWindow {
    id: oKiro

    InputPagesCase {
        id: testCase
        name: "LampInputs"
        when: windowShown

        readonly property var threeKinds: ["Нет", "Цифровые входы oKiro", "CAN цифровые входы oKiro"]

        function openLamps() {
            return open("lampsConfigDialog")
        }

        // Control `name` of the row of lamp `lampIndex`.
        function part(lampIndex, name) {
            return control(lampRowIndex(lampIndex), name)
        }

        function flagged() {
            return DevSettings.dash.extraSettingsHasChanges
        }

        // ---- the rows ----

        function test_rowsFollowTheCatalogue() {
            openLamps()
            compare(page.dialogTitle.text, "Настройка лампочек")
            compare(page.headerIcon, "qrc:/OKIRO/images/icons/settings/button_white.svg")
            var catalogue = kernel.lampsInfo
            var view = driver.list()
            compare(view.count, 43)
            var shown = []
            for (var i = 0; i < view.count; ++i) {
                compare(row(i).lampName, catalogue[i].lampName)
                shown.push(row(i).currentLampIndex)
            }
            compare(shown, catalogue.map(function (entry) { return entry.lampIndex }))
            verify(shown.indexOf(OkiroEnums.Lamp_4WdOn) < shown.indexOf(OkiroEnums.Lamp_RearDiffOn))
            compare(shown.indexOf(OkiroEnums.Lamp_Nitro), -1)
            compare(findChild(row(0), "iconImage").source, Qt.resolvedUrl("qrc:/OKIRO/images/icons/abs.svg"))
        }

        // The ZOR12 outputs are a kind once a lamp uses one when the rows
        // are built, at the opening or at new settings, and stay a kind
        // after that lamp is set to "Нет".
        function test_zor12Kind_data() {
            return [
                { tag: "stored at the opening", atOpening: true },
                { tag: "arriving with new settings", atOpening: false }
            ]
        }
        function test_zor12Kind(data) {
            var E = OkiroEnums
            var zor12 = { inChannelType: E.ChannelType_PdmOutputState, inChannel: 6 }
            if (data.atOpening)
                store(lamp(E.Lamp_Gear_8), zor12)
            openLamps()
            var kinds = part(E.Lamp_ABS, "channelTypeCombo").model
            if (!data.atOpening) {
                compare(texts(part(E.Lamp_ABS, "channelTypeCombo")), threeKinds)
                store(lamp(E.Lamp_Gear_8), zor12)
                kernel.newConfigDownloadedFromOkiro()
                driver.waitRows()
            }
            var four = threeKinds.concat(["Состояние выходов ZOR12"])
            compare(texts(part(E.Lamp_ABS, "channelTypeCombo")), four)
            compare(kinds.get(3).channelTypeIndex, E.ChannelType_PdmOutputState)
            compare(part(E.Lamp_Gear_8, "channelTypeCombo").currentText, "Состояние выходов ZOR12")
            compare(part(E.Lamp_Gear_8, "channelInCombo").currentIndex, 6)

            choose(part(E.Lamp_Gear_8, "channelTypeCombo"), "Нет")
            compare(lamp(E.Lamp_Gear_8).inChannelType, E.ChannelType_DisabledFunction)
            kernel.newConfigDownloadedFromOkiro()
            driver.waitRows()
            compare(texts(part(E.Lamp_ABS, "channelTypeCombo")), four)
        }

        // Each kind lists its inputs, the first shown and marked until one
        // is picked; nothing is written meanwhile.
        function test_inputLists_data() {
            var dashInputs = [0, 3, 4, 5, 6, 7, 8, 9]
            return [
                { tag: "dash inputs", kind: "Цифровые входы oKiro", count: 8,
                  entries: function () { return dashInputs.map(inputEntry) } },
                { tag: "CAN inputs", kind: "CAN цифровые входы oKiro", count: 32,
                  entries: function () {
                      var names = []
                      for (var i = 1; i <= 32; ++i)
                          names.push("#" + i + (i === 5 ? " Тормоз <b>1</b>" : " без имени"))
                      return names
                  } },
                { tag: "ZOR12 outputs", kind: "Состояние выходов ZOR12", count: 30,
                  entries: function () {
                      var names = []
                      for (var n = 1; n <= 30; ++n)
                          names.push("Выход #" + n + " " + DevSettings.pdm.outputs[n - 1].outputName)
                      return names
                  } }
            ]
        }
        function test_inputLists(data) {
            var E = OkiroEnums
            DevSettings.dash.extra.customCan.canDigitalInputs[4].inputName = "Тормоз <b>1</b>"
            DevSettings.pdm.outputs[0].outputName = "Насос"
            DevSettings.pdm.outputs[6].outputName = ""
            store(lamp(E.Lamp_Gear_8), { inChannelType: E.ChannelType_PdmOutputState, inChannel: 2 })
            openLamps()
            var box = part(E.Lamp_ABS, "channelInCombo")
            verify(!box.visible)
            choose(part(E.Lamp_ABS, "channelTypeCombo"), data.kind)
            verify(box.visible)
            compare(texts(box).length, data.count)
            compare(texts(box), data.entries())
            compare(box.currentIndex, 0)
            verify(box.focusHighlight)
            verify(row(lampRowIndex(E.Lamp_ABS)).hasUnselectedCombo)
            compare(fieldsOf(lamp(E.Lamp_ABS)), { inChannelType: 0, inChannel: 0, isInverse: false, isPullUp: false })
            verify(!flagged())
            if (data.kind === "Состояние выходов ZOR12") {
                compare(texts(box)[0], "Выход #1 Насос")
                compare(texts(box)[6], "Выход #7 ")
            }
        }

        // ---- writes ----

        // "Нет" clears the record and flags it, even a clear one, and
        // announces: the input is free again in the other rows.
        function test_noneClearsAndFlags_data() {
            return [
                { tag: "a clear record", stored: { inChannelType: 0, inChannel: 0, isInverse: false, isPullUp: false } },
                { tag: "a dash input, inverted, pulled up",
                  stored: { inChannelType: 12, inChannel: 5, isInverse: true, isPullUp: true } },
                { tag: "a CAN input", stored: { inChannelType: 29, inChannel: 7, isInverse: true, isPullUp: false } }
            ]
        }
        function test_noneClearsAndFlags(data) {
            var E = OkiroEnums
            store(lamp(E.Lamp_CheckEngine), data.stored)
            onInput(lamp(E.Lamp_ABS), 9)
            openLamps()
            compare(part(E.Lamp_ABS, "channelInCombo").model.get(3).disabled, data.stored.inChannel === 5
                    && data.stored.inChannelType === 12)
            choose(part(E.Lamp_CheckEngine, "channelTypeCombo"), "Нет")
            compare(fieldsOf(lamp(E.Lamp_CheckEngine)), { inChannelType: 0, inChannel: 0, isInverse: false, isPullUp: false })
            verify(flagged())
            verify(DevSettings.dash.hasChanges)
            compare(announcements.count, 1)
            verify(!part(E.Lamp_CheckEngine, "invertCheckbox").checked)
            verify(!part(E.Lamp_CheckEngine, "pullUpCheckbox").checked)
            verify(!part(E.Lamp_CheckEngine, "channelInCombo").visible)
            compare(part(E.Lamp_ABS, "channelInCombo").model.get(3).disabled, false)
        }

        // The switches write and flag their field, announce nothing, and
        // wait while the input list is marked.
        function test_switches_data() {
            return [
                { tag: "inverted", name: "invertCheckbox", field: "isInverse", other: "isPullUp" },
                { tag: "pull-up", name: "pullUpCheckbox", field: "isPullUp", other: "isInverse" }
            ]
        }
        function test_switches(data) {
            var E = OkiroEnums
            onInput(lamp(E.Lamp_LeftTurn), 5)
            openLamps()
            var box = part(E.Lamp_LeftTurn, data.name)
            verify(box.enabled)
            mouseClick(box)
            compare(lamp(E.Lamp_LeftTurn)[data.field], true)
            compare(lamp(E.Lamp_LeftTurn)[data.other], false)
            verify(flagged())
            compare(announcements.count, 0)

            choose(part(E.Lamp_LeftTurn, "channelTypeCombo"), "CAN цифровые входы oKiro")
            verify(!part(E.Lamp_LeftTurn, "invertCheckbox").enabled)
            verify(!part(E.Lamp_LeftTurn, "pullUpCheckbox").enabled)
            choose(part(E.Lamp_LeftTurn, "channelInCombo"), "#2 без имени")
            verify(part(E.Lamp_LeftTurn, "invertCheckbox").enabled)
            verify(!part(E.Lamp_LeftTurn, "pullUpCheckbox").enabled)
        }

        // A new kind is written with its input only; a kind other than the
        // dash inputs then clears the pull-up and keeps the inversion.
        function test_otherKindClearsThePullUpOnly_data() {
            return [
                { tag: "CAN input", kind: "CAN цифровые входы oKiro", entry: "#3 без имени", type: 29, channel: 2 },
                { tag: "ZOR12 output", kind: "Состояние выходов ZOR12", entry: "Выход #4 Фары", type: 3, channel: 3 }
            ]
        }
        function test_otherKindClearsThePullUpOnly(data) {
            var E = OkiroEnums
            DevSettings.pdm.outputs[3].outputName = "Фары"
            store(lamp(E.Lamp_Gear_8), { inChannelType: E.ChannelType_PdmOutputState, inChannel: 0 })
            var stored = { inChannelType: 12, inChannel: 5, isInverse: true, isPullUp: true }
            store(lamp(E.Lamp_HighBeam_Lights), stored)
            openLamps()
            choose(part(E.Lamp_HighBeam_Lights, "channelTypeCombo"), data.kind)
            compare(fieldsOf(lamp(E.Lamp_HighBeam_Lights)), stored)
            verify(!flagged())
            compare(announcements.count, 0)
            verify(page.checkProblems())

            choose(part(E.Lamp_HighBeam_Lights, "channelInCombo"), data.entry)
            compare(fieldsOf(lamp(E.Lamp_HighBeam_Lights)),
                    { inChannelType: data.type, inChannel: data.channel, isInverse: true, isPullUp: false })
            verify(flagged())
            compare(announcements.count, 1)
            verify(!part(E.Lamp_HighBeam_Lights, "channelInCombo").focusHighlight)
            verify(part(E.Lamp_HighBeam_Lights, "invertCheckbox").checked)
            verify(!part(E.Lamp_HighBeam_Lights, "pullUpCheckbox").checked)
            verify(!page.checkProblems())
        }

        // ---- busy marks ----

        // A stored input that an action holds too opens unmarked, greyed in
        // its own list; the first announcement of any row marks it.
        function test_storedTakenInputMarkedAtTheFirstAnnouncement() {
            var E = OkiroEnums
            onInput(lamp(E.Lamp_CheckEngine), 3)
            onInput(action(E.ResetPeaks_Action), 3)
            store(lamp(E.Lamp_ABS), { inChannelType: E.ChannelType_oKiroCanbusDigitalInput, inChannel: 1 })
            openLamps()
            var box = part(E.Lamp_CheckEngine, "channelInCombo")
            compare(box.currentText, inputEntry(3) + " — занят действием: Сброс пиков")
            compare(box.model.get(box.currentIndex).disabled, true)
            verify(!box.focusHighlight)
            verify(!page.checkProblems())

            choose(part(E.Lamp_ABS, "channelInCombo"), "#4 без имени")
            compare(announcements.count, 1)
            verify(box.focusHighlight)
            compare(box.currentText, inputEntry(3) + " — занят действием: Сброс пиков")
            verify(!part(E.Lamp_CheckEngine, "invertCheckbox").enabled)
            verify(page.checkProblems())
        }

        // A greyed entry cannot be picked: the list stays open and nothing
        // changes.
        function test_greyedEntryRefusesTheClick() {
            var E = OkiroEnums
            onInput(lamp(E.Lamp_HighBeam_Lights), 4)
            openLamps()
            var box = part(E.Lamp_ABS, "channelInCombo")
            choose(part(E.Lamp_ABS, "channelTypeCombo"), "Цифровые входы oKiro")
            compare(texts(box)[2], inputEntry(4) + " — занят индикатором: Дальний свет")
            clickEntry(box, 2)
            verify(box.popup.visible)
            compare(box.currentIndex, 0)
            box.popup.close()
            tryCompare(box.popup, "visible", false)
            compare(lamp(E.Lamp_ABS).inChannelType, E.ChannelType_DisabledFunction)
            verify(!flagged())
        }

        // An input taken since the list was made is refused with the titled
        // message; the record stays and the list stays marked until a free
        // input is picked. The owner's name is shown as it is written.
        function test_takenInputRefused_data() {
            return [
                { tag: "a standard sensor", sensorId: OkiroEnums.EngineRpm_index },
                { tag: "a custom sensor", sensorId: 104, name: "<i>Турбина</i>" }
            ]
        }
        function test_takenInputRefused(data) {
            var E = OkiroEnums
            openLamps()
            choose(part(E.Lamp_ABS, "channelTypeCombo"), "Цифровые входы oKiro")
            var sensor = data.sensorId >= 100 ? DevSettings.dash.customSensors[data.sensorId - 100]
                                              : DevSettings.dash.sensors[data.sensorId]
            if (data.name)
                sensor.customShortName = data.name
            onFrequencyInput(sensor, 0)
            var box = part(E.Lamp_ABS, "channelInCombo")
            choose(box, inputEntry(0))
            compare(oKiro.callsOf("createDialog").length, 1)
            compare(popUp().dialogTitle, "Внимание")
            compare(popUp().dialogText, "Данный вход занят: " + sensor.sensorName + "\n\nизменения не будут сохранены")
            compare(popUp().acceptBtnText, "Ок")
            compare(popUp().isCancelBtnVisible, false)
            answerPopUp(true)
            compare(fieldsOf(lamp(E.Lamp_ABS)), { inChannelType: 0, inChannel: 0, isInverse: false, isPullUp: false })
            verify(!flagged())
            compare(announcements.count, 0)
            verify(box.focusHighlight)
            verify(page.checkProblems())

            choose(box, inputEntry(3))
            compare(fieldsOf(lamp(E.Lamp_ABS)), { inChannelType: 12, inChannel: 3, isInverse: false, isPullUp: false })
            verify(!box.focusHighlight)
            compare(announcements.count, 1)
        }

        // New settings rebuild every row from its record: a marked row comes
        // back unmarked, showing what is stored.
        function test_newSettingsDropTheMarks() {
            var E = OkiroEnums
            openLamps()
            choose(part(E.Lamp_ABS, "channelTypeCombo"), "Цифровые входы oKiro")
            verify(page.checkProblems())
            var before = row(0)
            store(lamp(E.Lamp_ABS), { inChannelType: E.ChannelType_oKiroCanbusDigitalInput, inChannel: 5 })
            kernel.newConfigDownloadedFromOkiro()
            tryVerify(function () { return row(0) !== before && isSetUp(row(0)) })
            driver.waitRows()
            compare(part(E.Lamp_ABS, "channelTypeCombo").currentText, "CAN цифровые входы oKiro")
            compare(part(E.Lamp_ABS, "channelInCombo").currentText, "#6 без имени")
            verify(!part(E.Lamp_ABS, "channelInCombo").focusHighlight)
            verify(!page.checkProblems())
            verify(!flagged())
        }

        // Every lamp on a dash input, each input shared by several lamps:
        // an announcement re-lists all 43 rows and marks each. The time it
        // takes is printed.
        function test_oneAnnouncementOverEveryRow() {
            var inputs = [0, 3, 4, 5, 6, 7, 8, 9]
            var catalogue = kernel.lampsInfo
            for (var i = 0; i < catalogue.length; ++i)
                onInput(lamp(catalogue[i].lampIndex), inputs[i % inputs.length])
            openLamps()
            for (var r = 0; r < catalogue.length; ++r)
                verify(!control(r, "channelInCombo").focusHighlight, "row " + r + " opens unmarked")
            var times = []
            for (var n = 0; n < 5; ++n) {
                var started = Date.now()
                page.notifyDigitalInputsBusyStateChanged()
                times.push(Date.now() - started)
            }
            times.sort(function (a, b) { return a - b })
            console.log("an announcement over 43 rows on the dash's inputs, fastest and median of 5: "
                        + times[0] + " ms, " + times[2] + " ms")
            for (var k = 0; k < catalogue.length; ++k) {
                var box = control(k, "channelInCombo")
                verify(box.focusHighlight, "row " + k + " marked")
                compare(box.model.get(box.currentIndex).channelIndex, inputs[k % inputs.length])
                for (var e = 0; e < box.model.count; ++e)
                    verify(box.model.get(e).disabled, "row " + k + " entry " + e)
            }
        }

        // ---- pictures ----

        // A marked row, and the open list of another row with a greyed entry.
        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false },
                { tag: "small", width: 672, height: 420, mobile: false },
                { tag: "phone", width: 2340, height: 1080, mobile: true }
            ]
        }
        function test_pictures(data) {
            var E = OkiroEnums
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            onInput(lamp(E.Lamp_ABS), 3)
            onInput(action(E.ResetPeaks_Action), 3)
            store(lamp(E.Lamp_RightTurn), { inChannelType: 29, inChannel: 5, isInverse: true })
            openLamps()
            choose(part(E.Lamp_RightTurn, "channelTypeCombo"), "Цифровые входы oKiro")
            driver.list().positionViewAtBeginning()
            var marked = row(lampRowIndex(E.Lamp_RightTurn))
            verify(findChild(marked, "channelInCombo").focusHighlight)
            var panel = findChild(marked, "panel")
            var switches = findChild(marked, "pullUpCheckbox")
            verify(switches.mapToItem(panel, switches.width, 0).x <= panel.width, "the switches fit")
            tryCompare(findChild(marked, "invertCheckbox"), "opacity", 0.5)
            oKiro.saveGrab(testCase, "lamp-inputs-" + data.tag)
            var box = part(E.Lamp_LeftTurn, "channelInCombo")
            choose(part(E.Lamp_LeftTurn, "channelTypeCombo"), "Цифровые входы oKiro")
            mouseClick(box)
            tryCompare(box.popup, "opened", true)
            tryVerify(function () { return box.popup.contentItem.itemAtIndex(1) !== null })
            oKiro.saveGrab(testCase, "lamp-inputs-list-" + data.tag)
            box.popup.close()
            tryCompare(box.popup, "visible", false)
        }
    }
}
