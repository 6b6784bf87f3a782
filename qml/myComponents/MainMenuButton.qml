import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// A square button of the main menu: an icon above a caption of one or two
// lines, as wide as the menu. Its whole look is its background; pressing it
// lights the square in blue.
Button {
    id: thisButton

    property string title: "Яркость"
    property string iconPath: "qrc:/OKIRO/images/icons/brightness_white.svg"
    property real iconScale: 1

    x: 0
    width: parent ? parent.width : 0
    height: width
    text: ""
    padding: 0
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    contentItem: Item {}

    background: Item {
        implicitWidth: thisButton.width
        implicitHeight: thisButton.height

        Rectangle {
            objectName: "pressedFace"
            anchors.fill: parent
            color: thisButton.pressed ? "#2385b2" : "transparent"
        }

        Image {
            objectName: "menuIcon"
            source: thisButton.iconPath
            sourceSize.height: Math.floor(0.7 * thisButton.width)
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            scale: thisButton.iconScale
            smooth: true
        }

        BasicLabel {
            objectName: "menuCaption"
            text: thisButton.title
            textFormat: Text.PlainText
            color: "white"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignBottom
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 0
            font.pixelSize: Math.floor(thisButton.width / 7)
        }
    }
}
