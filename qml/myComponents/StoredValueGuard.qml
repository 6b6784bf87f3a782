import QtQuick 2.15

// Keeps a number field from showing one value while another is stored and
// sent. A field takes every acceptable keystroke, so a text it refused (or
// one that a value set while the user typed left behind) stays on screen
// over the value it holds. When the field loses the focus, and when the
// kernel announces applied or replaced settings, such a text gives way to the
// text of the stored value. The field does not take that text back
// (`writing` tells it), so the page hears nothing and the value keeps its
// precision.
QtObject {
    id: guard

    // The field watched.
    property Item field: null
    // Whether the field's text stands for the value the field holds.
    property var showsValue: function () { return true }
    // The text of the value the field holds.
    property var valueText: function () { return "" }
    // True while the guard writes the field's text.
    property bool writing: false

    // The field shows its stored value again.
    signal restored()

    function restore() {
        if (field === null || showsValue())
            return
        writing = true
        field.text = valueText()
        writing = false
        restored()
    }

    property Connections focusWatch: Connections {
        target: guard.field
        function onActiveFocusChanged() {
            if (!guard.field.activeFocus)
                guard.restore()
        }
    }

    property Connections applyWatch: Connections {
        target: typeof oKiroKernel !== "undefined" ? oKiroKernel : null
        ignoreUnknownSignals: true
        function onConfigChangedSignal() { guard.restore() }
    }
}
