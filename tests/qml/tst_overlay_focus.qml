import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The keyboard focus among the overlays of the program's own window: an
// overlay takes the focus when it opens, and when one closes over another
// the focus goes back to the one beneath, so that Escape keeps closing the
// dialog the user sees, whatever opened and closed over it or was used
// before it.
RealWindowCase {
    id: testCase
    name: "OverlayFocus"

    function initTestCase() {
        // The device strip waits above the top edge unless a test pulls it.
        AppSettings.deviceSelectorStartupShowCount = 50
    }

    function init() {
        AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
        AppSettings.app_x = -1
        AppSettings.app_y = -1
        AppSettings.app_height = -1
    }

    function cleanup() {
        closeWindow()
    }

    // The overlays the window opens, each found by its name once open.
    readonly property var overlays: ({
        trip: { name: "tripConfigDialog", open: function () { win.showTripConfigDialog() } },
        mode: { name: "modeMenu", open: function () { win.modeMenuShow() } },
        brightness: { name: "lightPwmDialog", open: function () { clickItem(menu.brightnessButton) } },
        settings: { name: "settingsStackView", open: function () { clickItem(menu.settingsButton) } }
    })

    // An overlay, or the settings stack's page, that has begun to close.
    function isClosing(item) {
        if (item.objectName === "settingsStackView")
            return item.currentItem === null || isClosing(item.currentItem)
        var fade = findChild(item, "opacityAndDestroy")
        return !item.enabled || item.isClosing === true || (fade !== null && fade.running)
    }

    // The overlays of that name open and not closing.
    function opened(name) {
        return openedNamed(name).filter(function (item) { return item.opacity > 0 && !isClosing(item) })
    }

    // A busy view of the kernel's over the dialog, gone again.
    function busyViewComesAndGoes() {
        kernel.showBusyWithTimeout(3000)
        tryCompare(win, "isBusyOnScreen", true)
        kernel.hideBusy()
        tryCompare(win, "isBusyOnScreen", false)
        tryVerify(function () { return openedNamed("infoDialog").length === 0 })
    }

    // A question over the dialog, answered.
    function questionComesAndGoes() {
        win.createDialog({ dialogTitle: "Внимание", dialogText: "?" }, function () {})
        var popup = popupOf(win)
        verify(popup !== null)
        tryCompare(popup, "opened", true)
        clickItem(findChild(popup, "okBtn"))
        tryVerify(function () { return popupOf(win) === null })
    }

    // A question over the dialog, closed by Escape: the key closes the
    // question alone.
    function questionEscaped() {
        win.createDialog({ dialogTitle: "Внимание", dialogText: "?", isCancelBtnVisible: true }, function () {})
        var popup = popupOf(win)
        verify(popup !== null)
        tryCompare(popup, "opened", true)
        keyClick(Qt.Key_Escape)
        tryVerify(function () { return popupOf(win) === null })
    }

    // The device strip's combo used: opened and the chosen row taken again.
    function selectorComboUsed() {
        var selector = findChild(win, "deviceSelector")
        selector.isActive = true
        var combo = findChild(selector, "deviceCombo")
        tryCompare(combo, "y", combo.height / 3)
        tryVerify(function () { return combo.mapToItem(null, 0, 0).y >= 0 })
        mouseClick(combo)
        tryCompare(combo.popup, "opened", true)
        var row = findChild(combo.popup.contentItem, "comboRow" + combo.currentIndex)
        tryVerify(function () { return row !== null })
        mouseClick(row)
        tryCompare(combo.popup, "visible", false)
        verify(combo.activeFocus)
        selector.isActive = false
    }

    function test_escapeClosesTheDialog_data() {
        var rows = []
        var before = { "after the selector's combo": selectorComboUsed }
        var over = { "after a busy view": busyViewComesAndGoes, "after a question": questionComesAndGoes,
                     "after a question closed by Escape": questionEscaped }
        for (var key in overlays) {
            for (var b in before)
                rows.push({ tag: key + ", " + b, overlay: key, before: before[b], over: null })
            for (var o in over)
                rows.push({ tag: key + ", " + o, overlay: key, before: null, over: over[o] })
        }
        return rows
    }
    function test_escapeClosesTheDialog(data) {
        openWindow()
        var overlay = overlays[data.overlay]
        if (data.before)
            data.before()
        overlay.open()
        tryVerify(function () { return opened(overlay.name).length === 1 }, 5000, overlay.name)
        var dialog = opened(overlay.name)[0]
        tryVerify(function () { return dialog.opacity === 1 })
        if (data.over) {
            data.over()
            compare(opened(overlay.name).length, 1, "still open after what came over it")
        }
        keyClick(Qt.Key_Escape)
        tryVerify(function () { return opened(overlay.name).length === 0 }, 5000, "Escape closes " + overlay.name)
    }

    // The dialog the focus came from closes before the one over it: when
    // that one goes too, the focus goes to what is still open beneath, the
    // settings pages, whose Escape then closes them.
    function test_focusGoesToTheOverlayStillOpen() {
        openWindow()
        overlays.settings.open()
        tryVerify(function () { return opened("settingsStackView").length === 1 })
        var stack = opened("settingsStackView")[0]
        tryCompare(stack, "busy", false)
        win.showTripConfigDialog()
        tryVerify(function () { return opened("tripConfigDialog").length === 1 })
        var trip = opened("tripConfigDialog")[0]
        kernel.showBusyWithTimeout(3000)
        tryCompare(win, "isBusyOnScreen", true)
        trip.destroyBasicDialog()
        tryVerify(function () { return openedNamed("tripConfigDialog").length === 0 })
        kernel.hideBusy()
        tryVerify(function () { return openedNamed("infoDialog").length === 0 })
        keyClick(Qt.Key_Escape)
        tryVerify(function () { return openedNamed("settingsStackView").length === 0 }, 5000,
                  "Escape closes the settings pages")
    }
}
