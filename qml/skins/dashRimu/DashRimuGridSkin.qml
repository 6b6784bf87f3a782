import QtQuick 2.15
import OKIRO 1.0
import "../SkinFill.js" as SkinFill

// The frame of the table and peaks screen modes of the dash: the header, a
// row of four header cells under it and a grid of 6, 8, 12 or 15 cells, one
// per position of the mode, with a thin grey line along the top of every
// grid row. The grid follows the mode's cell count in the kernel's current
// skin: a new count lays the grid out anew (new cells, the base's defaults)
// before the view that derives from the layout refills it; the header cells
// live as long as the layout. Every length is a design length times
// `scaleX`, the layout's width over the design width.
//
// A layout built on this frame gives the grid cell and the header cell, and
// for the counts whose header row takes the cell height, the share of that
// height left free above the row.
Rectangle {
    id: dashRimuGridSkin

    color: "#000"

    property real scaleX: width / 1280
    // The mode's byte of the cell count in a skin's settings.
    property int cellsCountIndex: OkiroEnums.Mode_2_CellsCount
    property int tableCellsCount: 0
    property alias sensorRepeaterGrid: sensorRepeaterGrid
    property alias tableHeaderRepeater: tableHeaderRepeater
    // Made for each grid place (its index is the position) and for each of
    // the four header cells (index 0 to 3).
    property Component gridCell: null
    property Component headerCell: null
    // Free space above the header row, as a share of its height, by count.
    property var headerRowMarginShares: ({})
    // What the grid's cells keep their texts clear of: the preview
    // switcher's count buttons and status labels, which lie over the
    // grid's bottom row, in this layout's coordinates (the layout is the
    // view the switcher shows, which slides in when the mode changes);
    // none outside the switcher.
    readonly property Item keepOutSpace: dashRimuGridSkin
    readonly property var figureKeepOut: {
        var stack = typeof dashRimuSkinStack !== "undefined" ? dashRimuSkinStack : null
        if (!stack || stack.figureKeepOut === undefined)
            return null
        var dx = x
        var dy = y
        var shift = function (area) { return Qt.rect(area.x - dx, area.y - dy, area.width, area.height) }
        return { sides: stack.figureKeepOut.sides.map(shift), floors: stack.figureKeepOut.floors.map(shift) }
    }

    // Emitted once the grid is first laid out: the cells are there to fill.
    signal needToUpdate()

    // The count as stored; a skin without settings keeps the count shown.
    readonly property int storedCellsCount: SkinFill.cellsCountOr(DevSettings.dash, oKiroKernel.curSkinNum,
                                                                  cellsCountIndex, -1)
    Binding on tableCellsCount {
        when: dashRimuGridSkin.storedCellsCount >= 0
        value: dashRimuGridSkin.storedCellsCount
        restoreMode: Binding.RestoreNone
    }

    // Columns, rows and cell height over cell width by count; any other
    // count leaves the grid as it is.
    readonly property var arrangements: ({
        15: { columns: 5, rows: 3, heightShare: 0.7 },
        12: { columns: 4, rows: 3, heightShare: 0.55 },
        8: { columns: 4, rows: 2, heightShare: 0.6 },
        6: { columns: 3, rows: 2, heightShare: 0.5 }
    })

    // Lays the grid out for the count. With 15 and 12 cells the header row
    // keeps its own height and the grid stands just under it; with 8 and 6
    // the header row is a cell high and the grid is centred in the space
    // below it. Heights and margins stay as set until the next count; the
    // widths follow the layout's width.
    function reloadGrid() {
        var count = tableCellsCount
        var arrangement = arrangements[count]
        if (!arrangement)
            return
        var tall = count >= 12
        var places = arrangement.columns * arrangement.rows
        // The grid never holds more cells than it has places: fewer cells
        // go before the places do, more come after them.
        if (places < sensorsRepeater.model)
            sensorsRepeater.model = places
        sensorRepeaterGrid.columns = arrangement.columns
        sensorRepeaterGrid.rows = arrangement.rows
        sensorsRepeater.model = places
        sensorRepeaterGrid.cellHeight = Math.trunc(sensorRepeaterGrid.cellWidth * arrangement.heightShare)
        topLine.height = tall ? 180 * scaleX : sensorRepeaterGrid.cellHeight
        topLine.anchors.topMargin = (headerRowMarginShares[count] || 0) * topLine.height
        sensorRepeaterGrid.height = sensorRepeaterGrid.cellHeight * sensorRepeaterGrid.rows
        sensorRepeaterGrid.anchors.topMargin = tall
                ? 0.02 * sensorRepeaterGrid.height
                : (height - sensorRepeaterGrid.height - topLine.height - topLine.anchors.topMargin
                   - dashRimuHeader.height) / 2
    }

    onTableCellsCountChanged: reloadGrid()

    DashRimuCommonHeader {
        id: dashRimuHeader
        objectName: "dashRimuHeader"
    }

    Item {
        id: topLine
        objectName: "topLine"
        anchors.top: dashRimuHeader.bottom
        anchors.topMargin: 0
        anchors.horizontalCenter: parent.horizontalCenter
        width: sensorRepeaterGrid.width
        height: 180 * scaleX

        Repeater {
            id: tableHeaderRepeater
            objectName: "tableHeaderRepeater"
            model: 4
            delegate: dashRimuGridSkin.headerCell
        }
    }

    Repeater {
        id: linesRepeater
        objectName: "linesRepeater"
        model: sensorRepeaterGrid.rows

        Rectangle {
            x: sensorRepeaterGrid.x
            y: sensorRepeaterGrid.y + index * sensorRepeaterGrid.cellHeight
            width: sensorRepeaterGrid.width
            height: 2 * scaleX
            color: "gray"
            opacity: 0.4
        }
    }

    Grid {
        id: sensorRepeaterGrid
        objectName: "sensorRepeaterGrid"

        property int cellWidth: Math.trunc(width / columns)
        property int cellHeight: Math.trunc(cellWidth * 0.5)
        property alias sensorsRepeater: sensorsRepeater

        columns: 5
        rows: 3
        spacing: 0
        width: 0.9 * dashRimuGridSkin.width
        height: (dashRimuGridSkin.height - (topLine.y + topLine.height)) * 0.9
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: topLine.bottom
        anchors.topMargin: 0.02 * height

        Repeater {
            id: sensorsRepeater
            objectName: "sensorsRepeater"
            // Every place of the grid, columns times rows.
            model: 15
            delegate: dashRimuGridSkin.gridCell
        }

        Component.onCompleted: {
            dashRimuGridSkin.reloadGrid()
            dashRimuGridSkin.needToUpdate()
        }
    }
}
