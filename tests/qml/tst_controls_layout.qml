import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// Columns and rows that spread their children, the titled group, the
// flickable that scrolls an item into view, and the list row's blink, move
// and removal.
HarnessWindow {
    id: oKiro

    Component {
        id: columnComponent
        MyColumn {
            width: 100
            height: 300
            property alias middle: middle
            Rectangle { width: 100; height: 60 }
            Rectangle { id: middle; width: 100; height: 60 }
            Rectangle { width: 100; height: 60 }
        }
    }

    Component {
        id: rowComponent
        MyRow {
            width: 500
            height: 60
            leftPadding: 40
            property alias first: first
            Rectangle { id: first; width: 60; height: 60 }
            Rectangle { width: 60; height: 60 }
            Rectangle { width: 60; height: 60 }
            Rectangle { width: 60; height: 60 }
        }
    }

    Component {
        id: groupComponent
        MyGroup {
            x: 100; y: 100
            width: 400
            height: 160
            title: "Лучший круг(в логе)"
        }
    }

    Component {
        id: flickableComponent
        MyFlickable {
            width: 200
            height: 400
            contentHeight: 2000
            clip: true
            property var rows: repeater
            Column {
                Repeater {
                    id: repeater
                    model: 40
                    Rectangle { width: 200; height: 50 }
                }
            }
        }
    }

    ListModel { id: rowModel }

    Component {
        id: listComponent
        ListView {
            width: 300
            height: 500
            model: rowModel
            property var log: []
            onContentYChanged: log.push("scroll " + contentY)
            delegate: MyListViewRow {
                width: 300
                height: 50
                property string title: model.title
                function updateRowContent() {
                    ListView.view.log.push("refresh " + title)
                }
            }
        }
    }

    TestCase {
        name: "Layout"
        when: windowShown

        function init() {
            oKiro.setUp(1280, 800, false)
        }

        function fillRows(count) {
            rowModel.clear()
            for (var i = 0; i < count; ++i)
                rowModel.append({ title: "row" + i })
        }

        function test_columnSpacing_data() {
            return [
                { tag: "spread", topPadding: 0, maxSpacing: 0, spacing: 60 },
                { tag: "capped", topPadding: 0, maxSpacing: 40, spacing: 40 },
                { tag: "top padding counts twice", topPadding: 20, maxSpacing: 0, spacing: 40 },
                { tag: "children taller", topPadding: 100, maxSpacing: 0, spacing: 0 }
            ]
        }
        function test_columnSpacing(data) {
            var column = createTemporaryObject(columnComponent, oKiro, { topPadding: data.topPadding,
                                                                         maxSpacing: data.maxSpacing })
            compare(column.spacing, data.spacing)
        }

        function test_columnRecomputes() {
            var column = createTemporaryObject(columnComponent, oKiro)
            column.middle.height = 120
            tryCompare(column, "spacing", 30)
            column.height = 400
            wait(50)
            compare(column.spacing, 30)
            column.dynamicHeight = true
            column.height = 500
            compare(column.spacing, 130)
        }

        function test_rowSpacing() {
            var row = createTemporaryObject(rowComponent, oKiro)
            compare(row.rightPadding, 40)
            compare(row.spacing, 60)
            // Its own width alone changes nothing until a child does.
            row.width = 800
            wait(50)
            compare(row.spacing, 60)
            row.first.width = 30
            tryCompare(row, "spacing", (800 - 210 - 80) / 3)
            row.width = 100
            row.calcSpacing()
            compare(row.spacing, 0)
        }

        function test_rowDefaultPadding() {
            oKiro.setUp(900, 600, false)
            var row = createTemporaryQmlObject("import OKIRO 1.0\nMyRow {}", oKiro)
            compare(row.leftPadding, 40 * oKiro.scaleX)
            compare(row.rightPadding, row.leftPadding)
        }

        function test_groupTitleAboveTheFrame() {
            oKiro.setUp(900, 600, false)
            var group = createTemporaryObject(groupComponent, oKiro)
            var box = findChild(group, "titleBox")
            var title = findChild(group, "titleLabel")
            var topLeft = box.mapToItem(group, 0, 0)
            compare(topLeft.y + box.height, -2 * AppStyle.pixelScale)
            compare(box.width, 0.95 * 400)
            compare(topLeft.x, (400 - box.width) / 2)
            compare(box.height, AppStyle.basicFontSize)
            compare(title.text, group.title)
            compare(title.color, Qt.color("#1a1a1a"))
            compare(title.horizontalAlignment, Text.AlignLeft)
        }

        function test_scrollItemIntoView_data() {
            // Rows are 50 high; the view shows 400 of 2000.
            return [
                { tag: "already visible", start: 0, row: 2, margin: 20, contentY: 0 },
                { tag: "below", start: 0, row: 10, margin: 20, contentY: 550 + 20 - 400 },
                { tag: "above", start: 1000, row: 15, margin: 20, contentY: 750 - 20 },
                { tag: "at the end", start: 0, row: 39, margin: 100, contentY: 1600 },
                { tag: "no margin", start: 0, row: 10, margin: undefined, contentY: 150 }
            ]
        }
        function test_scrollItemIntoView(data) {
            var view = createTemporaryObject(flickableComponent, oKiro)
            view.contentY = data.start
            tryCompare(view, "contentY", data.start)
            view.scroll_to_item_vert(view.rows.itemAt(data.row), data.margin)
            // Deferred until after the current event.
            compare(view.contentY, data.start)
            tryCompare(view, "contentY", data.contentY, 5000)
        }

        function test_scrollbarBlinksFiveTimes() {
            var view = createTemporaryObject(flickableComponent, oKiro)
            var bar = view.scrollbar
            compare(bar.width, 15 * AppStyle.pixelScale)
            compare(bar.height, 400 * 400 / 2000)
            var blacks = 0
            bar.colorChanged.connect(function () {
                if (Qt.colorEqual(bar.color, "black"))
                    ++blacks
            })
            bar.color = "white"
            // Five rounds of 600 ms, ending on the blue.
            tryVerify(function () { return blacks === 5 && Qt.colorEqual(bar.color, "#2385b2") }, 6000)
            wait(700)
            compare(blacks, 5)
            compare(bar.color, Qt.color("#2385b2"))
        }

        function test_centreRow_data() {
            return [
                { tag: "middle", index: 10, contentY: 275 },
                { tag: "first", index: 0, contentY: 0 },
                { tag: "near the end", index: 28, contentY: 30 * 50 - 500 }
            ]
        }
        function test_centreRow(data) {
            fillRows(30)
            var view = createTemporaryObject(listComponent, oKiro)
            view.itemAtIndex(0).smoothScrollToIndex(view, data.index)
            compare(view.contentY, data.contentY)
        }

        function test_blink() {
            fillRows(1)
            var view = createTemporaryObject(listComponent, oKiro)
            var row = view.itemAtIndex(0)
            var highlighted = false
            row.colorChanged.connect(function () {
                highlighted = highlighted || Qt.colorEqual(row.color, "#d1ecff")
            })
            row.blinkColor()
            verify(row.colorHighlightAnim.running)
            tryVerify(function () { return highlighted }, 5000)
            verify(row.colorNormalAnim.running)
            tryCompare(row, "color", Qt.color("#F4F5F7"), 5000)
        }

        // The row now at the old index blinks at once; both rows refresh after
        // the current event, and the view centres the new index after that.
        function test_moveRow() {
            fillRows(30)
            var view = createTemporaryObject(listComponent, oKiro)
            var row = view.itemAtIndex(8)
            view.log = []
            row.moveInListView(view, 8, 9)
            compare(rowModel.get(8).title, "row9")
            compare(rowModel.get(9).title, "row8")
            verify(view.itemAtIndex(8).colorHighlightAnim.running)
            compare(view.log, [])
            // Centring the view may pass through other places on its way.
            tryVerify(function () { return view.log[view.log.length - 1] === "scroll " + (9 * 50 - 250 + 25) })
            compare(view.log.slice(0, 2), ["refresh row9", "refresh row8"])
        }

        function test_removeRow_data() {
            return [
                { tag: "first row fades", index: 0, property: "opacity", to: 0 },
                { tag: "other row shrinks", index: 2, property: "height", to: 10 }
            ]
        }
        function test_removeRow(data) {
            fillRows(4)
            var view = createTemporaryObject(listComponent, oKiro)
            var row = view.itemAtIndex(data.index)
            view.log = []
            row.removeInListView(view, data.index)
            var animation = row.removeRowAnimation
            verify(animation.running)
            compare(animation.property, data.property)
            compare(animation.to, data.to * AppStyle.pixelScale)
            compare(rowModel.count, 4)
            tryCompare(rowModel, "count", 3, 5000)
            var expected = []
            for (var i = 0; i < 4; ++i) {
                if (i !== data.index)
                    expected.push("refresh row" + i)
            }
            compare(view.log, expected)
        }

        function test_removeOutsideTheList_data() {
            return [
                { tag: "minus one", index: -1 },
                { tag: "count", index: 3 }
            ]
        }
        function test_removeOutsideTheList(data) {
            fillRows(3)
            var view = createTemporaryObject(listComponent, oKiro)
            ignoreWarning(new RegExp("Invalid index for deletion: " + data.index))
            view.itemAtIndex(0).removeInListView(view, data.index)
            wait(400)
            compare(rowModel.count, 3)
        }
    }
}
