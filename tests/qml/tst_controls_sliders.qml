import QtQuick 2.15
import QtTest 1.2
import "qrc:/OKIRO/qml/myComponents"

// The two sliders with step buttons: steps past a bound, the value text,
// the fade of a slider shown again, and the write-back into `value`.
HarnessWindow {
    id: oKiro

    Component {
        id: sliderComponent
        MySlider {
            property var seen: []
            onValueChanged: seen.push(value)
        }
    }

    Component {
        id: titledComponent
        MySliderWithButtons {
            width: 400
            height: 160
        }
    }

    // A page that binds the value of the titled slider.
    Component {
        id: bindingPage
        Item {
            property real source: 40
            property alias slider: slider
            MySliderWithButtons {
                id: slider
                width: 400
                height: 80
                from: 0
                to: 100
                stepSize: 5
                value: source
            }
        }
    }

    TestCase {
        name: "Sliders"
        when: windowShown

        function init() {
            oKiro.setUp(1280, 800, false)
        }

        // Properties are assigned in order after creation, as a page does
        // when it loads a control.
        function createSlider(properties) {
            var slider = createTemporaryObject(sliderComponent, oKiro, { x: 100, y: 100 })
            for (var name in properties)
                slider[name] = properties[name]
            slider.seen = []
            return slider
        }

        function test_steps_data() {
            return [
                { tag: "minus past the minimum", start: 150, button: "minBtn", seen: [50, 100] },
                { tag: "plus", start: 150, button: "plBtn", seen: [250] },
                { tag: "plus past the maximum", start: 11950, button: "plBtn", seen: [12050, 12000] },
                { tag: "minus at the minimum", start: 100, button: "minBtn", seen: [] },
                { tag: "plus at the maximum", start: 12000, button: "plBtn", seen: [] }
            ]
        }
        function test_steps(data) {
            var slider = createSlider({ minimumValue: 100, maximumValue: 12000, stepSize: 100,
                                        value: data.start })
            compare(slider.value, data.start)
            slider.seen = []
            mouseClick(findChild(slider, data.button))
            compare(slider.seen, data.seen)
        }

        function test_disabledSliderTakesNoClicks() {
            var slider = createSlider({ minimumValue: 100, maximumValue: 12000, stepSize: 100, value: 500,
                                        enabled: false })
            mouseClick(findChild(slider, "plBtn"))
            mouseClick(findChild(slider, "minBtn"))
            compare(slider.value, 500)
            // Values set from outside still arrive.
            slider.value = 700
            compare(slider.seen, [700])
        }

        function test_boundsPullTheValue() {
            var slider = createSlider({ minimumValue: 100, maximumValue: 12000, stepSize: 100, value: 500 })
            slider.minimumValue = 600
            compare(slider.value, 600)
            // A value set beyond the bound the track stands at comes back.
            slider.seen = []
            slider.value = 500
            compare(slider.seen, [500, 600])
            compare(findChild(slider, "valueLabel").text, "600")
            slider.minimumValue = 100
            slider.maximumValue = 550
            compare(slider.value, 550)
            slider.seen = []
            slider.maximumValue = 9000
            slider.minimumValue = 0
            compare(slider.seen, [])
        }

        function test_valueText_data() {
            return [
                { tag: "tenth of a second", pseudo: true, value: 100, units: " с", text: "0.10 с" },
                { tag: "second", pseudo: true, value: 1000, units: " с", text: "1.00 с" },
                { tag: "twelve seconds", pseudo: true, value: 12000, units: " с", text: "12.00 с" },
                { tag: "whole number", pseudo: false, value: 25, units: "", text: "25" }
            ]
        }
        function test_valueText(data) {
            var slider = createSlider({ minimumValue: 0, maximumValue: 20000, stepSize: 100,
                                        pseudoFloat: data.pseudo, units: data.units, value: data.value })
            var label = findChild(slider, "valueLabel")
            compare(label.text, data.text)
            compare(label.font.capitalization, Font.AllUppercase)
        }

        function test_dragMovesInWholeSteps() {
            var slider = createSlider({ minimumValue: 10, maximumValue: 100, stepSize: 10, value: 10 })
            var track = findChild(slider, "controlSlider")
            var handle = findChild(slider, "handleItem")
            var y = handle.y + handle.height / 2
            var x = handle.x + handle.width / 2
            mousePress(track, x, y)
            for (var step = 1; step <= 12; ++step)
                mouseMove(track, x + step * track.availableWidth / 24, y)
            mouseRelease(track, x + 12 * track.availableWidth / 24, y)
            verify(slider.seen.length > 2)
            for (var i = 0; i < slider.seen.length; ++i) {
                compare(slider.seen[i] % 10, 0)
                if (i > 0)
                    verify(slider.seen[i] !== slider.seen[i - 1])
            }
        }

        function test_geometry() {
            oKiro.setUp(900, 600, false)
            var slider = createSlider({ text: "Ток" })
            var w = 200 * oKiro.scaleX
            compare(slider.width, w)
            compare(slider.height, w / 2.5)
            var s = slider.height / 2
            var title = findChild(slider, "topLabel")
            var minus = findChild(slider, "minBtn")
            var plus = findChild(slider, "plBtn")
            var track = findChild(slider, "controlSlider")
            compare([minus.width, minus.height, plus.width, plus.height], [s, s, s, s])
            compare(minus.x, -s / 6)
            compare(plus.x + plus.width, w + s / 6)
            compare(track.width, w - 2 * s)
            compare(track.x, s)
            var top = title.height + s / 4
            compare([minus.y, track.y, plus.y], [top, top, top])
            compare(title.font.pixelSize, Math.floor(22 * oKiro.scaleX))

            // A title of two lines moves the row down; the slider keeps its height.
            slider.text = "Ток\nвыхода"
            verify(minus.y > top + title.font.pixelSize)
            compare(slider.height, w / 2.5)
        }

        // Shown again, the title, buttons and track fade in; the handle and its
        // label appear at once.
        function test_fadeWhenShownAgain() {
            var slider = createSlider({ text: "Ток", value: 50 })
            var faded = ["topLabel", "minBtn", "plBtn", "trackBackground"].map(function (name) {
                return findChild(slider, name)
            })
            slider.visible = false
            faded.forEach(function (part) { tryCompare(part, "opacity", 0, 5000) })
            slider.visible = true
            compare(findChild(slider, "handleItem").opacity, 1)
            compare(findChild(slider, "valueLabel").opacity, 1)
            faded.forEach(function (part) { verify(part.opacity < 1, part.objectName) })
            faded.forEach(function (part) { tryCompare(part, "opacity", 1, 5000) })
        }

        function test_titledValueText_data() {
            return [
                { tag: "half up", isFloat: false, value: 2.5, text: "3" },
                { tag: "negative half", isFloat: false, value: -2.5, text: "-2" },
                { tag: "no minus zero", isFloat: false, value: -0.4, text: "0" },
                { tag: "two decimals", isFloat: true, value: 7, text: "7.00" },
                { tag: "negative decimals", isFloat: true, value: -0.5, text: "-0.50" }
            ]
        }
        function test_titledValueText(data) {
            var slider = createTemporaryObject(titledComponent, oKiro)
            slider.isFloat = data.isFloat
            slider.updateText(data.value)
            compare(slider.valueText, data.text)
            // Units follow at once, with nothing in between.
            slider.units = "%"
            compare(slider.valueText.slice(-1), "%")
        }

        function test_titledWriteBackReplacesBinding() {
            var page = createTemporaryObject(bindingPage, oKiro)
            var slider = page.slider
            compare(slider.value, 40)
            compare(slider.valueText, "40")
            page.source = 60
            compare(slider.value, 40)
            slider.value = 70
            compare(slider.valueText, "70")
        }

        function test_titledButtons() {
            var page = createTemporaryObject(bindingPage, oKiro)
            var slider = page.slider
            mouseClick(findChild(slider, "plBtn1"))
            compare(slider.value, 45)
            mouseClick(findChild(slider, "minusBtn"))
            mouseClick(findChild(slider, "minusBtn"))
            compare(slider.value, 35)
            slider.value = 100
            mouseClick(findChild(slider, "plBtn1"))
            compare(slider.value, 100)
            // Outside the range, the slider's value inside it is written back.
            slider.value = 50
            slider.value = 130
            compare(slider.value, 100)
        }

        function test_titledDefaultStep() {
            var slider = createTemporaryObject(titledComponent, oKiro)
            slider.to = 1
            mouseClick(findChild(slider, "plBtn1"))
            fuzzyCompare(slider.value, 0.1, 1e-9)
        }

        function test_titledRowPlace_data() {
            return [
                { tag: "no title", title: "", below: false },
                { tag: "blank title", title: " ", below: true }
            ]
        }
        function test_titledRowPlace(data) {
            var slider = createTemporaryObject(titledComponent, oKiro)
            slider.title = data.title
            var title = findChild(slider, "sliderTitle")
            var track = findChild(slider, "sliderCenter")
            var top = (data.below ? title.height : 0) + 160 / 8
            compare(track.y, top)
            compare(findChild(slider, "minusBtn").y, top)
            compare(findChild(slider, "plBtn1").y, top)
            compare(track.height, 80)
            compare(title.x, 40)
        }
    }

    // The brightness slider inside a parent of its own width.
    Component {
        id: lightHolder
        Item {
            width: 1000
            height: 200
            property alias slider: lightSlider
            SliderLightPWM { id: lightSlider }
        }
    }

    TestCase {
        name: "SliderLightPWM"
        when: windowShown

        function test_sizedByItsParent() {
            var holder = createTemporaryObject(lightHolder, oKiro)
            var slider = holder.slider
            compare([slider.from, slider.to, slider.stepSize], [0, 100, 10])
            compare([slider.width, slider.height], [700, 100])
            var track = findChild(slider, "sliderTrack")
            compare([track.width, track.height], [700, 100])
            compare(track.radius, 50)
            compare(track.color, Qt.color("#333"))
            var handle = findChild(slider, "sliderHandle")
            compare([handle.width, handle.height], [80, 80])
            compare(handle.radius, 40)
            compare(handle.border.color, Qt.color("#bdbebf"))
            compare(handle.border.width, 1)
            compare(handle.y + handle.height / 2, slider.topPadding + slider.availableHeight / 2)
            // The page's own width keeps the proportions.
            slider.width = 420
            compare(slider.height, 60)
            compare(handle.width, 48)
        }

        // The handle travels inside the inner margins, a shade darker while
        // pressed; a wider range keeps the look.
        function test_handle() {
            var holder = createTemporaryObject(lightHolder, oKiro)
            var slider = holder.slider
            var handle = findChild(slider, "sliderHandle")
            compare(handle.x, slider.leftPadding)
            compare(handle.color, Qt.color("#f6f6f6"))
            mousePress(handle)
            compare(handle.color, Qt.color("#f0f0f0"))
            mouseRelease(handle)
            compare(handle.color, Qt.color("#f6f6f6"))
            slider.value = 100
            compare(handle.x, slider.leftPadding + slider.availableWidth - handle.width)
            slider.to = 255
            compare(slider.value, 100)
            compare(handle.x, slider.leftPadding + (100 / 255) * (slider.availableWidth - handle.width))
            compare([handle.width, slider.height], [80, 100])
        }

        // Keys and clicks move the value by whole steps of ten.
        function test_steps() {
            var holder = createTemporaryObject(lightHolder, oKiro)
            var slider = holder.slider
            slider.value = 40
            slider.forceActiveFocus()
            keyClick(Qt.Key_Right)
            compare(slider.value, 50)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            compare(slider.value, 30)
        }
    }
}
