import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The header strip of the dash preview: its lamps, the round-mode column,
// and its cog, whose place goes to the cog of the window's mask.
HarnessWindow {
    id: oKiro

    // The mode the switcher shows, read by name as under the real switcher.
    QtObject {
        id: dashRimuSkinStack
        property int currMode: 0
    }

    // A layout that fills the skin area, with the header at its top.
    Component {
        id: skinLayout
        Rectangle {
            color: "black"
            width: 1280
            height: width / 1.6
            DashRimuCommonHeader { objectName: "header" }
        }
    }

    // A layout drawn in design units and scaled as a whole about its
    // top-left corner, with a lower header.
    Component {
        id: scaledLayout
        Rectangle {
            color: "black"
            width: 1280
            height: 800
            transformOrigin: Item.TopLeft
            scale: 0.5
            DashRimuCommonHeader {
                objectName: "header"
                width: 1280
                height: 80
            }
        }
    }

    TestCase {
        name: "SkinHeader"
        when: windowShown

        function cleanup() {
            dashRimuSkinStack.currMode = 0
            oKiro.disabledModeMask.isThisModeActive = true
            oKiro.openerCalls = []
        }

        // The header hands its cog's place over once, when it is created: the
        // layout gets its width at creation.
        function makeHeader(component, width) {
            var layout = createTemporaryObject(component, oKiro, width !== undefined ? { width: width } : {})
            compare(layout.width, width !== undefined ? width : 1280)
            var header = findChild(layout, "header")
            // The rows place their lamps when they are next drawn.
            waitForRendering(layout)
            return header
        }

        function place(header, name) {
            var item = findChild(header, name)
            verify(item !== null, name)
            return item.mapToItem(header, 0, 0)
        }

        function test_lampPlaces_data() {
            return [
                { tag: "design width", width: 1280 },
                { tag: "half width", width: 640 }
            ]
        }
        function test_lampPlaces(data) {
            var header = makeHeader(skinLayout, data.width)
            var s = data.width / 1280
            compare(header.width, data.width)
            compare(header.height, 120 * s)
            var expected = { povorotniki_l: 52, abs: 128, awderror: 204, launch: 289, doors: 349, brakes: 419,
                             povorotniki_p: 1172, check: 1040, oilpress: 952, fari_blizhniy: 880, fari_dalniy: 808,
                             nos: 1228 - 56 - 119 - 75 - 2 * 59 - 5 * 13 - findChild(header, "nos").width / s }
            for (var name in expected) {
                var item = findChild(header, name)
                var at = place(header, name)
                // Pictures take whole pixel sizes, so the rows add up the
                // cut fractions.
                fuzzyCompare(at.x, expected[name] * s, 2, name)
                // Every lamp of the rows is centred on the header's middle.
                fuzzyCompare(at.y + item.height / 2, 60 * s, 0.5, name)
                compare(item.opacity, 1, name)
            }
        }

        // In the round mode three lamps leave their slots, which stay empty,
        // for a column at the left edge.
        function test_roundModeMovesThreeLamps() {
            var header = makeHeader(skinLayout, 640)
            var s = 0.5
            dashRimuSkinStack.currMode = 1
            var moved = ["awderror", "launch", "doors"]
            for (var i = 0; i < moved.length; ++i) {
                tryCompare(findChild(header, moved[i]), "opacity", 0, 5000)
                tryCompare(findChild(header, moved[i] + "Round"), "opacity", 1, 5000)
            }
            fuzzyCompare(place(header, "brakes").x, 419 * s, 1)
            var column = { awderrorRound: [52, 115], launchRound: [58, 170], doorsRound: [58, 250] }
            for (var name in column) {
                var at = place(header, name)
                compare(at.x, column[name][0] * s, name)
                compare(at.y, column[name][1] * s, name)
            }
            compare(findChild(header, "launchRound").width, 25)
            dashRimuSkinStack.currMode = 2
            tryCompare(findChild(header, "launchRound"), "opacity", 0, 5000)
            compare(findChild(header, "launch").opacity, 1)
        }

        function test_maskCogTakesTheHeaderCogPlace_data() {
            return [
                { tag: "skin area 1280 wide", component: skinLayout, width: 1280, scale: 1 },
                { tag: "skin area 640 wide", component: skinLayout, width: 640, scale: 1 },
                { tag: "layout scaled 0.5", component: scaledLayout, scale: 0.5 }
            ]
        }
        function test_maskCogTakesTheHeaderCogPlace(data) {
            var maskCog = oKiro.disabledModeMask.settings_button
            maskCog.x = -1
            maskCog.y = -1
            var header = makeHeader(data.component, data.width)
            var cog = findChild(header, "settings_button")
            var logo = findChild(header, "okiroLogo")
            verify(cog.width > 0)
            fuzzyCompare(cog.x + cog.width + cog.height / 2, logo.x, 1e-6)
            fuzzyCompare(cog.y, (header.height - cog.height) / 2, 1e-6)
            fuzzyCompare(maskCog.x, cog.x * data.scale, 1e-6)
            fuzzyCompare(maskCog.y, cog.y * data.scale, 1e-6)
        }

        function test_cogShowsWhileTheMaskDoesNot() {
            var header = makeHeader(skinLayout)
            var cog = findChild(header, "settings_button")
            verify(cog.visible)
            mouseClick(cog)
            compare(oKiro.openerCalls.length, 1)
            compare(oKiro.openerCalls[0].name, "modeMenuShow")
            oKiro.disabledModeMask.isThisModeActive = false
            verify(oKiro.disabledModeMask.visible)
            compare(cog.visible, false)
        }

        function test_cogReleasedOutsideOpensNothing() {
            var header = makeHeader(skinLayout)
            var cog = findChild(header, "settings_button")
            mousePress(cog)
            tryCompare(cog, "opacity", 0.5, 5000)
            mouseMove(header, 10, 10)
            mouseRelease(header, 10, 10)
            tryCompare(cog, "opacity", 1, 5000)
            compare(oKiro.openerCalls.length, 0)
        }
    }
}
