import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// The dash's shift lights: whether the lamps are used, the engine speed at
// the right end of the tachometer, where the green, yellow and red stages
// start (on a 4000 rpm scale below the maximum, with draggable markers, and
// with a spin box each), whether the green and yellow stages are used, and
// the lamps' brightness. Everything but the brightness lives in the page
// until "Сохранить" writes it into the engine-speed sensor; the brightness
// goes to the kernel (and, online, to the lamps) while the slider moves.
// Opened over the window the dialog applies its save itself; inside the
// settings stack it only flags it for the stack's "Применить".
BasicDialog {
    id: warningDialog
    objectName: "warningDialog"

    // The model's engine-speed sensor; a reset to the defaults may replace
    // it, so the save reads it anew.
    readonly property var tachoConfig: DevSettings.dash.sensors[OkiroEnums.EngineRpm_index]

    property int maxRpm: 7000
    // The scale always shows the 4000 rpm below the maximum; below a
    // maximum of 4000 it starts under 0, where no stage may start.
    readonly property int minRpm: maxRpm - 4000
    readonly property int visibleRpm: maxRpm - minRpm
    property int greenStart: 0
    property int yellowStart: 0
    property int redStart: 0

    // The bounds of the maximum's spin box, and what it shows.
    readonly property int maxRpmLowest: 3000
    readonly property int maxRpmHighest: 15000
    readonly property int shownMaxRpm: Math.min(maxRpmHighest, Math.max(maxRpmLowest, maxRpm))

    readonly property int stageStep: 50
    readonly property real spinHeight: AppStyle.spinboxHeight
    readonly property bool isNarrowPhone: isMobile && isNarrowScreen
    // Centres of the three columns.
    readonly property real leftColumnX: backgroundItem.width / 6
    readonly property real middleColumnX: backgroundItem.width / 2
    readonly property real rightColumnX: 5 * backgroundItem.width / 6

    isModal: true
    fullScreen: false
    showDialogButtons: true
    dialogTitle.text: "Лампы индикации оборотов"
    backgroundItem.radius: 10 * AppStyle.pixelScale
    backgroundItemHeight: 650 * AppStyle.pixelScale
    saveButton.onClicked: save()

    // A stage never starts below 0 rpm: the sensor keeps its starts as
    // unsigned 16-bit values.
    function stageStart(rpm) {
        return Math.max(0, rpm)
    }

    // To the nearest multiple of 50, halves away from zero; a speed taken
    // from a position is first freed of the float error of the way there.
    function roundToStep(rpm) {
        var exact = Math.round(rpm * 1000) / 1000
        return (exact < 0 ? -1 : 1) * Math.round(Math.abs(exact) / stageStep) * stageStep
    }

    function placeStages(green, yellow, red) {
        greenStart = stageStart(green)
        yellowStart = stageStart(yellow)
        redStart = stageStart(red)
    }

    function maxPlus() {
        if (maxRpm + 1000 <= maxRpmHighest)
            maxRpm = maxRpm + 1000
        if (greenStart <= minRpm)
            placeStages(minRpm + 1000, minRpm + 1400, minRpm + 1800)
    }

    // The stages follow the maximum the spin box shows, which a stored
    // maximum outside its range is held to.
    function maxMinus() {
        if (maxRpm - 1000 > maxRpmLowest)
            maxRpm = maxRpm - 1000
        var shown = shownMaxRpm
        if (greenStart >= shown || yellowStart >= shown || redStart >= shown)
            placeStages(shown - 2000, shown - 1000, shown - 500)
    }

    function save() {
        var sensor = DevSettings.dash.sensors[OkiroEnums.EngineRpm_index]
        var green = stageStart(greenStart)
        var yellow = stageStart(yellowStart)
        var red = stageStart(redStart)
        var changed = sensor.maxPossibleValue !== maxRpm
                || sensor.preWarningValue !== green
                || sensor.warningValueMin !== yellow
                || sensor.warningValueMax !== red
                || sensor.isWarningIfMore !== yellowEnableCheckBox.checked
                || sensor.isUseShiftLight !== greenEnableCheckBox.checked
                || sensor.isWarningEnable !== enableCheckBox.checked
        if (changed) {
            DevSettings.dash.setSensorHasChanges(OkiroEnums.EngineRpm_index)
            sensor.maxPossibleValue = maxRpm
            sensor.preWarningValue = green
            sensor.warningValueMin = yellow
            sensor.warningValueMax = red
            sensor.isWarningIfMore = yellowEnableCheckBox.checked
            sensor.isUseShiftLight = greenEnableCheckBox.checked
            sensor.isWarningEnable = enableCheckBox.checked
            if (typeof settingsStackView === "undefined")
                oKiroKernel.applyNewOkiroSettings()
        }
        destroyBasicDialog()
    }

    function brightnessMoved() {
        if (brightnessSlider.enabled)
            oKiroKernel.setPwmDuty(Math.trunc(brightnessSlider.value), 1, 1)
    }

    Component.onCompleted: {
        oKiroKernel.newConfigDownloadedFromOkiro.connect(destroyBasicDialog)
        var sensor = tachoConfig
        maxRpm = sensor.maxPossibleValue
        greenStart = sensor.preWarningValue
        yellowStart = sensor.warningValueMin
        redStart = sensor.warningValueMax
        greenEnableCheckBox.checked = sensor.isUseShiftLight
        yellowEnableCheckBox.checked = sensor.isWarningIfMore
        enableCheckBox.checked = sensor.isWarningEnable
        brightnessSlider.value = DevSettings.dash.commonSettings.shiftLightPwmDuty
        brightnessSlider.enabled = true
    }
    Component.onDestruction: {
        oKiroKernel.newConfigDownloadedFromOkiro.disconnect(destroyBasicDialog)
        warningDialogClosed()
    }

    // ---- the top row: main switch, maximum, brightness ----

    BasicLabel {
        id: enableCaption
        objectName: "enableCaption"
        parent: warningDialog.backgroundItem
        x: warningDialog.leftColumnX - width / 2
        y: 5 * height
        text: "Использовать лампы"
    }
    BasicLabel {
        id: redLineCaption
        objectName: "redLineCaption"
        parent: warningDialog.backgroundItem
        x: warningDialog.middleColumnX - width / 2
        y: enableCaption.y
        text: "Максимальные обороты "
    }
    BasicLabel {
        id: brightnessCaption
        objectName: "brightnessCaption"
        parent: warningDialog.backgroundItem
        x: warningDialog.rightColumnX - width / 2
        y: enableCaption.y
        text: "Яркость " + Math.round(brightnessSlider.value) + "%"
    }

    MySpinBox {
        id: redLineSpinBox
        objectName: "redLineSpinBox"
        parent: warningDialog.backgroundItem
        width: 250 * AppStyle.pixelScale
        x: warningDialog.middleColumnX - width / 2
        y: redLineCaption.y + redLineCaption.height + height / 3
        minimumValue: warningDialog.maxRpmLowest
        maximumValue: warningDialog.maxRpmHighest
        spinStepSize: 1000
        value: warningDialog.shownMaxRpm
        customBtnFunctions: true
        isTextInputAvailable: false
        plusButton.onClicked: warningDialog.maxPlus()
        minusButton.onClicked: warningDialog.maxMinus()
    }

    CheckBoxRimu {
        id: enableCheckBox
        objectName: "enableCheckBox"
        parent: warningDialog.backgroundItem
        height: warningDialog.spinHeight
        width: 2.5 * height
        x: warningDialog.leftColumnX - width / 2
        anchors.verticalCenter: redLineSpinBox.verticalCenter
    }

    Slider {
        id: brightnessSlider
        objectName: "brightnessSlider"
        parent: warningDialog.backgroundItem
        width: 2 * brightnessCaption.width
        height: warningDialog.spinHeight
        x: warningDialog.rightColumnX - width / 2
        anchors.verticalCenter: redLineSpinBox.verticalCenter
        from: 0
        to: 100
        stepSize: 10
        enabled: false
        onValueChanged: warningDialog.brightnessMoved()

        handle: Rectangle {
            objectName: "brightnessHandle"
            width: 0.85 * warningDialog.spinHeight
            height: width
            radius: width / 2
            x: brightnessSlider.leftPadding + brightnessSlider.visualPosition * (brightnessSlider.availableWidth - width)
            y: brightnessSlider.topPadding + (brightnessSlider.availableHeight - height) / 2
            color: brightnessSlider.pressed ? "#f0f0f0" : "#ffffff"
            border.color: "#777"
        }
    }

    // ---- the stage scale ----

    Item {
        id: shiftLightCustomSlider
        objectName: "shiftLightCustomSlider"
        parent: warningDialog.backgroundItem
        width: 0.9 * parent.width
        height: 2 * warningDialog.spinHeight
        anchors.horizontalCenter: parent.horizontalCenter
        y: redLineSpinBox.y + redLineSpinBox.height + height / (warningDialog.isNarrowPhone ? 4 : 2)
        clip: true

        readonly property real barHeight: height / 2
        readonly property real markerWidth: barHeight / 2.2
        readonly property int cellCount: warningDialog.visibleRpm / warningDialog.stageStep
        readonly property int numberCount: warningDialog.visibleRpm / 500

        // The left edge of the marker of a stage that starts at `rpm`, and
        // the speed a marker's left edge at `x` stands for.
        function positionOf(rpm) {
            return (rpm - warningDialog.minRpm) / warningDialog.visibleRpm * width
        }
        function rpmAt(x) {
            return warningDialog.minRpm + x / width * warningDialog.visibleRpm
        }

        Item {
            id: bar
            objectName: "bar"
            width: parent.width
            height: shiftLightCustomSlider.barHeight

            Rectangle {
                objectName: "greyBand"
                y: 2 * parent.height / 3
                width: parent.width
                height: parent.height / 3
                color: "#646368"
            }
            StageBand { marker: greenButton; color: "#8fe852"; objectName: "greenBand" }
            StageBand { marker: yellowButton; color: "#fcfc0e"; objectName: "yellowBand" }
            StageBand { marker: redButton; color: "#e73e3b"; objectName: "redBand" }

            Repeater {
                objectName: "scaleGrid"
                model: shiftLightCustomSlider.cellCount
                Rectangle {
                    readonly property real cellWidth: bar.width / shiftLightCustomSlider.cellCount
                    x: (index + 0.5) * cellWidth
                    y: 2 * bar.height / 3
                    width: cellWidth
                    height: bar.height / 3
                    color: "transparent"
                    border.color: "black"
                    border.width: 1
                    opacity: 0.1
                }
            }

            StageMarker {
                id: greenButton
                objectName: "greenButton"
                start: warningDialog.greenStart
                // Not left of 0 rpm, where a scale below a maximum of 4000 begins.
                lowestX: Math.max(0, shiftLightCustomSlider.positionOf(0))
                highestX: shiftLightCustomSlider.positionOf(warningDialog.yellowStart) - width
                onStartMoved: function (rpm) { warningDialog.greenStart = rpm }
            }
            StageMarker {
                id: yellowButton
                objectName: "yellowButton"
                start: warningDialog.yellowStart
                lowestX: greenButton.x + width
                highestX: shiftLightCustomSlider.positionOf(warningDialog.redStart) - width
                onStartMoved: function (rpm) { warningDialog.yellowStart = rpm }
            }
            StageMarker {
                id: redButton
                objectName: "redButton"
                start: warningDialog.redStart
                lowestX: yellowButton.x + width
                highestX: shiftLightCustomSlider.width - width
                onStartMoved: function (rpm) { warningDialog.redStart = rpm }
            }
        }

        // The numbers under the bar, every 500 rpm; the first place stays empty.
        Item {
            id: numbers
            objectName: "numbers"
            y: shiftLightCustomSlider.barHeight
            width: parent.width
            height: shiftLightCustomSlider.barHeight / 2

            Repeater {
                objectName: "scaleNumbers"
                model: shiftLightCustomSlider.numberCount
                Text {
                    readonly property real place: numbers.width / shiftLightCustomSlider.numberCount
                    x: index * place + numbers.width / shiftLightCustomSlider.cellCount - width / 2
                    width: place
                    height: numbers.height
                    visible: index > 0
                    text: warningDialog.minRpm + 500 * index
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignBottom
                    font.family: cFontLoaderMediumItalic.name
                    font.pixelSize: 0.8 * numbers.height
                    opacity: 0.8
                }
            }
        }
    }

    // The coloured band of a stage, from its marker's centre to the right end.
    component StageBand: Rectangle {
        property Item marker
        x: marker.x + marker.width / 2
        y: 2 * bar.height / 3
        width: Math.max(0, bar.width - x)
        height: bar.height / 3
    }

    // A stage's pin. It stands at its stage's start; dragged, it follows the
    // pointer within its limits and moves the start in steps of 50 rpm once
    // the pointer is 50 rpm or more away from it; released, the start is
    // where the pin is, to 50 rpm.
    component StageMarker: Item {
        id: marker

        property int start: 0
        property real lowestX: 0
        property real highestX: 0
        property bool dragging: false
        property real dragX: 0
        property real pressSceneX: 0
        property real pressX: 0

        signal startMoved(int rpm)

        width: shiftLightCustomSlider.markerWidth
        height: shiftLightCustomSlider.barHeight
        x: dragging ? dragX : shiftLightCustomSlider.positionOf(start)

        function boundedX(wanted) {
            return Math.max(lowestX, Math.min(highestX, wanted))
        }
        function startAt(position) {
            return warningDialog.stageStart(warningDialog.roundToStep(shiftLightCustomSlider.rpmAt(position)))
        }

        Rectangle {
            width: parent.width
            height: 0.75 * parent.height
            color: "#323033"
        }
        Rectangle {
            width: 0.8 * parent.width
            height: width
            x: (parent.width - width) / 2
            y: parent.height - 0.2 * width - height
            rotation: 45
            color: "#323033"
        }

        MouseArea {
            objectName: "markerArea"
            anchors.fill: parent
            preventStealing: true
            onPressed: function (mouse) {
                marker.pressSceneX = marker.mapToItem(null, mouse.x, mouse.y).x
                marker.pressX = marker.x
                marker.dragX = marker.x
                marker.dragging = true
            }
            onPositionChanged: function (mouse) {
                if (!marker.dragging)
                    return
                var sceneX = marker.mapToItem(null, mouse.x, mouse.y).x
                marker.dragX = marker.boundedX(marker.pressX + sceneX - marker.pressSceneX)
                var away = shiftLightCustomSlider.rpmAt(marker.dragX) - marker.start
                if (Math.abs(away) >= warningDialog.stageStep) {
                    var rpm = marker.startAt(marker.dragX)
                    if (rpm !== marker.start)
                        marker.startMoved(rpm)
                    // Where the new start is, until the pointer moves on.
                    marker.dragX = shiftLightCustomSlider.positionOf(marker.start)
                }
            }
            onReleased: {
                var rpm = marker.startAt(marker.x)
                marker.dragging = false
                if (rpm !== marker.start)
                    marker.startMoved(rpm)
            }
            onCanceled: marker.dragging = false
        }
    }

    // ---- the stage switches and spin boxes ----

    StageSwitch {
        id: greenEnableCheckBox
        objectName: "greenEnableCheckBox"
        columnX: warningDialog.leftColumnX
        text: "зеленые"
        lampColor: "green"
    }
    StageSwitch {
        id: yellowEnableCheckBox
        objectName: "yellowEnableCheckBox"
        columnX: warningDialog.middleColumnX
        text: "желтые"
        lampColor: "yellow"
    }
    Text {
        id: redCaption
        objectName: "redCaption"
        parent: warningDialog.backgroundItem
        height: 0.8 * warningDialog.spinHeight
        width: 1.3 * contentWidth
        x: warningDialog.rightColumnX - (width + redLamp.width) / 2
        anchors.verticalCenter: greenEnableCheckBox.verticalCenter
        text: "красные"
        verticalAlignment: Text.AlignVCenter
        font.family: cFontLoaderMediumItalic.name
        font.capitalization: Font.AllUppercase
        font.pixelSize: 0.4 * warningDialog.spinHeight
    }
    Rectangle {
        id: redLamp
        objectName: "redLamp"
        parent: warningDialog.backgroundItem
        width: redCaption.height / 2
        height: width
        radius: width / 2
        x: redCaption.x + redCaption.width
        anchors.verticalCenter: redCaption.verticalCenter
        color: "red"
        opacity: 0.5
    }

    StageSpinBox {
        id: greenSpinBox
        objectName: "greenSpinBox"
        columnX: warningDialog.leftColumnX
        value: warningDialog.greenStart
        stepLow: warningDialog.stageStart(warningDialog.minRpm)
        stepHigh: warningDialog.yellowStart - warningDialog.stageStep
        onStepped: function (rpm) { warningDialog.greenStart = rpm }
    }
    StageSpinBox {
        id: yellowSpinBox
        objectName: "yellowSpinBox"
        columnX: warningDialog.middleColumnX
        value: warningDialog.yellowStart
        stepLow: warningDialog.greenStart + warningDialog.stageStep
        stepHigh: warningDialog.redStart - warningDialog.stageStep
        onStepped: function (rpm) { warningDialog.yellowStart = rpm }
    }
    StageSpinBox {
        id: redSpinBox
        objectName: "redSpinBox"
        columnX: warningDialog.rightColumnX
        value: warningDialog.redStart
        stepLow: warningDialog.yellowStart + warningDialog.stageStep
        stepHigh: warningDialog.maxRpm - warningDialog.stageStep
        onStepped: function (rpm) { warningDialog.redStart = rpm }
    }

    // A stage's switch with its lamp to the right, in the row under the scale.
    component StageSwitch: CheckBoxRimu {
        id: stageSwitch
        property real columnX: 0
        property string lampColor: "green"
        parent: warningDialog.backgroundItem
        height: warningDialog.spinHeight
        width: 4.5 * height
        clip: true
        x: columnX - (width + stageLamp.width) / 2
        y: shiftLightCustomSlider.y + shiftLightCustomSlider.height
           + (warningDialog.isNarrowPhone ? 0 : 10 * AppStyle.pixelScale)

        Rectangle {
            id: stageLamp
            objectName: "stageLamp"
            parent: warningDialog.backgroundItem
            width: stageSwitch.height / 2
            height: width
            radius: width / 2
            x: stageSwitch.x + stageSwitch.width
            anchors.verticalCenter: stageSwitch.verticalCenter
            color: stageSwitch.checked ? stageSwitch.lampColor : "gray"
            opacity: 0.5
        }
    }

    // A stage start's spin box: it always shows the start; its buttons step
    // the start by 50 within the stage's limits, on clicks only (a held
    // button does nothing).
    component StageSpinBox: MySpinBox {
        id: stageSpinBox
        property real columnX: 0
        property int stepLow: 0
        property int stepHigh: 0
        signal stepped(int rpm)
        parent: warningDialog.backgroundItem
        width: 250 * AppStyle.pixelScale
        x: columnX - width / 2
        y: greenEnableCheckBox.y + greenEnableCheckBox.height
           + height / (warningDialog.isNarrowPhone ? 3 : 2)
        // Wide enough never to pull the shown start to a bound.
        minimumValue: 0
        maximumValue: 65535
        spinStepSize: warningDialog.stageStep
        customBtnFunctions: true
        isTextInputAvailable: false
        plusButton.onClicked: {
            if (value + spinStepSize <= stepHigh)
                stepped(value + spinStepSize)
        }
        minusButton.onClicked: {
            if (value - spinStepSize >= stepLow)
                stepped(value - spinStepSize)
        }
    }
}
