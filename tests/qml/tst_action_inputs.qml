import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The button actions page on the program's settings stack, with the real
// kernel and model: the five actions and the kinds of trigger with the
// keypads' captions, the lists of each kind, what a choice or a switch
// writes (a field only when it changes), the refusal of a taken input and
// pictures.
HarnessWindow {
    id: oKiro

    InputPagesCase {
        id: testCase
        name: "ActionInputs"
        when: windowShown

        function openActions() {
            return open("actionsConfigDialog")
        }

        function flagged() {
            return DevSettings.dash.extraSettingsHasChanges
        }

        function keypad(k) {
            return DevSettings.dash.extra.keypads[k]
        }

        // ---- the rows ----

        // Five rows, and the kinds with the keypads' captions, which a
        // rebuild on new settings reads again.
        function test_rowsAndKinds() {
            var E = OkiroEnums
            store(keypad(0), { keypadType: E.Device_Keypad7, keypadConfigBits: 1 })
            store(keypad(1), { keypadType: E.Device_EcumasterKeypad12, keypadConfigBits: 0 })
            openActions()
            compare(page.dialogTitle.text, "Настройка действий")
            compare(page.headerIcon, "")
            var names = ["Кнопка 3 в 1, листать, сбрасывать варнинги и пики", "Сброс предупреждений", "Сброс пиков",
                         "Следующий экран", "Предыдущий экран"]
            compare(driver.list().count, 5)
            for (var i = 0; i < 5; ++i) {
                compare(findChild(row(i), "nameLabel").text, names[i])
                compare(findChild(row(i), "numberLabel").text, String(i + 1))
            }
            var kinds = ["Нет", "Цифровые входы oKiro", "CAN цифровые входы oKiro", "Кейпад 1 -> oKiro 1x7", "Кейпад 2 -> нет"]
            compare(texts(control(0, "channelTypeCombo")), kinds)

            keypad(1).keypadConfigBits = 4
            kernel.newConfigDownloadedFromOkiro()
            tryVerify(function () { return isSetUp(driver.row(4)) && texts(control(4, "channelTypeCombo"))[4] !== kinds[4] })
            compare(texts(control(4, "channelTypeCombo"))[4], "Кейпад 2 -> Blink Marine 12 (Link, Ecumaster...)")
        }

        // New settings in quick succession: each rebuild replaces the rows
        // before the ones it replaced have set themselves up; the last rows
        // show the records.
        function test_rebuildsInQuickSuccession() {
            openActions()
            store(action(2), { inChannelType: 12, inChannel: 3, isInverse: true })
            kernel.newConfigDownloadedFromOkiro()
            kernel.newConfigDownloadedFromOkiro()
            driver.waitRows()
            tryVerify(function () { return isSetUp(driver.row(2)) })
            compare(control(2, "channelInCombo").currentText, inputEntry(3))
            verify(control(2, "invertCheckbox").checked)
            verify(!flagged())
        }

        // ---- lists and writes ----

        // "Сброс пиков" takes input #4: the other rows list it greyed with
        // the action's name; its own row does not.
        function test_inputTakenByAnAction() {
            var E = OkiroEnums
            openActions()
            choose(control(E.ResetPeaks_Action, "channelTypeCombo"), "Цифровые входы oKiro")
            choose(control(E.ResetPeaks_Action, "channelInCombo"), inputEntry(3))
            compare(fieldsOf(action(E.ResetPeaks_Action)), { inChannelType: 12, inChannel: 3, isInverse: false, isPullUp: false })
            compare(announcements.count, 1)
            var own = control(E.ResetPeaks_Action, "channelInCombo")
            compare(own.currentText, inputEntry(3))
            compare(own.model.get(1).disabled, false)

            choose(control(E.ResetWarnings_Action, "channelTypeCombo"), "Цифровые входы oKiro")
            var box = control(E.ResetWarnings_Action, "channelInCombo")
            compare(texts(box), [inputEntry(0), inputEntry(3) + " — занят действием: Сброс пиков", inputEntry(4),
                                 inputEntry(5), inputEntry(6), inputEntry(7), inputEntry(8), inputEntry(9)])
            compare(box.model.get(1).disabled, true)
            compare(box.model.get(0).disabled, false)
        }

        // Leaving the dash inputs clears both switches at once, flagged; the
        // kind and the input stay stored until an input of the new kind is
        // picked, and the row is marked meanwhile.
        function test_dashInputToCan() {
            var E = OkiroEnums
            store(action(0), { inChannelType: 12, inChannel: 5, isInverse: true, isPullUp: true })
            openActions()
            verify(control(0, "switchColumn").visible)
            verify(control(0, "invertCheckbox").checked)
            choose(control(0, "channelTypeCombo"), "CAN цифровые входы oKiro")
            compare(fieldsOf(action(0)), { inChannelType: 12, inChannel: 5, isInverse: false, isPullUp: false })
            verify(flagged())
            compare(announcements.count, 0)
            var box = control(0, "channelInCombo")
            verify(box.focusHighlight)
            compare(box.currentText, "#1 без имени")
            verify(!control(0, "switchColumn").visible)
            verify(page.checkProblems())

            choose(box, "#5 без имени")
            compare(fieldsOf(action(0)), { inChannelType: 29, inChannel: 4, isInverse: false, isPullUp: false })
            verify(!box.focusHighlight)
            compare(announcements.count, 1)
            verify(!page.checkProblems())
        }

        // A keypad's buttons follow its model; each carries its name.
        function test_keypadButtons_data() {
            var E = OkiroEnums
            return [
                { tag: "1x7", keypad: 0, type: E.Device_Keypad7, count: 7 },
                { tag: "2x4", keypad: 1, type: E.Device_Keypad8, count: 8 },
                { tag: "up to 8", keypad: 0, type: E.Device_EcumasterKeypadUpTo8, count: 8 },
                { tag: "10", keypad: 1, type: E.Device_EcumasterKeypad10, count: 10 },
                { tag: "12", keypad: 0, type: E.Device_EcumasterKeypad12, count: 12 },
                { tag: "another model", keypad: 1, type: E.Device_GrayHill_CanOpen_Keypad, count: 16 }
            ]
        }
        function test_keypadButtons(data) {
            var names = []
            for (var i = 0; i < 16; ++i)
                names.push(i === 0 ? "Старт <b>!</b>" : "")
            store(keypad(data.keypad), { keypadType: data.type, keypadConfigBits: 1, buttonsNames: names })
            openActions()
            var kind = texts(control(3, "channelTypeCombo"))[3 + data.keypad]
            choose(control(3, "channelTypeCombo"), kind)
            var box = control(3, "channelInCombo")
            var expected = ["Кнопка #1 Старт <b>!</b>"]
            for (var n = 2; n <= data.count; ++n)
                expected.push("Кнопка #" + n + " ")
            compare(texts(box), expected)
            choose(box, "Кнопка #2 ")
            compare(fieldsOf(action(3)), { inChannelType: data.keypad === 0 ? OkiroEnums.ChannelType_Keypad1
                                                                             : OkiroEnums.ChannelType_Keypad2,
                                           inChannel: 1, isInverse: false, isPullUp: false })
            verify(!control(3, "switchColumn").visible)
        }

        // Each field is written and flagged only when it changes: picking
        // what is stored flags nothing, yet clears the mark and announces.
        function test_equalPickRaisesNoFlag_data() {
            return [
                { tag: "the stored dash input", stored: { inChannelType: 12, inChannel: 4 }, kind: "Цифровые входы oKiro",
                  detour: "CAN цифровые входы oKiro", entry: 2 },
                { tag: "the stored CAN input", stored: { inChannelType: 29, inChannel: 6 }, kind: "CAN цифровые входы oKiro",
                  detour: "Цифровые входы oKiro", entry: 6 },
                { tag: "Нет on a clear record", stored: { inChannelType: 0, inChannel: 0 }, kind: "Нет" }
            ]
        }
        function test_equalPickRaisesNoFlag(data) {
            store(action(1), data.stored)
            openActions()
            if (data.detour)
                choose(control(1, "channelTypeCombo"), data.detour)
            choose(control(1, "channelTypeCombo"), data.kind)
            if (data.entry !== undefined) {
                var box = control(1, "channelInCombo")
                verify(box.focusHighlight)
                choose(box, texts(box)[data.entry])
                verify(!box.focusHighlight)
            }
            verify(!flagged())
            verify(!DevSettings.dash.hasChanges)
            compare(announcements.count, 1)
            compare(action(1).inChannelType, data.stored.inChannelType)
            compare(action(1).inChannel, data.stored.inChannel)
        }

        // "Нет" clears the record with the mark and frees the input in the
        // other rows.
        function test_noneClearsTheAssignment() {
            store(action(4), { inChannelType: 12, inChannel: 6, isInverse: true, isPullUp: true })
            store(action(0), { inChannelType: 12, inChannel: 0 })
            openActions()
            compare(control(0, "channelInCombo").model.get(4).disabled, true)
            choose(control(4, "channelTypeCombo"), "CAN цифровые входы oKiro")
            choose(control(4, "channelTypeCombo"), "Нет")
            compare(fieldsOf(action(4)), { inChannelType: 0, inChannel: 0, isInverse: false, isPullUp: false })
            verify(flagged())
            verify(!control(4, "channelInCombo").visible)
            verify(!control(4, "channelInCombo").focusHighlight)
            compare(announcements.count, 1)
            compare(control(0, "channelInCombo").model.get(4).disabled, false)
            verify(!page.checkProblems())
        }

        // Twice "Инвертированный": the record as it was, the flag raised,
        // nothing announced.
        function test_invertTwice() {
            store(action(2), { inChannelType: 12, inChannel: 7 })
            openActions()
            var box = control(2, "invertCheckbox")
            mouseClick(box)
            compare(action(2).isInverse, true)
            mouseClick(box)
            compare(action(2).isInverse, false)
            verify(flagged())
            compare(announcements.count, 0)
            mouseClick(control(2, "pullUpCheckbox"))
            compare(action(2).isPullUp, true)
        }

        // A stored input the list does not offer shows the first entry,
        // unmarked; a kind the page does not offer shows "Нет". Nothing is
        // written either way.
        function test_storedChoiceNotOffered_data() {
            var E = OkiroEnums
            return [
                { tag: "dash input #2", stored: { inChannelType: 12, inChannel: 1 }, kind: "Цифровые входы oKiro",
                  shown: function () { return inputEntry(0) } },
                { tag: "past the dash inputs", stored: { inChannelType: 12, inChannel: 40 }, kind: "Цифровые входы oKiro",
                  shown: function () { return inputEntry(0) } },
                { tag: "the twelfth button of a 1x7", stored: { inChannelType: E.ChannelType_Keypad1, inChannel: 11 },
                  kind: "Кейпад 1 -> oKiro 1x7", shown: function () { return "Кнопка #1 " } },
                { tag: "a ZOR12 output", stored: { inChannelType: E.ChannelType_PdmOutputState, inChannel: 2 },
                  kind: "Нет" }
            ]
        }
        function test_storedChoiceNotOffered(data) {
            store(keypad(0), { keypadType: OkiroEnums.Device_Keypad7, keypadConfigBits: 1 })
            store(action(2), data.stored)
            openActions()
            compare(control(2, "channelTypeCombo").currentText, data.kind)
            var box = control(2, "channelInCombo")
            compare(box.visible, data.shown !== undefined)
            if (data.shown)
                compare(box.currentText, data.shown())
            verify(!box.focusHighlight)
            compare(action(2).inChannelType, data.stored.inChannelType)
            compare(action(2).inChannel, data.stored.inChannel)
            verify(!flagged())
        }

        // An input taken since the list was made is refused with this page's
        // message; nothing is written and the mark stays.
        function test_takenInputRefused() {
            openActions()
            choose(control(0, "channelTypeCombo"), "Цифровые входы oKiro")
            onInput(lamp(OkiroEnums.Lamp_HighBeam_Lights), 0)
            var box = control(0, "channelInCombo")
            choose(box, inputEntry(0))
            compare(oKiro.callsOf("createDialog").length, 1)
            compare(popUp().dialogTitle, "Внимание")
            compare(popUp().dialogText, "Данный вход занят: Дальний свет\n\nИзменения не будут сохранены")
            compare(popUp().isCancelBtnVisible, false)
            answerPopUp(true)
            compare(fieldsOf(action(0)), { inChannelType: 0, inChannel: 0, isInverse: false, isPullUp: false })
            verify(!flagged())
            compare(announcements.count, 0)
            verify(box.focusHighlight)
            verify(!control(0, "invertCheckbox").enabled)
            verify(page.checkProblems())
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
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            store(action(2), { inChannelType: 12, inChannel: 3, isInverse: true })
            store(action(0), { inChannelType: 29, inChannel: 2 })
            openActions()
            choose(control(0, "channelTypeCombo"), "Цифровые входы oKiro")
            verify(control(0, "channelInCombo").focusHighlight)
            var panel = findChild(row(2), "panel")
            var switches = control(2, "invertCheckbox")
            verify(switches.mapToItem(panel, switches.width, 0).x <= panel.width, "the switches fit")
            tryCompare(control(0, "invertCheckbox"), "opacity", 0.5)
            tryCompare(control(2, "invertCheckbox"), "opacity", 1)
            tryCompare(control(2, "pullUpCheckbox"), "opacity", 1)
            driver.list().positionViewAtBeginning()
            oKiro.saveGrab(testCase, "action-inputs-" + data.tag)
            var box = control(1, "channelInCombo")
            choose(control(1, "channelTypeCombo"), "Цифровые входы oKiro")
            mouseClick(box)
            tryCompare(box.popup, "opened", true)
            tryVerify(function () { return box.popup.contentItem.itemAtIndex(1) !== null })
            oKiro.saveGrab(testCase, "action-inputs-list-" + data.tag)
            box.popup.close()
            tryCompare(box.popup, "visible", false)
        }
    }
}
