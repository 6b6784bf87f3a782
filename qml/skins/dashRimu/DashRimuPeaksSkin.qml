import QtQuick 2.15
import OKIRO 1.0

// The peaks screen mode of the dash: under the header a row of a caption
// ("Peak values", two fifths of the row) and three peak cells with fixed
// sensors, then the grid of peaks cells for the mode's cell count. With 8
// and 6 cells the header row stands a little lower.
//
// The layout only draws and arranges: its view puts the sensors and
// thresholds into the cells.
DashRimuGridSkin {
    id: mainDashPeaksTable
    objectName: "mainDashPeaksTable"

    cellsCountIndex: OkiroEnums.Mode_3_CellsCount
    headerRowMarginShares: ({ 8: 0.1, 6: 0.2 })

    gridCell: Component {
        RimuPeaksTableCell {
            width: mainDashPeaksTable.sensorRepeaterGrid.cellWidth
            height: mainDashPeaksTable.sensorRepeaterGrid.cellHeight
            skinPos: index
            figureKeepOut: mainDashPeaksTable.figureKeepOut
            keepOutSpace: mainDashPeaksTable.keepOutSpace
        }
    }

    headerCell: Component {
        RimuPeaksTableHeaderCell {
            property int labelWidth: Math.trunc(parent.width / 5 * 2)
            property int headerCellWidth: Math.trunc((parent.width - labelWidth) / (mainDashPeaksTable.tableHeaderRepeater.model - 1))
            // The first cell is the row's caption: it never takes a
            // sensor's name.
            sensorNameFollowsSensor: index !== 0
            x: index === 0 ? 0 : labelWidth + headerCellWidth * (index - 1)
            width: index === 0 ? labelWidth : headerCellWidth
            height: parent.height
        }
    }
}
