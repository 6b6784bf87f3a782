import QtQuick 2.15
import OKIRO 1.0

// A decimal number with floatDec decimals between floatFrom and floatTo,
// taken keystroke by keystroke while the field is enabled. A comma typed as
// the decimal separator is read as a point.
MyTextField {
    id: control

    property real floatValue: 0.001
    property real floatFrom: 0.001
    property real floatTo: 10000
    property int floatDec: 3

    signal validFloatEntered()

    // The field's caption as its page shows it (the label beside or above
    // it), which the message names when the field holds a save back; never
    // the placeholder, which shows only while the field is empty.
    property string fieldLabel: ""
    // Whether the page's save, apply and OK wait for this field: while it is
    // shown and can be edited, unless the page says otherwise (a value it
    // stores from a field it disables too).
    property bool checkedOnSave: visible && enabled
    // The text stands for a value outside the bounds, or for no value the
    // field holds: typed past them, emptied, or the bounds moved under the
    // value (a source with other decimals). A value a page loads beyond the
    // bounds it set is shown as it is stored and refuses nothing, until the
    // bounds move or the user types.
    readonly property bool isRefused: !showsOwnValue || (outOfRange && !isLoadedBeyondBounds)
    // Alike as far as the field shows decimals.
    readonly property bool showsOwnValue: {
        var shown = parseFloat(text.replace(",", "."))
        return !isNaN(shown) && displayText(shown, floatDec) === displayText(floatValue, floatDec)
    }
    readonly property bool outOfRange: floatValue < floatFrom || floatValue > floatTo
    readonly property bool isLoadedBeyondBounds: floatValue === outsideValue && floatFrom === outsideFrom
                                                 && floatTo === outsideTo
    // The last value set from outside, with the bounds it met.
    property var outsideValue: undefined
    property var outsideFrom: undefined
    property var outsideTo: undefined
    function rangeText() {
        return String(floatFrom) + " – " + String(floatTo)
    }

    // "0" for no decimals, "0.0" for one, "0.00" for more.
    function zeroText(decimals) {
        return decimals <= 0 ? "0" : decimals === 1 ? "0.0" : "0.00"
    }

    // toFixed rounds the stored binary value, an exact half away from zero.
    function displayText(value, decimals) {
        if (value === 0 || isNaN(value))
            return zeroText(decimals)
        return value.toFixed(Math.max(0, Math.min(decimals, 100)))
    }

    // Set on completion. Before it the validator may not have its bounds yet,
    // so the initial text is not taken as a value.
    property bool completed: false
    Component.onCompleted: completed = true

    // A number is never cut: it shows whole, drawn smaller where the field
    // is too narrow for it.
    fitsText: true
    enabled: false
    text: zeroText(floatDec)
    maximumLength: 12
    validator: DoubleValidator { bottom: control.floatFrom; top: control.floatTo; decimals: control.floatDec }
    inputMethodHints: Qt.platform.os === "ios" ? Qt.ImhPreferNumbers : Qt.ImhFormattedNumbersOnly

    color: acceptableInput ? "black" : "red"
    backColor: text.length > 0 ? "white" : "#ff7f7f"
    borderColor: activeFocus ? (acceptableInput ? "lightGreen" : "red") : AppStyle.borderColor

    onFloatValueChanged: {
        if (!storedValue.taking) {
            outsideValue = floatValue
            outsideFrom = floatFrom
            outsideTo = floatTo
        }
        storedValue.valueSet()
        if (!activeFocus)
            text = displayText(floatValue, floatDec)
    }
    onFloatDecChanged: {
        if (!activeFocus)
            text = displayText(floatValue, floatDec)
    }

    // A refused text holds the value the field had before the edit, not the
    // last prefix taken; the field shows that value again on a commit. A
    // text typed in another form of the same value (1.5 for 1.500) stays as
    // typed.
    StoredValueGuard {
        id: storedValue
        field: control
        showsValue: function () {
            return control.acceptableInput && parseFloat(control.text.replace(",", ".")) === control.floatValue
        }
        valueText: function () { return control.displayText(control.floatValue, control.floatDec) }
        readValue: function () { return control.floatValue }
        writeValue: function (value) { control.floatValue = value }
    }
    property alias keepsRefusedText: storedValue.keepsRefusedText
    property alias heldByMessage: storedValue.heldByMessage
    Keys.onPressed: function (event) { storedValue.keyPressed(event) }

    onTextChanged: {
        if (!enabled || !completed || storedValue.writing)
            return
        storedValue.typed(function () {
            if (acceptableInput) {
                var typed = parseFloat(text.replace(",", "."))
                storedValue.take(function () { control.floatValue = typed })
                validFloatEntered()
            } else {
                // Judged again through the change this makes.
                var withPoint = text.replace(",", ".")
                if (withPoint !== text)
                    text = withPoint
                else if (storedValue.refuse())
                    validFloatEntered()
            }
        })
    }
}
