import QtQuick 2.15

// A column that spreads its children evenly over its own height, with an
// optional cap on the gap.
Column {
    id: column

    property bool debug: false
    // Upper limit of the gap; 0 means none.
    property int maxSpacing: 0
    // Recompute the gap also when the column's own height changes.
    property bool dynamicHeight: false

    // The top padding is counted twice and the bottom padding not at all,
    // which the pages' layouts are tuned to.
    function calcSpacing() {
        var childrenHeight = 0
        for (var i = 0; i < children.length; ++i) {
            childrenHeight += children[i].height
            if (debug)
                console.log("children[" + i + "].width", children[i].height)
        }
        var autoSpacing = height > childrenHeight + 2 * topPadding
                ? (height - childrenHeight - 2 * topPadding) / (children.length - 1) : 0
        spacing = maxSpacing > 0 && autoSpacing > maxSpacing ? maxSpacing : autoSpacing
        if (debug) {
            console.log("spacing: ", spacing)
            console.log("childrenWidth: ", childrenHeight)
            console.log("children.length: ", children.length)
        }
    }

    // The item follows its children's geometry only while something reads
    // childrenRect; this binding does, so the gap follows the children.
    readonly property rect childrenBounds: childrenRect

    Component.onCompleted: calcSpacing()
    onChildrenBoundsChanged: calcSpacing()
    onHeightChanged: {
        if (dynamicHeight)
            calcSpacing()
    }
}
