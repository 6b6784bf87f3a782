import QtQuick 2.15
import OKIRO 1.0
import "LapTexts.js" as LapTexts

// The legend under the lap's map: the switch that chooses what colours its
// path, the scale of those colours, speed (slow to fast, km/h) or the time
// won or lost per 100 m against the comparison lap (green gains, red loses,
// full at the ends), and the comparison lap's thin line. The switch shows
// where a comparison can be chosen, and acts while there is one: without
// one the path is coloured by speed.
Column {
    id: legend
    objectName: "mapLegend"

    property LapAnalysisModel analysis: null
    property LapMap map: null
    property string comparisonColor: "#7a7a7a"

    readonly property bool byDelta: analysis !== null && analysis.mapColouring === "delta" && analysis.hasComparison
    property alias colouringSwitch: colouringSwitch
    readonly property real gap: Math.round(12 * AppStyle.pixelScale) / 2

    // A bar of `colourAt(share)` from share 0 to 1 between two figures.
    component Scale: Row {
        id: scale
        property alias lowText: low.text
        property alias highText: high.text
        property var colourAt: function (share) { return "black" }
        property string lowName: "lowLbl"
        property string highName: "highLbl"
        height: low.lineHeight
        spacing: legend.gap

        PageText { id: low; objectName: scale.lowName }
        Rectangle {
            objectName: "gradient"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, legend.width - low.width - high.width - 2 * scale.spacing)
            height: 0.7 * low.textSize
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: scale.colourAt(0) }
                GradientStop { position: 0.25; color: scale.colourAt(0.25) }
                GradientStop { position: 0.5; color: scale.colourAt(0.5) }
                GradientStop { position: 0.75; color: scale.colourAt(0.75) }
                GradientStop { position: 1; color: scale.colourAt(1) }
            }
        }
        PageText { id: high; objectName: scale.highName }
    }

    CheckBoxRimu {
        id: colouringSwitch
        objectName: "mapColouringSwitch"
        visible: legend.analysis !== null && !legend.analysis.isReferenceLap && !legend.analysis.isBrokenLap
        height: Math.round(2 * switchMetrics.font.pixelSize)
        width: Math.min(legend.width, Math.ceil(2.6 * height + switchMetrics.advanceWidth))
        textPixelSize: switchMetrics.font.pixelSize
        text: "Цвет по разнице времени"
        enabled: legend.analysis !== null && legend.analysis.hasComparison
        checked: legend.byDelta
        onToggled: {
            legend.analysis.mapColouring = checked ? "delta" : "speed"
            checked = Qt.binding(function () { return legend.byDelta })
        }
        TextMetrics {
            id: switchMetrics
            font.family: cFontLoaderMediumItalic.name
            font.pixelSize: AppStyle.readableSize(AppStyle.basicFontSize * 0.75)
            font.capitalization: Font.AllUppercase
            text: colouringSwitch.text
        }
    }

    Scale {
        objectName: "speedScale"
        visible: !legend.byDelta
        lowName: "slowLbl"
        highName: "fastLbl"
        lowText: legend.map ? Math.round(legend.map.speedLow) : ""
        highText: legend.map ? Math.round(legend.map.speedHigh) + " км/ч" : ""
        colourAt: function (share) { return legend.map ? legend.map.speedColor(share) : "black" }
    }

    // The time won or lost: its figures at the ends, its words under them.
    Scale {
        objectName: "deltaScale"
        visible: legend.byDelta
        lowName: "gainLbl"
        highName: "lossLbl"
        lowText: legend.analysis ? "−" + LapTexts.rateText(legend.analysis.deltaRateScale) : ""
        highText: legend.analysis ? "+" + LapTexts.rateText(legend.analysis.deltaRateScale) + " с/100 м" : ""
        colourAt: function (share) { return legend.map ? legend.map.deltaColor(2 * share - 1) : "black" }
    }
    Item {
        objectName: "deltaWords"
        visible: legend.byDelta
        width: legend.width
        height: gainWord.lineHeight

        PageText {
            id: gainWord
            objectName: "gainWord"
            width: Math.min(implicitWidth, legend.width / 2)
            text: "выигрыш"
        }
        PageText {
            objectName: "lossWord"
            anchors.right: parent.right
            width: Math.min(implicitWidth, legend.width / 2)
            text: "потеря"
        }
    }

    LegendEntry {
        objectName: "comparisonEntry"
        visible: legend.analysis !== null && legend.analysis.hasComparison
        swatch: legend.comparisonColor
        text: legend.analysis ? legend.analysis.comparisonName : ""
        maxWidth: legend.width
    }
}
