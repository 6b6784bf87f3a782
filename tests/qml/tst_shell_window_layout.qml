import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import OKIRO 1.0

// The window's place between runs and the splash item. The window, its
// screens and the preferences are plain objects here, so that any screen
// layout can be played and every write to the preferences counted.
HarnessWindow {
    id: oKiro

    Component {
        id: utilsComponent
        WindowLayoutUtils {}
    }

    TestCase {
        id: testCase
        name: "WindowLayout"
        when: windowShown

        function screen(x, y, w, h) {
            return { virtualX: x, virtualY: y, width: w, height: h }
        }

        // A window 900 wide at the height the desktop window starts with.
        function plainWindow(onScreen) {
            return { x: 0, y: 0, width: 900, height: 515, visible: true, screen: onScreen }
        }

        // Preferences that count every write.
        function countingSettings(x, y, h) {
            var settings = { writes: 0, values: { app_x: x, app_y: y, app_height: h } }
            ;["app_x", "app_y", "app_height"].forEach(function (key) {
                Object.defineProperty(settings, key, {
                    get: function () { return settings.values[key] },
                    set: function (value) { settings.values[key] = value; settings.writes += 1 }
                })
            })
            return settings
        }

        function makeUtils(win, settings, screens) {
            var utils = createTemporaryObject(utilsComponent, oKiro)
            utils.isMobile = false
            utils.win = win
            utils.settings = settings
            utils.screens = screens
            return utils
        }

        function test_restore_data() {
            var full = screen(0, 0, 1920, 1080)
            return [
                { tag: "first run on one screen: centred, the height asked 900 / 1.6",
                  stored: [-1, -1, -1], screens: [full], current: full,
                  x: 510, y: 1080 / 2 - 515 / 2, height: 900 / 1.6 },
                { tag: "a stored place mostly on the second screen: kept inside it",
                  stored: [1800, 500, 700], screens: [full, screen(1920, 0, 1280, 1024)], current: full,
                  x: 1930, y: 1024 - 700 - 10, height: 700 },
                { tag: "equal shares: the first screen wins",
                  stored: [550, 100, 600], screens: [screen(0, 0, 1000, 1000), screen(1000, 0, 1000, 1000)],
                  current: full, x: 1000 - 900 - 10, y: 100, height: 600 },
                { tag: "no screen holds it: pulled into the current one",
                  stored: [5000, 3000, 700], screens: [screen(0, 0, 1920, 1080)], current: full,
                  x: 1920 - 900 - 10, y: 1080 - 700 - 10, height: 700 },
                { tag: "no screens reported: the current one",
                  stored: [400, 200, 600], screens: [], current: full, x: 400, y: 200, height: 600 },
                { tag: "a window wider than its screen: 10 from the left edge",
                  stored: [300, 20, 500], screens: [screen(0, 0, 800, 1080)], current: screen(0, 0, 800, 1080),
                  x: 10, y: 20, height: 500 },
                { tag: "a height taller than the screen: the screen less the margins",
                  stored: [100, 300, 1200], screens: [full], current: full, x: 100, y: 10, height: 1060 },
                { tag: "x of -1 counts as not saved",
                  stored: [-1, 100, 600], screens: [full], current: full,
                  x: 510, y: 1080 / 2 - 515 / 2, height: 900 / 1.6 }
            ]
        }
        function test_restore(data) {
            var win = plainWindow(data.current)
            var settings = countingSettings(data.stored[0], data.stored[1], data.stored[2])
            var utils = makeUtils(win, settings, data.screens)
            utils.restoreWindow()
            verify(utils.isRestored)
            fuzzyCompare(win.x, data.x, 1e-9)
            fuzzyCompare(win.y, data.y, 1e-9)
            fuzzyCompare(win.height, data.height, 1e-9)
            compare(settings.writes, 0)
        }

        function test_clampLetsTheLowerBoundWin() {
            var utils = makeUtils(plainWindow(screen(0, 0, 100, 100)), countingSettings(-1, -1, -1), [])
            compare(utils.clamp(50, 10, 0), 10)
            compare(utils.clamp(-5, 0, 10), 0)
            compare(utils.clamp(15, 0, 10), 10)
        }

        function restoredUtils() {
            var full = screen(0, 0, 1920, 1080)
            var win = plainWindow(full)
            var settings = countingSettings(200, 100, 600)
            var utils = makeUtils(win, settings, [full])
            utils.restoreWindow()
            return { utils: utils, win: win, settings: settings }
        }

        function test_movesWithinHalfASecondWriteOnce() {
            var setUp = restoredUtils()
            var lastMove = 0
            var longestGap = 0
            var before = 0
            for (var step = 1; step <= 4; ++step) {
                if (step > 1)
                    longestGap = Math.max(longestGap, Date.now() - lastMove)
                before = setUp.settings.writes
                setUp.win.x = 200 + 10 * step
                setUp.win.y = 100 + 5 * step
                setUp.utils.saveWindowLater()
                lastMove = Date.now()
                wait(100)
            }
            tryVerify(function () { return setUp.settings.writes > before }, 5000)
            verify(Date.now() - lastMove >= 450, "written " + (Date.now() - lastMove) + " ms after the last move")
            // Only a machine that stalled half a second between two moves may
            // have let an earlier write through.
            if (longestGap < 400)
                compare(before, 0, "moves at most " + longestGap + " ms apart")
            compare(setUp.settings.writes, before + 3)
            compare(setUp.settings.values, { app_x: 240, app_y: 120, app_height: 600 })
            wait(700)
            compare(setUp.settings.writes, before + 3)
        }

        function test_saveIsRefused_data() {
            return [
                { tag: "before the restore", restore: false, visible: true, mobile: false },
                { tag: "while the window is hidden", restore: true, visible: false, mobile: false },
                { tag: "on a phone", restore: true, visible: true, mobile: true }
            ]
        }
        function test_saveIsRefused(data) {
            var full = screen(0, 0, 1920, 1080)
            var win = plainWindow(full)
            var settings = countingSettings(-1, -1, -1)
            var utils = makeUtils(win, settings, [full])
            utils.isMobile = data.mobile
            if (data.restore)
                utils.restoreWindow()
            win.visible = data.visible
            utils.saveWindowLater()
            wait(700)
            utils.saveWindow()
            compare(settings.writes, 0)
            compare(settings.values, { app_x: -1, app_y: -1, app_height: -1 })
        }

        function test_phoneRestoreLeavesTheWindow() {
            var win = plainWindow(screen(0, 0, 1920, 1080))
            var utils = makeUtils(win, countingSettings(100, 100, 600), [win.screen])
            utils.isMobile = true
            utils.restoreWindow()
            verify(!utils.isRestored)
            compare(win.x, 0)
            compare(win.height, 515)
        }

        function test_savingNowStopsTheTimer() {
            var setUp = restoredUtils()
            setUp.win.x = 333
            setUp.utils.saveWindowLater()
            setUp.utils.saveWindow()
            compare(setUp.settings.writes, 3)
            compare(setUp.settings.values.app_x, 333)
            wait(700)
            compare(setUp.settings.writes, 3)
        }

        function test_destructionSavesAPendingChange() {
            var setUp = restoredUtils()
            setUp.win.height = 640
            setUp.utils.saveWindowLater()
            setUp.utils.destroy()
            tryVerify(function () { return setUp.settings.writes === 3 }, 5000)
            compare(setUp.settings.values.app_height, 640)
        }

        // The real preferences: the keys of AppSettings, -1 until saved.
        function test_worksWithThePreferences() {
            var full = screen(0, 0, 1920, 1080)
            var win = plainWindow(full)
            var utils = makeUtils(win, AppSettings, [full])
            compare(AppSettings.app_x, -1)
            utils.restoreWindow()
            utils.saveWindow()
            compare(AppSettings.app_x, 510)
            compare(AppSettings.app_height, 562)
            tryVerify(function () { return harness.storedValue("app_x") == 510 })
        }

        function test_raiseWindow_data() {
            return [
                { tag: "minimised: shown normally", visibility: Window.Minimized, active: false,
                  calls: ["showNormal"] },
                { tag: "behind another window: shown, raised, activated", visibility: Window.Windowed,
                  active: false, calls: ["show", "raise", "requestActivate"] },
                { tag: "already in front: nothing", visibility: Window.Windowed, active: true, calls: [] }
            ]
        }
        function test_raiseWindow(data) {
            var calls = []
            var win = { visibility: data.visibility, active: data.active }
            ;["showNormal", "show", "raise", "requestActivate", "showMinimized"].forEach(function (name) {
                win[name] = function () { calls.push(name) }
            })
            var utils = makeUtils(win, null, [])
            utils.raiseWindow()
            compare(calls, data.calls)
        }

        Item {
            id: loaderArea
            width: 800
            height: 500
        }

        function test_splashScreen() {
            var component = Qt.createComponent("qrc:/OKIRO/qml/splashScreen.qml")
            compare(component.status, Component.Ready, component.errorString())
            var splash = component.createObject(loaderArea)
            compare(splash.width, 800)
            compare(splash.color, Qt.color("black"))
            var image = findChild(splash, "splashImage")
            compare(image.sourceSize.width, 200)
            compare(image.source, Qt.resolvedUrl("qrc:/OKIRO/images/splash.svg"))
            tryCompare(image, "status", Image.Ready)
            fuzzyCompare(image.x + image.width / 2, 400, 0.5)
            fuzzyCompare(image.y + image.height / 2, 250, 0.5)
            splash.destroy()
        }
    }
}
