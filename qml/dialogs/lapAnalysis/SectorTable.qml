import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0
import "LapTexts.js" as LapTexts

// The sectors of the log's laps, which a driver reads consistency from: a
// row for each lap with a time (its sector times, then its lap time), the
// best of each column marked, and under them the ideal lap: the best time
// of each sector and their sum. The lap shown is named in its colour, the
// lap it is compared with in the comparison's. Past `shownRows` laps the
// rows scroll; each row is a stop of Tab, and a click gives it the keyboard.
// Without the log's laps (the dash's reference lap alone) the lap shown is
// the one row, with no bests; a lap without sectors (broken off) has none.
Column {
    id: table
    objectName: "sectorTable"

    property LapAnalysisModel analysis: null
    property int shownRows: 4
    property string lapColor: "#2385b2"
    property string comparisonColor: "#7a7a7a"
    property string bestColor: "#c6e9c6"
    // The room made for rows out of view (the page's
    // firstFrameCacheBuffer).
    property int cacheBuffer: 0

    // A row a lap: { lap (its index, -1 the reference lap), name, times,
    // lapMs }.
    readonly property var rows: {
        if (!analysis)
            return []
        var sum = function (times) {
            return times.reduce(function (a, b) { return a + b }, 0)
        }
        var all = analysis.allSectorTimesMs
        var made = []
        for (var i = 0; i < all.length; ++i) {
            var times = Array.from(all[i])
            if (times.length > 0)
                made.push({ lap: i, name: "Круг " + (i + 1), times: times, lapMs: sum(times) })
        }
        var own = Array.from(analysis.sectorTimesMs)
        if (made.length === 0 && own.length > 0)
            made.push({ lap: analysis.lapIndex, name: analysis.lapName, times: own, lapMs: sum(own) })
        return made
    }
    readonly property bool hasRows: rows.length > 0
    readonly property bool hasBests: analysis !== null && analysis.sectorBestMs.length > 0
    // The fastest lap of the rows: the best of the last column.
    readonly property int bestLap: {
        var best = -1
        var bestMs = Infinity
        for (var i = 0; i < rows.length; ++i) {
            if (rows[i].lapMs < bestMs) {
                best = rows[i].lap
                bestMs = rows[i].lapMs
            }
        }
        return rows.length > 1 ? best : -2
    }
    readonly property int sectorCount: analysis ? analysis.sectorCount : 0
    readonly property real lineHeight: heading.lineHeight
    readonly property bool scrolls: rowList.count > shownRows
    readonly property real rowWidth: width - (scrolls ? scrollBar.width : 0)
    readonly property real cellWidth: Math.floor(rowWidth / (sectorCount + 2.5))
    readonly property real nameWidth: rowWidth - (sectorCount + 1) * cellWidth

    // A time of the table; `best` marks the best of its column.
    component TimeCell: Rectangle {
        property bool best: false
        property alias text: cellText.text
        width: table.cellWidth
        height: table.lineHeight
        radius: 2
        color: best ? table.bestColor : "transparent"

        PageText {
            id: cellText
            objectName: "cellText"
            x: Math.round(0.15 * cellText.textSize)
            width: parent.width - x
            font.bold: parent.best
        }
    }

    Row {
        objectName: "sectorNumbers"
        PageText { id: heading; width: table.nameWidth; text: "Сектор" }
        Repeater {
            model: table.sectorCount
            TimeCell { text: index + 1 }
        }
        TimeCell { text: "Время" }
    }

    ListView {
        id: rowList
        objectName: "sectorRows"
        width: table.width
        height: Math.min(count, table.shownRows) * table.lineHeight
        clip: true
        // A table that shows all its rows leaves a drag to the page.
        interactive: table.scrolls
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: table.cacheBuffer
        model: table.rows

        ScrollBar.vertical: ScrollBar {
            id: scrollBar
            objectName: "sectorScrollBar"
            policy: table.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        delegate: Item {
            id: row
            objectName: "sectorRow"
            readonly property var entry: modelData
            readonly property int lap: entry.lap
            width: table.rowWidth
            height: table.lineHeight
            activeFocusOnTab: true

            MouseArea {
                anchors.fill: parent
                onClicked: row.forceActiveFocus()
            }
            Row {
                PageText {
                    objectName: "sectorLapName"
                    width: table.nameWidth
                    text: row.entry.name
                    font.bold: row.lap === table.analysis.lapIndex
                    color: row.lap === table.analysis.lapIndex ? table.lapColor
                                                               : row.lap === table.analysis.comparisonIndex
                                                                 ? table.comparisonColor : "#1a1a1a"
                }
                Repeater {
                    model: row.entry.times
                    TimeCell {
                        objectName: "sectorTime"
                        best: table.hasBests && table.analysis.sectorBestLaps[index] === row.lap
                        text: LapTexts.sectorTime(modelData)
                    }
                }
                TimeCell {
                    objectName: "sectorLapTime"
                    best: row.lap === table.bestLap
                    text: LapTexts.lapTime(row.entry.lapMs)
                }
            }
        }
    }

    // The ideal lap: the best of each sector, and their sum.
    Row {
        objectName: "sectorBests"
        visible: table.hasBests
        PageText { width: table.nameWidth; text: "Идеальный круг" }
        Repeater {
            model: table.hasBests ? table.analysis.sectorBestMs : []
            TimeCell { text: LapTexts.sectorTime(modelData) }
        }
        TimeCell {
            objectName: "idealLapTime"
            text: LapTexts.lapTime(table.hasBests ? table.analysis.idealLapMs : NaN)
        }
    }
}
