import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0
import "SensorSources.js" as SensorSources

// Where the value of every dash sensor comes from: nowhere, an analog input
// with a calibration, a pulse input, the ECU, the EGT module, a received
// CAN message, or for the gear its calculation or the gear lamps' inputs.
// One row per named sensor, user sensors first, then the standard ones by
// analog group. A row writes a choice into the model once it is complete;
// nothing reaches the dash before Apply. Three panels slide in over the
// list: the calibration tables, the pulse-input coefficient and the CAN
// decoding; while one is open Back closes it and only the row being
// configured stays visible.
BasicDialog {
    id: sensorsInputsConfigDialog
    objectName: "sensorsInputsConfigDialog"

    property bool isHaveConflicts: false
    property var conflictsMap: ({})
    property var okiroDescription: oKiroKernel.oKiroDescription
    property var oKiroStandartSensors: DevSettings.dash.sensors
    property var oKiroCustomSensors: DevSettings.dash.customSensors
    property var actionsConfig: DevSettings.dash.extra.actions
    property var lampsConfig: DevSettings.dash.extra.lamps
    property var lampsInfo: oKiroKernel.lampsInfo
    property var customCanSettings: DevSettings.dash.extra.customCan
    property int lastRowFocusedIndex: 0
    property string ecuName: {
        var list = oKiroKernel.ecuList_oKiro
        var protocol = DevSettings.dash.commonSettings.currEcuProtocol
        return protocol < list.length ? list[protocol].name : ""
    }

    signal checkInputsConflictSignal()
    signal digitalInputsBusyStateChanged()

    fullScreen: true
    headerIcon: "qrc:/OKIRO/images/icons/settings/custom_white.svg"
    // Names from the image are shown as they are written.
    dialogTitle.textFormat: Text.PlainText
    dialogTitle.text: customCanPopup.isActive
                      ? "Прием <- " + DevSettings.dash.getSensorName(customCanPopup.sensID) + " <- "
                        + customCanPopup.can_id_txt
                      : "Настройка данных, для всех активных показателей"
    extraButton: customCanPopup.isActive ? "" : "qrc:/OKIRO/images/icons/plusIcon_white.svg"

    applyButtonRight.visible: DevSettings.dash.hasChanges
    applyButtonRight.enabled: !isHaveConflicts
    applyButtonRight.onClicked: oKiroKernel.applyNewOkiroSettings()

    extraButtonRight.onClicked: {
        var page = settingsStackView.push(userCustomSensorDialog)
        // The pushed page is wired once the push has taken place.
        Qt.callLater(function () {
            if (page && page.customHasChangesSignal !== undefined)
                page.customHasChangesSignal.connect(sensorsInputsConfigDialog.reloadAfterUserSensorEdit)
        })
    }

    // A user gauge's name is stored at every key typed: the lists are
    // rebuilt once the typing pauses, or at once when this page is back on
    // top, so that typing stays fluid and the last change is never lost.
    function reloadAfterUserSensorEdit(rowIndex) {
        console.log("customHasChangesSignal", rowIndex)
        userSensorEditRefresh.restart()
    }

    Timer {
        id: userSensorEditRefresh
        objectName: "userSensorEditRefresh"
        interval: 400
        onTriggered: sensorsInputsConfigDialog.refreshModel()
    }

    StackView.onActivating: {
        if (!userSensorEditRefresh.running)
            return
        userSensorEditRefresh.stop()
        refreshModel()
    }

    function refreshModel() {
        customBackButtonAction()
        clearConflicts()
        sensorsListModel.clear()
        loadModel()
        sensorsList.currentIndex = 0
        sensorsList.positionViewAtBeginning()
    }

    function loadModel() {
        sensorsListModel.clear()
        var append = function (sensor) {
            if (sensor.sensorName !== "")
                sensorsListModel.append({ title: sensor.sensorName, idd: sensor.sensorID, imgSrc: sensor.icon })
        }
        var custom = DevSettings.dash.customSensors
        for (var c = 0; c < custom.length; ++c)
            append(custom[c])

        // Read from the board or computed by the dash, never chosen here.
        var hidden = [OkiroEnums.AWD_Indicator_index, OkiroEnums.BatteryVolts_index, OkiroEnums.GPS_Speed_index,
                      OkiroEnums.GSensorX_index, OkiroEnums.GSensorY_index, OkiroEnums.GSensorZ_index]
        var standard = DevSettings.dash.sensors
        var groups = oKiroKernel.analogGroupsNames.length
        for (var g = 0; g < groups; ++g) {
            for (var i = 1; i < standard.length; ++i) {
                var sensor = standard[i]
                if (sensor.analogGroup !== g || hidden.indexOf(sensor.sensorID) >= 0)
                    continue
                append(sensor)
            }
        }

        analogTablesListModel.clear()
        analogTablesListModel.append({ text: "нет", tableId: 0 })
        var tables = DevSettings.dash.customAnalogSensors
        for (var t = 0; t < tables.length; ++t) {
            var type = tables[t].sensorType
            if (type === OkiroEnums.CanData_CustomAnalogType || type === OkiroEnums.RangeTable_CustomAnalogType)
                analogTablesListModel.append({ text: "#" + (t + 1) + " " + tables[t].name, tableId: t + 1 })
        }
    }

    function customBackButtonAction() {
        // The rows' CAN descriptions read the block again.
        if (customCanPopup.isActive)
            customCanSettingsChanged()
        freqInputSettingsPopUp.isActive = false
        adcInputSettingsPopUp.isActive = false
        customCanPopup.isActive = false
        customBackButtonFunction = false
    }

    // ---- conflicts and digital inputs ----

    function updateConflict(sensorID, isConflict) {
        var map = Object.assign({}, conflictsMap)
        map[sensorID] = isConflict
        conflictsMap = map
        isHaveConflicts = Object.keys(map).some(function (key) { return map[key] === true })
    }

    function clearConflicts() {
        conflictsMap = {}
        isHaveConflicts = false
    }

    // The gear no longer reads the gear lamps' inputs: free them.
    function clearGearDigitalInputLamps() {
        var lamps = DevSettings.dash.extra.lamps
        var changed = false
        for (var i = OkiroEnums.Lamp_Gear_Neutral; i <= OkiroEnums.Lamp_Gear_8 && i < lamps.length; ++i) {
            var lamp = lamps[i]
            if (lamp.inChannelType !== OkiroEnums.ChannelType_DisabledFunction || lamp.inChannel !== 0
                    || lamp.isInverse || lamp.isPullUp) {
                lamp.inChannelType = OkiroEnums.ChannelType_DisabledFunction
                lamp.inChannel = 0
                lamp.isInverse = false
                lamp.isPullUp = false
                changed = true
            }
        }
        if (!changed)
            return
        DevSettings.dash.extraSettingsHasChanges = true
        digitalInputsBusyStateChanged()
        checkInputsConflictSignal()
    }

    function clearGearDigitalInputLampsIfNeeded(sensorId, newInputSource) {
        if (sensorId === OkiroEnums.Gear_index && newInputSource !== OkiroEnums.InputSourceDigital_IO)
            clearGearDigitalInputLamps()
    }

    // The gear lamps' page changed an input: the pulse lists and every
    // row's verdict follow.
    function recheckAfterGearInputsEdit() {
        digitalInputsBusyStateChanged()
        checkInputsConflictSignal()
    }

    // ---- CAN input of a sensor ----

    function canSlotIdFromSensorId(sensorId) {
        return SensorSources.canSlotId(sensorId)
    }

    function makeCanDescriptionText(slotId) {
        return SensorSources.canDescription(customCanSettings, slotId)
    }

    // Loads the sensor's slot into the decoding panel, mends what the panel
    // cannot show (an empty mask, a byte outside the value's range, a zero
    // multiplier or divider, a frame index past the chain) and opens it.
    // Nothing the panel's controls do while they are loaded is written.
    function prepareCustomCanPopup(sensorID) {
        customCanPopup.isInited = false
        customCanPopup.sensID = sensorID
        customCanPopup.canSensorIndex = canSlotIdFromSensorId(sensorID)
        customBackButtonFunction = true
        console.log("customCanPopup.canSensorIndex", customCanPopup.canSensorIndex)
        var input = customCanSettings.canAnalogInputs[customCanPopup.canSensorIndex]
        var editor = customCanContent.ensure()
        editor.load(input)
        editor.loadTable(input)
        input.isInputEnabled = true
        customCanPopup.isInited = true
        customCanPopup.isActive = true
    }

    // The calibration list of `sensor` on analog input `input`.
    function calibrationsFor(sensor, input) {
        return SensorSources.calibrationList(OkiroEnums, sensor, input, DevSettings.dash.customAnalogSensors)
    }

    Component.onCompleted: {
        oKiroKernel.newConfigDownloadedFromOkiro.connect(refreshModel)
        refreshModel()
    }
    Component.onDestruction: oKiroKernel.newConfigDownloadedFromOkiro.disconnect(refreshModel)

    ListModel { id: sensorsListModel; objectName: "sensorsListModel" }
    ListModel { id: analogTablesListModel; objectName: "analogTablesListModel" }

    // ---- the page body ----

    Item {
        id: content
        objectName: "content"
        parent: sensorsInputsConfigDialog.backgroundItem
        anchors.fill: parent
        clip: true

        Rectangle {
            objectName: "listBackground"
            anchors.fill: parent
            color: sensorsInputsConfigDialog.customBackButtonFunction ? "#333" : "#F4F5F7"
        }

        ListView {
            id: sensorsList
            objectName: "sensorsList"
            anchors.fill: parent
            clip: true
            // The rows below the fold are kept (with their conflict checks
            // and connections) once the first frame is on screen; the view
            // builds them in the background.
            cacheBuffer: sensorsInputsConfigDialog.firstFrameCacheBuffer(20 * AppStyle.basicRowHeight)
            displayMarginEnd: sensorsInputsConfigDialog.firstFrameMarginEnd(height)
            model: sensorsListModel
            delegate: sensorItemComponent
        }

        SensorPanel {
            id: adcInputSettingsPopUp
            objectName: "adcInputSettingsPopUp"
            width: content.width * 0.8
            areaWidth: content.width

            signal sensorChoosedSignal()

            // Gives the sensor the picked calibration with the panel's input.
            function assign(element) {
                var id = currentSensIndex
                var sensor = id > 99 ? DevSettings.dash.customSensors[id - 100] : DevSettings.dash.sensors[id]
                if (!sensor)
                    return
                if (sensor.sensorID === OkiroEnums.Gear_index)
                    sensorsInputsConfigDialog.clearGearDigitalInputLamps()
                sensor.inputDataSource = element.isCustomAnalog ? OkiroEnums.InputSourceCustomAnalog
                                                                : OkiroEnums.InputSourceAnalog
                sensor.analogTableID = element.isCustomAnalog ? element.aidd : element.tableId
                sensor.inputSourceIndex = inputIndex
                sensorsInputsConfigDialog.checkInputsConflictSignal()
                sensorChoosedSignal()
                DevSettings.dash.setSensorHasChanges(sensor.sensorID)
                sensorsInputsConfigDialog.customBackButtonAction()
            }

            ListModel { id: adcSensorsListModel; objectName: "adcSensorsListModel" }

            // Shows the calibrations `entries` for sensor `sensId` on analog
            // input `input`.
            function show(sensId, input, entries) {
                currentSensIndex = sensId
                inputIndex = input
                adcSensorsListModel.clear()
                entries.forEach(function (entry) { adcSensorsListModel.append(entry) })
                adcContent.ensure()
                isActive = true
            }

            DeferredLoader {
                id: adcContent
                objectName: "adcContent"
                anchors.fill: parent
                start: sensorsInputsConfigDialog.firstFrameShown
                sourceComponent: Item {
                    ListView {
                        id: listOfAnalogInputs
                        objectName: "listOfAnalogInputs"
                        anchors.fill: parent
                        clip: true
                        model: adcSensorsListModel
                        delegate: Button {
                            id: calibrationRow
                            objectName: "calibrationRow" + index
                            width: listOfAnalogInputs.width
                            height: AppStyle.basicRowHeight
                            background: Rectangle {
                                color: calibrationRow.pressed ? "white" : "#F4F5F7"
                                border.width: 1
                                border.color: "lightgray"
                            }
                            contentItem: Item {
                                ListIconWrapper {
                                    id: calibrationIcon
                                    icon_src: model.imgSrc
                                }
                                BasicLabel {
                                    objectName: "calibrationTitle"
                                    anchors.left: calibrationIcon.right
                                    anchors.leftMargin: contentHeight / 2
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    color: "#1a1a1a"
                                    text: model.title
                                }
                            }
                            onClicked: adcInputSettingsPopUp.assign(adcSensorsListModel.get(index))
                        }
                    }

                    BasicLabel {
                        objectName: "noCalibrationLabel"
                        anchors.centerIn: parent
                        visible: adcSensorsListModel.count === 0
                        text: "Нет ни одной доступной тарировки"
                    }
                }
            }

            onOutsideClicked: sensorsInputsConfigDialog.customBackButtonAction()
        }

        SensorPanel {
            id: freqInputSettingsPopUp
            objectName: "freqInputSettingsPopUp"
            width: freqContent.item ? freqContent.item.calibrateButton.width * 1.4 : 0
            areaWidth: content.width

            // Shows the coefficient of pulse input `input` for sensor `sensId`.
            function show(sensId, input) {
                currentSensIndex = sensId
                inputIndex = input
                var correction = DevSettings.dash.extra.inputCaptureCorrection[input]
                var coefficient = Number(((correction === undefined ? 0 : correction) / 1000).toFixed(3))
                var field = freqContent.ensure().coefficientField
                field.floatValue = coefficient
                field.text = field.displayText(coefficient, 3)
                isActive = true
            }

            DeferredLoader {
                id: freqContent
                objectName: "freqContent"
                anchors.fill: parent
                start: sensorsInputsConfigDialog.firstFrameShown
                sourceComponent: Item {
                    property alias coefficientField: freqCoeffFloatField
                    property alias calibrateButton: calibrateSpeedBtn

                    Column {
                        width: parent.width * 0.8
                        anchors.horizontalCenter: parent.horizontalCenter
                        topPadding: 10 * scaleX
                        spacing: 25 * scaleX

                        BasicLabel {
                            id: freqCoeffLabel
                            objectName: "freqCoeffLabel"
                            text: "Коеффициент:"
                            topPadding: 30 * scaleX
                            font.pixelSize: 22 * scaleX
                        }

                        FloatTextField {
                            id: freqCoeffFloatField
                            objectName: "freqCoeffFloatField"
                            fieldLabel: freqCoeffLabel.text
                            width: calibrateSpeedBtn.width
                            height: AppStyle.textInputHeight
                            anchors.horizontalCenter: parent.horizontalCenter
                            floatFrom: 0
                            floatTo: 1000
                            floatDec: 3
                            enabled: freqInputSettingsPopUp.isActive
                            // Every keystroke that leaves a number is taken at once.
                            onValidFloatEntered: {
                                var corrections = Array.from(DevSettings.dash.extra.inputCaptureCorrection)
                                corrections[freqInputSettingsPopUp.inputIndex] = Math.round(floatValue * 1000)
                                DevSettings.dash.extra.inputCaptureCorrection = corrections
                                DevSettings.dash.extraSettingsHasChanges = true
                            }
                        }

                        BasicButton {
                            id: calibrateSpeedBtn
                            objectName: "calibrateSpeedBtn"
                            anchors.horizontalCenter: parent.horizontalCenter
                            visible: freqInputSettingsPopUp.currentSensIndex === OkiroEnums.Speed_index
                            text: isMobile ? "Калибровать по GPS" : "Калибровать"
                            onClicked: {
                                if (oKiroKernel.oKiroStatus === 1)
                                    openDialog("qrc:/OKIRO/qml/dialogs/SpeedGpsCalibrationDialog.qml",
                                               { portN: freqInputSettingsPopUp.inputIndex })
                                else
                                    infoDialog("нет подключения к oKiro, калибровка возможна только при активном "
                                               + "подключении и находясь в движении, со скоростью больше 30 км/ч, "
                                               + "удерживая скорость примерно в одном значении")
                            }
                        }
                    }
                }
            }

            onOutsideClicked: sensorsInputsConfigDialog.customBackButtonAction()
        }

        // The CAN decoding panel covers the whole body and closes only
        // through the page's Back.
        Rectangle {
            id: customCanPopup
            objectName: "customCanPopup"

            property bool isActive: false
            property bool isInited: false
            property int canSensorIndex: 0
            property int sensID: 0
            property string can_id_txt: ""

            width: content.width
            height: content.height
            color: "#F4F5F7"
            z: 99999
            // Open 1, closed 0: only opening and closing slide, a new size
            // of the page does not.
            property real openness: isActive ? 1 : 0
            Behavior on openness { NumberAnimation { duration: 750; easing.type: Easing.OutQuint } }
            x: content.width - openness * width
            visible: openness > 0

            MouseArea {
                objectName: "customCanPopupArea"
                anchors.fill: parent
            }

            // Built after the page's first frame, or when the panel is
            // first prepared, whichever comes first.
            DeferredLoader {
                id: customCanContent
                objectName: "customCanContent"
                anchors.fill: parent
                start: sensorsInputsConfigDialog.firstFrameShown
                sourceComponent: CanValueEditor {
                    id: canEditor

                    block: customCanSettings
                    inputIndex: customCanPopup.canSensorIndex
                    isInited: customCanPopup.isInited

                    // ---- the user table ----

                    BasicLabel {
                        id: tpLbl4
                        objectName: "tpLbl4"
                        x: tableGroup.x
                        anchors.bottom: tableGroup.top
                        anchors.bottomMargin: 4 * AppStyle.pixelScale
                        color: "#1a1a1a"
                        text: "Таблица, датчик"
                    }
                    MyGroup {
                        id: tableGroup
                        objectName: "tableGroup"
                        x: canEditor.timeoutGroup.x
                        y: canEditor.timeoutGroup.y + canEditor.timeoutGroup.height + canEditor.groups.titleGap
                        width: canEditor.groups.groupWidth
                        height: canEditor.conversionGroup.y + canEditor.conversionGroup.height - y

                        MyComboBox {
                            id: analogTableCANCombo
                            objectName: "analogTableCANCombo"
                            anchors.centerIn: parent
                            width: tableGroup.width * 0.95
                            height: canEditor.groups.controlHeight
                            model: analogTablesListModel
                            // Never while the panel is loaded or closed, so
                            // that rebuilding the list writes nothing.
                            enabled: customCanPopup.isInited && customCanPopup.isActive
                            onCurrentIndexChanged: {
                                if (!enabled || currentIndex < 0 || currentIndex >= analogTablesListModel.count)
                                    return
                                takeFocusOnChoice()
                                customCanSettings.hasChanges = true
                                canEditor.editedInput().analogTableId = analogTablesListModel.get(currentIndex).tableId
                            }
                        }
                    }

                    // The slot's table, shown while the panel is loaded.
                    function loadTable(input) {
                        analogTableCANCombo.currentIndex = 0
                        for (var table = 0; table < analogTablesListModel.count; ++table) {
                            if (analogTablesListModel.get(table).tableId === input.analogTableId) {
                                analogTableCANCombo.currentIndex = table
                                break
                            }
                        }
                    }
                }
            }
        }
    }

    // The calibration and coefficient panels: the shared sliding panel with
    // the sensor and the input they configure.
    component SensorPanel: SidePanel {
        property int currentSensIndex: 0
        property int inputIndex: 0
    }

    // ---- one sensor ----

    Component {
        id: sensorItemComponent

        Item {
            id: sensorItem
            objectName: "sensorItem"

            property int sensId: idd
            property int rowIndex: index
            property var currentSensor: sensId > 99 ? sensorsInputsConfigDialog.oKiroCustomSensors[sensId - 100]
                                                    : sensorsInputsConfigDialog.oKiroStandartSensors[sensId]
            property bool isCalibrationAvailable: {
                if (!currentSensor || currentSensor.inputDataSource !== OkiroEnums.InputSourceCustomAnalog)
                    return false
                var table = DevSettings.dash.customAnalogSensors[currentSensor.analogTableID]
                return table !== undefined && table.sensorType === OkiroEnums.ManualCalibration_CustomAnalogType
            }
            property bool isListeningForCalibration: false
            readonly property int selectedSource: channelTypeComboBox.currentChannelTypeSelected
            readonly property bool hasNoInput: [OkiroEnums.InputSourceNo, OkiroEnums.InputSourceEcu,
                                                OkiroEnums.InputSourceCalculated, OkiroEnums.InputSourceEgtModule,
                                                OkiroEnums.InputSourceDigital_IO].indexOf(selectedSource) >= 0
            readonly property real comboMargin: (AppStyle.basicRowHeight - AppStyle.comboHeight) / 2

            // The height the row grows or shrinks to.
            readonly property real fullHeight: hasNoInput
                                               ? AppStyle.basicRowHeight
                                               : (sensId === OkiroEnums.FuelLevel_index && isCalibrationAvailable ? 2.2 : 1.5)
                                                 * AppStyle.basicRowHeight + comboMargin

            width: sensorsList.width
            height: fullHeight
            opacity: sensorsInputsConfigDialog.customBackButtonFunction
                     && rowIndex !== sensorsInputsConfigDialog.lastRowFocusedIndex ? 0 : 1
            Behavior on height { NumberAnimation { duration: 300; easing.type: Easing.OutBounce; easing.amplitude: 0.5 } }
            Behavior on opacity { NumberAnimation { duration: 250 } }

            // ---- choices ----

            // Fills the input choice for the source of entry `entryIndex`:
            // on creation (isInit) it shows what is stored, on a user's
            // choice it starts from the first input.
            function changeChannelInCombo(entryIndex, isInit) {
                if (entryIndex < 0)
                    return
                var source = channelTypeModel.get(entryIndex).channelType
                channelInComboBox.shown = false
                channelInComboBox.enabled = false
                channelInComboBox.uppercase = true
                channelInModel.clear()

                if (source === OkiroEnums.InputSourceAnalog) {
                    var analog = sensorsInputsConfigDialog.okiroDescription.analogInputs
                    for (var a = 0; a < analog.pin.length; ++a)
                        channelInModel.append({ text: "Пин " + analog.pin[a] + ", " + analog.description[a],
                                                inputIndex: a, disabled: false })
                    var stored = currentSensor.inputSourceIndex
                    // An input the board does not have selects nothing.
                    channelInComboBox.currentIndex = !isInit ? 0 : stored < channelInModel.count ? stored : -1
                    // Shown before the check, which looks only at a shown choice.
                    showInputCombo()
                    checkInputsConflict()
                    channelInComboBox.isChannelOk = isInit
                    channelInComboBox.isSensorChoosed = isInit
                } else if (source === OkiroEnums.InputSourceFrequency) {
                    var freq = sensorsInputsConfigDialog.okiroDescription.freqInputs
                    var current = 0
                    for (var f = 0; f < freq.pin.length; ++f) {
                        var input = freq.inputIndex[f]
                        var busy = getDigitalInputBusyInfo(input)
                        channelInModel.append({ text: "Пин " + freq.pin[f] + ", " + freq.description[f] + busy.comboText,
                                                inputIndex: input, disabled: busy.isBusy })
                        if (isInit && input === currentSensor.inputSourceIndex)
                            current = f
                    }
                    channelInComboBox.currentIndex = current
                    showInputCombo()
                    checkInputsConflict()
                    channelInComboBox.isChannelOk = isInit
                    channelInComboBox.isSensorChoosed = true
                } else if (source === OkiroEnums.InputSourceCustomCan) {
                    channelInComboBox.isSensorChoosed = true
                    channelInComboBox.uppercase = false
                    var filters = sensorsInputsConfigDialog.customCanSettings.canInMessages
                    var initial = 0
                    for (var i = 0; i < filters.length; ++i) {
                        if (!filters[i].isMessageEnabled)
                            continue
                        if (i === currentSensor.inputSourceIndex)
                            initial = channelInModel.count
                        channelInModel.append({ text: "CAN ID " + filters[i].getCanIdStr(), inputIndex: i,
                                                disabled: false })
                    }
                    if (channelInModel.count === 0) {
                        if (isInit)
                            return
                        // Back to none (written as such), then offer the filters.
                        channelTypeComboBox.currentIndex = 0
                        createDialog({ dialogTitle: "Не настроен ни один CAN Фильтр",
                                       dialogText: "Перейти к настройкам CAN фильтров?",
                                       isCancelBtnVisible: true },
                                     function () {
                                         settingsStackView.push(canInputMessagesDialog,
                                                                { parentDev: OkiroEnums.Device_oKiro7 })
                                     })
                        return
                    }
                    channelInComboBox.currentIndex = isInit ? initial : 0
                    showInputCombo()
                    checkInputsConflict()
                    channelInComboBox.isChannelOk = true
                    channelInComboBox.isSensorChoosed = true
                } else {
                    channelInComboBox.isSensorChoosed = true
                }
            }

            function showInputCombo() {
                channelInComboBox.shown = true
                channelInComboBox.enabled = true
            }

            // The user took input `inIndex` for source `chType`: written when
            // it is free; an analog input waits for its calibration.
            function setNewSensorSrc(chType, inIndex) {
                checkInputsConflict()
                channelInComboBox.isSensorChoosed = chType !== OkiroEnums.InputSourceAnalog
                // An analog input is stored only with the calibration picked
                // on the panel (its opening gives the panel the input).
                if (chType !== OkiroEnums.InputSourceAnalog && channelInComboBox.isChannelOk) {
                    currentSensor.inputDataSource = chType
                    currentSensor.inputSourceIndex = inIndex
                    DevSettings.dash.setSensorHasChanges(currentSensor.sensorID)
                    if (chType === OkiroEnums.InputSourceCustomCan) {
                        var can = sensorsInputsConfigDialog.customCanSettings
                        can.canAnalogInputs[canSlotIdFromSensorId(sensId)].canInMessageIndex = inIndex
                        can.hasChanges = true
                    }
                }
                if (channelInComboBox.isChannelOk
                        && (chType === OkiroEnums.InputSourceAnalog || chType === OkiroEnums.InputSourceCustomCan))
                    configClickedFunction()
            }

            // ---- conflicts ----

            function currentInput() {
                var element = channelInComboBox.currentIndex >= 0 && channelInComboBox.currentIndex < channelInModel.count
                              ? channelInModel.get(channelInComboBox.currentIndex) : null
                return element
            }

            // Refuses an input another sensor, a lamp or an action holds, and
            // an analog input no calibration fits.
            function checkInputsConflict() {
                channelInComboBox.isChannelOk = true
                channelInComboBox.conflictString = ""
                var element = currentInput()
                if (!channelInComboBox.shown || element === null) {
                    sensorsInputsConfigDialog.updateConflict(sensId, false)
                    return
                }
                var conflict = false
                var source = selectedSource
                var isAnalog = source === OkiroEnums.InputSourceAnalog
                if (isAnalog || source === OkiroEnums.InputSourceFrequency) {
                    var n = element.inputIndex
                    var holds = function (other) {
                        if (other.sensorID === sensId || other.sensorID === 0)
                            return false
                        var otherSource = other.inputDataSource
                        return (otherSource === source || (isAnalog && otherSource === OkiroEnums.InputSourceCustomAnalog))
                                && other.inputSourceIndex === n
                    }
                    var holder = Array.from(sensorsInputsConfigDialog.oKiroStandartSensors).find(holds)
                    if (holder === undefined)
                        holder = Array.from(sensorsInputsConfigDialog.oKiroCustomSensors).find(holds)
                    if (holder !== undefined) {
                        channelInComboBox.conflictString = element.text + " занят " + holder.sensorName
                        conflict = true
                    } else if (!isAnalog) {
                        var busy = getDigitalInputBusyInfo(n)
                        if (busy.isBusy) {
                            channelInComboBox.conflictString = element.text + " " + busy.conflictText
                            conflict = true
                        }
                    }
                    if (conflict) {
                        channelInComboBox.isChannelOk = false
                        channelInComboBox.focusHighlight = true
                    } else if (isAnalog && !checkAvailableSensors()) {
                        channelInComboBox.conflictString = "нет доступной тарировки, попробуйте другой тип входа или "
                                + "создайте тарировку в пользовательских датчиках"
                        channelInComboBox.isChannelOk = false
                        channelInComboBox.focusHighlight = true
                        conflict = true
                    }
                }
                sensorsInputsConfigDialog.updateConflict(sensId, conflict)
            }

            function checkAvailableSensors() {
                var element = currentInput()
                return element !== null && calibrationsFor(currentSensor, element.inputIndex).length > 0
            }

            function getDigitalInputBusyInfo(inputIndex) {
                return SensorSources.digitalInputBusyInfo(OkiroEnums, inputIndex, sensorsInputsConfigDialog.lampsConfig,
                                                          sensorsInputsConfigDialog.actionsConfig,
                                                          sensorsInputsConfigDialog.lampsInfo)
            }

            function getLampNameByIndex(lampIndex) {
                return SensorSources.lampName(sensorsInputsConfigDialog.lampsInfo, lampIndex)
            }

            function getActionNameByIndex(actionIndex) {
                return SensorSources.actionName(actionIndex)
            }

            // The pulse inputs' owners changed: list them anew on the same input.
            function updateDigitalInputsBusyState() {
                if (selectedSource !== OkiroEnums.InputSourceFrequency)
                    return
                var element = currentInput()
                var remembered = element !== null ? element.inputIndex : -1
                changeChannelInCombo(channelTypeComboBox.currentIndex, true)
                if (remembered >= 0) {
                    for (var i = 0; i < channelInModel.count; ++i) {
                        if (channelInModel.get(i).inputIndex === remembered) {
                            channelInComboBox.currentIndex = i
                            break
                        }
                    }
                }
                checkInputsConflict()
            }

            // ---- configure ----

            function configClickedFunction() {
                sensorsInputsConfigDialog.lastRowFocusedIndex = rowIndex
                var source = selectedSource
                if (sensId === OkiroEnums.Gear_index && source === OkiroEnums.InputSourceCalculated) {
                    openDialog("qrc:/OKIRO/qml/dialogs/GearSettingsDialog.qml", { isFromAllSensorsConfigDialog: true })
                    return
                }
                if (sensId === OkiroEnums.Gear_index && source === OkiroEnums.InputSourceDigital_IO) {
                    var page = settingsStackView.push(gearDigitalInputsDialog)
                    Qt.callLater(function () {
                        if (page && page.digitalInputsBusyStateChanged !== undefined)
                            page.digitalInputsBusyStateChanged.connect(sensorsInputsConfigDialog.recheckAfterGearInputsEdit)
                    })
                    return
                }
                sensorsInputsConfigDialog.customBackButtonFunction = true
                var element = currentInput()
                if (source === OkiroEnums.InputSourceAnalog) {
                    var input = element !== null ? element.inputIndex : 0
                    if (!isListeningForCalibration) {
                        adcInputSettingsPopUp.sensorChoosedSignal.connect(sensorChoosed)
                        isListeningForCalibration = true
                    }
                    adcInputSettingsPopUp.show(sensId, input, calibrationsFor(currentSensor, input))
                } else if (source === OkiroEnums.InputSourceFrequency) {
                    freqInputSettingsPopUp.show(sensId, element !== null ? element.inputIndex : 0)
                } else if (source === OkiroEnums.InputSourceCustomCan) {
                    customCanPopup.can_id_txt = channelInComboBox.currentText
                    prepareCustomCanPopup(sensId)
                }
            }

            function stopListeningForCalibration() {
                if (!isListeningForCalibration)
                    return
                adcInputSettingsPopUp.sensorChoosedSignal.disconnect(sensorChoosed)
                isListeningForCalibration = false
            }

            function sensorChoosed() {
                stopListeningForCalibration()
                channelInComboBox.isSensorChoosed = true
            }

            // ---- what the row says ----

            function infoText() {
                var box = channelInComboBox
                if (!box.isChannelOk)
                    return box.conflictString !== "" ? box.conflictString + "."
                                                     : "<- Выберите нужный "
                                                       + (selectedSource === OkiroEnums.InputSourceCustomCan ? "CAN фильтр" : "вход")
                if (!box.isSensorChoosed || !currentSensor)
                    return "Выберите тарировку ->"
                var table = currentSensor.analogTableID
                switch (currentSensor.inputDataSource) {
                case OkiroEnums.InputSourceAnalog:
                    var presets = currentSensor.analogGroupListNames
                    return table < presets.length ? presets[table] : "Выберите тарировку ->"
                case OkiroEnums.InputSourceFrequency:
                    var element = currentInput()
                    if (element === null)
                        return "."
                    var corrections = DevSettings.dash.extra.inputCaptureCorrection
                    var word = corrections[element.inputIndex]
                    return "Коеффициент: " + ((word === undefined ? 0 : word) / 1000).toFixed(3)
                case OkiroEnums.InputSourceCustomAnalog:
                    var tables = DevSettings.dash.customAnalogSensors
                    return table < tables.length ? "Пользовательский датчик #" + (table + 1) + " " + tables[table].name
                                                 : "Выберите тарировку ->"
                case OkiroEnums.InputSourceCustomCan:
                    return showsCanDescription ? makeCanDescriptionText(canSlotIdFromSensorId(sensId))
                                               : "ошибка, настройте CAN фильтры"
                default:
                    return ""
                }
            }

            // The stored table names nothing: the row asks for one.
            readonly property bool isTableMissing: {
                if (!currentSensor)
                    return false
                var table = currentSensor.analogTableID
                if (currentSensor.inputDataSource === OkiroEnums.InputSourceAnalog)
                    return table >= currentSensor.analogGroupListNames.length
                if (currentSensor.inputDataSource === OkiroEnums.InputSourceCustomAnalog)
                    return table >= DevSettings.dash.customAnalogSensors.length
                return false
            }
            readonly property bool showsCanDescription: currentSensor
                                                        && currentSensor.inputDataSource === OkiroEnums.InputSourceCustomCan
                                                        && selectedSource === OkiroEnums.InputSourceCustomCan
                                                        && channelInComboBox.shown
                                                        && channelInComboBox.isChannelOk
                                                        && channelInComboBox.isSensorChoosed

            Component.onCompleted: {
                sensorsInputsConfigDialog.checkInputsConflictSignal.connect(checkInputsConflict)
                sensorsInputsConfigDialog.digitalInputsBusyStateChanged.connect(updateDigitalInputsBusyState)
                restore()
            }
            Component.onDestruction: {
                stopListeningForCalibration()
                sensorsInputsConfigDialog.checkInputsConflictSignal.disconnect(checkInputsConflict)
                sensorsInputsConfigDialog.digitalInputsBusyStateChanged.disconnect(updateDigitalInputsBusyState)
            }

            // The entries this sensor may take, then the stored choice, with
            // every control disabled so that nothing is written.
            function restore() {
                var sensor = currentSensor
                var E = OkiroEnums
                var entries = [{ text: "Нет(другое)", channelType: E.InputSourceNo }]
                if (sensId !== E.Speed_index && sensId !== E.EngineRpm_index)
                    entries.push({ text: "Аналоговый датчик", channelType: E.InputSourceAnalog })
                if (sensId === E.Speed_index || sensId === E.EngineRpm_index || (sensor.custom && sensor.analogGroup === 0))
                    entries.push({ text: "Импульсный датчик", channelType: E.InputSourceFrequency })
                if (sensId === E.ExhaustTemp_index || sensId === E.ExhaustTemp2_index)
                    entries.push({ text: "EGT CAN модуль", channelType: E.InputSourceEgtModule })
                if (sensId === E.Gear_index) {
                    entries.push({ text: "Расчет из скорости и оборотов", channelType: E.InputSourceCalculated })
                    entries.push({ text: "Цифровые входы", channelType: E.InputSourceDigital_IO })
                }
                if (sensor.ecuProtocolsSupport.indexOf(DevSettings.dash.commonSettings.currEcuProtocol) >= 0)
                    entries.push({ text: "ECU " + sensorsInputsConfigDialog.ecuName, channelType: E.InputSourceEcu })
                entries.push({ text: "CAN", channelType: E.InputSourceCustomCan })
                entries.forEach(function (entry) { channelTypeModel.append(entry) })

                var stored = sensor.inputDataSource === E.InputSourceCustomAnalog ? E.InputSourceAnalog
                                                                                   : sensor.inputDataSource
                var selected = Math.max(0, entries.findIndex(function (entry) { return entry.channelType === stored }))
                channelTypeComboBox.currentIndex = selected
                channelTypeComboBox.currentChannelTypeSelected = entries[selected].channelType
                changeChannelInCombo(selected, true)
                channelTypeComboBox.isInited = true
                channelTypeComboBox.enabled = true
            }

            // The calibration panel's choice belongs to the opening that
            // this row made, not to a later one.
            Connections {
                target: adcInputSettingsPopUp
                function onIsActiveChanged() {
                    if (!adcInputSettingsPopUp.isActive)
                        sensorItem.stopListeningForCalibration()
                }
            }

            ListModel { id: channelTypeModel }
            ListModel { id: channelInModel }

            // The whole row is one plain button face. It only shows a press:
            // the keyboard goes to the row's boxes and buttons instead.
            Button {
                objectName: "rowBackground"
                anchors.fill: parent
                focusPolicy: Qt.NoFocus
                background: Rectangle {
                    color: parent.pressed ? "white" : "#F4F5F7"
                    border.width: 1
                    border.color: "lightgray"
                }
            }

            ListIconWrapper {
                id: rowIcon
                icon_src: imgSrc
            }

            BasicLabel {
                id: rowTitle
                objectName: "rowTitle"
                anchors.left: rowIcon.right
                anchors.verticalCenter: parent.verticalCenter
                width: 190 * AppStyle.pixelScale
                // A long name takes a smaller size rather than leave the row.
                height: AppStyle.basicRowHeight
                fontSizeMode: Text.VerticalFit
                minimumPixelSize: AppStyle.readableSize(AppStyle.basicFontSize / 2)
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: title
            }

            MyComboBox {
                id: channelTypeComboBox
                objectName: "channelTypeComboBox"

                property bool isInited: false
                property int currentChannelTypeSelected: 0
                readonly property bool isCanWithSingleFilter: currentChannelTypeSelected === OkiroEnums.InputSourceCustomCan
                                                              && channelInModel.count === 1

                anchors.left: rowTitle.right
                anchors.leftMargin: 20 * AppStyle.pixelScale
                y: sensorItem.comboMargin
                width: 300 * AppStyle.pixelScale
                model: channelTypeModel
                comboColor: currentIndex === 0 ? "#717171" : "#2385b2"

                onCurrentIndexChanged: {
                    if (currentIndex < 0 || currentIndex >= channelTypeModel.count)
                        return
                    var picked = currentIndex
                    var source = channelTypeModel.get(picked).channelType
                    currentChannelTypeSelected = source
                    if (enabled) {
                        sensorsInputsConfigDialog.clearGearDigitalInputLampsIfNeeded(sensId, source)
                        changeChannelInCombo(picked, false)
                        // The choice was undone meanwhile (CAN without filters).
                        if (currentIndex !== picked)
                            return
                        if (sensorItem.hasNoInput) {
                            currentSensor.inputDataSource = source
                            currentSensor.inputSourceIndex = 0
                            DevSettings.dash.setSensorHasChanges(currentSensor.sensorID)
                        }
                        if (isCanWithSingleFilter)
                            setNewSensorSrc(source, channelInModel.get(channelInComboBox.currentIndex).inputIndex)
                    }
                    if (source === OkiroEnums.InputSourceFrequency)
                        return
                    checkInputsConflict()
                    if (enabled && channelInComboBox.shown && !isCanWithSingleFilter)
                        channelInComboBox.isChannelOk = false
                }
                onActivated: function (index) {
                    if (index !== currentIndexCache && !isCanWithSingleFilter)
                        channelInComboBox.focusHighlight = true
                }
                // The list stands still while the box is held or its list is open
                // (`down`, which does not make the list, as `popup` would).
                onDownChanged: sensorsList.interactive = !down
            }

            MyComboBox {
                id: channelInComboBox
                objectName: "channelInComboBox"

                property bool isChannelOk: true
                property bool isSensorChoosed: true
                property string conflictString: ""
                // Shown (and enabled) only by changeChannelInCombo; unlike
                // `visible` it does not follow the page being covered.
                property bool shown: false

                anchors.left: channelTypeComboBox.left
                anchors.bottom: parent.bottom
                anchors.bottomMargin: sensorItem.comboMargin
                width: channelTypeComboBox.width
                visible: shown
                model: channelInModel
                onActivated: function (index) {
                    if (isIndexDisabled(index))
                        return
                    setNewSensorSrc(sensorItem.selectedSource, channelInModel.get(index).inputIndex)
                }
                // The list stands still while the box is held or its list is open
                // (`down`, which does not make the list, as `popup` would).
                onDownChanged: sensorsList.interactive = !down
            }

            // Information, extra controls and calibration buttons, right of
            // the combos.
            Item {
                id: infoArea
                anchors.left: channelTypeComboBox.right
                anchors.leftMargin: 20 * AppStyle.pixelScale
                anchors.right: configBtn.left
                anchors.rightMargin: 20 * AppStyle.pixelScale
                anchors.top: parent.top
                anchors.bottom: parent.bottom

                readonly property bool hasTopControls: fuelLevelSettings.visible || manualCalibration.visible

                BasicLabel {
                    id: infoLabel
                    objectName: "infoLabel"
                    width: parent.width
                    y: infoArea.hasTopControls ? sensorItem.comboMargin : 0
                    height: parent.height - y
                    verticalAlignment: infoArea.hasTopControls ? Text.AlignTop : Text.AlignVCenter
                    wrapMode: Text.Wrap
                    visible: sensorItem.selectedSource !== OkiroEnums.InputSourceNo && !stoichiometry.visible
                    textFormat: sensorItem.showsCanDescription ? Text.StyledText : Text.PlainText
                    color: channelInComboBox.isChannelOk && channelInComboBox.isSensorChoosed && !sensorItem.isTableMissing
                           ? "#333" : "red"
                    font.pixelSize: AppStyle.readableSize(AppStyle.basicFontSize * 0.8)
                    text: sensorItem.infoText()
                }

                // The fuel level's averaging time, the stoichiometry of the
                // air-fuel ratio and the manual calibration belong to few
                // rows: each is built only where it can show.
                Loader {
                    id: fuelLevelSettings
                    objectName: "fuelLevelSettings"
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: sensorItem.comboMargin
                    active: sensId === OkiroEnums.FuelLevel_index
                    visible: active && sensorItem.selectedSource !== OkiroEnums.InputSourceNo
                             && channelInComboBox.isSensorChoosed
                    sourceComponent: Row {
                        spacing: 10 * AppStyle.pixelScale

                        BasicLabel {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Время\nусреднения"
                            font.pixelSize: AppStyle.readableSize(AppStyle.basicFontSize * 0.7)
                        }
                        MySpinBox {
                            objectName: "fuelTimeSpinBox"
                            enabled: false
                            minimumValue: 0
                            maximumValue: 600
                            spinStepSize: 10
                            value: 10
                            units: " сек"
                            isTextInputAvailable: false
                            Component.onCompleted: {
                                var approx = DevSettings.dash.commonSettings.fuelLevelApproxTime * 10
                                value = approx >= 0 && approx <= 600 ? approx : 10
                                enabled = true
                            }
                            onValueChanged: {
                                if (!enabled)
                                    return
                                DevSettings.dash.commonSettings.fuelLevelApproxTime = value / 10
                                DevSettings.dash.commonSettingsHasChanges = true
                            }
                        }
                    }
                }

                Loader {
                    id: stoichiometry
                    objectName: "stoichiometry"
                    anchors.verticalCenter: parent.verticalCenter
                    active: sensId === OkiroEnums.Afr_index
                    visible: active && sensorItem.selectedSource === OkiroEnums.InputSourceEcu
                    sourceComponent: Row {
                        spacing: 10 * AppStyle.pixelScale

                        BasicLabel {
                            id: stoichiometryLabel
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Стехиометрия"
                            color: "gray"
                        }
                        FloatTextField {
                            objectName: "stoichiometryField"
                            fieldLabel: stoichiometryLabel.text
                            floatFrom: 0
                            floatTo: 50
                            floatDec: 2
                            Component.onCompleted: {
                                floatValue = DevSettings.dash.commonSettings.fuelType_stoichiometry / 100
                                enabled = true
                            }
                            onValidFloatEntered: {
                                DevSettings.dash.commonSettings.fuelType_stoichiometry = Math.round(floatValue * 100)
                                DevSettings.dash.commonSettingsHasChanges = true
                            }
                        }
                    }
                }

                Loader {
                    id: manualCalibration
                    objectName: "manualCalibration"
                    active: sensorItem.isCalibrationAvailable
                    visible: active
                    width: parent.width
                    height: AppStyle.comboHeight
                    y: sensId === OkiroEnums.FuelLevel_index ? (sensorItem.height - height) / 2
                                                            : sensorItem.height - height - sensorItem.comboMargin
                    sourceComponent: Item {
                        id: calibration

                        property bool isCalibrating: false

                        function sendCalibration(command) {
                            var element = sensorItem.currentInput()
                            var input = element !== null ? element.inputIndex : 0
                            oKiroKernel.sendToOkiroQueue(OkiroEnums.CommandMessage, command,
                                                         (currentSensor.analogTableID << 4) | input)
                        }

                        BasicButton {
                            objectName: "calibrationBtn"
                            height: parent.height
                            text: "калибровка"
                            opacity: calibration.isCalibrating ? 0 : 1
                            visible: opacity > 0
                            Behavior on opacity { NumberAnimation { duration: 500 } }
                            onClicked: {
                                if (oKiroKernel.oKiroStatus === 1)
                                    calibration.isCalibrating = true
                                else
                                    infoDialog("Вы не подключены к oKiro")
                            }
                        }
                        Row {
                            spacing: 10 * AppStyle.pixelScale
                            opacity: calibration.isCalibrating ? 1 : 0
                            visible: opacity > 0
                            Behavior on opacity { NumberAnimation { duration: 500 } }
                            BasicButton {
                                objectName: "calibrationMinBtn"
                                height: calibration.height
                                color: "#2385b2"
                                text: "мин"
                                onClicked: calibration.sendCalibration(OkiroEnums.AnalogCalibrationCommandMin)
                            }
                            BasicButton {
                                objectName: "calibrationMaxBtn"
                                height: calibration.height
                                color: "#2385b2"
                                text: "макс"
                                onClicked: calibration.sendCalibration(OkiroEnums.AnalogCalibrationCommandMax)
                            }
                        }
                    }
                }
            }

            BasicButton {
                id: configBtn
                objectName: "configBtn"
                anchors.right: parent.right
                anchors.rightMargin: 20 * AppStyle.pixelScale
                anchors.verticalCenter: parent.verticalCenter
                height: AppStyle.comboHeight
                width: 1.4 * height
                color: "#2385b2"
                icon.source: "qrc:/OKIRO/images/icons/settings/custom_white.svg"
                visible: [OkiroEnums.InputSourceFrequency, OkiroEnums.InputSourceAnalog, OkiroEnums.InputSourceDigital_IO,
                          OkiroEnums.InputSourceCalculated].indexOf(sensorItem.selectedSource) >= 0
                         || (sensorItem.selectedSource === OkiroEnums.InputSourceCustomCan && channelInComboBox.shown)
                enabled: channelInComboBox.isChannelOk
                onClicked: configClickedFunction()
            }
        }
    }
}
