import QtQuick 2.15
import OKIRO 1.0

// The main screen mode of the dash: the header, a wide tachometer band with
// its thousands numbers and tick slots along a curve that rises from the left
// and runs straight to the right, the throttle bar with the throttle sensor's
// name, the trip row, the fuel bar, the speed figure with its unit and MAX
// box, a round dial, the DCCD lock bar, the map badge, a corner cell for the
// gear, and a row of up to six cells along the bottom. Every length is a
// design length times `scaleX`, the layout's width over the design width.
//
// The layout only draws, except for one action of its own: a click on the
// throttle fill queues the whole dash settings image for sending. Its view
// writes the cells' sensors and values and the tachometer and throttle
// values, arranges the bottom row and answers clicks on the tachometer.
Rectangle {
    id: mainDash

    color: "#000"

    property real scaleX: width / 1280
    // The cells in position order; the position is each cell's skinPos.
    readonly property var sensorsList: [low1_warning, low2_warning, low3_warning, low4_warning, low5_warning,
        low6_warning, m6_sensor, fuel_level_gauge, centerRoundCanvas, topLeftCorner, placeForSpeed]
    property int tachoValue: 0
    property int tachoMaxValue: 0
    property int throttleValue: 40
    property alias tacho_mouseArea: tacho_mouseArea
    property alias centerRoundCanvas: centerRoundCanvas

    readonly property bool isRu: DevSettings.dash.commonSettings.isRu !== 0
    readonly property QtObject rpmSensor: DevSettings.dash.sensors[OkiroEnums.EngineRpm_index]
    readonly property QtObject throttleSensor: DevSettings.dash.sensors[OkiroEnums.ThrottleLevel_index]
    // The band's scale follows the engine-speed sensor's own maximum; the
    // number and tick slots are made again only when it changes.
    readonly property int rpmMaxPossible: rpmSensor ? rpmSensor.maxPossibleValue : 0
    readonly property int tachoNumbersCount: Math.round(rpmMaxPossible / 1000)
    readonly property int tachoLinesCount: Math.round(rpmMaxPossible / 100)

    readonly property bool showsSpeed: placeForSpeed.sensID === OkiroEnums.Speed_index
                                       || placeForSpeed.sensID === OkiroEnums.GPS_Speed_index
    readonly property bool showsGpsSpeed: placeForSpeed.sensID === OkiroEnums.GPS_Speed_index

    // The tachometer fill, never wider than the band. Without a maximum any
    // value above 0 fills the band and 0 leaves it empty.
    function tachoFillWidth() {
        if (tachoValue <= 0)
            return 0
        return tachoMaxValue > 0 ? Math.min(tachoValue / tachoMaxValue, 1) * tacho_empty.width : tacho_empty.width
    }

    DashRimuCommonHeader {
        id: dashRimuHeader
        objectName: "dashRimuHeader"
    }

    TripsItem {
        objectName: "tripsItem"
        width: throttle_back.width
        height: 38 * scaleX
        x: throttle_back.x + throttle_back.width - width
        y: 300 * scaleX
        showBoth: true
    }

    Image {
        id: gpsIcon
        objectName: "gpsIcon"
        source: "qrc:/OKIRO/images/icons/settings/gps_white.svg"
        sourceSize.width: 35 * scaleX
        x: km_h.x - width / 1.5 - width
        y: peakCanvas.y + (peakCanvas.height - height) / 2
        opacity: 0.6
        visible: mainDash.showsGpsSpeed
    }

    Canvas {
        id: peakCanvas
        objectName: "peakCanvas"
        x: speed_peak_label.x - 20 * scaleX
        y: speed_peak.y - 0.3 * speed_peak.height - 3 * scaleX
        width: speed_peak_label.width + speed_peak.width + (mainDash.isRu ? 40 : 60) * scaleX
        height: 1.6 * speed_peak.height
        visible: mainDash.showsSpeed

        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            var lw = 2 * scaleX
            ctx.lineWidth = lw
            ctx.strokeStyle = "white"
            ctx.globalAlpha = 1
            ctx.beginPath()
            ctx.moveTo(6 * lw, lw)
            ctx.lineTo(width - lw, lw)
            ctx.lineTo(width - 6 * lw, height - lw)
            ctx.lineTo(lw, height - lw)
            ctx.closePath()
            ctx.stroke()
        }
    }

    BasicLabel {
        id: speed_peak_label
        objectName: "speed_peak_label"
        x: 1051 * scaleX
        y: 539.25 * scaleX
        text: mainDash.isRu ? "МАКС " : "MAX"
        color: "#ffffff"
        font.pixelSize: Math.trunc(34 * scaleX)
        visible: mainDash.showsSpeed
    }

    BasicLabel {
        id: speed_peak
        objectName: "speed_peak"
        x: 1138 * scaleX
        y: 539.25 * scaleX
        text: " 148"
        color: "yellow"
        font.pixelSize: Math.trunc(34 * scaleX)
        visible: mainDash.showsSpeed
    }

    BasicLabel {
        id: km_h
        objectName: "km_h"
        x: 929 * scaleX
        y: 538.25 * scaleX
        text: mainDash.isRu ? "КМ/Ч" : "kmph"
        color: "#84868F"
        font.pixelSize: Math.trunc(34 * scaleX)
        visible: mainDash.showsSpeed
    }

    BasicLabel {
        id: fuelLabel
        objectName: "fuelLabel"
        x: 367 * scaleX
        y: 300 * scaleX
        text: mainDash.isRu ? "уровень\nтоплива" : "fuel\nlevel"
        color: "#84868F"
        font.pixelSize: Math.trunc(8 * 2.33 * scaleX)
    }

    Image {
        id: throttle_back
        objectName: "throttle_back"
        x: 784 * scaleX
        y: 242 * scaleX
        source: "qrc:/OKIRO/images/skins/dash_rimu/main/throttle_back.svg"
        sourceSize.width: 442 * scaleX
        opacity: 0.81960784313725
    }

    Image {
        id: throttle_level
        objectName: "throttle_level"
        x: throttle_back.x
        y: throttle_back.y
        width: mainDash.throttleValue * throttle_back.width / 100
        height: throttle_back.height
        source: "qrc:/OKIRO/images/skins/dash_rimu/main/throttle_level.svg"
        sourceSize.width: throttle_back.width
        sourceSize.height: throttle_back.height
        fillMode: Image.PreserveAspectCrop
        horizontalAlignment: Image.AlignLeft
        antialiasing: true

        ClickArea {
            id: throttle_mouseArea
            objectName: "throttle_mouseArea"
            anchors.fill: parent
            onClicked: oKiroKernel.sendToOkiroQueue(OkiroEnums.FlashData, OkiroEnums.AllData, 0)
        }
    }

    BasicLabel {
        id: throttle_label
        objectName: "throttle_label"
        x: 956 * scaleX
        y: 252 * scaleX
        textFormat: Text.PlainText
        text: mainDash.throttleSensor ? mainDash.throttleSensor.sensorName : ""
        color: "#111"
        font.pixelSize: Math.trunc(24 * scaleX)
    }

    Image {
        id: tacho_empty
        objectName: "tacho_empty"
        x: 57 * scaleX
        y: 112 * scaleX
        width: 1170 * scaleX
        height: 298 * scaleX
        source: "qrc:/OKIRO/images/skins/dash_rimu/main/tacho_back.svg"
        sourceSize.width: width
        sourceSize.height: height
        fillMode: Image.PreserveAspectCrop
        horizontalAlignment: Image.AlignLeft
        antialiasing: true
        opacity: 0.34117647058824

        ClickArea {
            id: tacho_mouseArea
            objectName: "tacho_mouseArea"
            anchors.top: parent.top
            anchors.right: parent.right
            width: 0.9 * parent.width
            height: 0.35 * parent.height
        }
    }

    Image {
        id: tacho_green
        objectName: "tacho_green"
        x: tacho_empty.x
        y: tacho_empty.y
        width: mainDash.tachoFillWidth()
        height: tacho_empty.height
        source: "qrc:/OKIRO/images/skins/dash_rimu/main/tacho_green.svg"
        sourceSize.width: tacho_empty.width
        sourceSize.height: tacho_empty.height
        fillMode: Image.PreserveAspectCrop
        horizontalAlignment: Image.AlignLeft
        antialiasing: true
    }

    // The thousands numbers: spread evenly across the band, each raised to
    // the curve where its share of the path falls.
    PathView {
        id: pathTachoNumbers
        objectName: "pathTachoNumbers"
        x: tacho_empty.x
        y: tacho_empty.y
        width: tacho_empty.width
        height: tacho_empty.height
        interactive: false
        enabled: false
        model: mainDash.tachoNumbersCount

        path: Path {
            startX: 0
            startY: 0.80 * pathTachoNumbers.height
            PathQuad {
                x: 0.24 * pathTachoNumbers.width
                y: 0.20 * pathTachoNumbers.height
                controlX: 0.30 * pathTachoNumbers.width
                controlY: 0.30 * pathTachoNumbers.height
            }
            PathLine {
                x: pathTachoNumbers.width
                y: 0.20 * pathTachoNumbers.height
            }
        }

        // The path view centres this carrier on the path; the slot inside it
        // keeps only the height and takes its place across the band.
        delegate: Item {
            id: numberCarrier
            width: pathTachoNumbers.width / pathTachoNumbers.count
            height: pathTachoNumbers.height / 3

            Item {
                objectName: "numberSlot"
                x: index * numberCarrier.width - tLbl.contentWidth / 2 - numberCarrier.x
                width: numberCarrier.width
                height: numberCarrier.height
                opacity: 0.7

                BasicLabel {
                    id: tLbl
                    objectName: "tLbl"
                    anchors.fill: parent
                    horizontalAlignment: Text.AlignLeft
                    text: index === 0 ? "" : String(index)
                    color: "black"
                    font.pixelSize: Math.trunc(0.43 * numberCarrier.height)
                }
            }
        }
    }

    // One slot per 100 rpm along a second curve, with a mark every 1000.
    PathView {
        id: pathTachoLines
        objectName: "pathTachoLines"
        x: tacho_empty.x
        y: tacho_empty.y
        width: tacho_empty.width
        height: tacho_empty.height
        interactive: false
        enabled: false
        model: mainDash.tachoLinesCount

        path: Path {
            startX: 0
            startY: 0.84 * pathTachoLines.height
            PathQuad {
                x: 0.24 * pathTachoLines.width
                y: 0.20 * pathTachoLines.height
                controlX: 0.30 * pathTachoLines.width
                controlY: 0.20 * pathTachoLines.height
            }
            PathLine {
                x: pathTachoLines.width
                y: 0.20 * pathTachoLines.height
            }
        }

        delegate: Item {
            id: tickCarrier
            width: pathTachoLines.width / pathTachoLines.count
            height: pathTachoLines.height / 2.5

            Item {
                objectName: "tickSlot"
                x: index * tickCarrier.width - tickCarrier.x
                width: tickCarrier.width
                height: tickCarrier.height

                Rectangle {
                    anchors.fill: parent
                    color: "transparent"
                    border.width: 1
                    border.color: "black"
                    opacity: 0.1
                }
                Image {
                    readonly property real side: 0.01 * pathTachoLines.width
                    objectName: "tickMark"
                    visible: index > 0 && index % 10 === 0
                    x: -side / 2
                    y: parent.height - 0.7 * side - side
                    width: side
                    height: side
                    source: visible ? "qrc:/OKIRO/images/icons/arrow_black.svg" : ""
                    sourceSize.width: side
                    sourceSize.height: side
                }
            }
        }
    }

    DCCD {
        x: 415 * scaleX
        y: 362 * scaleX
        width: 85 * scaleX
        z: 1
    }

    EcuMap {
        x: 30 * scaleX
        y: 500 * scaleX
        scale: scaleX
    }

    // The cells, above every other element of z 0: position 10 lowest,
    // position 0 uppermost.
    BasicSensorItem {
        id: placeForSpeed
        objectName: "placeForSpeed"
        skinPos: 10
        x: 883 * scaleX
        y: 348 * scaleX
        width: peakCanvas.x + peakCanvas.width - 883 * scaleX
        height: carSpeed.height
        // The figure jumps to a new speed; the inner cell counts.
        valueAnimationDuration: 0

        // The place is the figures from their top to their baseline, so that
        // a font with a taller ascent does not push them into the unit and
        // the MAX box below.
        FigureLabel {
            id: carSpeed
            objectName: "carSpeed"
            width: placeForSpeed.width
            horizontalAlignment: Text.AlignHCenter
            visible: mainDash.showsSpeed
            text: placeForSpeed.sensorValue
            color: "#ffffff"
            font.pixelSize: Math.trunc(214 * scaleX)
        }
        WarningButtonRedRect {
            objectName: "placeForSpeedCell"
            visible: !mainDash.showsSpeed
            skinPos: 10
            x: -40 * scaleX
            y: 0
            width: 1.5 * 238 * scaleX
            height: 1.5 * 179 * scaleX
            sensID: placeForSpeed.sensID
            isFloat: placeForSpeed.isFloat
            sensorValue: placeForSpeed.sensorValue
            sensorValueFloat: placeForSpeed.sensorValueFloat
            warningActive: placeForSpeed.warningActive
            preWarningActive: placeForSpeed.preWarningActive
            availableStdSensors: placeForSpeed.availableStdSensors
        }
    }

    BasicSensorItem {
        id: topLeftCorner
        objectName: "topLeftCorner"
        skinPos: 9
        x: 30 * scaleX
        y: 100 * scaleX
        width: 120 * scaleX
        height: 120 * scaleX
        availableStdSensors: (1 << OkiroEnums.Gear_index) | (1 << OkiroEnums.AWD_Indicator_index)
        availableCustomSensors: 0
        isCircuitSensorsAvailable: false

        readonly property bool showsGear: sensID === OkiroEnums.Gear_index
        readonly property bool showsAwd: sensID === OkiroEnums.AWD_Indicator_index

        BasicLabel {
            id: gear
            objectName: "gear"
            visible: topLeftCorner.showsGear
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10 * scaleX
            text: "N"
            color: "#ffffff"
            font.pixelSize: Math.trunc(130 * scaleX)
        }
        AwdIndicator {
            id: awdIcon
            objectName: "awdIcon"
            visible: topLeftCorner.showsAwd
            width: 0.85 * topLeftCorner.width
            height: topLeftCorner.height
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Image {
            objectName: "plusIcon"
            visible: !topLeftCorner.showsGear && !topLeftCorner.showsAwd
            anchors.centerIn: parent
            source: "qrc:/OKIRO/images/icons/plus.svg"
            sourceSize.width: topLeftCorner.width / 2
            opacity: 0.9
        }
    }

    RimuCircleGauge {
        id: centerRoundCanvas
        objectName: "centerRoundCanvas"
        skinPos: 8
        x: (mainDash.width - width) / 2
        y: 235 * scaleX
        availableStdSensors: 0xFFFFFFFF
        isCircuitSensorsAvailable: false
    }

    BasicSensorItem {
        id: fuel_level_gauge
        objectName: "fuel_level_gauge"
        skinPos: 7
        x: 56 * scaleX
        y: 242 * scaleX
        width: 435 * scaleX
        height: 232 * scaleX
        isCanChangeSensID: false

        // The share of the bar the value fills, kept to the bar.
        readonly property real fillShare: Math.max(0, Math.min(sensorValue, 100)) / 100

        Image {
            id: fIcon
            objectName: "fIcon"
            width: fuel_level_gauge.width
            height: fuel_level_gauge.height
            source: "qrc:/OKIRO/images/skins/dash_rimu/main/fuel_back.svg"
            sourceSize.width: width
            sourceSize.height: height

            Image {
                objectName: "fuelFill"
                width: fIcon.width * fuel_level_gauge.fillShare
                height: fuel_level_gauge.height
                source: "qrc:/OKIRO/images/skins/dash_rimu/main/fuel_level.svg"
                sourceSize.width: fIcon.width
                sourceSize.height: fIcon.height
                fillMode: Image.PreserveAspectCrop
                horizontalAlignment: Image.AlignLeft
                antialiasing: true
            }
        }
        Image {
            id: fuel_level_Warning
            objectName: "fuel_level_Warning"
            height: fuel_level_gauge.height
            width: fuel_level_gauge.width
            source: "qrc:/OKIRO/images/skins/dash_rimu/main/fuel_warning.svg"
            sourceSize.width: width
            sourceSize.height: height
            antialiasing: true
            opacity: 0
        }
        WarningBlink {
            target: fuel_level_Warning
            blink: fuel_level_gauge.warningActive
        }
    }

    BasicSensorItem {
        id: m6_sensor
        objectName: "m6_sensor"
        skinPos: 6
        x: 100 * scaleX
        y: 450 * scaleX
        width: 300 * scaleX
        height: 150 * scaleX
        availableStdSensors: 0xFFFFFFFF
        // The inner cell counts to a new value; the box takes it at once.
        valueAnimationDuration: 0

        readonly property bool showsAwd: sensID === OkiroEnums.AWD_Indicator_index

        WarningButtonRedRect {
            objectName: "m6_sensorCell"
            visible: !m6_sensor.showsAwd
            skinPos: 6
            width: 238 * scaleX
            height: 179 * scaleX
            x: (m6_sensor.width - width) / 2
            y: -height / 2
            sensID: m6_sensor.sensID
            isFloat: m6_sensor.isFloat
            sensorValue: m6_sensor.sensorValue
            sensorValueFloat: m6_sensor.sensorValueFloat
            warningActive: m6_sensor.warningActive
            preWarningActive: m6_sensor.preWarningActive
            availableStdSensors: m6_sensor.availableStdSensors
        }
        AwdIndicator {
            objectName: "m6_awd"
            visible: m6_sensor.showsAwd
            width: m6_sensor.width / 2
            x: 0.6 * width
            y: -height / 3
        }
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
}
