import QtQuick 2.15
import OKIRO 1.0
import "qrc:/OKIRO/qml/myComponents/GaugeDrawing.js" as GaugeDrawing

// The arc tachometer of the round screen mode: a grey band sweeping over the
// top from lower left to lower right around a dark face, a green bar filled
// up to `tachoValue`, a tick every 100 rpm, a notch every 1000, the yellow
// and red zones of the engine-speed thresholds, and the thousands numbers
// inside the band. Geometry follows the canvas width and the layout's scale.
//
// The band and face paint only when shown or resized; a value change
// repaints the bar alone, the owner asks for the scale when the settings
// change (repaintScale).
Canvas {
    id: tachoBackCanvas
    objectName: "tachoBackCanvas"

    property int tachoValue: 0
    property int tachoMaxValue: 0

    readonly property QtObject rpmSensor: DevSettings.dash.sensors[OkiroEnums.EngineRpm_index]
    readonly property int rpmWarningMax: rpmSensor ? rpmSensor.warningValueMax : 0
    readonly property int rpmWarningMin: rpmSensor ? rpmSensor.warningValueMin : 0

    property real piOffset: 0.92
    property real startRadianAngle: piOffset * Math.PI
    property real maxRadianAngle: (3 - piOffset) * Math.PI
    property int tachoWidth: 75 * scaleX
    property int bottomLineY: 466 * scaleX
    property int tachoRadius: width * 0.497
    property int cy: bottomLineY - tachoRadius * Math.sin(startRadianAngle)
    property int cx: width / 2
    readonly property real sweep: maxRadianAngle - startRadianAngle

    // The angle of a value on the band; not limited to the sweep.
    function angleOf(value) {
        return startRadianAngle + sweep * value / tachoMaxValue
    }

    // A tick every 100 rpm, none at the maximum.
    function tickAngles() {
        return GaugeDrawing.markAngles(startRadianAngle, maxRadianAngle, tachoLinesCanvas.linesCount, false)
    }

    // A notch at every tenth tick, and at the end when the ticks come out even.
    function notchAngles() {
        return GaugeDrawing.markAngles(startRadianAngle, maxRadianAngle, tachoLinesCanvas.linesCount / 10, true)
    }

    function repaintScale() {
        tachoLinesCanvas.requestPaint()
        tachoCanvas.requestPaint()
    }

    onTachoValueChanged: tachoCanvas.requestPaint()
    onTachoMaxValueChanged: repaintScale()

    onPaint: {
        var ctx = getContext("2d")
        ctx.reset()
        var inner = tachoRadius - tachoWidth
        GaugeDrawing.fillRingSegment(ctx, cx, cy, inner, tachoRadius, startRadianAngle, maxRadianAngle, "#5c5b60")
        ctx.beginPath()
        ctx.arc(cx, cy, inner, maxRadianAngle, startRadianAngle, true)
        ctx.closePath()
        ctx.fillStyle = "#101010"
        ctx.fill()
    }

    Canvas {
        id: tachoCanvas
        objectName: "tachoCanvas"
        anchors.fill: parent

        onPaint: {
            var t = tachoBackCanvas
            var ctx = getContext("2d")
            ctx.reset()
            // No maximum yet and no value: nothing to fill.
            var end = GaugeDrawing.clampAngle(t.angleOf(t.tachoValue), t.startRadianAngle, t.maxRadianAngle)
            if (t.tachoValue <= 0 || isNaN(end))
                return
            GaugeDrawing.fillRingSegment(ctx, t.cx, t.cy, t.tachoRadius - t.tachoWidth, t.tachoRadius,
                                         t.startRadianAngle, end, "#6ec419")
        }
    }

    Canvas {
        id: tachoLinesCanvas
        objectName: "tachoLinesCanvas"
        anchors.fill: parent

        property int linesCount: tachoBackCanvas.tachoMaxValue / 100

        onPaint: {
            var t = tachoBackCanvas
            var ctx = getContext("2d")
            ctx.reset()
            var inner = t.tachoRadius - t.tachoWidth

            var ticks = t.tickAngles()
            ctx.beginPath()
            for (var i = 0; i < ticks.length; ++i) {
                var cos = Math.cos(ticks[i])
                var sin = Math.sin(ticks[i])
                ctx.moveTo(t.cx + t.tachoRadius * cos, t.cy + t.tachoRadius * sin)
                ctx.lineTo(t.cx + inner * cos, t.cy + inner * sin)
            }
            ctx.strokeStyle = "#4a494e"
            ctx.globalAlpha = 0.7
            ctx.lineWidth = 1
            ctx.stroke()

            // The zones run to wherever the thresholds fall, past the band
            // too; without a maximum there is no scale to put them on.
            ctx.globalAlpha = 1
            var zoneOuter = inner + 11 * scaleX
            var redFrom = t.angleOf(t.rpmWarningMax)
            var redTo = t.angleOf(t.tachoMaxValue)
            var yellowFrom = t.angleOf(t.rpmWarningMin)
            if (isFinite(redFrom) && isFinite(redTo))
                GaugeDrawing.fillRingSegment(ctx, t.cx, t.cy, inner, zoneOuter, redFrom, redTo, "#dd2c1c")
            if (isFinite(yellowFrom) && isFinite(redFrom))
                GaugeDrawing.fillRingSegment(ctx, t.cx, t.cy, inner, zoneOuter, yellowFrom, redFrom, "#feca41")

            var notches = t.notchAngles()
            var half = 0.02 * scaleX
            ctx.fillStyle = "#121313"
            for (var n = 0; n < notches.length; ++n) {
                var a = notches[n]
                ctx.beginPath()
                ctx.moveTo(t.cx + (inner - 2) * Math.cos(a - half), t.cy + (inner - 2) * Math.sin(a - half))
                ctx.lineTo(t.cx + zoneOuter * Math.cos(a), t.cy + zoneOuter * Math.sin(a))
                ctx.lineTo(t.cx + (inner - 2) * Math.cos(a + half), t.cy + (inner - 2) * Math.sin(a + half))
                ctx.closePath()
                ctx.fill()
            }
        }
    }

    Repeater {
        id: numbersRepeater
        objectName: "numbersRepeater"

        readonly property real thousands: tachoBackCanvas.tachoMaxValue / 1000
        model: Math.round(thousands)

        BasicLabel {
            readonly property real currRadianAngle: tachoBackCanvas.startRadianAngle
                                                    + tachoBackCanvas.sweep * index / numbersRepeater.thousands
            readonly property real numbersRadius: tachoBackCanvas.tachoRadius - tachoBackCanvas.tachoWidth / 2
            readonly property int px: tachoBackCanvas.cx + numbersRadius * Math.cos(currRadianAngle)
            readonly property int py: tachoBackCanvas.cy + numbersRadius * Math.sin(currRadianAngle)

            width: implicitWidth
            height: implicitHeight
            x: px - width / 2
            y: py - height / 2
            horizontalAlignment: Text.AlignHCenter
            text: index === 0 ? "" : String(index)
            color: "#121313"
            font.pixelSize: Math.trunc(40 * scaleX)
        }
    }
}
