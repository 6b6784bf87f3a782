import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The dash preview in the window's main screen area at the window sizes the
// program takes (a desktop window is 560, 672 or 900 wide on an 800 x 600,
// 960 x 600 or 1280 x 800 screen) and on a 2340 x 1080 phone: the names and
// values of the bottom row stay clear of the switcher's count buttons and
// status labels, which follow the window's scale while the cells follow the
// skin's, and inside the preview.
HarnessWindow {
    id: oKiro

    SkinSettingsGuard { id: settingsGuard }

    TestCase {
        id: testCase
        name: "DashPreviewFit"
        when: windowShown

        function initTestCase() {
            settingsGuard.save()
        }

        function cleanup() {
            oKiro.mainScreenLoader.active = false
            settingsGuard.restore()
            oKiro.wifi_device_name = ""
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
        }

        function test_figuresClear_data() {
            var rows = []
            var sizes = [
                { tag: "560", size: [560, 350], mobile: false },
                { tag: "672", size: [672, 420], mobile: false },
                { tag: "900", size: [900, 562], mobile: false },
                { tag: "1280", size: [1280, 800], mobile: false },
                { tag: "phone", size: [2340, 1080], mobile: true }
            ]
            for (var i = 0; i < sizes.length; ++i) {
                for (var cells of [4, 6]) {
                    for (var mode of [0, 1]) {
                        var row = Object.assign({}, sizes[i])
                        row.tag = sizes[i].tag + ", mode " + (mode + 1) + ", " + cells + " cells"
                        row.cells = cells
                        row.mode = mode
                        rows.push(row)
                    }
                }
            }
            return rows
        }

        // A text's painted box in the switcher: its laid-out text, down to
        // its baseline (figures and capitals stand on it).
        function paintedBox(label, stack) {
            var left = label.x + (label.width - label.contentWidth) / 2
            var topLeft = label.parent.mapToItem(stack, left, label.y)
            var bottomRight = label.parent.mapToItem(stack, left + label.contentWidth, label.y + label.baselineOffset)
            return Qt.rect(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y)
        }

        function apart(a, b) {
            return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y
        }

        function test_figuresClear(data) {
            oKiro.setUp(data.size[0], data.size[1], data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            oKiro.wifi_device_name = "oKiro_7"
            oKiroKernel.saveNewSkinSettings(OkiroEnums.Mode_0_CellsCount + data.mode, data.cells)
            oKiro.mainScreenLoader.active = true
            var stack = findChild(oKiro.mainScreenLoader, "dashRimuSkinStack")
            verify(stack !== null)
            if (oKiroKernel.curSkinMode !== data.mode)
                oKiroKernel.changeSkinMode()
            tryVerify(function () { return stack.currMode === data.mode && !stack.busy }, 5000)
            var cells = stack.currentItem.sensorsList.slice(0, data.cells)
            oKiro.mainMenuLeft.visible = true
            // The cells move to their places and count their values up: the
            // figures are judged once all has been still for half a second.
            var still = function () {
                return JSON.stringify(cells.map(function (cell) {
                    return [cell.x, cell.scale, cell.opacity, findChild(cell, "valueLabel").text]
                }))
            }
            var seen = still()
            var since = Date.now()
            for (var started = since; Date.now() - since < 500 && Date.now() - started < 10000; ) {
                wait(50)
                if (still() !== seen) {
                    seen = still()
                    since = Date.now()
                }
            }
            var found = problems(stack, cells, data.cells === 6 ? 1 : 2)
            oKiro.saveGrab(this, "dash-preview-" + data.tag.replace(/[ ,]+/g, "-"))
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

        // What of the cells' names and values is covered or cut.
        function problems(stack, cells, discCount) {
            var found = []
            var discs = ["plusButton", "minusButton"].map(function (name) { return findChild(stack, name) })
                                                     .filter(function (button) { return button.visible })
            var labels = ["clientVerLabel", "serialNumLbl", "wifiNameLabel"].map(function (name) {
                return findChild(stack, name)
            }).filter(function (label) { return label.visible })
            if (discs.length !== discCount)
                found.push(discs.length + " count buttons")
            for (var i = 0; i < cells.length; ++i) {
                for (var part of ["nameLabel", "valueLabel"]) {
                    var box = paintedBox(findChild(cells[i], part), stack)
                    var where = "cell " + (i + 1) + " " + part + " " + JSON.stringify(box)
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
            return found
        }
    }
}
