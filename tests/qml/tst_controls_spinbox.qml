import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The spin box: its parts sized from its height, the range rules, one step
// per click, the repeat of a held button driven tick by tick, the page's own
// button handlers, the typed entry in both modes and its text.
HarnessWindow {
    id: oKiro

    Component {
        id: spinComponent
        MySpinBox {
            property var seen: []
            property int typedCount: 0
            onValueChanged: seen.push(value)
            onNewInputValueAccepted: typedCount = typedCount + 1
        }
    }

    // A page's declarations, the value before its bounds.
    Component {
        id: declaredComponent
        Item {
            property int stored: 7
            property alias bound: bound
            property alias literal: literal
            property alias outside: outside
            MySpinBox { id: literal; value: 7; minimumValue: 0; maximumValue: 255 }
            MySpinBox { id: bound; value: stored; maximumValue: 255; minimumValue: 0 }
            MySpinBox { id: outside; value: 300; minimumValue: 0; maximumValue: 255 }
        }
    }

    // A page that steps a value of its own, to which `value` is bound.
    Component {
        id: customComponent
        Item {
            property int counter: 7
            property int plusClicks: 0
            property int minusClicks: 0
            property alias spin: spin
            MySpinBox {
                id: spin
                customBtnFunctions: true
                minimumValue: 0
                maximumValue: 100
                value: counter
                plusButton.onClicked: plusClicks = plusClicks + 1
                minusButton.onClicked: minusClicks = minusClicks + 1
            }
        }
    }

    TestCase {
        id: testCase
        name: "MySpinBox"
        when: windowShown

        function init() {
            oKiro.openerCalls = []
        }

        function cleanup() {
            var popup = findChild(oKiro, "popup")
            if (popup)
                popup.destroy()
            wait(0)
            oKiro.setUp(1280, 800, false)
            tryVerify(function () { return oKiro.sizeApplied })
        }

        // Properties are set in order after creation, as pages do.
        function createSpin(properties) {
            var spin = createTemporaryObject(spinComponent, oKiro, { x: 100, y: 100 })
            for (var name in properties)
                spin[name] = properties[name]
            spin.seen = []
            return spin
        }

        function part(spin, name) {
            return findChild(spin, name)
        }

        // Holds a button until the press-and-hold; the repeat is then
        // stopped at once so that the test drives its ticks.
        function hold(spin, button) {
            var timer = part(spin, "thisTimer")
            var held = false
            var stop = function () {
                held = true
                timer.stop()
            }
            button.pressAndHold.connect(stop)
            mousePress(button)
            tryVerify(function () { return held }, 5000)
            button.pressAndHold.disconnect(stop)
            return timer
        }

        function test_sizedFromItsHeight() {
            oKiro.setUp(900, 600, false)
            tryCompare(oKiro, "sizeApplied", true)
            var spin = createSpin({})
            compare(spin.height, 35)
            compare(spin.width, 175)
            var box = spin.centerSpinBox
            compare(box.width, 105)
            compare(box.height, 35)
            compare(box.x, 35)
            compare(box.color, Qt.color("white"))
            compare(box.border.color, Qt.color("gray"))
            compare(box.radius, 0)
            compare(part(spin, "valueText").font.pixelSize, 14)
            compare(part(spin, "tapArea").width, 70)
            compare([spin.minusButton.width, spin.minusButton.height], [35, 35])
            compare(spin.minusButton.x, 0.06 * 35)
            compare(spin.plusButton.x + spin.plusButton.width, 175 - 0.06 * 35)
            // A narrower box keeps the parts' sizes and their ends.
            spin.width = 120
            compare(box.width, 105)
            compare(spin.plusButton.x + spin.plusButton.width, 120 - 0.06 * 35)
        }

        function test_stepLandsOnABound_data() {
            return [
                { tag: "plus", start: 1000, button: "plusButton", seen: [1050] },
                { tag: "plus onto the maximum", start: 14980, button: "plusButton", seen: [15000] },
                { tag: "minus onto the minimum", start: 1030, button: "minusButton", seen: [1000] },
                { tag: "off the grid stays off it", start: 1010, button: "plusButton", seen: [1060] },
                { tag: "plus at the maximum", start: 15000, button: "plusButton", seen: [] },
                { tag: "minus at the minimum", start: 1000, button: "minusButton", seen: [] }
            ]
        }
        function test_stepLandsOnABound(data) {
            var spin = createSpin({ value: data.start })
            mouseClick(spin[data.button])
            compare(spin.seen, data.seen)
        }

        // Each change of a bound pulls the value in; a value is not
        // corrected while the maximum is not above the minimum, and a step
        // then jumps to the bound on the button's side.
        function test_range() {
            var spin = createSpin({})
            spin.maximumValue = 500
            compare(spin.value, 500)
            spin.minimumValue = 0
            compare(spin.value, 500)
            spin.value = 900
            compare(spin.value, 500)

            spin.minimumValue = 10
            spin.maximumValue = 3
            compare(spin.value, 3)
            spin.value = 5
            compare(spin.value, 5)
            mouseClick(spin.plusButton)
            compare(spin.value, 3)
            mouseClick(spin.minusButton)
            compare(spin.value, 10)
        }

        // What a page declares holds whatever the order; a declared value
        // outside the declared range is pulled in once complete.
        function test_declaredInAnyOrder() {
            var page = createTemporaryObject(declaredComponent, oKiro)
            compare(page.literal.value, 7)
            compare(page.bound.value, 7)
            compare(page.outside.value, 255)
            page.stored = 9
            compare(page.bound.value, 9)
        }

        // A plus hold: no step at the hold, then one step per tick while the
        // gap shrinks by 20 ms down to 70; none at the release, which sets
        // 250 ms again.
        function test_plusHold() {
            var spin = createSpin({ minimumValue: 0, maximumValue: 1000, value: 100, spinStepSize: 5 })
            var timer = hold(spin, spin.plusButton)
            compare(timer.interval, 250)
            compare(spin.seen, [])
            var gaps = [timer.interval]
            for (var tick = 1; tick <= 10; ++tick) {
                timer.triggered()
                compare(spin.value, 100 + 5 * tick)
                gaps.push(timer.interval)
            }
            compare(gaps, [250, 230, 210, 190, 170, 150, 130, 110, 90, 70, 70])
            timer.start()
            mouseRelease(spin.plusButton)
            compare(spin.value, 150)
            compare(timer.running, false)
            compare(timer.interval, 250)
        }

        // Minus holds carry their gap over: a fresh control starts at 200,
        // a second hold where the first ended, and a click of plus between
        // restores 250.
        function test_minusHoldsCarryTheirGapOver() {
            var spin = createSpin({ minimumValue: 0, maximumValue: 1000, value: 500, spinStepSize: 1 })
            var timer = hold(spin, spin.minusButton)
            compare(timer.interval, 200)
            for (var tick = 0; tick < 3; ++tick)
                timer.triggered()
            compare(timer.interval, 140)
            compare(spin.value, 497)
            mouseRelease(spin.minusButton)
            compare(spin.value, 497)
            compare(timer.interval, 140)

            hold(spin, spin.minusButton)
            compare(timer.interval, 140)
            timer.triggered()
            compare(timer.interval, 120)
            compare(spin.value, 496)
            mouseRelease(spin.minusButton)

            mouseClick(spin.plusButton)
            compare(spin.value, 497)
            hold(spin, spin.minusButton)
            compare(timer.interval, 250)
            mouseRelease(spin.minusButton)
        }

        // The ticks step only the button still held: none once the pointer
        // has left it, and they step again when it comes back.
        function test_ticksFollowThePointer() {
            var spin = createSpin({ minimumValue: 0, maximumValue: 1000, value: 500, spinStepSize: 1 })
            var timer = hold(spin, spin.plusButton)
            mouseMove(spin.plusButton, -spin.width, spin.height / 2)
            timer.triggered()
            compare(spin.value, 500)
            mouseMove(spin.plusButton, spin.plusButton.width / 2, spin.plusButton.height / 2)
            timer.triggered()
            compare(spin.value, 501)
            mouseRelease(spin.plusButton)
        }

        // With the page's own functions the control never changes the
        // value, so the page's binding stays; the page's handlers still run,
        // and a hold neither steps nor reports a click.
        function test_pageStepsTheValue() {
            var page = createTemporaryObject(customComponent, oKiro, { x: 100, y: 100 })
            var spin = page.spin
            mouseClick(spin.plusButton)
            mouseClick(spin.plusButton)
            mouseClick(spin.minusButton)
            compare([page.plusClicks, page.minusClicks], [2, 1])
            compare(spin.value, 7)
            page.counter = 9
            compare(spin.value, 9)

            var timer = hold(spin, spin.plusButton)
            timer.triggered()
            timer.triggered()
            mouseRelease(spin.plusButton)
            compare(spin.value, 9)
            compare(page.plusClicks, 2)
            page.counter = 11
            compare(spin.value, 11)
        }

        // ---- typed entry ----

        function test_typedEntry_data() {
            return [
                { tag: "whole number", props: { minimumValue: 0, maximumValue: 5000, value: 1000 },
                  field: "intInput", typed: "1234", value: 1234,
                  asked: { isIntInput: true, intValue: 1000, intFrom: 0, intTo: 5000 } },
                { tag: "decimal, one place for a step of 100", props: { pseudoFloat: true, minimumValue: 0, maximumValue: 5000,
                                                         value: 1000, spinStepSize: 100 },
                  field: "floatInput", typed: "1.2", value: 1200,
                  asked: { isFloatInput: true, floatValue: 1, floatFrom: 0, floatTo: 5, floatDec: 1 } },
                { tag: "decimal, two places", props: { pseudoFloat: true, minimumValue: 0, maximumValue: 5000,
                                                       value: 1000, spinStepSize: 50 },
                  field: "floatInput", typed: "1.25", value: 1250,
                  asked: { isFloatInput: true, floatDec: 2 } },
                { tag: "0.29 of 100 is 29", props: { pseudoFloat: true, precision: 100, minimumValue: 0,
                                                     maximumValue: 1000, value: 50, spinStepSize: 10 },
                  field: "floatInput", typed: "0.29", value: 29,
                  asked: { isFloatInput: true, floatValue: 0.5, floatFrom: 0, floatTo: 10, floatDec: 2 } },
                { tag: "negative halves away from zero", props: { pseudoFloat: true, precision: 2,
                                                                  minimumValue: -100, maximumValue: 100,
                                                                  value: 0, spinStepSize: 1 },
                  field: "floatInput", typed: "-1.25", value: -3, asked: { floatFrom: -50, floatTo: 50 } }
            ]
        }
        function test_typedEntry(data) {
            var spin = createSpin(data.props)
            mouseClick(part(spin, "tapArea"))
            var calls = oKiro.callsOf("createDialog")
            compare(calls.length, 1)
            var asked = calls[0][0]
            compare(asked.dialogTitle, "Ввод значения")
            compare(asked.dialogText, "")
            compare(asked.isCancelBtnVisible, true)
            for (var key in data.asked)
                compare(asked[key], data.asked[key], key)

            var popup = findChild(oKiro, "popup")
            tryCompare(popup, "opened", true)
            var field = findChild(popup, data.field)
            field.text = data.typed
            mouseClick(findChild(popup, "okBtn"))
            compare(spin.value, data.value)
            compare(spin.typedCount, 1)
        }

        function test_cancelledEntryChangesNothing() {
            var spin = createSpin({ minimumValue: 0, value: 300 })
            mouseClick(part(spin, "tapArea"))
            var popup = findChild(oKiro, "popup")
            tryCompare(popup, "opened", true)
            findChild(popup, "intInput").text = "42"
            keyClick(Qt.Key_Escape)
            tryVerify(function () { return findChild(oKiro, "popup") === null })
            compare(spin.value, 300)
            compare(spin.typedCount, 0)
        }

        function test_noEntry_data() {
            return [
                { tag: "entry switched off", props: { isTextInputAvailable: false } },
                { tag: "disabled", props: { enabled: false } },
                { tag: "click on a button's strip", props: {}, x: 0.5 }
            ]
        }
        function test_noEntry(data) {
            var spin = createSpin(data.props)
            mouseClick(spin.centerSpinBox, data.x !== undefined ? data.x : spin.centerSpinBox.width / 2,
                       spin.centerSpinBox.height / 2)
            compare(oKiro.callsOf("createDialog").length, 0)
        }

        // ---- look ----

        function test_text_data() {
            return [
                { tag: "whole number", props: { value: 1000 }, text: "1000 " },
                { tag: "units", props: { value: 1500, units: "мс" }, text: "1500 мс" },
                { tag: "decimal", props: { pseudoFloat: true, value: 1234, units: " сек" }, text: "1.23  сек" },
                { tag: "decimal, even", props: { pseudoFloat: true, value: 1500 }, text: "1.50 " },
                { tag: "hundredths", props: { pseudoFloat: true, precision: 100, value: 1005 }, text: "10.05 " }
            ]
        }
        function test_text(data) {
            var spin = createSpin(data.props)
            var text = part(spin, "valueText")
            compare(text.text, data.text)
            compare(text.font.capitalization, Font.AllUppercase)
            compare(text.font.family, oKiro.cFontLoaderMediumItalic.name)
            spin.uppercase = false
            compare(text.font.capitalization, Font.MixedCase)
        }

        // Disabled: the value box alone, at half opacity after a fade, and
        // no click reaches anything.
        function test_disabled() {
            var spin = createSpin({ value: 1200 })
            spin.enabled = false
            compare(spin.minusButton.visible, false)
            compare(spin.plusButton.visible, false)
            verify(spin.opacity > 0.5)
            tryCompare(spin, "opacity", 0.5, 5000)
            mouseClick(spin, spin.plusButton.x + 5, spin.height / 2)
            compare(spin.value, 1200)
            spin.enabled = true
            verify(spin.plusButton.visible)
            tryCompare(spin, "opacity", 1, 5000)
        }

        // ---- pictures ----

        Component {
            id: galleryComponent
            Column {
                spacing: 20 * AppStyle.pixelScale
                padding: 40 * AppStyle.pixelScale
                MySpinBox { objectName: "plainSpin"; minimumValue: 0; value: 1050; units: "мс" }
                MySpinBox { pseudoFloat: true; minimumValue: 0; value: 2500; units: " сек"; spinStepSize: 100 }
                MySpinBox { minimumValue: 0; value: 7; enabled: false }
            }
        }

        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false },
                { tag: "phone", width: 2340, height: 1080, mobile: true }
            ]
        }
        function test_pictures(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            var gallery = createTemporaryObject(galleryComponent, oKiro)
            var spin = findChild(gallery, "plainSpin")
            compare(spin.height, Math.floor(50 * AppStyle.pixelScale))
            wait(600)
            oKiro.saveGrab(testCase, "spinbox-" + data.tag, gallery)
        }
    }
}
