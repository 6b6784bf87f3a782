import QtQuick 2.15

// A label that stands against the right edge of the window: its box takes in
// what its last letter leans out of its advance (the application font is
// italic), so that anchored to the edge none of its ink is cut off.
BasicLabel {
    id: edgeLabel

    // How far the letters' ink reaches past the advance of the text.
    readonly property real overhang: Math.max(0, Math.ceil(inkMetrics.tightBoundingRect.x
                                                           + inkMetrics.tightBoundingRect.width
                                                           - inkMetrics.advanceWidth))

    rightPadding: overhang

    TextMetrics {
        id: inkMetrics
        font: edgeLabel.font
        // As drawn: in capitals where the font shows capitals.
        text: edgeLabel.font.capitalization === Font.AllUppercase ? edgeLabel.text.toUpperCase() : edgeLabel.text
    }
}
