import QtQuick 2.15
import OKIRO 1.0

// The oil-pressure warning: the sensor's warning switches (on the screen,
// full screen, with the LED lamps, hidden after a delay) on the left, and on
// the right the warning level of every 1000 rpm band up to the tachometer's
// maximum. "Сохранить" writes what changed into the model; opened over the
// window the dialog applies it itself, inside the settings stack it only
// flags it for the stack's "Применить".
BasicDialog {
    id: warningDialog
    objectName: "warningDialog"

    // The bands shown, one per 1000 rpm of the tachometer's scale: at most
    // the 20 levels the settings hold, and 15 on a narrow phone screen. The
    // count is known before the bands are built, so that none is built twice.
    property int bandCount: bandsFor(DevSettings.dash.sensors[OkiroEnums.EngineRpm_index].maxPossibleValue)
    readonly property int storedLevels: 20
    readonly property real cellWidth: 170 * scaleX
    readonly property real cellHeight: 80 * scaleX

    isModal: true
    fullScreen: false
    showDialogButtons: true
    centerButtons: true
    dialogTitle.text: "Настройка предупреждения по давлению масла\n с привязкой к оборотам двигателя"
    dialogTitle.anchors.topMargin: 0.6 * 25 * AppStyle.pixelScale
    backgroundItem.radius: 10 * AppStyle.pixelScale
    // The body's height follows the band count: 700 above 10 bands, else 600.
    backgroundItemHeight: (bandCount > 10 ? 700 : 600) * AppStyle.pixelScale
    saveButton.onClicked: saveWarningSettingsAndDestroy()

    function oilSensor() {
        return DevSettings.dash.sensors[OkiroEnums.OilPressure_index]
    }

    function bandsFor(maxRpm) {
        var count = Math.min(Math.floor(maxRpm / 1000), storedLevels)
        if (isMobile && isNarrowScreen && count > 15)
            count = 15
        return count
    }

    function updateAll() {
        var oil = oilSensor()
        var tacho = DevSettings.dash.sensors[OkiroEnums.EngineRpm_index]
        useShiftLight.checked = oil.isUseShiftLight
        warningEnableCheckBox.checked = oil.isWarningEnable
        isFullScreenWarningCheckBox.checked = oil.isFullscreenWarningEnabled
        bandCount = bandsFor(tacho.maxPossibleValue)
        var delay = oil.sensorAutoWarningOffDelay
        autoWarningOffTimeSpinBox.value = delay >= 1 ? delay : 30
        autoDisableWarningCheckBox.checked = delay >= 1
    }

    function saveWarningSettingsAndDestroy() {
        var changed = false
        var oil = oilSensor()
        var delay = autoDisableWarningCheckBox.checked ? Math.round(autoWarningOffTimeSpinBox.value) : 0
        if (oil.isUseShiftLight !== useShiftLight.checked
                || oil.isWarningEnable !== warningEnableCheckBox.checked
                || oil.isFullscreenWarningEnabled !== isFullScreenWarningCheckBox.checked
                || oil.sensorAutoWarningOffDelay !== delay) {
            DevSettings.dash.setSensorHasChanges(OkiroEnums.OilPressure_index)
            changed = true
            oil.isUseShiftLight = useShiftLight.checked
            oil.isWarningEnable = warningEnableCheckBox.checked
            oil.isFullscreenWarningEnabled = isFullScreenWarningCheckBox.checked
            oil.sensorAutoWarningOffDelay = delay
        }
        var common = DevSettings.dash.commonSettings
        var levels = Array.from(common.oilPressWarningLevels)
        var levelsChanged = false
        for (var i = 0; i < bandCount; ++i) {
            var band = tableRepeater.itemAt(i)
            if (band && levels[i] !== band.thisValue) {
                levels[i] = band.thisValue
                levelsChanged = true
            }
        }
        if (levelsChanged) {
            common.oilPressWarningLevels = levels
            DevSettings.dash.commonSettingsHasChanges = true
            changed = true
        }
        if (changed && typeof settingsStackView === "undefined")
            oKiroKernel.applyNewOkiroSettings()
        destroyBasicDialog()
    }

    Component.onCompleted: {
        updateAll()
        oKiroKernel.newConfigDownloadedFromOkiro.connect(destroyBasicDialog)
    }
    Component.onDestruction: {
        warningDialogClosed()
        oKiroKernel.newConfigDownloadedFromOkiro.disconnect(destroyBasicDialog)
    }

    // ---- the switches ----

    MyGroup {
        id: checkBoxesArea
        objectName: "checkBoxesArea"
        parent: warningDialog.backgroundItem
        width: (isMobile ? 0.95 : 0.8) * parent.width / 2
        x: (parent.width / 2 - width) / 2
        y: warningDialog.dialogTitle.y + warningDialog.dialogTitle.contentHeight
           + (isMobile ? 25 : 50) * AppStyle.pixelScale
        height: Math.max(0, warningDialog.saveButton.y - y - warningDialog.saveButton.height / 2)

        MyColumn {
            id: switchesColumn
            objectName: "switchesColumn"
            anchors.fill: parent
            topPadding: 20 * AppStyle.pixelScale
            maxSpacing: 50 * AppStyle.pixelScale
            dynamicHeight: true

            CheckBoxRimu {
                id: warningEnableCheckBox
                objectName: "warningEnableCheckBox"
                width: 0.95 * switchesColumn.width
                text: "Предупреждать\nсообщением на экране"
            }
            CheckBoxRimu {
                id: isFullScreenWarningCheckBox
                objectName: "isFullScreenWarningCheckBox"
                width: 0.95 * switchesColumn.width
                text: "Предупреждение\nна весь экран"
                enabled: warningEnableCheckBox.checked
            }
            CheckBoxRimu {
                id: useShiftLight
                objectName: "useShiftLight"
                width: 0.95 * switchesColumn.width
                text: "Предупреждать\nсветодиодными лампами"
                enabled: warningEnableCheckBox.checked
            }
            CheckBoxRimu {
                id: autoDisableWarningCheckBox
                objectName: "autoDisableWarningCheckBox"
                width: 0.95 * switchesColumn.width
                text: checked ? "Автоматически скрывать\nпредупреждение через:"
                              : "Автоматически скрывать\nпредупреждение"
                enabled: warningEnableCheckBox.checked
            }
            MySpinBox {
                id: autoWarningOffTimeSpinBox
                objectName: "autoWarningOffTimeSpinBox"
                units: "сек"
                minimumValue: 1
                maximumValue: 240
                spinStepSize: 1
                value: 30
                enabled: autoDisableWarningCheckBox.checked && autoDisableWarningCheckBox.enabled
            }
        }
    }

    // ---- the bands ----

    Item {
        id: tableArea
        objectName: "tableArea"
        parent: warningDialog.backgroundItem
        x: parent.width / 2
        width: parent.width / 2
        height: parent.height

        // More bands than the body has room for (only a maximum above
        // 15000 rpm brings them) scroll between the title and the buttons.
        MyFlickable {
            id: bandsArea
            objectName: "bandsArea"

            readonly property real fitTop: checkBoxesArea.y
            readonly property real fitHeight: warningDialog.saveButton.y - fitTop
            readonly property bool fits: bandsGrid.height <= fitHeight

            width: bandsGrid.width
            anchors.horizontalCenter: parent.horizontalCenter
            y: fits ? fitTop + (fitHeight - bandsGrid.height) / 2 - warningDialog.cellHeight / 3
                    : fitTop - warningDialog.cellHeight / 4
            height: Math.min(bandsGrid.height, warningDialog.saveButton.y - y)
            contentWidth: width
            contentHeight: bandsGrid.height
            clip: true
            interactive: contentHeight > height
            scrollbar.visible: interactive

            Grid {
                id: bandsGrid
                objectName: "bandsGrid"

                readonly property int rowCount: Math.ceil(warningDialog.bandCount / 3)

                columns: 3
                width: (isMobile ? 0.95 : 0.8) * tableArea.width
                columnSpacing: (width - 3 * warningDialog.cellWidth) / 2
                rowSpacing: !isMobile || rowCount <= 3 ? 15 * AppStyle.pixelScale : 0

                Repeater {
                    id: tableRepeater
                    objectName: "tableRepeater"
                    model: warningDialog.bandCount

                    Item {
                        id: band
                        objectName: "band" + index

                        property int thisIndex: index
                        // The band's level in hundredths: the stored one until
                        // the field takes a valid entry.
                        property int thisValue: 0
                        property alias field: levelField

                        width: warningDialog.cellWidth
                        height: warningDialog.cellHeight

                        BasicLabel {
                            id: rpmLabel
                            objectName: "rpmLabel"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: band.thisIndex === 0 ? "до 1000" : String((band.thisIndex + 1) * 1000)
                        }
                        FloatTextField {
                            id: levelField
                            objectName: "levelField"
                            width: 0.8 * parent.width
                            anchors.horizontalCenter: parent.horizontalCenter
                            anchors.top: rpmLabel.bottom
                            floatDec: 1
                            floatFrom: 0.1
                            floatTo: 16
                            fieldLabel: rpmLabel.text + " об/мин"
                            autoSelectAll: true
                            onValidFloatEntered: band.thisValue = Math.round(floatValue * 100)
                        }

                        // The stored level is given to the field while it is
                        // disabled, so that showing it is not taken for an entry,
                        // and a refused entry falls back on it.
                        Component.onCompleted: {
                            var stored = DevSettings.dash.commonSettings.oilPressWarningLevels[thisIndex]
                            levelField.floatValue = stored / 100
                            thisValue = stored
                            levelField.enabled = true
                        }
                    }
                }
            }
        }
    }
}
