import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// Tab and Shift+Tab reach every row that holds a control, in every list of
// the dash's pages that holds more rows than it shows, at the window sizes
// of a 1280 × 800 and an 800 × 600 screen; each row is scrolled into view as
// it is reached.
HarnessWindow {
    id: oKiro

    EveryListCase {
        id: testCase
        name: "EveryListDash"
        when: windowShown

        function test_everyRowReached_data() {
            var dash = OkiroEnums.Device_oKiro7
            var pages = [
                { tag: "settings menu", open: function () {
                    AppSettings.lastDeviceIdSelected = dash
                    oKiro.mainMenuLeft.visible = true
                    mouseClick(oKiro.mainMenuLeft.settingsButton)
                    var stack = oKiro.settingsStacks()[0]
                    tryVerify(function () { return stack.currentItem !== null && stack.currentItem.firstFrameShown })
                } },
                { tag: "warnings", name: "listOfSensorsByInputSource", props: { setWarnings: true } },
                { tag: "ECU", name: "listOfSensorsByInputSource", props: { setEcu: true },
                  prepare: function () { DevSettings.dash.setCurrEcu(1) } },
                { tag: "sensor data sources", name: "allSensorsConfigDialog" },
                { tag: "lamps", name: "lampsConfigDialog" },
                { tag: "gear lamps", name: "gearDigitalInputsDialog" },
                { tag: "button actions", name: "actionsConfigDialog" },
                { tag: "switched outputs", name: "outputPortConfig" },
                { tag: "user analog sensors", name: "customAnalogSensors" },
                { tag: "user gauges", name: "userCustomSensorDialog" },
                { tag: "expansion module", name: "moduleDigitalInputsDialog" },
                { tag: "GPS module", name: "gpsModuleSettings" },
                { tag: "keypad", name: "keypadSettinsDialog", props: { parentDev: dash } },
                { tag: "CAN filters", name: "canInputMessagesDialog", props: { parentDev: dash } },
                { tag: "CAN digital inputs", name: "canDigitalInputsDialog", props: { parentDev: dash } },
                { tag: "CAN transmit", name: "canOutputMessagesDialog", props: { parentDev: dash } },
                { tag: "Wi-Fi", name: "wifiDialog" },
                { tag: "firmware", name: "updates", props: { parentDevice: dash } },
                { tag: "CAN data items", name: "canOutputDataDialog", props: { parentMessage: 0, parentDev: dash },
                  prepare: function () { testCase.fillCanMessage(DevSettings.dash.extra.customCan) } },
                { tag: "keypad buttons", name: "keypadButtonsSettingsDialog",
                  props: { keypads: DevSettings.dash.extra.keypads, keypadIndex: 0, isDash: true,
                           isCanControlLeds: true } },
                { tag: "log files, stored logs", open: function () {
                    var folder = harness.makeFolder("logs")
                    verify(harness.writeCircuitLog(folder + "/a.olog", { seconds: 20, rate: 5 }).written)
                    var contents = harness.readFile(folder + "/a.olog")
                    for (var i = 0; i < 10; ++i) {
                        var name = folder + "/заезд " + i + ".olog"
                        verify(harness.writeFile(name, contents))
                        compare(kernel.importOlog(name), "")
                    }
                    testCase.afterTest = function () {
                        kernel.localLogsFilesList.forEach(function (file) {
                            kernel.deleteFileWithAbsolutePath(file.apath)
                        })
                    }
                    var dialog = openDialog("qrc:/OKIRO/qml/dialogs/LogsDialog.qml")
                    // The tiles, after the one that adds a file.
                    tryVerify(function () { return findChild(dialog, "localListView").count === 11 })
                } },
                { tag: "laps of a log", open: function () {
                    var path = harness.makeFolder("laps") + "/laps.olog"
                    verify(harness.writeCircuitLog(path, { seconds: 1800, rate: 5 }).written)
                    var dialog = openDialog("qrc:/OKIRO/qml/dialogs/LapsLogDialog.qml", { logFilePath: path })
                    tryVerify(function () { return dialog.logInfo !== undefined && !dialog.isLoading }, 10000)
                } },
                { tag: "sensor picker", open: function () {
                    openDialog("qrc:/OKIRO/qml/dialogs/SensorMenu.qml", { parent_id: 0 })
                } },
                { tag: "calculated gear", open: function () {
                    openDialog("qrc:/OKIRO/qml/dialogs/GearSettingsDialog.qml")
                } },
                { tag: "logging settings, channels", open: function () {
                    var logs = DevSettings.dash.commonSettings.logsSettings
                    logs.config = logs.config | (1 << OkiroEnums.Log_OnOff)
                    var dialog = openDialog("qrc:/OKIRO/qml/dialogs/LogsSettingsDialog.qml")
                    mouseClick(findChild(dialog, "sensorsListTab"))
                    tryVerify(function () { return findChild(dialog, "listOfSensors") !== null })
                } }
            ]
            var rows = []
            sizes.forEach(function (size) {
                pages.forEach(function (page) {
                    rows.push({ tag: page.tag + ", " + size.w + " × " + size.h, page: page, w: size.w, h: size.h })
                })
            })
            return rows
        }
        function test_everyRowReached(data) {
            oKiro.setUp(data.w, data.h, false)
            tryCompare(oKiro, "sizeApplied", true)
            if (data.page.prepare)
                data.page.prepare()
            if (data.page.open)
                data.page.open()
            else
                openStackPage(OkiroEnums.Device_oKiro7, data.page.name, data.page.props)
            console.log(data.tag, "long lists:", walkLists(data.tag))
        }
    }
}
