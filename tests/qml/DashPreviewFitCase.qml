import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The test case of the dash preview's fit (README.md of this folder): the
// preview in the window's main screen area at the window sizes the program
// takes (a desktop window is 560, 672 or 900 wide on an 800 x 600,
// 960 x 600 or 1280 x 800 screen, and 1280 wide on a large one; its height
// from the 16:10 height right of the menu to the one it opens with, 350,
// 420 or 562), in windows of 800 x 600 and 960 x 600, and on phones and a
// tablet, once a dash has been met (its serial number among the status
// labels), built in the background as the window builds its first start
// screen: at every cell count of the screen modes `modes`, with the sensors
// the skin holds, with the engine speed's wide figures in every cell and,
// in the peaks grid, with the oil pressure's MIN and MAX pair in every
// cell, the names, values and level bars of the cells stay clear of the
// switcher's count buttons and status labels, which follow the window's
// scale while the cells follow the skin's, and inside the preview; no two
// texts of the view run into each other; and on the desktop no text of a
// cell is drawn smaller than the window's smallest text.
TestCase {
    id: fitCase

    // The file's HarnessWindow.
    property Item window: null
    // The screen modes the file goes through: 0 main, 1 round, 2 table,
    // 3 peaks, 4 acceleration.
    property var modes: []
    readonly property var kernel: window ? window.oKiroKernel : null

    when: windowShown

    SkinSettingsGuard { id: settingsGuard }

    TextMetrics { id: inkMetrics }
    FontMetrics { id: lineMetrics }

    function initTestCase() {
        settingsGuard.save()
        // The dash's serial number, which the program keeps once it has
        // met the dash, joins the status labels.
        var device = window.connectDevice(fitCase, "dash")
        tryVerify(function () { return kernel.oKiroSerialNum !== 0 }, 10000)
        device.stop()
        tryCompare(kernel, "oKiroStatus", 0, 10000)
    }

    function cleanup() {
        window.mainScreenLoader.active = false
        window.mainScreenLoader.asynchronous = false
        window.skinScale = 1
        settingsGuard.restore()
        window.wifi_device_name = ""
        window.setUp(1280, 800, false)
        tryCompare(window, "sizeApplied", true)
    }

    // One row a window size, mode and sensors; each row goes
    // through every cell count on the preview it built, which keeps the
    // values it has counted up to.
    function test_figuresClear_data() {
        var rows = []
        var sizes = [
            { tag: "560", size: [560, 303], mobile: false },
            { tag: "672", size: [672, 373], mobile: false },
            { tag: "900", size: [900, 515], mobile: false },
            { tag: "560 x 350", size: [560, 350], mobile: false },
            { tag: "672 x 420", size: [672, 420], mobile: false },
            { tag: "900 x 562", size: [900, 562], mobile: false },
            { tag: "1280", size: [1280, 800], mobile: false },
            { tag: "800 x 600", size: [800, 600], mobile: false },
            { tag: "960 x 600", size: [960, 600], mobile: false },
            { tag: "phone", size: [2340, 1080], mobile: true },
            { tag: "phone 16:9", size: [1920, 1080], mobile: true },
            { tag: "tablet", size: [2048, 1536], mobile: true }
        ]
        for (var i = 0; i < sizes.length; ++i) {
            for (var mode of modes) {
                // The acceleration mode has no cells to fill.
                var sensorSets = mode === 3 ? ["skin's", "engine speed", "oil pressure"]
                               : mode === 4 ? ["skin's"] : ["skin's", "engine speed"]
                for (var sensors of sensorSets) {
                    var row = Object.assign({}, sizes[i])
                    row.tag = sizes[i].tag + ", mode " + (mode + 1) + ", " + sensors
                    row.mode = mode
                    row.everyCell = sensors === "engine speed" ? OkiroEnums.EngineRpm_index
                                  : sensors === "oil pressure" ? OkiroEnums.OilPressure_index : -1
                    rows.push(row)
                }
            }
        }
        return rows
    }

    // A text's painted box in the switcher: from where its lines are
    // drawn (the label places them by its alignment, at the size it
    // fitted them to) down to the first line's baseline, which figures
    // and capitals stand on, and as wide as its advance or its ink,
    // whichever reaches further (italic figures lean out of their
    // advance).
    function paintedBox(label, stack) {
        var size = label.fontInfo.pixelSize
        inkMetrics.font = label.font
        inkMetrics.font.pixelSize = size
        inkMetrics.text = label.text
        if (label.truncated) {
            // What shows of a text cut with an ellipsis.
            inkMetrics.elide = label.elide
            inkMetrics.elideWidth = label.width - label.leftPadding - label.rightPadding
            var shown = inkMetrics.elidedText
            inkMetrics.elide = Text.ElideNone
            inkMetrics.text = shown
        }
        lineMetrics.font = inkMetrics.font
        var ink = inkMetrics.tightBoundingRect
        var spareWidth = label.width - label.leftPadding - label.rightPadding - label.contentWidth
        var spareHeight = label.height - label.topPadding - label.bottomPadding - label.contentHeight
        var start = label.x + label.leftPadding + (label.horizontalAlignment === Text.AlignHCenter
                                                   ? spareWidth / 2
                                                   : label.horizontalAlignment === Text.AlignRight ? spareWidth : 0)
        var top = label.y + label.topPadding + (label.verticalAlignment === Text.AlignVCenter
                                                ? spareHeight / 2
                                                : label.verticalAlignment === Text.AlignBottom ? spareHeight : 0)
        var left = start + Math.min(0, ink.x)
        var right = start + Math.max(label.contentWidth, ink.x + ink.width)
        var topLeft = label.parent.mapToItem(stack, left, top)
        var bottomRight = label.parent.mapToItem(stack, right, top + lineMetrics.ascent)
        return Qt.rect(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y)
    }

    // The boxes of a text's letters in the switcher, one a line: each line
    // placed by the label's alignment, its spaces no letters. A text that
    // breaks its lines itself gives the box of its content.
    function inkBoxes(label, stack) {
        inkMetrics.font = label.font
        inkMetrics.font.pixelSize = label.fontInfo.pixelSize
        lineMetrics.font = inkMetrics.font
        var room = label.width - label.leftPadding - label.rightPadding
        var spareHeight = label.height - label.topPadding - label.bottomPadding - label.contentHeight
        var top = label.y + label.topPadding + (label.verticalAlignment === Text.AlignVCenter
                                                ? spareHeight / 2
                                                : label.verticalAlignment === Text.AlignBottom ? spareHeight : 0)
        var place = function (advance) {
            return label.x + label.leftPadding + (label.horizontalAlignment === Text.AlignHCenter
                                                  ? (room - advance) / 2
                                                  : label.horizontalAlignment === Text.AlignRight ? room - advance : 0)
        }
        var box = function (left, top, right, bottom) {
            var topLeft = label.parent.mapToItem(stack, left, top)
            var bottomRight = label.parent.mapToItem(stack, right, bottom)
            return Qt.rect(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y)
        }
        var lines = String(label.text).split("\n")
        if (lines.length !== label.lineCount) {
            var start = place(label.contentWidth)
            return [box(start, top, start + label.contentWidth, top + label.contentHeight)]
        }
        return lines.map(function (line, k) {
            if (label.truncated) {
                // What shows of a text cut with an ellipsis.
                inkMetrics.text = line
                inkMetrics.elide = label.elide
                inkMetrics.elideWidth = room
                line = inkMetrics.elidedText
                inkMetrics.elide = Text.ElideNone
            }
            inkMetrics.text = line
            var start = place(inkMetrics.advanceWidth)
            var letters = line.trim()
            inkMetrics.text = line.substring(0, line.indexOf(letters))
            start += inkMetrics.advanceWidth
            inkMetrics.text = letters
            var ink = inkMetrics.tightBoundingRect
            var baseline = top + k * lineMetrics.height + lineMetrics.ascent
            return box(start + ink.x, baseline + ink.y, start + ink.x + ink.width, baseline + ink.y + ink.height)
        })
    }

    // An item's box in the switcher.
    function itemBox(item, stack) {
        var corner = item.mapToItem(stack, 0, 0)
        var end = item.mapToItem(stack, item.width, item.height)
        return Qt.rect(corner.x, corner.y, end.x - corner.x, end.y - corner.y)
    }

    function apart(a, b) {
        return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y
    }

    // The cells a mode shows with `count` cells, and the parts of a cell
    // that must stay clear: its texts (the level bar too, in the table
    // grid).
    function shownCells(stack, count) {
        var view = stack.currentItem
        if (count === 0)
            return []
        if (stack.isListMode(stack.currMode))
            return view.sensorsList.slice(0, count)
        var cells = []
        var repeater = view.sensorRepeaterGrid.sensorsRepeater
        for (var i = 0; i < Math.min(count, repeater.count); ++i)
            cells.push(repeater.itemAt(i))
        return cells
    }
    function partsOf(cell, mode) {
        if (mode === 0 || mode === 1)
            return ["nameLabel", "valueLabel"]
        if (mode === 2)
            return ["sensorNameLabel", "unitsLabel", "valueRect", "valueLabel"]
        return cell.showMinMax ? ["sensorNameLabel", "unitsLabel", "minLabel", "minValueLabel", "maxLabel", "maxValueLabel"]
                               : ["sensorNameLabel", "unitsLabel", "valueLabel"]
    }

    function test_figuresClear(data) {
        window.setUp(data.size[0], data.size[1], data.mobile)
        tryCompare(window, "sizeApplied", true)
        // The acceleration page scales itself by the window's skin scale.
        window.skinScale = window.mainScreenLoader.width / 1280
        window.wifi_device_name = "oKiro_7"
        var list = data.mode === 0 || data.mode === 1
        var grid = data.mode === 2 || data.mode === 3
        // The acceleration mode has no count: its one layout.
        var counts = list ? [6, 5, 4, 3, 2] : grid ? [15, 12, 8, 6] : [0]
        if (counts[0] > 0)
            kernel.saveNewSkinSettings(OkiroEnums.Mode_0_CellsCount + data.mode, counts[0])
        if (data.everyCell >= 0) {
            // One sensor in every cell: the first stands beside the
            // minus, the last beside the plus.
            kernel.curSkinMode = data.mode
            for (var position = 0; position < (list ? 6 : 15); ++position)
                kernel.saveNewSkinPos(data.everyCell, position)
        }
        // Built in the background, as the window builds its first start
        // screen.
        window.mainScreenLoader.asynchronous = true
        window.mainScreenLoader.active = true
        tryCompare(window.mainScreenLoader, "status", Loader.Ready)
        var stack = findChild(window.mainScreenLoader, "dashRimuSkinStack")
        verify(stack !== null)
        while (kernel.curSkinMode !== data.mode)
            kernel.changeSkinMode()
        tryVerify(function () { return stack.currMode === data.mode && !stack.busy }, 5000)
        window.mainMenuLeft.visible = true
        var found = []
        for (var count of counts) {
            if (count > 0)
                kernel.saveNewSkinSettings(OkiroEnums.Mode_0_CellsCount + data.mode, count)
            var cells = function () {
                return shownCells(stack, count)
            }
            // The cells move to their places and count their values up
            // (a mode without cells its texts): the figures are judged once
            // all has been still for half a second.
            window.waitUntilStill(fitCase, function () {
                if (count === 0)
                    return window.shownTexts(stack.currentItem).map(function (text) { return text.text }).join()
                return JSON.stringify(cells().map(function (cell) {
                    return [cell.x, cell.y, cell.scale, cell.opacity, findChild(cell, "valueLabel").text]
                }))
            }, 500, 20000)
            compare(cells().length, count)
            if (data.everyCell === OkiroEnums.EngineRpm_index)
                compare(findChild(cells()[0], "valueLabel").text,
                        String(kernel.getSensor(OkiroEnums.EngineRpm_index).warningValueMax))
            if (data.everyCell === OkiroEnums.OilPressure_index)
                verify(cells()[count - 1].showMinMax)
            var discCount = list ? (count === 6 || count === 2 ? 1 : 2)
                                 : grid ? (count === 15 || count === 6 ? 1 : 2) : 0
            var atCount = problems(stack, cells(), discCount, data.mode, !data.mobile)
            if (atCount.length > 0) {
                window.saveGrab(this, "dash-preview-" + (data.tag + " " + count + " cells").replace(/[ ,':]+/g, "-"))
                found = found.concat(atCount.map(function (problem) { return count + " cells: " + problem }))
            }
        }
        compare(found, [])
    }

    // The round face of a count button, in the switcher.
    function discArea(button, stack) {
        var face = Array.from(button.children).filter(function (child) {
            return child.radius !== undefined && child.radius > 0 && child.radius === child.width / 2
        })[0]
        var corner = face.mapToItem(stack, 0, 0)
        return Qt.rect(corner.x, corner.y, face.width, face.height)
    }

    // The size a text is drawn at on the screen: its font's, times the
    // scale of the cell it stands in (a low row shrinks with its count).
    function drawnSize(label, cell) {
        return label.fontInfo.pixelSize * cell.scale
    }

    // What of the cells' texts is covered, cut or, where `readable` is
    // asked for, drawn smaller than the window's smallest text.
    function problems(stack, cells, discCount, mode, readable) {
        var found = []
        var discs = ["plusButton", "minusButton"].map(function (name) { return findChild(stack, name) })
                                                 .filter(function (button) { return button.visible })
        var labels = ["clientVerLabel", "serialNumLbl", "wifiNameLabel"].map(function (name) {
            return findChild(stack, name)
        }).filter(function (label) { return label.visible })
        if (discs.length !== discCount)
            found.push(discs.length + " count buttons")
        if (labels.length !== 3)
            found.push(labels.length + " status labels")
        for (var i = 0; i < cells.length; ++i) {
            for (var part of partsOf(cells[i], mode)) {
                var item = findChild(cells[i], part)
                verify(item !== null, part)
                var isText = item.fontInfo !== undefined
                if (isText && item.text === "")
                    continue
                var box = isText ? paintedBox(item, stack) : itemBox(item, stack)
                var where = "cell " + (i + 1) + " " + part + " " + JSON.stringify(box)
                if (readable && isText && drawnSize(item, cells[i]) < AppStyle.smallestTextSize - 0.01)
                    found.push(where + " drawn at " + drawnSize(item, cells[i]) + " px, under "
                               + AppStyle.smallestTextSize)
                if (box.y + box.height > stack.height + 0.5)
                    found.push(where + " below the preview")
                for (var disc of discs) {
                    var area = discArea(disc, stack)
                    // A fifth of a disc between them, so that a figure
                    // beside the minus does not read as negative.
                    var spare = area.width / 5 - 1
                    if (!apart(box, Qt.rect(area.x - spare, area.y, area.width + 2 * spare, area.height)))
                        found.push(where + " on the disc of " + disc.objectName)
                }
                for (var label of labels) {
                    if (!apart(box, Qt.rect(label.x, label.y, label.width, label.height)))
                        found.push(where + " on " + label.objectName)
                }
            }
        }
        return found.concat(textsRunTogether(stack, labels))
    }

    // The texts of the view shown, and the status labels, whose letters'
    // boxes overlap, in pairs: two captions run together read as one
    // ("КАРТА" beside a cell's name).
    function textsRunTogether(stack, labels) {
        var texts = window.shownTexts(stack.currentItem).concat(labels).filter(function (text) {
            var box = itemBox(text, stack)
            // Cells past the count wait off the preview.
            return box.x < stack.width && box.x + box.width > 0
        })
        var boxes = texts.map(function (text) { return inkBoxes(text, stack) })
        var found = []
        for (var i = 0; i < texts.length; ++i) {
            for (var j = i + 1; j < texts.length; ++j) {
                // A text and one it holds are one caption (a name and its
                // units).
                if (texts[i].parent === texts[j] || texts[j].parent === texts[i])
                    continue
                for (var first of boxes[i]) {
                    for (var second of boxes[j]) {
                        if (!apart(first, second))
                            found.push("\"" + texts[i].text + "\" " + JSON.stringify(first) + " runs into \""
                                       + texts[j].text + "\" " + JSON.stringify(second))
                    }
                }
            }
        }
        return found
    }
}
