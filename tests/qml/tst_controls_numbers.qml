import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The integer, decimal and hexadecimal fields: loading while disabled,
// taking values keystroke by keystroke, colours by validity, and the text
// forms of values set from outside.
HarnessWindow {
    id: oKiro

    Component {
        id: intComponent
        IntTextField {
            property int entered: 0
            onValidIntEntered: ++entered
        }
    }
    Component {
        id: floatComponent
        FloatTextField {
            property int entered: 0
            onValidFloatEntered: ++entered
        }
    }
    Component {
        id: hexComponent
        HexTextField {
            property var values: []
            onIntValueChanged: values.push(intValue)
        }
    }
    // Away from the fields under test: a field drawn over another would
    // take its clicks and keys.
    Component { id: focusThief; MyTextField { y: 400 } }

    TextMetrics { id: widthMetrics }

    TestCase {
        name: "NumberFields"
        when: windowShown

        // Types `text` into `field` as a user would, from the end of its text.
        function type(field, text) {
            field.forceActiveFocus()
            field.cursorPosition = field.text.length
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function replaceText(field, text) {
            field.forceActiveFocus()
            field.selectAll()
            if (text === "")
                keyClick(Qt.Key_Backspace)
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        // A number is never cut: a field narrower than its number at the
        // laid-out size shows it whole, left or being typed in, drawn
        // smaller but not below the window's smallest text, and never ends
        // in an ellipsis.
        function test_numberShowsWhole_data() {
            return [
                { tag: "decimal, 960 wide", window: [960, 600], component: floatComponent,
                  property: "floatValue", value: -12.25, text: "-12.250", from: -999999, to: 999999 },
                { tag: "decimal, 800 wide", window: [800, 600], component: floatComponent,
                  property: "floatValue", value: -123.125, text: "-123.125", from: -999999, to: 999999 },
                { tag: "integer, 800 wide", window: [800, 600], component: intComponent,
                  property: "intValue", value: -30000, text: "-30000", from: -32768, to: 32767 },
                { tag: "hexadecimal, 800 wide", window: [800, 600], component: hexComponent,
                  property: "intValue", value: 0x1FFFFFFF, text: "0x1FFFFFFF", typed: "1FFFFFFF", from: 0, to: 0x1FFFFFFF }
            ]
        }
        function test_numberShowsWhole(data) {
            oKiro.setUp(data.window[0], data.window[1], false)
            var bounds = data.component === floatComponent ? { floatFrom: data.from, floatTo: data.to }
                                                           : { intFrom: data.from, intTo: data.to }
            var field = createTemporaryObject(data.component, oKiro, bounds)
            field.height = AppStyle.textInputHeight
            field[data.property] = data.value
            compare(field.text, data.text)
            // Narrower than the number at the size the field's height gives.
            widthMetrics.font = field.font
            widthMetrics.font.pixelSize = Math.floor(field.height / 2)
            widthMetrics.text = data.text
            field.width = 0.8 * widthMetrics.advanceWidth + field.leftPadding + field.rightPadding
            field.enabled = true
            var whole = function (when) {
                var room = field.width - field.leftPadding - field.rightPadding
                verify(!findChild(field, "elidedView").visible, when + ": ellipsis")
                verify(field.positionToRectangle(0).x >= 0, when + ": the first figure cut")
                var end = field.positionToRectangle(field.text.length)
                verify(end.x <= room + 0.5, when + ": the end at " + end.x + " of " + room)
                verify(field.font.pixelSize >= AppStyle.smallestTextSize, when + ": " + field.font.pixelSize + " px")
            }
            whole("left")
            var other = createTemporaryObject(focusThief, oKiro)
            // The hexadecimal field puts its "0x" back itself.
            replaceText(field, data.typed || data.text)
            compare(field.text, data.text)
            whole("typed")
            other.forceActiveFocus()
            whole("left again")
        }

        // A page loads the value while the field is disabled: the text follows,
        // nothing is taken back and no signal reaches the page.
        function test_loadingWhileDisabledEmitsNothing_data() {
            return [
                { tag: "integer", component: intComponent, property: "intValue", value: 120, text: "120" },
                { tag: "decimal", component: floatComponent, property: "floatValue", value: 14.7, text: "14.700" }
            ]
        }
        function test_loadingWhileDisabledEmitsNothing(data) {
            var field = createTemporaryObject(data.component, oKiro)
            verify(!field.enabled)
            compare(field.opacity, 0.7)
            field[data.property] = data.value
            compare(field.text, data.text)
            compare(field.entered, 0)
            field.enabled = true
            compare(field.entered, 0)
            compare(field[data.property], data.value)
        }

        function test_hexLoadedWhileDisabled() {
            var field = createTemporaryObject(hexComponent, oKiro, { intTo: 0x7FF })
            compare(field.text, "0x0")
            verify(!field.isValid)
            field.intValue = 0x1A
            compare(field.text, "0x1A")
            verify(field.isValid)
            field.enabled = true
            compare(field.values, [0x1A])
        }

        function test_commaIsTheDecimalPoint() {
            var field = createTemporaryObject(floatComponent, oKiro, { floatFrom: 0, floatTo: 50, floatDec: 2,
                                                                        enabled: true })
            replaceText(field, "1,5")
            compare(field.text, "1.5")
            compare(field.floatValue, 1.5)
            verify(field.entered > 0)
        }

        function test_emptiedHexShowsPrefix() {
            var field = createTemporaryObject(hexComponent, oKiro, { intTo: 255, enabled: true, intValue: 0x1F })
            replaceText(field, "")
            compare(field.text, "0x")
            compare(field.intValue, 0x1F)
            compare(field.backColor, "white")
        }

        function test_hexPrefixRuleWhileDisabled() {
            var field = createTemporaryObject(hexComponent, oKiro, { intTo: 255 })
            field.text = "0"
            compare(field.text, "0x0")
            field.text = "1f"
            compare(field.text, "0x1F")
            compare(field.values, [])
        }

        // The field holds 120 before each edit; a refused text keeps it, not
        // the last prefix the keystrokes passed through.
        function test_integerTyping_data() {
            return [
                { tag: "upper bound", from: 0, to: 250, typed: "250", text: "250", value: 250, red: false },
                { tag: "past the bound", from: 0, to: 250, typed: "251", text: "251", value: 120, red: true },
                { tag: "minus refused", from: 0, to: 250, typed: "-5", text: "5", value: 5, red: false },
                { tag: "lone minus", from: -32768, to: 32767, typed: "-", text: "-", value: 120, red: true },
                { tag: "negative", from: -32768, to: 32767, typed: "-5", text: "-5", value: -5, red: false },
                { tag: "leading zeros", from: 0, to: 250, typed: "007", text: "007", value: 7, red: false },
                { tag: "letters refused", from: 0, to: 250, typed: "1a2", text: "12", value: 12, red: false }
            ]
        }
        function test_integerTyping(data) {
            var field = createTemporaryObject(intComponent, oKiro, { intFrom: data.from, intTo: data.to,
                                                                      intValue: 120, enabled: true })
            replaceText(field, data.typed)
            compare(field.text, data.text)
            compare(field.intValue, data.value)
            compare(field.color, Qt.color(data.red ? "red" : "black"))
            compare(field.borderColor, data.red ? "red" : "lightGreen")
            // Leaving the field does not reformat an accepted text; a refused
            // one gives way to the value the field holds.
            createTemporaryObject(focusThief, oKiro).forceActiveFocus()
            compare(field.text, data.red ? String(data.value) : data.text)
            compare(field.intValue, data.value)
            compare(field.borderColor, AppStyle.borderColor)
        }

        // A text the field refused stays on screen only while the user edits:
        // leaving the field, or settings applied while it keeps the focus,
        // bring back the text of the value it held before the edit, which is
        // what the page stores and sends. Nothing reaches the page by it.
        function test_refusedTextShowsStoredValue_data() {
            return [
                { tag: "integer past the bound, left", component: intComponent, property: "intValue",
                  props: { intFrom: 0, intTo: 50, intValue: 42 }, typed: "99", value: 42, shown: "42",
                  applied: false },
                { tag: "integer emptied, applied", component: intComponent, property: "intValue",
                  props: { intValue: 42 }, typed: "", value: 42, shown: "42", applied: true },
                { tag: "lone minus, left", component: intComponent, property: "intValue",
                  props: { intFrom: -32768, intTo: 32767, intValue: -7 }, typed: "-", value: -7, shown: "-7",
                  applied: false },
                { tag: "decimal past the bound, left", component: floatComponent, property: "floatValue",
                  props: { floatFrom: 0, floatTo: 1000, floatDec: 3, floatValue: 2.5 }, typed: "99999",
                  value: 2.5, shown: "2.500", applied: false },
                { tag: "decimal past the bound, applied", component: floatComponent, property: "floatValue",
                  props: { floatFrom: 0, floatTo: 50, floatDec: 2, floatValue: 14.7 }, typed: "99", value: 14.7,
                  shown: "14.70", applied: true },
                { tag: "decimal emptied, left", component: floatComponent, property: "floatValue",
                  props: { floatFrom: 0, floatTo: 50, floatDec: 2, floatValue: 14.7 }, typed: "", value: 14.7,
                  shown: "14.70", applied: false },
                { tag: "hexadecimal above the bound, left", component: hexComponent, property: "intValue",
                  props: { intTo: 0x7FF, intValue: 0x1F }, typed: "800", value: 0x1F, shown: "0x1F",
                  applied: false },
                { tag: "hexadecimal emptied, applied", component: hexComponent, property: "intValue",
                  props: { intTo: 255, intValue: 0x1F }, typed: "", value: 0x1F, shown: "0x1F", applied: true }
            ]
        }
        function test_refusedTextShowsStoredValue(data) {
            var field = createTemporaryObject(data.component, oKiro, data.props)
            field.enabled = true
            replaceText(field, "")
            type(field, data.typed)
            verify(field.text !== data.shown)
            compare(field[data.property], data.value)
            verify(field.activeFocus)
            var heard = field.entered !== undefined ? field.entered : field.values.length
            if (data.applied) {
                // Applied as a whole: there is no edit of the model here.
                oKiro.oKiroKernel.applyNewOkiroSettings(true)
                verify(field.activeFocus)
            } else {
                createTemporaryObject(focusThief, oKiro).forceActiveFocus()
            }
            compare(field.text, data.shown)
            compare(field.color, Qt.color("black"))
            compare(field[data.property], data.value)
            compare(field.entered !== undefined ? field.entered : field.values.length, heard)
            if (field.isValid !== undefined)
                verify(field.isValid)
        }

        // The kernel announces settings at other times than an apply (after a
        // sync check, say): one that comes while the user is half way through
        // an acceptable text leaves the edit going, so the refused text that
        // follows still falls back on the value from before the edit.
        function test_settingsAnnouncedMidEdit_data() {
            return [
                { tag: "integer", component: intComponent, property: "intValue", props: { intValue: 90 },
                  first: "25", then: "1", value: 90 },
                { tag: "decimal", component: floatComponent, property: "floatValue",
                  props: { floatFrom: 0, floatTo: 50, floatDec: 2, floatValue: 14.7 }, first: "5", then: "5",
                  value: 14.7 },
                { tag: "hexadecimal", component: hexComponent, property: "intValue",
                  props: { intTo: 0x7FF, intValue: 0x1F }, first: "80", then: "0", value: 0x1F }
            ]
        }
        function test_settingsAnnouncedMidEdit(data) {
            var field = createTemporaryObject(data.component, oKiro, data.props)
            field.enabled = true
            field.forceActiveFocus()
            field.select(field.text.indexOf("0x") === 0 ? 2 : 0, field.text.length)
            for (var i = 0; i < data.first.length; ++i)
                keyClick(data.first[i])
            oKiro.oKiroKernel.configChangedSignal()
            type(field, data.then)
            verify(!field.acceptableInput || field.isValid === false)
            compare(field[data.property], data.value)
        }

        // Return commits an accepted text and the field keeps the focus: a
        // refused text typed next falls back on the value Return took, not on
        // the one from before it, and a second Return shows that value again.
        function test_returnCommitsAndKeepsTheFocus_data() {
            return [
                { tag: "integer", component: intComponent, property: "intValue", props: { intValue: 90 },
                  first: "25", then: "1", value: 25, shown: "25" },
                { tag: "decimal", component: floatComponent, property: "floatValue",
                  props: { floatFrom: 0, floatTo: 50, floatDec: 2, floatValue: 14.7 }, first: "5", then: "5",
                  value: 5, shown: "5.00" },
                { tag: "hexadecimal", component: hexComponent, property: "intValue",
                  props: { intTo: 0x7FF, intValue: 0x1F }, first: "80", then: "0", value: 0x80, shown: "0x80" }
            ]
        }
        function test_returnCommitsAndKeepsTheFocus(data) {
            var field = createTemporaryObject(data.component, oKiro, data.props)
            field.enabled = true
            replaceText(field, data.first)
            keyClick(Qt.Key_Return)
            verify(field.activeFocus)
            compare(field[data.property], data.value)
            type(field, data.then)
            verify(!field.acceptableInput || field.isValid === false)
            compare(field[data.property], data.value)
            keyClick(Qt.Key_Return)
            verify(field.activeFocus)
            compare(field.text, data.shown)
        }

        // An accepted text in another form of the value it gave stays as
        // typed when the user leaves the field; one that a value set from
        // outside meanwhile overtook gives way to that value.
        function test_leavingKeepsAcceptedText() {
            var field = createTemporaryObject(intComponent, oKiro, { enabled: true })
            replaceText(field, "007")
            createTemporaryObject(focusThief, oKiro).forceActiveFocus()
            compare(field.text, "007")
            replaceText(field, "12")
            field.intValue = 99
            compare(field.text, "12")
            createTemporaryObject(focusThief, oKiro).forceActiveFocus()
            compare(field.text, "99")
        }

        function test_emptyFieldColours_data() {
            return [
                { tag: "integer", component: intComponent, property: "intValue", value: 42, shown: "42" },
                { tag: "decimal", component: floatComponent, property: "floatValue", value: 2.5, shown: "2.500" }
            ]
        }
        function test_emptyFieldColours(data) {
            var field = createTemporaryObject(data.component, oKiro, { enabled: true })
            field[data.property] = data.value
            replaceText(field, "")
            compare(field.backColor, "#ff7f7f")
            compare(field.borderColor, "red")
            compare(field[data.property], data.value)
            // Enter with a text that is not acceptable keeps the focus, and the
            // field shows the value it holds again, so the next keys land on it.
            keyClick(Qt.Key_Return)
            verify(field.activeFocus)
            compare(field.text, data.shown)
            compare(field.backColor, "white")
        }

        // A value set from outside while the field is enabled and unfocused is
        // taken straight back from the text it makes.
        function test_outsideValueComesBack() {
            var decimal = createTemporaryObject(floatComponent, oKiro, { floatFrom: 0, floatTo: 50, floatDec: 2,
                                                                          enabled: true })
            decimal.floatValue = 1.23456
            compare(decimal.text, "1.23")
            compare(decimal.floatValue, 1.23)
            compare(decimal.entered, 1)

            var integer = createTemporaryObject(intComponent, oKiro, { enabled: true })
            integer.intValue = 17
            compare(integer.entered, 1)

            // Out of the bounds: shown in red, not taken back.
            integer.intValue = 400
            compare(integer.text, "400")
            compare(integer.color, Qt.color("red"))
            compare(integer.entered, 1)
        }

        function test_outsideValueLeavesTextWhileTyping() {
            var field = createTemporaryObject(intComponent, oKiro, { enabled: true })
            replaceText(field, "12")
            field.intValue = 99
            compare(field.text, "12")
        }

        function test_decimalText_data() {
            return [
                { tag: "three decimals", value: 1.5, decimals: 3, text: "1.500" },
                { tag: "seven decimals", value: 55.75, decimals: 7, text: "55.7500000" },
                { tag: "zero, seven decimals", value: 0, decimals: 7, text: "0.00" },
                { tag: "zero, one decimal", value: 0, decimals: 1, text: "0.0" },
                { tag: "zero, no decimals", value: 0, decimals: 0, text: "0" },
                { tag: "stored just below the half", value: 1.005, decimals: 2, text: "1.00" },
                { tag: "half away from zero", value: -2.25, decimals: 1, text: "-2.3" }
            ]
        }
        function test_decimalText(data) {
            var field = createTemporaryObject(floatComponent, oKiro, { floatFrom: -100, floatTo: 100 })
            field.floatDec = data.decimals
            field.floatValue = data.value
            compare(field.text, data.text)
        }

        function test_decimalsChangeRewritesText() {
            var field = createTemporaryObject(floatComponent, oKiro)
            field.floatValue = 2.25
            compare(field.text, "2.250")
            field.floatDec = 1
            compare(field.text, "2.3")
        }

        function test_decimalNeverGivenAValue() {
            var field = createTemporaryObject(floatComponent, oKiro, { enabled: true })
            compare(field.text, "0.00")
            compare(field.floatValue, 0.001)
            compare(field.color, Qt.color("red"))
            compare(field.maximumLength, 12)
        }

        function test_decimalTypingKeepsForm() {
            var field = createTemporaryObject(floatComponent, oKiro, { enabled: true })
            replaceText(field, "1.5")
            createTemporaryObject(focusThief, oKiro).forceActiveFocus()
            compare(field.text, "1.5")
            compare(field.floatValue, 1.5)
        }

        function test_hexFromOutside_data() {
            return [
                { tag: "in range", to: 255, value: 26, text: "0x1A", valid: true },
                { tag: "above the bound", to: 255, value: 300, text: "0x12C", valid: false }
            ]
        }
        function test_hexFromOutside(data) {
            var field = createTemporaryObject(hexComponent, oKiro, { intTo: data.to })
            field.intValue = data.value
            compare(field.text, data.text)
            compare(field.isValid, data.valid)
        }

        function test_hexTyping() {
            var field = createTemporaryObject(hexComponent, oKiro, { intTo: 0x7FF, enabled: true })
            replaceText(field, "")
            type(field, "1a")
            compare(field.text, "0x1a")
            compare(field.intValue, 26)
            verify(field.isValid)
            compare(field.borderColor, "lightGreen")
            keyClick(Qt.Key_Return)
            verify(field.activeFocus)

            // Digits typed over the selection get the prefix in front.
            replaceText(field, "1A")
            compare(field.text, "0x1A")
            compare(field.intValue, 26)

            // Taken keystroke by keystroke: 0x8, 0x80, but not 0x800 (above the
            // bound), which leaves the value this edit began with.
            replaceText(field, "")
            type(field, "800")
            compare(field.text, "0x800")
            compare(field.intValue, 26)
            verify(!field.isValid)
            compare(field.borderColor, "red")
        }

        function test_hexBelowLowerBoundIsTakenButRed() {
            var field = createTemporaryObject(hexComponent, oKiro, { intFrom: 1, intTo: 255, enabled: true,
                                                                      intValue: 5 })
            replaceText(field, "0x0")
            compare(field.intValue, 0)
            compare(field.borderColor, "red")
        }

        function test_hexValidityAtCompletion_data() {
            return [
                { tag: "created disabled", enabled: false, valid: false },
                { tag: "created enabled", enabled: true, valid: true }
            ]
        }
        function test_hexValidityAtCompletion(data) {
            var field = createTemporaryObject(hexComponent, oKiro, { intTo: 255, enabled: data.enabled })
            compare(field.text, "0x0")
            compare(field.isValid, data.valid)
            field.enabled = true
            field.forceActiveFocus()
            compare(field.borderColor, data.valid ? "lightGreen" : "red")
        }

        // Whether the field holds its page's save back: a text that stands
        // for no value within the bounds, typed or left there by bounds that
        // moved; a value a page loads beyond the bounds it set refuses
        // nothing while they stay.
        function test_refusedState_data() {
            var loadInt = function (field, value) {
                field.enabled = false
                field.intValue = value
                field.enabled = true
            }
            return [
                { tag: "integer typed past the bound", component: intComponent, bounds: { intTo: 250 },
                  act: function (field) { loadInt(field, 120); replaceText(field, "251") },
                  refused: true, afterReturn: false, range: "0 – 250" },
                { tag: "integer emptied", component: intComponent, bounds: { intTo: 250 },
                  act: function (field) { loadInt(field, 120); replaceText(field, "") },
                  refused: true, afterReturn: false },
                { tag: "integer loaded beyond", component: intComponent, bounds: { intTo: 250 },
                  act: function (field) { loadInt(field, 300) }, refused: false },
                { tag: "integer loaded beyond, a refused edit given way", component: intComponent,
                  bounds: { intTo: 250 }, act: function (field) { loadInt(field, 300); replaceText(field, "999") },
                  refused: true, afterReturn: false },
                { tag: "integer under a bound that moved", component: intComponent, bounds: { intTo: 250 },
                  act: function (field) { loadInt(field, 200); field.intTo = 150 }, refused: true,
                  range: "0 – 150" },
                { tag: "integer loaded beyond, then the bound moved", component: intComponent,
                  bounds: { intTo: 250 }, act: function (field) { loadInt(field, 300); field.intTo = 280 },
                  refused: true },
                { tag: "decimal typed past the bound", component: floatComponent,
                  bounds: { floatFrom: 0, floatTo: 655.35, floatDec: 2 },
                  act: function (field) { field.floatValue = 12.5; field.enabled = true; replaceText(field, "1000") },
                  refused: true, afterReturn: false, range: "0 – 655.35" },
                { tag: "decimal loaded beyond", component: floatComponent,
                  bounds: { floatFrom: 0, floatTo: 15000, floatDec: 0 },
                  act: function (field) { field.floatValue = 40000; field.enabled = true }, refused: false },
                { tag: "decimal whose decimals moved the bound", component: floatComponent,
                  bounds: { floatFrom: 0, floatTo: 15000, floatDec: 0 },
                  act: function (field) {
                      field.floatValue = 3000
                      field.enabled = true
                      field.floatTo = 655.35
                      field.floatDec = 2
                  }, refused: true, text: "3000.00" },
                { tag: "decimal with more digits than it shows", component: floatComponent,
                  bounds: { floatFrom: 0, floatTo: 100, floatDec: 7 },
                  act: function (field) { field.floatValue = Math.fround(55.7512345); field.enabled = true },
                  refused: false },
                { tag: "hexadecimal typed past the bound", component: hexComponent, bounds: { intTo: 0xFF },
                  act: function (field) { field.intValue = 0x10; field.enabled = true; replaceText(field, "1FF") },
                  refused: true, afterReturn: false, range: "0x0 – 0xFF" },
                { tag: "hexadecimal emptied", component: hexComponent, bounds: { intTo: 0xFF },
                  act: function (field) { field.intValue = 0x10; field.enabled = true; replaceText(field, "") },
                  refused: true, afterReturn: false },
                { tag: "hexadecimal loaded beyond", component: hexComponent, bounds: { intTo: 0xFF },
                  act: function (field) { field.intValue = 0x12C }, refused: false },
                { tag: "hexadecimal under a bound that moved", component: hexComponent, bounds: { intTo: 0x1FFF },
                  act: function (field) { field.intValue = 0x12C; field.intTo = 0xFF }, refused: true }
            ]
        }
        function test_refusedState(data) {
            var field = createTemporaryObject(data.component, oKiro, data.bounds)
            data.act(field)
            if (data.text !== undefined)
                compare(field.text, data.text)
            compare(field.isRefused, data.refused)
            if (data.range !== undefined)
                compare(field.rangeText(), data.range)
            if (data.afterReturn !== undefined) {
                keyClick(Qt.Key_Return)
                compare(field.isRefused, data.afterReturn)
            }
        }

        function test_markedBadIsRedWithoutFocus_data() {
            return [
                { tag: "integer", component: intComponent },
                { tag: "hexadecimal", component: hexComponent }
            ]
        }
        function test_markedBadIsRedWithoutFocus(data) {
            var field = createTemporaryObject(data.component, oKiro, { enabled: true })
            compare(field.borderColor, AppStyle.borderColor)
            field.isBad = true
            compare(field.borderColor, "red")
        }
    }
}
