import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// A test case of the logging settings dialog (README.md of this folder):
// every test starts from the default dash settings, stored, with nothing
// pending (a file with its own init() calls resetSettings(), one with its
// own cleanup() cleanUpSettings()); it opens the dialog as the window does, answers its
// confirmation, reads the logging block of the stored image and drives a
// fake dash, and leaves no dialog, pop-up or dash behind.
TestCase {
    id: settingsCase

    // The file's HarnessWindow.
    property Item window: null
    readonly property string dialogUrl: "qrc:/OKIRO/qml/dialogs/LogsSettingsDialog.qml"
    // Where the logging settings lie in the dash's stored image, and the
    // common record's checksum, renewed with every change of the record.
    readonly property int logsOffset: 5880 + 496
    readonly property int logsSize: 24
    readonly property int commonCrcOffset: 5880 + 976
    // The dialog open() made, and whether it has gone since.
    property var dialog: null
    property bool dialogGone: false
    // The fake dash connectDash() started.
    property var device: null

    readonly property var kernel: window.oKiroKernel

    when: windowShown

    function init() {
        resetSettings()
    }
    function cleanup() {
        cleanUpSettings()
    }

    // The default settings, stored, nothing pending.
    function resetSettings() {
        kernel.resetOkiroSettings()
        DevSettings.dash.hasChanges = false
    }
    // Stores the model's logging settings in the image (offline: nothing
    // is sent), as a start to compare with.
    function storeModel() {
        DevSettings.dash.commonSettingsHasChanges = true
        kernel.applyNewOkiroSettings()
    }

    function cleanUpSettings() {
        if (dialog && !dialogGone)
            dialog.destroy()
        dialog = null
        for (var round = 0; round < 10 && window.lastDialog !== null; ++round) {
            var shown = window.lastDialog
            shown.destroy()
            tryVerify(function () { return window.lastDialog !== shown }, 5000)
        }
        if (device) {
            device.stop()
            device = null
            tryCompare(kernel, "oKiroStatus", 0, 10000)
        }
        window.openerCalls = []
        window.setUp(1280, 800, false)
        tryCompare(window, "sizeApplied", true)
    }

    // ---- the settings ----

    function logs() {
        return DevSettings.dash.commonSettings.logsSettings
    }
    // Writes fields of the logging settings (a map of its properties).
    function store(fields) {
        for (var key in fields)
            logs()[key] = fields[key]
    }
    function storedImage() {
        return Array.from(new Uint8Array(harness.storedValue("allSettingsData")))
    }
    // The logging block of the stored image, 24 bytes.
    function storedBlock() {
        return storedImage().slice(logsOffset, logsOffset + logsSize)
    }
    function le16(bytes, at) {
        return bytes[at] | (bytes[at + 1] << 8)
    }
    function le32(bytes, at) {
        return (bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24)) >>> 0
    }
    // The block's fields by name, as stored.
    function storedFields() {
        var b = storedBlock()
        return {
            config: b[0], rateHz: b[1], maxFilesCount: b[2], logFileSizeMB: b[3], logPauseDelay: b[4],
            logTrigger1SourceId: b[8], logTrigger2SourceId: b[9], modules: le16(b, 10),
            trigger1Value: le16(b, 12), trigger2Value: le16(b, 14), stdSensors: le32(b, 16),
            customSensors: le32(b, 20)
        }
    }
    // Offsets where two images differ, the common record's checksum aside.
    function differences(before, after) {
        compare(after.length, before.length)
        var found = []
        for (var i = 0; i < before.length; ++i) {
            var isChecksum = i >= commonCrcOffset && i < commonCrcOffset + 4
            if (before[i] !== after[i] && !isChecksum)
                found.push(i)
        }
        return found
    }

    // ---- the dialog ----

    function open() {
        dialogGone = false
        dialog = window.openDialog(dialogUrl)
        verify(dialog !== null)
        dialog.Component.destruction.connect(function () { settingsCase.dialogGone = true })
        compare(dialog.inited, true)
        // Laid out before anything is clicked.
        waitForRendering(dialog)
        return dialog
    }
    function part(name) {
        var found = findChild(dialog, name)
        verify(found !== null, name)
        return found
    }
    function waitGone() {
        tryCompare(settingsCase, "dialogGone", true, 5000)
    }
    // The texts of a combo box's rows.
    function texts(box) {
        var result = []
        for (var i = 0; i < box.model.count; ++i)
            result.push(box.model.get(i).text)
        return result
    }
    function choose(box, index) {
        window.chooseInCombo(settingsCase, box, index)
        compare(box.currentIndex, index)
    }
    // Replaces a field's text by typing, as a user does.
    function retype(field, text) {
        mouseClick(field)
        verify(field.activeFocus)
        field.selectAll()
        verify(harness.typeText(text))
        keyClick(Qt.Key_Tab)
    }

    // Clicks "Сохранить" and answers the confirmation with its button
    // `buttonName` ("okBtn", "cancelBtn"), with Escape for "escape", or with
    // the keys of a list (Tab to a button, then Space or Return).
    function save(buttonName) {
        mouseClick(part("saveButton"))
        var shown = window.lastDialog
        verify(shown !== null, "no confirmation")
        tryCompare(shown, "opened", true)
        if (buttonName === "escape") {
            keyClick(Qt.Key_Escape)
        } else if (Array.isArray(buttonName)) {
            // Keys, as a user who opened it with the mouse goes on.
            buttonName.forEach(function (key) { keyClick(key) })
        } else {
            var button = findChild(shown.contentItem, buttonName) || findChild(shown.background, buttonName)
            verify(button !== null, buttonName)
            tryCompare(button, "enabled", true)
            mouseClick(button)
        }
        tryVerify(function () { return window.lastDialog !== shown }, 5000)
        return shown
    }
    // "Сохранить" and "Ок": the dialog saves and goes.
    function saveAndClose(answer) {
        save(answer || "okBtn")
        waitGone()
    }

    // ---- the channel tab ----

    function openChannels() {
        mouseClick(part("sensorsListTab"))
        compare(dialog.isSettingsActive, false)
        tryVerify(function () { return findChild(dialog, "listOfSensors") !== null }, 5000)
        return findChild(dialog, "listOfSensors")
    }
    // The row `index` of the channel list, brought into view.
    function channelRow(index) {
        var list = findChild(dialog, "listOfSensors")
        list.positionViewAtIndex(index, ListView.Contain)
        list.forceLayout()
        var row = list.itemAtIndex(index)
        verify(row !== null, "row " + index)
        return row
    }
    function channelIds() {
        var model = part("sensorAndModulesListModel")
        var ids = []
        for (var i = 0; i < model.count; ++i)
            ids.push(model.get(i).idd)
        return ids
    }
    function channelSwitch(idd) {
        var index = channelIds().indexOf(idd)
        verify(index >= 0, "no row of " + idd)
        return findChild(channelRow(index), "enablChkBox")
    }
    function capacityText() {
        return [dialog.logFileDuration, dialog.logDuration]
    }

    // ---- the fake dash ----

    function connectDash() {
        device = window.connectDevice(settingsCase, "dash")
        return device
    }
    // What the dash read besides keep-alives.
    function receivedBesidesKeepAlive() {
        return device.received.filter(function (message) {
            return !(message.action === OkiroEnums.CommandMessage && message.type === OkiroEnums.KeepOnline)
        })
    }
}
