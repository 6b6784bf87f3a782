import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The calibration tables of the user analog sensor page, with the real
// kernel and model: what a table shows and stores, its size, its range
// labels, rows rebuilt by new settings, and an edit carried through Apply to
// the fake dash and the stored image.
HarnessWindow {
    id: oKiro

    UserAnalogSensorsCase {
        id: testCase
        name: "UserAnalogTables"
        when: windowShown

        // Record `slot` as a table of `type` with `size` points, point p
        // being (p + 0.5, 100 * p + 10) unless `points` says otherwise.
        function makeTable(slot, type, size, points) {
            var table = []
            for (var p = 0; p < 32; ++p)
                table.push(points && p < points.length ? points[p] : [p + 0.5, 100 * p + 10])
            record(slot).sensorType = type
            record(slot).tableSize = size
            record(slot).analogTable = table
        }

        function pointField(slot, p, name) {
            return findChild(point(slot, p), name)
        }

        // The points row `slot` shows, as [result text, input text].
        function shownPoints(slot) {
            var shown = []
            var count = part(slot, "sensorAnalogTable").count
            for (var p = 0; p < count; ++p)
                shown.push([pointField(slot, p, "valueField").text, pointField(slot, p, "voltsOrOhmsField").text])
            return shown
        }

        // ---- what a table shows and stores ----

        // Each keystroke that leaves a whole number within the kind's bound
        // stores it; any other text is marked and leaves the point's input as
        // it was before the edit, not the last number the keys passed.
        function test_inputEntries_data() {
            return [
                { tag: "volts upper bound", type: 2, typed: "5000", stored: 5000, red: false },
                { tag: "volts past the bound", type: 2, typed: "5001", stored: 210, red: true },
                { tag: "ohms upper bound", type: 3, typed: "999999", stored: 999999, red: false },
                { tag: "ohms seventh digit refused", type: 3, typed: "1000000", stored: 100000, red: false,
                  text: "100000" },
                { tag: "CAN minus refused", type: 5, typed: "-15", stored: 15, red: false, text: "15" },
                { tag: "range letters refused", type: 6, typed: "4x2", stored: 42, red: false, text: "42" }
            ]
        }
        function test_inputEntries(data) {
            var slot = 3
            makeTable(slot, data.type, 4)
            openPage()
            toggleTable(slot)
            var field = pointField(slot, 2, "voltsOrOhmsField")
            retype(field, data.typed)
            compare(field.text, data.text || data.typed)
            compare(record(slot).analogTable[2][1], data.stored)
            compare(field.color, Qt.color(data.red ? "red" : "#1a1a1a"))
            verify(DevSettings.dash.customAnalogSensorsHasChanges)
            // Only the one number of the one point changed.
            compare(record(slot).analogTable[2][0], 2.5)
            compare(record(slot).analogTable[1][1], 110)
            // Leaving the field shows what is stored.
            mouseClick(pointField(slot, 1, "voltsOrOhmsField"))
            compare(field.text, String(data.stored))
            compare(field.color, Qt.color("#1a1a1a"))
        }

        function test_inputStoredOnEveryKeystroke() {
            var slot = 0
            makeTable(slot, 3, 3)
            openPage()
            toggleTable(slot)
            var field = pointField(slot, 0, "voltsOrOhmsField")
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            // Empty: pink, and the point keeps its input.
            compare(field.backColor, "#ff7f7f")
            compare(record(slot).analogTable[0][1], 10)
            compare(DevSettings.dash.customAnalogSensorsHasChanges, false)
            keyClick(Qt.Key_1)
            compare(record(slot).analogTable[0][1], 1)
            keyClick(Qt.Key_2)
            compare(record(slot).analogTable[0][1], 12)
            verify(DevSettings.dash.customAnalogSensorsHasChanges)
            compare(record(slot).analogTable.length, 32)
        }

        function test_resultEntries_data() {
            return [
                { tag: "comma", typed: "1,5", stored: 1.5 },
                { tag: "lower bound", typed: "-9999", stored: -9999 },
                { tag: "past the bound", typed: "10000", stored: 1.5, red: true },
                { tag: "gear R", typed: "-1", stored: -1 }
            ]
        }
        function test_resultEntries(data) {
            var slot = 1
            makeTable(slot, 6, 3)
            openPage()
            toggleTable(slot)
            var field = pointField(slot, 1, "valueField")
            verify(field.enabled)
            retype(field, data.typed)
            compare(record(slot).analogTable[1][0], data.stored)
            compare(field.color, Qt.color(data.red ? "red" : "black"))
            compare(record(slot).analogTable[1][1], 110)
        }

        // A stored input that is not a whole number shows as it is, in red.
        function test_storedInputsShownAsTheyAre() {
            makeTable(2, 2, 3, [[0, 12.5], [1, 7000], [2, 5000]])
            openPage()
            toggleTable(2)
            compare(shownPoints(2), [["0.00", "12.5"], ["1.000", "7000"], ["2.000", "5000"]])
            compare(pointField(2, 0, "voltsOrOhmsField").color, Qt.color("red"))
            compare(pointField(2, 1, "voltsOrOhmsField").color, Qt.color("red"))
            compare(pointField(2, 2, "voltsOrOhmsField").color, Qt.color("#1a1a1a"))
            compare(pointField(2, 0, "voltsOrOhmsField").placeholderText, "милливольты")
            compare(DevSettings.dash.hasChanges, false)
        }

        // ---- the range labels ----

        function test_rangeLabels() {
            var slot = 4
            makeTable(slot, 6, 3)
            record(slot).rangeTolerance = 50
            openPage()
            toggleTable(slot)
            var label = pointField(slot, 1, "rangeLabel")
            compare(label.text, "Диапазон от 60 до 160")
            verify(label.visible)
            var field = pointField(slot, 1, "voltsOrOhmsField")
            retype(field, "1500")
            compare(label.text, "Диапазон от 1450 до 1550")
            compare(record(slot).analogTable[1][1], 1500)
            // No number in the field: no range, and the point holds its
            // input from before the edit.
            field.selectAll()
            keyClick(Qt.Key_Delete)
            verify(!label.visible)
            compare(record(slot).analogTable[1][1], 110)
            keyClick(Qt.Key_7)
            compare(label.text, "Диапазон от -43 до 57")
            // The tolerance as last accepted, and none at 0.
            retype(part(slot, "toleranceField"), "0")
            compare(record(slot).rangeTolerance, 0)
            for (var p = 0; p < 3; ++p)
                verify(!pointField(slot, p, "rangeLabel").visible, "point " + p)
        }

        // Only the range table has ranges.
        function test_rangeLabelsOfOtherKinds_data() {
            return [ { tag: "volts", type: 2 }, { tag: "ohms", type: 3 }, { tag: "CAN", type: 5 } ]
        }
        function test_rangeLabelsOfOtherKinds(data) {
            makeTable(0, data.type, 2)
            record(0).rangeTolerance = 50
            openPage()
            toggleTable(0)
            verify(!pointField(0, 0, "rangeLabel").visible)
            verify(!part(0, "toleranceField").visible)
        }

        // ---- size and kind ----

        // A smaller size hides the points beyond it, a larger one shows them
        // again as the record holds them.
        function test_sizesKeepThePoints() {
            var slot = 5
            makeTable(slot, 2, 12)
            var before = records()
            openPage()
            toggleTable(slot)
            var shown = shownPoints(slot)
            compare(shown.length, 12)
            var box = part(slot, "sensorTableSizeCombo")
            verify(box.visible)
            chooseIndex(box, 3 - 2)
            settle(slot)
            compare(record(slot).tableSize, 3)
            verify(DevSettings.dash.customAnalogSensorsHasChanges)
            compare(shownPoints(slot), shown.slice(0, 3))
            chooseIndex(box, 12 - 2)
            settle(slot)
            compare(record(slot).tableSize, 12)
            compare(shownPoints(slot), shown)
            var B = AppStyle.basicRowHeight
            compare(row(slot).height, 1.5 * B + 12 * page.tableRowHeight + B / 8)
            // Only the size changed.
            var after = records()
            compare(after[slot].replace('"size":12', ""), before[slot].replace('"size":12', ""))
        }

        // A new kind keeps the open table as it is; its bound and unit follow
        // at once, and a point the new bound refuses stays stored.
        function test_switchToVoltsMarksLargeInputs() {
            var slot = 6
            makeTable(slot, 3, 4, [[1, 7000], [2, 4000]])
            openPage()
            toggleTable(slot)
            var field = pointField(slot, 0, "voltsOrOhmsField")
            compare(field.color, Qt.color("#1a1a1a"))
            compare(field.placeholderText, "омы")
            // Changed behind the table's back: a type change must not reload it.
            var changed = Array.from(record(slot).analogTable, function (p) { return [p[0], p[1]] })
            changed[3][1] = 1234
            record(slot).analogTable = changed
            chooseIndex(part(slot, "sensorTypeCombo"), 2)
            compare(record(slot).sensorType, 2)
            compare(field.color, Qt.color("red"))
            compare(field.text, "7000")
            compare(field.placeholderText, "милливольты")
            compare(part(slot, "unitsHeader").text, "милливольты")
            compare(pointField(slot, 1, "voltsOrOhmsField").color, Qt.color("#1a1a1a"))
            compare(pointField(slot, 3, "voltsOrOhmsField").text, "310")
            compare(record(slot).analogTable[0][1], 7000)
            verify(!listHidden(slot))
        }

        function listHidden(slot) {
            return row(slot).tableHidden
        }

        // ---- the table button ----

        // Unfolding reloads the table and brings the row to the top; folding
        // does neither.
        function test_tableButton() {
            var slot = 9
            makeTable(slot, 5, 3)
            openPage()
            var view = list()
            toggleTable(slot)
            compare(view.contentY, row(slot).y)
            compare(shownPoints(slot)[2], ["2.500", "210"])
            var changed = Array.from(record(slot).analogTable, function (p) { return [p[0], p[1]] })
            changed[2] = [9, 900]
            record(slot).analogTable = changed
            view.contentY = 0
            var rowItem = view.itemAtIndex(slot)
            mouseClick(findChild(rowItem, "showTable"))
            tryCompare(rowItem, "height", AppStyle.basicRowHeight)
            compare(view.contentY, 0)
            compare(findChild(rowItem, "sensorAnalogTable").model.get(2).voltsOrOhms, 210)
            toggleTable(slot)
            compare(shownPoints(slot)[2], ["9.000", "900"])
        }

        // ---- new settings ----

        function test_newSettingsFoldEveryRow() {
            makeTable(1, 2, 5)
            makeTable(4, 6, 3)
            openPage()
            toggleTable(1)
            toggleTable(4)
            // As a settings image from the dash would leave the records.
            record(1).name = "Новое"
            record(1).sensorType = 3
            makeTable(4, 1, 2)
            record(4).linearA = 4.25
            kernel.newConfigDownloadedFromOkiro()
            tryVerify(function () { return row(1) !== null && row(1).inited })
            for (var i = 0; i < 20; ++i) {
                var rowItem = row(i)
                verify(rowItem.tableHidden, "row " + i)
                compare(rowItem.height, AppStyle.basicRowHeight, "row " + i)
            }
            compare(part(1, "sensorNameField").text, "Новое")
            compare(part(1, "sensorTypeCombo").currentIndex, 3)
            compare(row(4).state, "linearState")
            compare(part(4, "linearAField").text, "4.250")
            compare(DevSettings.dash.hasChanges, false)
        }

        // ---- to the dash ----

        // A table built on the page reaches the dash as the one section that
        // changed, and the stored image holds it; an input typed past the
        // volts' bound afterwards ("6000", passing 600) leaves 500 there.
        function test_tableSentOnApply() {
            device = harness.startDevice("dash", kernel)
            verify(device !== null)
            verify(device.takeImageOf(kernel))
            tryCompare(kernel, "oKiroStatus", 1, 10000)
            verify(oKiro.settleLink(testCase, device))
            var firstRecord = new Uint8Array(harness.storedValue("allSettingsData")).slice(6860, 6860 + 304)
            var slot = 2
            openPage()
            chooseIndex(part(slot, "sensorTypeCombo"), 2)
            toggleTable(slot)
            chooseIndex(part(slot, "sensorTableSizeCombo"), 4 - 2)
            settle(slot)
            compare(part(slot, "sensorAnalogTable").count, 4)
            retype(pointField(slot, 0, "valueField"), "1,5")
            retype(pointField(slot, 0, "voltsOrOhmsField"), "500")
            retype(pointField(slot, 1, "valueField"), "2")
            retype(pointField(slot, 0, "voltsOrOhmsField"), "6000")
            compare(pointField(slot, 0, "voltsOrOhmsField").color, Qt.color("red"))
            device.clearReceived()
            mouseClick(findChild(page, "applyButtonRight"))
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CustomAnalogSensorsData) === 1
            }, 10000)
            verify(oKiro.settleLink(testCase, device))
            var sent = device.received.filter(function (message) {
                return message.action === OkiroEnums.FlashData
            })
            compare(sent.length, 1)
            var index = device.received.findIndex(function (message) {
                return message.action === OkiroEnums.FlashData
            })
            var image = new Uint8Array(harness.storedValue("allSettingsData"))
            var recordOf = function (bytes, n, at) {
                return Array.from(bytes.slice(at + 304 * n, at + 304 * (n + 1)))
            }
            compare(Array.from(image.slice(7500, 7502)), [0x02, 0x04])
            compare(Array.from(image.slice(7516, 7524)), [0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0xFA, 0x43])
            compare(recordOf(image, 0, 6860), Array.from(firstRecord))
            // What crossed the wire is the image's block of 32 records.
            var section = new Uint8Array(device.receivedData(index))
            compare(section.length, 32 * 304)
            for (var n = 0; n < 32; ++n)
                compare(recordOf(section, n, 0), recordOf(image, n, 6860), "record " + n)
            compare(findChild(page, "applyButtonRight").visible, false)
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false, name: "user-analog-sensors" },
                { tag: "small desktop", width: 672, height: 600, mobile: false, name: "user-analog-sensors-small" },
                { tag: "800 x 600", width: 800, height: 600, mobile: false, name: "user-analog-sensors-800" },
                { tag: "960 x 600", width: 960, height: 600, mobile: false, name: "user-analog-sensors-960" },
                { tag: "phone", width: 2340, height: 1080, mobile: true, name: "user-analog-sensors-phone" }
            ]
        }
        function test_pictures(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryVerify(function () { return oKiro.sizeApplied })
            var setups = [
                { name: "Давление масла", type: 1, a: 2.5, b: -1.25 },
                { name: "Топливо", type: 2, size: 5 },
                { name: "Термистор ОЖ", type: 3, size: 8 },
                { name: "Ручной", type: 4 },
                { name: "Вход CAN", type: 5, size: 2 },
                { name: "КПП", type: 6, size: 4, tolerance: 50,
                  points: [[-1, 500], [0, 1200], [1, 2100], [2, 2900]] }
            ]
            setups.forEach(function (setup, i) {
                makeTable(i, setup.type, setup.size || 2, setup.points)
                record(i).name = setup.name
                record(i).linearA = setup.a || 0
                record(i).linearB = setup.b || 0
                record(i).rangeTolerance = setup.tolerance || 0
            })
            openPage()
            toggleTable(1)
            list().contentY = 0
            tryCompare(part(1, "sensorTableSizeCombo"), "opacity", 1)
            oKiro.saveGrab(testCase, data.name + "-volts")
            // The points' numbers between the fields are readable.
            var numbers = oKiro.shownTexts(list()).filter(function (text) { return text.objectName === "pointNumber" })
            compare(numbers.length, 5)
            compare(oKiro.smallTexts(list()).filter(function (text) { return text.indexOf("pointNumber") === 0 }), [],
                    "under " + AppStyle.smallestTextSize + " px")
            toggleTable(5)
            tryCompare(part(5, "sensorTableSizeCombo"), "opacity", 1)
            oKiro.saveGrab(testCase, data.name + "-range")
        }
    }
}
