import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// A radio button drawn as a circle with a dot, and a caption in capitals.
// Buttons that are children of one item form one exclusive group (the base
// type's own grouping). The window's scaleX and font loader are found by
// name.
RadioButton {
    id: control

    // Sized to fit the caption across the width; a caption-less button (no
    // page has one) keeps the standard size instead of dividing by zero.
    font.pixelSize: text.length > 0 ? Math.floor(width / text.length * 1.5) : AppStyle.basicFontSize
    font.family: cFontLoaderMediumItalic.name
    font.capitalization: Font.AllUppercase

    indicator: Rectangle {
        objectName: "circle"
        readonly property real diameter: 40 * scaleX
        x: control.leftPadding
        y: control.height / 2 - diameter / 2
        width: diameter
        height: diameter
        radius: diameter / 2
        color: "white"
        border.width: 1
        border.color: control.down ? "#999" : "#777"

        Rectangle {
            objectName: "dot"
            width: parent.width * 0.7
            height: width
            radius: width / 2
            anchors.centerIn: parent
            color: control.down ? "#555" : "#333"
            visible: control.checked
        }
    }

    contentItem: Text {
        objectName: "caption"
        text: control.text
        font: control.font
        color: control.down ? "#333" : "#000"
        opacity: control.enabled ? 1.0 : 0.3
        verticalAlignment: Text.AlignVCenter
        leftPadding: control.indicator.width + control.spacing
    }
}
