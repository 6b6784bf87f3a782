import QtQuick 2.15
import OKIRO 1.0

// The bare frame of the smaller overlay dialogs: it darkens the window,
// shows a close icon in the top-right corner and, however it is closed,
// fades out in 200 ms and destroys itself with the dialog built on it. The
// dialog places its own panel as children (a click on the backdrop closes
// it, so a panel that must stay open takes its clicks itself) and closes by
// calling hideThisDialog(), which a signal with arguments may call too.
Item {
    id: basicSimpleDialog
    objectName: "basicSimpleDialog"

    anchors.fill: parent
    visible: opacity !== 0
    opacity: 1
    focus: true
    // While shown the dialog holds the keyboard (KeyboardFence).
    readonly property bool holdsKeyboard: true

    // Once the fade runs, later calls change nothing: one destruction. The
    // focus goes back at once to where it was, or to the overlay beneath,
    // and the keyboard with it: a dialog fading out holds it no more.
    function hideThisDialog() {
        if (opacityAndDestroy.running)
            return
        enabled = false
        frameFocus.handBack()
        opacityAndDestroy.start()
    }

    // `focus` alone gives way to an item that holds the focus already (a
    // combo box just used): the dialog takes it.
    Component.onCompleted: frameFocus.takeFocus()

    FrameFocus {
        id: frameFocus
        frame: basicSimpleDialog
    }

    Keys.onPressed: function (event) { frameFocus.notePress(event) }
    Keys.onReleased: function (event) {
        if (!frameFocus.isBackKey(event))
            return
        event.accepted = true
        if (frameFocus.isOwnRelease(event))
            hideThisDialog()
    }

    Rectangle {
        id: backdrop
        objectName: "backdrop"
        anchors.fill: parent
        color: "black"
        opacity: 0.7

        MouseArea {
            objectName: "backdropArea"
            anchors.fill: parent
            onClicked: basicSimpleDialog.hideThisDialog()
        }
    }

    Item {
        id: cornerCloseIcon
        objectName: "cornerCloseIcon"
        z: 10
        width: 90 * scaleX
        height: width
        x: basicSimpleDialog.width - 1.5 * width
        y: width / 2

        Rectangle {
            id: closePlate
            objectName: "closePlate"
            anchors.centerIn: parent
            width: 0.7 * cornerCloseIcon.width
            height: width
            color: "#efefef"
            border.width: 1
            border.color: "darkGray"
            radius: 0.05 * width

            Image {
                objectName: "closeImage"
                anchors.centerIn: parent
                source: "qrc:/OKIRO/images/icons/close.svg"
                sourceSize.width: Math.floor(closePlate.width / 2.5)
                sourceSize.height: Math.floor(closePlate.height / 2.5)
            }
        }

        ClickArea {
            objectName: "cornerCloseArea"
            anchors.fill: parent
            onClicked: basicSimpleDialog.hideThisDialog()
        }
    }

    NumberAnimation {
        id: opacityAndDestroy
        objectName: "opacityAndDestroy"
        target: basicSimpleDialog
        property: "opacity"
        to: 0.0
        duration: 200
        onStopped: basicSimpleDialog.destroy()
    }
}
