import QtQuick 2.15
import OKIRO 1.0
import "qrc:/OKIRO/qml/skins/dashRimu/" as DashRimuSkinPack
import "SkinFill.js" as SkinFill

// The view of mode 2 (table) of the dash preview: the table layout's grid
// filled from the positions of the kernel's current skin, each cell with its
// sensor's warning threshold and, for a warning above it, the threshold's
// share of the sensor's scale on the level bar; the header row with the
// gear, engine speed, throttle and vehicle speed. All of it again at every
// configuration change the kernel reports, and once the grid is laid out
// anew for another cell count.
DashRimuSkinPack.DashRimuTableSkin {
    id: dashRimuTable
    objectName: "dashRimuTable"

    readonly property int thisModeNum: 2

    width: parent ? parent.width : 1280
    height: parent ? parent.height : width / 1.6

    function updateAll() {
        var cells = SkinFill.gridCells(dashRimuTable)
        var ids = SkinFill.positions(DevSettings.dash, thisSkinNum, thisModeNum)
        for (var i = 0; i < cells.length; ++i) {
            var sensor = SkinFill.shownSensor(oKiroKernel, SkinFill.sensorAt(oKiroKernel, ids, i))
            SkinFill.setSensor(cells[i], sensor)
            cells[i].sensorUnits = sensor.units
            cells[i].valueLevel = 0
        }
        if (cells.length < tableCellsCount)
            return
        SkinFill.fillHeaderRow(dashRimuTable, DevSettings.dash, OkiroEnums, 0,
                               [OkiroEnums.Gear_index, OkiroEnums.EngineRpm_index,
                                OkiroEnums.ThrottleLevel_index, OkiroEnums.Speed_index])
        updateValues()
    }

    // The values and level bars of the grid. A cell whose sensor is not
    // enabled keeps what it showed; engine speed shows no level.
    function updateValues() {
        var repeater = sensorRepeaterGrid.sensorsRepeater
        var ids = SkinFill.positions(DevSettings.dash, thisSkinNum, thisModeNum)
        for (var i = 0; i < repeater.count; ++i) {
            var cell = repeater.itemAt(i)
            if (!cell)
                return
            var sensor = SkinFill.sensorAt(oKiroKernel, ids, i)
            if (!sensor.enable)
                continue
            SkinFill.setValue(cell, sensor, SkinFill.threshold(sensor))
            if (sensor.isWarningIfMore && sensor.sensorID !== OkiroEnums.EngineRpm_index)
                cell.valueLevel = SkinFill.thresholdLevel(sensor)
        }
    }

    onNeedToUpdate: updateAll()
    // The layout lays the grid out for the new count in its own handler of
    // the change; the refill waits until that has run.
    onTableCellsCountChanged: Qt.callLater(updateAll)

    Component.onCompleted: {
        oKiroKernel.configChangedSignal.connect(updateAll)
        updateAll()
    }
    Component.onDestruction: oKiroKernel.configChangedSignal.disconnect(updateAll)
}
