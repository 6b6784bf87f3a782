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

    contentItem: Item {
        Image {
            id: tileIcon
            objectName: "tileIcon"
            // Height over width of the picture, known once it is loaded;
            // a picture at least as wide as high is rendered at the shown
            // width, a taller one at a height of its own.
            property real aspect: 1
            readonly property real plateWidth: 0.9 * tile.width
            anchors.horizontalCenter: parent.horizontalCenter
            y: 0.06 * tile.height
            width: 0.43 * 1.15 * plateWidth
            height: width * aspect
            fillMode: Image.PreserveAspectFit
            source: tile.iconSource
            sourceSize: aspect <= 1 ? Qt.size(Math.ceil(width), 0) : Qt.size(0, Math.ceil(0.43 * plateWidth))
            onStatusChanged: {
                if (status === Image.Ready && implicitWidth > 0)
                    aspect = implicitHeight / implicitWidth
            }
        }

        BasicLabel {
            id: tileTitle
            objectName: "tileTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: tileIcon.bottom
            anchors.topMargin: 20 * scaleX
            width: 0.85 * tileIcon.plateWidth
            // A long name on a short tile (a wide phone screen) takes a
            // smaller font rather than run into the tile below.
            height: Math.max(0, tile.height - y)
            fontSizeMode: Text.Fit
            minimumPixelSize: 10 * scaleX
            text: tile.title
            textFormat: Text.PlainText
            font.pixelSize: 18 * scaleX
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignTop
            wrapMode: Text.WordWrap
            lineHeight: 1.3
        }
    }
}
