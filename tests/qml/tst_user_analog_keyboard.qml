import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The user analog sensor page by keyboard, at the three window sizes: Tab
// goes through a row's controls, then through its calibration table's
// fields, then on to the next row, and Shift+Tab back the same way; the raw
// readings panel, open while the dash has not answered yet, leaves the
// header's Back beside it to Tab as to the mouse.
HarnessWindow {
    id: oKiro

    UserAnalogSensorsCase {
        id: testCase
        name: "UserAnalogKeyboard"
        when: windowShown

        readonly property var sizes: [{ tag: "900x562", width: 900, height: 562 },
                                      { tag: "672x420", width: 672, height: 420 },
                                      { tag: "560x350", width: 560, height: 350 }]
        readonly property var ways: [{ tag: "Space", key: Qt.Key_Space },
                                     { tag: "Return", key: Qt.Key_Return },
                                     { tag: "mouse", key: 0 }]

        function rows() {
            var rows = []
            sizes.forEach(function (size) {
                ways.forEach(function (way) {
                    rows.push({ tag: way.tag + ", " + size.tag, width: size.width, height: size.height,
                                key: way.key })
                })
            })
            return rows
        }

        function setSize(data) {
            oKiro.setUp(data.width, data.height, false)
            tryVerify(function () { return oKiro.sizeApplied })
        }

        // Presses `key` (with `modifiers`) and waits until `item` has the
        // focus with the keyboard's mark on it.
        function keyTo(key, modifiers, item, where) {
            keyClick(key, modifiers)
            tryVerify(function () { return item.activeFocus }, 5000,
                      where + ": " + item.objectName + " has the focus, not "
                      + (oKiro.Window.activeFocusItem ? oKiro.Window.activeFocusItem.objectName : "nothing"))
            tryVerify(function () { return oKiro.marks(item) }, 5000, where + ": " + item.objectName + " is marked")
        }

        // Uses `button` by `key` (reached by Tab) or, without one, by a
        // click.
        function use(button, key) {
            if (key === 0) {
                mouseClick(button)
                return
            }
            verify(oKiro.tabTo(testCase, button), "Tab reaches " + button.objectName)
            keyClick(key)
        }

        // ---- the calibration table, a list in a row of the list ----

        function test_tableBetweenItsRowAndTheNext_data() {
            return rows()
        }
        function test_tableBetweenItsRowAndTheNext(data) {
            setSize(data)
            // Row 1 a voltage table of three points, row 2 a line.
            record(0).sensorType = 2
            record(0).tableSize = 3
            record(1).sensorType = 1
            openPage()
            var show = part(0, "showTable")
            tryCompare(show, "opacity", 1)
            use(show, data.key)
            settle(0)
            var table = part(0, "sensorAnalogTable")
            tryCompare(table, "count", 3)
            // Row 1's controls, its table's fields point by point, then
            // row 2's name (all made before the walk: finding a row scrolls).
            var walk = [part(0, "sensorTableSizeCombo")]
            for (var p = 0; p < 3; ++p) {
                walk.push(findChild(point(0, p), "valueField"))
                walk.push(findChild(point(0, p), "voltsOrOhmsField"))
            }
            walk.push(part(1, "sensorNameField"))
            walk.forEach(function (item) { verify(item !== null) })
            if (data.key === 0) {
                // The click left the focus on the button.
                verify(show.activeFocus)
            } else {
                tryVerify(function () { return oKiro.marks(show) }, 5000, "the button keeps the mark")
            }
            walk.forEach(function (item, n) {
                keyTo(Qt.Key_Tab, Qt.NoModifier, item, "Tab ×" + (n + 1))
                if (n === 1 && data.key === Qt.Key_Space)
                    oKiro.saveGrab(testCase, "user-analog-table-by-tab-" + data.width)
            })
            var back = walk.slice(0, walk.length - 1).reverse().concat([show])
            back.forEach(function (item, n) {
                keyTo(Qt.Key_Backtab, Qt.ShiftModifier, item, "Shift+Tab ×" + (n + 1))
            })
        }

        // ---- the raw readings panel, as high as the page ----

        function test_rawPanelWhileTheDashIsSilent_data() {
            return rows()
        }
        function test_rawPanelWhileTheDashIsSilent(data) {
            setSize(data)
            device = oKiro.connectDevice(testCase, "dash")
            openPage()
            var extra = findChild(page, "extraButtonRight")
            var back = findChild(page, "backButton")
            var panel = findChild(page, "settingsPopUp")
            tryCompare(extra, "visible", true)
            var stack = stacks()[0]
            var depth = stack.depth
            use(extra, data.key)
            tryVerify(function () { return panel.openness === 1 }, 5000)
            // Asked, not answered: the panel's refresh waits, and the
            // header's Back is the one control on top.
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.GetOkiroADCRawData, 0) === 1
            }, 10000)
            verify(panel.isWaiting)
            compare(oKiro.tabStopsOnTop(), [back])
            keyTo(Qt.Key_Tab, Qt.NoModifier, back, "Tab")
            if (data.key === Qt.Key_Space)
                oKiro.saveGrab(testCase, "raw-panel-back-by-tab-" + data.width)
            keyTo(Qt.Key_Backtab, Qt.ShiftModifier, back, "Shift+Tab")
            keyTo(Qt.Key_Tab, Qt.NoModifier, back, "Tab again")
            // Back closes the panel, not the page, by the keys as by a
            // click; the focus goes back to the button that opened it.
            if (data.key === 0)
                mouseClick(back)
            else
                keyClick(data.key)
            tryVerify(function () { return panel.openness === 0 }, 5000)
            compare(stack.depth, depth)
            compare(stack.currentItem, page)
            if (data.key !== 0)
                tryVerify(function () { return oKiro.marks(extra) }, 5000, "the multimeter button is marked")
            else
                tryVerify(function () { return extra.activeFocus }, 5000, "the multimeter button has the focus")
        }
    }
}
