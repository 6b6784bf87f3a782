import QtQuick 2.15
import OKIRO 1.0
import "ListRows.js" as ListRows

// The base of the rows of the editable function lists. A row can blink, and
// it carries helpers that act on the list view holding it: centre a row,
// move a row, remove a row after a short animation. After a move or a
// removal the helpers call updateRowContent() on the rows concerned, where a
// row defines it.
Rectangle {
    id: listRow

    property alias colorHighlightAnim: colorHighlightAnim
    property alias colorNormalAnim: colorNormalAnim
    property alias removeRowAnimation: removeRowAnimation

    // The removal under way: the model row that goes when the animation ends.
    property var pendingRemovalView: null
    property int pendingRemovalIndex: -1

    x: 0
    border.color: "lightGray"
    border.width: 1
    color: "#F4F5F7"

    ColorAnimation {
        id: colorHighlightAnim
        objectName: "colorHighlightAnim"
        target: listRow
        property: "color"
        to: "#d1ecff"
        duration: 400
        running: false
        onStopped: colorNormalAnim.restart()
    }

    ColorAnimation {
        id: colorNormalAnim
        objectName: "colorNormalAnim"
        target: listRow
        property: "color"
        to: "#F4F5F7"
        duration: 1000
        running: false
    }

    NumberAnimation {
        id: removeRowAnimation
        objectName: "removeRowAnimation"
        duration: 300
        easing.type: Easing.InOutQuad
        onFinished: listRow.finishRemoval()
    }

    function blinkColor() {
        colorNormalAnim.stop()
        colorHighlightAnim.restart()
    }

    // Centres row newIndex in the view, within the ends of its content. The
    // view finds the row's place itself, also for rows it has not made yet.
    function smoothScrollToIndex(targetListView, newIndex) {
        targetListView.positionViewAtIndex(newIndex, ListView.Center)
    }

    function moveInListView(targetListView, from, to) {
        // The move may take this row's context away before the calls below.
        var rows = ListRows
        targetListView.model.move(from, to, 1)
        // The view places its rows lazily; the blink goes to the row now at from.
        targetListView.forceLayout()
        var moved = targetListView.itemAtIndex(from)
        if (moved)
            moved.blinkColor()
        // The view may be gone by then (its page closed at once).
        Qt.callLater(function () {
            if (!rows.alive(targetListView))
                return
            targetListView.forceLayout()
            rows.refresh(targetListView, [from, to])
            Qt.callLater(function () {
                if (rows.alive(targetListView))
                    targetListView.positionViewAtIndex(to, ListView.Center)
            })
        })
    }

    function removeInListView(listView, index) {
        if (index < 0 || index >= listView.model.count) {
            console.warn("Invalid index for deletion:", index)
            return
        }
        var item = listView.itemAtIndex(index)
        if (!item) {
            console.warn("Item not found for deletion:", index)
            return
        }
        var animation = item.removeRowAnimation
        animation.target = item
        animation.property = index === 0 ? "opacity" : "height"
        animation.to = index === 0 ? 0 : 10 * AppStyle.pixelScale
        item.pendingRemovalView = listView
        item.pendingRemovalIndex = index
        animation.restart()
    }

    // Runs on the row that goes away: once its model row is removed, its
    // context is gone, so only locals are used after that.
    function finishRemoval() {
        var view = pendingRemovalView
        var index = pendingRemovalIndex
        var rows = ListRows
        pendingRemovalView = null
        pendingRemovalIndex = -1
        if (!view)
            return
        view.model.remove(index)
        view.forceLayout()
        rows.refresh(view, rows.allIndexes(view))
    }
}
