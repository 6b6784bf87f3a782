import QtQuick 2.15
import OKIRO 1.0

// The settings of the screen mode the preview shows now: whether the dash
// offers the mode at all, and whether it is the mode shown at power-on. Two
// buttons over the dimmed window; a click beside them closes the dialog.
// Only an active mode can become the default, and the default mode cannot
// be switched off.
BasicSimpleDialog {
    id: modeMenu
    objectName: "modeMenu"

    // The current skin's 24 settings bytes. These bindings follow the
    // kernel's configChangedSignal, which notifies the skin and mode and
    // which the kernel emits after every change stored here. A skin number
    // beyond the stored skins (from a file or the dash) gives no bytes.
    readonly property var curSkinSettings: DevSettings.dash.commonSettings.skinsSettings[oKiroKernel.curSkinNum] || []
    // The mode names one of the blocks the current skin keeps; any other
    // number is left alone.
    readonly property bool isModeKnown: {
        var skin = DevSettings.dash.skinsPos[oKiroKernel.curSkinNum]
        return skin !== undefined && oKiroKernel.curSkinMode < skin.length
               && curSkinSettings.length > OkiroEnums.DefaultMode
    }
    readonly property bool isThisModeActive: isModeKnown
                                             && ((curSkinSettings[OkiroEnums.ModesEnabled] >> oKiroKernel.curSkinMode) & 1) === 1
    readonly property bool isThisModeDefault: isModeKnown
                                              && curSkinSettings[OkiroEnums.DefaultMode] === oKiroKernel.curSkinMode

    readonly property real buttonHeight: 100 * scaleX

    function toggleActive() {
        var enabledModes = curSkinSettings[OkiroEnums.ModesEnabled]
        var bit = 1 << oKiroKernel.curSkinMode
        if (isThisModeActive) {
            oKiroKernel.saveNewSkinSettings(OkiroEnums.ModesEnabled, enabledModes & ~bit)
            hideThisDialog()
        } else {
            oKiroKernel.saveNewSkinSettings(OkiroEnums.ModesEnabled, enabledModes | bit)
        }
    }

    function makeDefault() {
        oKiroKernel.saveNewSkinSettings(OkiroEnums.DefaultMode, oKiroKernel.curSkinMode)
        hideThisDialog()
    }

    BasicButton {
        id: warningsButton
        objectName: "warningsButton"
        anchors.horizontalCenter: parent.horizontalCenter
        y: (modeMenu.height - 3 * modeMenu.buttonHeight) / 2
        height: modeMenu.buttonHeight
        text: modeMenu.isThisModeActive ? "сделать не активным" : "сделать активным"
        color: modeMenu.isThisModeActive ? "#E24147" : "#67AA43"
        enabled: modeMenu.isModeKnown && !modeMenu.isThisModeDefault
        onClicked: modeMenu.toggleActive()
    }

    BasicButton {
        id: removeButton
        objectName: "removeButton"
        anchors.horizontalCenter: parent.horizontalCenter
        y: warningsButton.y + 2 * modeMenu.buttonHeight
        height: modeMenu.buttonHeight
        text: modeMenu.isThisModeDefault ? "этот режим активный при включении" : "сделать по умолчанию"
        color: "#67AA43"
        enabled: modeMenu.isThisModeActive && !modeMenu.isThisModeDefault
        onClicked: modeMenu.makeDefault()
    }
}
