import QtQuick 2.15
import OKIRO 1.0
import "qrc:/OKIRO/qml/skins/dashRimu/" as DashRimuSkinPack
import "SkinFill.js" as SkinFill

// The view of mode 3 (peaks) of the dash preview: the peaks layout's grid
// filled from the positions of the kernel's current skin, each cell with
// both warning thresholds of its sensor (the pair shown for custom sensors,
// pressures, the battery voltage and the acceleration axes, the upper one
// alone for the others); the header row with the upper thresholds of engine
// speed, throttle and vehicle speed. All of it again at every configuration
// change the kernel reports, and once the grid is laid out anew for another
// cell count.
DashRimuSkinPack.DashRimuPeaksSkin {
    id: dashRimuPeaks
    objectName: "dashRimuPeaks"

    readonly property int thisModeNum: 3
    readonly property var minMaxSensors: [OkiroEnums.BatteryVolts_index, OkiroEnums.OilPressure_index,
        OkiroEnums.FuelPress_index, OkiroEnums.GSensorX_index, OkiroEnums.GSensorY_index, OkiroEnums.GSensorZ_index]
    readonly property var headerSensors: [OkiroEnums.EngineRpm_index, OkiroEnums.ThrottleLevel_index,
        OkiroEnums.Speed_index]

    width: parent ? parent.width : 1280
    height: parent ? parent.height : width / 1.6

    function updateAll() {
        var cells = SkinFill.gridCells(dashRimuPeaks)
        var ids = SkinFill.positions(DevSettings.dash, thisSkinNum, thisModeNum)
        for (var i = 0; i < cells.length; ++i) {
            var cell = cells[i]
            var sensor = SkinFill.shownSensor(oKiroKernel, SkinFill.sensorAt(oKiroKernel, ids, i))
            cell.sensorUnits = sensor.units
            SkinFill.setSensor(cell, sensor)
            cell.showMinMax = sensor.custom || minMaxSensors.indexOf(sensor.sensorID) >= 0
            if (sensor.isFloat) {
                cell.sensorMaxValueFloat = SkinFill.hundredths(sensor.warningValueMax)
                cell.sensorMinValueFloat = SkinFill.hundredths(sensor.warningValueMin)
            } else {
                cell.sensorMaxValue = sensor.warningValueMax
                cell.sensorMinValue = sensor.warningValueMin
            }
        }
        if (cells.length < tableCellsCount)
            return
        // The first header cell is the row's caption.
        SkinFill.fillHeaderRow(dashRimuPeaks, DevSettings.dash, OkiroEnums, 1, headerSensors)
        for (i = 0; i < headerSensors.length; ++i)
            tableHeaderRepeater.itemAt(1 + i).sensorMaxValue = DevSettings.dash.sensors[headerSensors[i]].warningValueMax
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
