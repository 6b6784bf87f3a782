import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import OKIRO 1.0

// The toast: a small dark box that slides down into the window's top-right
// corner, shows one short text beside a WiFi icon for two seconds and slides
// up out of sight. A text that arrives meanwhile replaces the shown one at
// once; the timing follows the show animation, the wait and the hide
// animation, none of which is restarted while it runs. Every size follows
// the width of the item it was declared in. Each text brings it to the top
// of the window's pop-up layer, above every pop-up, page and message opened
// before it (one opened later covers it); out of sight, it goes back to that
// item.
Rectangle {
    id: popUpMessage
    objectName: "popUpMessage"

    // Shows `popUpText`. Pages emit it; the kernel's popUpSignal is joined
    // to it when the toast is complete.
    signal popUp(string popUpText)

    // The top margin in heights of the toast: -2 hidden (its bottom edge one
    // height above the window's top), 0.5 shown. Kept in heights so that
    // the toast keeps its place when the window changes width.
    property real slide: -2

    // The item the toast was declared in; null until it is complete.
    property Item home: null
    readonly property Item sizedBy: home !== null ? home : parent

    // Pop-ups lie on the window's pop-up layer, over all of the window's
    // items, in the order they opened: the toast goes there, after them.
    function bringToTop() {
        var layer = T.Overlay.overlay
        if (layer === null)
            return
        var children = layer.children
        if (children.length > 0 && children[children.length - 1] === popUpMessage)
            return
        parent = null
        parent = layer
    }

    width: sizedBy ? 0.3 * sizedBy.width : 0
    height: width / 6
    color: "black"
    opacity: 0.7
    border.width: 1
    border.color: "white"
    radius: 0.05 * width
    smooth: true
    antialiasing: true
    // On the pop-up layer in turn with the pop-ups, which stand at 0.
    z: parent !== null && parent === home ? 1 : 0
    anchors.right: parent ? parent.right : undefined
    anchors.rightMargin: height / 2
    anchors.top: parent ? parent.top : undefined
    anchors.topMargin: slide * height

    Item {
        id: iconWrapper
        objectName: "iconWrapper"
        x: popUpMessage.height / 5
        anchors.verticalCenter: parent.verticalCenter
        height: popUpMessage.height
        width: 1.4 * popUpMessage.height

        Image {
            objectName: "popUpIcon"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/OKIRO/images/icons/settings/wifi_white.svg"
            sourceSize.width: Math.floor(0.9 * popUpMessage.height)
            smooth: true
        }
    }

    Text {
        id: popUpLabel
        objectName: "popUpLabel"
        anchors.left: iconWrapper.right
        anchors.verticalCenter: parent.verticalCenter
        width: popUpMessage.width - iconWrapper.width - iconWrapper.x
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
        font.pixelSize: Math.floor(popUpMessage.height / 2.5)
        font.family: cFontLoaderMediumItalic.name
        font.capitalization: Font.AllUppercase
        color: "white"
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        smooth: true
    }

    NumberAnimation {
        id: popUpAnimationOnShow
        objectName: "popUpAnimationOnShow"
        target: popUpMessage
        property: "slide"
        to: 0.5
        duration: 800
        easing.type: Easing.OutElastic
        onStopped: {
            if (!popUpDelay.running)
                popUpDelay.start()
        }
    }

    Timer {
        id: popUpDelay
        objectName: "popUpDelay"
        interval: 2000
        repeat: false
        onTriggered: {
            if (!popUpAnimationOnHide.running)
                popUpAnimationOnHide.start()
        }
    }

    NumberAnimation {
        id: popUpAnimationOnHide
        objectName: "popUpAnimationOnHide"
        target: popUpMessage
        property: "slide"
        to: -2
        duration: 800
        easing.type: Easing.InElastic
        onStopped: {
            if (popUpMessage.home !== null)
                popUpMessage.parent = popUpMessage.home
        }
    }

    onPopUp: function (popUpText) {
        popUpLabel.text = popUpText
        bringToTop()
        if (!popUpAnimationOnShow.running)
            popUpAnimationOnShow.start()
    }

    // Never undone: the toast lives as long as the window.
    Component.onCompleted: {
        home = parent
        oKiroKernel.popUpSignal.connect(popUp)
    }
}
