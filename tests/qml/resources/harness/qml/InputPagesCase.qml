import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// A test case around the pages that give the dash's inputs to lamps, gear
// lamps and button actions, for a HarnessWindow file (id `oKiro`): every test
// starts from the default settings with nothing pending and leaves no page,
// stack, message or fake dash behind. open(name) pushes a page on the
// program's settings stack and waits until all its rows are set up; the
// helpers find rows and controls, write fixture records and answer the
// message pop-up. `announcements` counts the page's digitalInputsBusyStateChanged.
// Any warning fails the test.
TestCase {
    id: inputPagesCase

    when: windowShown

    readonly property var kernel: oKiro.oKiroKernel
    readonly property var page: driver.page
    // A fake dash a test started; stopped after the test.
    property var device: null
    readonly property SignalSpy announcements: announcementSpy
    readonly property var listNames: ({ lampsConfigDialog: "lampsList", gearDigitalInputsDialog: "gearsList",
                                        actionsConfigDialog: "actionsList" })

    readonly property CanPageDriver driver: CanPageDriver { testCase: inputPagesCase }
    readonly property SignalSpy announcementSpy: SignalSpy { signalName: "digitalInputsBusyStateChanged" }

    function init() {
        // A script error of a page shows only as a warning.
        failOnWarning(harness.anyWarning)
        kernel.resetOkiroSettings()
        DevSettings.dash.hasChanges = false
        oKiro.openerCalls = []
    }

    function cleanup() {
        announcementSpy.target = null
        announcementSpy.clear()
        driver.closeAll()
        if (device) {
            device.stop()
            device = null
            tryCompare(kernel, "oKiroStatus", 0, 10000)
        }
        closeMessages()
        oKiro.setUp(1280, 800, false)
        tryVerify(function () { return oKiro.sizeApplied })
    }

    // The page `name` of the settings stack, once every row has set itself
    // up from its record (the action rows do it a turn after they are made).
    function open(name) {
        driver.listName = listNames[name]
        driver.open(name)
        announcementSpy.target = page
        var view = driver.list()
        tryVerify(function () {
            for (var i = 0; i < view.count; ++i) {
                if (!isSetUp(view.itemAtIndex(i)))
                    return false
            }
            return true
        }, 5000, "rows of " + name + " set up")
        return page
    }

    // A row shows its record's kind once it is set up (or "Нет" for a kind
    // it does not offer).
    function isSetUp(item) {
        if (item === null)
            return false
        var record = item.lamp !== undefined ? item.lamp : item.action
        var types = findChild(item, "channelTypeCombo").model
        var offered = false
        for (var i = 0; i < types.count; ++i)
            offered = offered || types.get(i).channelTypeIndex === record.inChannelType
        return item.selectedChannelType() === (offered ? record.inChannelType : OkiroEnums.ChannelType_DisabledFunction)
    }

    // Row i of the page's list, scrolled into view.
    function row(i) {
        driver.list().positionViewAtIndex(i, ListView.Contain)
        return driver.row(i)
    }

    // Control `name` of row i, in view.
    function control(i, name) {
        return findChild(row(i), name)
    }

    // The row of lamp `lampIndex` on the lamp page (catalogue order) or the
    // gear page.
    function lampRowIndex(lampIndex) {
        if (page.objectName === "gearDigitalInputsDialog")
            return lampIndex - OkiroEnums.Lamp_Gear_Neutral
        var catalogue = kernel.lampsInfo
        for (var i = 0; i < catalogue.length; ++i) {
            if (catalogue[i].lampIndex === lampIndex)
                return i
        }
        return -1
    }

    function lamp(i) {
        return DevSettings.dash.extra.lamps[i]
    }

    function action(i) {
        return DevSettings.dash.extra.actions[i]
    }

    // Writes `fields` into a model record, as a stored image would hold them.
    function store(record, fields) {
        for (var key in fields)
            record[key] = fields[key]
    }

    // A lamp or action record on a digital input of the dash.
    function onInput(record, input) {
        store(record, { inChannelType: OkiroEnums.ChannelType_oKiroInputsState, inChannel: input })
    }

    // A sensor on frequency input `input` (the digital input of that number).
    function onFrequencyInput(sensor, input) {
        store(sensor, { inputDataSource: OkiroEnums.InputSourceFrequency, inputSourceIndex: input })
    }

    // The entry of digital input `input` in an input list, as the board the
    // kernel describes now names its pin (a fake dash reports its own).
    function inputEntry(input) {
        return "Пин " + kernel.oKiroDescription["DI"][input] + ", вход #" + (input + 1)
    }

    function texts(box) {
        return driver.texts(box)
    }

    function choose(box, text) {
        driver.choose(box, text)
    }

    // Opens a list and clicks its entry `index`, which may refuse the click.
    function clickEntry(box, index) {
        mouseClick(box)
        tryCompare(box.popup, "opened", true)
        var rows = box.popup.contentItem
        rows.positionViewAtIndex(index, ListView.Contain)
        tryVerify(function () { return rows.itemAtIndex(index) !== null })
        mouseClick(rows.itemAtIndex(index))
    }

    // The four fields of a lamp or action record.
    function fieldsOf(record) {
        return { inChannelType: record.inChannelType, inChannel: record.inChannel,
                 isInverse: record.isInverse, isPullUp: record.isPullUp }
    }

    // The message pop-up the page opened last, while it is open.
    function popUp() {
        return oKiro.lastDialog
    }

    function answerPopUp(accept) {
        var dialog = popUp()
        verify(dialog !== null, "no pop-up")
        mouseClick(findChild(dialog.contentItem, accept ? "okBtn" : "cancelBtn"))
        tryVerify(function () { return oKiro.lastDialog === null || !oKiro.lastDialog.visible })
    }

    function closeMessages() {
        var items = oKiro.openedItems()
        for (var i = items.length - 1; i >= 0; --i) {
            if (items[i].infoMessageText !== undefined)
                items[i].destroy()
        }
        if (oKiro.lastDialog)
            oKiro.lastDialog.destroy()
        wait(0)
    }

    function storedImage() {
        var image = new Uint8Array(harness.storedValue("allSettingsData"))
        compare(image.length, 28876)
        return image
    }
}
