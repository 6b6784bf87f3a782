import QtQuick 2.15
import Qt5Compat.GraphicalEffects

// The user interface's one glow effect: a halo of `color` around `source`,
// as wide as `blur` says (0 none, 1 the widest). Laid under the item it
// surrounds, so that the item stays drawn by itself on top. The software
// renderer runs no shader effects: there no halo shows.
Glow {
    property real blur: 0.5
    readonly property bool available: GraphicsInfo.api !== GraphicsInfo.Software

    visible: available
    radius: 32 * blur
    samples: 2 * Math.ceil(radius) + 1
    spread: 0.3
    transparentBorder: true
}
