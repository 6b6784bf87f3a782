import QtQuick 2.15
import OKIRO 1.0
import "qrc:/OKIRO/qml/myComponents/CellText.js" as CellText
import "qrc:/OKIRO/qml/myComponents/GaugeDrawing.js" as GaugeDrawing

// The round gauge at the left of the round screen mode: a three-quarter ring
// from straight down over the left and the top to pointing right, ticks and
// numbers chosen from the scale maximum by its own scale table, a red mark at
// the warning threshold, a yellow bar up to the value, the value and the
// sensor's short name in the middle, and a red face that blinks while the
// cell's dialog is open. Boost pressure reads from -1 in half units.
//
// A float sensor's maximum and threshold are in hundredths, its value in
// display units. A value change repaints the bar alone; the scale repaints
// when its maximum, threshold or sensor changes.
BasicSensorItem {
    id: leftRound

    width: 322 * scaleX
    height: width

    readonly property bool isBoost: sensID === OkiroEnums.BoostPressure_index
                                    || sensID === OkiroEnums.BoostPressure_index2

    function repaintAll() {
        leftRoundCanvas.requestPaint()
        leftRoundValueCanvas.requestPaint()
        leftRoundWarning.requestPaint()
    }

    onSensorValueFloatChanged: {
        if (isFloat)
            leftRoundValueCanvas.requestPaint()
    }
    onSensorValueChanged: {
        if (!isFloat)
            leftRoundValueCanvas.requestPaint()
    }
    onSensorMaxValueChanged: {
        leftRoundCanvas.requestPaint()
        leftRoundValueCanvas.requestPaint()
    }
    onSensorWarningValueChanged: {
        leftRoundCanvas.requestPaint()
        leftRoundValueCanvas.requestPaint()
    }
    // Another sensor may read on another scale (boost) or unit.
    onSensIDChanged: leftRoundCanvas.requestPaint()
    onIsFloatChanged: leftRoundCanvas.requestPaint()

    Canvas {
        id: leftRoundCanvas
        objectName: "leftRoundCanvas"
        anchors.fill: parent

        property real piZeroOffset: 0.35
        property real piStartOffset: 0.5
        property real piEndOffset: 2
        property real startRadianAngle: piStartOffset * Math.PI
        property real endRadianAngle: piEndOffset * Math.PI
        property int circleWidth: 16 * scaleX
        property int outerRadius: width / 2 - 2 * scaleX
        property int innerRadius: outerRadius - circleWidth
        property int cy: height / 2
        property int cx: width / 2
        // Set by each paint from the scale table.
        property int microStep: 5
        property real step: 1
        // Whole scale units: hundredths rounded up for a float sensor.
        property int valuesCount: leftRound.isFloat ? Math.ceil(leftRound.sensorMaxValue / 100) : leftRound.sensorMaxValue
        property int linesCount: valuesCount * microStep / step
        readonly property real sweep: endRadianAngle - startRadianAngle
        // Scale numbers: none once the ticks run into the thousands.
        readonly property real labelSteps: linesCount < 1000 ? linesCount / microStep : 0

        // The angle of a value on the scale; boost counts from -1 in the
        // scale's whole units.
        function angleOf(value) {
            var divisor = leftRound.isBoost ? valuesCount * 100 : leftRound.sensorMaxValue
            return startRadianAngle + sweep * value / divisor
        }

        // A scale above the table (a 16-bit maximum) takes its last row
        // rather than stroke hundreds of thousands of ticks.
        function chooseScale() {
            var rows = GaugeDrawing.leftGaugeRows
            if (leftRound.isBoost && valuesCount <= rows[rows.length - 1].limit) {
                step = 0.5
                microStep = 5
                leftRoundValueCanvas.requestPaint()
                return
            }
            var row = GaugeDrawing.scaleRow(rows, valuesCount)
            step = row.step
            microStep = row.microStep
        }

        onPaint: {
            chooseScale()
            var ctx = getContext("2d")
            ctx.reset()
            GaugeDrawing.fillDisc(ctx, cx, cy, innerRadius + 1, "#151515")
            GaugeDrawing.fillRingSegment(ctx, cx, cy, innerRadius, outerRadius, piZeroOffset * Math.PI, 2.1 * Math.PI,
                                         "#2a2b30")
            GaugeDrawing.fillRingSegment(ctx, cx, cy, innerRadius, outerRadius, piZeroOffset * Math.PI,
                                         startRadianAngle * 1.005, "#fec939")

            if (leftRound.sensorWarningValue !== 0) {
                var mark = GaugeDrawing.clampAngle(angleOf(leftRound.sensorWarningValue), startRadianAngle,
                                                   endRadianAngle)
                if (!isNaN(mark))
                    GaugeDrawing.fillRingSegment(ctx, cx, cy, innerRadius, outerRadius, mark - 0.04 * scaleX, mark,
                                                 "#ff4747")
            }

            var ticks = GaugeDrawing.markAngles(startRadianAngle, endRadianAngle, linesCount, true)
            var from = innerRadius - 2 * circleWidth
            ctx.beginPath()
            for (var l = 0; l < ticks.length; ++l) {
                var to = l % microStep === 0 ? innerRadius - 0.65 * circleWidth : innerRadius - circleWidth
                var cos = Math.cos(ticks[l])
                var sin = Math.sin(ticks[l])
                ctx.moveTo(cx + from * cos, cy + from * sin)
                ctx.lineTo(cx + to * cos, cy + to * sin)
            }
            ctx.strokeStyle = "#505256"
            ctx.globalAlpha = 1
            ctx.lineWidth = 2
            ctx.stroke()
        }

        Canvas {
            id: leftRoundWarning
            objectName: "leftRoundWarning"
            anchors.fill: parent
            opacity: 0

            property bool blink: leftRound.warningActive

            onPaint: {
                var g = leftRoundCanvas
                var ctx = getContext("2d")
                ctx.reset()
                GaugeDrawing.fillDisc(ctx, g.cx, g.cy, g.innerRadius + 1, "#ff4747")
            }
        }
        WarningBlink {
            target: leftRoundWarning
            blink: leftRoundWarning.blink
            peakOpacity: 0.8
        }

        Repeater {
            id: leftRoundLabelsRepeater
            objectName: "leftRoundLabelsRepeater"
            model: Math.round(leftRoundCanvas.labelSteps)

            // Counts the numbers made, which the name's room follows: a
            // repeater may make its items after it tells its count.
            property int placed: 0
            onItemAdded: ++placed
            onItemRemoved: --placed

            BasicLabel {
                readonly property real angle: GaugeDrawing.clampAngle(
                                                  leftRoundCanvas.startRadianAngle
                                                  + leftRoundCanvas.sweep * index / leftRoundCanvas.labelSteps,
                                                  leftRoundCanvas.startRadianAngle, leftRoundCanvas.endRadianAngle)
                readonly property real radius: leftRoundCanvas.innerRadius - 3.5 * leftRoundCanvas.circleWidth
                readonly property real number: leftRound.isBoost ? index * leftRoundCanvas.step - 1
                                                                 : index * leftRoundCanvas.step

                width: implicitWidth
                height: implicitHeight
                x: leftRoundCanvas.cx + radius * Math.cos(angle) - width / 2
                y: leftRoundCanvas.cy + radius * Math.sin(angle) - height / 2.5
                horizontalAlignment: Text.AlignHCenter
                text: index === 0 ? "" : String(number)
                color: "#fff"
                font.pixelSize: Math.trunc((text.indexOf(".") >= 0 ? 20 : leftRound.isBoost ? 35 : 25) * scaleX)
            }
        }

        BasicLabel {
            id: lrValueLabel
            objectName: "lrValueLabel"
            anchors.centerIn: parent
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: CellText.valueText(leftRound.isFloat, leftRound.sensorValueFloat, leftRound.sensorValue, 5, null)
            color: "#fec939"
            font.pixelSize: Math.trunc(((leftRound.isFloat ? leftRound.sensorValueFloat * 100 : leftRound.sensorValue)
                                        < 1300 ? 70 : 50) * scaleX)
        }

        // Under the value, between the scale's numbers beside it: a long
        // name takes a smaller size, and past that ends in an ellipsis,
        // rather than run into a number ("-0.5" of the boost scale).
        BasicLabel {
            id: lrNameLabel
            objectName: "lrNameLabel"
            readonly property int laidOutSize: Math.trunc(20 * scaleX)
            // The width between the nearest numbers that stand level with
            // the name, less a quarter of its size on either side.
            readonly property real room: {
                var placed = leftRoundLabelsRepeater.placed
                var centre = leftRoundCanvas.width / 2
                var half = Infinity
                for (var i = 0; i < leftRoundLabelsRepeater.count; ++i) {
                    var number = leftRoundLabelsRepeater.itemAt(i)
                    if (!number || number.text === "" || number.y >= y + height || number.y + number.height <= y)
                        continue
                    var end = number.x + number.width
                    half = Math.min(half, end <= centre ? centre - end : number.x >= centre ? number.x - centre : 0)
                }
                return Math.max(0, 2 * (half - 0.25 * laidOutSize))
            }
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: lrValueLabel.bottom
            anchors.topMargin: -5 * scaleX
            width: Math.min(implicitWidth, room)
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: leftRound.sensorName
            color: "#868686"
            font.pixelSize: laidOutSize
            fontSizeMode: Text.HorizontalFit
            // Never past reading: smaller than that, it is cut instead.
            minimumPixelSize: Math.min(laidOutSize, AppStyle.readableSize(0.6 * laidOutSize))
            elide: Text.ElideRight
        }

        Canvas {
            id: leftRoundValueCanvas
            objectName: "leftRoundValueCanvas"
            anchors.fill: parent

            onPaint: {
                var g = leftRoundCanvas
                var ctx = getContext("2d")
                ctx.reset()
                var shown = leftRound.isFloat ? leftRound.sensorValueFloat : leftRound.sensorValue
                if (shown === 0)
                    return
                var value = leftRound.isBoost ? (leftRound.sensorValueFloat + 1) * 100
                                              : leftRound.isFloat ? leftRound.sensorValueFloat * 100 : leftRound.sensorValue
                var end = GaugeDrawing.clampAngle(g.angleOf(value), g.startRadianAngle, g.endRadianAngle)
                if (isNaN(end))
                    return
                GaugeDrawing.fillRingSegment(ctx, g.cx, g.cy, g.innerRadius, g.outerRadius, g.startRadianAngle, end,
                                             "#fec939")
            }
        }
    }
}
