import QtQuick 2.15
import OKIRO 1.0

// The round screen mode of the dash: the arc tachometer across the middle,
// the large centre number (speed with its unit and MAX box, or engine speed),
// a round gauge at the upper left, three cells beside the tachometer, a row
// of up to six cells along the bottom, the throttle bar above them, the
// header, the trip row, the DCCD lock bar and the map badge. Every length is
// a design length times `scaleX`, the layout's width over the design width.
//
// The layout only draws: its view writes the cells' sensors and values, the
// tachometer and throttle values, arranges the bottom row and answers the
// clicks on the tachometer.
Rectangle {
    id: roundDash

    color: "#000"

    property real scaleX: width / 1280
    property alias tacho_mouseArea: tacho_mouseArea
    property alias tacho_mouseArea2: tacho_mouseArea2
    property int speedPeakValue: 162
    property int throttleValue: 40
    property int tachoValue: 0
    property int tachoMaxValue: 0
    // The cells in position order; the position is each cell's skinPos.
    readonly property var sensorsList: [low1_warning, low2_warning, low3_warning, low4_warning, low5_warning,
        low6_warning, rightUp, rightBottom, leftBottom, leftRound, centerItemUsuallySpeed]

    readonly property bool showsSpeed: centerItemUsuallySpeed.sensID === OkiroEnums.Speed_index
                                       || centerItemUsuallySpeed.sensID === OkiroEnums.GPS_Speed_index
    readonly property real sideCellWidth: 218 * scaleX
    readonly property real rightStripX: tachoBackCanvas.x + tachoBackCanvas.width
                                        + (width - tachoBackCanvas.x - tachoBackCanvas.width - sideCellWidth) / 2
    readonly property real leftStripX: (tachoBackCanvas.x - sideCellWidth) / 2

    // Asks every gauge canvas that follows the settings to repaint.
    function updateAllCanvases() {
        tachoBackCanvas.repaintScale()
        leftRound.repaintAll()
    }

    DashRimuCommonHeader {
        id: dashRimuHeader
        objectName: "dashRimuHeader"
    }

    TripsItem {
        objectName: "tripsItem"
        width: roundDash.width / 3
        height: 38 * scaleX
        x: roundDash.width - width - 52 * scaleX
        y: dashRimuHeader.height * 0.9
        showBoth: true
    }

    Item {
        x: tachoBackCanvas.x
        y: tachoBackCanvas.y
        width: tachoBackCanvas.width
        height: tachoBackCanvas.height
        ClickArea {
            id: tacho_mouseArea
            objectName: "tacho_mouseArea"
            anchors.fill: parent
        }
    }

    DashRimuArcTacho {
        id: tachoBackCanvas
        x: 270 * scaleX
        y: 140 * scaleX
        width: 740 * scaleX
        height: 650 * scaleX
        z: 1
        tachoValue: roundDash.tachoValue
        tachoMaxValue: roundDash.tachoMaxValue
    }

    Item {
        x: 240 * scaleX
        y: 240 * scaleX
        width: 350 * scaleX
        height: 100 * scaleX
        rotation: -45
        ClickArea {
            id: tacho_mouseArea2
            objectName: "tacho_mouseArea2"
            anchors.fill: parent
        }
    }

    Item {
        id: centerItem
        objectName: "centerItem"
        width: 310 * scaleX
        height: carSpeedLabel.implicitHeight * 1.08
        x: (roundDash.width - width) / 2
        y: 330 * scaleX
        z: 1
        visible: roundDash.showsSpeed

        Image {
            id: gpsIcon
            objectName: "gpsIcon"
            source: "qrc:/OKIRO/images/icons/settings/gps_white.svg"
            sourceSize.width: 35 * scaleX
            x: peakCanvas.x + peakCanvas.width + width / 4
            y: peakCanvas.y + (peakCanvas.height - height) / 2
            opacity: 0.6
            visible: centerItemUsuallySpeed.sensID === OkiroEnums.GPS_Speed_index
        }
        Canvas {
            id: peakCanvas
            objectName: "peakCanvas"
            x: speed_peak_label.x - 20 * scaleX
            y: speed_peak.y - speed_peak.height * 0.3 - 3 * scaleX
            width: speed_peak_label.width + speed_peak.width + 40 * scaleX
            height: speed_peak.height * 1.6

            onPaint: {
                var ctx = getContext("2d")
                ctx.reset()
                var lw = 2 * scaleX
                ctx.lineWidth = lw
                ctx.beginPath()
                ctx.moveTo(6 * lw, lw)
                ctx.lineTo(width - lw, lw)
                ctx.lineTo(width - 6 * lw, height - lw)
                ctx.lineTo(lw, height - lw)
                ctx.closePath()
                ctx.fillStyle = "#2b2b31"
                ctx.fill()
            }
        }
        BasicLabel {
            id: speed_peak_label
            objectName: "speed_peak_label"
            x: km_h.x + km_h.width + 25 * scaleX
            y: centerItem.height - height
            text: DevSettings.dash.commonSettings.isRu ? "МАКС " : "MAX "
            color: "#ffffff"
            font.pixelSize: Math.trunc(34 * scaleX)
        }
        BasicLabel {
            id: speed_peak
            objectName: "speed_peak"
            x: speed_peak_label.x + speed_peak_label.width
            y: centerItem.height - height
            text: " " + roundDash.speedPeakValue
            color: "yellow"
            font.pixelSize: Math.trunc(34 * scaleX)
        }
        BasicLabel {
            id: km_h
            objectName: "km_h"
            x: 0
            y: centerItem.height - height
            text: DevSettings.dash.commonSettings.isRu ? "КМ/Ч" : "kmph"
            color: "#84868F"
            font.pixelSize: Math.trunc(30 * scaleX)
        }
    }

    Rectangle {
        id: throttle
        objectName: "throttle"
        x: 0
        y: 590 * scaleX
        z: 1
        width: roundDash.width
        height: 17 * scaleX
        color: "#2a2b30"

        Rectangle {
            objectName: "throttleFill"
            width: roundDash.throttleValue * throttle.width / 100
            height: throttle.height
            color: "#ffca41"
        }
    }

    DCCD {
        x: 370 * scaleX
        y: 300 * scaleX
        width: 105 * scaleX
        z: 1
    }

    EcuMap {
        x: 920 * scaleX
        y: 160 * scaleX
        scale: scaleX
    }

    // The cells, above every other element of their z; the last declared lies
    // uppermost.
    BasicSensorItem {
        id: centerItemUsuallySpeed
        objectName: "centerItemUsuallySpeed"
        skinPos: 10
        width: 310 * scaleX
        height: carSpeedLabel.implicitHeight * 1.08
        x: (roundDash.width - width) / 2
        y: 330 * scaleX
        z: 1
        availableStdSensors: 0x00130000
        availableCustomSensors: 0
        isCircuitSensorsAvailable: false
        valueAnimationDuration: 1000

        // The number's height is taken from the top of its figures down to
        // the font's descent, so that the unit and the MAX box, whose bottoms
        // follow it, stand under the figures and above the throttle bar,
        // whatever room the font keeps above them.
        FigureLabel {
            id: carSpeedLabel
            objectName: "carSpeedLabel"
            width: centerItemUsuallySpeed.width
            y: roundDash.showsSpeed ? 0 : 70 * scaleX
            horizontalAlignment: Text.AlignHCenter
            text: centerItemUsuallySpeed.sensorValue
            color: "#ffffff"
            font.pixelSize: Math.trunc((roundDash.showsSpeed ? 200 : 150) * scaleX)
        }
    }
    DashRimuLeftGauge {
        id: leftRound
        objectName: "leftRound"
        skinPos: 9
        x: 145 * scaleX
        y: 35 * scaleX
        availableStdSensors: 0xFE57FFFF
        availableCustomSensors: 0xFFFFFFFF
        isCircuitSensorsAvailable: false
    }
    WarningButtonRedRect {
        id: leftBottom
        objectName: "leftBottom"
        skinPos: 8
        x: roundDash.leftStripX
        y: 365 * scaleX
        width: roundDash.sideCellWidth
        height: width / 1.33
        z: 10
        availableStdSensors: 0xFFFFFFFF
    }
    WarningButtonRedRect {
        id: rightBottom
        objectName: "rightBottom"
        skinPos: 7
        x: roundDash.rightStripX
        y: 365 * scaleX
        width: roundDash.sideCellWidth
        height: width / 1.33
        z: 10
        availableStdSensors: 0xFFFFFFFF
    }
    WarningButtonRedRect {
        id: rightUp
        objectName: "rightUp"
        skinPos: 6
        x: roundDash.rightStripX
        y: 150 * scaleX
        width: roundDash.sideCellWidth
        height: width / 1.33
        availableStdSensors: 0xFFFFFFFF
    }
    DashRimuLowCell {
        id: low6_warning
        objectName: "low6_warning"
        skinPos: 5
    }
    DashRimuLowCell {
        id: low5_warning
        objectName: "low5_warning"
        skinPos: 4
    }
    DashRimuLowCell {
        id: low4_warning
        objectName: "low4_warning"
        skinPos: 3
    }
    DashRimuLowCell {
        id: low3_warning
        objectName: "low3_warning"
        skinPos: 2
    }
    DashRimuLowCell {
        id: low2_warning
        objectName: "low2_warning"
        skinPos: 1
    }
    DashRimuLowCell {
        id: low1_warning
        objectName: "low1_warning"
        skinPos: 0
    }

    Component.onCompleted: oKiroKernel.configChangedSignal.connect(updateAllCanvases)
    Component.onDestruction: oKiroKernel.configChangedSignal.disconnect(updateAllCanvases)
}
