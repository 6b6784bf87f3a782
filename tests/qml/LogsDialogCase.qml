import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// A test case of the log files dialog (README.md of this folder): it opens
// the dialog under the file's stand-in window (`window`), finds its parts,
// keeps the local log folder and a fake dash for the test, and puts them
// back in cleanup(). A file that declares its own cleanup() calls
// cleanUpLogs() there.
TestCase {
    id: logsCase

    // The file's HarnessWindow.
    property Item window: null
    readonly property string dialogUrl: "qrc:/OKIRO/qml/dialogs/LogsDialog.qml"
    // The dialog open(), and whether it has gone since.
    property var dialog: null
    property bool dialogGone: false
    // The fake dash connectDash() started, until goOffline().
    property var device: null
    // The dash's list of two files of 5 March, 14:02 to 14:40 by its clock,
    // 50 % and 0 % full.
    readonly property var marchList: [0x32, 0xD8, 0x25, 0xE7, 0x65, 0xC0, 0x2E, 0xE7, 0x65,
                                      0x00, 0xD8, 0x25, 0xE7, 0x65, 0xC0, 0x2E, 0xE7, 0x65]
    // Every text the kernel asked the window to show, oldest first.
    property var infoMessages: []

    when: windowShown

    Component.onCompleted: {
        window.oKiroKernel.showInfoMessage.connect(function (text) {
            logsCase.infoMessages = logsCase.infoMessages.concat([text])
        })
    }

    function cleanup() {
        cleanUpLogs()
    }

    function cleanUpLogs() {
        if (dialog)
            dialog.destroy()
        dialog = null
        window.isApplicationActive = true
        window.timerGetLogFilesList.stop()
        window.openerCalls = []
        window.setUp(1280, 800, false)
        if (device)
            device.setAutoReply(true)
        // Messages left open would take the next test's clicks.
        var items = window.openedItems()
        for (var i = 0; i < items.length; ++i) {
            if (items[i].objectName === "infoDialog")
                items[i].destroy()
        }
        removeLocalLogs()
        infoMessages = []
    }

    // ---- bytes ----

    function bytes(list) {
        return new Uint8Array(list).buffer
    }
    function le32(value) {
        return [value & 0xFF, (value >>> 8) & 0xFF, (value >>> 16) & 0xFF, (value >>> 24) & 0xFF]
    }
    // One file of the dash's list: its percentage, start and end time.
    function listEntry(percent, start, end) {
        return [percent].concat(le32(start), le32(end))
    }
    // Bytes that do not shrink when packed, so that a log takes several
    // packets.
    function noise(count, seed) {
        var out = new Uint8Array(count)
        var x = seed
        for (var i = 0; i < count; ++i) {
            x = (x * 1103515245 + 12345) >>> 0
            out[i] = (x >>> 16) & 0xFF
        }
        return out.buffer
    }
    function sameBytes(a, b) {
        var x = new Uint8Array(a)
        var y = new Uint8Array(b)
        if (x.length !== y.length)
            return false
        for (var i = 0; i < x.length; ++i) {
            if (x[i] !== y[i])
                return false
        }
        return true
    }
    // A file URL as the platform's file dialog gives it.
    function fileUrl(path) {
        return "file://" + path.split("/").map(encodeURIComponent).join("/")
    }

    // ---- the local log folder, through the kernel ----

    function localNames() {
        return window.oKiroKernel.localLogsFilesList.map(function (file) { return file.name })
    }
    function localFile(name) {
        var found = window.oKiroKernel.localLogsFilesList.filter(function (file) { return file.name === name })
        return found.length === 1 ? found[0] : null
    }
    function storeLocalLog(name, contents) {
        var folder = harness.makeFolder("stored")
        verify(harness.writeFile(folder + "/" + name, contents))
        compare(window.oKiroKernel.importOlog(folder + "/" + name), "")
        verify(localFile(name) !== null)
    }
    function removeLocalLogs() {
        window.oKiroKernel.localLogsFilesList.forEach(function (file) {
            window.oKiroKernel.deleteFileWithAbsolutePath(file.apath)
        })
        compare(localNames(), [])
    }

    // ---- the dialog ----

    function open() {
        dialogGone = false
        dialog = window.openDialog(dialogUrl)
        verify(dialog !== null)
        dialog.Component.destruction.connect(function () { logsCase.dialogGone = true })
        tryCompare(dialog, "opacity", 1)
        return dialog
    }
    function part(name) {
        return findChild(dialog, name)
    }
    // A tile of a row, once the list has made it.
    function tileOf(listName, index) {
        var list = part(listName)
        tryVerify(function () { return list.itemAtIndex(index) !== null }, 5000)
        return list.itemAtIndex(index)
    }
    function remoteTile(index) {
        return tileOf("remoteListView", index)
    }
    function localTile(index) {
        return tileOf("localListView", index)
    }
    // Clicks a dash file's tile, whose prompt opens, and gives its field.
    function openPrompt(tileIndex) {
        mouseClick(remoteTile(tileIndex))
        verify(part("saveLogDialog").visible)
        return part("nameTextField")
    }

    // ---- the fake dash ----

    // A fake dash whose settings match the program's, holding the log list
    // `list` (bytes as numbers), connected and quiet.
    function connectDash(list) {
        if (device === null) {
            device = harness.startDevice("dash")
            verify(device !== null)
            device.takeImageOf(window.oKiroKernel)
            harness.redial(window.oKiroKernel)
        }
        device.setLogList(bytes(list || []))
        tryCompare(window.oKiroKernel, "oKiroStatus", 1, 10000)
        verify(window.settleLink(logsCase, device), "the connection's exchanges went on")
        device.clearReceived()
    }
    function goOffline() {
        if (device !== null) {
            device.stop()
            device = null
        }
        tryCompare(window.oKiroKernel, "oKiroStatus", 0, 10000)
    }
    // How many commands of this kind (and parameter) the dash read.
    function received(command, parameter) {
        return device.receivedCount(OkiroEnums.CommandMessage, command, parameter === undefined ? -1 : parameter)
    }
    // The dash with `list` and the dialog open on it, its tiles made.
    function openOnDash(list) {
        connectDash(list)
        open()
        tryVerify(function () { return part("oKiroFileListModel").count === list.length / 9 }, 5000)
        return dialog
    }
}
