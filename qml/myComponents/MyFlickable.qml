import QtQuick 2.15
import OKIRO 1.0

// A vertically scrolled area with a slim scroll bar, which can scroll just
// far enough to show a given item.
Flickable {
    id: flickable

    // How many times a change of the bar's colour blinks it.
    property int scrollbarBlinks: 5
    // Pages may restyle the bar; every new colour first blinks it.
    property Rectangle scrollbar: Rectangle {
        objectName: "scrollbar"
        parent: flickable
        anchors.right: parent.right
        y: flickable.visibleArea.yPosition * flickable.height
        width: 15 * AppStyle.pixelScale
        height: flickable.visibleArea.heightRatio * flickable.height
        color: "black"
        opacity: 0.9
        radius: width / 2

        Behavior on color {
            SequentialAnimation {
                loops: flickable.scrollbarBlinks
                ColorAnimation { from: "#2385b2"; to: "black"; duration: 300 }
                ColorAnimation { from: "black"; to: "#2385b2"; duration: 300 }
            }
        }
    }

    Behavior on contentY { NumberAnimation { duration: 500; easing.type: Easing.InOutQuad } }

    // Runs ensureItemVisibleY after the current event, so that a page may call
    // it while the item is still being laid out.
    function scroll_to_item_vert(item, margin) {
        if (item)
            Qt.callLater(function () { ensureItemVisibleY(item, margin) })
    }

    function ensureItemVisibleY(item, margin) {
        if (!flickable || !item)
            return
        var gap = margin === undefined || margin === null ? 0 : margin
        var top = item.mapToItem(flickable.contentItem, 0, 0).y
        var itemTop = top - gap
        var itemBottom = top + item.height + gap
        var viewTop = contentY
        var viewBottom = contentY + height
        if (itemTop >= viewTop && itemBottom <= viewBottom)
            return
        if (itemTop < viewTop)
            contentY = Math.max(0, itemTop)
        else
            contentY = Math.min(contentHeight - height, Math.max(0, itemBottom - height))
    }
}
