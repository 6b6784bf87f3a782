import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// A key held down acts once, on the control it went down on. Return or Space
// held on the OK of a message closes the message, and the rest of the key (its
// repeats and its release) does not press the button the focus goes back
// to: the calibration is not asked again, the export not started again.
// The keys come as each platform reports a held key: repeats flagged as
// such (and paired with releases, as X sends them), repeats as more presses
// of a key still down, and, where the file runs on an X server (the test
// entry qml-x/tst_held_keys), the server's own repeats of a key that the
// X test extension holds down.
HarnessWindow {
    id: oKiro

    readonly property string fileDialogUrl: "qrc:/OKIRO/qml/myComponents/DesktopFileDialog.qml"
    readonly property bool onX: Qt.platform.pluginName === "xcb"

    // Holds a key down as `style` says (Return unless `key` names another:
    // { code, xName, text }), from a press on the control that has the
    // focus; the repeats come once the press has had its effect.
    function holdKey(testCase, style, key) {
        key = key || { code: Qt.Key_Return, xName: "Return", text: "\r" }
        if (style === "X server") {
            var ended = harness.xKeyHoldsEnded
            testCase.verify(harness.holdKeyOnX(key.xName, 1000), "xdotool holds a key on the X display")
            testCase.tryCompare(harness, "xKeyHoldsEnded", ended + 1, 10000)
            return
        }
        var event = { key: key.code, text: key.text }
        harness.sendKey(Object.assign({ type: "press" }, event))
        testCase.wait(200)
        for (var repeat = 0; repeat < 6; ++repeat) {
            if (style === "flagged repeats")
                harness.sendKey(Object.assign({ type: "release", autoRepeat: true }, event))
            harness.sendKey(Object.assign({ type: "press", autoRepeat: style === "flagged repeats" }, event))
            testCase.wait(40)
        }
        harness.sendKey(Object.assign({ type: "release" }, event))
    }

    // On X every repeat comes after a release of its own, and a press with
    // none before it is a new press (one whose release was lost), so repeats
    // as more presses are tried off X only; there the server holds the key.
    function heldStyles() {
        var styles = [{ tag: "flagged repeats", style: "flagged repeats" }]
        if (onX)
            styles.push({ tag: "X server", style: "X server" })
        else
            styles.push({ tag: "repeats as presses", style: "repeats as presses" })
        return styles
    }

    // Return, and Space, which closes a message alike, held in each style.
    function heldKeysAndStyles() {
        var rows = []
        ;[{ name: "Return", code: Qt.Key_Return, xName: "Return", text: "\r" },
          { name: "Space", code: Qt.Key_Space, xName: "space", text: " " }].forEach(function (key) {
            heldStyles().forEach(function (style) {
                rows.push({ tag: key.name + ", " + style.tag, style: style.style, key: key })
            })
        })
        return rows
    }

    // Space held on a button, and on a part that a click operates, presses
    // it once; so does Return, which presses a button as Space does.
    TestCase {
        id: buttonCase
        name: "HeldKeysButton"
        when: windowShown

        property int clicks: 0

        Component {
            id: buttonComponent
            BasicButton { text: "Применить"; onClicked: buttonCase.clicks++ }
        }
        Component {
            id: areaComponent
            ClickArea { width: 100; height: 40; onClicked: buttonCase.clicks++ }
        }

        function test_heldKeyPressesOnce_data() {
            var rows = []
            var keys = [{ name: "Space", code: Qt.Key_Space, xName: "space", text: " " },
                        { name: "Return", code: Qt.Key_Return, xName: "Return", text: "\r" }]
            ;[{ name: "button", component: buttonComponent }, { name: "click area", component: areaComponent }]
                .forEach(function (control) {
                    keys.forEach(function (key) {
                        oKiro.heldStyles().forEach(function (style) {
                            rows.push({ tag: key.name + " on a " + control.name + ", " + style.tag,
                                        component: control.component, key: key, style: style.style })
                        })
                    })
                })
            return rows
        }
        function test_heldKeyPressesOnce(data) {
            var control = createTemporaryObject(data.component, oKiro)
            clicks = 0
            control.forceActiveFocus()
            oKiro.holdKey(buttonCase, data.style, data.key)
            wait(100)
            compare(clicks, 1)
        }
    }

    GpsModuleCase {
        id: gpsCase
        name: "HeldKeysCalibration"
        window: oKiro

        readonly property string infoUrl: "qrc:/OKIRO/qml/dialogs/InfoDialog.qml"

        function test_heldReturnOnTheMessage_data() {
            return oKiro.heldKeysAndStyles()
        }
        function test_heldReturnOnTheMessage(data) {
            connect("dash")
            device.setAccelerometerCalibration(1, -1, 100)
            openPage()
            showTab(1)
            verify(oKiro.settleLink(gpsCase, device))
            device.clearReceived()
            var calibrate = part("calibrateBtn")
            calibrate.forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryVerify(function () { return opened(infoUrl).length === 1 }, 10000)
            var ok = null
            tryVerify(function () {
                ok = oKiro.Window.activeFocusItem
                return ok !== null && ok.objectName === "okButton"
            }, 5000)
            compare(commandsSent(OkiroEnums.AccelerometerCalibration), 1)
            oKiro.holdKey(gpsCase, data.style, data.key)
            tryVerify(function () { return oKiro.Window.activeFocusItem === calibrate }, 5000)
            verify(oKiro.settleLink(gpsCase, device))
            compare(commandsSent(OkiroEnums.AccelerometerCalibration), 1)
            compare(opened(infoUrl).length, 1)
            // The focus is back where the calibration was asked, marked.
            tryCompare(oKiro.keyboardFence, "marking", true)
        }
    }

    LapsDialogCase {
        id: lapsCase
        name: "HeldKeysExport"
        window: oKiro

        function initTestCase() {
            harness.redirect(oKiro.fileDialogUrl, "qrc:/harness/qml/FileDialogStandIn.qml")
        }

        function cleanup() {
            oKiro.answersKernel = false
            cleanUpLaps()
            AppSettings.lastLogExportFolder = ""
        }

        function shownMessage() {
            var message = null
            tryVerify(function () {
                var items = oKiro.openedItems()
                for (var i = 0; i < items.length; ++i) {
                    if (items[i].objectName === "infoDialog")
                        message = items[i]
                }
                return message !== null
            }, 20000)
            return message
        }

        function test_heldReturnOnTheExportMessage_data() {
            return oKiro.heldKeysAndStyles()
        }
        function test_heldReturnOnTheExportMessage(data) {
            oKiro.answersKernel = true
            var log = storeLog("held.olog", { seconds: 120, rate: 10 })
            var page = openLaps(log.path)
            var dialog = lapsPart(page, "fileDialog")
            var exportButton = lapsPart(page, "convertLogBtn")
            exportButton.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(dialog.openCount, 1)
            var folder = harness.makeFolder("held")
            dialog.accept("file://" + folder + "/chosen.csv")
            var message = shownMessage()
            tryVerify(function () {
                var focus = oKiro.Window.activeFocusItem
                return focus !== null && focus.objectName === "okButton"
            }, 5000)
            oKiro.holdKey(lapsCase, data.style, data.key)
            tryVerify(function () { return oKiro.Window.activeFocusItem === exportButton }, 5000)
            wait(300)
            compare(dialog.openCount, 1)
            compare(harness.fileNames(folder), ["chosen.csv"])
            tryCompare(oKiro.keyboardFence, "marking", true)
        }
    }

    // A key's state ends with its release, under whatever code it comes (the
    // physical key tells), with a release that never comes (after a time),
    // however long the program has run: the focus goes back, marked, when a
    // page closed by Escape leaves it on the page beneath, and when
    // "Применить" pressed by Return or Space hides itself.
    TestCase {
        id: lostReleaseCase
        name: "HeldKeysLostRelease"
        when: windowShown

        Component {
            id: pageComponent
            Item {
                id: page
                readonly property bool holdsKeyboard: true
                property alias openButton: openButton
                property alias applyButton: applyButton
                property alias field: field
                anchors.fill: parent
                z: 100
                BasicButton {
                    id: openButton
                    objectName: "openButton"
                    x: 20; y: 20
                    text: "Открыть"
                    onClicked: topComponent.createObject(page.parent, { beneath: page })
                }
                BasicButton {
                    id: applyButton
                    objectName: "applyButton"
                    x: 20; y: 100
                    text: "Применить"
                    onClicked: visible = false
                }
                MyTextField {
                    id: field
                    objectName: "field"
                    x: 20; y: 180
                    width: 200
                }
            }
        }
        // A page over it, which Escape closes, leaving the focus to the
        // page beneath itself (as the settings stack does).
        Component {
            id: topComponent
            Item {
                id: top
                objectName: "topPage"
                readonly property bool holdsKeyboard: true
                property Item beneath: null
                anchors.fill: parent
                z: 200
                MouseArea { anchors.fill: parent }
                BasicButton { x: 300; y: 20; text: "OK" }
                Component.onCompleted: forceActiveFocus()
                Keys.onEscapePressed: {
                    beneath.forceActiveFocus()
                    top.destroy()
                }
            }
        }

        // The key typed into the field whose release is lost: "!" let go as
        // "1" (the same physical key, Shift released first), or a key whose
        // release never comes.
        function loseARelease(how) {
            if (how === "under another code") {
                harness.sendKey({ type: "press", key: Qt.Key_Exclam, scanCode: 10, text: "!" })
                harness.sendKey({ type: "release", key: Qt.Key_1, scanCode: 10, text: "1" })
            } else {
                harness.sendKey({ type: "press", key: Qt.Key_A, scanCode: 38, text: "a" })
            }
        }

        function test_focusBackAfterALostRelease_data() {
            var rows = []
            ;["under another code", "never"].forEach(function (how) {
                rows.push({ tag: "page closed by Escape, release " + how, how: how, act: "escape" })
                rows.push({ tag: "Применить by Return, release " + how, how: how, act: "apply", key: Qt.Key_Return })
                rows.push({ tag: "Применить by Space, release " + how, how: how, act: "apply", key: Qt.Key_Space })
            })
            return rows
        }
        function test_focusBackAfterALostRelease(data) {
            var page = createTemporaryObject(pageComponent, oKiro)
            verify(oKiro.tabTo(lostReleaseCase, page.field))
            loseARelease(data.how)
            if (data.act === "escape") {
                verify(oKiro.tabTo(lostReleaseCase, page.openButton))
                keyClick(Qt.Key_Space)
                tryVerify(function () { return findChild(oKiro, "topPage") !== null })
                keyClick(Qt.Key_Escape)
                tryVerify(function () { return findChild(oKiro, "topPage") === null })
                tryVerify(function () { return oKiro.marks(page.openButton) }, 5000, "the opener is marked")
            } else {
                verify(oKiro.tabTo(lostReleaseCase, page.applyButton))
                keyClick(data.key)
                tryCompare(page.applyButton, "visible", false)
                tryVerify(function () { return oKiro.marks(page.openButton) || oKiro.marks(page.field) }, 5000,
                          "a control beside it is marked")
            }
        }
    }
}
