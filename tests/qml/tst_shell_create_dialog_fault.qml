import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The window's createDialog when the pop-up's document cannot be made (a
// file of its own: the stand-in must be in place before the document is
// first loaded).
HarnessWindow {
    id: oKiro

    TestCase {
        name: "CreateDialogFault"
        when: windowShown

        function test_unmakeablePopUp() {
            harness.redirect("qrc:/OKIRO/qml/myComponents/MessageDialog.qml", "qrc:/harness/qml/BrokenDocument.qml")
            var called = false
            ignoreWarning(new RegExp("^MessageDialog component error: "))
            var dialog = oKiro.createDialog({ dialogText: "x" }, function () { called = true })
            compare(dialog, null)
            compare(called, false)
            compare(findChild(oKiro, "popup"), null)
        }
    }
}
