import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The log files dialog gives the focus back where the user was once its
// lists are refilled: after a download, to the dash file's tile that was
// used (not to the tile nearest to the closed prompt's field); after a log
// was deleted from its laps page, to the tile now in the deleted one's
// place. By Return, by Space and by the mouse, at the three window sizes.
HarnessWindow {
    id: oKiro

    LapsDialogCase {
        id: testCase
        name: "LogsDialogFocus"
        window: oKiro

        readonly property var sizes: [{ tag: "900x562", width: 900, height: 562 },
                                      { tag: "672x420", width: 672, height: 420 },
                                      { tag: "560x350", width: 560, height: 350 }]
        readonly property var ways: [{ tag: "Return", key: Qt.Key_Return },
                                     { tag: "Space", key: Qt.Key_Space },
                                     { tag: "mouse", key: 0 }]

        // Every way at every size, on the tiles `tiles` in turn (`first`:
        // the index of the row's first file).
        function rows(tiles, first) {
            var rows = []
            sizes.forEach(function (size, s) {
                ways.forEach(function (way, w) {
                    var tile = tiles[(s + w) % tiles.length]
                    rows.push({ tag: way.tag + ", file " + (tile - first + 1) + ", " + size.tag, width: size.width,
                                height: size.height, key: way.key, tile: tile })
                })
            })
            return rows
        }

        function cleanup() {
            window.opensLapsPages = false
            window.lapsPage = null
            cleanUpLaps()
        }

        function setSize(data) {
            window.setUp(data.width, data.height, false)
            tryVerify(function () { return window.sizeApplied })
        }

        function tileButton(listName, index) {
            return findChild(tileOf(listName, index), listName === "remoteListView" ? "remoteTileButton"
                                                                                   : "localTileButton")
        }

        // Presses `button` by `key` once Tab has reached it, or clicks it.
        function use(button, key) {
            if (key === 0) {
                mouseClick(button)
                return
            }
            verify(window.tabTo(testCase, button), "Tab reaches " + button.objectName)
            keyClick(key)
        }

        // Where the focus is now, for a message.
        function focusName() {
            var focus = window.Window.activeFocusItem
            return focus ? focus.objectName + " " + focus : "nothing"
        }

        // The focus is back on `tile()` (looked for anew: a list refilled
        // makes its tiles anew), marked after the keys.
        function checkBackOn(tile, key) {
            tryVerify(function () { return tile().activeFocus }, 5000, "the tile has the focus, not " + focusName())
            if (key !== 0)
                tryVerify(function () { return window.marks(tile()) }, 5000, "the tile is marked")
        }

        // ---- a download ----

        function test_downloadGivesTheTileBack_data() {
            return rows([0, 1], 0)
        }
        function test_downloadGivesTheTileBack(data) {
            setSize(data)
            var entry = listEntry(40, 1709647320, 1709649600)
            openOnDash(entry.concat(entry, entry))
            device.setLogFile(harness.packContainer(noise(600, 3)), 300)
            var name = "tile " + data.tile
            use(tileButton("remoteListView", data.tile), data.key)
            tryVerify(function () { return part("nameTextField").activeFocus })
            verify(harness.typeText(name))
            // Return in the field, Space on Save, or a click on Save.
            if (data.key === Qt.Key_Return)
                keyClick(Qt.Key_Return)
            else
                use(part("saveLogButton"), data.key)
            tryVerify(function () { return localFile(name + ".olog") !== null }, 15000)
            tryCompare(dialog, "isLoading", false, 5000)
            compare(received(OkiroEnums.GetLogFile, data.tile), 1)
            var tile = function () { return tileButton("remoteListView", data.tile) }
            checkBackOn(tile, data.key)
            // The next Return opens the prompt of the log that was used.
            keyClick(Qt.Key_Return)
            tryCompare(part("saveLogDialog"), "visible", true)
            compare(part("saveLogDialog").fileIdd, data.tile)
        }

        // ---- a log deleted from its laps page ----

        function test_deleteGivesTheTileInItsPlace_data() {
            // The first, the middle, the last of three logs (the import
            // tile comes first).
            return rows([1, 2, 3], 1)
        }
        function test_deleteGivesTheTileInItsPlace(data) {
            setSize(data)
            var names = ["a.olog", "b.olog", "c.olog"]
            names.forEach(function (name) { storeLog(name, { seconds: 60, rate: 5 }) })
            open()
            tryCompare(part("localListView"), "count", 4)
            var deleted = findChild(tileOf("localListView", data.tile), "fileName").text
            // The tile opens the page through the window, as in the program.
            window.opensLapsPages = true
            use(tileButton("localListView", data.tile), data.key)
            compare(window.callsOf("showLapsLogDialog").length, 1)
            var page = window.lapsPage
            verify(page !== null)
            noteLapsPage(page)
            waitAnalysed(page)
            use(lapsPart(page, "deleteBtn"), data.key)
            var question = popup()
            use(findChild(question.background, "okBtn") || findChild(question.contentItem, "okBtn"), data.key)
            tryVerify(function () { return localFile(deleted) === null }, 5000)
            tryVerify(function () { return lapsPages[0].gone }, 5000)
            tryCompare(part("localListView"), "count", 3)
            // The tile in its place, or, for the last one, the one before.
            var place = Math.min(data.tile, 2)
            checkBackOn(function () { return tileButton("localListView", place) }, data.key)
            // The next Return opens that log's laps.
            window.opensLapsPages = false
            var shown = findChild(tileOf("localListView", place), "fileName").text
            keyClick(Qt.Key_Return)
            var calls = window.callsOf("showLapsLogDialog")
            compare(calls.length, 2)
            compare(calls[1][0], localFile(shown).path)
        }
    }
}
