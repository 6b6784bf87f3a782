import QtQuick 2.15
import OKIRO 1.0

// A badge for the number of the engine control unit's active map, always 1
// on the preview, with its caption. Drawn in design units: the layout scales
// the whole badge through `scale`, about its top left corner, so that it
// stays at its design place (scaled about its centre it would drift right
// and down as the preview shrinks, its caption into the cells' names). It
// takes no clicks.
Item {
    id: ecuMap
    objectName: "ecuMap"

    width: 77
    height: 77
    transformOrigin: Item.TopLeft

    Rectangle {
        id: ecuMapBox
        x: (ecuMap.width - width) / 2
        width: 55
        height: 45
        color: "#27282d"
        radius: 8

        BasicLabel {
            objectName: "ecuMapNumber"
            y: 5
            width: 55
            height: 40
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: "1"
            color: "white"
            font.pixelSize: 32
        }
    }

    BasicLabel {
        objectName: "ecuMapCaption"
        y: 55
        width: 77
        height: 22
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: DevSettings.dash.commonSettings.isRu ? "Карта" : "Map"
        color: "#848b93"
        font.pixelSize: 24
    }
}
