import QtQuick 2.15
import Qt5Compat.GraphicalEffects

// The user interface's one shadow effect: `source` drawn over a shadow
// without offset, as blurred as `blur` says (0 sharp, 1 the widest blur).
// The effect draws the source itself, so the source hides while `available`
// holds; the software renderer runs no shader effects, and there the source
// shows itself without a shadow.
DropShadow {
    property real blur: 0.5
    readonly property bool available: GraphicsInfo.api !== GraphicsInfo.Software

    visible: available
    horizontalOffset: 0
    verticalOffset: 0
    radius: 32 * blur
    samples: 2 * Math.ceil(radius) + 1
    transparentBorder: true
}
