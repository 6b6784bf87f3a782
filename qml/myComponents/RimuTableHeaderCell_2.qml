import QtQuick 2.15
import OKIRO 1.0
import "CellText.js" as CellText

// A sensor cell of the acceleration page's top line: the sensor's name in
// small grey capitals, the value in large yellow figures under it and a thin
// level bar along the bottom edge where the layout shows it. Every size
// follows the cell's own height and width; the name is never below 23
// pixels. The background blinks red while a dialog opened here is on screen.
BasicSensorItem {
    id: rimuTableHeaderCell2

    isCanChangeSensID: false

    Rectangle {
        id: bckG
        objectName: "bckG"
        anchors.fill: parent
        color: "#ff4747"
        opacity: 0
    }
    WarningBlink {
        target: bckG
        blink: rimuTableHeaderCell2.warningActive
        peakOpacity: 0.7
    }

    Item {
        anchors.fill: parent

        CellNameLabel {
            id: sensorNameLabel
            objectName: "sensorNameLabel"
            x: 0.1 * rimuTableHeaderCell2.height
            y: 0.12 * rimuTableHeaderCell2.height
            text: rimuTableHeaderCell2.sensorName
            laidOutSize: CellText.nameSize(rimuTableHeaderCell2.height, 23)
        }

        CellLevelBar {
            id: valueRect
            objectName: "valueRect"
            x: 0.1 * rimuTableHeaderCell2.height
            y: rimuTableHeaderCell2.height - 0.08 * rimuTableHeaderCell2.height - height
            width: 0.8 * rimuTableHeaderCell2.width
            height: 0.05 * rimuTableHeaderCell2.height
            visible: rimuTableHeaderCell2.isValueLevelVisible
            level: rimuTableHeaderCell2.valueLevel
            alarm: rimuTableHeaderCell2.warningActive || rimuTableHeaderCell2.preWarningActive
        }

        FigureLabel {
            id: valueLabel
            objectName: "valueLabel"
            x: 0.1 * rimuTableHeaderCell2.height
            y: sensorNameLabel.y + sensorNameLabel.height + 0.08 * rimuTableHeaderCell2.height
            width: 0.87 * rimuTableHeaderCell2.width
            textFormat: Text.PlainText
            text: CellText.neutralOrValueText(rimuTableHeaderCell2.sensID === OkiroEnums.Gear_index,
                                              rimuTableHeaderCell2.sensorValue, rimuTableHeaderCell2.isFloat,
                                              rimuTableHeaderCell2.sensorValueFloat, rimuTableHeaderCell2.sensorValue, 5)
            color: "#ffe843"
            font.pixelSize: Math.trunc(0.55 * rimuTableHeaderCell2.height)
        }
    }
}
