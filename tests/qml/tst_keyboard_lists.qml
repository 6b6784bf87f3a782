import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// Lists follow the keyboard: a field that Tab reaches in a list of rows is
// scrolled into view, so that what the user types lands where they look.
HarnessWindow {
    id: oKiro

    TestCase {
        id: testCase
        name: "KeyboardLists"
        when: windowShown

        function cleanup() {
            var stacks = oKiro.settingsStacks()
            for (var i = 0; i < stacks.length; ++i)
                stacks[i].destroy()
            oKiro.mainMenuLeft.visible = false
            oKiro.setUp(1280, 800, false)
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
            wait(0)
        }

        function isFlickable(item) {
            return item.contentY !== undefined && item.flicking !== undefined
        }

        // Every list the item lies in shows it whole (or its top, when it is
        // taller than the list).
        function shownInItsLists(item, page) {
            for (var it = item.parent; it && it !== page; it = it.parent) {
                if (!isFlickable(it))
                    continue
                var at = item.mapToItem(it, 0, 0)
                var fits = item.height <= it.height
                if (at.y < -0.5 || (fits && at.y + item.height > it.height + 0.5) || (!fits && at.y > 0.5))
                    return "at " + at.y + " of a list " + it.height + " high (" + it.objectName + ")"
            }
            var inWindow = item.mapToItem(oKiro, 0, 0)
            if (inWindow.y < -0.5 || inWindow.y + Math.min(item.height, oKiro.height) > oKiro.height + 0.5)
                return "outside the window at " + inWindow.y
            return ""
        }

        Component {
            id: ownerWithList
            // A page of its own: a list whose rows each hold one control.
            Item {
                property alias list: list
                property alias rows: rows
                readonly property bool holdsKeyboard: true
                anchors.fill: parent
                z: 100
                ListView {
                    id: list
                    objectName: "list"
                    width: 200
                    height: 120
                    clip: true
                    cacheBuffer: 1000
                    model: ListModel {
                        id: rows
                        Component.onCompleted: {
                            for (var i = 0; i < 6; ++i)
                                append({})
                        }
                    }
                    delegate: Rectangle {
                        objectName: "row" + index
                        width: 200
                        height: 40
                        activeFocusOnTab: true
                    }
                }
            }
        }

        Component {
            id: ownerWithLongList
            // A list of many rows that keeps none made out of its view.
            Item {
                property alias list: longList
                readonly property bool holdsKeyboard: true
                anchors.fill: parent
                z: 100
                ListView {
                    id: longList
                    objectName: "longList"
                    width: 200
                    height: 120
                    clip: true
                    cacheBuffer: 0
                    model: 30
                    delegate: Rectangle {
                        objectName: "row" + index
                        width: 200
                        height: 40
                        activeFocusOnTab: true
                    }
                }
            }
        }

        Component {
            id: ownerWithNestedList
            // A list whose second row unfolds a list of its own below its
            // line, in a part that fills the row (as a sensor's calibration
            // table): each of its lines a field of the result and one of
            // the input.
            Item {
                property alias list: outer
                readonly property bool holdsKeyboard: true
                anchors.fill: parent
                z: 100
                ListView {
                    id: outer
                    objectName: "outer"
                    width: 300
                    height: 160
                    clip: true
                    cacheBuffer: 1000
                    model: 4
                    delegate: Item {
                        id: outerRow
                        readonly property int rowIndex: index
                        readonly property int points: index === 1 ? 3 : 0
                        width: 300
                        height: 40 + 40 * points
                        clip: true
                        Rectangle {
                            objectName: "name" + outerRow.rowIndex
                            x: 10; y: 10; width: 80; height: 20
                            activeFocusOnTab: true
                        }
                        Rectangle {
                            objectName: "size" + outerRow.rowIndex
                            x: 200; y: 10; width: 80; height: 20
                            activeFocusOnTab: true
                        }
                        Item {
                            anchors.fill: parent
                            ListView {
                                y: 40
                                width: 300
                                height: 40 * outerRow.points
                                interactive: false
                                model: outerRow.points
                                delegate: Item {
                                    width: 300
                                    height: 40
                                    Rectangle {
                                        objectName: "value" + outerRow.rowIndex + "." + index
                                        x: 40; y: 10; width: 80; height: 20
                                        activeFocusOnTab: true
                                    }
                                    Rectangle {
                                        objectName: "input" + outerRow.rowIndex + "." + index
                                        x: 160; y: 10; width: 80; height: 20
                                        activeFocusOnTab: true
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        // The names of the controls that `presses` presses of Tab reach, one
        // by one, each checked to be shown in its lists.
        function tabWalk(page, presses) {
            var names = []
            for (var n = 0; n < presses; ++n) {
                keyClick(Qt.Key_Tab)
                var focus = oKiro.Window.activeFocusItem
                compare(shownInItsLists(focus, page), "", "Tab ×" + (n + 1) + ": " + focus.objectName)
                names.push(focus.objectName)
            }
            return names
        }

        // A row the list is still making, or has made but not yet placed,
        // waits at the top of the list: Tab passes it by and keeps to the
        // order of the rows that stand in their places.
        function test_rowNotYetPlacedIsPassedBy() {
            var page = createTemporaryObject(ownerWithList, oKiro)
            tryCompare(page.list, "count", 6)
            tryVerify(function () { return page.list.itemAtIndex(5) !== null })
            var waiting = createTemporaryQmlObject(
                "import QtQuick 2.15; Rectangle { objectName: 'waiting'; width: 200; height: 40; z: 1;"
                + " activeFocusOnTab: true }", page.list.contentItem)
            compare(tabWalk(page, 7), ["row0", "row1", "row2", "row3", "row4", "row5", "row0"])
            verify(oKiro.keyboardFence.tabStops(page).indexOf(waiting) < 0)
        }

        // Rows the list has been given since its last frame are laid out as
        // Tab reaches them, not passed by until the frame after.
        function test_rowsAddedSinceTheLastFrameAreVisited() {
            var page = createTemporaryObject(ownerWithList, oKiro)
            page.list.height = 300
            page.rows.remove(3, 3)
            tryCompare(page.list, "count", 3)
            waitForRendering(page.list)
            compare(tabWalk(page, 3), ["row0", "row1", "row2"])
            for (var i = 0; i < 3; ++i)
                page.rows.append({})
            compare(tabWalk(page, 4), ["row3", "row4", "row5", "row0"])
        }

        // A list makes its rows as they come into view: Tab and Shift+Tab
        // visit every row in turn, each way, and wrap to the other end.
        function test_everyRowOfALongListIsVisited() {
            var page = createTemporaryObject(ownerWithLongList, oKiro)
            tryCompare(page.list, "count", 30)
            waitForRendering(page.list)
            var forward = []
            for (var i = 0; i < 30; ++i)
                forward.push("row" + i)
            compare(tabWalk(page, 31), forward.concat(["row0"]))
            var backward = []
            for (var n = 0; n < 31; ++n) {
                keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
                var focus = oKiro.Window.activeFocusItem
                compare(shownInItsLists(focus, page), "", "Shift+Tab ×" + (n + 1) + ": " + focus.objectName)
                backward.push(focus.objectName)
            }
            compare(backward, forward.slice().reverse().concat(["row29"]))
        }

        // A list nested in a row of a list is walked with its row: the
        // row's line, its lines one by one, then the next row; Shift+Tab the
        // same way back. Each control shows in both lists as Tab reaches it.
        function test_nestedListWalkedWithItsRow() {
            var page = createTemporaryObject(ownerWithNestedList, oKiro)
            tryCompare(page.list, "count", 4)
            waitForRendering(page.list)
            var forward = ["name0", "size0", "name1", "size1", "value1.0", "input1.0", "value1.1", "input1.1",
                           "value1.2", "input1.2", "name2", "size2", "name3", "size3"]
            compare(tabWalk(page, forward.length + 1), forward.concat(["name0"]))
            var backward = []
            for (var n = 0; n < forward.length; ++n) {
                keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
                var focus = oKiro.Window.activeFocusItem
                compare(shownInItsLists(focus, page), "", "Shift+Tab ×" + (n + 1) + ": " + focus.objectName)
                backward.push(focus.objectName)
            }
            compare(backward, forward.slice().reverse())
        }

        function test_focusedFieldIsScrolledIntoView_data() {
            var dash = { parentDev: OkiroEnums.Device_oKiro7 }
            var pdm = { parentDev: OkiroEnums.Device_oZor12 }
            return [
                { tag: "user gauges, 1280 × 800", page: "userCustomSensorDialog", w: 1280, h: 800 },
                { tag: "user gauges, 800 × 600", page: "userCustomSensorDialog", w: 800, h: 600 },
                { tag: "user analog sensors, 800 × 600", page: "customAnalogSensors", w: 800, h: 600 },
                { tag: "user analog sensors, 1280 × 800", page: "customAnalogSensors", w: 1280, h: 800 },
                { tag: "sensor data sources, 800 × 600", page: "allSensorsConfigDialog", w: 800, h: 600 },
                { tag: "dash CAN digital inputs, 800 × 600", page: "canDigitalInputsDialog", props: dash, w: 800, h: 600 },
                { tag: "module CAN analog inputs, 800 × 600", page: "canAnalogInputsDialog", props: pdm, w: 800, h: 600 },
                { tag: "module outputs, 800 × 600", page: "pdmOutputsList", w: 800, h: 600 },
                // These fit the window: every field is in view as they open.
                { tag: "dash outputs, 800 × 600", page: "outputPortConfig", w: 800, h: 600, scrolls: false },
                { tag: "dash CAN filters, 800 × 600", page: "canInputMessagesDialog", props: dash, w: 800, h: 600,
                  scrolls: false },
                { tag: "module CAN transmit, 960 × 600", page: "canOutputMessagesDialog", props: pdm, w: 960, h: 600,
                  scrolls: false }
            ]
        }
        function test_focusedFieldIsScrolledIntoView(data) {
            oKiro.setUp(data.w, data.h, false)
            tryCompare(oKiro, "sizeApplied", true)
            var page = oKiro.openStackPage(testCase, data.page, data.props || {})
            // Rows out of view come after the first frame, made in the
            // background; a slow machine (the sanitizers) takes its time.
            // The walk starts once Tab has had the same stops for a second.
            tryCompare(page, "firstFrameShown", true)
            var stops = -1
            var sameFor = 0
            for (var polls = 0; polls < 40 && sameFor < 2; ++polls) {
                wait(500)
                var now = oKiro.keyboardFence.tabStops(page).length
                sameFor = now === stops ? sameFor + 1 : 0
                stops = now
            }
            var seen = []
            var scrolled = false
            for (var n = 1; n <= 200; ++n) {
                keyClick(Qt.Key_Tab)
                var focus = oKiro.Window.activeFocusItem
                verify(focus !== null)
                var wrong = shownInItsLists(focus, page)
                compare(wrong, "", "Tab ×" + n + ": " + focus + " " + focus.objectName)
                for (var it = focus.parent; it && it !== page; it = it.parent) {
                    if (isFlickable(it) && it.contentY > it.originY + 1)
                        scrolled = true
                }
                if (seen.indexOf(focus) >= 0)
                    break
                seen.push(focus)
            }
            if (data.scrolls !== false)
                verify(scrolled, "the walk reached rows below the first screen")
        }
    }
}
