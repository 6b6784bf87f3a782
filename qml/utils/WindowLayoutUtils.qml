import QtQuick 2.15
import QtQuick.Window 2.15

// Keeps the desktop window's position and height between runs: puts the
// window back on the screen that holds most of it, inside that screen with a
// margin, and saves its place half a second after the last change. Brings
// the window to the front when asked. On phones and tablets, where the
// window fills the screen, it only does the latter.
Item {
    id: windowUtils
    objectName: "windowUtils"
    visible: false

    // Restore and save do nothing on phones and tablets.
    property bool isMobile: Qt.platform.os === "android" || Qt.platform.os === "ios"
    // True once restoreWindow has placed the window; saving waits for it.
    property bool isRestored: false
    // The window to place (x, y, width, height, visible, screen).
    property var win: null
    // Holds app_x, app_y and app_height; -1 means not saved.
    property var settings: null
    // The screens to choose from, each with virtualX, virtualY, width and
    // height.
    property var screens: Qt.application.screens

    readonly property int margin: 10

    Timer {
        id: _saveTimer
        objectName: "_saveTimer"
        interval: 500
        repeat: false
        onTriggered: {
            if (windowUtils.win && windowUtils.settings && windowUtils.isRestored && windowUtils.win.visible)
                windowUtils.saveWindow()
        }
    }

    // The larger of lo and the smaller of hi and v: lo wins when it
    // exceeds hi.
    function clamp(v, lo, hi) {
        return Math.max(lo, Math.min(hi, v))
    }

    // The whole screen in virtual-desktop coordinates, not only its free
    // area.
    function screenRect(screen) {
        return { x: screen.virtualX, y: screen.virtualY, width: screen.width, height: screen.height }
    }

    function rectIntersectionArea(a, b) {
        var w = Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x)
        var h = Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y)
        return w > 0 && h > 0 ? w * h : 0
    }

    // The screen that holds most of winRect; the first of equals; the
    // fallback when none holds any of it.
    function findScreenForWindowRect(winRect, fallback) {
        var best = null
        var bestArea = 0
        var list = screens || []
        for (var i = 0; i < list.length; ++i) {
            var area = rectIntersectionArea(winRect, screenRect(list[i]))
            if (area > bestArea) {
                best = list[i]
                bestArea = area
            }
        }
        return best !== null ? best : fallback
    }

    function isSaved(value) {
        return value !== undefined && value !== null && value !== -1
    }

    function restoreWindow() {
        if (!win || !settings || isMobile)
            return
        isRestored = false
        var x, y, h
        if (isSaved(settings.app_x) && isSaved(settings.app_y) && isSaved(settings.app_height)) {
            x = settings.app_x
            y = settings.app_y
            h = settings.app_height
        } else {
            // Centred on the screen the window is created on, with the
            // window's height before it changes.
            x = win.screen.width / 2 - win.width / 2
            y = win.screen.height / 2 - win.height / 2
            h = win.width / 1.6
        }
        var screen = findScreenForWindowRect({ x: x, y: y, width: win.width, height: h }, win.screen)
        var r = screenRect(screen)
        win.x = clamp(x, r.x + margin, r.x + r.width - win.width - margin)
        win.height = h
        if (win.height > r.height - 2 * margin) {
            win.height = r.height - 2 * margin
            win.y = r.y + margin
        } else {
            win.y = clamp(y, r.y + margin, r.y + r.height - win.height - margin)
        }
        isRestored = true
    }

    function saveWindow() {
        _saveTimer.stop()
        if (!win || !settings || isMobile || !isRestored || !win.visible)
            return
        settings.app_x = win.x
        settings.app_y = win.y
        settings.app_height = win.height
    }

    // A burst of changes is saved once, half a second after the last one.
    function saveWindowLater() {
        if (isMobile)
            return
        _saveTimer.restart()
    }

    function raiseWindow() {
        if (!win)
            return
        if (win.visibility === Window.Minimized) {
            win.showNormal()
            return
        }
        if (win.active)
            return
        if (Qt.platform.os !== "windows") {
            win.show()
            win.raise()
            win.requestActivate()
            return
        }
        // Windows lets a program take the front only from a minimised
        // window.
        win.showMinimized()
        Qt.callLater(function () {
            win.visibility = Window.Windowed
            win.show()
            win.raise()
            win.requestActivate()
        })
    }

    // The last place is kept when the window goes, whatever the timer's state.
    Component.onDestruction: saveWindow()
}
