import QtQuick 2.15
import OKIRO 1.0
import "CellText.js" as CellText

// A cell of the table mode's header row, with a fixed sensor: its name (for
// the throttle followed by " / " and its units), the value in large yellow
// figures, and where the layout asks for them a level bar along the bottom
// edge or, in the bar's place, a MAX caption with the peak in a box. Every
// size follows the cell's own height and width; the smallest name size
// follows the layout's scale. A click opens the sensor's own settings; the
// background blinks red while they are on screen.
BasicSensorItem {
    id: rimuTableHeaderCell

    isCanChangeSensID: false

    readonly property int nameSize: CellText.nameSize(height, 23 * scaleX)

    Rectangle {
        id: bckG
        objectName: "bckG"
        anchors.fill: parent
        color: "#ff4747"
        opacity: 0
    }
    WarningBlink {
        target: bckG
        blink: rimuTableHeaderCell.warningActive
        peakOpacity: 0.7
    }

    Item {
        anchors.fill: parent

        CellNameLabel {
            id: sensorNameLabel
            objectName: "sensorNameLabel"
            x: 0.1 * rimuTableHeaderCell.height
            y: 0.17 * rimuTableHeaderCell.height
            text: rimuTableHeaderCell.sensID === OkiroEnums.ThrottleLevel_index ? rimuTableHeaderCell.sensorName + " / "
                                                                                : rimuTableHeaderCell.sensorName
            units: rimuTableHeaderCell.sensorUnits
            laidOutSize: rimuTableHeaderCell.nameSize
        }

        // The MAX row takes its place from the bar, shown or not.
        CellLevelBar {
            id: valueRect
            objectName: "valueRect"
            x: 0.1 * rimuTableHeaderCell.height
            y: rimuTableHeaderCell.height - 0.07 * rimuTableHeaderCell.height - height
            width: 0.8 * rimuTableHeaderCell.width
            height: 0.1 * rimuTableHeaderCell.height
            visible: rimuTableHeaderCell.isValueLevelVisible
            level: rimuTableHeaderCell.valueLevel
            alarm: rimuTableHeaderCell.warningActive || rimuTableHeaderCell.preWarningActive
        }

        BasicLabel {
            id: sensorMaxPeakLabel
            objectName: "sensorMaxPeakLabel"
            x: 0.1 * rimuTableHeaderCell.height
            y: valueRect.y
            width: implicitWidth
            visible: rimuTableHeaderCell.isShowMaxPeak
            text: DevSettings.dash.commonSettings.isRu !== 0 ? "МАКС" : "MAX"
            color: "#84868F"
            font.pixelSize: rimuTableHeaderCell.nameSize
        }

        Rectangle {
            id: maxPeakBox
            objectName: "maxPeakBox"
            x: sensorMaxPeakLabel.x + sensorMaxPeakLabel.width + 0.05 * rimuTableHeaderCell.height
            y: valueRect.y + (valueRect.height - height) / 2
            width: sensorMaxPeakLabel.width
            height: 1.5 * valueRect.height
            visible: rimuTableHeaderCell.isShowMaxPeak
            color: "#2a2f37"

            BasicLabel {
                id: sensorMaxPeakValue
                objectName: "sensorMaxPeakValue"
                anchors.horizontalCenter: parent.horizontalCenter
                y: parent.height - font.pixelSize
                width: implicitWidth
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: String(rimuTableHeaderCell.sensorMaxValue)
                color: "#ffe843"
                font.pixelSize: Math.trunc(0.9 * maxPeakBox.height)
            }
        }

        FigureLabel {
            id: valueLabel
            objectName: "valueLabel"
            x: 0.1 * rimuTableHeaderCell.height
            y: sensorNameLabel.y + sensorNameLabel.height + 0.04 * rimuTableHeaderCell.height
            width: 0.87 * rimuTableHeaderCell.width
            textFormat: Text.PlainText
            text: CellText.neutralOrValueText(rimuTableHeaderCell.sensID === OkiroEnums.Gear_index,
                                              rimuTableHeaderCell.sensorValue, rimuTableHeaderCell.isFloat,
                                              rimuTableHeaderCell.sensorValueFloat, rimuTableHeaderCell.sensorValue, 5)
            color: "#ffe843"
            font.pixelSize: Math.trunc(0.55 * rimuTableHeaderCell.height)
        }
    }
}
