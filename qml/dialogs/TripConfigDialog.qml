import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// The dash's trip meters A and B: each shows the distance travelled since
// its last reset (the dash's distance counter less the counter stored at
// the reset, both in tenths of a kilometre) and can be reset; the box above
// them switches the odometer of the dash's current screen mode on or off.
// The counter is asked for once the dialog is open online, again when the
// link comes up while it is open, and by each reset. The dialog closes when
// the program goes to the background.
BasicDialog {
    id: tripConfigDialog
    objectName: "tripConfigDialog"

    property bool isOnline: false
    // The next counter received becomes the base of meter A or B.
    property bool isNeedToResetA: false
    property bool isNeedToResetB: false
    // The last counter received; 0 stands for none.
    property int trip: 0

    readonly property bool isValueShown: trip !== 0 && isOnline

    // The gap above and between the items of both columns, from meter A's.
    readonly property real columnGap: Math.max(0, (tripHalfA.height - tripHalfA.itemsHeight) / 4)

    isModal: true
    fullScreen: false
    showDialogButtons: false
    showWithAnimation: false
    backgroundItemWidth: 500 * AppStyle.pixelScale
    backgroundItemHeight: 380 * AppStyle.pixelScale
    backgroundItem.radius: 10 * AppStyle.pixelScale

    function distanceText(base) {
        if (!isValueShown)
            return "------"
        return ((trip - base) / 10).toFixed(1) + " км"
    }

    function askForTrips(interval) {
        timerGetTrips.interval = interval
        timerGetTrips.start()
    }

    function statusChanged() {
        if (!isOnline && oKiroKernel.oKiroStatus === 1) {
            isOnline = true
            askForTrips(1500)
        } else if (oKiroKernel.oKiroStatus === 0) {
            isOnline = false
        }
    }

    function tripRecieved(newTrip) {
        if (isNeedToResetA || isNeedToResetB) {
            if (isNeedToResetA)
                DevSettings.dash.commonSettings.tripA = newTrip
            else
                DevSettings.dash.commonSettings.tripB = newTrip
            DevSettings.dash.commonSettingsHasChanges = true
            isNeedToResetA = false
            isNeedToResetB = false
            oKiroKernel.applyNewOkiroSettings()
        }
        trip = newTrip
        console.log("newTrip: " + newTrip)
    }

    // The counter asked for at once becomes the base of the meter.
    function resetTrip(isMeterA) {
        trip = 0
        isNeedToResetA = isMeterA
        isNeedToResetB = !isMeterA
        oKiroKernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.GetTrip, 0)
    }

    // The index of the current mode's configuration byte in the current
    // skin's settings, or -1 when the kernel's skin or mode has no such byte.
    function modeConfigIndex() {
        var skin = oKiroKernel.curSkinNum
        var mode = oKiroKernel.curSkinMode
        if (skin < 0 || skin > 9 || mode < 0 || mode > 9)
            return -1
        var skins = DevSettings.dash.commonSettings.skinsSettings
        if (skin >= skins.length || skins[skin].length <= OkiroEnums.Mode_0_Config + mode)
            return -1
        return OkiroEnums.Mode_0_Config + mode
    }

    function modeConfigByte(index) {
        return DevSettings.dash.commonSettings.skinsSettings[oKiroKernel.curSkinNum][index]
    }

    // The box shows the current mode's odometer; it stays disabled where the
    // current mode has no configuration byte.
    function updateTripSettings() {
        isShowTripCheckBox.enabled = false
        var index = modeConfigIndex()
        if (index < 0)
            return
        var tripOn = 1 << OkiroEnums.ModeConfig_IsTripOn
        isShowTripCheckBox.checked = (modeConfigByte(index) & tripOn) !== 0
        isShowTripCheckBox.enabled = true
    }

    // Only the odometer bit of the mode current now changes; the kernel
    // stores it and sends it at once.
    function tripBoxChanged() {
        if (!isShowTripCheckBox.enabled)
            return
        var index = modeConfigIndex()
        if (index < 0) {
            isShowTripCheckBox.enabled = false
            return
        }
        var tripOn = 1 << OkiroEnums.ModeConfig_IsTripOn
        var config = modeConfigByte(index)
        config = isShowTripCheckBox.checked ? config | tripOn : config & ~tripOn
        oKiroKernel.saveNewSkinSettings(index, config & 0xFF)
        console.log("skin settings: " + DevSettings.dash.commonSettings.skinsSettings[oKiroKernel.curSkinNum])
    }

    Component.onCompleted: {
        oKiroKernel.oKiroStatusChangedSignal.connect(statusChanged)
        oKiroKernel.tripValueRecieved.connect(tripRecieved)
        oKiroKernel.newConfigDownloadedFromOkiro.connect(updateTripSettings)
        oKiro.applicationSuspended.connect(destroyBasicDialog)
        oKiro.applicationHidden.connect(destroyBasicDialog)
        updateTripSettings()
        if (oKiroKernel.oKiroStatus === 1) {
            isOnline = true
            askForTrips(1000)
        }
    }
    Component.onDestruction: {
        oKiroKernel.oKiroStatusChangedSignal.disconnect(statusChanged)
        oKiroKernel.tripValueRecieved.disconnect(tripRecieved)
        oKiroKernel.newConfigDownloadedFromOkiro.disconnect(updateTripSettings)
        oKiro.applicationSuspended.disconnect(destroyBasicDialog)
        oKiro.applicationHidden.disconnect(destroyBasicDialog)
    }

    // One meter: its name, its distance and its reset, in a centred column.
    component TripHalf: Item {
        id: half

        property alias title: titleLabel.text
        property alias distance: distanceLabel.text
        property alias resetButton: resetButton
        property alias resetEnabled: resetButton.enabled
        property real gap: 0
        readonly property real itemsHeight: titleLabel.height + distanceLabel.height + resetButton.height

        signal resetClicked()

        Column {
            anchors.fill: parent
            topPadding: half.gap
            spacing: half.gap

            BasicLabel {
                id: titleLabel
                objectName: half.objectName + "Title"
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
            }
            BasicLabel {
                id: distanceLabel
                objectName: half.objectName + "Distance"
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
            }
            BasicButton {
                id: resetButton
                objectName: half.objectName + "Reset"
                erases: true
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Сбросить"
                onClicked: half.resetClicked()
            }
        }
    }

    BusyIndicator {
        id: tripBusy
        objectName: "tripBusy"
        parent: tripConfigDialog.backgroundItem
        anchors.centerIn: parent
        visible: !tripConfigDialog.isValueShown
        running: visible
    }

    CheckBoxRimu {
        id: isShowTripCheckBox
        objectName: "isShowTripCheckBox"
        parent: tripConfigDialog.backgroundItem
        anchors.horizontalCenter: parent.horizontalCenter
        y: height
        text: "показывать одометр"
        enabled: false
        onCheckedChanged: tripConfigDialog.tripBoxChanged()
    }

    Row {
        parent: tripConfigDialog.backgroundItem
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter

        TripHalf {
            id: tripHalfA
            objectName: "tripA"
            width: tripConfigDialog.backgroundItem.width / 2
            height: tripConfigDialog.backgroundItem.height - 1.5 * isShowTripCheckBox.height
            gap: tripConfigDialog.columnGap
            resetEnabled: tripConfigDialog.isValueShown
            // Ends in the Cyrillic capital А.
            title: "Одометр \u0410"
            distance: tripConfigDialog.distanceText(DevSettings.dash.commonSettings.tripA)
            onResetClicked: tripConfigDialog.resetTrip(true)
        }
        TripHalf {
            id: tripHalfB
            objectName: "tripB"
            width: tripConfigDialog.backgroundItem.width / 2
            height: tripConfigDialog.backgroundItem.height - 1.5 * isShowTripCheckBox.height
            gap: tripConfigDialog.columnGap
            resetEnabled: tripConfigDialog.isValueShown
            // Ends in the Latin capital B.
            title: "Одометр B"
            distance: tripConfigDialog.distanceText(DevSettings.dash.commonSettings.tripB)
            onResetClicked: tripConfigDialog.resetTrip(false)
        }
    }
}
