import QtQuick 2.15
import OKIRO 1.0
import "SpeedCalibration.js" as SpeedCalibration

// Calibrates the speed the dash measures on one pulse input against a known
// speed: the ground speed of this computer's or phone's position source
// when it offers satellite positioning (GPS mode), otherwise a fixed 60 km/h
// that the driver holds by another speedometer. The dash works the
// correction out itself; the dialog sends the command and closes once the
// dash reports success (or new settings arrive). Nothing of the settings
// model is read or written here.
BasicSimpleDialog {
    id: speedGpsCalibrationDialog
    objectName: "speedGpsCalibrationDialog"

    // The pulse input (0 to 3) that carries the speed sensor.
    property int portN: 0
    // The position source can give the reference speed.
    property bool isGpsAvailable: false
    // The last ground speed in whole km/h; 0 in fixed mode.
    property int currGpsSpeed: 0

    readonly property int fixedSpeed: 60

    // A speed measured before the mode changed (the source failed, or came
    // back) is no reference: the next position brings the current one.
    onIsGpsAvailableChanged: currGpsSpeed = 0

    // The speed the dash is told the car drives at now.
    function referenceSpeed() {
        return isGpsAvailable ? currGpsSpeed : fixedSpeed
    }

    function calibrate() {
        var command = OkiroEnums.SpeedSensor_1_GpsCalibration + portN
        console.log("speed calibration: action", OkiroEnums.CommandMessage, "command", command,
                    "speed", currGpsSpeed, "input", portN)
        oKiroKernel.sendToOkiroQueue(OkiroEnums.CommandMessage, command, referenceSpeed())
    }

    Component.onCompleted: {
        oKiroKernel.newSpeedInputCorrectionRecieved.connect(hideThisDialog)
        oKiroKernel.newConfigDownloadedFromOkiro.connect(hideThisDialog)
    }
    Component.onDestruction: {
        oKiroKernel.newSpeedInputCorrectionRecieved.disconnect(hideThisDialog)
        oKiroKernel.newConfigDownloadedFromOkiro.disconnect(hideThisDialog)
    }

    DevicePositionSource {
        id: src
        objectName: "src"
        updateInterval: 100
        active: true
        preferredPositioningMethods: SpeedCalibration.Source.SatellitePositioningMethods

        onSetUp: {
            console.log("position source methods:", SpeedCalibration.methodsName(supportedPositioningMethods))
            speedGpsCalibrationDialog.isGpsAvailable = SpeedCalibration.gpsModeOnSetUp(supportedPositioningMethods)
        }
        onSourceErrorChanged: {
            console.log("position source error:", SpeedCalibration.errorName(sourceError))
            speedGpsCalibrationDialog.isGpsAvailable = SpeedCalibration.gpsModeAfterError(
                        sourceError, supportedPositioningMethods, isMobile)
        }
        onGroundSpeed: function (metresPerSecond) {
            console.log("ground speed, m/s:", metresPerSecond)
            speedGpsCalibrationDialog.currGpsSpeed = SpeedCalibration.shownSpeed(
                        metresPerSecond, speedGpsCalibrationDialog.isGpsAvailable)
        }
    }

    // The panel takes no taps of its own: a tap beside the button closes the
    // dialog as a tap on the backdrop does.
    Rectangle {
        id: panel
        objectName: "panel"
        anchors.centerIn: parent
        width: 0.7 * parent.width
        height: 0.7 * parent.height
        color: "#F4F5F7"

        BasicLabel {
            id: text1
            objectName: "text1"
            anchors.top: parent.top
            anchors.topMargin: 30 * scaleX
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 60 * scaleX
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: AppStyle.basicTitleSize
            text: speedGpsCalibrationDialog.isGpsAvailable
                  ? "калибровка датчика скорости по GPS с мобильного телефона"
                  : "калибровка датчика скорости"
        }

        // The left half, below the title.
        Item {
            id: leftHalf
            anchors.left: parent.left
            anchors.top: text1.bottom
            anchors.bottom: parent.bottom
            width: parent.width / 2

            BasicLabel {
                id: text3
                objectName: "text3"
                anchors.centerIn: parent
                width: parent.width - 40 * scaleX
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.pixelSize: speedGpsCalibrationDialog.isGpsAvailable ? 175 * scaleX : 25 * scaleX
                text: speedGpsCalibrationDialog.isGpsAvailable ? String(speedGpsCalibrationDialog.currGpsSpeed)
                                                               : "встроенный gps не найден"
            }
        }

        // The right half: the instruction over the button, centred in the
        // panel's height.
        Column {
            anchors.left: leftHalf.right
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 40 * scaleX

            BasicLabel {
                id: text2
                objectName: "text2"
                width: parent.width - 40 * scaleX
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: speedGpsCalibrationDialog.isGpsAvailable
                      ? "удерживайте равномерно скорость > 40 км/ч ( рекоммендуется 60) и нажмите кнопку калибровать"
                      : "с помощью, например, gps в мобильном телефоне или другого спидометра, удерживайте "
                        + "равномерно скорость 60 кмч и нажмите кнопку калибровать"
            }

            BasicButton {
                id: calibrateButton
                objectName: "calibrateButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Калибровать"
                enabled: !speedGpsCalibrationDialog.isGpsAvailable || speedGpsCalibrationDialog.currGpsSpeed > 0
                onClicked: speedGpsCalibrationDialog.calibrate()
            }
        }
    }
}
