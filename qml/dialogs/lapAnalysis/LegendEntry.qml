import QtQuick 2.15
import OKIRO 1.0

// A line's entry in a legend of the lap analysis page: a swatch of its
// colour and its name, the name cut with an ellipsis past `maxWidth`.
Row {
    id: entry

    property string swatch: "black"
    property alias text: entryText.text
    property real maxWidth: 1000

    height: entryText.lineHeight
    spacing: Math.round(12 * AppStyle.pixelScale) / 3

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 1.4 * entryText.textSize
        height: Math.max(2, 0.3 * entryText.textSize)
        color: entry.swatch
    }
    PageText {
        id: entryText
        objectName: "legendText"
        width: Math.min(implicitWidth, Math.max(0, entry.maxWidth - 2 * textSize))
    }
}
