import QtQuick 2.15
import OKIRO 1.0

// What the page-opening benchmark asks of the program's window to find the
// control a user clicks next. Made in the main window's context, so that the
// window's names (oKiro, its openers) resolve here as they do in the pages.
QtObject {
    id: driver

    // The names the click expressions use: the driver and the native helper.
    readonly property QtObject d: driver
    readonly property var b: bench

    // The value of a click expression or statement, as { value } or
    // { error }; evaluated here, where the module's names resolve.
    function evaluate(code) {
        try {
            return { value: eval(code) }
        } catch (e) {
            return { error: String(e) }
        }
    }

    // The settings stack under the window, or null.
    function stack() {
        var children = oKiro.contentItem.children
        for (var i = children.length - 1; i >= 0; --i) {
            if (children[i].objectName === "settingsStackView")
                return children[i]
        }
        return null
    }

    // The page on top of the settings stack, or null.
    function top() {
        var s = stack()
        return s ? s.currentItem : null
    }

    // A button of the main menu.
    function mainButton(name) {
        return bench.find(bench.find(oKiro, "mainMenu"), name)
    }

    // Row `index` of `view` brought into view, or null.
    function row(view, index) {
        if (!view)
            return null
        view.positionViewAtIndex(index, ListView.Contain)
        view.forceLayout()
        return view.itemAtIndex(index)
    }

    // The last row of `view` brought into view, or null.
    function lastRow(view) {
        return view ? row(view, view.count - 1) : null
    }

    // The first row of `view` whose model entry has `role` equal to `value`.
    function rowWhere(view, role, value) {
        if (!view)
            return null
        var model = view.model
        for (var i = 0; i < model.count; ++i) {
            if (model.get(i)[role] === value)
                return row(view, i)
        }
        return null
    }

    // The clickable area of the row `idd` of the settings menu on top of the
    // stack (the dash's or the module's).
    function menuRow(idd) {
        var page = top()
        var view = bench.find(page, "mainSettingListView") || bench.find(page, "pdmSettingsListView")
        return bench.find(rowWhere(view, "idd", idd), "rowMouseArea")
    }

    // The row of sensor `id` in the list `listName` of the page on top.
    function sensorRow(listName, id) {
        return rowWhere(bench.find(top(), listName), "idd", id)
    }
}
