import QtQuick 2.15
import OKIRO 1.0

// A whole number written "0x" and hexadecimal digits, not above intTo, taken
// keystroke by keystroke while the field is enabled. The "0x" prefix is put
// back whenever it goes missing, even while the field is disabled: digits
// typed over a selected text ("20") become "0x20", and a "0x" typed over the
// prefix the field shows ("0x0x") stands for that one prefix.
MyTextField {
    id: control

    property int intValue: 0
    // Only the border colour looks at the lower bound.
    property int intFrom: 0
    property int intTo: 250
    // The last value typed or set from outside is not above intTo.
    property bool isValid: false
    // Set by a page when the value cannot be used (an identifier used twice).
    property bool isBad: false
    // A finished number is "0x" and digits. Digits without the prefix, and
    // the prefix typed again over it, pass too: the field rewrites them at
    // once into that form (shownForm), before they are judged.
    property var hexValidator: RegularExpressionValidator { regularExpression: /^(?:0x0[xX]|0[xX])?[0-9A-Fa-f]+$/ }

    readonly property bool prefixRule: Qt.platform.os !== "android"

    // The field's caption as its page shows it (the label beside or above
    // it), which the message names when the field holds a save back; never
    // the placeholder, which shows only while the field is empty.
    property string fieldLabel: ""
    // Whether the page's save, apply and OK wait for this field: while it is
    // shown and can be edited, unless the page says otherwise (a value it
    // stores from a field it disables too).
    property bool checkedOnSave: visible && enabled
    // The text stands for a number above intTo, or for no number the field
    // holds: typed past it, emptied, or the bound moved under the value. A
    // value a page loads above the bound it set is shown as it is stored
    // and refuses nothing, until the bound moves or the user types. The
    // lower bound only colours the border.
    readonly property bool isRefused: !showsOwnValue || (outOfRange && !isLoadedBeyondBounds)
    readonly property bool showsOwnValue: acceptableInput && parseHex(text) === intValue
    readonly property bool outOfRange: intValue > intTo
    readonly property bool isLoadedBeyondBounds: intValue === outsideValue && intTo === outsideTo
    // The last value set from outside, with the bound it met.
    property var outsideValue: undefined
    property var outsideTo: undefined
    function rangeText() {
        return "0x" + intFrom.toString(16).toUpperCase() + " – 0x" + intTo.toString(16).toUpperCase()
    }

    // Reads a number as strtol does in base 16: leading blanks, a sign, an
    // optional 0x, then digits up to the first other character; null when
    // there is no digit.
    function parseHex(value) {
        var match = /^\s*([+-]?)(?:0[xX])?([0-9A-Fa-f]+)/.exec(value)
        if (!match)
            return null
        var number = parseInt(match[2], 16)
        return match[1] === "-" ? -number : number
    }

    // The text the field shows for a typed `value`: "0x" and the digits in
    // upper case for a text without the prefix; a doubled prefix ("0x0x1A",
    // a "0x" typed after the "0x" of an emptied field or over a "0x0")
    // gives way to one.
    function shownForm(value) {
        var shown = value
        if (shown.indexOf("0x") < 0)
            shown = "0x" + shown.toUpperCase()
        if (/^0x0[xX]/.test(shown))
            shown = "0x" + shown.slice(4)
        return shown
    }

    // A number is never cut: it shows whole, drawn smaller where the field
    // is too narrow for it.
    fitsText: true
    enabled: false
    text: ""

    color: acceptableInput ? "black" : "red"
    backColor: text.length > 0 ? "white" : "#ff7f7f"
    borderColor: activeFocus || isBad
                 ? (acceptableInput && isValid && intFrom <= intValue && intValue <= intTo && !isBad
                    ? "lightGreen" : "red")
                 : AppStyle.borderColor

    Component.onCompleted: {
        if (prefixRule)
            validator = hexValidator
        if (intValue === 0)
            text = "0x0"
    }

    onIntValueChanged: {
        if (!storedValue.taking) {
            outsideValue = intValue
            outsideTo = intTo
        }
        storedValue.valueSet()
        if (activeFocus)
            return
        text = "0x" + intValue.toString(16).toUpperCase()
        isValid = intValue <= intTo
    }

    // A refused text, or a number above intTo, holds the value the field had
    // before the edit, not the last prefix taken; the field shows that value
    // again on a commit.
    StoredValueGuard {
        id: storedValue
        field: control
        showsValue: function () { return control.acceptableInput && control.parseHex(control.text) === control.intValue }
        valueText: function () { return "0x" + control.intValue.toString(16).toUpperCase() }
        readValue: function () { return control.intValue }
        writeValue: function (value) { control.intValue = value }
        onRestored: control.isValid = control.intValue <= control.intTo
    }
    property alias keepsRefusedText: storedValue.keepsRefusedText
    property alias heldByMessage: storedValue.heldByMessage
    Keys.onPressed: function (event) { storedValue.keyPressed(event) }

    onTextChanged: {
        // Judged through the change this makes, never in the typed form.
        if (prefixRule) {
            var shown = shownForm(text)
            if (shown !== text) {
                text = shown
                return
            }
        }
        if (enabled && !storedValue.writing) {
            storedValue.typed(function () {
                var number = acceptableInput ? parseHex(text) : null
                if (number !== null && number <= intTo) {
                    isValid = true
                    storedValue.take(function () { control.intValue = number })
                } else {
                    if (acceptableInput)
                        isValid = false
                    storedValue.refuse()
                }
            })
        }
    }
}
