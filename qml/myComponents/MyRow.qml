import QtQuick 2.15

// A row that spreads its children evenly over its width between a left and
// a right padding. Only its children's sizes (or a call of calcSpacing)
// recompute the gap; a change of the row's own width does not.
Row {
    id: row

    property bool debug: false

    leftPadding: 40 * scaleX
    rightPadding: leftPadding

    function calcSpacing() {
        var childrenWidth = 0
        for (var i = 0; i < children.length; ++i) {
            childrenWidth += children[i].width
            if (debug)
                console.log("children[" + i + "].width", children[i].width)
        }
        spacing = width > childrenWidth + leftPadding + rightPadding
                ? (width - childrenWidth - leftPadding - rightPadding) / (children.length - 1) : 0
        if (debug) {
            console.log("spacing: ", spacing)
            console.log("childrenWidth: ", childrenWidth)
            console.log("children.length: ", children.length)
        }
    }

    // The item follows its children's geometry only while something reads
    // childrenRect; this binding does, so the gap follows the children.
    readonly property rect childrenBounds: childrenRect

    Component.onCompleted: calcSpacing()
    onChildrenBoundsChanged: calcSpacing()
}
