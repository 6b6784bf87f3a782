import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The combo box: rows that cannot be chosen, the index cached at a press,
// where the list opens on a window of known size, the dimming layer, and
// the older combo box.
HarnessWindow {
    id: oKiro

    ListModel {
        id: inputModel
        ListElement { text: "Вход 1"; disabled: false }
        ListElement { text: "Вход 2 (занят)"; disabled: true }
        ListElement { text: "Вход 3"; disabled: false }
    }
    ListModel { id: rowsModel }
    ListModel { id: emptyModel }

    // A page's box: it logs what its handlers see.
    Component {
        id: pageBox
        MyComboBox {
            property var log: []
            model: inputModel
            onCurrentIndexChanged: log.push("index " + currentIndex)
            onActivated: function (index) {
                log.push("activated " + index + " at " + currentIndex + " cache " + currentIndexCache)
            }
        }
    }
    Component { id: olderBox; MyComboBox2 { model: inputModel } }
    // A page's box that takes the focus on a choice, beside a field.
    Component {
        id: focusingBox
        MyComboBox {
            model: inputModel
            onCurrentIndexChanged: takeFocusOnChoice()
        }
    }
    Component { id: field; MyTextField {} }
    Component { id: spyComponent; SignalSpy {} }

    // A page's scrolling area with a box below what it shows, hidden until
    // a choice elsewhere shows it (the override slots of the counter editor).
    Flickable {
        id: scrollArea
        objectName: "scrollArea"
        width: 400 * AppStyle.pixelScale
        height: 200 * AppStyle.pixelScale
        contentHeight: 3 * height
        clip: true
        visible: false

        MyComboBox {
            id: belowTheFold
            objectName: "belowTheFold"
            y: 2 * scrollArea.height
            enabled: true
            visible: false
            model: emptyModel
        }
    }

    TestCase {
        id: testCase
        name: "ComboBox"
        when: windowShown

        // The list is placed in the window's size, which the view takes when
        // it next renders.
        function init() {
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
        }

        // Properties are assigned after creation: an initial property does not
        // replace a binding the control declares on it (its width, height),
        // and a model set later resets the current index.
        function createBox(component, properties) {
            var box = createTemporaryObject(component, oKiro)
            for (var name in properties)
                box[name] = properties[name]
            return box
        }

        function fillRows(count) {
            rowsModel.clear()
            for (var i = 0; i < count; ++i)
                rowsModel.append({ text: "row " + i })
        }

        function openList(box) {
            box.popup.open()
            tryCompare(box.popup, "opened", true)
        }

        function closeList(box) {
            box.popup.close()
            tryCompare(box.popup, "visible", false)
        }

        function test_startsDisabled() {
            var box = createTemporaryObject(pageBox, oKiro)
            verify(!box.enabled)
            compare(box.opacity, 0.5)
            compare(box.width, 300 * AppStyle.pixelScale)
            compare(box.height, AppStyle.comboHeight)
            // A page sets the stored index while the box is disabled.
            box.currentIndex = 2
            compare(box.currentText, "Вход 3")
        }

        function test_pressCachesTheIndex() {
            var box = createBox(pageBox, { enabled: true, currentIndex: 2 })
            compare(box.currentIndexCache, 0)
            mousePress(box)
            compare(box.currentIndexCache, 2)
            mouseRelease(box)
            closeList(box)
        }

        // Picks by the keys: `opener` (Space or Return) opens the list,
        // Down moves `downs` rows along it, Return takes the row.
        function pickByKeys(box, downs, opener) {
            keyClick(opener || Qt.Key_Space)
            tryCompare(box.popup, "opened", true)
            for (var n = 0; n < downs; ++n)
                keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            tryCompare(box.popup, "visible", false)
        }

        // A row picked by the keys from the open list is activated without
        // a click: a disabled row is undone to the index cached as the list
        // opened. The page sees the disabled index first and the cached one
        // after, and its own onActivated runs after the box's reaction.
        function test_keyboardActivationOfDisabledRow() {
            var box = createBox(pageBox, { enabled: true, focusHighlight: true })
            box.log = []
            box.forceActiveFocus()
            pickByKeys(box, 1)
            compare(box.currentIndex, 0)
            compare(box.log, ["index 1", "index 0", "activated 1 at 0 cache 0"])
            verify(box.focusHighlight)

            box.log = []
            pickByKeys(box, 1)
            pickByKeys(box, 1, Qt.Key_Return)
            compare(box.log, ["index 1", "index 0", "activated 1 at 0 cache 0",
                              "index 1", "index 0", "activated 1 at 0 cache 0"])
        }

        function test_chosenRowClearsHighlight() {
            var box = createBox(pageBox, { enabled: true, focusHighlight: true,
                                                              currentIndex: 1 })
            box.log = []
            box.forceActiveFocus()
            pickByKeys(box, 1)
            compare(box.currentIndex, 2)
            verify(!box.focusHighlight)
            compare(box.log, ["index 2", "activated 2 at 2 cache 1"])
        }

        // A closed box takes a new value only through its open list: the
        // keys that would step it while it is closed (the arrows, Home,
        // End, a letter that finds a row) change nothing, in both boxes.
        function test_closedBoxKeepsItsValue_data() {
            var keys = [
                { tag: "Up", key: Qt.Key_Up },
                { tag: "Down", key: Qt.Key_Down },
                { tag: "Home", key: Qt.Key_Home },
                { tag: "End", key: Qt.Key_End },
                { tag: "a letter", text: "r" },
                { tag: "a Cyrillic letter", text: "В" }
            ]
            var rows = []
            ;[["box", pageBox], ["older box", olderBox]].forEach(function (kind) {
                keys.forEach(function (row) {
                    rows.push(Object.assign({}, row, { tag: kind[0] + ", " + row.tag, component: kind[1] }))
                })
            })
            return rows
        }
        function test_closedBoxKeepsItsValue(data) {
            fillRows(5)
            var box = createBox(data.component, { enabled: true })
            box.model = rowsModel
            box.currentIndex = 2
            var activated = createTemporaryObject(spyComponent, testCase, { target: box, signalName: "activated" })
            box.forceActiveFocus()
            if (data.text)
                verify(harness.typeText(data.text))
            else
                keyClick(data.key)
            compare(box.currentIndex, 2)
            compare(activated.count, 0)
            verify(!box.popup.visible)
            verify(box.activeFocus, "the box keeps the focus")
        }

        // A box the page sets makes no list, as it takes no focus: a page
        // loads many boxes whose lists are never opened. The user's opening
        // makes it.
        function test_boxSetByThePageMakesNoList() {
            var box = createBox(focusingBox, { enabled: true })
            box.currentIndex = 2
            box.currentIndex = 1
            compare(findChild(box, "comboPopup"), null)
            oKiro.chooseInCombo(testCase, box, 0)
            verify(findChild(box, "comboPopup") !== null)
            compare(box.currentIndex, 0)
        }

        // A box the page sets (as it loads, its list built in the
        // background) leaves the focus in the field being typed into: the
        // keys typed go on into it. A choice of the user's gives the box the
        // focus, and the field its text up.
        function test_focusTakenOnlyOnAChoice() {
            var typing = createTemporaryObject(field, oKiro, { y: 200 })
            var box = createBox(focusingBox, { enabled: true })
            mouseClick(typing)
            verify(typing.activeFocus)
            keyClick("1")
            box.currentIndex = 2
            keyClick("2")
            verify(typing.activeFocus, "the field keeps the focus")
            compare(typing.text, "12")

            oKiro.chooseInCombo(testCase, box, 0)
            verify(box.activeFocus, "the box took the focus")
            verify(!typing.activeFocus)
            keyClick("3")
            compare(typing.text, "12")
        }

        function test_clickOnDisabledRowChangesNothing() {
            var box = createBox(pageBox, { enabled: true })
            mouseClick(box)
            tryCompare(box.popup, "opened", true)
            var list = box.popup.contentItem
            tryVerify(function () { return list.itemAtIndex(1) !== null })
            box.log = []
            mouseClick(list.itemAtIndex(1))
            verify(box.popup.visible)
            compare(box.currentIndex, 0)
            compare(box.log, [])

            mouseClick(list.itemAtIndex(2))
            tryCompare(box.popup, "visible", false)
            compare(box.currentIndex, 2)
            compare(box.log, ["index 2", "activated 2 at 2 cache 0"])
        }

        function test_disabledOnlyForBooleanTrue_data() {
            return [
                { tag: "true", row: { text: "a", disabled: true }, disabled: true },
                { tag: "false", row: { text: "a", disabled: false }, disabled: false },
                { tag: "one", row: { text: "a", disabled: 1 }, disabled: false },
                { tag: "text true", row: { text: "a", disabled: "true" }, disabled: false },
                { tag: "absent", row: { text: "a" }, disabled: false }
            ]
        }
        function test_disabledOnlyForBooleanTrue(data) {
            // Any object with count and get(i) serves as a model.
            var box = createBox(pageBox, { model: { count: 1, get: function () { return data.row } } })
            compare(box.isIndexDisabled(0), data.disabled)
            compare(box.getModelText(0), "a")
        }

        function test_modelHelpersTakeAnyModel_data() {
            return [
                { tag: "list model", model: inputModel, index: 2, text: "Вход 3", item: true },
                { tag: "index past the end", model: inputModel, index: 3, text: "", item: false },
                { tag: "negative index", model: inputModel, index: -1, text: "", item: false },
                { tag: "array", model: ["a", "b"], index: 0, text: "", item: false },
                { tag: "number", model: 3, index: 0, text: "", item: false },
                { tag: "none", model: null, index: 0, text: "", item: false }
            ]
        }
        function test_modelHelpersTakeAnyModel(data) {
            var box = createBox(pageBox, { model: data.model })
            compare(box.getModelItem(data.index) !== null, data.item)
            compare(box.getModelText(data.index), data.text)
            verify(!box.isIndexDisabled(data.index))
        }

        function test_listWidth_data() {
            return [
                { tag: "narrow box", width: 120, expected: 150 },
                { tag: "wide box", width: 400, expected: 440 },
                { tag: "long label", width: 120, long: "Аналоговый вход 2 (занят: Датчик давления масла)" }
            ]
        }
        function test_listWidth(data) {
            fillRows(2)
            if (data.long)
                rowsModel.append({ text: data.long })
            var box = createBox(pageBox, { model: rowsModel,
                                                              width: data.width * AppStyle.pixelScale })
            openList(box)
            if (data.long) {
                var metrics = Qt.createQmlObject("import QtQuick 2.15\nTextMetrics {}", box)
                metrics.font.family = box.listFontFamily
                metrics.font.pixelSize = Math.floor(box.listFontPixelSize)
                metrics.font.bold = true
                metrics.text = data.long
                fuzzyCompare(box.popup.width, metrics.advanceWidth + 30 * AppStyle.pixelScale, 0.001)
            } else {
                fuzzyCompare(box.popup.width, data.expected * AppStyle.pixelScale, 0.001)
            }
            closeList(box)
        }

        // Window 1280 x 800 (scale 1): rows 40, margin 5, box 300 x 45.
        // At 900 x 600 (scale 0.703125): rows 28.125, margin 3.515625, box
        // 210.9375 x 31; there the 20 kept free is not scaled.
        function test_listPlacement_data() {
            return [
                { tag: "below", rows: 4, x: 100, y: 100, listX: -15, listY: 50, height: 163 },
                { tag: "above", rows: 4, x: 100, y: 700, listX: -15, listY: -165, height: 163 },
                { tag: "tie goes below", rows: 4, x: 100, y: 377.5, listX: -15, listY: 50, height: 163 },
                { tag: "cut to whole rows", rows: 16, x: 100, y: 100, listX: -15, listY: 50, height: 603 },
                { tag: "cut at 900 wide", window: [900, 600], rows: 16, x: 100, y: 100,
                  listX: -0.05 * 210.9375, listY: 31 + 3.515625, height: 15 * 28.125 + 3 * 0.703125 },
                { tag: "right of the box", rows: 25, x: 100, y: 300, listX: 305, listY: -280, height: 763 },
                { tag: "left of the box", rows: 25, x: 930, y: 300, listX: "left", listY: -280, height: 763 },
                { tag: "over the box", rows: 25, x: 340, y: 300, width: 600, listX: -30, listY: -280, height: 763 }
            ]
        }
        function test_listPlacement(data) {
            if (data.window) {
                oKiro.setUp(data.window[0], data.window[1], false)
                tryCompare(oKiro, "sizeApplied", true)
            }
            fillRows(data.rows)
            var box = createBox(pageBox, { model: rowsModel, enabled: true, x: data.x, y: data.y })
            if (data.width)
                box.width = data.width
            openList(box)
            var popup = box.popup
            var expectedX = data.listX === "left" ? -popup.width - 5 : data.listX
            tryVerify(function () { return Math.abs(popup.y - data.listY) < 1e-9 }, 5000, "list y " + popup.y)
            fuzzyCompare(popup.x, expectedX, 1e-9)
            fuzzyCompare(popup.height, data.height, 1e-9)
            closeList(box)
        }

        // With no rows the list has nothing to place: the pass gives up after
        // a few turns and the list stays where it stood.
        function test_emptyModelStopsPlacing() {
            var box = createBox(pageBox, { model: emptyModel, enabled: true })
            openList(box)
            tryVerify(function () { return box.placementTurns >= box.placementTurnLimit }, 5000)
            wait(100)
            compare(box.placementTurns, box.placementTurnLimit)
            compare(box.popup.y, box.height - 1)
            closeList(box)
        }

        function test_rowsOnlyWhileOpen() {
            var box = createBox(pageBox, { enabled: true })
            var list = box.popup.contentItem
            compare(list.count, 0)
            openList(box)
            compare(list.count, 3)
            closeList(box)
            compare(list.count, 0)
        }

        function test_dimmingLayer() {
            var box = createBox(pageBox, { enabled: true, x: 100, y: 100 })
            compare(box.backdropInstance, null)
            openList(box)
            var layer = box.backdropInstance
            verify(layer !== null)
            compare(layer.parent, box.Window.contentItem)
            compare(layer.width, oKiro.width)
            compare(layer.height, oKiro.height)
            compare(layer.color, Qt.color("black"))
            compare(layer.opacity, 0.7)
            // A click anywhere on it closes the list.
            mouseClick(layer, 1000, 700)
            tryCompare(box.popup, "visible", false)
            compare(box.backdropInstance, null)
            compare(box.currentIndex, 0)

            // Gone at once: the next click reaches the page beneath.
            var button = createTemporaryQmlObject("import OKIRO 1.0\nBasicButton { x: 900; y: 600; text: \"ok\"; "
                                                  + "property int clicks: 0; onClicked: ++clicks }", oKiro)
            openList(box)
            box.popup.close()
            mouseClick(button)
            compare(button.clicks, 1)
        }

        // A page may go while one of its lists is open (new settings close
        // an editor): the dimming layer goes with the box, and the window
        // takes clicks again.
        function test_boxDestroyedWhileOpen() {
            var box = createBox(pageBox, { enabled: true, x: 100, y: 100 })
            openList(box)
            verify(box.backdropInstance !== null)
            var windowContent = box.Window.contentItem
            var button = createTemporaryQmlObject("import OKIRO 1.0\nBasicButton { x: 900; y: 600; text: \"ok\"; "
                                                  + "property int clicks: 0; onClicked: ++clicks }", oKiro)
            box.destroy()
            tryVerify(function () {
                return findChild(windowContent, "comboBackdrop") === null
            })
            mouseClick(button)
            compare(button.clicks, 1)
        }

        function test_rowLooks() {
            var box = createBox(pageBox, { enabled: true, currentIndex: 2 })
            openList(box)
            var list = box.popup.contentItem
            tryVerify(function () { return list.itemAtIndex(2) !== null })
            var disabledRow = list.itemAtIndex(1)
            var currentRow = list.itemAtIndex(2)
            compare(disabledRow.opacity, 0.6)
            verify(!disabledRow.enabled)
            compare(disabledRow.background.color, Qt.color("#222222"))
            compare(disabledRow.contentItem.color, Qt.color("#999999"))
            compare(currentRow.background.color, Qt.color("#FF512F"))
            compare(currentRow.background.opacity, 0.8)
            verify(currentRow.contentItem.font.bold)
            compare(currentRow.height, 40 * AppStyle.pixelScale)
            compare(currentRow.contentItem.font.pixelSize, Math.floor(18 * AppStyle.pixelScale))
            closeList(box)
        }

        function test_phoneRows() {
            oKiro.setUp(2340, 1080, true)
            tryCompare(oKiro, "sizeApplied", true)
            var box = createBox(pageBox, { enabled: true })
            compare(box.listRowHeight, box.height)
            compare(box.listFontPixelSize, box.height / 2.4)
            openList(box)
            var list = box.popup.contentItem
            tryVerify(function () { return list.itemAtIndex(0) !== null })
            compare(list.itemAtIndex(0).height, box.height)
            closeList(box)
        }

        // The rows show their texts at every window size the program allows
        // (a desktop window is 560 wide on an 800 x 600 screen, 672 on a
        // 960 x 600 one) and on a phone: each row's text has the height of a
        // line and, the list being as wide as its widest text, is not cut.
        function test_rowTextsShow_data() {
            return [
                { tag: "560 wide", window: [560, 350], mobile: false },
                { tag: "672 wide", window: [672, 420], mobile: false },
                { tag: "900 wide", window: [900, 562], mobile: false },
                { tag: "1280 wide", window: [1280, 800], mobile: false },
                { tag: "phone", window: [2340, 1080], mobile: true }
            ]
        }
        function test_rowTextsShow(data) {
            oKiro.setUp(data.window[0], data.window[1], data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            var texts = ["Нет", "Вход 1", "Аналоговый вход 2 (занят: давление масла)", "Ecu Protocol 7"]
            rowsModel.clear()
            texts.forEach(function (text) { rowsModel.append({ text: text }) })
            var box = createBox(pageBox, { model: rowsModel, enabled: true, currentIndex: 1,
                                           x: 20 * AppStyle.pixelScale, y: 20 * AppStyle.pixelScale })
            openList(box)
            var list = box.popup.contentItem
            tryVerify(function () { return list.itemAtIndex(rowsModel.count - 1) !== null })
            oKiro.saveGrab(this, "combo-list-" + data.window[0])
            var metrics = Qt.createQmlObject("import QtQuick 2.15\nFontMetrics {}", box)
            for (var i = 0; i < rowsModel.count; ++i) {
                var text = list.itemAtIndex(i).contentItem
                metrics.font = text.font
                verify(text.height >= metrics.height, "row " + i + ": " + text.height + " for a line of "
                       + metrics.height)
                verify(!text.truncated, "row " + i + " cut")
            }
            closeList(box)
        }

        // A text wider than the window: the list keeps inside the window, and
        // the text ends in an ellipsis there instead of running off its edge.
        function test_longTextElidesInsideTheWindow_data() {
            return [
                { tag: "560 wide", window: [560, 350], mobile: false },
                { tag: "phone", window: [2340, 1080], mobile: true }
            ]
        }
        function test_longTextElidesInsideTheWindow(data) {
            oKiro.setUp(data.window[0], data.window[1], data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            var longText = "Вход 2 (занят: " + new Array(12).join("Датчик давления масла ") + ")"
            rowsModel.clear()
            rowsModel.append({ text: "Вход 1" })
            rowsModel.append({ text: longText })
            var box = createBox(pageBox, { model: rowsModel, enabled: true })
            box.x = oKiro.width - box.width - 10 * AppStyle.pixelScale
            box.y = 20 * AppStyle.pixelScale
            openList(box)
            var list = box.popup.contentItem
            tryVerify(function () { return list.itemAtIndex(1) !== null })
            var popup = box.popup
            tryVerify(function () {
                var left = box.mapToItem(oKiro, popup.x, 0).x
                return left >= 0 && left + popup.width <= oKiro.width
            }, 5000, "list inside the window")
            oKiro.saveGrab(this, "combo-long-text-" + data.window[0])
            verify(!list.itemAtIndex(0).contentItem.truncated)
            verify(list.itemAtIndex(1).contentItem.truncated)
            compare(list.itemAtIndex(1).contentItem.elide, Text.ElideRight)
            closeList(box)
        }

        // A text longer than the box ends in an ellipsis left of the arrow,
        // at every window size, in capitals or as written, in both boxes; a
        // short one is shown whole.
        function test_boxTextElidesBeforeTheArrow_data() {
            var rows = []
            for (var size of [[800, 600, false], [960, 600, false], [1280, 800, false], [2340, 1080, true]]) {
                for (var older of [false, true]) {
                    for (var uppercase of [true, false]) {
                        rows.push({ tag: size[0] + "x" + size[1] + (older ? " older" : "") + (uppercase ? " capitals" : ""),
                                    window: size, older: older, uppercase: uppercase })
                    }
                }
            }
            return rows
        }
        function test_boxTextElidesBeforeTheArrow(data) {
            oKiro.setUp(data.window[0], data.window[1], data.window[2])
            tryCompare(oKiro, "sizeApplied", true)
            rowsModel.clear()
            rowsModel.append({ text: "CAN цифровые входы OK" })
            rowsModel.append({ text: "Младший байт первым" })
            rowsModel.append({ text: "Нет" })
            var box = createBox(data.older ? olderBox : pageBox, { model: rowsModel, uppercase: data.uppercase,
                                                                   width: 200 * AppStyle.pixelScale })
            var shown = findChild(box, "comboText")
            var arrow = findChild(box, "comboArrow")
            for (var row = 0; row < 2; ++row) {
                box.currentIndex = row
                verify(shown.truncated, box.currentText)
                verify(shown.x + shown.paintedWidth <= arrow.x, box.currentText + ": "
                       + (shown.x + shown.paintedWidth) + " runs under the arrow at " + arrow.x)
            }
            box.currentIndex = 2
            verify(!shown.truncated)
            verify(shown.paintedWidth > 0)
        }

        // A box shown, its model swapped and its row chosen while it lies
        // out of sight in a scrolling area: scrolled into view, it shows
        // that row's text.
        function test_textShownAfterModelSwapOutOfSight() {
            rowsModel.clear()
            belowTheFold.visible = false
            belowTheFold.model = emptyModel
            scrollArea.contentY = 0
            scrollArea.visible = true
            wait(50)
            belowTheFold.visible = true
            belowTheFold.model = rowsModel
            rowsModel.append({ text: "Вход #3" })
            rowsModel.append({ text: "Вход #4" })
            belowTheFold.currentIndex = 0
            wait(50)
            scrollArea.contentY = belowTheFold.y
            var shown = findChild(belowTheFold, "comboText")
            compare(shown.text, "Вход #3")
            tryVerify(function () { return oKiro.textInk(testCase, shown) > 0 }, 5000, "the box shows its text")
            belowTheFold.currentIndex = 1
            tryVerify(function () { return oKiro.textInk(testCase, shown) > 0 }, 5000, "the box shows the new row")
            scrollArea.visible = false
        }

        // Model texts are names: the box and its rows show them as written.
        function test_textsArePlain() {
            rowsModel.clear()
            rowsModel.append({ text: "<b>x</b>" })
            var box = createBox(pageBox, { model: rowsModel, enabled: true })
            var shown = findChild(box, "comboText")
            compare(shown.textFormat, Text.PlainText)
            compare(shown.text, "<b>x</b>")
            compare(shown.font.capitalization, Font.AllUppercase)
            box.uppercase = false
            compare(shown.font.capitalization, Font.MixedCase)
            openList(box)
            var list = box.popup.contentItem
            tryVerify(function () { return list.itemAtIndex(0) !== null })
            compare(list.itemAtIndex(0).contentItem.textFormat, Text.PlainText)
            closeList(box)
        }

        function test_boxLooks() {
            var box = createBox(pageBox, { enabled: true })
            var face = findChild(box, "comboBackground")
            var arrow = findChild(box, "comboArrow")
            compare(face.color, Qt.color("#2385b2"))
            fuzzyCompare(face.radius, 0.07 * box.height, 1e-9)
            compare(face.border.width, 2 * AppStyle.pixelScale)
            verify(String(arrow.source).indexOf("arrow_down_black.svg") > 0)
            compare(arrow.sourceSize.width, Math.floor(box.height / 3))
            box.comboColor = "#333"
            verify(String(arrow.source).indexOf("arrow_down.svg") > 0)
            box.focusHighlight = true
            compare(face.border.width, 6 * AppStyle.pixelScale)
            compare(face.border.color, Qt.color("#FF512F"))
            openList(box)
            compare(face.color, Qt.color("#FF512F"))
            closeList(box)
        }

        function test_olderBoxFillOnlyWhilePressed() {
            var box = createBox(olderBox, { enabled: true })
            var face = findChild(box, "comboBackground")
            mousePress(box)
            compare(face.color, Qt.color("#FF512F"))
            mouseRelease(box)
            tryCompare(box.popup, "visible", true)
            compare(face.color, Qt.color("#2385b2"))
            closeList(box)
        }

        function test_olderBoxTakesEveryRow() {
            var box = createBox(olderBox, { enabled: true, focusHighlight: true })
            box.forceActiveFocus()
            pickByKeys(box, 1)
            compare(box.currentIndex, 1)
            verify(!box.focusHighlight)
        }

        function test_olderBoxTextSize() {
            var box = createBox(olderBox, { height: 50 })
            compare(findChild(box, "comboText").font.pixelSize, 22)
            fuzzyCompare(findChild(box, "comboBackground").radius, 2.5, 1e-9)
        }
    }
}
