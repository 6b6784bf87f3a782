import QtQuick 2.15
import OKIRO 1.0

// A whole number between intFrom and intTo, taken keystroke by keystroke
// while the field is enabled. Pages load a value while it is disabled, so that
// loading is not taken for an edit.
MyTextField {
    id: control

    property int intValue: 0
    property int intFrom: 0
    property int intTo: 250
    // Set by a page when the value cannot be used (an identifier used twice).
    property bool isBad: false
    // Why a number within the bounds is still not taken, "" when it is: a
    // page that cannot store some value (a multiplier of 0) says so here, and
    // a text of that value is refused as one past the bounds is.
    property var refusalOf: function (value) { return "" }

    signal validIntEntered()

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
    // value. A value a page loads beyond the bounds it set is shown as it is
    // stored and refuses nothing, until the bounds move or the user types.
    readonly property bool isRefused: !showsOwnValue || (outOfRange && !isLoadedBeyondBounds)
    readonly property bool showsOwnValue: /^\s*[+-]?\d+\s*$/.test(text) && parseInt(text, 10) === intValue
    readonly property bool outOfRange: intValue < intFrom || intValue > intTo
    readonly property bool isLoadedBeyondBounds: intValue === outsideValue && intFrom === outsideFrom
                                                 && intTo === outsideTo
    // The last value set from outside, with the bounds it met.
    property var outsideValue: undefined
    property var outsideFrom: undefined
    property var outsideTo: undefined
    function rangeText() {
        return intFrom + " – " + intTo
    }
    // Why the text is refused although it lies within the bounds ("" when
    // it is not).
    function refusalReason() {
        return acceptableInput ? refusalOf(parseInt(text, 10)) : ""
    }

    // Set on completion. Before it the validator may not have its bounds yet,
    // so the initial text is not taken as a value.
    property bool completed: false
    Component.onCompleted: completed = true

    // A number is never cut: it shows whole, drawn smaller where the field
    // is too narrow for it.
    fitsText: true
    enabled: false
    text: "0"
    validator: IntValidator { bottom: control.intFrom; top: control.intTo }
    inputMethodHints: Qt.platform.os === "ios" ? Qt.ImhPreferNumbers : Qt.ImhDigitsOnly

    color: acceptableInput && refusalReason() === "" ? "black" : "red"
    backColor: text.length > 0 ? "white" : "#ff7f7f"
    borderColor: activeFocus || isBad
                 ? (acceptableInput && refusalReason() === "" && intFrom <= intValue && intValue <= intTo && !isBad
                    ? "lightGreen" : "red")
                 : AppStyle.borderColor

    // While the user types, a value from outside leaves the text alone.
    onIntValueChanged: {
        if (!storedValue.taking) {
            outsideValue = intValue
            outsideFrom = intFrom
            outsideTo = intTo
        }
        storedValue.valueSet()
        if (!activeFocus)
            text = String(intValue)
    }

    // A refused text ("251" over a bound of 250) holds the value the field
    // had before the edit, not the last prefix taken ("25"); the field shows
    // that value again on a commit.
    StoredValueGuard {
        id: storedValue
        field: control
        showsValue: function () { return control.acceptableInput && parseInt(control.text, 10) === control.intValue }
        valueText: function () { return String(control.intValue) }
        readValue: function () { return control.intValue }
        writeValue: function (value) { control.intValue = value }
    }
    property alias keepsRefusedText: storedValue.keepsRefusedText
    property alias heldByMessage: storedValue.heldByMessage
    Keys.onPressed: function (event) { storedValue.keyPressed(event) }

    onTextChanged: {
        if (storedValue.writing || !enabled || !completed)
            return
        storedValue.typed(function () {
            if (acceptableInput && refusalReason() === "") {
                var typed = parseInt(text, 10)
                storedValue.take(function () { control.intValue = typed })
                validIntEntered()
            } else if (storedValue.refuse()) {
                validIntEntered()
            }
        })
    }
}
