import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// A test case around the name fields whose names a settings record keeps in
// a fixed number of bytes, for a HarnessWindow file (id `oKiro`; declare
// `MyTextField { id: clipboardSource; visible: false }` in it too). A file
// gives its fields as rows of a table and runs `checkRow(row)` for each:
// against a fake device of the row's kind, names are typed key by key and
// pasted into six of the field's slots, "Применить" sends them, the bytes
// the device then holds are read, the settings are downloaded again and
// the page reopened. Every name must show as it was typed as far as the
// record holds it, in whole letters, reach the device exactly as the field
// showed it, and come back the same. `checkRefusedKey(row)` (for the rows
// of `listRows()`, whose field a list holds) fills a name's bytes, applies
// it and types and pastes one letter more: nothing of the page changes.
//
// A row: { tag, device ("pdm" or "dash"), size (the record's field, in
// bytes, the NUL that ends a shorter name included), chars (the field's
// character limit), open() (opens the page; the case keeps it in `page`),
// list and field (object names of the page's row list and of a row's name
// field), offset(k) (where slot k's field lies in the device's image),
// optional: prepare() (sets up the model first), mixed (a name of Latin
// and wider letters whose limit falls inside a letter, when the default
// cannot), enter(k, action) and shown(k) (for an editor that opens per
// slot: acts and returns the field's text after it) }.
TestCase {
    id: nameBytesCase

    readonly property var kernel: oKiro.oKiroKernel
    property var page: null
    property var device: null
    readonly property int slotCount: 6

    readonly property string latin: "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    readonly property string cyrillic: "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЭЮЯабвгдежзийклмнопрстуфхцчшщэюя"
    readonly property string pasted: "Вентилятор_радиатора_левый_очень_длинный_Fan_Left_Radiator_Cooling"

    SignalSpy {
        id: downloads
        target: nameBytesCase.kernel
        signalName: "newConfigDownloadedFromOkiro"
    }

    function init() {
        kernel.resetOkiroSettings()
        kernel.loadDefaultPdmSettings(true)
        DevSettings.dash.hasChanges = false
        DevSettings.pdm.hasChanges = false
    }

    function cleanup() {
        closePages()
        if (device) {
            device.stop()
            device = null
            tryCompare(kernel, "oKiroStatus", 0, 10000)
        }
        oKiro.isPdmSettingsOnScreen = false
        oKiro.setUp(1280, 800, false)
        tryCompare(oKiro, "sizeApplied", true)
    }

    function closePages() {
        for (var name of ["counterFunctionDialog", "popup", "infoDialog"]) {
            var left = findChild(oKiro, name)
            while (left) {
                left.destroy()
                wait(0)
                left = findChild(oKiro, name)
            }
        }
        oKiro.settingsStacks().forEach(function (stack) { stack.destroy() })
        page = null
        wait(0)
    }

    // ---- names and their bytes, counted here on their own ----

    // The code points of `text`, each as its text.
    function codePoints(text) {
        var points = []
        for (var i = 0; i < text.length; ++i) {
            var unit = text.charCodeAt(i)
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.length) {
                points.push(text.substr(i, 2))
                ++i
            } else {
                points.push(text[i])
            }
        }
        return points
    }

    function utf8Size(text) {
        return encodeURIComponent(text).replace(/%[0-9A-F]{2}/g, "x").length
    }

    // What a field of `chars` characters and `bytes` bytes takes of `text`,
    // typed or pasted: its longest start within both.
    function fitted(text, bytes, chars) {
        var kept = ""
        for (var point of codePoints(text)) {
            if (kept.length + point.length > chars || utf8Size(kept + point) > bytes)
                break
            kept += point
        }
        return kept
    }

    // The name in the `size` bytes at `offset` of `image`: up to the first
    // NUL, as UTF-8.
    function nameIn(image, offset, size) {
        var bytes = new Uint8Array(image).slice(offset, offset + size)
        var end = bytes.indexOf(0)
        if (end < 0)
            end = size
        return decodeURIComponent(Array.from(bytes.slice(0, end), function (b) {
            return "%" + (b < 16 ? "0" : "") + b.toString(16)
        }).join(""))
    }

    // The six names of a row: a Latin name at the limit and one past it, a
    // Cyrillic one at the limit and one past it, a mixed one whose limit
    // falls inside a two-byte letter, and a long pasted one. None has a
    // narrower letter after a wider one that does not fit, so that typed
    // key by key it keeps the start `fitted` gives.
    function namesOf(row) {
        var limit = row.size - 1
        var latinAt = Math.min(limit, row.chars)
        var cyrillicAt = Math.min(Math.floor(limit / 2), row.chars)
        var mixed = row.mixed
        if (mixed === undefined) {
            var lead = latin.substr(0, (limit - 1) % 2 === 0 ? 2 : 1)
            mixed = lead + cyrillic.substr(0, Math.ceil((limit - lead.length) / 2) + 1)
        }
        return [
            { tag: "Latin at the limit", text: latin.substr(0, latinAt) },
            { tag: "Latin past the limit", text: latin.substr(0, latinAt + 1) },
            { tag: "Cyrillic at the limit", text: cyrillic.substr(0, cyrillicAt) },
            { tag: "Cyrillic past the limit", text: cyrillic.substr(0, cyrillicAt + 1) },
            { tag: "mixed, the limit inside a letter", text: mixed, inside: true },
            { tag: "pasted", text: pasted, paste: true }
        ]
    }

    // ---- acting as a user does ----

    function listRow(row, k) {
        var view = findChild(page, row.list)
        verify(view !== null, row.list)
        tryVerify(function () {
            view.positionViewAtIndex(k, ListView.Contain)
            view.forceLayout()
            return view.itemAtIndex(k) !== null
        }, 5000, "row " + k)
        return view.itemAtIndex(k)
    }

    function fieldOf(row, k) {
        var field = findChild(listRow(row, k), row.field)
        verify(field !== null, row.field + " of row " + k)
        return field
    }

    // Empties `field` and types `name` into it, or pastes it through the
    // clipboard with the keyboard's shortcut.
    function enterInto(field, name) {
        mouseClick(field)
        tryVerify(function () { return field.activeFocus }, 5000, "the field has the keyboard")
        field.selectAll()
        keyClick(Qt.Key_Delete)
        compare(field.text, "")
        if (name.paste) {
            clipboardSource.text = name.text
            clipboardSource.selectAll()
            clipboardSource.copy()
            field.forceActiveFocus()
            keySequence(StandardKey.Paste)
        } else {
            verify(harness.typeText(name.text))
        }
        return field.text
    }

    function enter(row, k, name) {
        if (row.enter)
            return row.enter(k, function (field) { return enterInto(field, name) })
        return enterInto(fieldOf(row, k), name)
    }

    function shown(row, k) {
        return row.shown ? row.shown(k) : fieldOf(row, k).text
    }

    function storedNames(row) {
        var image = device.image()
        var names = []
        for (var k = 0; k < slotCount; ++k)
            names.push(nameIn(image, row.offset(k), row.size))
        return names
    }

    // ---- a key the bytes refuse ----

    // A name that fills the record's bytes in fewer letters than the
    // field's limit, so that its bytes, not its letters, refuse the next
    // one: two-byte letters, or three-byte signs where those would need
    // too many, and a narrower letter for what is left.
    function fullName(row) {
        var limit = row.size - 1
        var wide = Math.floor(limit / 2) + limit % 2 < row.chars ? "Ж" : "€"
        var count = Math.floor(limit / utf8Size(wide))
        var rest = limit - count * utf8Size(wide)
        var name = Array(count + 1).join(wide) + (rest === 1 ? "a" : rest === 2 ? "Ж" : "")
        verify(utf8Size(name) === limit && name.length < row.chars, row.tag + ": " + name)
        return name
    }

    // The rows whose field a list row holds (not an editor of its own).
    function listRows() {
        return rows().filter(function (row) { return row.list !== undefined })
    }

    // A name that fills slot 2's record, applied; then, at its end, a letter
    // typed and one pasted, of which the bytes keep nothing: the field keeps
    // its text, and the page has nothing to apply, for either.
    function checkRefusedKey(row) {
        if (row.prepare)
            row.prepare()
        var settings = row.device === "pdm" ? DevSettings.pdm : DevSettings.dash
        DevSettings.dash.hasChanges = false
        DevSettings.pdm.hasChanges = false
        oKiro.changeCurrentDeviceInterface(row.device === "pdm" ? OkiroEnums.Device_oZor12
                                                                : OkiroEnums.Device_oKiro7)
        device = oKiro.connectDevice(nameBytesCase, row.device)
        row.open()
        var slot = 2
        var name = fullName(row)
        var field = fieldOf(row, slot)
        compare(enterInto(field, { text: name }), name)
        mouseClick(page.applyButtonRight)
        tryVerify(function () { return storedNames(row)[slot] === name }, 10000, "the name went")
        tryVerify(function () { return !page.applyButtonRight.visible && !settings.hasChanges }, 10000,
                  "nothing left to apply")
        for (var way of ["typed", "pasted"]) {
            mouseClick(field)
            tryVerify(function () { return field.activeFocus }, 5000, "the field has the keyboard")
            keyClick(Qt.Key_End)
            if (way === "pasted") {
                clipboardSource.text = "H"
                clipboardSource.selectAll()
                clipboardSource.copy()
                field.forceActiveFocus()
                keySequence(StandardKey.Paste)
            } else {
                verify(harness.typeText("H"))
            }
            compare(field.text, name, way)
            verify(!settings.hasChanges, way + ": the page is not changed")
            waitForRendering(page)
            verify(!page.applyButtonRight.visible, way + ": nothing to apply")
        }
    }

    // ---- the whole round ----

    function checkRow(row) {
        var names = namesOf(row)
        var limit = row.size - 1
        if (row.prepare)
            row.prepare()
        DevSettings.dash.hasChanges = false
        DevSettings.pdm.hasChanges = false
        var dev = row.device === "pdm" ? OkiroEnums.Device_oZor12 : OkiroEnums.Device_oKiro7
        oKiro.changeCurrentDeviceInterface(dev)
        device = oKiro.connectDevice(nameBytesCase, row.device)
        row.open()

        var typed = []
        for (var k = 0; k < slotCount; ++k) {
            var text = enter(row, k, names[k])
            var expected = fitted(names[k].text, limit, row.chars)
            compare(text, expected, names[k].tag)
            verify(utf8Size(text) <= limit, names[k].tag)
            if (names[k].inside) {
                // The case is what it claims: the next letter, two bytes
                // wide, would end one byte past the limit.
                var next = codePoints(names[k].text)[codePoints(text).length]
                compare(utf8Size(text), limit - 1, names[k].tag)
                compare(utf8Size(next), 2, names[k].tag)
            }
            typed.push(text)
        }

        mouseClick(page.applyButtonRight)
        var last = []
        tryVerify(function () {
            last = storedNames(row)
            return JSON.stringify(last) === JSON.stringify(typed)
        }, 10000, "the names sent")
        compare(last, typed)

        closePages()
        downloads.clear()
        kernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.GetSettings, 0)
        tryVerify(function () { return downloads.count > 0 }, 10000, "the settings came")
        verify(oKiro.settleLink(nameBytesCase, device))
        row.open()
        for (k = 0; k < slotCount; ++k)
            compare(shown(row, k), typed[k], names[k].tag + ", downloaded")
    }
}
