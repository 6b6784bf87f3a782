import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The fixed pictures of the main and round previews: the DCCD lock bar, the
// trip meter row and the map badge.
HarnessWindow {
    id: oKiro

    // The mode the switcher shows, read by name as under the real switcher.
    QtObject {
        id: dashRimuSkinStack
        property int currMode: 0
    }

    Component {
        id: indicatorsLayout
        Rectangle {
            color: "black"
            width: 1280
            height: width / 1.6
            property real scaleX: width / 1280
            property int belowClicks: 0

            MouseArea {
                anchors.fill: parent
                onClicked: parent.belowClicks++
            }
            DCCD {
                objectName: "dccd"
                x: 1100 * scaleX
                y: 250 * scaleX
                width: 85 * scaleX
            }
            TripsItem {
                objectName: "trips"
                x: 784 * scaleX
                y: 300 * scaleX
                width: 442 * scaleX
                height: 38 * scaleX
                showBoth: true
            }
            EcuMap {
                objectName: "ecuMap"
                x: 30 * scaleX
                y: 500 * scaleX
                scale: scaleX
            }
        }
    }

    TestCase {
        name: "SkinIndicators"
        when: windowShown

        function cleanup() {
            dashRimuSkinStack.currMode = 0
            DevSettings.dash.commonSettings.isRu = 1
            oKiro.openerCalls = []
        }

        function makeLayout(width) {
            var layout = createTemporaryObject(indicatorsLayout, oKiro)
            layout.width = width || 1280
            return layout
        }

        function shownLevels(dccd) {
            var shown = []
            for (var k = 0; k <= 6; ++k) {
                var image = findChild(dccd, "dccdLevel" + k)
                if (image !== null && image.visible)
                    shown.push(k)
            }
            return shown
        }

        function test_dccdFollowsTheShownMode_data() {
            return [
                { tag: "main", mode: 0, width: 85, ratio: 0.47258, image: "DCCD_V0_MODE0_6.svg" },
                { tag: "round", mode: 1, width: 105, ratio: 0.42119, image: "DCCD_V0_MODE1_6.svg" },
                { tag: "table", mode: 2 },
                { tag: "peaks", mode: 3 },
                { tag: "acceleration", mode: 4 }
            ]
        }
        function test_dccdFollowsTheShownMode(data) {
            dashRimuSkinStack.currMode = data.mode
            var layout = makeLayout(640)
            var s = layout.scaleX
            var dccd = findChild(layout, "dccd")
            if (data.image === undefined) {
                compare(dccd.visible, false)
                for (var k = 0; k <= 6; ++k)
                    compare(findChild(dccd, "dccdLevel" + k), null)
                return
            }
            dccd.width = data.width * s
            verify(dccd.visible)
            compare(shownLevels(dccd), [6])
            var image = findChild(dccd, "dccdLevel6")
            var caption = findChild(dccd, "dccdLabel")
            var auto = findChild(dccd, "dccdAutoLabel")
            compare(String(image.source), "qrc:/OKIRO/images/skins/dash_rimu/DCCD/" + data.image)
            tryCompare(image, "status", Image.Ready)
            compare(image.width, data.width * s)
            fuzzyCompare(image.height, data.width * s / data.ratio, 1e-9)
            compare(caption.text, "DCCD")
            verify(Qt.colorEqual(auto.color, "#3C3B40"))
            if (data.mode === 0) {
                fuzzyCompare(dccd.height, image.height + 1.10 * caption.contentHeight, 1e-9)
                compare(image.y + image.height, dccd.height)
                compare(image.rotation, 0)
                compare(caption.x, -23 * s)
                compare(caption.y, 0)
                compare(auto.x, 0)
                compare(auto.y + auto.height, dccd.height)
            } else {
                fuzzyCompare(dccd.height, image.height + 1.35 * caption.contentHeight, 1e-9)
                compare(image.y, 0)
                compare(image.rotation, 2)
                compare(caption.x, 0)
                compare(caption.y + caption.contentHeight, dccd.height)
                compare(auto.x + auto.width / 2, dccd.width / 2)
                compare(auto.y, dccd.height - 2 * auto.contentHeight)
            }
        }

        function test_dccdLevelSetAndAutoMark() {
            var dccd = findChild(makeLayout(), "dccd")
            dccd.curPossition = 3
            compare(shownLevels(dccd), [3])
            dccd.colorVersion = 2
            dccd.curPossition = 4
            compare(String(findChild(dccd, "dccdLevel4").source),
                    "qrc:/OKIRO/images/skins/dash_rimu/DCCD/DCCD_V2_MODE0_4.svg")
            dccd.curPossition = 0
            compare(shownLevels(dccd), [0])
            dccd.isAutoMode = true
            verify(Qt.colorEqual(findChild(dccd, "dccdAutoLabel").color, "#FFEE01"))
        }

        // A click anywhere on the row, its empty left part too, opens the trip
        // settings; the badge takes no click, which reaches what lies below.
        function test_tripRowOpensTripSettingsAndBadgeNothing() {
            var layout = makeLayout()
            var trips = findChild(layout, "trips")
            mouseClick(trips, 3, trips.height / 2)
            compare(oKiro.openerCalls.length, 1)
            compare(oKiro.openerCalls[0].name, "showTripConfigDialog")
            mouseClick(trips, trips.width - 3, trips.height / 2)
            compare(oKiro.openerCalls.length, 2)
            var badge = findChild(layout, "ecuMap")
            mouseClick(badge)
            compare(oKiro.openerCalls.length, 2)
            compare(layout.belowClicks, 1)
        }

        function test_tripRow_data() {
            return [
                { tag: "both meters, Russian", both: true, isRu: 1, caption: "одометр ",
                  shown: ["bTrip", "bTripLetter", "tripSeparator", "aTripDigits", "aTrip", "tripLabel"] },
                { tag: "both meters, English", both: true, isRu: 0, caption: "trip",
                  shown: ["bTrip", "bTripLetter", "tripSeparator", "aTripDigits", "aTrip", "tripLabel"] },
                { tag: "one meter", both: false, isRu: 1, caption: "одометр ", shown: ["aTripDigits", "tripLabel"] }
            ]
        }
        function test_tripRow(data) {
            var layout = makeLayout(640)
            var trips = findChild(layout, "trips")
            trips.showBoth = data.both
            DevSettings.dash.commonSettings.isRu = data.isRu
            // The row lays out its labels when it is next drawn.
            waitForRendering(trips)
            compare(trips.fontSize, 15)
            var caption = findChild(trips, "tripLabel")
            compare(caption.text, data.caption)
            compare(caption.font.pixelSize, 12)
            var names = ["bTrip", "bTripLetter", "tripSeparator", "aTripDigits", "aTrip", "tripLabel"]
            var visible = names.filter(function (name) { return findChild(trips, name).visible })
            compare(visible, data.shown)
            // Right to left from the right edge, 7 x scale apart.
            var right = trips.width
            for (var i = 0; i < visible.length; ++i) {
                var label = findChild(trips, visible[i])
                fuzzyCompare(label.x + label.width, right, 1e-9)
                right = label.x - 7 * layout.scaleX
            }
        }

        // Scaled with the layout about its top left corner, the badge
        // stays at its design place and size, clear of the low row's names.
        function test_badgeStaysAtItsDesignPlace() {
            var layout = makeLayout(640)
            var badge = findChild(layout, "ecuMap")
            var corner = badge.mapToItem(layout, 0, 0)
            var end = badge.mapToItem(layout, badge.width, badge.height)
            var s = layout.scaleX
            fuzzyCompare(corner.x, 30 * s, 1e-9)
            fuzzyCompare(corner.y, 500 * s, 1e-9)
            fuzzyCompare(end.x - corner.x, 77 * s, 1e-9)
            compare(findChild(badge, "ecuMapNumber").text, "1")
            var caption = findChild(badge, "ecuMapCaption")
            compare(caption.text, "Карта")
            DevSettings.dash.commonSettings.isRu = 0
            compare(caption.text, "Map")
        }
    }
}
