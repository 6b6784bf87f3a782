import QtQuick 2.15
import OKIRO 1.0

// Drives a CAN settings page as a user does, on the program's settings
// stack with the real kernel: opens it through the menu's settings button,
// finds its rows and their controls by name, picks combo-box entries and
// types into fields. Declare it in a HarnessWindow file with the file's
// TestCase: `CanPageDriver { id: can; testCase: testCase }`.
QtObject {
    id: driver

    property var testCase: null
    // The page `open` pushed last.
    property var page: null
    // The name of the page's row list.
    property string listName: "listOfMessages"

    function stack() {
        return oKiro.settingsStacks()[0]
    }

    // Opens the settings stack of `device`'s menu (the dash's by default) and
    // pushes the page named `name` with `props` on it, as its menus do; it
    // returns once every row of the page exists.
    function open(name, props, device) {
        AppSettings.lastDeviceIdSelected = device === undefined ? OkiroEnums.Device_oKiro7 : device
        page = oKiro.openStackPage(testCase, name, props || {})
        waitRows()
        return page
    }

    // Every row of the list exists (after an open or a rebuild).
    function waitRows() {
        var view = list()
        testCase.tryVerify(function () {
            return view.model.count > 0 && view.itemAtIndex(view.model.count - 1) !== null
        }, 15000, "rows of " + listName)
    }

    // Takes every stack away, the page with it.
    function closeAll() {
        oKiro.settingsStacks().forEach(function (settings) { settings.destroy() })
        page = null
        testCase.wait(0)
    }

    function list() {
        return testCase.findChild(page, listName)
    }

    function row(i) {
        return list().itemAtIndex(i)
    }

    // Control `name` of row i.
    function control(i, name) {
        return testCase.findChild(row(i), name)
    }

    function texts(box) {
        var result = []
        for (var i = 0; i < box.model.count; ++i)
            result.push(box.model.get(i).text)
        return result
    }

    // Lays out the rows around `item` now: a row places a control that has
    // just been shown only when it is next drawn.
    function settle(item) {
        for (var up = item.parent; up; up = up.parent) {
            if (typeof up.forceLayout === "function")
                up.forceLayout()
        }
    }

    // Picks the entry with `text` in a combo box by clicking it in the open
    // list.
    function choose(box, text) {
        var index = texts(box).indexOf(text)
        testCase.verify(index >= 0, "no entry " + text + " in " + JSON.stringify(texts(box)))
        testCase.verify(box.visible && box.enabled, "the box is not usable")
        settle(box)
        oKiro.chooseInCombo(testCase, box, index)
        testCase.compare(box.currentIndex, index)
    }

    // Replaces a field's text by typing `text` into it; Enter ends the edit.
    function type(field, text) {
        testCase.verify(field.visible && field.enabled, "the field is not usable")
        settle(field)
        testCase.mouseClick(field)
        testCase.tryVerify(function () { return field.activeFocus })
        field.selectAll()
        testCase.keyClick(Qt.Key_Delete)
        for (var i = 0; i < text.length; ++i)
            testCase.keyClick(text[i])
        testCase.keyClick(Qt.Key_Return)
    }

    // The settings panel, once it has slid fully in (open) or out.
    function panel(open) {
        var popUp = testCase.findChild(page, "settingsPopUp")
        testCase.tryVerify(function () { return popUp.openness === (open ? 1 : 0) }, 5000, "panel open " + open)
        return popUp
    }
}
