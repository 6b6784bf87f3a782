import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// Tab and Shift+Tab reach every row that holds a control, in every list of
// the module's pages that holds more rows than it shows, at the window sizes
// of a 1280 × 800 and an 800 × 600 screen; each row is scrolled into view as
// it is reached.
HarnessWindow {
    id: oKiro

    EveryListCase {
        id: testCase
        name: "EveryListModule"
        when: windowShown

        // `count` conditions, slots 11 on, of an output or a global function.
        function setConditions(owner, count) {
            var order = []
            for (var i = 0; i < 16; ++i)
                order.push(i < count ? 11 + i : 0)
            for (var c = 0; c < count; ++c) {
                var condition = DevSettings.pdm.functions[11 + c]
                condition.configBits = 1 << 7 // internal
                condition.inChannelType = 6
            }
            owner.functionsOrder = order
            owner.functionsCount = count
        }

        function test_everyRowReached_data() {
            var pdm = OkiroEnums.Device_oZor12
            var pages = [
                { tag: "settings menu", open: function () {
                    AppSettings.lastDeviceIdSelected = pdm
                    oKiro.mainMenuLeft.visible = true
                    mouseClick(oKiro.mainMenuLeft.settingsButton)
                    var stack = oKiro.settingsStacks()[0]
                    tryVerify(function () { return stack.currentItem !== null && stack.currentItem.firstFrameShown })
                } },
                { tag: "live data", name: "pdmRealtimeView" },
                { tag: "inputs", name: "pdmInputsSettings" },
                { tag: "outputs", name: "pdmOutputsList" },
                { tag: "output page", name: "pdmOutputSettingsDialog", props: { currOutput: 0 } },
                { tag: "output page, twelve conditions", name: "pdmOutputSettingsDialog", props: { currOutput: 0 },
                  prepare: function () { testCase.setConditions(DevSettings.pdm.outputs[0], 12) } },
                { tag: "keypad", name: "keypadSettinsDialog", props: { parentDev: pdm } },
                { tag: "keypad buttons", name: "keypadButtonsSettingsDialog",
                  props: { keypads: DevSettings.pdm.keypads, keypadIndex: 0, isDash: false,
                           isCanControlLeds: true } },
                { tag: "keypad extra inputs", name: "keypadTicInputsDialog", props: { keypadIndex: 0 } },
                { tag: "global functions and counters", name: "globalFunctionsAndCountersDialog" },
                { tag: "global function, twelve conditions", name: "globalFunctionDialog", props: { parentFuncId: 30 },
                  prepare: function () {
                      DevSettings.pdm.functions[30].configBits = 1 << 6 // global
                      testCase.setConditions(DevSettings.pdm.functions[30], 12)
                  } },
                { tag: "CAN filters", name: "canInputMessagesDialog", props: { parentDev: pdm } },
                { tag: "CAN digital inputs", name: "canDigitalInputsDialog", props: { parentDev: pdm } },
                { tag: "CAN analog inputs", name: "canAnalogInputsDialog", props: { parentDev: pdm } },
                { tag: "CAN transmit", name: "canOutputMessagesDialog", props: { parentDev: pdm } },
                { tag: "CAN data items", name: "canOutputDataDialog", props: { parentMessage: 0, parentDev: pdm },
                  prepare: function () { testCase.fillCanMessage(DevSettings.pdm.customCan) } },
                { tag: "Wi-Fi", name: "wifiDialog", props: { parentDevice: pdm } },
                { tag: "firmware", name: "updates", props: { parentDevice: pdm } }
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
                openStackPage(OkiroEnums.Device_oZor12, data.page.name, data.page.props)
            console.log(data.tag, "long lists:", walkLists(data.tag))
        }
    }
}
