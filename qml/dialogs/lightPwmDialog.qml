import QtQuick 2.15
import OKIRO 1.0

// The dash's brightness: the minimum screen and LED brightness, whether
// each follows the light sensor, and the sensor's sensitivity. A slider
// changes the dash while it moves (the kernel stores the value and sends it
// as a brightness command, at most one in 100 ms besides the ends of the
// range); a switch is stored and applied at once; "Сохранить" applies the
// common settings and closes. Any other way out leaves the model changed,
// to be applied later.
BasicDialog {
    id: lightPwmDialog
    objectName: "lightPwmDialog"

    readonly property real maxHeight: 700 * AppStyle.pixelScale

    // The column of rows, 85 % of the body; four of its rows share 3/14 each.
    readonly property real columnHeight: 0.85 * backgroundItem.height
    readonly property int rowHeight: Math.floor(3 / 14 * columnHeight)
    readonly property real leftPadding: 0.05 * backgroundItem.width
    readonly property real rowWidth: backgroundItem.width - leftPadding
    readonly property real labelHeight: 30 * scaleX

    // The kernel's kinds of brightness value (setPwmDuty).
    readonly property int screenKind: 0
    readonly property int ledsKind: 1
    readonly property int sensorKind: 3

    // Bits of autoBrightness.
    readonly property int lcdAutoBit: 0x01
    readonly property int shiftLightAutoBit: 0x02

    isModal: true
    fullScreen: false
    showDialogButtons: false
    workingWidth: width
    workingHeight: height
    backgroundItemHeight: maxHeight

    // The slider's value to the nearest multiple of `step`, halves upward.
    function roundedValue(value, step) {
        return Math.round(value / step) * step
    }

    function sliderMoved(slider, kind, step) {
        if (!slider.enabled)
            return
        oKiroKernel.setPwmDuty(roundedValue(slider.value, step), kind, 1)
    }

    // Both slider values go into the model as they stand, then the switch's
    // bit alone changes and the common settings are applied.
    function autoToggled(box, bit) {
        if (!box.enabled)
            return
        oKiroKernel.setPwmDuty(lcdPwmSlider.value, screenKind, 0)
        oKiroKernel.setPwmDuty(shiftLightPwmSlider.value, ledsKind, 0)
        var common = DevSettings.dash.commonSettings
        common.autoBrightness = box.checked ? common.autoBrightness | bit : common.autoBrightness & ~bit
        DevSettings.dash.commonSettingsHasChanges = true
        oKiroKernel.applyNewOkiroSettings()
    }

    function save() {
        oKiroKernel.applyNewOkiroSettings()
        destroyBasicDialog()
    }

    // The controls take the stored values while disabled, so that opening
    // stores, sends and applies nothing.
    Component.onCompleted: {
        var common = DevSettings.dash.commonSettings
        lcdAuto.checked = (common.autoBrightness & lcdAutoBit) !== 0
        shiftLightAuto.checked = (common.autoBrightness & shiftLightAutoBit) !== 0
        lcdPwmSlider.value = common.lcdPwmDuty
        shiftLightPwmSlider.value = common.shiftLightPwmDuty
        sensorSensivitySlider.value = common.lightSensorSensivity
        lcdAuto.enabled = true
        shiftLightAuto.enabled = true
        lcdPwmSlider.enabled = true
        shiftLightPwmSlider.enabled = true
        sensorSensivitySlider.enabled = true
    }

    Column {
        id: rows
        objectName: "rows"
        parent: lightPwmDialog.backgroundItem
        x: lightPwmDialog.leftPadding
        width: lightPwmDialog.rowWidth
        height: lightPwmDialog.columnHeight
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5 * scaleX

        BasicLabel {
            objectName: "lcdPwmLabel"
            height: lightPwmDialog.labelHeight
            text: "Минимальная яркость экрана"
        }
        Item {
            width: rows.width
            height: lightPwmDialog.rowHeight

            SliderLightPWM {
                id: lcdPwmSlider
                objectName: "lcdPwmSlider"
                width: 0.6 * parent.width
                anchors.verticalCenter: parent.verticalCenter
                enabled: false
                onValueChanged: lightPwmDialog.sliderMoved(lcdPwmSlider, lightPwmDialog.screenKind, 10)
            }
            CheckBoxRimu {
                id: lcdAuto
                objectName: "lcdAuto"
                x: lcdPwmSlider.width + 40 * scaleX
                width: parent.width - x
                height: 2 / 3 * lcdPwmSlider.height
                anchors.verticalCenter: parent.verticalCenter
                text: "Автонастройка"
                enabled: false
                onCheckedChanged: lightPwmDialog.autoToggled(lcdAuto, lightPwmDialog.lcdAutoBit)
            }
        }
        BasicLabel {
            objectName: "shiftLightPwmLabel"
            height: lightPwmDialog.labelHeight
            text: "Минимальная яркость светодиодной подсветки"
        }
        Item {
            width: rows.width
            height: lightPwmDialog.rowHeight

            SliderLightPWM {
                id: shiftLightPwmSlider
                objectName: "shiftLightPwmSlider"
                width: 0.6 * parent.width
                anchors.verticalCenter: parent.verticalCenter
                enabled: false
                onValueChanged: lightPwmDialog.sliderMoved(shiftLightPwmSlider, lightPwmDialog.ledsKind, 10)
            }
            CheckBoxRimu {
                id: shiftLightAuto
                objectName: "shiftLightAuto"
                x: shiftLightPwmSlider.width + 40 * scaleX
                width: parent.width - x
                height: 2 / 3 * lcdPwmSlider.height
                anchors.verticalCenter: parent.verticalCenter
                text: "Автонастройка"
                enabled: false
                onCheckedChanged: lightPwmDialog.autoToggled(shiftLightAuto, lightPwmDialog.shiftLightAutoBit)
            }
        }
        BasicLabel {
            id: sensorSensivityLabel
            objectName: "sensorSensivityLabel"
            height: lightPwmDialog.labelHeight
            text: "Чувствительность датчика освещения"
        }
        Item {
            width: rows.width
            height: lightPwmDialog.rowHeight

            SliderLightPWM {
                id: sensorSensivitySlider
                objectName: "sensorSensivitySlider"
                width: 0.6 * parent.width
                anchors.verticalCenter: parent.verticalCenter
                to: 255
                enabled: false
                onValueChanged: lightPwmDialog.sliderMoved(sensorSensivitySlider, lightPwmDialog.sensorKind, 5)
            }
        }
        Item {
            width: rows.width
            height: lightPwmDialog.rowHeight

            BasicButton {
                id: lightPwmSaveButton
                objectName: "lightPwmSaveButton"
                // Centred on the body, not on the padded column.
                x: (lightPwmDialog.backgroundItem.width - width) / 2 - rows.x
                anchors.verticalCenter: parent.verticalCenter
                text: "Сохранить"
                onClicked: lightPwmDialog.save()
            }
        }
    }
}
