import QtQuick 2.15

// The down arrow at the right end of a combo box, white or dark, a third of
// the box's height wide and half its width in from the right edge.
Image {
    property real boxHeight: 0
    property bool white: false

    objectName: "comboArrow"
    source: white ? "qrc:/OKIRO/images/icons/arrow_down.svg" : "qrc:/OKIRO/images/icons/arrow_down_black.svg"
    sourceSize.width: Math.floor(boxHeight / 3)
    anchors.verticalCenter: parent.verticalCenter
    anchors.right: parent.right
    anchors.rightMargin: width / 2
}
