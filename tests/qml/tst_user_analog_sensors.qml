import QtQuick 2.15
import QtTest 1.2
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import OKIRO 1.0
import "qrc:/harness/qml"

// The user analog sensor page on the program's settings stack, with the real
// kernel and model: what opening and rebuilding write (nothing), the type
// guard of a row that a sensor reads, the name's limit, and the line and
// tolerance editors.
HarnessWindow {
    id: oKiro

    // Puts a text on the clipboard, as another program would.
    MyTextField { id: clipboardSource; visible: false }

    UserAnalogSensorsCase {
        id: testCase
        name: "UserAnalogSensors"
        when: windowShown

        // ---- opening ----

        // Whatever the records hold, opening the page and unfolding a table
        // write nothing; the page shows the first twenty records only.
        function test_openingWritesNothing() {
            var tables = DevSettings.dash.customAnalogSensors
            var points = []
            for (var p = 0; p < 32; ++p)
                points.push([p + 0.25, 100 * p])
            var setups = [
                { type: 1, name: "Линия", a: 1234567, b: -0.5 },
                { type: 2, name: "  с пробелами ", size: 5 },
                { type: 3, size: 32 },
                { type: 6, size: 7, tolerance: 65535 },
                { type: 9, name: "Неизвестный" },
                { type: 4 }, { type: 5, size: 3 }, { type: 6, size: 4, tolerance: 7 }
            ]
            setups.forEach(function (setup, i) {
                var table = tables[i]
                table.sensorType = setup.type
                table.name = setup.name || ""
                table.tableSize = setup.size || 2
                table.linearA = setup.a || 0
                table.linearB = setup.b || 0
                table.rangeTolerance = setup.tolerance || 0
                table.analogTable = points
            })
            for (var far = 20; far < 32; ++far) {
                tables[far].sensorType = 2
                tables[far].name = "Запас " + far
            }
            var before = records()
            openPage()
            compare(list().count, 20)
            compare(part(19, "rowLabel").text, "20")
            compare(part(0, "rowLabel").text, "1")
            for (var i = 0; i < setups.length; ++i) {
                compare(row(i).state, setups[i].type > 6 ? "disabledState" : stateOfType(setups[i].type), "row " + i)
                if (setups[i].name)
                    compare(part(i, "sensorNameField").text, setups[i].name)
            }
            // A coefficient past the bound and the 16-bit maximum tolerance
            // show as stored, in red.
            compare(part(0, "linearAField").text, "1234567.000")
            compare(part(0, "linearAField").color, Qt.color("red"))
            for (var t of [1, 2, 3, 7]) {
                mouseClick(part(t, "showTable"))
                tryCompare(part(t, "sensorAnalogTable"), "count", tables[t].tableSize)
            }
            compare(part(3, "toleranceField").text, "65535")
            compare(part(3, "toleranceField").color, Qt.color("red"))
            compare(part(7, "toleranceField").text, "7")
            compare(records(), before)
            compare(DevSettings.dash.customAnalogSensorsHasChanges, false)
            compare(DevSettings.dash.hasChanges, false)
            compare(findChild(page, "applyButtonRight").visible, false)
        }

        // A row without a type makes none of the other types' controls; once
        // the user gives it one, they show what the record holds, and the
        // type is the only thing written.
        function test_typeControlsMadeOnATypeChange() {
            var slot = 2
            record(slot).linearA = 2.5
            record(slot).linearB = -1
            // More points than a record holds: the selector shows 32.
            record(slot).tableSize = 40
            record(slot).rangeTolerance = 7
            var before = JSON.parse(records()[slot])
            openPage()
            for (var name of ["linearAField", "showTable", "sensorTableSizeCombo", "toleranceField"])
                compare(part(slot, name), null, name)

            chooseIndex(part(slot, "sensorTypeCombo"), 1)
            compare(part(slot, "linearAField").text, "2.500")
            compare(part(slot, "linearBField").text, "-1.000")
            chooseIndex(part(slot, "sensorTypeCombo"), 6)
            compare(part(slot, "sensorTableSizeCombo").currentText, "32")
            toggleTable(slot)
            tryCompare(part(slot, "sensorAnalogTable"), "count", 32)
            compare(part(slot, "toleranceField").text, "7")
            verify(part(slot, "toleranceField").visible)
            // Back to linear: the coefficients made before are still there.
            chooseIndex(part(slot, "sensorTypeCombo"), 1)
            compare(part(slot, "linearAField").text, "2.500")

            before.type = 1
            compare(JSON.parse(records()[slot]), before)
            verify(DevSettings.dash.customAnalogSensorsHasChanges)
        }

        // A size past the 32 points a record holds shows those 32 and
        // stays stored as it is.
        function test_oversizedTable() {
            record(3).sensorType = 2
            record(3).tableSize = 40
            openPage()
            var box = part(3, "sensorTableSizeCombo")
            compare(box.count, 31)
            compare(box.currentText, "32")
            mouseClick(part(3, "showTable"))
            tryCompare(part(3, "sensorAnalogTable"), "count", 32)
            var B = AppStyle.basicRowHeight
            tryCompare(row(3), "height", 1.5 * B + 32 * page.tableRowHeight + B / 8)
            compare(record(3).tableSize, 40)
            compare(DevSettings.dash.hasChanges, false)
        }

        // A size below two is the one thing opening writes.
        function test_sizeBelowTwoRepaired_data() {
            return [ { tag: "0", size: 0 }, { tag: "1", size: 1 } ]
        }
        function test_sizeBelowTwoRepaired(data) {
            record(6).tableSize = data.size
            var others = records()
            openPage()
            compare(record(6).tableSize, 2)
            verify(DevSettings.dash.customAnalogSensorsHasChanges)
            tryCompare(findChild(page, "applyButtonRight"), "visible", true)
            var after = records()
            for (var i = 0; i < 32; ++i) {
                if (i !== 6)
                    compare(after[i], others[i], "record " + i)
            }
        }

        // ---- the type guard ----

        // A row that an active sensor reads on 5 V input 0 keeps to the
        // types of its input group; the position table goes with both.
        function test_typeGuard_data() {
            var rows = []
            var firstGroup = [1, 2, 4]
            var secondGroup = [3, 5]
            for (var from = 0; from <= 6; ++from) {
                for (var to = 0; to <= 6; ++to) {
                    if (from === to)
                        continue
                    var refused = firstGroup.indexOf(from) >= 0 && [0, 3, 5].indexOf(to) >= 0 ? 1
                                : secondGroup.indexOf(from) >= 0 && [0, 1, 2, 4].indexOf(to) >= 0 ? 2 : 0
                    rows.push({ tag: from + " to " + to, from: from, to: to, refused: refused })
                }
            }
            return rows
        }
        function test_typeGuard(data) {
            var slot = 8
            record(slot).sensorType = data.from
            useTable(OkiroEnums.OilPressure_index, slot, 0)
            openPage()
            var box = part(slot, "sensorTypeCombo")
            chooseIndex(box, data.to)
            var shown = messages()
            if (data.refused) {
                compare(oKiro.callsOf("openDialog").length, 1)
                var call = oKiro.callsOf("openDialog")[0]
                compare(call[0], infoUrl)
                compare(Object.keys(call[1]), ["infoMessageText"])
                compare(call[1].infoMessageText, guardText(0, data.refused === 1))
                compare(shown.length, 1)
                compare(shown[0].busyTimeout, 0)
                compare(box.currentIndex, data.from)
                compare(record(slot).sensorType, data.from)
                compare(row(slot).state, stateOfType(data.from))
                compare(DevSettings.dash.customAnalogSensorsHasChanges, false)
            } else {
                compare(shown.length, 0)
                compare(record(slot).sensorType, data.to)
                compare(row(slot).state, stateOfType(data.to))
                verify(DevSettings.dash.customAnalogSensorsHasChanges)
            }
        }

        // The message names the input of the first user in the active list:
        // the standard sensors come before the user's own.
        function test_guardNamesTheFirstUser() {
            var slot = 2
            record(slot).sensorType = 3
            var custom = DevSettings.dash.customSensors[0]
            custom.customShortName = "Свой"
            custom.inputDataSource = OkiroEnums.InputSourceCustomAnalog
            custom.analogTableID = slot
            custom.inputSourceIndex = 9
            useTable(OkiroEnums.WaterTemp_index, slot, 7)
            openPage()
            chooseIndex(part(slot, "sensorTypeCombo"), 1)
            compare(oKiro.callsOf("openDialog")[0][1].infoMessageText, guardText(7, false))
            compare(record(slot).sensorType, 3)
        }

        // Only an active sensor that reads the row as its user table holds
        // the row's type.
        function test_changesNobodyHolds_data() {
            return [
                { tag: "a sensor the active list does not lead to", setUp: function (slot) {
                    // Its record names an id that addresses no sensor.
                    var sensor = useTable(OkiroEnums.OilTemp_index, slot, 0)
                    sensor.sensorID = 140
                } },
                { tag: "the table of a CAN input", setUp: function (slot) {
                    DevSettings.dash.extra.customCan.canAnalogInputs[OkiroEnums.BoostPressure_index].analogTableId = slot + 1
                    var boost = DevSettings.dash.sensors[OkiroEnums.BoostPressure_index]
                    boost.inputDataSource = OkiroEnums.InputSourceCustomCan
                } },
                { tag: "a preset curve of the same number", setUp: function (slot) {
                    var sensor = useTable(OkiroEnums.OilTemp_index, slot, 0)
                    sensor.inputDataSource = OkiroEnums.InputSourceAnalog
                } },
                { tag: "a user of another row", setUp: function (slot) {
                    useTable(OkiroEnums.OilTemp_index, slot + 1, 0)
                } }
            ]
        }
        function test_changesNobodyHolds(data) {
            var slot = 4
            record(slot).sensorType = 2
            data.setUp(slot)
            openPage()
            chooseIndex(part(slot, "sensorTypeCombo"), 3)
            compare(messages().length, 0)
            compare(record(slot).sensorType, 3)
            verify(DevSettings.dash.customAnalogSensorsHasChanges)
        }

        // The list stands still while a row's type or size list is open, and
        // scrolls again once it has closed.
        function test_listStillWhileABoxIsOpen_data() {
            return [
                { tag: "type", type: 0, box: "sensorTypeCombo" },
                { tag: "table size", type: 2, box: "sensorTableSizeCombo" }
            ]
        }
        function test_listStillWhileABoxIsOpen(data) {
            var slot = 2
            record(slot).sensorType = data.type
            openPage()
            if (data.type === 2)
                mouseClick(part(slot, "showTable"))
            var box = part(slot, data.box)
            tryCompare(box, "opacity", 1)
            verify(list().interactive)
            mouseClick(box)
            tryCompare(box.popup, "opened", true)
            compare(list().interactive, false)
            box.popup.close()
            tryCompare(box.popup, "visible", false)
            verify(list().interactive)
        }

        // ---- what waits to be applied ----

        // Presses Tab until the part `name` of row `i` has the focus; the
        // part, or null when a walk round the page did not reach it.
        function tabToPart(i, name) {
            for (var n = 0; n < 300; ++n) {
                keyClick(Qt.Key_Tab)
                var focus = oKiro.Window.activeFocusItem
                if (focus && focus.objectName === name) {
                    for (var it = focus.parent; it; it = it.parent) {
                        if (it.objectName === "listBtn" + i)
                            return focus
                    }
                }
            }
            return null
        }

        // By the keyboard alone, at the window sizes the program makes: Tab
        // down to the last row, give it the line type (or leave the line it
        // has), type a coefficient far past its bounds and press Return. The
        // refused entry gives its own field back and nothing else: the type
        // change still waits, the page's "Применить" shows as long as it
        // does, and pressing it sends the type (with the coefficient as it
        // was); with nothing else changed nothing is left to apply.
        function test_refusedEntryLeavesWhatWaits_data() {
            var rows = []
            ;[[900, 562], [672, 420], [560, 350]].forEach(function (size) {
                ;[true, false].forEach(function (typeChanged) {
                    rows.push({ tag: (typeChanged ? "type changed first, " : "nothing else, ") + size.join(" x "),
                                size: size, typeChanged: typeChanged })
                })
            })
            return rows
        }
        function test_refusedEntryLeavesWhatWaits(data) {
            var slot = 19
            oKiro.setUp(data.size[0], data.size[1], false)
            tryVerify(function () { return oKiro.sizeApplied })
            if (!data.typeChanged) {
                record(slot).sensorType = 1
                DevSettings.dash.customAnalogSensorsHasChanges = true
                kernel.applyNewOkiroSettings()
            }
            compare(record(slot).linearA, 0)
            verify(!DevSettings.dash.hasChanges)
            device = oKiro.connectDevice(testCase, "dash")
            openPage()
            var typeAt = 6860 + slot * 304 + 32
            compare(new Uint8Array(device.image())[typeAt], data.typeChanged ? 0 : 1)

            if (data.typeChanged) {
                var box = tabToPart(slot, "sensorTypeCombo")
                verify(box !== null, "the last row's type is reached by Tab")
                compare(box.currentIndex, 0)
                keyClick(Qt.Key_Space)
                tryCompare(box.popup, "opened", true)
                keyClick(Qt.Key_Down)
                keyClick(Qt.Key_Return)
                tryCompare(box.popup, "visible", false)
                compare(record(slot).sensorType, 1)
                verify(page.applyButtonRight.visible)
            }
            var field = tabToPart(slot, "linearAField")
            verify(field !== null, "the coefficient a is reached by Tab")
            // Its text selected, to be typed over.
            keyClick(Qt.Key_A, Qt.ControlModifier)
            verify(harness.typeText("99999999999"))
            verify(field.isRefused)
            keyClick(Qt.Key_Return)
            tryCompare(field, "text", "0.00")
            // The flags an edit's prefixes raised come down a turn later.
            wait(0)
            compare(record(slot).linearA, 0)
            compare(DevSettings.dash.hasChanges, data.typeChanged)
            compare(page.applyButtonRight.visible, data.typeChanged)
            if (!data.typeChanged)
                return

            verify(oKiro.tabTo(testCase, page.applyButtonRight), "Применить is reached by Tab")
            keyClick(Qt.Key_Space)
            tryVerify(function () { return new Uint8Array(device.image())[typeAt] === 1 }, 10000, "the type was sent")
            compare(Array.from(new Uint8Array(device.image()).slice(typeAt + 8, typeAt + 12)), [0, 0, 0, 0])
            tryVerify(function () { return !page.applyButtonRight.visible })
            verify(!DevSettings.dash.hasChanges)
        }

        // ---- heights ----

        // The row grows to hold its table; folding, a type without a table
        // and the tolerance block change its height, and the table's open
        // state survives a type change.
        function test_rowHeights() {
            var slot = 1
            record(slot).sensorType = 2
            record(slot).tableSize = 6
            openPage()
            var B = AppStyle.basicRowHeight
            var T = 1.5 * B + 6 * page.tableRowHeight + B / 8
            compare(page.tableRowHeight, Math.trunc(0.75 * B))
            compare(row(slot).height, B)
            mouseClick(part(slot, "showTable"))
            tryCompare(row(slot), "height", T)
            chooseIndex(part(slot, "sensorTypeCombo"), 1)
            tryCompare(row(slot), "height", B)
            compare(part(slot, "linear").visible, true)
            chooseIndex(part(slot, "sensorTypeCombo"), 6)
            var label = part(slot, "toleranceLbl")
            var field = part(slot, "toleranceField")
            tryCompare(row(slot), "height", T + 2 * label.contentHeight + field.height + 3 * label.contentHeight / 4)
            verify(field.visible)
            mouseClick(part(slot, "showTable"))
            tryCompare(row(slot), "height", B)
            verify(!field.visible)
            compare(record(slot).tableSize, 6)
        }

        // ---- the name ----

        function test_nameWrittenOnEveryKeystroke() {
            openPage()
            var field = part(5, "sensorNameField")
            mouseClick(field)
            keyClick(Qt.Key_A)
            compare(record(5).name, "a")
            verify(DevSettings.dash.customAnalogSensorsHasChanges)
            keyClick(Qt.Key_Space)
            compare(record(5).name, "a ")
            field.selectAll()
            keyClick(Qt.Key_Delete)
            compare(record(5).name, "")
            verify(field.placeholderText === "без имени")
        }

        // The record keeps 31 bytes of a name: a character, typed or pasted,
        // that would not fit is refused, and what is applied reads back whole.
        function test_nameFitsTheRecord_data() {
            return [
                { tag: "cyrillic typed", typed: "Давлениемаслаабв", kept: "Давлениемаслааб" },
                { tag: "latin typed", typed: "abcdefghijklmnopqrstuvwxyz012345", kept: "abcdefghijklmnopqrstuvwxyz0123" },
                { tag: "mixed typed", typed: "Масло 5W40 температура", kept: "Масло 5W40 темпера" },
                { tag: "cyrillic pasted", pasted: "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", kept: "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ" },
                { tag: "pasted inside", typed: "АБВГДЕЁЖЗИЙКЛ", cursor: 2, pasted: "xyzwvu",
                  kept: "АБxyzwvВГДЕЁЖЗИЙКЛ" },
                { tag: "four-byte character", typed: "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", pasted: "😀", kept: "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ" }
            ]
        }
        function test_nameFitsTheRecord(data) {
            var slot = 7
            openPage()
            var field = part(slot, "sensorNameField")
            mouseClick(field)
            if (data.typed)
                verify(harness.typeText(data.typed))
            if (data.pasted) {
                if (data.cursor !== undefined)
                    field.cursorPosition = data.cursor
                clipboardSource.text = data.pasted
                clipboardSource.selectAll()
                clipboardSource.copy()
                field.forceActiveFocus()
                keySequence(StandardKey.Paste)
            }
            compare(field.text, data.kept)
            compare(record(slot).name, data.kept)
            mouseClick(findChild(page, "applyButtonRight"))
            tryCompare(DevSettings.dash, "hasChanges", false)
            var image = new Uint8Array(harness.storedValue("allSettingsData"))
            var start = 6860 + 304 * slot
            var bytes = image.slice(start, start + 32)
            var length = bytes.indexOf(0)
            verify(length >= 0 && length <= 31)
            var decoded = decodeURIComponent(Array.from(bytes.slice(0, length), function (b) {
                return "%" + (b < 16 ? "0" : "") + b.toString(16)
            }).join(""))
            compare(decoded, data.kept)
        }

        // ---- the line and the tolerance ----

        // Every keystroke that leaves a number in range writes it, and raises
        // the flag even when the number is the one stored; a number out of
        // range leaves the coefficient from before the edit (0 here).
        function test_coefficientEntries_data() {
            return [
                { tag: "a", field: "linearAField", property: "linearA", typed: "2.5", stored: 2.5 },
                { tag: "b negative", field: "linearBField", property: "linearB", typed: "-999999", stored: -999999 },
                { tag: "a upper bound", field: "linearAField", property: "linearA", typed: "999999", stored: 999999 },
                { tag: "past the bound", field: "linearAField", property: "linearA", typed: "1000000",
                  stored: 0 },
                { tag: "comma", field: "linearBField", property: "linearB", typed: "0,125", stored: 0.125 },
                { tag: "fourth decimal", field: "linearAField", property: "linearA", typed: "1.2345", stored: 1.234,
                  text: "1.234" }
            ]
        }
        function test_coefficientEntries(data) {
            record(0).sensorType = 1
            openPage()
            var field = part(0, data.field)
            verify(field.enabled)
            retype(field, data.typed)
            compare(field.text, data.text || data.typed.replace(",", "."))
            // Held in single precision.
            fuzzyCompare(record(0)[data.property], data.stored, 1e-6 * Math.max(1, Math.abs(data.stored)))
            verify(DevSettings.dash.customAnalogSensorsHasChanges)
            // The same number once more, after an apply.
            kernel.applyNewOkiroSettings()
            retype(field, String(data.stored))
            verify(DevSettings.dash.customAnalogSensorsHasChanges)
        }

        function test_toleranceEntries_data() {
            return [
                { tag: "upper bound", typed: "65534", stored: 65534, red: false },
                { tag: "16-bit maximum", typed: "65535", stored: 12, red: true },
                { tag: "minus refused", typed: "-20", stored: 20, red: false },
                { tag: "zero", typed: "0", stored: 0, red: false }
            ]
        }
        function test_toleranceEntries(data) {
            record(0).sensorType = 6
            record(0).rangeTolerance = 12
            openPage()
            toggleTable(0)
            var field = part(0, "toleranceField")
            tryCompare(field, "visible", true)
            retype(field, data.typed)
            compare(record(0).rangeTolerance, data.stored)
            compare(field.color, Qt.color(data.red ? "red" : "black"))
            verify(DevSettings.dash.customAnalogSensorsHasChanges)
        }

        // The line's coefficients show their whole stored numbers in the
        // desktop window on a 1280 x 800, 960 x 600 and 800 x 600 screen and
        // in windows of those sizes; a name longer than its field ends in an
        // ellipsis with nothing of the next letter after it.
        function test_fieldsShowWhatIsStored_data() {
            return [
                { tag: "960 x 600", size: [960, 600] },
                { tag: "800 x 600", size: [800, 600] },
                { tag: "1280 x 800 screen", size: [900, 515] },
                { tag: "960 x 600 screen", size: [672, 373] },
                { tag: "800 x 600 screen", size: [560, 303] }
            ]
        }
        function test_fieldsShowWhatIsStored(data) {
            oKiro.setUp(data.size[0], data.size[1], false)
            tryVerify(function () { return oKiro.sizeApplied })
            record(0).sensorType = 1
            record(0).linearA = -123.125
            record(0).linearB = -12.25
            record(0).name = "Датчик давления масла"
            openPage()
            settle(0)
            for (var name of ["linearAField", "linearBField"]) {
                var field = part(0, name)
                var room = field.width - field.leftPadding - field.rightPadding
                verify(!findChild(field, "elidedView").visible, name + " ends in an ellipsis")
                verify(field.positionToRectangle(0).x >= 0, name + " cut at its start")
                var end = field.positionToRectangle(field.text.length).x
                verify(end <= room + 0.5, name + " ends at " + end + " of " + room)
                verify(field.font.pixelSize >= AppStyle.smallestTextSize, name + " at " + field.font.pixelSize + " px")
            }
            compare(part(0, "linearAField").text, "-123.125")
            compare(part(0, "linearBField").text, "-12.250")
            var nameField = part(0, "sensorNameField")
            var elided = findChild(nameField, "elidedText")
            verify(findChild(nameField, "elidedView").visible && elided.truncated)
            // Dark pixels right of the ellipsis, inside the field's frame.
            var image = grabImage(oKiro)
            var corner = nameField.mapToItem(oKiro, 0, 0)
            var frame = Math.ceil(nameField.background.border.width)
            var ink = []
            for (var y = Math.ceil(corner.y) + frame; y < corner.y + nameField.height - frame; ++y) {
                for (var x = Math.ceil(corner.x + nameField.leftPadding + elided.contentWidth) + 1;
                     x < corner.x + nameField.width - frame; ++x) {
                    if (image.pixel(x, y).r < 0.8)
                        ink.push(Math.round(x - corner.x) + "," + Math.round(y - corner.y))
                }
            }
            if (ink.length > 0)
                oKiro.saveGrab(testCase, "user-analog-sensors-ink-" + data.size.join("x"))
            compare(ink, [], "ink after the ellipsis")
        }

        // The gear-code help stays a minute, whatever the kernel's busy
        // display does.
        function test_gearHelp() {
            record(0).sensorType = 6
            openPage()
            toggleTable(0)
            var help = part(0, "gearHelpButton")
            tryCompare(help, "visible", true)
            mouseClick(help)
            var props = oKiro.callsOf("openDialog")[0][1]
            compare(props.busyTimeout, 60000)
            compare(props.ignoreHideBusy, true)
            verify(props.infoMessageText.indexOf("R = -1 или 11\nN = 0\nP = 10\nD = 12\nM = 13") > 0)
            var dialog = messages()[0]
            compare(dialog.infoMessageText, props.infoMessageText)
            kernel.hideBusy()
            wait(0)
            compare(messages().length, 1)
        }
    }
}
