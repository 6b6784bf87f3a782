import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// One tile of the sensor picker: the sensor's icon over its name on a
// rounded plate that is yellow for the sensor now in the cell and while
// pressed. The name comes from the settings (a user sensor's own name) and
// is shown as plain text.
AbstractButton {
    id: tile

    property int sensorId: 0
    property string title: ""
    property string iconSource: ""
    // The sensor now in the cell.
    property int currentId: 0

    readonly property bool isCurrent: sensorId === currentId

    padding: 0

    background: Rectangle {
        id: plate
        objectName: "tilePlate"
        anchors.centerIn: parent
        width: 0.9 * tile.width
        height: tile.height
        radius: 15 * scaleX
        color: tile.isCurrent || tile.pressed ? "#F0D438" : "transparent"
    }

    // Room under the icon for three lines of the name, whose size is the
    // window's smallest caption's: the icon gives way where the tile is
    // short for the window's scale (a wide phone screen), rather than the
    // name shrink.
    readonly property real titleMargin: 20 * scaleX
    readonly property real titleLineHeight: 1.1
    // A line of the name, with a pixel to spare for the text's rounding.
    readonly property real titleLinePixels: Math.ceil(titleLineHeight * titleMetrics.height) + 1
    readonly property real titleRoom: 3 * titleLinePixels

    FontMetrics {
        id: titleMetrics
        font: tileTitle.font
    }

    contentItem: Item {
        Image {
            id: tileIcon
            objectName: "tileIcon"
            // Height over width of the picture, known once it is loaded;
            // a picture at least as wide as high is rendered at the shown
            // width, a taller one at a height of its own.
            property real aspect: 1
            readonly property real plateWidth: 0.9 * tile.width
            readonly property real heightRoom: Math.max(0, tile.height - y - tile.titleMargin - tile.titleRoom)
            anchors.horizontalCenter: parent.horizontalCenter
            y: 0.06 * tile.height
            width: Math.min(0.43 * 1.15 * plateWidth, heightRoom / Math.max(1, aspect))
            height: width * aspect
            fillMode: Image.PreserveAspectFit
            source: tile.iconSource
            sourceSize: aspect <= 1 ? Qt.size(Math.ceil(width), 0) : Qt.size(0, Math.ceil(0.43 * plateWidth))
            onStatusChanged: {
                if (status === Image.Ready && implicitWidth > 0)
                    aspect = implicitHeight / implicitWidth
            }
        }

        // A name longer than the lines down to the tile's bottom ends in an
        // ellipsis.
        BasicLabel {
            id: tileTitle
            objectName: "tileTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: tileIcon.bottom
            anchors.topMargin: tile.titleMargin
            width: 0.95 * tileIcon.plateWidth
            text: tile.title
            textFormat: Text.PlainText
            font.pixelSize: 18 * scaleX
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignTop
            wrapMode: Text.WordWrap
            lineHeight: tile.titleLineHeight
            maximumLineCount: Math.max(1, Math.floor((tile.height - y) / tile.titleLinePixels + 0.05))
            elide: Text.ElideRight
        }
    }
}
