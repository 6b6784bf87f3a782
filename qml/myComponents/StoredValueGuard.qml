import QtQuick 2.15
import OKIRO 1.0

// Keeps a number field from showing one value while another is stored and
// sent, and from storing a value the user never meant. A field takes every
// acceptable keystroke, so on the way to a refused text ("251" over a bound
// of 250) it passes through acceptable prefixes ("2", "25"). While the text
// is refused the field's value is the one it held before the edit began, so
// whatever the page stores, applies or sends is that value, never a prefix.
//
// An edit begins with the first typed change after the field took or lost
// the focus, after Return or Enter committed its text, after a refused text
// gave way to the stored value, or after a value was set from outside. On a
// commit (Return, Enter, Escape, the focus leaving, settings applied) a
// refused text gives way to the text of the stored value. The field does
// not take that text back (`writing` tells it), so the page hears nothing
// and the value keeps its precision.
//
// The prefixes an edit passes through are written by the page, which raises
// its device's change flag. An edit that gives the stored value back gives
// back its own field only: a device that had no edits waiting when it began
// has its flags lowered again, unless anything else was changed since (a
// control that took no focus, the kernel), which still waits to be applied.
// The field hands each typed text to `typed`, so that the raises its own
// writes and its page's make are told from those of anything else.
QtObject {
    id: guard

    // The field watched.
    property Item field: null
    // Whether the field's text stands for the value the field holds.
    property var showsValue: function () { return true }
    // The text of the value the field holds.
    property var valueText: function () { return "" }
    // The field's value, and how to give it back the value an edit began with.
    property var readValue: function () { return undefined }
    property var writeValue: function (value) {}
    // Return, Enter and settings announced by the kernel leave a refused
    // text as it is: the field's owner decides what becomes of it, as the
    // message pop-up does, whose entry stays as typed until it is mended
    // or the pop-up is left.
    property bool keepsRefusedText: false
    // Set while a save gate's message tells the user about the field's
    // refused text: the text stays as typed although the message takes the
    // focus, so that the message speaks of what the field shows. When the
    // message goes (or the field takes the focus back) the field shows the
    // stored value again, as on any commit.
    property bool heldByMessage: false
    onHeldByMessageChanged: {
        if (!heldByMessage)
            restore()
    }
    // True while the guard writes the field's text.
    property bool writing: false
    // True while the field takes a value from its own text, or the guard
    // gives the value back.
    property bool taking: false

    // The value held when the edit under way began.
    property var editBase: undefined
    property bool hasEditBase: false
    // Whether each device had edits waiting when the edit began, its count
    // of flag raises then, and how many of the raises since were the
    // field's own.
    property bool dashHadChanges: false
    property bool moduleHadChanges: false
    property int dashMarksAtBegin: 0
    property int moduleMarksAtBegin: 0
    property int ownDashMarks: 0
    property int ownModuleMarks: 0
    // How deep the field's own handling of a text runs (it may set its
    // text again from within).
    property int ownDepth: 0

    // The field shows its stored value again.
    signal restored()

    // The field is about to take or refuse a typed text.
    function beginEdit() {
        if (!hasEditBase) {
            editBase = readValue()
            hasEditBase = true
            dashHadChanges = DevSettings.dash !== null && DevSettings.dash.hasChanges
            moduleHadChanges = DevSettings.pdm !== null && DevSettings.pdm.hasChanges
            dashMarksAtBegin = dashMarks()
            moduleMarksAtBegin = moduleMarks()
            ownDashMarks = 0
            ownModuleMarks = 0
        }
    }

    function dashMarks() {
        return DevSettings.dash !== null ? DevSettings.dash.changesMarked : 0
    }
    function moduleMarks() {
        return DevSettings.pdm !== null ? DevSettings.pdm.changesMarked : 0
    }

    // The field takes or refuses a typed text in `handle`, and tells its
    // page: whatever flags that raises are the edit's own.
    function typed(handle) {
        var dashBefore = dashMarks()
        var moduleBefore = moduleMarks()
        ++ownDepth
        try {
            handle()
        } finally {
            --ownDepth
        }
        if (ownDepth === 0) {
            ownDashMarks += dashMarks() - dashBefore
            ownModuleMarks += moduleMarks() - moduleBefore
        }
    }

    // After the page has written the value given back: the flags the edit's
    // prefixes raised come down, where they were down when it began and
    // nothing but the edit raised any since.
    function lowerRaisedFlags() {
        if (!dashHadChanges && DevSettings.dash !== null && DevSettings.dash.hasChanges
                && dashMarks() - dashMarksAtBegin <= ownDashMarks)
            DevSettings.dash.hasChanges = false
        if (!moduleHadChanges && DevSettings.pdm !== null && DevSettings.pdm.hasChanges
                && moduleMarks() - moduleMarksAtBegin <= ownModuleMarks)
            DevSettings.pdm.hasChanges = false
    }

    // The next typed change starts a new edit.
    function endEdit() {
        hasEditBase = false
    }

    // The field takes `value` from its text; `write` stores it.
    function take(write) {
        typed(function () {
            beginEdit()
            taking = true
            write()
            taking = false
        })
    }

    // The text is refused: the value goes back to what it was before the
    // edit. Returns whether it had moved away from it.
    function refuse() {
        beginEdit()
        if (readValue() === editBase)
            return false
        typed(function () {
            taking = true
            writeValue(editBase)
            taking = false
        })
        Qt.callLater(lowerRaisedFlags)
        return true
    }

    // A value set from outside: an edit under way starts again from it.
    function valueSet() {
        if (!taking)
            endEdit()
    }

    // A refused text gives way to the stored value, which ends the edit. An
    // accepted one stands for the value already, and the edit goes on: the
    // kernel announces settings at other times than an apply too (after a
    // sync check, say), and typing on must still fall back on the value
    // from before the edit.
    function restore() {
        if (field === null || showsValue())
            return
        endEdit()
        writing = true
        field.text = valueText()
        writing = false
        restored()
    }

    property Connections focusWatch: Connections {
        target: guard.field
        function onActiveFocusChanged() {
            guard.endEdit()
            if (guard.field.activeFocus)
                guard.heldByMessage = false
            else if (!guard.heldByMessage)
                guard.restore()
        }
        // The field keeps the focus: what it took is the value the next
        // edit starts from.
        function onAccepted() {
            guard.endEdit()
        }
    }

    property Connections applyWatch: Connections {
        target: typeof oKiroKernel !== "undefined" ? oKiroKernel : null
        ignoreUnknownSignals: true
        function onConfigChangedSignal() {
            if (!guard.keepsRefusedText && !guard.heldByMessage)
                guard.restore()
        }
    }

    // Return, Enter and Escape are commits. Escape goes on to the page (it
    // may close it); Return and Enter on a refused text keep the focus in the
    // field, now showing the stored value, so the next keys still land there.
    function keyPressed(event) {
        if (event.key === Qt.Key_Escape) {
            restore()
        } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !keepsRefusedText
                   && field !== null && !showsValue()) {
            restore()
            event.accepted = true
        }
    }
}
