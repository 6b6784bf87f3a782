import QtQuick 2.15
import OKIRO 1.0
import "CellText.js" as CellText

// A cell of the peaks mode's header row. With a sensor it shows the
// sensor's name (for the throttle followed by " / " and its units) and its
// upper warning threshold in large yellow figures; a click opens the
// sensor's own settings, and while they are on screen the cell is a steady
// red with a white name. A cell given an empty name is the row's caption
// instead, "Peak values" in the dash's language, centred in the cell.
BasicSensorItem {
    id: rimuPeaksTableHeaderCell

    isCanChangeSensID: false

    readonly property bool caption: sensorName === ""

    Rectangle {
        id: bckG
        objectName: "bckG"
        anchors.fill: parent
        color: "#ff4747"
        opacity: rimuPeaksTableHeaderCell.warningActive ? 0.9 : 0
    }

    Item {
        anchors.fill: parent

        CellNameLabel {
            id: sensorNameLabel
            objectName: "sensorNameLabel"
            x: 0.1 * rimuPeaksTableHeaderCell.height
            y: 0.17 * rimuPeaksTableHeaderCell.height
            text: rimuPeaksTableHeaderCell.sensID === OkiroEnums.ThrottleLevel_index
                  ? rimuPeaksTableHeaderCell.sensorName + " / " : rimuPeaksTableHeaderCell.sensorName
            units: rimuPeaksTableHeaderCell.sensorUnits
            color: rimuPeaksTableHeaderCell.warningActive ? "white" : "#84868F"
            laidOutSize: CellText.nameSize(rimuPeaksTableHeaderCell.height, 23 * scaleX)
        }

        FigureLabel {
            id: valueLabel
            objectName: "valueLabel"
            width: 0.87 * rimuPeaksTableHeaderCell.width
            textFormat: Text.PlainText
            text: rimuPeaksTableHeaderCell.caption
                  ? (DevSettings.dash.commonSettings.isRu !== 0 ? "Пиковые значения" : "Peak values")
                  : String(rimuPeaksTableHeaderCell.sensorMaxValue).substring(0, 5)
            color: rimuPeaksTableHeaderCell.caption ? "white" : "#ffe843"
            font.pixelSize: Math.trunc((rimuPeaksTableHeaderCell.caption ? 0.08 : 0.35) * rimuPeaksTableHeaderCell.width)
        }
    }

    // The value's place is chosen once: under the name in a cell with a
    // sensor, centred in the caption cell. Later name changes keep it.
    Component.onCompleted: {
        if (caption) {
            valueLabel.x = Qt.binding(function () { return (rimuPeaksTableHeaderCell.width - valueLabel.width) / 2 })
            valueLabel.y = Qt.binding(function () { return (rimuPeaksTableHeaderCell.height - valueLabel.height) / 2 })
        } else {
            valueLabel.x = Qt.binding(function () { return 0.1 * rimuPeaksTableHeaderCell.width })
            valueLabel.y = Qt.binding(function () {
                return sensorNameLabel.y + sensorNameLabel.height + 0.07 * rimuPeaksTableHeaderCell.height
            })
        }
    }
}
