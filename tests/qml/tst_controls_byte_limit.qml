import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/OKIRO/qml/myComponents/ByteLimit.js" as ByteLimit

// A text field stored in a fixed number of bytes (MyTextField's
// maximumBytes) takes no more of an edit than the bytes hold, in whole
// characters, whether the user types, pastes or composes it; a text the
// program sets shows as it is.
HarnessWindow {
    id: oKiro

    MyTextField { id: clipboardSource; visible: false }

    Component {
        id: fieldComponent
        MyTextField {
            property var texts: []
            onTextChanged: texts.push(text)
        }
    }

    // A field whose page reads its keys too (the question's text field).
    Component {
        id: keyedFieldComponent
        MyTextField {
            property var texts: []
            property int keysSeen: 0
            onTextChanged: texts.push(text)
            Keys.onPressed: function (event) { ++keysSeen }
        }
    }

    TestCase {
        id: testCase
        name: "ByteLimit"
        when: windowShown

        function initTestCase() {
            failOnWarning(harness.anyWarning)
        }

        // ---- the rule ----

        // `before` edited into `edited`, the cursor at `cursor`, in a field
        // of `bytes` bytes: what the field then holds and where its cursor
        // stands; `kept` undefined: the edit stands as it is.
        function test_rule_data() {
            return [
                { tag: "Latin at the limit", before: "abcd", edited: "abcde", cursor: 5, bytes: 5 },
                { tag: "Latin past the limit", before: "abcde", edited: "abcdef", cursor: 6, bytes: 5,
                  kept: "abcde", at: 5 },
                { tag: "Cyrillic at the limit", before: "Жж", edited: "ЖжЖ", cursor: 3, bytes: 6 },
                { tag: "Cyrillic past the limit", before: "ЖжЖ", edited: "ЖжЖж", cursor: 4, bytes: 7,
                  kept: "ЖжЖ", at: 3 },
                { tag: "limit inside a two-byte letter", before: "abЖ", edited: "abЖЖ", cursor: 4, bytes: 5,
                  kept: "abЖ", at: 3 },
                { tag: "paste, its start kept", before: "ab", edited: "abЖЖЖЖ", cursor: 6, bytes: 7,
                  kept: "abЖЖ", at: 4 },
                { tag: "paste inside", before: "АБВГ", edited: "АБxyzВГ", cursor: 5, bytes: 10,
                  kept: "АБxyВГ", at: 4 },
                { tag: "paste over a selection", before: "abcdef", edited: "abЖЖЖef", cursor: 5, bytes: 7,
                  kept: "abЖef", at: 3 },
                { tag: "typed into the start, refused there", before: "aaa", edited: "aaaa", cursor: 1, bytes: 3,
                  kept: "aaa", at: 0 },
                { tag: "emoji at the limit", before: "abc", edited: "abc😀", cursor: 5, bytes: 7 },
                { tag: "emoji one byte past the limit", before: "abc", edited: "abc😀", cursor: 5, bytes: 6,
                  kept: "abc", at: 3 },
                { tag: "emoji pair not cut", before: "Жx", edited: "Жx😀😀", cursor: 6, bytes: 9,
                  kept: "Жx😀", at: 4 },
                { tag: "half of a pair, cut off by a character limit", before: "abc", edited: "abc\uD83D",
                  cursor: 4, bytes: 10, kept: "abc", at: 3 },
                { tag: "combining mark typed without room", before: "abи", edited: "abи\u0306", cursor: 4,
                  bytes: 5, kept: "abи", at: 3 },
                { tag: "letter with its mark pasted", before: "abc", edited: "abcи\u0306", cursor: 5, bytes: 6,
                  kept: "abc", at: 3 },
                { tag: "emoji with its skin tone", before: "ab", edited: "ab👍🏽", cursor: 6, bytes: 9,
                  kept: "ab", at: 2 },
                { tag: "flag", before: "a", edited: "a🇷🇺", cursor: 5, bytes: 6, kept: "a", at: 1 },
                { tag: "joined emoji", before: "a", edited: "a👨‍👩‍👧", cursor: 9, bytes: 12, kept: "a", at: 1 },
                { tag: "deletion that fits", before: "abcЖ", edited: "abЖ", cursor: 2, bytes: 5 },
                { tag: "deletion from a text too long already", before: "ЖЖЖЖ", edited: "ЖЖЖ", cursor: 0, bytes: 5,
                  kept: "ЖЖ", at: 0 }
            ]
        }
        function test_rule(data) {
            var fitted = ByteLimit.fitEdit(data.before, data.edited, data.cursor, data.bytes)
            if (data.kept === undefined)
                compare(fitted, null)
            else
                compare(fitted, { text: data.kept, cursor: data.at })
        }

        // ---- the field, as a user edits it ----

        function makeField(bytes, chars, component) {
            var field = createTemporaryObject(component || fieldComponent, oKiro, { maximumBytes: bytes })
            if (chars !== undefined)
                field.maximumLength = chars
            mouseClick(field)
            tryVerify(function () { return field.activeFocus })
            return field
        }

        function paste(field, text) {
            clipboardSource.text = text
            clipboardSource.selectAll()
            clipboardSource.copy()
            field.forceActiveFocus()
            keySequence(StandardKey.Paste)
        }

        // `typed` key by key, then `pasted`, into a field of `bytes` bytes
        // (and `chars` characters): the text it shows, the cursor after the
        // last character kept; no text it announced was longer.
        function test_field_data() {
            return [
                { tag: "Latin typed past the limit", bytes: 5, typed: "abcdefg", shown: "abcde" },
                { tag: "Cyrillic typed, limit inside a letter", bytes: 7, typed: "ЖЖЖЖЖ", shown: "ЖЖЖ" },
                { tag: "mixed typed", bytes: 9, typed: "Ab5ЖжЖж", shown: "Ab5ЖжЖ" },
                { tag: "emoji typed at the limit", bytes: 6, typed: "ab😀", shown: "ab😀" },
                { tag: "emoji typed past the limit", bytes: 6, typed: "abc😀", shown: "abc" },
                { tag: "pasted, longer than the field", bytes: 11, typed: "ab", pasted: "Вентилятор", shown: "abВент" },
                { tag: "pasted into the middle", bytes: 8, typed: "ЖЖЖ", cursor: 1, pasted: "xyz", shown: "ЖxyЖЖ", at: 3 },
                { tag: "character limit cuts a pair", bytes: 20, chars: 4, typed: "abc", pasted: "😀",
                  shown: "abc" },
                { tag: "Latin keeps the character limit", bytes: 31, chars: 30, typed: "x".repeat(31),
                  shown: "x".repeat(30) }
            ]
        }
        function test_field(data) {
            var field = makeField(data.bytes, data.chars)
            verify(harness.typeText(data.typed))
            if (data.cursor !== undefined)
                field.cursorPosition = data.cursor
            if (data.pasted !== undefined)
                paste(field, data.pasted)
            compare(field.text, data.shown)
            compare(field.cursorPosition, data.at !== undefined ? data.at : data.shown.length)
            for (var text of field.texts)
                verify(ByteLimit.utf8Length(text) <= data.bytes, text)
        }

        // A key, or a paste, that does not fit changes nothing: text and
        // cursor stay, and the field announces no change of its text, not
        // even one undone (a page would take it for the user's edit).
        function test_refusedKeyChangesNothing_data() {
            return [
                { tag: "typed at the end", cursor: 2, typed: "я" },
                { tag: "typed in the middle", cursor: 1, typed: "я" },
                { tag: "a Latin letter typed into a full field", cursor: 2, typed: "H" },
                { tag: "pasted at the end", cursor: 2, pasted: "H" },
                { tag: "pasted in the middle", cursor: 1, pasted: "яя" },
                { tag: "typed into a field whose page reads its keys", cursor: 2, typed: "я", keyed: true }
            ]
        }
        function test_refusedKeyChangesNothing(data) {
            var field = makeField(4, undefined, data.keyed ? keyedFieldComponent : fieldComponent)
            verify(harness.typeText("ЖЖ"))
            field.cursorPosition = data.cursor
            field.texts = []
            if (data.typed !== undefined)
                verify(harness.typeText(data.typed))
            else
                paste(field, data.pasted)
            compare(field.text, "ЖЖ")
            compare(field.cursorPosition, data.cursor)
            compare(field.texts, [])
            if (data.keyed)
                compare(field.keysSeen, 3, "the page read every key")
        }

        // What an input method composes shows beside the text while it is
        // composed; what it hands over is kept as far as the bytes hold it.
        function test_composed() {
            var field = makeField(6)
            verify(harness.typeText("ab"))
            verify(harness.sendInputMethod("ЖЖЖ", ""))
            compare(field.text, "ab")
            compare(field.preeditText, "ЖЖЖ")
            verify(harness.sendInputMethod("", "ЖЖЖ"))
            compare(field.text, "abЖЖ")
            compare(field.preeditText, "")
            compare(field.cursorPosition, 4)
        }

        // The program's text is shown whole, even one longer than the
        // bytes; the user's next edit leaves what they hold.
        function test_programText() {
            var field = makeField(5)
            field.text = "ЖЖЖЖ"
            compare(field.text, "ЖЖЖЖ")
            field.cursorPosition = 4
            keyClick(Qt.Key_Backspace)
            compare(field.text, "ЖЖ")
        }
    }
}
