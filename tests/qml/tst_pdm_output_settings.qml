import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The module's output page on the program's settings stack, with the real
// kernel and model: what the left column shows of a stored output and what
// each control writes (currents by the board's limits, the peak pushed by
// the permitted current, restarts, the PWM and wipers modes and the
// minimum duty, the configuration bits), the apply that takes them to the
// stored image and to a fake module, and the page at three sizes.
HarnessWindow {
    id: oKiro

    readonly property string editorUrl: "qrc:/OKIRO/qml/logicDialogs/InternalFunctionSettingsDialog.qml"
    // Output 29, index 28: a PWM output; its record in the stored image.
    readonly property int pwmOutput: 28
    readonly property int recordOffset: 4096 + 92 * pwmOutput

    TestCase {
        id: testCase
        name: "PdmOutputSettings"
        when: windowShown

        readonly property var kernel: oKiro.oKiroKernel
        property var page: null
        property var device: null

        function initTestCase() {
            harness.redirect(oKiro.editorUrl, "qrc:/harness/qml/ConditionEditorStandIn.qml")
        }

        function init() {
            failOnWarning(harness.anyWarning)
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oZor12
        }

        function cleanup() {
            oKiro.settingsStacks().forEach(function (stack) { stack.destroy() })
            page = null
            wait(0)
            if (device) {
                device.stop()
                device = null
                tryCompare(kernel, "oKiroStatus", 0, 10000)
            }
            kernel.loadDefaultPdmSettings(false)
            DevSettings.pdm.hasChanges = false
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
        }

        // ---- helpers ----

        function output(index) {
            return DevSettings.pdm.outputs[index]
        }

        // Writes fields of output `index` ("bits": the configuration bits
        // set), nothing pending.
        function store(index, fields) {
            var out = output(index)
            for (var key in fields) {
                if (key === "bits")
                    out.configBits = fields.bits.reduce(function (all, bit) { return all | (1 << bit) }, 0)
                else
                    out[key] = fields[key]
            }
            DevSettings.pdm.hasChanges = false
            return out
        }

        function open(index) {
            page = oKiro.openStackPage(testCase, "pdmOutputSettingsDialog", { currOutput: index })
            compare(page.inited, true)
            return page
        }

        function part(name) {
            return findChild(page, name)
        }

        // What a slider or the spin box shows.
        function shown(name) {
            var control = part(name)
            var label = findChild(control, "valueLabel") || findChild(control, "valueText")
            return label.text
        }

        // Waits until the left column has stopped scrolling (it animates
        // every scroll).
        function settle() {
            var area = part("settingsArea")
            var last = NaN
            tryVerify(function () {
                var now = area.contentY
                var still = now === last
                last = now
                return still
            }, 5000)
        }

        // Brings a control of the left column into view and clicks it (or
        // its child `childName`).
        function press(name, childName) {
            var control = part(name)
            var area = part("settingsArea")
            // A control just shown or hidden moves the others at the next
            // layout: lay them out first.
            part("settingsColumn").forceLayout()
            area.ensureItemVisibleY(control, 0)
            var target = childName ? findChild(control, childName) : control
            tryVerify(function () {
                var y = control.mapToItem(area, 0, 0).y
                return y >= -0.5 && y + control.height <= area.height + 0.5
            }, 5000)
            settle()
            verify(target.visible && target.enabled, name + " " + (childName || ""))
            mouseClick(target)
        }

        function leave() {
            var stack = oKiro.settingsStacks()[0]
            var depth = stack.depth
            mouseClick(findChild(page, "backButton"))
            tryCompare(stack, "depth", depth - 1)
            page = null
        }

        function rows(listName) {
            var list = part(listName)
            var texts = []
            for (var i = 0; i < list.count; ++i)
                texts.push(list.model.get(i).duty)
            return texts
        }

        function record() {
            return new Uint8Array(harness.storedValue("pdmCommonSettings")).slice(oKiro.recordOffset,
                                                                                  oKiro.recordOffset + 92)
        }

        // ---- opening writes nothing ----

        // Substitutes and clamped values are shown, not written; leaving
        // the page raises no flag.
        function test_openAndLeave_data() {
            return [
                { tag: "permitted current 0 shows 5 A", index: 0, fields: { maxCurrent: 0 },
                  shown: { maxCurrentSlider: "5A" } },
                { tag: "a peak below the permitted current shows the lowest peak", index: 0,
                  fields: { maxCurrent: 12, maxInrushCurrent: 10 },
                  shown: { maxCurrentSlider: "12A", maxInrushCurrentSlider: "13A" } },
                { tag: "peak 0 shows 40 A", index: 0, fields: { maxCurrent: 12, maxInrushCurrent: 0 },
                  shown: { maxInrushCurrentSlider: "40A" } },
                { tag: "peak time 50 ms shows 1 s", index: 0, fields: { inrushDelay: 50 },
                  shown: { inrushDelaySlider: "1.00 с" } },
                { tag: "restart pause 0 shows 1 s", index: 0, fields: { retryDelay: 0 },
                  shown: { retryDelaySlider: "1.00 с" } },
                { tag: "minimum duty 0 shows 10 %", index: oKiro.pwmOutput, fields: { minDuty: 0, bits: [2] },
                  shown: { minDutySpinBox: "10 %" } },
                { tag: "endless restarts", index: 0, fields: { retryCount: 255 }, endless: true },
                { tag: "permitted current above the board's", index: 8, fields: { maxCurrent: 40 },
                  shown: { maxCurrentSlider: "10A" } }
            ]
        }
        function test_openAndLeave(data) {
            var out = store(data.index, data.fields)
            var before = {}
            for (var key of ["configBits", "maxCurrent", "maxInrushCurrent", "inrushDelay", "retryDelay",
                             "retryCount", "minDuty"])
                before[key] = out[key]
            open(data.index)
            for (var name in data.shown || {})
                compare(shown(name), data.shown[name], name)
            if (data.endless) {
                compare(part("alwaysRetryCheckBox").checked, true)
                compare(part("retryCountSlider").visible, false)
                compare(part("retryCountSlider").enabled, false)
            }
            leave()
            for (var field in before)
                compare(out[field], before[field], field)
            compare(DevSettings.pdm.hasChanges, false)
        }

        // ---- what the board allows ----

        function test_boardLimits_data() {
            return [
                { tag: "output 9", index: 8, current: [1, 10], peakTop: 100, pwm: false },
                { tag: "output 1", index: 0, current: [5, 25], peakTop: 150, pwm: false },
                { tag: "output 29", index: 28, current: [1, oKiro.pdmDescription.outputsMaxCurrent[28]], peakTop: 100,
                  pwm: true }
            ]
        }
        function test_boardLimits(data) {
            store(data.index, { maxCurrent: 8, bits: [] })
            open(data.index)
            var current = part("maxCurrentSlider"), peak = part("maxInrushCurrentSlider")
            compare([current.minimumValue, current.maximumValue], data.current)
            compare([peak.minimumValue, peak.maximumValue], [9, data.peakTop])
            // Without PWM neither its modes nor its list and tabs.
            compare(part("pwmModeCheckBox").visible, data.pwm)
            for (var name of ["wipersCheckBox", "minDutySpinBox", "minDutyLabel", "tabsBar", "listOfPwmFunctions"])
                compare(part(name).visible, false, name)
            compare(part("standbyCheckBox").visible, false)
            compare(part("listHeaderLabel").text, "Условия включения выхода PDM")
        }

        // Permitted 12 A, peak 13 A: raising the permitted current to 14 A
        // pushes the peak to 15 A and stores it; lowering leaves the peak.
        function test_peakFollowsPermitted() {
            var out = store(0, { maxCurrent: 12, maxInrushCurrent: 13 })
            open(0)
            press("maxCurrentSlider", "plBtn")
            compare([out.maxCurrent, out.maxInrushCurrent], [13, 14])
            press("maxCurrentSlider", "plBtn")
            compare([out.maxCurrent, out.maxInrushCurrent], [14, 15])
            compare(shown("maxInrushCurrentSlider"), "15A")
            press("maxCurrentSlider", "minBtn")
            compare([out.maxCurrent, out.maxInrushCurrent], [13, 15])
            compare(DevSettings.pdm.outputsHasChanges, true)
            compare(DevSettings.pdm.functionsHasChanges, false)
        }

        // A stored 255 restarts endlessly; unchecked it stores 3 and shows
        // 3; checked again it stores 255 while the hidden slider keeps 3.
        function test_restarts() {
            var out = store(0, { retryCount: 255 })
            open(0)
            press("alwaysRetryCheckBox")
            compare(out.retryCount, 3)
            compare(part("retryCountSlider").visible, true)
            compare(part("retryCountSlider").enabled, true)
            compare(shown("retryCountSlider"), "3")
            compare(DevSettings.pdm.outputsHasChanges, true)
            press("retryCountSlider", "plBtn")
            compare(out.retryCount, 4)
            press("alwaysRetryCheckBox")
            compare(out.retryCount, 255)
            compare(part("retryCountSlider").visible, false)
            compare(part("retryCountSlider").value, 4)
        }

        // Each switch changes its own bit and no other.
        function test_bits_data() {
            return [
                { tag: "master switch off", index: 0, bits: [0, 1], press: "masterShutdownCheckBox", after: [1] },
                { tag: "master switch on", index: 0, bits: [], press: "masterShutdownCheckBox", after: [0] },
                { tag: "wipers on", index: oKiro.pwmOutput, bits: [1, 2], press: "wipersCheckBox", after: [1, 2, 4] },
                { tag: "wipers off", index: oKiro.pwmOutput, bits: [2, 3, 4], press: "wipersCheckBox", after: [2, 3] }
            ]
        }
        function test_bits(data) {
            var out = store(data.index, { bits: data.bits })
            open(data.index)
            press(data.press)

            compare(out.configBits, data.after.reduce(function (all, bit) { return all | (1 << bit) }, 0))
            compare(DevSettings.pdm.outputsHasChanges, true)
            compare(DevSettings.pdm.functionsHasChanges, false)
        }

        // ---- PWM ----

        // Switching PWM off empties every slot and bit, flags the functions
        // and shows the condition list; the wipers bit stays. On again, the
        // duty tab shows every slot empty.
        function test_pwmOff() {
            var out = store(oKiro.pwmOutput, { bits: [0, 2, 4], minDuty: 10, pwmFunctionsOrder: [3, 0, 0, 7, 0, 0, 0,
                            0, 0, 0, 0, 0, 0, 0, 0, 9], pwmFunctionsActiveBits: 0x8009 })
            open(oKiro.pwmOutput)
            compare(part("wipersCheckBox").visible, true)
            compare(part("tabsBar").visible, true)
            compare(part("listHeaderLabel").text, "Условия назначения скважности выхода PDM")
            press("pwmModeCheckBox")
            compare(Array.from(out.pwmFunctionsOrder), [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0])
            compare(out.pwmFunctionsActiveBits, 0)
            compare(out.configBits, (1 << 0) | (1 << 4))
            compare([DevSettings.pdm.functionsHasChanges, DevSettings.pdm.outputsHasChanges], [true, true])
            compare([part("tabsBar").visible, part("wipersCheckBox").visible, part("minDutySpinBox").visible],
                    [false, false, false])
            compare([part("listOfFunctions").visible, part("listOfPwmFunctions").visible], [true, false])
            press("pwmModeCheckBox")
            compare(out.configBits, (1 << 0) | (1 << 2) | (1 << 4))
            compare([part("listOfFunctions").visible, part("listOfPwmFunctions").visible], [false, true])
            compare(part("listOfPwmFunctions").count, 16)
            compare(findChild(part("listOfPwmFunctions").itemAtIndex(0), "addDutyButton").visible, true)
        }

        // A higher minimum drops the steps below it with their conditions;
        // a lower one brings them back empty.
        function test_minDuty() {
            var out = store(oKiro.pwmOutput, { bits: [2], minDuty: 10,
                            pwmFunctionsOrder: [3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8],
                            pwmFunctionsActiveBits: 0x801F })
            open(oKiro.pwmOutput)
            for (var i = 0; i < 4; ++i)
                press("minDutySpinBox", "plusButton")
            compare(out.minDuty, 30)
            compare(Array.from(out.pwmFunctionsOrder).slice(0, 6), [0, 0, 0, 0, 7, 0])
            compare(out.pwmFunctionsActiveBits, 0x8010)
            compare([DevSettings.pdm.functionsHasChanges, DevSettings.pdm.outputsHasChanges], [true, true])
            compare(rows("listOfPwmFunctions")[0], "35%")
            press("minDutySpinBox", "minusButton")
            compare(out.minDuty, 25)
            compare(rows("listOfPwmFunctions").slice(0, 2), ["30%", "35%"])
            compare(out.pwmFunctionsActiveBits, 0x8010)
        }

        // ---- the apply ----

        // Online with the module, output 29 named (the apply resets unnamed
        // outputs): PWM on, minimum 30, apply: one settings image crosses,
        // holding both. The page is opened first: on a busy machine its
        // first opening may hold the program long enough for the link's
        // watchdog to drop a module that is already there.
        function test_applyOnline() {
            var out = store(oKiro.pwmOutput, { outputName: "Вентилятор", bits: [0], minDuty: 10 })
            kernel.applyNewPdmSettings()
            open(oKiro.pwmOutput)
            device = oKiro.connectDevice(testCase, "pdm")
            compare(page.dialogTitle.text, "Настройка выхода #29 Вентилятор")
            press("pwmModeCheckBox")
            for (var i = 0; i < 4; ++i)
                press("minDutySpinBox", "plusButton")
            compare(rows("listOfPwmFunctions"), ["35%", "40%", "45%", "50%", "55%", "60%", "65%", "70%", "75%",
                                                 "80%", "85%", "100%"])
            compare(part("applyButtonRight").visible, true)
            mouseClick(part("applyButtonRight"))
            compare(DevSettings.pdm.hasChanges, false)
            compare(part("applyButtonRight").visible, false)
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.PdmCommonSettings) > 0
            }, 10000)
            verify(oKiro.settleLink(testCase, device))
            compare(device.receivedCount(OkiroEnums.FlashData, OkiroEnums.PdmCommonSettings), 1)
            var stored = record()
            compare(stored[46], 30)
            compare(stored[32] & 0x05, 0x05)
            var sent = new Uint8Array(device.receivedData(device.received.findIndex(function (message) {
                return message.type === OkiroEnums.PdmCommonSettings
            })))
            compare(sent.slice(oKiro.recordOffset, oKiro.recordOffset + 92), stored)
            compare(out.minDuty, 30)
        }

        // New settings from the module or a file close the page unsaved.
        function test_newSettingsClose() {
            open(0)
            var stack = oKiro.settingsStacks()[0]
            var depth = stack.depth
            kernel.newConfigDownloadedFromOkiro()
            tryCompare(stack, "depth", depth - 1)
            page = null
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false },
                { tag: "small", width: 672, height: 420, mobile: false },
                { tag: "phone", width: 2340, height: 1080, mobile: true },
                { tag: "800x600-screen", width: 560, height: 303, mobile: false },
                { tag: "960x600-screen", width: 672, height: 373, mobile: false },
                { tag: "1280x800-screen", width: 900, height: 515, mobile: false }
            ]
        }
        function test_pictures(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            DevSettings.pdm.inputs[0].inputName = "Кнопка"
            DevSettings.pdm.inputs[2].inputName = "Выключатель стоп-сигнала левый"
            for (var id = 11; id <= 13; ++id) {
                var func = DevSettings.pdm.functions[id]
                func.inChannelType = 1
                func.inChannel = id - 11
                func.trueDelayHystOrFlash = id === 12 ? 500 : 0
            }
            // A long one: "Переключение, мигание, если вход PDM #3(Выключатель
            // стоп-сигнала левый) активен, (ДА = 1.50 сек, НЕТ = 0.75 сек) (ИНВЕРТ.)".
            var flash = DevSettings.pdm.functions[13]
            flash.conditionOperator = OkiroEnums.IfFlash
            flash.trueDelayHystOrFlash = 1500
            flash.falseDelayHystOrFlash = 750
            flash.configBits |= 1 << OkiroEnums.FunctionIsInvert
            store(oKiro.pwmOutput, { outputName: "Вентилятор радиатора", bits: [0, 2], minDuty: 30, maxCurrent: 15,
                                     maxInrushCurrent: 60, inrushDelay: 1500, retryDelay: 2000, retryCount: 3,
                                     functionsCount: 3, functionsOrder: [11, 12, 13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
                                     operatorsBetweenFunctions: 1,
                                     pwmFunctionsOrder: [0, 0, 0, 0, 11, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 13],
                                     pwmFunctionsActiveBits: 0x8050 })
            open(oKiro.pwmOutput)
            // The left column within its frame, the lists right of it.
            var frame = part("leftFrame")
            verify(part("settingsArea").x + part("settingsArea").width <= frame.width + 0.5)
            compare(part("listOfFunctions").x, frame.width)
            compare(part("tabsBar").x, frame.width)
            // The fades of what the load enabled have run.
            var upButton = findChild(part("listOfFunctions").itemAtIndex(1), "upButton")
            tryCompare(findChild(upButton, "buttonBackground"), "color", Qt.color("#2385b2"))
            tryCompare(part("pwmModeCheckBox"), "opacity", 1)
            oKiro.saveGrab(testCase, "pdm-output-" + data.tag + "-conditions")
            // The conditions' texts keep the window's smallest size, whole or
            // ending in an ellipsis.
            compare(oKiro.smallTexts(part("listOfFunctions")), [], "under " + AppStyle.smallestTextSize + " px")
            compare(oKiro.cutTexts(part("listOfFunctions")), [])
            var longTitle = findChild(part("listOfFunctions").itemAtIndex(2), "conditionTitle")
            verify(longTitle.text.indexOf("(ИНВЕРТ.)") > 0, longTitle.text)
            verify(!longTitle.truncated)
            mouseClick(findChild(part("tabsBar"), "pwmTab"))
            compare(page.normalFuncTab, false)
            compare(part("listOfPwmFunctions").visible, true)
            oKiro.saveGrab(testCase, "pdm-output-" + data.tag + "-duty")
            var area = part("settingsArea")
            var end = area.contentHeight - area.height
            area.contentY = end
            tryCompare(area, "contentY", end)
            oKiro.saveGrab(testCase, "pdm-output-" + data.tag + "-column-end")
        }
    }
}
