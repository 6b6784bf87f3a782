import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// Every kind of text and number field of the controls library, reached by
// the keyboard's walk and by the mouse: Tab and Shift+Tab select the whole
// text, so that what is typed next replaces it (the number fields' refusal
// rule then judges the typed text alone); a click places the cursor where
// it lands and selects nothing.
HarnessWindow {
    id: oKiro

    Component { id: textKind; MyTextField {} }
    Component { id: integerKind; IntTextField {} }
    Component { id: decimalKind; FloatTextField {} }
    Component { id: hexKind; HexTextField {} }

    // The field under test between two others, in the order Tab walks them.
    Component {
        id: formComponent
        Column {
            property alias kind: slot.sourceComponent
            readonly property alias before: before
            readonly property alias field: slot.item
            readonly property alias after: after
            spacing: 10
            MyTextField { id: before; objectName: "before"; text: "before" }
            Loader { id: slot }
            MyTextField { id: after; objectName: "after"; text: "after" }
        }
    }

    TestCase {
        id: testCase
        name: "FieldSelection"
        when: windowShown

        // The kinds, each with the value it is loaded with (as a page loads
        // it, while disabled) and the text that shows it.
        readonly property var kinds: [
            { tag: "text", component: textKind, props: { text: "Oil temp" }, shown: "Oil temp" },
            { tag: "password", component: textKind, props: { text: "secret", echoMode: TextInput.Password },
              shown: "secret" },
            { tag: "integer", component: integerKind, props: { intFrom: 0, intTo: 250, intValue: 120 },
              shown: "120" },
            { tag: "decimal", component: decimalKind,
              props: { floatFrom: 0, floatTo: 65.535, floatDec: 3, floatValue: 0 }, shown: "0.00" },
            { tag: "hexadecimal", component: hexKind, props: { intFrom: 0, intTo: 0x7FF, intValue: 0x1F },
              shown: "0x1F" }
        ]

        function initTestCase() {
            failOnWarning(harness.anyWarning)
        }

        function init() {
            oKiro.setUp(900, 562, false)
            tryCompare(oKiro, "sizeApplied", true)
        }

        function kind(tag) {
            return kinds.filter(function (k) { return k.tag === tag })[0]
        }

        // The form with a field of `kind`, loaded and then enabled as pages
        // do; the focus on no field.
        function makeForm(kind) {
            var form = createTemporaryObject(formComponent, oKiro, { kind: kind.component })
            verify(form.field !== null)
            var field = form.field
            field.enabled = false
            for (var key in kind.props)
                field[key] = kind.props[key]
            field.enabled = true
            compare(field.text, kind.shown)
            return form
        }

        function wholeTextSelected(field) {
            return field.selectionStart === 0 && field.selectionEnd === field.text.length && field.text.length > 0
        }

        function arriveBy(form, way) {
            if (way === "Tab") {
                form.before.forceActiveFocus()
                keyClick(Qt.Key_Tab)
            } else {
                form.after.forceActiveFocus()
                keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            }
            verify(form.field.activeFocus, way + " did not reach the field")
        }

        // Tab and Shift+Tab into the field select its whole text, every time
        // they come to it; leaving it drops the selection.
        function test_tabSelectsTheText_data() {
            var rows = []
            kinds.forEach(function (k) {
                ;["Tab", "Shift+Tab"].forEach(function (way) {
                    rows.push({ tag: k.tag + ", " + way, kind: k.tag, way: way })
                })
            })
            return rows
        }
        function test_tabSelectsTheText(data) {
            var form = makeForm(kind(data.kind))
            var field = form.field
            for (var round = 0; round < 2; ++round) {
                arriveBy(form, data.way)
                verify(wholeTextSelected(field), "round " + round + ": selected " + field.selectionStart + " to "
                       + field.selectionEnd + " of \"" + field.text + "\"")
                // On to the next field, the way it came.
                keyClick(Qt.Key_Tab, data.way === "Tab" ? Qt.NoModifier : Qt.ShiftModifier)
                verify(!field.activeFocus)
                compare(field.selectedText, "")
            }
        }

        // What is typed after Tab replaces the text (appended, eleven nines
        // made "0.00" into "0.009" and the rest went unseen). A number field
        // then judges the typed text alone: a text past the bound shows in
        // red, refused, and the value from before stays, shown again once
        // the field is left. (The integer field takes no more figures than
        // its bound has: "999" of the nines.)
        function test_typingAfterTabReplaces_data() {
            return [
                { tag: "text", kind: "text", typed: "Water", shown: "Water", stored: "Water" },
                { tag: "password", kind: "password", typed: "hidden", shown: "hidden", stored: "hidden" },
                { tag: "integer", kind: "integer", typed: "42", shown: "42", stored: 42 },
                { tag: "integer past its bound", kind: "integer", typed: "99999999999", shown: "999", stored: 120,
                  left: "120" },
                { tag: "decimal", kind: "decimal", typed: "3.5", shown: "3.5", stored: 3.5 },
                { tag: "decimal past its bound", kind: "decimal", typed: "99999999999", shown: "99999999999", stored: 0,
                  left: "0.00" },
                { tag: "hexadecimal", kind: "hexadecimal", typed: "2a", shown: "0x2a", stored: 0x2A },
                { tag: "hexadecimal with its prefix", kind: "hexadecimal", typed: "0x7ff", shown: "0x7ff",
                  stored: 0x7FF },
                { tag: "hexadecimal past its bound", kind: "hexadecimal", typed: "99999999999",
                  shown: "0x99999999999", stored: 0x1F, left: "0x1F" }
            ]
        }
        function test_typingAfterTabReplaces(data) {
            var k = kind(data.kind)
            var form = makeForm(k)
            var field = form.field
            var stored = function () {
                return k.component === textKind ? field.text
                                                : k.component === decimalKind ? field.floatValue : field.intValue
            }
            arriveBy(form, "Tab")
            for (var i = 0; i < data.typed.length; ++i)
                keyClick(data.typed[i])
            compare(field.text, data.shown)
            compare(stored(), data.stored)
            if (field.isRefused !== undefined)
                compare(field.isRefused, data.left !== undefined)
            keyClick(Qt.Key_Tab)
            verify(form.after.activeFocus)
            compare(field.text, data.left !== undefined ? data.left : data.shown)
            compare(stored(), data.stored)
        }

        // A click gives the field the focus with the cursor where it landed,
        // after the second letter, and selects nothing; also after Tab had
        // selected the text on an earlier visit.
        function test_clickPlacesTheCursor_data() {
            return kinds.map(function (k) { return { tag: k.tag, kind: k.tag } })
        }
        function test_clickPlacesTheCursor(data) {
            var form = makeForm(kind(data.kind))
            var field = form.field
            for (var round = 0; round < 2; ++round) {
                form.before.forceActiveFocus()
                if (round === 1) {
                    keyClick(Qt.Key_Tab)
                    verify(wholeTextSelected(field))
                    form.before.forceActiveFocus()
                }
                // (Placed in the text's own room, inside the padding.)
                var at = field.positionToRectangle(2)
                mouseClick(field, field.leftPadding + at.x + 1, field.topPadding + at.y + at.height / 2)
                verify(field.activeFocus)
                compare(field.selectedText, "")
                compare(field.selectionStart, field.selectionEnd)
                compare(field.cursorPosition, 2)
            }
        }
    }
}
