import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.2
import OKIRO 1.0

// A test case around the sensor data-source page on the program's settings
// stack, for a HarnessWindow file (id `oKiro`): every test starts from the
// default settings with nothing pending, opens the page with openPage() (or
// openPageFromMenu()) and leaves no page, stack, message or fake dash
// (`device`, when a test set it) behind; the helpers find rows, their
// combos and panels, read the sensors and CAN slots, and choose entries as a
// user does.
TestCase {
    id: sensorSourcesCase

    readonly property string probeUrl: "qrc:/harness/qml/StackProbePage.qml"

    readonly property var menu: oKiro.mainMenuLeft
    readonly property var kernel: oKiro.oKiroKernel
    property var device: null
    property var page: null

    function init() {
        // Every test starts from the default settings, nothing pending.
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
        return oKiro.settingsStacks()
    }

    // The information dialogs over the window.
    function closeMessages() {
        var items = oKiro.openedItems()
        for (var i = items.length - 1; i >= 0; --i) {
            if (items[i].infoMessageText !== undefined)
                items[i].destroy()
        }
        wait(0)
    }

    // The page, pushed on the settings stack the menu opens.
    function openPage() {
        AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
        mouseClick(menu.settingsButton)
        var stack = stacks()[0]
        tryCompare(stack, "busy", false)
        // Pushed at once: the slide of the stack is not what is tested here.
        var probe = stack.push(probeUrl, {}, StackView.Immediate)
        page = stack.push(probe.pageComponents().allSensorsConfigDialog, {}, StackView.Immediate)
        verify(page !== null)
        tryCompare(page, "opacity", 1)
        tryVerify(function () { return row(OkiroEnums.EngineRpm_index) !== null })
        return page
    }

    // The page as the user reaches it: through its row of the dash's
    // settings menu.
    function openPageFromMenu() {
        AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
        mouseClick(menu.settingsButton)
        var settings = stacks()[0]
        tryCompare(settings, "busy", false)
        var settingsMenu = settings.currentItem
        compare(settingsMenu.objectName, "basicSettingsDialog")
        var view = findChild(settingsMenu, "mainSettingListView")
        var model = settingsMenu.settingsModel
        var index = -1
        for (var i = 0; i < model.count; ++i) {
            if (model.get(i).idd === OkiroEnums.Settings_SensorsInputConfig)
                index = i
        }
        verify(index >= 0)
        view.positionViewAtIndex(index, ListView.Contain)
        var menuRow = view.itemAtIndex(index)
        mouseClick(menuRow.rowMouseArea, 10 * AppStyle.pixelScale, menuRow.height / 2)
        tryCompare(settings, "busy", false)
        compare(settings.depth, 2)
        page = settings.currentItem
        tryVerify(function () { return row(OkiroEnums.EngineRpm_index) !== null })
        return settingsMenu
    }

    function stack() {
        return stacks()[0]
    }

    function list() {
        return findChild(page, "sensorsList")
    }

    function listedIds() {
        var model = findChild(page, "sensorsListModel")
        var ids = []
        for (var i = 0; i < model.count; ++i)
            ids.push(model.get(i).idd)
        return ids
    }

    // The row of a sensor, brought into view; null while the list has none.
    function row(sensId) {
        var view = list()
        var index = listedIds().indexOf(sensId)
        if (index < 0)
            return null
        view.positionViewAtIndex(index, ListView.Contain)
        view.forceLayout()
        return view.itemAtIndex(index)
    }

    function sourceBox(sensId) { return findChild(row(sensId), "channelTypeComboBox") }
    function inputBox(sensId) { return findChild(row(sensId), "channelInComboBox") }
    function infoOf(sensId) { return findChild(row(sensId), "infoLabel").text }

    function texts(box) {
        var result = []
        for (var i = 0; i < box.model.count; ++i)
            result.push(box.model.get(i).text)
        return result
    }

    // Picks the entry with `text` in a combo box as a user does; a box of a
    // sensor's row is picked with its row in view.
    function pick(box, text) {
        var index = texts(box).indexOf(text)
        verify(index >= 0, "no entry " + text + " in " + JSON.stringify(texts(box)))
        var sensId = box.parent.sensId
        oKiro.chooseInCombo(sensorSourcesCase, box, index,
                            sensId === undefined ? null : function () { row(sensId) })
    }

    // Picks an entry in a sensor row's combo box; the row settles at its new
    // height before the next click.
    function choose(box, text) {
        pick(box, text)
        var sensorRow = box.parent
        tryVerify(function () { return sensorRow.height === sensorRow.fullHeight })
    }

    function chooseInput(sensId, inputIndex) {
        var box = inputBox(sensId)
        for (var i = 0; i < box.model.count; ++i) {
            if (box.model.get(i).inputIndex === inputIndex)
                return choose(box, box.model.get(i).text)
        }
        fail("no input " + inputIndex)
    }

    function sensor(id) {
        return id > 99 ? DevSettings.dash.customSensors[id - 100] : DevSettings.dash.sensors[id]
    }

    function panel(name) {
        return findChild(page, name)
    }

    function waitPanel(name, open) {
        var item = panel(name)
        tryCompare(item, "openness", open ? 1 : 0, 5000)
        return item
    }

    function nameUserSensor(id, name, group) {
        var user = sensor(id)
        user.customShortName = name
        user.analogGroup = group
    }

    function canSlot(id) {
        return DevSettings.dash.extra.customCan.canAnalogInputs[id > 99 ? id - 100 + 32 : id]
    }
}
