import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The user interface's preferences across a restart of the program: what
// one run writes, the next reads back in the same types. A fresh engine
// stands for the next run, after the store has been read back from its file.
TestCase {
    id: testCase
    name: "Preferences"

    readonly property var hexLists: ["canInputMessagesIdFormatIsHex", "canOutputMessagesIdFormatIsHex",
                                     "canInputMessagesIdFormatIsHexDash", "canOutputMessagesIdFormatIsHexDash"]

    function writtenAndReadBack(name, list) {
        AppSettings[name] = list
        AppSettings.sync()
        // The settings element writes its changes a moment later.
        tryVerify(function () {
            var stored = harness.storedValue(name)
            return list.length === 0 ? !stored || stored.length === 0
                                     : stored !== undefined && stored.length === list.length
        })
        wait(600)
        harness.reloadStoreFromDisk()
        return harness.evaluateInFreshEngine("AppSettings." + name)
    }

    function test_hexListsComeBackAsNumbers_data() {
        var rows = []
        hexLists.forEach(function (name) {
            rows.push({ tag: name + ", three entries", name: name, list: [1, 0, 1] })
        })
        rows.push({ tag: "one entry", name: hexLists[0], list: [1] })
        rows.push({ tag: "empty", name: hexLists[1], list: [] })
        return rows
    }
    function test_hexListsComeBackAsNumbers(data) {
        var read = writtenAndReadBack(data.name, data.list)
        verify(Array.isArray(read), data.name + " reads as " + JSON.stringify(read))
        compare(read.length, data.list.length)
        for (var i = 0; i < read.length; ++i) {
            verify(typeof read[i] === "number", data.name + "[" + i + "] reads as a " + typeof read[i])
            verify(read[i] === data.list[i], data.name + "[" + i + "] reads " + read[i])
        }
    }

    // A list the store holds in another shape (a lone value, a word) is
    // still a list of numbers when read.
    function test_oddStoredListsBecomeNumberLists() {
        compare(AppSettings.numberList("1"), [1])
        compare(AppSettings.numberList(undefined), [])
        compare(AppSettings.numberList(["1", "x", 0]), [1, 0, 0])
    }

    function test_otherKeysKeepTheirTypes() {
        AppSettings.lastSettingsFolder = "/home/user/okiro settings"
        AppSettings.lastDeviceIdSelected = 4
        AppSettings.gear_settings_isUseDiff = false
        tryVerify(function () { return harness.storedValue("lastDeviceIdSelected") == 4 })
        wait(600)
        harness.reloadStoreFromDisk()
        compare(harness.evaluateInFreshEngine("AppSettings.lastSettingsFolder"), "/home/user/okiro settings")
        verify(harness.evaluateInFreshEngine("AppSettings.lastDeviceIdSelected") === 4)
        verify(harness.evaluateInFreshEngine("AppSettings.gear_settings_isUseDiff") === false)
    }
}
