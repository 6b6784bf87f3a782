import QtQuick 2.15
import QtQuick.Window 2.15
import OKIRO 1.0

// Stand-in of the program's main window for the QML tests (README.md of this
// folder). A test file makes it its root, with the id `oKiro`, and puts its
// TestCase inside; everything the file creates, declared or made at run
// time with createTemporaryObject or Qt.createComponent(...).createObject(),
// then finds the window's names by context exactly as under the real window.
// Later pages' names are added here as they come.
Rectangle {
    id: harnessWindow
    objectName: "oKiro"
    width: 1280
    height: 800
    color: AppStyle.windowColor

    // True on phones and tablets. Writable here, so that a test can play
    // either platform.
    property bool isMobile: false
    readonly property real scaleX: AppStyle.pixelScale
    // The application font: controls read cFontLoaderMediumItalic.name.
    property alias cFontLoaderMediumItalic: fontLoaderMediumItalic

    // True once the view that shows the file has taken this item's size; the
    // view follows a new size when it next renders. Wait for it before a
    // test depends on the window's own size (a combo box places its list in
    // it) or clicks where only the new size has room:
    // tryCompare(oKiro, "sizeApplied", true).
    readonly property bool sizeApplied: Window.window !== null && Window.width === width
                                        && Window.height === height

    onWidthChanged: AppStyle.appWindowWidth = width
    Component.onCompleted: AppStyle.appWindowWidth = width

    FontLoader {
        id: fontLoaderMediumItalic
        source: "qrc:/OKIRO/fonts/PF_DinDisplay_Pro_Medium_Italic.ttf"
    }

    // Gives the window a size and a platform; the view that shows the file
    // follows the size.
    function setUp(windowWidth, windowHeight, mobile) {
        width = windowWidth
        height = windowHeight
        isMobile = mobile === true
    }

    // Saves a picture of `item` (the whole window when omitted), taken by
    // `testCase`, as <name>.png in the grab folder, and returns its path.
    function saveGrab(testCase, name, item) {
        var path = harness.grabPath(name)
        testCase.grabImage(item || harnessWindow).save(path)
        return path
    }
}
