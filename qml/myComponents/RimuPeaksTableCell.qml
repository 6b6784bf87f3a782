import QtQuick 2.15
import OKIRO 1.0
import "CellText.js" as CellText

// A cell of the peaks mode's grid: the sensor's name and units along the
// top and under them either the upper warning threshold in large white
// figures or, where the mode view asks for it, the lower and upper
// thresholds captioned MIN and MAX. Every size follows the cell's own width
// and height; the smallest name size and the largest value size follow the
// layout's scale. The background blinks red while a dialog opened here is
// on screen.
BasicSensorItem {
    id: rimuPeaksTableCell

    Rectangle {
        id: bckG
        objectName: "bckG"
        y: 0.05 * rimuPeaksTableCell.height
        width: rimuPeaksTableCell.width
        height: 0.9 * rimuPeaksTableCell.height
        color: "#ff4747"
        opacity: 0
    }
    WarningBlink {
        target: bckG
        blink: rimuPeaksTableCell.warningActive
        peakOpacity: 0.7
    }

    Item {
        anchors.fill: parent

        CellNameLabel {
            id: sensorNameLabel
            objectName: "sensorNameLabel"
            x: 0.08 * rimuPeaksTableCell.width
            y: 0.17 * rimuPeaksTableCell.height
            text: rimuPeaksTableCell.sensorUnits !== "" ? rimuPeaksTableCell.sensorName + " / "
                                                         : rimuPeaksTableCell.sensorName
            units: rimuPeaksTableCell.sensorUnits
            font.pixelSize: CellText.nameSize(rimuPeaksTableCell.height, 23 * scaleX)
        }

        FigureLabel {
            id: valueLabel
            objectName: "valueLabel"
            x: 0.1 * rimuPeaksTableCell.width
            y: sensorNameLabel.y + sensorNameLabel.height + 0.05 * rimuPeaksTableCell.height
            width: 0.87 * rimuPeaksTableCell.width
            visible: !rimuPeaksTableCell.showMinMax
            textFormat: Text.PlainText
            text: CellText.neutralOrValueText(rimuPeaksTableCell.sensID === OkiroEnums.Gear_index,
                                              rimuPeaksTableCell.sensorValue, rimuPeaksTableCell.isFloat,
                                              rimuPeaksTableCell.sensorMaxValueFloat,
                                              rimuPeaksTableCell.sensorMaxValue, 4)
            color: rimuPeaksTableCell.preWarningActive && !rimuPeaksTableCell.warningActive ? "#fff157" : "#ffffff"
            font.pixelSize: Math.trunc(Math.min(0.35 * rimuPeaksTableCell.width, 110 * scaleX))
        }

        Item {
            id: minMax
            objectName: "minMax"
            readonly property real gap: 0.05 * height
            readonly property int textSize: Math.trunc(0.45 * height)
            readonly property color captionColor: rimuPeaksTableCell.warningActive ? "#ffffff" : "#84868F"
            width: rimuPeaksTableCell.width
            height: rimuPeaksTableCell.height - sensorNameLabel.y - 1.25 * sensorNameLabel.contentHeight
            anchors.bottom: parent.bottom
            visible: rimuPeaksTableCell.showMinMax

            FigureLabel {
                id: minLabel
                objectName: "minLabel"
                x: 0.05 * rimuPeaksTableCell.width
                y: minMax.gap
                text: "MIN:"
                color: minMax.captionColor
                font.pixelSize: minMax.textSize
            }
            FigureLabel {
                id: maxLabel
                objectName: "maxLabel"
                x: 0.05 * rimuPeaksTableCell.width
                y: minMax.height - minMax.gap - height
                text: "MAX:"
                color: minMax.captionColor
                font.pixelSize: minMax.textSize
            }
            FigureLabel {
                id: minValueLabel
                objectName: "minValueLabel"
                x: minLabel.x + minLabel.width + 0.05 * rimuPeaksTableCell.width
                y: minMax.gap
                textFormat: Text.PlainText
                text: CellText.valueText(rimuPeaksTableCell.isFloat, rimuPeaksTableCell.sensorMinValueFloat,
                                         rimuPeaksTableCell.sensorMinValue, 4, null)
                color: "#ffffff"
                font.pixelSize: minMax.textSize
            }
            FigureLabel {
                id: maxValueLabel
                objectName: "maxValueLabel"
                x: maxLabel.x + maxLabel.width + 0.05 * rimuPeaksTableCell.width
                y: minMax.height - minMax.gap - height
                textFormat: Text.PlainText
                text: CellText.valueText(rimuPeaksTableCell.isFloat, rimuPeaksTableCell.sensorMaxValueFloat,
                                         rimuPeaksTableCell.sensorMaxValue, 4, null)
                color: "#ffffff"
                font.pixelSize: minMax.textSize
            }
        }
    }
}
