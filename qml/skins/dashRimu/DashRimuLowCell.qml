import QtQuick 2.15
import OKIRO 1.0

// A cell of the bottom row of the main and round screen modes, at its place
// for a row of four; the mode view re-spaces, scales and hides the row for
// the mode's cell count. Its name and value keep clear of what the switcher
// draws over the row.
WarningButtonRedRect {
    x: (86 + 290 * skinPos) * scaleX
    y: 593 * scaleX
    width: 238 * scaleX
    height: 179 * scaleX
    // The switcher's buttons and labels lie over the row.
    figureKeepOut: typeof dashRimuSkinStack !== "undefined" && dashRimuSkinStack.figureKeepOut !== undefined
                   ? dashRimuSkinStack.figureKeepOut : null
}
