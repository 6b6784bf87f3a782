import QtQuick 2.15
import OKIRO 1.0

// The acceleration-measurement screen mode of the dash, drawn in the
// 1280 x 800 design space and scaled as a whole about its top-left corner:
// the header, the GPS speed with its maximum and satellite count, three
// sensor cells along the top, and the measurement board: seven acceleration
// ranges, seven distance marks with time and speed, four additional ranges,
// the braking row and the peak acceleration and braking.
//
// The ranges, marks and results are fixed tables; the current speed, time
// and distance that fill the bars are written by the view, which also fills
// the three cells. Everything drawn is a binding on the properties below.
Rectangle {
    id: mainDashTable
    objectName: "mainDashTable"

    width: 1280
    height: 800
    color: "#000"
    transformOrigin: Item.TopLeft

    property bool isRunning: true
    // km/h
    property int currentSpeed: 0
    // Hundredths of a second.
    property int currentTime: 0
    // Metres.
    property int distanceDone: 0
    property int startTime: 0
    property string currentTimeDiffString: ((currentTime - startTime) / 100).toFixed(2)
    property bool isBreaking: false
    property int breakingTime: 120
    // Peak acceleration and peak braking, in tenths of g.
    property var accelerometerValues: [25, 15]
    // From and to, km/h.
    property var razgonSegmentsArray: [[0, 60], [0, 100], [0, 200], [100, 200], [0, 300], [100, 300], [200, 300]]
    property var addtionalRazgonSegmentsArray: [[0, 90], [100, 150], [100, 180], [150, 200]]
    property var distanceSegmentsTextArray: ["60FT", "330FT", "1/8", "1000FT", "1/4", "1 km", "1 mile"]
    property var distanceSegmentsArray: [18, 101, 201, 301, 402, 1000, 1600]
    // Results in hundredths of a second (0: none); the distance marks also
    // with the speed reached there, km/h.
    property var razgonTimeResultsArray: [177, 583, 0, 0, 0, 0, 0]
    property var distanceTimeSpeedResultsArray: [[322, 53], [755, 98], [0, 0], [0, 0], [0, 0], [0, 0], [0, 0]]
    property var additionalRazgonTimeResultsArray: [511, 1030, 0, 0]

    property alias topLineRepeater: topLineRepeater
    property alias speedLabel: speedLabel
    property alias speedMaxLabel: speedMaxLabel
    property alias gpsSatellitesLabel: gpsSatellitesLabel

    readonly property bool isRu: DevSettings.dash.commonSettings.isRu !== 0
    readonly property real rowPitch: 46 + (372 - 7 * 46) / 6
    readonly property color finishedColor: "#94e001"
    readonly property color runningColor: "#ff9a00"
    readonly property color idleColor: "#6f7072"

    // The filled share of a speed range at speed `v`.
    function rangeFill(v, from, to) {
        if (from <= v && v <= to)
            return (v - from) / (to - from)
        return v >= to ? 1 : 0
    }

    // The filled share of a distance mark after `done` metres.
    function distanceFill(done, mark) {
        if (done === 0)
            return 0
        return done < mark ? done / mark : 1
    }

    // A full bar shows the row's result; a bar under way the running time
    // while a measurement runs.
    function timeText(barWidth, fullWidth, result) {
        if (barWidth === fullWidth)
            return (result / 100).toFixed(2)
        return isRunning && barWidth !== 0 ? currentTimeDiffString : "-"
    }

    // A result is shown in the bar's colour, a row without one in grey.
    function resultColor(barWidth, result, barColor) {
        return barWidth !== 0 && result !== 0 ? barColor : idleColor
    }

    component BoardLabel: BasicLabel {
        height: 46
        verticalAlignment: Text.AlignBottom
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
    }

    component RowName: BasicLabel {
        y: 15
        height: 25
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        color: "#404040"
    }

    component RangeRow: Item {
        id: rangeRow
        property var range: [0, 0]
        property int result: 0
        readonly property real barWidth: mainDashTable.rangeFill(mainDashTable.currentSpeed, range[0], range[1]) * 200
        readonly property color barColor: barWidth === 200 ? mainDashTable.finishedColor : mainDashTable.runningColor

        width: 350
        height: 46

        Rectangle {
            width: 200
            height: 46
            color: "#211e25"
        }
        Rectangle {
            objectName: "bar"
            width: rangeRow.barWidth
            height: 46
            visible: rangeRow.barWidth !== 0
            color: rangeRow.barColor
        }
        BoardLabel {
            objectName: "timeLabel"
            x: 200
            width: 150
            text: mainDashTable.timeText(rangeRow.barWidth, 200, rangeRow.result)
            color: mainDashTable.resultColor(rangeRow.barWidth, rangeRow.result, rangeRow.barColor)
            font.pixelSize: 36
        }
        RowName {
            objectName: "nameLabel"
            width: 200
            text: rangeRow.range[0] + " - " + rangeRow.range[1]
            font.pixelSize: 37
        }
    }

    component DistanceRow: Item {
        id: distanceRow
        property string name: ""
        property int mark: 0
        property var result: [0, 0]
        readonly property real barWidth: mainDashTable.distanceFill(mainDashTable.distanceDone, mark) * 177
        readonly property color barColor: barWidth < 177 ? mainDashTable.runningColor : mainDashTable.finishedColor

        width: 445
        height: 46

        Rectangle {
            width: 177
            height: 46
            color: "#211e25"
        }
        Rectangle {
            objectName: "bar"
            width: distanceRow.barWidth
            height: 46
            visible: distanceRow.barWidth !== 0
            color: distanceRow.barColor
        }
        BoardLabel {
            objectName: "timeLabel"
            x: 195
            width: 100
            text: mainDashTable.timeText(distanceRow.barWidth, 177, distanceRow.result[0])
            color: mainDashTable.resultColor(distanceRow.barWidth, distanceRow.result[0], distanceRow.barColor)
            font.pixelSize: 36
        }
        RowName {
            objectName: "nameLabel"
            width: 177
            text: distanceRow.name
            font.pixelSize: 34
        }
        BoardLabel {
            objectName: "rowSpeedLabel"
            x: 323
            width: 100
            text: distanceRow.barWidth === 177
                  ? distanceRow.result[1] + (mainDashTable.isRu ? " км/ч" : " km/h")
                  : mainDashTable.isRunning && distanceRow.barWidth !== 0 ? String(mainDashTable.currentSpeed) : "-"
            color: mainDashTable.resultColor(distanceRow.barWidth, distanceRow.result[1], distanceRow.barColor)
            font.pixelSize: 35
            font.capitalization: Font.MixedCase
        }
    }

    component PeakBox: Rectangle {
        id: peakBox
        property int value: 0
        width: 125
        height: 72
        radius: 36
        color: "#040404"
        border.color: "#303032"
        border.width: 4

        BasicLabel {
            objectName: "peakLabel"
            y: 23
            width: peakBox.width
            height: 33
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: (peakBox.value / 10).toFixed(1) + " G"
            color: "#8cea00"
            font.pixelSize: 36
        }
    }

    DashRimuCommonHeader {
        id: dashRimuHeader
        objectName: "dashRimuHeader"
        height: 80
    }

    // Every caption in its box, Russian while the dash speaks Russian.
    Repeater {
        id: captionsRepeater
        objectName: "captionsRepeater"
        model: [
            { x: 67, y: 87, w: 156, h: 25, white: false, px: 23, centred: false, ru: "СКОРОСТЬ GPS", en: "GPS Speed" },
            { x: 285, y: 87, w: 70, h: 25, white: false, px: 23, centred: false, ru: "МАКС", en: "max" },
            { x: 63, y: 244, w: 100, h: 25, white: true, px: 28, centred: false, ru: "РАЗГОН", en: "speed" },
            { x: 423, y: 244, w: 160, h: 25, white: true, px: 28, centred: false, ru: "ДИСТАНЦИЯ", en: "distance" },
            { x: 905, y: 244, w: 176, h: 25, white: true, px: 28, centred: false, ru: "ДОП.ЗАМЕРЫ", en: "user add." },
            { x: 282, y: 244, w: 100, h: 25, white: false, px: 23, centred: true, ru: "СЕКУНД", en: "seconds" },
            { x: 617, y: 244, w: 244, h: 25, white: false, px: 23, centred: true,
              ru: "СЕКУНД       СКОРОСТЬ", en: "SECONDS       SPEED" },
            { x: 1130, y: 244, w: 100, h: 25, white: false, px: 23, centred: true, ru: "СЕКУНД", en: "Seconds" },
            { x: 63, y: 672, w: 183, h: 25, white: true, px: 28, centred: false, ru: "ТОРМОЖЕНИЕ", en: "braking" },
            { x: 558, y: 702, w: 183, h: 60, white: true, px: 28, centred: false,
              ru: "ПИКОВОЕ \nУСКОРЕНИЕ", en: "MAX \naccel." },
            { x: 865, y: 702, w: 183, h: 60, white: true, px: 28, centred: false,
              ru: "ПИКОВОЕ \nТОРМОЖЕНИЕ", en: "MAX \nbraking" }
        ]

        BasicLabel {
            x: modelData.x
            y: modelData.y
            width: modelData.w
            height: modelData.h
            horizontalAlignment: modelData.centred ? Text.AlignHCenter : Text.AlignLeft
            textFormat: Text.PlainText
            text: mainDashTable.isRu ? modelData.ru : modelData.en
            color: modelData.white ? "#ffffff" : "#84868f"
            font.pixelSize: modelData.px
        }
    }

    Item {
        id: topLine
        objectName: "topLine"
        x: 433
        y: 70
        width: 785
        height: 147

        Repeater {
            id: topLineRepeater
            objectName: "topLineRepeater"
            model: 3

            RimuTableHeaderCell_2 {
                x: index * topLine.width / 3
                width: topLine.width / 3
                height: topLine.height
                skinPos: index
                isCanChangeSensID: true
                isValueLevelVisible: sensID !== OkiroEnums.Gear_index
            }
        }
    }

    BasicLabel {
        id: gpsSatellitesLabel
        objectName: "gpsSatellitesLabel"
        x: 297
        y: 185
        text: "10"
        color: "white"
        opacity: 0.6
        font.pixelSize: 30
    }

    Image {
        id: gpsIcon
        objectName: "gpsIcon"
        x: 338
        y: 179
        source: "qrc:/OKIRO/images/icons/settings/gps_white.svg"
        sourceSize.width: 35
        opacity: 0.6
    }

    BasicLabel {
        id: speedLabel
        objectName: "speedLabel"
        x: 64
        y: 116
        width: 184
        height: 120
        horizontalAlignment: Text.AlignRight
        text: String(mainDashTable.currentSpeed)
        color: "#FFE640"
        font.pixelSize: 120
    }

    Rectangle {
        id: maxSpeedBorder
        objectName: "maxSpeedBorder"
        x: 285
        y: 113
        width: 105
        height: 57
        color: "#00000000"
        border.color: "#898989"
        border.width: 2
    }

    // Its figures, not the font's line, stand 8 below the frame's top.
    FigureLabel {
        id: speedMaxLabel
        objectName: "speedMaxLabel"
        x: maxSpeedBorder.x + (maxSpeedBorder.width - width) / 2
        y: maxSpeedBorder.y + 8
        horizontalAlignment: Text.AlignHCenter
        text: "323"
        color: "#ffe640"
        font.pixelSize: 50
    }

    Item {
        id: razgonColumn
        objectName: "razgonColumn"
        x: 58
        y: 283
        width: 350
        height: 372

        Repeater {
            objectName: "razgonRows"
            model: mainDashTable.razgonSegmentsArray.length
            RangeRow {
                y: index * mainDashTable.rowPitch
                range: mainDashTable.razgonSegmentsArray[index]
                result: mainDashTable.razgonTimeResultsArray[index]
            }
        }
    }

    Item {
        id: distanceColumn
        objectName: "distanceColumn"
        x: 423
        y: 283
        width: 445
        height: 372

        Repeater {
            objectName: "distanceRows"
            model: mainDashTable.distanceSegmentsArray.length
            DistanceRow {
                y: index * mainDashTable.rowPitch
                name: mainDashTable.distanceSegmentsTextArray[index]
                mark: mainDashTable.distanceSegmentsArray[index]
                result: mainDashTable.distanceTimeSpeedResultsArray[index]
            }
        }
    }

    Item {
        id: additionalColumn
        objectName: "additionalColumn"
        x: 904
        y: 283
        width: 350
        height: 372

        Repeater {
            objectName: "additionalRows"
            model: mainDashTable.addtionalRazgonSegmentsArray.length
            RangeRow {
                y: index * mainDashTable.rowPitch
                range: mainDashTable.addtionalRazgonSegmentsArray[index]
                result: mainDashTable.additionalRazgonTimeResultsArray[index]
            }
        }
    }

    // The bar fills as the speed falls below 100 during a braking run; the
    // result shows twice once the car stands.
    Item {
        id: breakMeasureItem
        objectName: "breakMeasureItem"
        readonly property real barWidth: (mainDashTable.isBreaking && mainDashTable.currentSpeed < 100
                                          ? 1 - mainDashTable.currentSpeed / 100 : 0) * 200
        readonly property string valueText: barWidth === 200 ? String(mainDashTable.breakingTime) : "-"
        readonly property color valueColor: barWidth !== 0 ? "#a63131" : mainDashTable.idleColor
        x: 58
        y: 709
        width: 350
        height: 46

        Rectangle {
            width: 200
            height: 46
            color: "#211e25"
        }
        Rectangle {
            objectName: "bar"
            width: breakMeasureItem.barWidth
            height: 46
            visible: breakMeasureItem.barWidth !== 0
            color: "#a63131"
        }
        BoardLabel {
            objectName: "firstValueLabel"
            x: 200
            width: 150
            text: breakMeasureItem.valueText
            color: breakMeasureItem.valueColor
            font.pixelSize: 36
        }
        BoardLabel {
            objectName: "secondValueLabel"
            x: 300
            width: 150
            text: breakMeasureItem.valueText
            color: breakMeasureItem.valueColor
            font.pixelSize: 36
        }
        RowName {
            objectName: "nameLabel"
            width: 200
            text: "100 - 0"
            font.pixelSize: 37
        }
    }

    PeakBox {
        id: accPeakBorder
        objectName: "accPeakBorder"
        x: 717
        y: 696
        value: mainDashTable.accelerometerValues[0]
    }
    PeakBox {
        id: breakPeakBorder
        objectName: "breakPeakBorder"
        x: 1054
        y: 696
        value: mainDashTable.accelerometerValues[1]
    }
}
