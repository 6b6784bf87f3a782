import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The round gauge cell: its scale from the scale table, the numbers, the
// ticks, the warning mark, the needle, and what a value change repaints.
HarnessWindow {
    id: oKiro

    Component {
        id: gaugeLayout
        Rectangle {
            color: "black"
            width: 1280
            height: width / 1.6
            property real scaleX: width / 1280

            RimuCircleGauge {
                objectName: "gauge"
                x: (parent.width - width) / 2
                y: 235 * scaleX
                skinPos: 8
                valueAnimationDuration: 0
            }
        }
    }

    TestCase {
        name: "RoundGauge"
        when: windowShown

        function cleanup() {
            oKiro.openerCalls = []
        }

        function makeGauge(values) {
            var layout = createTemporaryObject(gaugeLayout, oKiro)
            var gauge = findChild(layout, "gauge")
            gauge.isFloat = values.isFloat === true
            gauge.sensID = values.sensID !== undefined ? values.sensID : 2
            gauge.sensorMaxValue = values.max !== undefined ? values.max : 0
            gauge.sensorWarningValue = values.warning || 0
            if (values.value !== undefined) {
                if (gauge.isFloat)
                    gauge.sensorValueFloat = values.value
                else
                    gauge.sensorValue = values.value
            }
            var canvas = findChild(gauge, "thisGaugeCanvas")
            // The scale is chosen when the canvas paints.
            tryVerify(function () { return canvas.available })
            waitForRendering(canvas)
            return gauge
        }

        function labelTexts(gauge) {
            var repeater = findChild(gauge, "thisGaugeLabelsRepeater")
            var texts = []
            for (var i = 0; i < repeater.count; ++i)
                texts.push(repeater.itemAt(i).text)
            return texts
        }

        function test_scale_data() {
            return [
                { tag: "integer maximum 8000", max: 8000, step: 2000, microStep: 5, lines: 20,
                  labels: ["", "2000", "4000", "6000"] },
                { tag: "integer maximum 11", max: 11, step: 2, microStep: 10, lines: 55,
                  labels: ["", "2", "4", "6", "8", "10"] },
                { tag: "float maximum 10.00", isFloat: true, max: 1000, step: 1, microStep: 10, lines: 100,
                  labels: ["", "1", "2", "3", "4", "5", "6", "7", "8", "9"] },
                { tag: "float maximum 7.20 rounds up to 8", isFloat: true, max: 720, step: 1, microStep: 10,
                  lines: 80, labels: ["", "1", "2", "3", "4", "5", "6", "7"] },
                { tag: "boost from -1", sensID: OkiroEnums.BoostPressure_index, isFloat: true, max: 360, step: 0.5,
                  microStep: 5, lines: 40, labels: ["", "-0.5", "0", "0.5", "1", "1.5", "2", "2.5"] },
                { tag: "maximum 3", max: 3, step: 1, microStep: 20, lines: 60, labels: ["", "1", "2"] },
                { tag: "maximum 15000", max: 15000, step: 3000, microStep: 5, lines: 25,
                  labels: ["", "3000", "6000", "9000", "12000"] },
                { tag: "16-bit maximum takes the last row", max: 65535, step: 3000, microStep: 5, lines: 109,
                  labels: [] },
                { tag: "whole-unit boost with a 16-bit maximum", sensID: OkiroEnums.BoostPressure_index, max: 65535,
                  step: 3000, microStep: 5, lines: 109, labels: [] },
                { tag: "maximum 0", max: 0, step: 1, microStep: 20, lines: 0, labels: [] },
                { tag: "gear shows no numbers", sensID: OkiroEnums.Gear_index, max: 8000, step: 1, microStep: 5,
                  lines: 40000, labels: [] }
            ]
        }
        function test_scale(data) {
            var gauge = makeGauge(data)
            if (data.sensID !== OkiroEnums.Gear_index) {
                compare(gauge.step, data.step)
                compare(gauge.microStep, data.microStep)
                compare(gauge.linesCount, data.lines)
            }
            compare(labelTexts(gauge), data.labels)
        }

        // Number i stands at i / q of the scale on the label circle, centred
        // on its point and a little above it.
        function test_numbersStandOnTheLabelCircle() {
            var gauge = makeGauge({ max: 11 })
            var repeater = findChild(gauge, "thisGaugeLabelsRepeater")
            var ten = repeater.itemAt(5)
            compare(ten.text, "10")
            var angle = gauge.startRadianAngle + (gauge.endRadianAngle - gauge.startRadianAngle) * 10 / 11
            var radius = gauge.innerRadius - 3.7 * gauge.circleWidth
            compare(ten.x + ten.width / 2, Math.trunc(gauge.cx + radius * Math.cos(angle)))
            compare(ten.y + 0.4 * ten.height, Math.trunc(gauge.cy + radius * Math.sin(angle)))
            compare(ten.font.pixelSize, 35)
            var boost = makeGauge({ sensID: OkiroEnums.BoostPressure_index2, isFloat: true, max: 360 })
            var boostLabels = findChild(boost, "thisGaugeLabelsRepeater")
            compare(boostLabels.itemAt(1).font.pixelSize, 25)
            compare(boostLabels.itemAt(2).font.pixelSize, 45)
        }

        function test_needle_data() {
            return [
                { tag: "float maximum 720 at 7.2 points at the end", isFloat: true, max: 720, value: 7.2, angle: 90 },
                { tag: "float maximum 10.00 at 5.5", isFloat: true, max: 1000, value: 5.5, angle: -31.5 },
                { tag: "integer half way", max: 8000, value: 4000, angle: -45 },
                { tag: "past the end holds at the end", max: 8000, value: 9000, angle: 90 },
                { tag: "maximum 0 points at the end", max: 0, value: 0, angle: 90 },
                { tag: "boost 1.5 on -1 to 3", sensID: OkiroEnums.BoostPressure_index, isFloat: true, max: 360,
                  value: 1.5, angle: -11.25 },
                { tag: "boost below -1 has no lower limit", sensID: OkiroEnums.BoostPressure_index, isFloat: true,
                  max: 360, value: -1.5, angle: -213.75 }
            ]
        }
        function test_needle(data) {
            var gauge = makeGauge(data)
            fuzzyCompare(findChild(gauge, "strelka").rotation, data.angle, 1e-9)
        }

        // The colour of the window's picture at a fraction of the gauge's
        // scale, at a radius.
        function scaleColour(image, gauge, fraction, radius) {
            var angle = gauge.startRadianAngle + (gauge.endRadianAngle - gauge.startRadianAngle) * fraction
            var point = gauge.mapToItem(oKiro, gauge.cx + radius * Math.cos(angle),
                                        gauge.cy + radius * Math.sin(angle))
            return image.pixel(Math.round(point.x), Math.round(point.y))
        }

        function test_ticksAndMark_data() {
            return [
                { tag: "maximum 8000 with a mark at 6000", max: 8000, warning: 6000, ticks: true, mark: 0.75 },
                { tag: "maximum 0", max: 0, warning: 0, ticks: false },
                { tag: "mark beyond the maximum stands at the end", max: 8000, warning: 9000, ticks: true,
                  mark: 1 }
            ]
        }
        function test_ticksAndMark(data) {
            var gauge = makeGauge(data)
            var image = grabImage(oKiro)
            // Between the inner end of the ticks and the start of the minor ones.
            var tickRadius = gauge.innerRadius - 1.5 * gauge.circleWidth
            for (var l = 0; l <= 20; ++l) {
                var colour = scaleColour(image, gauge, l / 20, tickRadius)
                verify(data.ticks ? !Qt.colorEqual(colour, "black") : Qt.colorEqual(colour, "black"),
                       "tick " + l + " " + colour)
            }
            var bandRadius = (gauge.innerRadius + gauge.outerRadius) / 2
            if (data.mark !== undefined) {
                // The mark ends at the threshold: 0.04 radian before it.
                var before = data.mark - 0.02 / (gauge.endRadianAngle - gauge.startRadianAngle)
                verify(Qt.colorEqual(scaleColour(image, gauge, before, bandRadius), "#ff4747"))
            }
            verify(Qt.colorEqual(scaleColour(image, gauge, 0.5, bandRadius), "black"))
        }

        // A value change turns the needle only; the scale is painted again
        // when its maximum or threshold changes.
        function test_valueChangeRepaintsNoScale() {
            var gauge = makeGauge({ max: 8000 })
            gauge.valueAnimationDuration = 2000
            var spy = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: \"painted\" }", gauge)
            spy.target = findChild(gauge, "thisGaugeCanvas")
            var needle = findChild(gauge, "strelka")
            var turns = []
            needle.rotationChanged.connect(function () { turns.push(needle.rotation) })
            gauge.sensorValue = 4000
            tryCompare(needle, "rotation", -45, 5000)
            verify(turns.some(function (angle) { return angle > -180 && angle < -45 }),
                   "turned through " + JSON.stringify(turns))
            compare(spy.count, 0)
            gauge.sensorWarningValue = 7000
            spy.wait(5000)
            gauge.sensorMaxValue = 10000
            spy.wait(5000)
            compare(needle.rotation, -72)
        }

        function test_arcStyleRepaintsTheValueArcOnly() {
            var gauge = makeGauge({ max: 8000 })
            gauge.needleOn = false
            waitForRendering(gauge)
            var canvasSpy = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: \"painted\" }", gauge)
            canvasSpy.target = findChild(gauge, "thisGaugeCanvas")
            var arc = findChild(gauge, "thisGaugeValueCanvas")
            var arcSpy = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: \"painted\" }", gauge)
            arcSpy.target = arc
            gauge.sensorValue = 4000
            arcSpy.wait(5000)
            compare(canvasSpy.count, 0)
            var image = grabImage(oKiro)
            var bandRadius = (gauge.innerRadius + gauge.outerRadius) / 2
            verify(Qt.colorEqual(scaleColour(image, gauge, 0.25, bandRadius), "#fec939"))
            verify(!Qt.colorEqual(scaleColour(image, gauge, 0.75, bandRadius), "#fec939"))
        }

        function test_sensorsDrawnInstead_data() {
            return [
                { tag: "gear at 0", sensID: OkiroEnums.Gear_index, value: 0, gear: "N" },
                { tag: "gear at 3", sensID: OkiroEnums.Gear_index, value: 3, gear: "3" },
                { tag: "AWD indicator", sensID: OkiroEnums.AWD_Indicator_index, value: 0 }
            ]
        }
        function test_sensorsDrawnInstead(data) {
            var gauge = makeGauge({ sensID: data.sensID, max: 8000, value: data.value })
            var gear = findChild(gauge, "gear")
            var awd = findChild(gauge, "awdIndicator")
            compare(findChild(gauge, "thisGaugeCanvas").visible, false)
            compare(findChild(gauge, "strelka").visible, false)
            compare(gear.visible, data.gear !== undefined)
            compare(awd.visible, data.gear === undefined)
            if (data.gear !== undefined) {
                compare(gear.text, data.gear)
            } else {
                compare(awd.width, 216)
                compare(awd.height, 259.2)
                compare(awd.x + awd.width / 2, gauge.width / 2)
            }
            // A click still opens the picker for the gauge's place.
            mouseClick(gauge)
            compare(oKiro.openerCalls.length, 1)
            compare(oKiro.openerCalls[0].args[0], 8)
        }

        function test_ringBlinksToItsPeakAndRests() {
            var gauge = makeGauge({ max: 8000 })
            var ring = findChild(gauge, "thisGaugeWarning")
            var peak = 0
            var follow = function () { peak = Math.max(peak, ring.opacity) }
            ring.opacityChanged.connect(follow)
            mouseClick(gauge)
            verify(gauge.warningActive)
            wait(200)
            oKiro.disableAllWarnings()
            tryCompare(ring, "opacity", 0, 5000)
            ring.opacityChanged.disconnect(follow)
            fuzzyCompare(peak, 0.8, 1e-6)
            wait(600)
            compare(ring.opacity, 0)
        }

        function test_textsOfTheNeedleStyle() {
            var gauge = makeGauge({ sensID: 2, max: 15000, value: 123456 })
            var value = findChild(gauge, "lrValueLabel")
            var name = findChild(gauge, "lrNameLabel")
            compare(value.text, "12345")
            compare(value.y, 0.67 * 360)
            compare(value.x + value.width, 290)
            compare(name.x + name.width, 325)
            compare(name.y, value.y - 35)
            compare(name.text, DevSettings.dash.sensors[2].shortSensorName)
        }
    }
}
