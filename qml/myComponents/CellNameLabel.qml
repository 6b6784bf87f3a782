import QtQuick 2.15
import OKIRO 1.0

// The name line of a table cell of the dash preview: the sensor's name in
// grey, as wide as its text, and right after it the sensor's units in white
// at the same size (blanks around them dropped).
BasicLabel {
    id: cellNameLabel

    property string units: ""

    width: implicitWidth
    textFormat: Text.PlainText
    color: "#84868F"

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
