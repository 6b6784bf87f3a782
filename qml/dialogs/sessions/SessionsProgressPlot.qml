import QtQuick 2.15
import OKIRO 1.0
import "SessionsText.js" as SessionsText

// The driver's progress at a track: each session's best lap over the
// session's date, the personal best marked. Faster laps lie lower. The
// times and dates of the ends are written along the plot's left and bottom
// edges; the drawing takes what they leave.
Rectangle {
    id: plot

    // The model's progress list: { dateMs, bestLapMs, isPersonalBest }, oldest first.
    property var progress: []
    // What the drawing shows, worked out once per change of the list or
    // of the drawing's width.
    readonly property var drawn: SessionsText.plotPoints(progress, Math.floor(canvas.width - 2 * canvas.dot))
    readonly property int fontSize: AppStyle.readableSize(AppStyle.basicFontSize * 0.8)
    readonly property bool hasPoints: drawn.points.length > 0

    color: "white"
    border.width: 1
    border.color: "lightGray"

    onDrawnChanged: canvas.requestPaint()

    component AxisText: Text {
        textFormat: Text.PlainText
        color: "#555"
        font.family: cFontLoaderMediumItalic.name
        font.pixelSize: plot.fontSize
        visible: plot.hasPoints
    }

    // The times' room, whatever the times: the drawing's width does not
    // wait for the points it decides.
    TextMetrics {
        id: timeMetrics
        font.family: cFontLoaderMediumItalic.name
        font.pixelSize: plot.fontSize
        text: "00:00.000"
    }

    AxisText {
        id: slowestText
        objectName: "slowestText"
        x: 4 * AppStyle.pixelScale
        y: 2
        text: SessionsText.lapText(plot.drawn.slowestMs)
    }
    AxisText {
        id: fastestText
        objectName: "fastestText"
        x: slowestText.x
        anchors.bottom: firstDateText.top
        text: SessionsText.lapText(plot.drawn.fastestMs)
    }
    AxisText {
        id: firstDateText
        objectName: "firstDateText"
        anchors.left: canvas.left
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 2
        text: SessionsText.dateText(plot.drawn.firstMs)
    }
    AxisText {
        id: lastDateText
        objectName: "lastDateText"
        anchors.right: canvas.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 2
        // One date where every session is of one day.
        visible: plot.hasPoints && text !== firstDateText.text
        text: SessionsText.dateText(plot.drawn.lastMs)
    }

    Text {
        objectName: "noProgressText"
        anchors.centerIn: parent
        width: parent.width - 8 * AppStyle.pixelScale
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        color: "#555"
        font.family: cFontLoaderMediumItalic.name
        font.capitalization: Font.AllUppercase
        font.pixelSize: plot.fontSize
        visible: !plot.hasPoints
        text: "Нет кругов для графика"
    }

    // The drawing: right of the times, above the dates; its points lie a
    // dot's radius in from its edges, so that no dot is cut.
    Canvas {
        id: canvas
        objectName: "progressCanvas"
        readonly property real dot: Math.max(2, 5 * AppStyle.pixelScale)
        x: slowestText.x + timeMetrics.advanceWidth + dot
        y: slowestText.y + slowestText.height / 2 - dot
        width: Math.max(1, plot.width - x - dot)
        height: Math.max(1, firstDateText.y - y)
        visible: plot.hasPoints
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            var d = plot.drawn
            if (d.points.length === 0)
                return
            var range = d.slowestMs - d.fastestMs
            // The slowest at the top, the fastest at the bottom, a dot's
            // radius in from the edges so that no dot is cut.
            var yOf = function (ms) {
                return range > 0 ? dot + (d.slowestMs - ms) / range * (height - 2 * dot) : height / 2
            }
            ctx.lineWidth = Math.max(1, 2 * AppStyle.pixelScale)
            ctx.strokeStyle = AppStyle.accentColor
            ctx.beginPath()
            for (var i = 0; i < d.points.length; ++i) {
                var p = d.points[i]
                if (i === 0)
                    ctx.moveTo(dot + p.x + 0.5, yOf(p.bestLapMs))
                else
                    ctx.lineTo(dot + p.x + 0.5, yOf(p.bestLapMs))
            }
            ctx.stroke()
            ctx.fillStyle = AppStyle.accentColor
            var best = null
            for (var j = 0; j < d.points.length; ++j) {
                var q = d.points[j]
                if (q.isPersonalBest)
                    best = q
                ctx.beginPath()
                ctx.arc(dot + q.x + 0.5, yOf(q.bestLapMs), 0.6 * dot, 0, 2 * Math.PI)
                ctx.fill()
            }
            if (best !== null) {
                ctx.fillStyle = "#2fa84f"
                ctx.strokeStyle = "#1a1a1a"
                ctx.lineWidth = 1
                ctx.beginPath()
                ctx.arc(dot + best.x + 0.5, yOf(best.bestLapMs), dot, 0, 2 * Math.PI)
                ctx.fill()
                ctx.stroke()
            }
        }
    }
}
