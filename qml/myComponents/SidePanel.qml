import QtQuick 2.15
import OKIRO 1.0

// A settings panel that slides in from the right edge of its parent over a
// list, throws a shade on what stays beside it and reports a click there.
// The parent is the area the panel covers from the right: `areaWidth` wide
// (usually the parent's width). While closed the panel waits just outside
// that area and is hidden once it has slid out completely.
Rectangle {
    id: sidePanel

    property bool isActive: false
    property real areaWidth: 0

    // While open the panel holds the keyboard: Tab stays in it, as the
    // shade beside it takes the clicks (KeyboardFence).
    readonly property bool holdsKeyboard: isActive

    // A click on the area left of the open panel.
    signal outsideClicked()

    height: parent.height
    color: "#F4F5F7"
    z: 99999
    // Open 1, closed 0: only opening and closing slide, a new size of the
    // page does not.
    property real openness: isActive ? 1 : 0
    Behavior on openness { NumberAnimation { duration: 750; easing.type: Easing.OutQuint } }
    x: parent.width - openness * (parent.width - areaWidth + width)
    visible: openness > 0

    Image {
        objectName: "panelShade"
        source: "qrc:/OKIRO/images/gradients/333333_transparent.svg"
        width: 15 * AppStyle.pixelScale
        height: sidePanel.height
        x: -width
        opacity: 0.25
        rotation: 180
        visible: sidePanel.isActive
    }

    MouseArea {
        objectName: "outsideArea"
        x: -width
        width: sidePanel.areaWidth - sidePanel.width
        height: sidePanel.height
        enabled: sidePanel.isActive
        onClicked: sidePanel.outsideClicked()
    }
}
