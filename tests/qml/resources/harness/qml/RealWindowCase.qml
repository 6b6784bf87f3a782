import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "OpenedItems.js" as OpenedItems
import "FocusMark.js" as FocusMark

// A test case around the program's own main window (qml/main.qml), created
// as the program creates it, one fresh window with its own kernel per test.
// A file makes it its root (import "qrc:/harness/qml") and calls
// openWindow() in each test; the window goes after every test. Not for a
// HarnessWindow file, whose kernel would dial the same fake device.
TestCase {
    id: realWindowCase

    readonly property string windowUrl: "qrc:/OKIRO/qml/main.qml"
    property var win: null
    property var kernel: null
    // The window's main screen area and menu (ids of the window).
    property var loader: null
    property var menu: null

    // Closes the window of the test and stops the peers the test started
    // (a device left running, by a test that failed half-way, would be
    // dialled by the next test's window); call from cleanup().
    function closeWindow() {
        if (win) {
            win.destroy()
            win = null
            kernel = null
            loader = null
            menu = null
        }
        harness.stopPeers()
        // Objects destroyed above go when the event loop next deletes.
        wait(0)
    }

    // A new main window, created with `props`, once its start screen is up.
    // `created(win)`, when given, is called as soon as the window exists,
    // before any event is handled: what the window starts on its completion
    // may be over on a busy machine by the time its screen is up.
    function openWindow(props, created) {
        var component = Qt.createComponent(windowUrl)
        compare(component.status, Component.Ready, component.errorString())
        win = component.createObject(null, props || {})
        verify(win !== null)
        if (created)
            created(win)
        kernel = findChild(win, "oKiroKernel")
        verify(kernel !== null)
        loader = findChild(win, "mainScreenLoader")
        menu = findChild(win, "mainMenu")
        tryCompare(loader, "status", Loader.Ready)
        waitForRendering(win.contentItem)
        return win
    }

    // The window's children of that objectName (pages and dialogs opened
    // under it).
    function openedNamed(objectName) {
        var found = []
        // The messages lie on the window's pop-up layer.
        var children = OpenedItems.over(win.contentItem)
        for (var i = 0; i < children.length; ++i) {
            if (children[i].objectName === objectName)
                found.push(children[i])
        }
        return found
    }

    function openedOne(objectName) {
        var found = openedNamed(objectName)
        compare(found.length, 1, "opened " + objectName)
        return found[0]
    }

    function closeOpened(objectName) {
        var found = openedNamed(objectName)
        for (var i = 0; i < found.length; ++i)
            found[i].destroy()
        wait(0)
    }

    // The message pop-up open on the window, or null.
    function popupOf(window) {
        return findChild(window, "popup")
    }

    function startDevice(role) {
        var device = harness.startDevice(role, kernel)
        verify(device !== null)
        return device
    }

    // A fake device of `role` ("dash" or "pdm") holding the window kernel's
    // own image, so that the connection raises no sync dialog, once the
    // kernel is online, its settings check has ended (for the dash, after
    // the image it fetches once the check found both alike has been
    // compared: the window hears "synchronized" only then) and the busy
    // display of the connection's exchanges has gone: it takes every click,
    // and on a busy machine it is still up well after the status turns
    // online.
    function connectDevice(role) {
        var checkEnded = false
        function endCheck() { checkEnded = true }
        kernel.syncCompletedSignal.connect(endCheck)
        kernel.showSyncDiaglog.connect(endCheck)
        var device = null
        try {
            device = startDevice(role)
            verify(device.takeImageOf(kernel))
            tryCompare(kernel, "oKiroStatus", 1, 10000)
            tryVerify(function () { return checkEnded }, 10000, "the settings check ended")
        } finally {
            kernel.syncCompletedSignal.disconnect(endCheck)
            kernel.showSyncDiaglog.disconnect(endCheck)
        }
        tryCompare(win, "isBusyOnScreen", false, 10000)
        return device
    }

    // Whether the keyboard's mark stands on `item`: it has the active focus
    // and the window's fence marks its place.
    function marks(item) {
        return FocusMark.marks(findChild(win, "keyboardFocusMark").fence, item)
    }

    function clickItem(item) {
        verify(item !== null)
        verify(item.visible)
        mouseClick(item)
    }
}
