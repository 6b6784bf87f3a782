import QtQuick 2.15
import OKIRO 1.0
import "CellText.js" as CellText

// A cell of the table mode's grid: the sensor's name and units along the
// top, under them a small vertical level bar and the value in large white
// figures. Every size follows the cell's own width and height; the smallest
// name size follows the layout's scale. The background blinks red while a
// dialog opened here is on screen.
BasicSensorItem {
    id: rimuTableCell

    Rectangle {
        id: bckG
        objectName: "bckG"
        anchors.fill: parent
        color: "#ff4747"
        opacity: 0
    }
    WarningBlink {
        target: bckG
        blink: rimuTableCell.warningActive
        peakOpacity: 0.7
    }

    Item {
        anchors.fill: parent

        CellNameLabel {
            id: sensorNameLabel
            objectName: "sensorNameLabel"
            x: 0.05 * rimuTableCell.width
            y: 0.17 * rimuTableCell.height
            text: rimuTableCell.sensorUnits !== "" ? rimuTableCell.sensorName + " / " : rimuTableCell.sensorName
            units: rimuTableCell.sensorUnits
            font.pixelSize: CellText.nameSize(rimuTableCell.height, 23 * scaleX)
        }

        CellLevelBar {
            id: valueRect
            objectName: "valueRect"
            vertical: true
            x: 0.1 * rimuTableCell.width
            y: sensorNameLabel.y + sensorNameLabel.height + 0.05 * rimuTableCell.height
            width: 0.08 * rimuTableCell.width
            height: 0.8 * valueLabel.contentHeight
            level: rimuTableCell.valueLevel
            alarm: rimuTableCell.warningActive || rimuTableCell.preWarningActive
        }

        BasicLabel {
            id: valueLabel
            objectName: "valueLabel"
            x: valueRect.x + 2 * valueRect.width
            y: valueRect.y
            width: 0.87 * rimuTableCell.width
            textFormat: Text.PlainText
            text: CellText.neutralOrValueText(rimuTableCell.sensID === OkiroEnums.Gear_index, rimuTableCell.sensorValue,
                                              rimuTableCell.isFloat, rimuTableCell.sensorValueFloat,
                                              rimuTableCell.sensorValue, 5)
            color: rimuTableCell.preWarningActive && !rimuTableCell.warningActive ? "#fff157" : "#ffffff"
            font.pixelSize: Math.trunc(0.3 * rimuTableCell.width)
        }
    }
}
