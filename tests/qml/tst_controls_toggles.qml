import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The switch check box and the radio button: geometry, looks by state, and
// the order in which a page's handlers hear of a change.
HarnessWindow {
    id: oKiro

    Component {
        id: switchComponent
        CheckBoxRimu {
            property var log: []
            onCheckStateChanged: log.push("checkState " + checked)
            onCheckedChanged: log.push("checked " + checked)
            onToggled: log.push("toggled " + checked)
            onClicked: log.push("clicked " + checked)
        }
    }

    Component {
        id: radioGroupComponent
        Column {
            property var log: []
            property alias first: first
            property alias second: second
            property alias third: third
            width: 300
            MyRadioButton { id: first; width: parent.width; text: "DEC"; onCheckedChanged: parent.log.push("first " + checked) }
            MyRadioButton { id: second; width: parent.width; text: "HEX"; checked: true; onCheckedChanged: parent.log.push("second " + checked) }
            MyRadioButton { id: third; width: parent.width; text: "Сбросить"; onCheckedChanged: parent.log.push("third " + checked) }
        }
    }

    Component { id: radioComponent; MyRadioButton {} }

    TestCase {
        name: "Toggles"
        when: windowShown

        function init() {
            oKiro.setUp(1280, 800, false)
        }

        function test_switchGeometry_data() {
            return [
                { tag: "design width", window: 1280, h: 45, w: 315, pixel: 18 },
                { tag: "900 wide", window: 900, h: 31, w: 217, pixel: 12 }
            ]
        }
        function test_switchGeometry(data) {
            oKiro.setUp(data.window, 600, false)
            var box = createTemporaryObject(switchComponent, oKiro, { text: "Включено", enabled: true })
            var h = data.h
            compare(box.height, h)
            compare(box.width, data.w)
            var track = findChild(box, "track")
            compare(track.x, h / 20)
            compare(track.width, 2 * h)
            compare(track.height, h)
            compare(track.radius, h)
            var knob = findChild(box, "knob")
            var indicator = findChild(box, "indicator")
            compare([indicator.x, indicator.y, indicator.width, indicator.height], [0, -0.5, h, h])
            fuzzyCompare(knob.width, 0.86 * h, 1e-9)
            fuzzyCompare(knob.x, 0.15 * 0.86 * h, 1e-9)
            box.checked = true
            tryVerify(function () { return Math.abs(knob.x - 1.22 * 0.86 * h) < 1e-9 }, 5000)
            var caption = findChild(box, "caption")
            compare(caption.x, 2.55 * h)
            compare(caption.width, data.w - 2.5 * h)
            compare(caption.font.pixelSize, data.pixel)
            compare(caption.font.family, oKiro.cFontLoaderMediumItalic.name)
            compare(caption.font.capitalization, Font.AllUppercase)
        }

        function test_switchClickOrder() {
            var box = createTemporaryObject(switchComponent, oKiro, { enabled: true })
            mouseClick(box)
            compare(box.log, ["checkState true", "checked true", "toggled true", "clicked true"])
            box.log = []
            mouseClick(box)
            compare(box.log, ["checkState false", "checked false", "toggled false", "clicked false"])
        }

        function test_switchAssignment() {
            var box = createTemporaryObject(switchComponent, oKiro)
            var settingsWord = 0x0C
            box.checked = settingsWord & 0x04
            compare(box.checked, true)
            compare(box.log, ["checkState true", "checked true"])
            box.log = []
            box.checked = settingsWord & 0x08
            box.checked = true
            compare(box.log, [])
            box.checked = settingsWord & 0x01
            compare(box.checked, false)
            compare(box.log, ["checkState false", "checked false"])
        }

        function test_switchIgnoresWhatIsNoClick() {
            var box = createTemporaryObject(switchComponent, oKiro, { enabled: false })
            mouseClick(box)
            compare(box.checked, false)
            compare(box.log, [])

            box.enabled = true
            mousePress(box, 10, 10)
            mouseMove(box, box.width + 50, box.height + 50)
            mouseRelease(box, box.width + 50, box.height + 50)
            compare(box.checked, false)
            compare(box.log, [])
        }

        function test_switchLooks_data() {
            return [
                { tag: "enabled off", enabled: true, checked: false, track: "white", trackBorder: "gray",
                  knob: "white", knobBorder: "gray", caption: "gray", opacity: 1 },
                { tag: "enabled on", enabled: true, checked: true, track: "#66aa42", trackBorder: "#66aa42",
                  knob: "white", knobBorder: "white", caption: "black", opacity: 1 },
                { tag: "disabled off", enabled: false, checked: false, track: "transparent", trackBorder: "gray",
                  knob: "transparent", knobBorder: "gray", caption: "gray", opacity: 0.5 },
                { tag: "disabled on", enabled: false, checked: true, track: "transparent", trackBorder: "gray",
                  knob: "transparent", knobBorder: "gray", caption: "black", opacity: 0.5 }
            ]
        }
        function test_switchLooks(data) {
            var box = createTemporaryObject(switchComponent, oKiro, { text: "x", enabled: data.enabled,
                                                                     checked: data.checked })
            var track = findChild(box, "track")
            var knob = findChild(box, "knob")
            compare(track.color, Qt.color(data.track))
            compare(track.border.color, Qt.color(data.trackBorder))
            compare(knob.color, Qt.color(data.knob))
            compare(knob.border.color, Qt.color(data.knobBorder))
            compare(findChild(box, "caption").color, Qt.color(data.caption))
            compare(box.opacity, data.opacity)
        }

        // A page loads the switch while disabled and enables it: the fills and
        // the opacity fade, the borders change at once.
        function test_switchFadesIntoEnabledLook() {
            var box = createTemporaryObject(switchComponent, oKiro, { text: "x", enabled: false })
            box.checked = true
            var track = findChild(box, "track")
            var knob = findChild(box, "knob")
            box.enabled = true
            compare(track.border.color, Qt.color("#66aa42"))
            compare(knob.border.color, Qt.color("white"))
            compare(track.color, Qt.color("transparent"))
            compare(box.opacity, 0.5)
            tryCompare(track, "color", Qt.color("#66aa42"), 5000)
            tryCompare(knob, "color", Qt.color("white"), 5000)
            tryCompare(box, "opacity", 1, 5000)
            compare(box.log, ["checkState true", "checked true"])
        }

        function test_radioSiblingOrder() {
            var group = createTemporaryObject(radioGroupComponent, oKiro)
            group.log = []
            group.third.checked = true
            compare(group.log, ["second false", "third true"])

            group.log = []
            mouseClick(group.first)
            compare(group.log, ["third false", "first true"])
        }

        function test_radioClickOnCheckedAndUncheck() {
            var group = createTemporaryObject(radioGroupComponent, oKiro)
            group.log = []
            mouseClick(group.second)
            verify(group.second.checked)
            compare(group.log, [])

            group.second.checked = false
            compare(group.log, ["second false"])
            verify(!group.first.checked && !group.second.checked && !group.third.checked)
        }

        function test_radioLook() {
            oKiro.setUp(900, 600, false)
            var group = createTemporaryObject(radioGroupComponent, oKiro)
            var button = group.second
            var circle = findChild(button, "circle")
            var c = 40 * oKiro.scaleX
            compare(circle.width, c)
            compare(circle.x, button.leftPadding)
            compare(circle.y, button.height / 2 - c / 2)
            compare(circle.border.color, Qt.color("#777"))
            verify(findChild(button, "dot").visible)
            verify(!findChild(group.first, "dot").visible)
            var caption = button.contentItem
            compare(caption.leftPadding, c + button.spacing)
            compare(caption.font.family, oKiro.cFontLoaderMediumItalic.name)
            compare(caption.opacity, 1)

            mousePress(button)
            compare(circle.border.color, Qt.color("#999"))
            compare(caption.color, Qt.color("#333"))
            mouseRelease(button)

            button.enabled = false
            compare(caption.opacity, 0.3)
            compare(circle.border.color, Qt.color("#777"))
            verify(findChild(button, "dot").visible)
        }

        function test_radioCaptionSize_data() {
            return [
                { tag: "fifty characters at 900", window: 900, width: 650, length: 50, expected: 13 },
                { tag: "fifty characters at 1280", window: 1280, width: 650, length: 50, expected: 19 },
                { tag: "three characters", window: 1280, width: 160, length: 3, expected: 80 }
            ]
        }
        function test_radioCaptionSize(data) {
            oKiro.setUp(data.window, 600, false)
            var button = createTemporaryObject(radioComponent, oKiro, {
                width: data.width * oKiro.scaleX, text: "Ж".repeat(data.length) })
            compare(button.font.pixelSize, data.expected)
        }

        // No page leaves a caption empty, but such a button must not take
        // an endless size.
        function test_radioWithoutCaption() {
            var button = createTemporaryObject(radioComponent, oKiro, { width: 200 })
            compare(button.font.pixelSize, AppStyle.basicFontSize)
            verify(isFinite(button.implicitHeight) && button.implicitHeight > 0)
        }
    }
}
