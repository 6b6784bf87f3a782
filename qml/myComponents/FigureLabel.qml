import QtQuick 2.15

// Large figures whose box is the figures themselves: from the top of the
// figures down to their baseline, whatever room the font keeps above and
// below them. A cell that stacks figures under a caption and above a bar
// then places the figures, not the font's line, where its layout says, and
// a font with a taller ascent does not push them into what lies below.
BasicLabel {
    id: figureLabel

    // Read through the metrics' font, so that it follows every font change.
    readonly property real figureHeight: figureMetrics.font.pixelSize > 0 ? -figureMetrics.tightBoundingRect("0").y : 0

    height: figureHeight
    verticalAlignment: Text.AlignTop
    // Lifts the line so that the figures' tops meet the box's top.
    topPadding: figureHeight - figureMetrics.ascent

    FontMetrics {
        id: figureMetrics
        font: figureLabel.font
    }
}
