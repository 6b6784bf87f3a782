import QtQuick 2.15
import OKIRO 1.0
import "CellText.js" as CellText
import "GaugeDrawing.js" as GaugeDrawing

// The large round dial of the main preview: a three-quarter scale band with
// ticks and numbers chosen from the scale maximum, a red mark at the warning
// threshold, a needle turned to the value, the value and the sensor's short
// name, and a red ring that blinks while the cell's dialog is open. The gear
// shows one large gear character instead, the AWD indicator its drivetrain.
// Without the needle (needleOn false) a yellow arc grows to the value.
//
// A float sensor's maximum and threshold are in hundredths, its value in
// display units. A value change turns the needle only; the scale is painted
// again only when its maximum, threshold, size or visibility changes.
BasicSensorItem {
    id: rimuCircleGauge

    x: 145 * scaleX
    y: 35 * scaleX
    width: 360 * scaleX
    height: width

    property bool needleOn: true
    property real piStartOffset: 0.5
    property real piEndOffset: 2
    property real startRadianAngle: piStartOffset * Math.PI
    property real endRadianAngle: piEndOffset * Math.PI
    property int circleWidth: 16 * scaleX
    property int outerRadius: width / 2 - 2 * scaleX
    property int innerRadius: outerRadius - circleWidth
    property int cx: width / 2
    property int cy: height / 2
    // Set by each paint of the scale from the scale table.
    property real step: 1
    property int microStep: 5
    property int valuesCount: wholeUnits()
    property int linesCount: valuesCount * microStep / step

    readonly property bool isGear: sensID === OkiroEnums.Gear_index
    readonly property bool isAwd: sensID === OkiroEnums.AWD_Indicator_index
    // Boost pressure reads from -1 on its scale; its maximum and threshold
    // carry that offset.
    readonly property bool isBoost: boostSensor()
    readonly property real sweep: endRadianAngle - startRadianAngle
    // Scale numbers: one per `step` from the start, none from 20 on.
    readonly property real labelSteps: linesCount / microStep
    readonly property int labelCount: isGear || labelSteps >= 20 ? 0 : Math.round(labelSteps)
    // The value in the unit of the maximum.
    readonly property real scaledValue: valueInMaximumUnit()

    // The scale maximum in whole display units (hundredths rounded up).
    function wholeUnits() {
        return isFloat ? Math.ceil(sensorMaxValue / 100) : sensorMaxValue
    }

    function boostSensor() {
        return sensID === OkiroEnums.BoostPressure_index || sensID === OkiroEnums.BoostPressure_index2
    }

    function valueInMaximumUnit() {
        return isFloat ? sensorValueFloat * 100 : sensorValue
    }

    // The share of the scale that the value covers. Read from the values
    // themselves: the change handlers run before the bindings that follow
    // the same change.
    function valueFraction() {
        if (boostSensor())
            return (sensorValueFloat + 1) * 100 / (wholeUnits() * 100)
        return valueInMaximumUnit() / sensorMaxValue
    }

    // Boost reads in half units, unless its scale is larger than the table
    // (a whole-unit boost sensor with a 16-bit maximum), which takes the last
    // row as every other sensor does.
    function chooseScale() {
        var rows = GaugeDrawing.roundGaugeRows
        if (isBoost && valuesCount <= rows[rows.length - 1].limit) {
            step = 0.5
            microStep = 5
            thisGaugeValueCanvas.requestPaint()
            return
        }
        var row = GaugeDrawing.scaleRow(rows, valuesCount)
        step = row.step
        microStep = row.microStep
    }

    function rotateNeedle() {
        var angle = -180 + 270 * valueFraction()
        // Past the end, or no number at all: the end of the scale.
        strelka.rotation = angle < 90 ? angle : 90
    }

    function showValue() {
        if (needleOn)
            rotateNeedle()
        else
            thisGaugeValueCanvas.requestPaint()
    }

    function redrawScale() {
        thisGaugeCanvas.requestPaint()
        thisGaugeValueCanvas.requestPaint()
        if (needleOn)
            rotateNeedle()
    }

    onSensorValueFloatChanged: {
        if (isFloat)
            showValue()
    }
    onSensorValueChanged: {
        if (!isFloat)
            showValue()
    }
    onSensorMaxValueChanged: redrawScale()
    onSensorWarningValueChanged: redrawScale()
    // Another sensor may read on another scale (boost) or unit.
    onSensIDChanged: redrawScale()
    onIsFloatChanged: redrawScale()
    onNeedleOnChanged: {
        redrawScale()
        thisGaugeWarning.requestPaint()
    }

    BasicLabel {
        id: gear
        objectName: "gear"
        z: 10
        visible: rimuCircleGauge.isGear
        y: 30 * scaleX
        width: rimuCircleGauge.width
        height: rimuCircleGauge.height
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: rimuCircleGauge.sensorValue === 0 ? "N" : rimuCircleGauge.sensorValue
        color: "#ffffff"
        font.pixelSize: Math.trunc(280 * scaleX)
    }

    AwdIndicator {
        id: awdIndicator
        objectName: "awdIndicator"
        visible: rimuCircleGauge.isAwd
        width: 0.6 * rimuCircleGauge.width
        anchors.centerIn: parent
    }

    Canvas {
        id: thisGaugeCanvas
        objectName: "thisGaugeCanvas"
        anchors.fill: parent
        visible: !rimuCircleGauge.isGear && !rimuCircleGauge.isAwd

        onVisibleChanged: {
            if (visible)
                requestPaint()
        }

        onPaint: {
            var g = rimuCircleGauge
            g.chooseScale()
            var ctx = getContext("2d")
            ctx.reset()
            if (g.needleOn) {
                GaugeDrawing.fillDisc(ctx, g.cx, g.cy, g.outerRadius, "#ddd")
                GaugeDrawing.fillDisc(ctx, g.cx, g.cy, g.outerRadius - 1, "#000000")
            } else {
                GaugeDrawing.fillDisc(ctx, g.cx, g.cy, g.outerRadius, "#2a2b30")
                GaugeDrawing.fillDisc(ctx, g.cx, g.cy, g.innerRadius - 1, "#151515")
            }

            if (g.sensorWarningValue !== 0) {
                var divisor = g.isBoost ? g.valuesCount * 100 : g.sensorMaxValue
                var mark = GaugeDrawing.clampAngle(g.startRadianAngle + g.sweep * g.sensorWarningValue / divisor,
                                                   g.startRadianAngle, g.endRadianAngle)
                GaugeDrawing.fillRingSegment(ctx, g.cx, g.cy, g.innerRadius, g.outerRadius,
                                             mark - 0.04 * scaleX, mark, "#ff4747")
            }

            var from = g.innerRadius - 2 * g.circleWidth
            var majorTo = g.innerRadius - 0.65 * g.circleWidth
            var minorTo = g.innerRadius - g.circleWidth
            ctx.beginPath()
            for (var l = 0; l <= g.linesCount; ++l) {
                var a = GaugeDrawing.clampAngle(g.startRadianAngle + g.sweep * l / g.linesCount,
                                                g.startRadianAngle, g.endRadianAngle)
                if (isNaN(a))
                    continue
                var to = l % g.microStep === 0 ? majorTo : minorTo
                var cos = Math.cos(a)
                var sin = Math.sin(a)
                ctx.moveTo(g.cx + from * cos, g.cy + from * sin)
                ctx.lineTo(g.cx + to * cos, g.cy + to * sin)
            }
            ctx.strokeStyle = "#505256"
            ctx.lineWidth = 2
            ctx.stroke()
        }

        Canvas {
            id: thisGaugeWarning
            objectName: "thisGaugeWarning"
            anchors.fill: parent
            visible: !rimuCircleGauge.isGear
            opacity: 0

            onPaint: {
                var g = rimuCircleGauge
                var ctx = getContext("2d")
                ctx.reset()
                if (g.needleOn)
                    GaugeDrawing.fillRingSegment(ctx, g.cx, g.cy, g.innerRadius, g.outerRadius,
                                                 0, 0.9999999 * g.endRadianAngle, "#ff4747")
                else
                    GaugeDrawing.fillDisc(ctx, g.cx, g.cy, g.innerRadius + 1, "#ff4747")
            }
        }
        WarningBlink {
            target: thisGaugeWarning
            blink: rimuCircleGauge.warningActive
            peakOpacity: 0.8
        }

        Repeater {
            id: thisGaugeLabelsRepeater
            objectName: "thisGaugeLabelsRepeater"
            model: rimuCircleGauge.labelCount

            Text {
                readonly property real angle: rimuCircleGauge.startRadianAngle
                                              + rimuCircleGauge.sweep * index / rimuCircleGauge.labelSteps
                readonly property real radius: rimuCircleGauge.innerRadius - 3.7 * rimuCircleGauge.circleWidth
                readonly property int pointX: Math.trunc(rimuCircleGauge.cx + radius * Math.cos(angle))
                readonly property int pointY: Math.trunc(rimuCircleGauge.cy + radius * Math.sin(angle))
                readonly property real number: rimuCircleGauge.isBoost ? index * rimuCircleGauge.step - 1
                                                                       : index * rimuCircleGauge.step

                width: contentWidth
                height: contentHeight
                x: pointX - width / 2
                y: pointY - 0.4 * height
                text: index === 0 ? "" : String(number)
                color: "#fff"
                font.family: cFontLoaderMediumItalic.name
                font.pixelSize: Math.trunc((text.indexOf(".") >= 0 ? 25 : rimuCircleGauge.isBoost ? 45 : 35)
                                           * scaleX)
            }
        }

        BasicLabel {
            id: lrValueLabel
            objectName: "lrValueLabel"
            visible: !rimuCircleGauge.isGear
            y: rimuCircleGauge.needleOn ? 0.67 * rimuCircleGauge.height
                                        : (rimuCircleGauge.height - height) / 2
            x: rimuCircleGauge.needleOn ? rimuCircleGauge.width - 70 * scaleX - width
                                        : (rimuCircleGauge.width - width) / 2
            textFormat: Text.PlainText
            text: CellText.valueText(rimuCircleGauge.isFloat, rimuCircleGauge.sensorValueFloat,
                                     rimuCircleGauge.sensorValue, 5, null)
            color: rimuCircleGauge.needleOn ? "#fff" : "#fec939"
            font.pixelSize: Math.trunc((rimuCircleGauge.needleOn || rimuCircleGauge.scaledValue >= 1300 ? 50 : 70) * scaleX)
        }

        BasicLabel {
            id: lrNameLabel
            objectName: "lrNameLabel"
            visible: !rimuCircleGauge.isGear
            y: rimuCircleGauge.needleOn ? lrValueLabel.y - 35 * scaleX
                                        : lrValueLabel.y + lrValueLabel.height - 5 * scaleX
            x: rimuCircleGauge.needleOn ? rimuCircleGauge.width - 35 * scaleX - width
                                        : (rimuCircleGauge.width - width) / 2
            textFormat: Text.PlainText
            text: rimuCircleGauge.sensorName
            color: "#868686"
            font.pixelSize: Math.trunc(20 * scaleX)
        }

        Image {
            id: strelka
            objectName: "strelka"
            visible: rimuCircleGauge.needleOn && !rimuCircleGauge.isGear
            width: 21 * scaleX
            height: 132 * scaleX
            x: rimuCircleGauge.cx - width / 2
            y: rimuCircleGauge.cy - height
            transformOrigin: Item.Bottom
            source: "qrc:/OKIRO/images/skins/dash_rimu/main/boost_strelka.svg"
            sourceSize.width: width
            sourceSize.height: height
            smooth: true
            antialiasing: true
        }

        Canvas {
            id: thisGaugeValueCanvas
            objectName: "thisGaugeValueCanvas"
            anchors.fill: parent
            visible: !rimuCircleGauge.needleOn

            onPaint: {
                var g = rimuCircleGauge
                var ctx = getContext("2d")
                ctx.reset()
                var value = g.isFloat ? g.sensorValueFloat : g.sensorValue
                if (g.needleOn || value === 0)
                    return
                var end = GaugeDrawing.clampAngle(g.startRadianAngle + g.sweep * g.valueFraction(),
                                                  g.startRadianAngle, g.endRadianAngle)
                if (isNaN(end))
                    return
                GaugeDrawing.fillRingSegment(ctx, g.cx, g.cy, g.innerRadius, g.outerRadius,
                                             g.startRadianAngle, end, "#fec939")
            }
        }
    }
}
