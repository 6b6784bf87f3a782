import QtQuick 2.15
import OKIRO 1.0

// The dash's odometer line with its trip meters A and B, drawn with
// placeholder digits, aligned to the item's right edge. A click anywhere on
// it opens the trip settings.
Item {
    id: tripsItem

    property int fontSize: 30 * scaleX
    property bool showBoth: false

    Row {
        anchors.fill: parent
        spacing: 7 * scaleX
        layoutDirection: Qt.RightToLeft

        BasicLabel {
            id: bTrip
            objectName: "bTrip"
            anchors.verticalCenter: parent.verticalCenter
            visible: tripsItem.showBoth
            text: "000000"
            color: "#ffffff"
            font.pixelSize: tripsItem.fontSize
        }
        BasicLabel {
            objectName: "bTripLetter"
            anchors.verticalCenter: parent.verticalCenter
            visible: tripsItem.showBoth
            text: "B "
            color: "#0D69FF"
            font.pixelSize: tripsItem.fontSize
        }
        BasicLabel {
            objectName: "tripSeparator"
            anchors.verticalCenter: parent.verticalCenter
            visible: tripsItem.showBoth
            text: "| "
            color: "#616266"
            font.pixelSize: tripsItem.fontSize
        }
        BasicLabel {
            objectName: "aTripDigits"
            anchors.verticalCenter: parent.verticalCenter
            text: "000000"
            color: "#ffffff"
            font.pixelSize: tripsItem.fontSize
        }
        BasicLabel {
            id: aTrip
            objectName: "aTrip"
            anchors.verticalCenter: parent.verticalCenter
            visible: tripsItem.showBoth
            text: "A "
            color: "#0D69FF"
            font.pixelSize: tripsItem.fontSize
        }
        BasicLabel {
            id: tripLabel
            objectName: "tripLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: DevSettings.dash.commonSettings.isRu ? "одометр " : "trip"
            color: "#616266"
            font.pixelSize: Math.trunc(0.8 * tripsItem.fontSize)
        }
    }

    ClickArea {
        objectName: "tripsMouseArea"
        anchors.fill: parent
        onClicked: showTripConfigDialog()
    }
}
