import QtQuick 2.15
import OKIRO 1.0
import "CellText.js" as CellText

// The standard cell of the main and round previews: the sensor's short name
// and, in large figures under it, the value the mode view wrote (a warning
// threshold); the background blinks red while a dialog opened here is on
// screen. At positions 6 to 8 of the round mode of skin 0 (the kernel's
// current skin and mode) the gear, the fuel level and the AWD indicator are
// drawn instead as a big gear letter, a fuel tank and the drivetrain.
BasicSensorItem {
    id: warningButtonRedRect

    x: 86
    y: 593
    width: 238
    height: 179

    property string labelsColor: "#4e4e53"
    // Areas of the parent that the name and the value keep clear of, set
    // where something is drawn over the cell (the switcher's count buttons
    // and status labels over the bottom row): { sides, floors }, see
    // CellText.clearBox. The texts then shrink, and move off the covered
    // side, only as far as they must; null leaves them as laid out.
    property var figureKeepOut: null
    // The name's box reaches down to its baseline at its laid-out size:
    // its capitals stand there, lower than the font's size below its top.
    readonly property var nameBox: figureKeepOut
                                   ? CellText.clearBox(warningButtonRedRect,
                                                       { left: 0.025 * width, right: 0.975 * width, top: 30.25 * scaleX,
                                                         bottom: 30.25 * scaleX + textMetrics.ascentShare * nameLabel.laidOutSize },
                                                       figureKeepOut)
                                   : null
    readonly property var valueBox: figureKeepOut
                                    ? CellText.clearBox(warningButtonRedRect,
                                                        { left: 0.065 * width, right: 0.935 * width, top: 74 * scaleX,
                                                          bottom: Infinity }, figureKeepOut)
                                    : null

    readonly property bool roundModeOfFirstSkin: oKiroKernel.curSkinNum === 0 && oKiroKernel.curSkinMode === 1
    property bool bigGear: roundModeOfFirstSkin && (skinPos === 7 || skinPos === 8)
                           && sensID === OkiroEnums.Gear_index
    property bool fuelTank: roundModeOfFirstSkin && skinPos >= 6 && skinPos <= 8
                            && sensID === OkiroEnums.FuelLevel_index
    property bool awdIcon: roundModeOfFirstSkin && skinPos >= 6 && skinPos <= 8
                           && sensID === OkiroEnums.AWD_Indicator_index
    property bool standartIndicator: !bigGear && !fuelTank && !awdIcon

    // The full name of a sensor of the model's standard table.
    function modelSensorName(index) {
        var sensors = DevSettings.dash.sensors
        return index < sensors.length ? sensors[index].sensorName : ""
    }

    Rectangle {
        id: warningBackground
        objectName: "warningBackground"
        anchors.fill: parent
        visible: warningButtonRedRect.standartIndicator
        color: "#ff4747"
        opacity: 0
    }
    WarningBlink {
        target: warningBackground
        blink: warningButtonRedRect.warningActive
    }

    BasicLabel {
        id: nameLabel
        objectName: "nameLabel"
        visible: warningButtonRedRect.standartIndicator
        y: 30.25 * scaleX
        x: box ? box.left : (warningButtonRedRect.width - width) / 2
        width: box ? box.right - box.left : 0.95 * warningButtonRedRect.width
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        text: warningButtonRedRect.sensorName
        color: "#84868F"
        readonly property int laidOutSize: Math.trunc(30 * scaleX)
        font.pixelSize: laidOutSize
        readonly property var box: warningButtonRedRect.nameBox
        fontSizeMode: box ? Text.HorizontalFit : Text.FixedSize
        minimumPixelSize: 4
    }

    BasicLabel {
        id: valueLabel
        objectName: "valueLabel"
        visible: warningButtonRedRect.standartIndicator
        y: 74 * scaleX
        x: box ? box.left : (warningButtonRedRect.width - width) / 2
        width: box ? box.right - box.left : 0.87 * warningButtonRedRect.width
        readonly property var box: warningButtonRedRect.valueBox
        readonly property int laidOutSize: Math.trunc(warningButtonRedRect.width / 2.15)
        // The figures stand on their baseline: a floor lowers the size
        // until the baseline is clear of it.
        readonly property int roomSize: box ? Math.trunc((box.bottom - y) / textMetrics.ascentShare) : laidOutSize
        fontSizeMode: box ? Text.HorizontalFit : Text.FixedSize
        minimumPixelSize: 4
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        text: CellText.valueText(warningButtonRedRect.isFloat, warningButtonRedRect.sensorValueFloat,
                                 warningButtonRedRect.sensorValue, 5,
                                 warningButtonRedRect.sensID === OkiroEnums.Gear_index
                                 ? warningButtonRedRect.gearValues : null)
        color: "#ffffff"
        font.pixelSize: Math.max(4, Math.min(laidOutSize, roomSize))
    }
    FontMetrics {
        id: textMetrics
        readonly property real ascentShare: ascent / font.pixelSize
        font.family: cFontLoaderMediumItalic.name
        font.pixelSize: 100
    }

    // The letter's box starts at its top, whatever room the font keeps above
    // it; the name goes under the letter's height down to the font's descent,
    // so that it stays clear of the letter and inside the space the round
    // mode leaves it above the throttle bar, on every platform.
    FigureLabel {
        id: gearFigure
        objectName: "gearFigure"
        visible: warningButtonRedRect.bigGear
        x: (warningButtonRedRect.width - contentWidth) / 2
        y: 25 * scaleX
        text: "N"
        color: "#ffffff"
        font.pixelSize: Math.trunc(165 * scaleX)
    }
    BasicLabel {
        id: gearName
        objectName: "gearName"
        visible: warningButtonRedRect.bigGear
        x: (warningButtonRedRect.width - contentWidth) / 2
        y: 0.9 * gearFigure.implicitHeight + 25 * scaleX
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        text: warningButtonRedRect.bigGear ? warningButtonRedRect.modelSensorName(OkiroEnums.Gear_index) : ""
        color: warningButtonRedRect.labelsColor
        font.pixelSize: Math.trunc(26 * scaleX)
    }

    Item {
        id: fuelGroup
        objectName: "fuelGroup"
        visible: warningButtonRedRect.fuelTank
        width: 105 * scaleX
        height: fuelTankImage.height
        x: (warningButtonRedRect.width - width) / 2
        y: 10 * scaleX

        Image {
            id: fuelTankImage
            objectName: "fuelTankImage"
            source: "qrc:/OKIRO/images/skins/dash_rimu/round/fuellevel_back.svg"
            sourceSize.width: fuelGroup.width

            Image {
                id: fuelLevelImage
                objectName: "fuelLevelImage"
                width: fuelTankImage.width
                height: Math.min(Math.trunc(fuelTankImage.height * warningButtonRedRect.sensorValue / 100),
                                 fuelTankImage.height)
                y: fuelTankImage.height - height
                source: "qrc:/OKIRO/images/skins/dash_rimu/round/fuellevel.svg"
                sourceSize.width: fuelTankImage.width
                fillMode: Image.PreserveAspectCrop
                verticalAlignment: Image.AlignBottom
                antialiasing: true
            }
            Image {
                id: fuelWarningImage
                objectName: "fuelWarningImage"
                width: fuelTankImage.width
                height: fuelTankImage.height
                source: "qrc:/OKIRO/images/skins/dash_rimu/round/fuellevel_warning.svg"
                sourceSize.width: fuelTankImage.width
                fillMode: Image.PreserveAspectCrop
                verticalAlignment: Image.AlignTop
                antialiasing: true
                opacity: 0
            }
            BasicLabel {
                id: fuelPercentLabel
                objectName: "fuelPercentLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 65 * scaleX
                textFormat: Text.PlainText
                text: warningButtonRedRect.sensID !== 0 ? warningButtonRedRect.sensorValue + "%" : "?"
                color: "white"
                font.pixelSize: Math.trunc(fuelTankImage.width / 3)
            }
        }

        BasicLabel {
            id: fuelName
            objectName: "fuelName"
            x: (fuelGroup.width - contentWidth) / 2
            y: fuelTankImage.height + height
            textFormat: Text.PlainText
            text: warningButtonRedRect.fuelTank ? warningButtonRedRect.modelSensorName(OkiroEnums.FuelLevel_index) : ""
            color: warningButtonRedRect.labelsColor
            font.pixelSize: Math.trunc(26 * scaleX)
        }
    }
    WarningBlink {
        target: fuelWarningImage
        blink: warningButtonRedRect.warningActive && warningButtonRedRect.fuelTank
    }

    AwdIndicator {
        id: awdIndicator
        objectName: "awdIndicator"
        visible: warningButtonRedRect.awdIcon
        width: 0.6 * warningButtonRedRect.width
        x: (warningButtonRedRect.width - width) / 2
        y: 30 * scaleX
    }
}
