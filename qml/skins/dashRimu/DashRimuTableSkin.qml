import QtQuick 2.15
import OKIRO 1.0

// The table screen mode of the dash: under the header a row of four fixed
// cells (gear, engine speed with its level bar, throttle with its level
// bar, vehicle speed with its MAX peak), placed by fifths of the row, the
// engine speed taking two; under it the grid of table cells for the mode's
// cell count.
//
// The layout only draws and arranges: its view puts the sensors and values
// into the cells.
DashRimuGridSkin {
    id: mainDashTable
    objectName: "mainDashTable"

    cellsCountIndex: OkiroEnums.Mode_2_CellsCount

    gridCell: Component {
        RimuTableCell {
            width: mainDashTable.sensorRepeaterGrid.cellWidth
            height: mainDashTable.sensorRepeaterGrid.cellHeight
            skinPos: index
            figureKeepOut: mainDashTable.figureKeepOut
            keepOutSpace: mainDashTable.keepOutSpace
        }
    }

    headerCell: Component {
        RimuTableHeaderCell {
            readonly property real fifth: parent.width / 5
            x: [0, 1, 3, 4][index] * fifth
            width: (index === 1 ? 2 : 1) * fifth
            height: parent.height
            isValueLevelVisible: index === 1 || index === 2
            isShowMaxPeak: index === 3
        }
    }
}
