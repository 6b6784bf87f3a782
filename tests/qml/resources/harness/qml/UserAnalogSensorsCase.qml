import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.2
import OKIRO 1.0

// A test case around the user analog sensor page on the program's settings
// stack, for a HarnessWindow file (id `oKiro`): every test starts from the
// default settings with nothing pending, opens the page with openPage() and
// leaves it, the stack and any message behind; the helpers find rows and
// their parts, read the records and act on the page as a user does.
TestCase {
    id: userAnalogSensorsCase

    readonly property string probeUrl: "qrc:/harness/qml/StackProbePage.qml"
    readonly property string infoUrl: "qrc:/OKIRO/qml/dialogs/InfoDialog.qml"

    readonly property var menu: oKiro.mainMenuLeft
    readonly property var kernel: oKiro.oKiroKernel
    property var page: null
    // A fake dash a test started; stopped after the test.
    property var device: null

    function init() {
        kernel.resetOkiroSettings()
        DevSettings.dash.hasChanges = false
        oKiro.openerCalls = []
        menu.visible = true
    }

    function cleanup() {
        stacks().forEach(function (stack) { stack.destroy() })
        page = null
        wait(0)
        if (device) {
            device.stop()
            device = null
            tryCompare(kernel, "oKiroStatus", 0, 10000)
        }
        closeMessages()
        oKiro.setUp(1280, 800, false)
        tryVerify(function () { return oKiro.sizeApplied })
    }

    // ---- finding things ----

    function stacks() {
        var found = []
        for (var i = 0; i < oKiro.children.length; ++i) {
            if (oKiro.children[i].objectName === "settingsStackView")
                found.push(oKiro.children[i])
        }
        return found
    }

    function messages() {
        var found = []
        var items = oKiro.openedItems()
        for (var i = 0; i < items.length; ++i) {
            if (items[i].objectName === "infoDialog")
                found.push(items[i])
        }
        return found
    }

    function closeMessages() {
        messages().forEach(function (dialog) { dialog.destroy() })
        wait(0)
    }

    // The page as the dash settings menu pushes it.
    function openPage() {
        AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
        mouseClick(menu.settingsButton)
        var stack = stacks()[0]
        tryCompare(stack, "busy", false)
        var probe = stack.push(probeUrl, {}, StackView.Immediate)
        page = stack.push(probe.pageComponents().customAnalogSensors, {}, StackView.Immediate)
        verify(page !== null)
        compare(page.objectName, "customAnalogSensorsDialog")
        tryCompare(page, "opacity", 1)
        tryVerify(function () { return row(0) !== null })
        return page
    }

    function list() {
        return findChild(page, "listOfCustomAnalogSensors")
    }

    // Row `i`, brought into view; null while the list has none.
    function row(i) {
        var view = list()
        view.positionViewAtIndex(i, ListView.Contain)
        view.forceLayout()
        return view.itemAtIndex(i)
    }

    function part(i, name) {
        return findChild(row(i), name)
    }

    function record(i) {
        return DevSettings.dash.customAnalogSensors[i]
    }

    // Every field of the 32 records, as plain values.
    function records() {
        return Array.from(DevSettings.dash.customAnalogSensors, function (table) {
            return JSON.stringify({ name: table.name, type: table.sensorType, size: table.tableSize,
                                    tolerance: table.rangeTolerance, a: table.linearA, b: table.linearB,
                                    points: Array.from(table.analogTable, function (p) { return [p[0], p[1]] }) })
        })
    }

    // Picks entry `index` of a combo box as a user does.
    function chooseIndex(box, index) {
        // Faded in (a control that fades takes no click while invisible).
        tryCompare(box, "opacity", 1)
        mouseClick(box)
        tryCompare(box.popup, "opened", true)
        var rows = box.popup.contentItem
        // The list may open scrolled to the current entry.
        tryVerify(function () {
            rows.positionViewAtIndex(index, ListView.Contain)
            rows.forceLayout()
            return rows.itemAtIndex(index) !== null
        })
        mouseClick(rows.itemAtIndex(index))
        tryCompare(box.popup, "visible", false)
    }

    // A standard sensor that reads row `table` on 5 V input `input`.
    function useTable(sensorId, table, input) {
        var sensor = DevSettings.dash.sensors[sensorId]
        sensor.inputDataSource = OkiroEnums.InputSourceCustomAnalog
        sensor.analogTableID = table
        sensor.inputSourceIndex = input
        return sensor
    }

    // Waits until row `i` has grown or shrunk to its height and the list
    // stands still.
    function settle(i) {
        tryVerify(function () { return row(i).height === row(i).fullHeight })
        tryCompare(findChild(page, "scrollAnimation"), "running", false)
    }

    // Folds or unfolds row `i`'s table, once its button has faded in.
    function toggleTable(i) {
        var button = part(i, "showTable")
        tryCompare(button, "opacity", 1)
        mouseClick(button)
        settle(i)
    }

    // The table line of point `point` in row `i`.
    function point(i, point) {
        var table = part(i, "sensorAnalogTable")
        table.forceLayout()
        return table.itemAtIndex(point)
    }

    // Types `text` into `field` as a user does, after emptying it.
    function retype(field, text) {
        mouseClick(field)
        field.selectAll()
        keyClick(Qt.Key_Delete)
        verify(harness.typeText(text))
    }

    function stateOfType(type) {
        return ["disabledState", "linearState", "showVoltTableState", "showOhmTableState", "calibrateState",
                "showCanTable", "showRangeTable"][type]
    }

    function guardText(input, fromFiveVolts) {
        return "Аналоговый вход №" + input + " уже использует этот датчик,\n"
                + "нельзя удалить или сменить его тип\n"
                + (fromFiveVolts ? "c '0-5В датчик' на 'термистор, варистор'"
                                 : "c 'термистор, варистор' на '0-5В датчик'")
                + "\nЧтобы изменить тип, освободите аналоговый вход"
    }
}
