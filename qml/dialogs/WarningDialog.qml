import QtQuick 2.15
import OKIRO 1.0

// The warning of one sensor, standard or user-defined: whether the dash
// warns with a message, on the whole screen, with its red lamps, whether the
// message hides itself after a delay, and the thresholds. Edits live in the
// controls until "Сохранить" writes what differs into the sensor. Opened over
// the window the dialog applies a save itself; made by a page of the
// settings stack it only flags it for the stack's "Применить".
BasicDialog {
    id: warningDialog
    objectName: "warningDialog"

    // The sensor edited (standard ids, user sensors from 100).
    property int currIndex: 0
    // The model's own sensor object; the save asks the kernel for it again.
    readonly property var currentSensor: oKiroKernel.getSensor(currIndex)
    readonly property bool isSensBoost: currIndex === OkiroEnums.BoostPressure_index
                                        || currIndex === OkiroEnums.BoostPressure_index2

    readonly property real switchHeight: AppStyle.checkboxHeight
    // The switches start under the title, lower when a long name wraps it.
    readonly property real contentTop: Math.max(65 * AppStyle.pixelScale,
                                                dialogTitle.y + dialogTitle.contentHeight + 10 * AppStyle.pixelScale)
    readonly property real groupTopPadding: 20 * AppStyle.pixelScale
    readonly property real groupSpacing: 25 * AppStyle.pixelScale
    // Room right of the spin boxes, into which their captions run: the
    // longest caption, "Мин. наддув для старта(зел. лампы)", on one line at
    // the smallest readable size.
    readonly property real spinRightMargin: 130 * AppStyle.pixelScale

    isModal: true
    fullScreen: false
    showDialogButtons: true
    // The sensor's name may be a user's: text, never markup.
    dialogTitle.textFormat: Text.PlainText
    dialogTitle.text: "Настройка предупреждения"
    dialogTitle.font.pixelSize: AppStyle.basicTitleSize
    backgroundItem.radius: 10 * AppStyle.pixelScale
    // The switches' captions keep their room beside the spin boxes.
    backgroundItemWidth: 960 * AppStyle.pixelScale
    // The panel: the content's top, the switches, and room for the buttons.
    backgroundItemHeight: contentTop + checkBoxGroup.height + 2 * saveButton.height
    saveButton.onClicked: saveWarningSettingsAndDestroy()

    // Bounds before values, so that a stored threshold beyond the sensor's
    // scale shows (and is saved) as the scale's end.
    function loadThreshold(spinBox, sensor, stored) {
        spinBox.minimumValue = 0
        spinBox.maximumValue = sensor.maxPossibleValue
        spinBox.value = stored
        spinBox.spinStepSize = sensor.isFloat ? 10 : 1
        spinBox.pseudoFloat = sensor.isFloat
        spinBox.precision = 100
    }

    function reloadWithNewSensor() {
        var sensor = currentSensor
        loadThreshold(ifMoreWarningSpinbox, sensor, sensor.warningValueMax)
        ifLowerWarningSpinbox.units = sensor.units
        loadThreshold(ifLowerWarningSpinbox, sensor, sensor.warningValueMin)
        if (isSensBoost)
            ifLowerWarningSpinbox.spinStepSize = 5

        var delay = sensor.sensorAutoWarningOffDelay
        autoWarningOffTimeSpinBox.value = delay >= 1 ? delay : 30
        autoDisableWarningCheckBox.checked = delay >= 1

        // Which thresholds show is settled here, once.
        var isFuel = currIndex === OkiroEnums.FuelPress_index
        if (sensor.custom || isFuel || isSensBoost) {
            var sensors = DevSettings.dash.sensors
            var boostEnabled = sensors[OkiroEnums.BoostPressure_index].enable
                    || sensors[OkiroEnums.BoostPressure_index2].enable
            ifLowerWarningSpinbox.visible = true
            ifMoreWarningSpinbox.visible = sensor.custom || isFuel || boostEnabled
        } else {
            ifMoreWarningSpinbox.visible = sensor.isWarningIfMore
            ifLowerWarningSpinbox.visible = !sensor.isWarningIfMore
        }

        useShiftLight.checked = sensor.isUseShiftLight
        warningEnableCheckBox.checked = sensor.isWarningEnable
        isFullScreenWarningCheckBox.checked = sensor.isFullscreenWarningEnabled
        dialogTitle.text = "Настройка предупреждения: " + sensor.sensorName
    }

    // Every control takes part, shown or not; only what differs is written.
    function saveWarningSettingsAndDestroy() {
        var sensor = oKiroKernel.getSensor(currIndex)
        if (sensor) {
            var changed = false
            var put = function (field, value) {
                if (sensor[field] !== value) {
                    sensor[field] = value
                    changed = true
                }
            }
            put("isUseShiftLight", useShiftLight.checked)
            put("isWarningEnable", warningEnableCheckBox.checked)
            put("isFullscreenWarningEnabled", isFullScreenWarningCheckBox.checked)
            put("warningValueMax", ifMoreWarningSpinbox.value)
            put("warningValueMin", ifLowerWarningSpinbox.value)
            put("sensorAutoWarningOffDelay", autoDisableWarningCheckBox.checked ? autoWarningOffTimeSpinBox.value : 0)
            if (changed) {
                DevSettings.dash.setSensorHasChanges(sensor.sensorID)
                if (typeof settingsStackView === "undefined")
                    oKiroKernel.applyNewOkiroSettings()
            }
        }
        destroyBasicDialog()
    }

    Component.onCompleted: {
        oKiroKernel.newConfigDownloadedFromOkiro.connect(destroyBasicDialog)
        // An id that names no sensor has nothing to edit.
        if (!currentSensor) {
            console.warn("no sensor with id " + currIndex)
            destroyBasicDialog()
            return
        }
        reloadWithNewSensor()
    }
    Component.onDestruction: {
        warningDialogClosed()
        oKiroKernel.newConfigDownloadedFromOkiro.disconnect(destroyBasicDialog)
    }

    MyGroup {
        id: checkBoxGroup
        objectName: "checkBoxGroup"
        parent: warningDialog.backgroundItem
        width: 0.9 * parent.width
        height: 4 * warningDialog.switchHeight + 3 * warningDialog.groupTopPadding + 4 * warningDialog.groupSpacing
        anchors.horizontalCenter: parent.horizontalCenter
        y: warningDialog.contentTop

        Item {
            id: groupContent
            anchors.fill: parent

            // The spin boxes stand right-aligned at this x; the switches'
            // captions take the room left of them.
            readonly property real spinRight: width + checkBoxGroup.rightPadding - warningDialog.spinRightMargin
            readonly property real spinLeft: spinRight - ifMoreWarningSpinbox.width
            readonly property real switchWidth: Math.max(350 * AppStyle.pixelScale,
                                                         spinLeft - 0.05 * width - 15 * AppStyle.pixelScale)

            MyColumn {
                id: checkBoxColumn
                objectName: "checkBoxColumn"
                anchors.fill: parent
                topPadding: warningDialog.groupTopPadding
                maxSpacing: warningDialog.groupSpacing
                dynamicHeight: true

                CheckBoxRimu {
                    id: warningEnableCheckBox
                    objectName: "warningEnableCheckBox"
                    x: 0.05 * checkBoxColumn.width
                    width: groupContent.switchWidth
                    text: "Предупреждать\nсообщением на экране"
                }
                CheckBoxRimu {
                    id: isFullScreenWarningCheckBox
                    objectName: "isFullScreenWarningCheckBox"
                    x: warningEnableCheckBox.x
                    width: warningEnableCheckBox.width
                    text: "Предупреждение\nна весь экран"
                    enabled: warningEnableCheckBox.checked
                }
                CheckBoxRimu {
                    id: useShiftLight
                    objectName: "useShiftLight"
                    x: warningEnableCheckBox.x
                    width: warningEnableCheckBox.width
                    text: "Предупреждать\nподсветкой(Крас. лампы)"
                    enabled: warningEnableCheckBox.checked
                }
                // The three ways of warning above, the auto-hide below.
                Rectangle {
                    objectName: "separator"
                    width: 0.95 * checkBoxColumn.width
                    height: 2 * AppStyle.pixelScale
                    x: (checkBoxColumn.width - width) / 2
                    color: "gray"
                }
                CheckBoxRimu {
                    id: autoDisableWarningCheckBox
                    objectName: "autoDisableWarningCheckBox"
                    x: warningEnableCheckBox.x
                    width: warningEnableCheckBox.width
                    text: checked ? "Автоматически скрывать\nпредупреждение через:"
                                  : "Автоматически скрывать\nпредупреждение"
                    enabled: warningEnableCheckBox.checked
                }
            }

            MySpinBox {
                id: ifMoreWarningSpinbox
                objectName: "ifMoreWarningSpinbox"
                x: groupContent.spinRight - width
                y: checkBoxColumn.y + warningEnableCheckBox.y + warningEnableCheckBox.height / 2
                enabled: warningEnableCheckBox.checked
            }
            ThresholdCaption {
                objectName: "ifMoreWarningCaption"
                spinBox: ifMoreWarningSpinbox
                text: warningDialog.currIndex === OkiroEnums.FuelPress_index ? "Допустимая разница с наддувом"
                                                                              : "Если значение выше"
            }

            MySpinBox {
                id: ifLowerWarningSpinbox
                objectName: "ifLowerWarningSpinbox"
                x: groupContent.spinRight - width
                y: checkBoxColumn.y + warningEnableCheckBox.y + 2 * warningDialog.switchHeight + warningDialog.groupTopPadding
                enabled: warningEnableCheckBox.checked
            }
            ThresholdCaption {
                objectName: "ifLowerWarningCaption"
                spinBox: ifLowerWarningSpinbox
                text: warningDialog.isSensBoost ? "Мин. наддув для старта(зел. лампы)" : "Если значение ниже"
            }

            MySpinBox {
                id: autoWarningOffTimeSpinBox
                objectName: "autoWarningOffTimeSpinBox"
                x: groupContent.spinRight - width
                y: checkBoxColumn.y + autoDisableWarningCheckBox.y + (autoDisableWarningCheckBox.height - height) / 2
                units: "сек"
                minimumValue: 1
                maximumValue: 240
                spinStepSize: 1
                value: 30
                enabled: autoDisableWarningCheckBox.checked && autoDisableWarningCheckBox.enabled
            }
        }
    }

    // A threshold's caption, just above its spin box and left-aligned with
    // it, shown and dimmed with it.
    // One line at the smallest readable size (see spinRightMargin); a
    // longer caption would end in an ellipsis.
    component ThresholdCaption: BasicLabel {
        property Item spinBox
        x: spinBox.x
        y: spinBox.y - 1.1 * contentHeight
        width: groupContent.width - x
        font.pixelSize: AppStyle.readableSize(18 * AppStyle.pixelScale)
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        visible: spinBox.visible
        opacity: spinBox.enabled ? 1 : 0.5
    }
}
