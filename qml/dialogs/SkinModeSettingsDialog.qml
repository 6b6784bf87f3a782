import QtQuick 2.15
import OKIRO 1.0

// The settings of the dash's current screen mode (placeholder): switching
// the mode on or off and making it the mode shown at power-on.
PagePlaceholder {
    id: skinModeSettingsDialog
    objectName: "skinModeSettingsDialog"
    dialogTitle.text: "Режим " + (oKiroKernel.curSkinMode + 1)
    dialogText.text: ""
    backgroundItemHeight: 450 * AppStyle.pixelScale

    // The current skin's settings bytes, read again on every change.
    property var skinBytes: []
    readonly property int enabledModes: skinBytes[OkiroEnums.ModesEnabled] || 0
    readonly property int defaultMode: skinBytes[OkiroEnums.DefaultMode] || 0
    readonly property bool isModeOn: ((enabledModes >> oKiroKernel.curSkinMode) & 1) === 1
    readonly property bool isDefaultMode: defaultMode === oKiroKernel.curSkinMode

    function readSkin() {
        var skins = DevSettings.dash.commonSettings.skinsSettings
        skinBytes = skins[oKiroKernel.curSkinNum] || []
    }

    Component.onCompleted: {
        readSkin()
        oKiroKernel.configChangedSignal.connect(readSkin)
    }
    Component.onDestruction: oKiroKernel.configChangedSignal.disconnect(readSkin)

    Column {
        parent: skinModeSettingsDialog.backgroundItem
        anchors.centerIn: parent
        spacing: 30 * AppStyle.pixelScale

        BasicButton {
            id: modeOnOffButton
            objectName: "modeOnOffButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: skinModeSettingsDialog.isModeOn ? "сделать не активным" : "сделать активным"
            enabled: !skinModeSettingsDialog.isDefaultMode
            onClicked: oKiroKernel.saveNewSkinSettings(OkiroEnums.ModesEnabled,
                                                       skinModeSettingsDialog.enabledModes
                                                       ^ (1 << oKiroKernel.curSkinMode))
        }
        BasicButton {
            id: defaultModeButton
            objectName: "defaultModeButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "сделать по умолчанию"
            enabled: !skinModeSettingsDialog.isDefaultMode
            onClicked: oKiroKernel.saveNewSkinSettings(OkiroEnums.DefaultMode, oKiroKernel.curSkinMode)
        }
    }
}
