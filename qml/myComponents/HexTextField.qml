import QtQuick 2.15
import OKIRO 1.0

// A whole number written "0x" and hexadecimal digits, not above intTo, taken
// keystroke by keystroke while the field is enabled. The "0x" prefix is put
// back whenever it goes missing, even while the field is disabled.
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
    property var hexValidator: RegularExpressionValidator { regularExpression: /^0x[0-9A-Fa-f]+/ }

    readonly property bool prefixRule: Qt.platform.os !== "android"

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
    Keys.onPressed: function (event) { storedValue.keyPressed(event) }

    onTextChanged: {
        if (enabled && !storedValue.writing) {
            var number = acceptableInput ? parseHex(text) : null
            if (number !== null && number <= intTo) {
                isValid = true
                storedValue.take(function () { control.intValue = number })
            } else {
                if (acceptableInput)
                    isValid = false
                storedValue.refuse()
            }
        }
        // Judged again through the change this makes.
        if (prefixRule && text.indexOf("0x") < 0)
            text = "0x" + text.toUpperCase()
    }
}
