import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The simple overlay frame through dialogs built on it: shown at once with
// the focus, its close icon's geometry, every way of closing, and one fade
// and one destruction however often it is asked to close.
HarnessWindow {
    id: oKiro

    // What the dialogs built below report when they go.
    property int destructions: 0

    Component {
        id: dialogComponent
        BasicSimpleDialog {
            id: built
            objectName: "builtDialog"
            property alias panel: panel
            Component.onDestruction: oKiro.destructions = oKiro.destructions + 1
            // A panel with no mouse area of its own.
            Rectangle {
                id: panel
                objectName: "panel"
                width: 300
                height: 200
                anchors.centerIn: parent
                color: "#F4F5F7"
            }
        }
    }

    Component {
        id: guardedComponent
        BasicSimpleDialog {
            objectName: "guardedDialog"
            property alias panel: panel
            Component.onDestruction: oKiro.destructions = oKiro.destructions + 1
            Rectangle {
                id: panel
                width: 300
                height: 200
                anchors.centerIn: parent
                MouseArea { anchors.fill: parent }
            }
        }
    }

    TestCase {
        id: testCase
        name: "BasicSimpleDialog"
        when: windowShown

        function init() {
            oKiro.destructions = 0
        }

        function cleanup() {
            oKiro.setUp(1280, 800, false)
            tryVerify(function () { return oKiro.sizeApplied })
        }

        function open(component) {
            var dialog = component.createObject(oKiro)
            verify(dialog !== null)
            return dialog
        }

        function gone() {
            return oKiro.destructions === 1
        }

        function test_shownAtOnce() {
            var dialog = open(dialogComponent)
            compare(dialog.opacity, 1)
            compare(dialog.visible, true)
            compare([dialog.width, dialog.height], [oKiro.width, oKiro.height])
            verify(dialog.activeFocus)
            var icon = findChild(dialog, "cornerCloseIcon")
            compare([icon.x, icon.y, icon.width, icon.height], [1280 - 135, 45, 90, 90])
            compare(icon.z, 10)
            var plate = findChild(dialog, "closePlate")
            compare(plate.width, 63)
            compare(plate.color, Qt.color("#efefef"))
            var image = findChild(dialog, "closeImage")
            compare([image.sourceSize.width, image.sourceSize.height], [25, 25])
            dialog.hideThisDialog()
            tryVerify(gone)
        }

        function test_waysToClose_data() {
            return [
                { tag: "close icon", act: function (d) { mouseClick(findChild(d, "cornerCloseIcon")) } },
                { tag: "corner of the icon's square",
                  act: function (d) { mouseClick(findChild(d, "cornerCloseIcon"), 2, 2) } },
                { tag: "backdrop", act: function (d) { mouseClick(d, 20, d.height - 20) } },
                { tag: "empty spot of the panel", act: function (d) { mouseClick(d.panel) } },
                { tag: "escape", act: function (d) { keyClick(Qt.Key_Escape) } },
                { tag: "back", act: function (d) { keyClick(Qt.Key_Back) } },
                { tag: "a signal with arguments", act: function (d) { d.hideThisDialog(7, "x") } }
            ]
        }
        function test_waysToClose(data) {
            var dialog = open(dialogComponent)
            var fade = findChild(dialog, "opacityAndDestroy")
            data.act(dialog)
            verify(fade.running)
            tryVerify(gone, 5000)
        }

        // A panel that takes its clicks keeps the dialog open.
        function test_panelWithItsOwnMouseArea() {
            var dialog = open(guardedComponent)
            mouseClick(dialog.panel)
            wait(300)
            compare(dialog.opacity, 1)
            dialog.hideThisDialog()
            tryVerify(gone)
        }

        // Two clicks on the close icon within the fade, or a signal while it
        // fades: one fade, one destruction.
        function test_closedOnce() {
            var dialog = open(dialogComponent)
            var fade = findChild(dialog, "opacityAndDestroy")
            var icon = findChild(dialog, "cornerCloseIcon")
            mouseClick(icon)
            verify(fade.running)
            // Well into the 200 ms fade, but before its end.
            tryVerify(function () { return oKiro.destructions > 0 || dialog.opacity < 0.9 }, 5000)
            if (oKiro.destructions > 0)
                skip("the machine stalled past the whole fade")
            var opacity = dialog.opacity
            verify(opacity < 1, "opacity " + opacity)
            mouseClick(icon)
            dialog.hideThisDialog()
            verify(dialog.opacity <= opacity)
            tryVerify(gone, 5000)
            wait(400)
            compare(oKiro.destructions, 1)
        }

        // The toast stays above an open overlay.
        function test_toastAbove() {
            var toast = Qt.createComponent("qrc:/OKIRO/qml/myComponents/PopUpMessage.qml").createObject(oKiro)
            var dialog = open(dialogComponent)
            verify(toast.z > dialog.z)
            toast.destroy()
            dialog.hideThisDialog()
            tryVerify(gone)
        }
    }
}
