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

    // The program's one kernel, as the real window holds it. The test
    // environment points every address at loopback, so it idles offline
    // unless a test starts a fake device.
    readonly property alias oKiroKernel: harnessKernel
    OkiroKernel { id: harnessKernel; objectName: "oKiroKernel" }

    // What the dash-screen preview reaches on the window by name.
    // The window's scale of the skin area (main screen loader width / 1280);
    // tests set it to the width of the skin area they build, divided by 1280.
    property real skinScale: 1
    // Access-point name of the connected device; empty until it is known.
    property string wifi_device_name: ""
    // The main menu's mode button, of which the preview sets the title.
    readonly property QtObject mainMenuLeft: QtObject {
        readonly property QtObject listButton: QtObject {
            property string title: "Режим "
        }
    }
    // The layer over the skin area while the current mode is disabled, with
    // its own settings cog, which the skin header places. The stand-in shows
    // it at once, without the fade.
    property alias disabledModeMask: modeMask

    // The dialogs the preview opens, recorded instead of opened: each call
    // appends { name, args } (args an array) to `openerCalls`.
    property var openerCalls: []
    function recordOpener(name, args) {
        var calls = Array.from(openerCalls)
        calls.push({ name: name, args: Array.from(args) })
        openerCalls = calls
    }
    function sensorMenuShow(parent_id, availableStdSensors, availableCustomSensors, isCircuitSensorsAvailable) {
        recordOpener("sensorMenuShow", arguments)
    }
    function warningDialogShow(currIndex) { recordOpener("warningDialogShow", arguments) }
    function showRpmWarningDialog() { recordOpener("showRpmWarningDialog", arguments) }
    function gearSettingsDialogShow() { recordOpener("gearSettingsDialogShow", arguments) }
    function modeMenuShow() { recordOpener("modeMenuShow", arguments) }
    function showTripConfigDialog() { recordOpener("showTripConfigDialog", arguments) }

    // The end of the warnings, as the real window has it: 1500 ms after the
    // first of the closing dialogs (a call while the timer runs does not
    // restart it) every cell lowers its warning flag.
    signal disableAllWarnings()
    function warningDialogClosed() {
        if (!timerDisableAllWarnings.running)
            timerDisableAllWarnings.start()
    }
    Timer {
        id: timerDisableAllWarnings
        interval: 1500
        onTriggered: harnessWindow.disableAllWarnings()
    }

    Item {
        id: modeMask
        objectName: "disabledModeMask"
        anchors.fill: parent
        z: 100
        property bool isThisModeActive: true
        property alias settings_button: maskSettingsButton
        opacity: isThisModeActive ? 0 : 1
        visible: opacity !== 0

        Rectangle {
            anchors.fill: parent
            color: "#333"
            opacity: 0.8
        }
        MouseArea { anchors.fill: parent }
        Image {
            id: maskSettingsButton
            objectName: "maskSettingsButton"
            source: "qrc:/OKIRO/images/icons/settings_yellow.svg"
            sourceSize.width: 59 * harnessWindow.scaleX
            opacity: maskCogArea.pressed ? 0.5 : 1
            MouseArea {
                id: maskCogArea
                anchors.fill: parent
                onClicked: harnessWindow.modeMenuShow()
            }
        }
    }

    onWidthChanged: AppStyle.appWindowWidth = width
    Component.onCompleted: {
        AppStyle.appWindowWidth = width
        DevSettings.dash = harnessKernel.currentOkiroSettings
        DevSettings.pdm = harnessKernel.currentPdmSettings
    }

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
