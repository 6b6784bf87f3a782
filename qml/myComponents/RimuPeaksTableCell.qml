import QtQuick 2.15
import OKIRO 1.0
import "CellText.js" as CellText

// A cell of the peaks mode's grid: the sensor's name and units along the
// top and under them either the upper warning threshold in large white
// figures or, where the mode view asks for it, the lower and upper
// thresholds captioned MIN and MAX. Every size follows the cell's own width
// and height; the smallest name size and the largest value size follow the
// layout's scale. The background blinks red while a dialog opened here is
// on screen. Where something is drawn over the cell (the preview's count
// buttons and status labels over the grid's bottom row), its texts keep
// clear of it: they move off the covered side and shrink only as far as
// they must, the name no smaller than the window's smallest text.
BasicSensorItem {
    id: rimuPeaksTableCell

    // Areas drawn over the cell, in the coordinates of `keepOutSpace`:
    // { sides, floors }, see CellText.clearBox; null leaves the texts as
    // laid out.
    property var figureKeepOut: null
    property Item keepOutSpace: null

    readonly property int nameSize: CellText.nameSize(height, 23 * scaleX)
    // The name line ends at the cell's edge.
    readonly property var nameBox: CellText.clearBox(rimuPeaksTableCell,
                                                     { left: 0.08 * width, right: width, top: 0.17 * height,
                                                       bottom: 0.17 * height + nameSize },
                                                     figureKeepOut, keepOutSpace)
    readonly property var valueBox: CellText.clearBox(rimuPeaksTableCell,
                                                      { left: 0.05 * width, right: 0.97 * width,
                                                        top: valueLabel.y, bottom: height },
                                                      figureKeepOut, keepOutSpace)
    // How far the covered left side pushes the MIN and MAX pair, with room
    // for the lean of its italic letters.
    readonly property real valueShift: valueBox.left > 0.05 * width ? valueBox.left - 0.02 * width : 0
    // The height of the figures over the font's size.
    readonly property real figureShare: -shareMetrics.tightBoundingRect("0").y / shareMetrics.font.pixelSize

    FontMetrics {
        id: shareMetrics
        font.family: cFontLoaderMediumItalic.name
        font.capitalization: Font.AllUppercase
        font.pixelSize: 100
    }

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
            // Off a covered side with room for the lean of the italics.
            x: rimuPeaksTableCell.nameBox.left > 0.08 * rimuPeaksTableCell.width
               ? rimuPeaksTableCell.nameBox.left + 0.2 * laidOutSize : 0.08 * rimuPeaksTableCell.width
            y: 0.17 * rimuPeaksTableCell.height
            maxWidth: rimuPeaksTableCell.nameBox.right - x
            text: rimuPeaksTableCell.sensorUnits !== "" ? rimuPeaksTableCell.sensorName + " / "
                                                         : rimuPeaksTableCell.sensorName
            units: rimuPeaksTableCell.sensorUnits
            laidOutSize: rimuPeaksTableCell.nameSize
            smallestSize: Math.min(laidOutSize, AppStyle.smallestTextSize)
        }

        FigureLabel {
            id: valueLabel
            objectName: "valueLabel"
            x: rimuPeaksTableCell.valueBox.left > 0.05 * rimuPeaksTableCell.width
               ? Math.max(0.1 * rimuPeaksTableCell.width, rimuPeaksTableCell.valueBox.left + 0.2 * font.pixelSize)
               : 0.1 * rimuPeaksTableCell.width
            y: sensorNameLabel.y + sensorNameLabel.height + 0.05 * rimuPeaksTableCell.height
            width: Math.max(0, rimuPeaksTableCell.valueBox.right - x)
            visible: !rimuPeaksTableCell.showMinMax
            readonly property int laidOutSize: Math.trunc(Math.min(0.35 * rimuPeaksTableCell.width, 110 * scaleX))
            // The figures stand on their baseline: a floor over the cell's
            // bottom lowers the size until they are clear of it.
            readonly property real roomSize: rimuPeaksTableCell.valueBox.bottom < rimuPeaksTableCell.height
                                             ? Math.trunc((rimuPeaksTableCell.valueBox.bottom - y) / rimuPeaksTableCell.figureShare) : Infinity
            fontSizeMode: rimuPeaksTableCell.figureKeepOut ? Text.HorizontalFit : Text.FixedSize
            minimumPixelSize: Math.min(laidOutSize, AppStyle.smallestTextSize)
            textFormat: Text.PlainText
            text: CellText.neutralOrValueText(rimuPeaksTableCell.sensID === OkiroEnums.Gear_index,
                                              rimuPeaksTableCell.sensorValue, rimuPeaksTableCell.isFloat,
                                              rimuPeaksTableCell.sensorMaxValueFloat,
                                              rimuPeaksTableCell.sensorMaxValue, 4)
            color: rimuPeaksTableCell.preWarningActive && !rimuPeaksTableCell.warningActive ? "#fff157" : "#ffffff"
            font.pixelSize: Math.max(minimumPixelSize, Math.min(laidOutSize, roomSize))
        }

        Item {
            id: minMax
            objectName: "minMax"
            readonly property real gap: 0.05 * height
            // As laid out, unless the pair would then run past the cell's
            // right edge (moved off a covered left side).
            readonly property int textSize: {
                var laidOut = Math.trunc(0.45 * height)
                var room = width - 0.13 * rimuPeaksTableCell.width
                var atHundred = Math.max(shareMetrics.advanceWidth("MIN:") + shareMetrics.advanceWidth(minValueLabel.text),
                                         shareMetrics.advanceWidth("MAX:") + shareMetrics.advanceWidth(maxValueLabel.text))
                return atHundred > 0 ? Math.max(0, Math.min(laidOut, Math.floor(100 * room / atHundred))) : laidOut
            }
            readonly property color captionColor: rimuPeaksTableCell.warningActive ? "#ffffff" : "#84868F"
            x: rimuPeaksTableCell.valueShift
            width: rimuPeaksTableCell.width - x
            // A floor over the cell's bottom lifts the pair, which then
            // takes a smaller size.
            height: Math.max(0, rimuPeaksTableCell.valueBox.bottom - sensorNameLabel.y
                                - 1.25 * sensorNameLabel.contentHeight)
            y: rimuPeaksTableCell.valueBox.bottom - height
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
