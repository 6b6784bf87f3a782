import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// Lists follow the keyboard: a field that Tab reaches in a list of rows is
// scrolled into view, so that what the user types lands where they look;
// Up and Down move to the row before or after, in place, or do nothing.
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

        Component {
            id: ownerWithPairs
            // A list whose rows each hold the same controls: an edit and a
            // remove button, and a counter that takes Up and Down itself.
            Item {
                property alias list: pairs
                readonly property bool holdsKeyboard: true
                anchors.fill: parent
                z: 100
                ListView {
                    id: pairs
                    objectName: "pairs"
                    width: 300
                    height: 120
                    clip: true
                    cacheBuffer: 1000
                    model: 6
                    delegate: Item {
                        width: 300
                        height: 40
                        Rectangle {
                            objectName: "edit"
                            x: 10; y: 10; width: 60; height: 20
                            activeFocusOnTab: true
                        }
                        Rectangle {
                            objectName: "counter"
                            property int count: 0
                            x: 110; y: 10; width: 60; height: 20
                            activeFocusOnTab: true
                            Keys.onUpPressed: count += 1
                            Keys.onDownPressed: count -= 1
                        }
                        Rectangle {
                            objectName: "remove"
                            x: 210; y: 10; width: 60; height: 20
                            activeFocusOnTab: true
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

        // The dash settings menu on the program's stack; its list.
        function openDashMenu() {
            AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
            oKiro.mainMenuLeft.visible = true
            mouseClick(oKiro.mainMenuLeft.settingsButton)
            var stack = oKiro.settingsStacks()[0]
            tryVerify(function () {
                return stack.currentItem !== null && stack.currentItem.opacity === 1 && !stack.busy
            }, 10000)
            return stack.currentItem
        }

        // The index of the row whose title is `title` (the dash menu), or
        // `title` itself (a list of the file's).
        function rowIndex(list, title) {
            if (typeof title !== "string")
                return title
            for (var i = 0; i < list.model.count; ++i) {
                if (list.model.get(i).title === title)
                    return i
            }
            return -1
        }

        // Whether the focus is on the control `name` of row `index` of the
        // list.
        function focusAt(list, index, name) {
            var focus = oKiro.Window.activeFocusItem
            var row = focus
            while (row && row.parent !== list.contentItem)
                row = row.parent
            return focus !== null && row !== null && focus.objectName === name
                   && list.itemAtIndex(index) === row
        }

        // Where each arrow of `keys` goes from `from` ([row, name]; a row by
        // its title in the dash menu, else by its index): to `to`, marked,
        // shown whole in its list; the list's own current row stays as it
        // was, and a control that takes the arrow itself keeps it.
        function test_arrowsAlongARow_data() {
            var load = "Загрузить настройки oKiro из файла"
            var menu = [
                { tag: "menu, Down", from: [load, "rowMouseArea"], keys: [Qt.Key_Down],
                  to: ["Сохранить настройки oKiro в файл", "rowMouseArea"] },
                { tag: "menu, Up", from: [load, "rowMouseArea"], keys: [Qt.Key_Up],
                  to: ["Сбросить настройки oKiro", "rowMouseArea"] },
                { tag: "menu, Down to a row of buttons, and past the end",
                  from: ["Сохранить настройки oKiro в файл", "rowMouseArea"], keys: [Qt.Key_Down, Qt.Key_Down],
                  to: ["Логотип, заставка", "logoLoadButton"] },
                { tag: "menu, Up to a row of buttons", from: ["Can 1 передача", "rowMouseArea"], keys: [Qt.Key_Up],
                  to: ["Can 1 прием ->", "canPageButton0"] }
            ]
            var rows = []
            ;[[900, 562], [672, 420], [560, 350]].forEach(function (size) {
                menu.forEach(function (row) {
                    rows.push(Object.assign({}, row, { tag: row.tag + ", " + size[0] + "x" + size[1], page: "menu",
                                                       width: size[0], height: size[1] }))
                })
            })
            return rows.concat([
                { tag: "rows, Down in place", page: "pairs", from: [1, "remove"], keys: [Qt.Key_Down],
                  to: [2, "remove"] },
                { tag: "rows, Up in place", page: "pairs", from: [4, "edit"], keys: [Qt.Key_Up, Qt.Key_Up],
                  to: [2, "edit"] },
                { tag: "rows, Up at the top", page: "pairs", from: [0, "edit"], keys: [Qt.Key_Up], to: [0, "edit"] },
                { tag: "rows, Down at the end", page: "pairs", from: [5, "remove"], keys: [Qt.Key_Down],
                  to: [5, "remove"] },
                { tag: "rows, a control that takes the arrow", page: "pairs", from: [3, "counter"],
                  keys: [Qt.Key_Up, Qt.Key_Up], to: [3, "counter"], counted: 2 },
                { tag: "rows that are controls", page: "list", from: [2, "row2"], keys: [Qt.Key_Down, Qt.Key_Up,
                                                                                           Qt.Key_Up],
                  to: [1, "row1"] },
                { tag: "a list that keeps no row out of view", page: "long", from: [0, "row0"],
                  keys: Array(30).fill(Qt.Key_Down), to: [29, "row29"] }
            ])
        }
        function test_arrowsAlongARow(data) {
            oKiro.setUp(data.width || 900, data.height || 562, false)
            tryCompare(oKiro, "sizeApplied", true)
            var page = null
            var list = null
            if (data.page === "menu") {
                page = openDashMenu()
                list = findChild(page, "mainSettingListView")
            } else {
                page = createTemporaryObject({ pairs: ownerWithPairs, list: ownerWithList,
                                               long: ownerWithLongList }[data.page], oKiro)
                list = page.list
            }
            tryVerify(function () { return list.count > 0 && list.itemAtIndex(0) !== null })
            var from = rowIndex(list, data.from[0])
            var to = rowIndex(list, data.to[0])
            verify(from >= 0 && to >= 0)
            // (A list may make its rows anew as Tab scrolls it.)
            for (var n = 0; n < 200 && !focusAt(list, from, data.from[1]); ++n)
                keyClick(Qt.Key_Tab)
            verify(focusAt(list, from, data.from[1]), "Tab reaches " + data.from.join(" "))
            var current = list.currentIndex
            data.keys.forEach(function (key, n) {
                keyClick(key)
                var focus = oKiro.Window.activeFocusItem
                compare(shownInItsLists(focus, page), "", "key ×" + (n + 1) + ": " + focus.objectName)
                verify(oKiro.marks(focus), "key ×" + (n + 1) + ": " + focus.objectName + " is marked")
            })
            verify(focusAt(list, to, data.to[1]), "the focus is on " + data.to.join(" ") + ", not on "
                   + oKiro.Window.activeFocusItem.objectName)
            compare(list.currentIndex, current, "the list's current row stays")
            if (data.counted !== undefined)
                compare(oKiro.Window.activeFocusItem.count, data.counted)
        }

        // The values the dash settings menu's boxes and switch stand for.
        function menuValues() {
            var common = DevSettings.dash.commonSettings
            var sensors = DevSettings.dash.sensors
            return [common.isRu, common.currEcuProtocol, common.can1BaudId, common.egt2canSensorsCount,
                    sensors[OkiroEnums.ExhaustTemp_index].inputDataSource,
                    sensors[OkiroEnums.GPS_Speed_index].inputDataSource]
        }

        // The value of every box in the rows of `list` that it has made.
        function boxValues(list) {
            var values = []
            for (var i = 0; i < list.count; ++i) {
                var row = list.itemAtIndex(i)
                var box = row ? findChild(row, "sensorTypeCombo") : null
                values.push(box ? box.currentIndex : null)
            }
            return values
        }

        // Up and Down walk past the boxes in the rows of a list as past any
        // control, in the dash settings menu and in a page's list: each
        // arrow puts the mark on the row next to the one before (at an end,
        // it stays), and no box takes a new value on the way. After the two
        // arrows nothing is flagged as changed, "ПРИМЕНИТЬ" stays hidden,
        // and the menu's sections sent to the dash are those it holds.
        function test_arrowsPastBoxes_data() {
            var ecu = "Связь с Ecu, CAN 1 или RS232"
            var speed = "Can 1 Скорость"
            var menu = [
                { tag: "menu, Down from the ECU row's caption", prepare: function (dash) { dash.setCurrEcu(1) },
                  from: [ecu, "rowMouseArea"],
                  key: Qt.Key_Down, rows: [speed, "Can 1 прием ->"] },
                { tag: "menu, Down from the ECU box", from: [ecu, "itemCombo"], key: Qt.Key_Down,
                  rows: [speed, "Can 1 прием ->"] },
                { tag: "menu, Up from Предупреждения, in English",
                  prepare: function (dash) { dash.setIsRu(0) },
                  from: ["Предупреждения", "rowMouseArea"], key: Qt.Key_Up, rows: ["Язык", "Язык"] },
                { tag: "menu, Up from Сбросить настройки", from: ["Сбросить настройки oKiro", "rowMouseArea"],
                  key: Qt.Key_Up, rows: ["Модуль EGT -> CAN 1 или CAN 2", "Модуль GPS, CAN 2"] }
            ]
            var analog = [
                { tag: "user analog sensors, Down from a box", from: [1, "sensorTypeCombo"], key: Qt.Key_Down,
                  rows: [2, 3] },
                { tag: "user analog sensors, Up from the first box", from: [0, "sensorTypeCombo"], key: Qt.Key_Up,
                  rows: [0, 0] }
            ]
            var rows = []
            ;[[900, 562], [672, 420], [560, 350]].forEach(function (size) {
                menu.map(function (row) { return Object.assign({ page: "menu" }, row) })
                    .concat(analog.map(function (row) { return Object.assign({ page: "customAnalogSensors" }, row) }))
                    .forEach(function (row) {
                        rows.push(Object.assign({}, row, { tag: row.tag + ", " + size[0] + "x" + size[1],
                                                           width: size[0], height: size[1] }))
                    })
            })
            return rows
        }
        function test_arrowsPastBoxes(data) {
            oKiro.oKiroKernel.resetOkiroSettings()
            DevSettings.dash.hasChanges = false
            oKiro.setUp(data.width, data.height, false)
            tryCompare(oKiro, "sizeApplied", true)
            var device = oKiro.connectDevice(testCase, "dash")
            try {
                if (data.prepare) {
                    data.prepare(DevSettings.dash)
                    DevSettings.dash.commonSettingsHasChanges = true
                    oKiro.oKiroKernel.applyNewOkiroSettings()
                    tryVerify(function () { return device.received.length > 0 }, 10000, "the settings went")
                    verify(oKiro.settleLink(testCase, device))
                    verify(!DevSettings.dash.hasChanges)
                }
                var page = data.page === "menu" ? openDashMenu() : oKiro.openStackPage(testCase, data.page, {})
                var list = findChild(page, data.page === "menu" ? "mainSettingListView" : "listOfCustomAnalogSensors")
                tryVerify(function () { return list.count > 0 && list.itemAtIndex(0) !== null })
                var from = rowIndex(list, data.from[0])
                verify(from >= 0)
                verify(oKiro.tabTo(testCase, function () {
                    var row = list.itemAtIndex(from)
                    return row ? findChild(row, data.from[1]) : null
                }), "Tab reaches " + data.from.join(" "))
                var values = menuValues()
                var boxes = boxValues(list)
                data.rows.forEach(function (title, n) {
                    keyClick(data.key)
                    var focus = oKiro.Window.activeFocusItem
                    var at = rowIndex(list, title)
                    var row = focus
                    while (row && row.parent !== list.contentItem)
                        row = row.parent
                    verify(row !== null && list.itemAtIndex(at) === row,
                           "arrow ×" + (n + 1) + ": on row " + at + ", not " + focus.objectName + " of row "
                           + (row ? list.indexAt(row.x + 1, row.y + 1) : "none"))
                    verify(oKiro.marks(focus), "arrow ×" + (n + 1) + ": " + focus.objectName + " is marked")
                    compare(focus.popup !== undefined && focus.listShown, false, "no list opened")
                })
                compare(menuValues(), values, "the menu's values")
                compare(boxValues(list), boxes, "the boxes' values")
                verify(!DevSettings.dash.hasChanges, "nothing is flagged as changed")
                verify(!page.applyButtonRight.visible, "ПРИМЕНИТЬ stays hidden")
                // The sections the menu's boxes write, sent as they stand:
                // the dash has them already.
                var image = Array.from(new Uint8Array(device.image())).join()
                device.clearReceived()
                DevSettings.dash.commonSettingsHasChanges = true
                DevSettings.dash.sensorsHasChanges = true
                DevSettings.dash.customAnalogSensorsHasChanges = true
                oKiro.oKiroKernel.applyNewOkiroSettings()
                tryVerify(function () {
                    return device.received.some(function (message) { return message.action === OkiroEnums.FlashData })
                }, 10000, "the sections went")
                verify(oKiro.settleLink(testCase, device))
                compare(Array.from(new Uint8Array(device.image())).join(), image, "the dash's image")
            } finally {
                device.stop()
                tryCompare(oKiro.oKiroKernel, "oKiroStatus", 0, 10000)
            }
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
