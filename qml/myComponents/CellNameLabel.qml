import QtQuick 2.15
import OKIRO 1.0

// The name line of a table cell of the dash preview: the sensor's name in
// grey, as wide as its text, and right after it the sensor's units in white
// at the same size (blanks around them dropped), both at `laidOutSize`.
// Given `maxWidth` (something drawn over the cell leaves it less room), the
// line takes a smaller size down to `smallestSize`, and past that the name
// ends in an ellipsis before the units.
BasicLabel {
    id: cellNameLabel

    property string units: ""
    property int laidOutSize: 0
    property real maxWidth: Infinity
    property int smallestSize: laidOutSize

    // The whole line at the laid-out size.
    readonly property real laidOutWidth: lineMetrics.advanceWidth(text) + lineMetrics.advanceWidth(units.trim())

    width: Math.min(implicitWidth, Math.max(0, maxWidth - unitsLabel.implicitWidth))
    textFormat: Text.PlainText
    color: "#84868F"
    elide: Text.ElideRight
    font.pixelSize: laidOutWidth > maxWidth && laidOutWidth > 0
                    ? Math.max(smallestSize, Math.min(laidOutSize, Math.floor(laidOutSize * maxWidth / laidOutWidth)))
                    : laidOutSize

    FontMetrics {
        id: lineMetrics
        font.family: cellNameLabel.font.family
        font.capitalization: cellNameLabel.font.capitalization
        font.pixelSize: Math.max(1, cellNameLabel.laidOutSize)
    }

    BasicLabel {
        id: unitsLabel
        objectName: "unitsLabel"
        x: cellNameLabel.width
        width: implicitWidth
        textFormat: Text.PlainText
        text: cellNameLabel.units.trim()
        color: "white"
        font.pixelSize: cellNameLabel.font.pixelSize
    }
}
