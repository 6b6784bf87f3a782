import QtQuick 2.15
import OKIRO 1.0
import "CellText.js" as CellText

// A cell of the table mode's grid: the sensor's name and units along the
// top, under them a small vertical level bar and the value in large white
// figures. Every size follows the cell's own width and height; the smallest
// name size follows the layout's scale. The background blinks red while a
// dialog opened here is on screen. Where something is drawn over the cell
// (the preview's count buttons and status labels over the grid's bottom
// row), its name, level bar and value keep clear of it: they move off the
// covered side and shrink only as far as they must, the name no smaller
// than the window's smallest text.
BasicSensorItem {
    id: rimuTableCell

    // Areas drawn over the cell, in the coordinates of `keepOutSpace`:
    // { sides, floors }, see CellText.clearBox; null leaves them as laid
    // out.
    property var figureKeepOut: null
    property Item keepOutSpace: null

    readonly property int nameSize: CellText.nameSize(height, 23 * scaleX)
    // The name line ends at the cell's edge.
    readonly property var nameBox: CellText.clearBox(rimuTableCell,
                                                     { left: 0.05 * width, right: width, top: 0.17 * height,
                                                       bottom: 0.17 * height + nameSize },
                                                     figureKeepOut, keepOutSpace)
    // The level bar and the value after it.
    readonly property var valueBox: CellText.clearBox(rimuTableCell,
                                                      { left: 0.1 * width, right: 0.97 * width,
                                                        top: valueRect.y, bottom: height },
                                                      figureKeepOut, keepOutSpace)
    // The font's ascent over its size: the figures stand that far below the
    // value's top.
    readonly property real ascentShare: shareMetrics.ascent / shareMetrics.font.pixelSize

    FontMetrics {
        id: shareMetrics
        font.family: cFontLoaderMediumItalic.name
        font.capitalization: Font.AllUppercase
        font.pixelSize: 100
    }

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
            // Off a covered side with room for the lean of the italics.
            x: rimuTableCell.nameBox.left > 0.05 * rimuTableCell.width
               ? rimuTableCell.nameBox.left + 0.2 * laidOutSize : 0.05 * rimuTableCell.width
            y: 0.17 * rimuTableCell.height
            maxWidth: rimuTableCell.nameBox.right - x
            text: rimuTableCell.sensorUnits !== "" ? rimuTableCell.sensorName + " / " : rimuTableCell.sensorName
            units: rimuTableCell.sensorUnits
            laidOutSize: rimuTableCell.nameSize
            smallestSize: Math.min(laidOutSize, AppStyle.smallestTextSize)
        }

        CellLevelBar {
            id: valueRect
            objectName: "valueRect"
            vertical: true
            x: rimuTableCell.valueBox.left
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
            width: rimuTableCell.figureKeepOut ? Math.max(0, rimuTableCell.valueBox.right - x) : 0.87 * rimuTableCell.width
            readonly property int laidOutSize: Math.trunc(0.3 * rimuTableCell.width)
            // The figures stand on their baseline: a floor over the cell's
            // bottom lowers the size until they are clear of it.
            readonly property real roomSize: rimuTableCell.valueBox.bottom < rimuTableCell.height
                                             ? Math.trunc((rimuTableCell.valueBox.bottom - y) / rimuTableCell.ascentShare) : Infinity
            fontSizeMode: rimuTableCell.figureKeepOut ? Text.HorizontalFit : Text.FixedSize
            minimumPixelSize: Math.min(laidOutSize, AppStyle.smallestTextSize)
            textFormat: Text.PlainText
            text: CellText.neutralOrValueText(rimuTableCell.sensID === OkiroEnums.Gear_index, rimuTableCell.sensorValue,
                                              rimuTableCell.isFloat, rimuTableCell.sensorValueFloat,
                                              rimuTableCell.sensorValue, 5)
            color: rimuTableCell.preWarningActive && !rimuTableCell.warningActive ? "#fff157" : "#ffffff"
            font.pixelSize: Math.max(minimumPixelSize, Math.min(laidOutSize, roomSize))
        }
    }
}
