import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The cells of the dash preview with the real kernel and settings model: the
// cell base's click and warning flag, the standard cell's value text, blink
// and round-mode variants, the AWD indicator's lock lamps.
HarnessWindow {
    id: oKiro

    ReferenceTimer { id: referenceDelay; interval: 1500 }

    // The mode the switcher shows, read by name as under the real switcher.
    QtObject {
        id: dashRimuSkinStack
        property int currMode: 0
    }

    // A skin layout: its cells take its own scale, width / 1280.
    Component {
        id: cellsLayout
        Rectangle {
            color: "black"
            width: 1280
            height: width / 1.6
            property real scaleX: width / 1280

            BasicSensorItem {
                objectName: "cellA"
                x: 20 * scaleX
                y: 150 * scaleX
                width: 200 * scaleX
                height: 120 * scaleX
            }
            BasicSensorItem {
                objectName: "cellB"
                x: 260 * scaleX
                y: 150 * scaleX
                width: 200 * scaleX
                height: 120 * scaleX
            }
            WarningButtonRedRect {
                objectName: "standardCell"
                x: 86 * scaleX
                y: 593 * scaleX
                width: 238 * scaleX
                height: 179 * scaleX
            }
            Item {
                objectName: "awdHolder"
                x: 600 * scaleX
                y: 150 * scaleX
                width: 300 * scaleX
                height: 400 * scaleX
                AwdIndicator {
                    objectName: "awd"
                    width: 216 * scaleX
                    height: 1.2 * width
                }
            }
        }
    }

    TestCase {
        id: testCase
        name: "SkinCells"
        when: windowShown

        property var savedModuleChannels: []

        function initTestCase() {
            savedModuleChannels = Array.from(DevSettings.dash.commonSettings.input16ChannelModuleSettings)
        }

        function cleanup() {
            oKiroKernel.curSkinNum = 0
            oKiroKernel.curSkinMode = 0
            DevSettings.dash.commonSettings.input16ChannelModuleSettings = savedModuleChannels
            oKiro.openerCalls = []
            oKiro.setUp(1280, 800, false)
        }

        function makeLayout(width) {
            var layout = createTemporaryObject(cellsLayout, oKiro)
            layout.width = width || 1280
            return layout
        }

        // A cell that shows its values at once.
        function cell(layout, name) {
            var found = findChild(layout, name)
            verify(found !== null, name)
            found.valueAnimationDuration = 0
            return found
        }

        function test_click_data() {
            return [
                { tag: "changeable cell opens the picker with its place and masks", canChange: true, sensID: 2,
                  pos: 7, opener: "sensorMenuShow", args: [7, 0xFFDFFFFF, 0xFFFFFFFF, true] },
                { tag: "changeable cell with its own masks", canChange: true, sensID: 0, pos: 8, std: 0xFFFFFFFF,
                  custom: 0, circuits: false, opener: "sensorMenuShow", args: [8, 0xFFFFFFFF, 0, false] },
                { tag: "fixed cell without a sensor", canChange: false, sensID: 0, pos: 3, opener: "" },
                { tag: "fixed engine speed", canChange: false, sensID: 16, pos: 3,
                  opener: "showRpmWarningDialog", args: [] },
                { tag: "fixed gear", canChange: false, sensID: 19, pos: 3, opener: "gearSettingsDialogShow", args: [] },
                { tag: "fixed oil temperature", canChange: false, sensID: 2, pos: 3,
                  opener: "warningDialogShow", args: [2] },
                { tag: "fixed custom sensor", canChange: false, sensID: 100, pos: 3,
                  opener: "warningDialogShow", args: [100] }
            ]
        }
        function test_click(data) {
            var layout = makeLayout()
            var target = cell(layout, "cellA")
            target.isCanChangeSensID = data.canChange
            target.sensID = data.sensID
            target.skinPos = data.pos
            if (data.std !== undefined) {
                target.availableStdSensors = data.std
                target.availableCustomSensors = data.custom
                target.isCircuitSensorsAvailable = data.circuits
            }
            mouseClick(target)
            var calls = oKiro.openerCalls
            compare(target.warningActive, data.opener !== "")
            if (data.opener === "") {
                compare(calls.length, 0)
                return
            }
            compare(calls.length, 1)
            compare(calls[0].name, data.opener)
            compare(calls[0].args.length, data.args.length)
            for (var i = 0; i < data.args.length; ++i) {
                var arg = calls[0].args[i]
                compare(typeof arg === "number" ? arg >>> 0 : arg, data.args[i], "argument " + i)
            }
        }

        function test_defaultMaskLeavesOutTheAwdIndicatorOnly() {
            var mask = cell(makeLayout(), "cellA").availableStdSensors >>> 0
            for (var id = 0; id < 32; ++id)
                compare((mask >>> id) & 1, id === OkiroEnums.AWD_Indicator_index ? 0 : 1, "sensor " + id)
        }

        // The dialogs of two cells close: 1500 ms after the first closing
        // both cells end their warning.
        function test_warningsEndInEveryCell() {
            var layout = makeLayout()
            var first = cell(layout, "cellA")
            var second = cell(layout, "cellB")
            second.isCanChangeSensID = false
            second.sensID = 2
            mouseClick(first)
            mouseClick(second)
            verify(first.warningActive && second.warningActive)
            var endedAt = 0
            first.warningActiveChanged.connect(function () { if (!endedAt) endedAt = Date.now() })
            var firstAt = Date.now()
            referenceDelay.begin()
            oKiro.warningDialogClosed()
            wait(1000)
            // The second closing comes within the first's wait, unless a
            // stalled machine let that run out.
            var inSeries = first.warningActive
            var secondAt = Date.now()
            if (inSeries) {
                verify(second.warningActive)
                oKiro.warningDialogClosed()
            }
            tryCompare(first, "warningActive", false, 5000)
            compare(second.warningActive, false)
            verify(endedAt - firstAt >= 1400, "ended " + (endedAt - firstAt) + " ms after the first closing")
            // Put off, the end would come 1500 ms after the second closing,
            // about secondAt later than a 1500 ms timer started with the first.
            tryVerify(function () { return referenceDelay.firedAt > 0 }, 5000)
            var beyond = endedAt - referenceDelay.firedAt
            if (inSeries)
                verify(beyond < Math.min(500, secondAt - firstAt - 200),
                       beyond + " ms beyond a 1500 ms timer, the second came at " + (secondAt - firstAt) + " ms")
        }

        function test_destroyedCellLeavesTheWindowSignal() {
            var layout = makeLayout()
            var doomed = cell(layout, "cellA")
            var kept = cell(layout, "cellB")
            failOnWarning(harness.anyWarning)
            doomed.destroy()
            tryVerify(function () { return findChild(layout, "cellA") === null })
            kept.warningActive = true
            oKiro.disableAllWarnings()
            compare(kept.warningActive, false)
        }

        function test_nameFollowsTheSensor() {
            var target = cell(makeLayout(), "cellA")
            target.sensID = OkiroEnums.Speed_index
            var speed = DevSettings.dash.sensors[OkiroEnums.Speed_index]
            compare(target.sensorName, speed.shortSensorName)
            // An id that names no sensor keeps the name shown.
            target.sensID = 50
            compare(target.sensorName, speed.shortSensorName)
            target.sensID = 0
            compare(target.sensorName, "-----")
        }

        // A custom sensor's name comes from the settings image or a file (at
        // most the 24 bytes its record keeps) and shows as it is; a rename
        // shows at once.
        function test_customNameShowsLiterally() {
            var custom = oKiroKernel.getSensor(100)
            var saved = custom.customShortName
            var target = cell(makeLayout(), "standardCell")
            target.sensID = 100
            var name = "<img src=http://x/n>"
            custom.customShortName = name
            var label = findChild(target, "nameLabel")
            compare(target.sensorName, name)
            compare(label.text, name)
            compare(label.textFormat, Text.PlainText)
            waitForRendering(target)
            compare(harness.requestCount("http://x/n"), 0)
            custom.customShortName = saved
        }

        function test_blinkRunsOut_data() {
            return [
                { tag: "standard cell", layer: "warningBackground", peak: 1, pos: 2, sensID: 2 },
                { tag: "fuel tank", layer: "fuelWarningImage", peak: 1, pos: 8, sensID: OkiroEnums.FuelLevel_index }
            ]
        }
        // The flag falls during the rise: the rise reaches its peak, the fall
        // follows, and the layer rests at 0 with no further blink.
        function test_blinkRunsOut(data) {
            oKiroKernel.curSkinMode = 1
            var target = cell(makeLayout(), "standardCell")
            target.skinPos = data.pos
            target.sensID = data.sensID
            var layer = findChild(target, data.layer)
            var peak = 0
            var last = 0
            var rising = false
            var follow = function () {
                rising = layer.opacity > last
                last = layer.opacity
                peak = Math.max(peak, layer.opacity)
            }
            layer.opacityChanged.connect(follow)
            target.warningActive = true
            // Into a rise: the blink goes on until the flag falls, so a busy
            // machine that misses the first rise meets the next.
            tryVerify(function () { return rising && layer.opacity > 0 && layer.opacity < data.peak }, 5000)
            peak = layer.opacity
            target.warningActive = false
            tryCompare(layer, "opacity", 0, 5000)
            layer.opacityChanged.disconnect(follow)
            compare(peak, data.peak)
            wait(600)
            compare(layer.opacity, 0)
        }

        function test_variant_data() {
            var gear = OkiroEnums.Gear_index
            var fuel = OkiroEnums.FuelLevel_index
            var awd = OkiroEnums.AWD_Indicator_index
            return [
                { tag: "gear at 7, round mode of skin 0", skin: 0, mode: 1, pos: 7, sensID: gear, variant: "bigGear" },
                { tag: "gear at 8", skin: 0, mode: 1, pos: 8, sensID: gear, variant: "bigGear" },
                { tag: "gear at 6", skin: 0, mode: 1, pos: 6, sensID: gear, variant: "standartIndicator" },
                { tag: "gear at 7 in the main mode", skin: 0, mode: 0, pos: 7, sensID: gear,
                  variant: "standartIndicator", shownMode: 1 },
                { tag: "gear at 7 of skin 1", skin: 1, mode: 1, pos: 7, sensID: gear, variant: "standartIndicator" },
                { tag: "fuel at 6", skin: 0, mode: 1, pos: 6, sensID: fuel, variant: "fuelTank" },
                { tag: "fuel at 8", skin: 0, mode: 1, pos: 8, sensID: fuel, variant: "fuelTank" },
                { tag: "fuel at 5", skin: 0, mode: 1, pos: 5, sensID: fuel, variant: "standartIndicator" },
                { tag: "AWD at 7", skin: 0, mode: 1, pos: 7, sensID: awd, variant: "awdIcon" },
                { tag: "AWD at 9", skin: 0, mode: 1, pos: 9, sensID: awd, variant: "standartIndicator" },
                { tag: "AWD in the main mode", skin: 0, mode: 0, pos: 7, sensID: awd, variant: "standartIndicator" }
            ]
        }
        function test_variant(data) {
            // The switcher may show another mode: the cell follows the kernel.
            dashRimuSkinStack.currMode = data.shownMode !== undefined ? data.shownMode : data.mode
            oKiroKernel.curSkinNum = data.skin
            oKiroKernel.curSkinMode = data.mode
            var target = cell(makeLayout(), "standardCell")
            target.skinPos = data.pos
            target.sensID = data.sensID
            var variants = ["bigGear", "fuelTank", "awdIcon", "standartIndicator"]
            for (var i = 0; i < variants.length; ++i)
                compare(target[variants[i]], variants[i] === data.variant, variants[i])
            compare(findChild(target, "gearFigure").visible, data.variant === "bigGear")
            compare(findChild(target, "fuelGroup").visible, data.variant === "fuelTank")
            compare(findChild(target, "awdIndicator").visible, data.variant === "awdIcon")
            compare(findChild(target, "valueLabel").visible, data.variant === "standartIndicator")
            dashRimuSkinStack.currMode = 0
        }

        function test_bigGearAndTankShowTheModelSensors() {
            oKiroKernel.curSkinMode = 1
            var target = cell(makeLayout(), "standardCell")
            target.skinPos = 7
            target.sensID = OkiroEnums.Gear_index
            compare(findChild(target, "gearFigure").text, "N")
            compare(findChild(target, "gearName").text, DevSettings.dash.sensors[OkiroEnums.Gear_index].sensorName)

            target.sensID = OkiroEnums.FuelLevel_index
            target.sensorValue = 15
            var tank = findChild(target, "fuelTankImage")
            var level = findChild(target, "fuelLevelImage")
            verify(tank.height > 0)
            compare(level.height, Math.trunc(tank.height * 15 / 100))
            compare(level.y + level.height, tank.height)
            compare(findChild(target, "fuelPercentLabel").text, "15%")
            compare(findChild(target, "fuelName").text, DevSettings.dash.sensors[OkiroEnums.FuelLevel_index].sensorName)
            target.sensorValue = 250
            compare(level.height, tank.height)
        }

        function test_valueText_data() {
            var gear = OkiroEnums.Gear_index
            return [
                { tag: "gear 0", sensID: gear, value: 0, text: "N" },
                { tag: "gear 5", sensID: gear, value: 5, text: "5" },
                { tag: "gear 11", sensID: gear, value: 11, text: "R" },
                { tag: "gear 13", sensID: gear, value: 13, text: "13" },
                { tag: "gear -1", sensID: gear, value: -1, text: "-1" },
                { tag: "integer cut to five", sensID: 2, value: 123456, text: "12345" },
                { tag: "negative four digits", sensID: 2, value: -1234, text: "-1234" },
                { tag: "negative cut to five", sensID: 2, value: -12345, text: "-1234" },
                { tag: "float 12.34", sensID: 2, isFloat: true, value: 12.34, text: "12.3" },
                { tag: "float 123.45", sensID: 2, isFloat: true, value: 123.45, text: "123." },
                { tag: "float 0.5", sensID: 2, isFloat: true, value: 0.5, text: "0.5" },
                { tag: "float 3", sensID: 2, isFloat: true, value: 3, text: "3" }
            ]
        }
        function test_valueText(data) {
            var target = cell(makeLayout(), "standardCell")
            target.sensID = data.sensID
            target.isFloat = data.isFloat === true
            if (target.isFloat)
                target.sensorValueFloat = data.value
            else
                target.sensorValue = data.value
            compare(findChild(target, "valueLabel").text, data.text)
        }

        // The value counts towards a new value over two seconds.
        function test_valueCountsUp() {
            var target = findChild(makeLayout(), "standardCell")
            target.sensID = 2
            var label = findChild(target, "valueLabel")
            var shown = []
            label.textChanged.connect(function () { shown.push(Number(label.text)) })
            target.sensorValue = 1000
            tryCompare(label, "text", "1000", 5000)
            verify(shown.some(function (value) { return value > 0 && value < 1000 }),
                   "shown " + JSON.stringify(shown))
        }

        function test_lockLampNeedsAConfigurationChange_data() {
            return [
                { tag: "shown", shown: true },
                { tag: "hidden at the change", shown: false }
            ]
        }
        function test_lockLampNeedsAConfigurationChange(data) {
            var layout = makeLayout()
            var awd = findChild(layout, "awd")
            findChild(layout, "awdHolder").visible = data.shown
            compare(awd.wheelWidth, 43)
            compare(awd.wheelHeight, 86)
            compare(awd.driveWidth, 17)
            var centre = findChild(awd, "centreDifferential")
            var channels = Array.from(DevSettings.dash.commonSettings.input16ChannelModuleSettings)
            channels[5] = OkiroEnums.Lamp_MiddleDiffOn
            DevSettings.dash.commonSettings.input16ChannelModuleSettings = channels
            compare(centre.width, 43)
            verify(Qt.colorEqual(centre.border.color, "transparent"))

            oKiroKernel.configChangedSignal()
            compare(awd.cDiff, data.shown)
            compare(centre.width, data.shown ? 1.3 * 43 : 43)
            verify(Qt.colorEqual(centre.border.color, data.shown ? "#c6c6c6" : "transparent"))
            compare(centre.border.width, 3)
            // The front wheels are not driven, so the centre stays dark.
            verify(Qt.colorEqual(centre.color, "#3B3C41"))
            compare(awd.fDiff || awd.rDiff, false)
        }

        function test_drivetrainColours_data() {
            return [
                { tag: "rear wheels driven", front: false, active: false, centre: "#3B3C41", frontDiff: "#3B3C41",
                  rearDiff: "#67B43F", frontWheel: "#3B3C41" },
                { tag: "front left driven too", front: true, active: false, centre: "#67B43F",
                  frontDiff: "#67B43F", rearDiff: "#67B43F", frontWheel: "#67B43F" },
                { tag: "centre locked", front: false, active: true, centre: "#EF7F1A", frontDiff: "#3B3C41",
                  rearDiff: "#67B43F", frontWheel: "#3B3C41" }
            ]
        }
        function test_drivetrainColours(data) {
            var awd = findChild(makeLayout(), "awd")
            awd.fL_Wheel = data.front
            awd.cDiff_active = data.active
            var colourOf = function (name) { return findChild(awd, name).color }
            verify(Qt.colorEqual(colourOf("centreDifferential"), data.centre))
            verify(Qt.colorEqual(colourOf("frontDifferential"), data.frontDiff))
            verify(Qt.colorEqual(colourOf("rearDifferential"), data.rearDiff))
            verify(Qt.colorEqual(colourOf("frontLeftWheel"), data.frontWheel))
            verify(Qt.colorEqual(colourOf("frontPropellerShaft"), data.frontWheel))
            verify(Qt.colorEqual(colourOf("frontRightWheel"), "#3B3C41"))
            var centre = findChild(awd, "centreDifferential")
            compare(centre.width, 43)
            verify(Qt.colorEqual(centre.border.color, data.active ? "#c6c6c6" : "transparent"))
        }
    }
}
