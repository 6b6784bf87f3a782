import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// A test case around the module's condition editor, for a HarnessWindow file
// (id `oKiro`): every test starts from the module's default settings with
// slots 0 to `takenSlots` - 1 of the pool holding conditions (so a new one
// takes slot `takenSlots`) and nothing pending, and leaves no editor,
// message or fake module behind (nor changed dash settings, with
// `resetsDash`). open() creates the editor as its openers
// do; the helpers act on it as a user does and read what reached the model.
TestCase {
    id: conditionEditorCase

    readonly property string editorUrl: "qrc:/OKIRO/qml/logicDialogs/InternalFunctionSettingsDialog.qml"
    readonly property var kernel: oKiro.oKiroKernel
    readonly property int takenSlots: 3
    // The slot a new condition takes.
    readonly property int freeSlot: takenSlots

    property var editor: null
    // How often the editor open now emitted onAccepted and onCanceled.
    property int acceptedCount: 0
    property int canceledCount: 0
    // A fake module a test started; stopped after the test.
    property var device: null
    // True: the dash's settings, which a test changed, go back to the
    // defaults after each test.
    property bool resetsDash: false

    function init() {
        kernel.loadDefaultPdmSettings(false)
        for (var i = 0; i < takenSlots; ++i) {
            var taken = DevSettings.pdm.functions[i]
            taken.configBits = 1 << OkiroEnums.FunctionIsInternal
            taken.inChannelType = OkiroEnums.ChannelType_Constant
        }
        DevSettings.pdm.hasChanges = false
        oKiro.openerCalls = []
    }

    function cleanup() {
        if (editor)
            editor.destroy()
        editor = null
        closeMessages()
        oKiro.closePopups(conditionEditorCase)
        if (resetsDash) {
            kernel.resetOkiroSettings()
            DevSettings.dash.hasChanges = false
        }
        if (device) {
            device.stop()
            device = null
            tryCompare(kernel, "oKiroStatus", 0, 10000)
        }
        oKiro.setUp(1280, 800, false)
        tryVerify(function () { return oKiro.sizeApplied })
    }

    // ---- opening and closing ----

    // The editor, created on the window as its openers create it;
    // `created(editor)` runs at once, before any event.
    function open(props, created) {
        acceptedCount = 0
        canceledCount = 0
        editor = Qt.createComponent(editorUrl).createObject(oKiro, props || {})
        verify(editor !== null)
        if (created)
            created(editor)
        editor.onAccepted.connect(function () { ++conditionEditorCase.acceptedCount })
        editor.onCanceled.connect(function () { ++conditionEditorCase.canceledCount })
        // One that refused to open is already going.
        if (!editor.isClosing)
            tryCompare(editor, "opacity", 1)
        return editor
    }

    // Opens an existing condition in slot `id` whose fields are `fields`
    // (PdmFunctionSettings properties; `bits`: bit numbers of configBits).
    function openStored(id, fields, props) {
        storeCondition(id, fields)
        var all = Object.assign({ thisFunctionId: id }, props || {})
        return open(all)
    }

    function storeCondition(id, fields) {
        var func = DevSettings.pdm.functions[id]
        var bits = 1 << OkiroEnums.FunctionIsInternal
        for (var key in fields) {
            if (key === "bits")
                fields.bits.forEach(function (bit) { bits |= 1 << bit })
            else
                func[key] = fields[key]
        }
        func.configBits = bits
        DevSettings.pdm.hasChanges = false
    }

    function waitClosed() {
        tryVerify(function () { return findChild(oKiro, "internalFunctionSettingsDialog") === null })
        editor = null
    }

    function save() {
        verify(editor.saveButton.enabled, "Save is enabled")
        mouseClick(editor.saveButton)
        waitClosed()
    }

    function messages() {
        var found = []
        var items = oKiro.openedItems()
        for (var i = 0; i < items.length; ++i) {
            if (items[i].objectName === "infoDialog")
                found.push(items[i])
        }
        return found
    }

    function closeMessages() {
        messages().forEach(function (dialog) { dialog.destroy() })
        wait(0)
    }

    // ---- the form ----

    function part(name) {
        return findChild(editor, name)
    }

    // Scrolls the form until `item` is wholly in view.
    function bringIntoView(item) {
        // Rows just shown or hidden are placed at the next frame.
        part("formGrid").forceLayout()
        var form = part("formFlickable")
        form.ensureItemVisibleY(item, 0)
        tryVerify(function () {
            var top = item.mapToItem(form, 0, 0).y
            return top >= 0 && top + item.height <= form.height
        })
    }

    function texts(box) {
        var out = []
        for (var i = 0; i < box.model.count; ++i)
            out.push(box.model.get(i).text)
        return out
    }

    // Picks the entry `text` of the selector `name` as a user does.
    function choose(name, text) {
        var box = part(name)
        var index = texts(box).indexOf(text)
        verify(index >= 0, "no entry " + text + " in " + JSON.stringify(texts(box)))
        verify(box.visible && box.enabled, name + " can be used")
        bringIntoView(box)
        oKiro.chooseInCombo(conditionEditorCase, box, index)
    }

    // What the form shows: the rows that are visible, by the names of their
    // controls.
    function shownRows() {
        var names = ["inChannelTypeComboBox", "inChannelComboBox", "operatorComboBox", "riseOrFallEdgeComboBox",
                     "timeSecOrMinComboBox", "eepromStateComboBox", "initialStateComboBox", "maxValueFields",
                     "minValueFields", "hystOnTimeSpinBox", "hystOffTimeSpinBox", "invertResultComboBox"]
        return names.filter(function (name) {
            var item = part(name)
            return item.visible && (item.parent.visible !== false)
        })
    }

    // Types `text` into the value field `field` as a user does.
    function retype(field, text) {
        bringIntoView(field)
        mouseClick(field)
        field.selectAll()
        keyClick(Qt.Key_Delete)
        verify(harness.typeText(text))
    }

    // The fields the editor writes, of slot `id`, as plain values.
    function record(id) {
        var func = DevSettings.pdm.functions[id]
        return {
            type: func.inChannelType, channel: func.inChannel, operator: func.conditionOperator,
            bits: func.configBits, on: func.trueDelayHystOrFlash, off: func.falseDelayHystOrFlash,
            value: func.constValueToCompareWith, max: func.constMaxValueToCompareWith,
            min: func.constMinValueToCompareWith
        }
    }

    function flags() {
        var pdm = DevSettings.pdm
        return { functions: pdm.functionsHasChanges, outputs: pdm.outputsHasChanges,
                 keypads: pdm.keypadsHasChanges, other: pdm.otherHasChanges }
    }
}
