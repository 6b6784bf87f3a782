import QtQuick 2.15
import QtQuick.Controls.Basic 2.15

// Holds one frame (a message of the program's) on the window's pop-up layer,
// where the pop-ups lie: items of the window lie under every pop-up, and the
// layer stacks its pop-ups as they opened, so the frame shows above every
// pop-up, page and overlay opened before it and under whatever opens after
// it. It covers the item the frame was opened over. While the frame is
// shown and enabled the host is modal, so that the keyboard fence gives the
// frame the keyboard and nothing beneath takes a click; while the frame fades
// out (disabled) the host shrinks to nothing and lets every click through, as
// a fading frame does. It takes no focus of its own: the frame takes it, and
// gives it back, itself. Made by the frame, which closes it as it goes.
Popup {
    id: host
    objectName: "popupLayerHost"

    property Item held: null
    readonly property bool holdsClicks: held !== null && held.visible && held.enabled

    x: 0
    y: 0
    width: holdsClicks && parent ? parent.width : 0
    height: holdsClicks && parent ? parent.height : 0
    padding: 0
    background: null
    modal: holdsClicks
    dim: false
    focus: false
    // The frame answers Escape and its own backdrop's clicks.
    closePolicy: Popup.NoAutoClose
}
