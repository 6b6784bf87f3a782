import QtQuick 2.15
import OKIRO 1.0

// How the dash records its logs. The first tab holds whether it logs at
// all, whether it overwrites its files in a loop, how many files of which
// size it keeps, its rate, the pause before logging switches off, and the
// two triggers (a sensor above or below a threshold, joined by "or" or
// "and"). The second tab lists the channels it can record, each with its
// switch. The line at the bottom estimates how long a file and all files
// last with the choices on screen.
//
// The values are loaded once, when the dialog opens, and written by
// "Сохранить" after a confirmation, over whatever the model holds by then.
// The channel switches are the exception: each writes its bit into the
// logging settings at once, without raising a change flag, and that bit
// goes to the dash with the next save of the common settings.
BasicSimpleDialog {
    id: logsSettingsDialog
    objectName: "logsSettingsDialog"

    // Refilled in place by a download or a reset, never replaced.
    property QtObject logsSettings: DevSettings.dash.commonSettings.logsSettings
    readonly property bool logingActive: logOnOffCheckbox.checked
    property bool isSettingsActive: true
    // The channel tab has been shown: its rows are made from then on.
    property bool channelsShown: false
    onIsSettingsActiveChanged: {
        if (!isSettingsActive)
            channelsShown = true
    }
    // False while the values are loaded: nothing writes back meanwhile.
    property bool inited: false
    property string logDuration: "0"
    property string logFileDuration: "0"

    // What was loaded, for the values that no control can show: a pause
    // beyond the ten rows and a trigger source that is not in its list are
    // saved back as they were unless the user chooses a row.
    property int loadedPauseDelay: 0
    property int loadedTrigger1SourceId: 0
    property int loadedTrigger2SourceId: 0

    // A threshold is stored in 16 bits: in hundredths for a float sensor,
    // so such a threshold ends at 655.35.
    readonly property real wholeThresholdTo: 15000
    readonly property real floatThresholdTo: 655.35
    readonly property int thresholdStoredMax: 65535

    // Bytes a second per sample: the time stamp, each sensor, the GPS
    // module and the power module (the gain/loss channel is not counted).
    readonly property int timeStampBytes: 8
    readonly property int sensorBytes: 2
    readonly property int gpsModuleBytes: 80
    readonly property int powerModuleBytes: 336

    // Channel ids: custom sensors from 100 (bit 0 of their mask), module
    // channels from 200 (bit 0 of theirs).
    readonly property int firstCustomId: 100
    readonly property int firstModuleId: OkiroEnums.Module_Time

    readonly property real tabHeight: 0.15 * logSettingsDialog.height
    readonly property real captionPixelSize: 22 * scaleX

    // ---- bits ----

    function bitOf(mask, bit) {
        return ((Number(mask) >>> bit) & 1) === 1
    }
    function withBit(mask, bit, on) {
        var one = (1 << bit) >>> 0
        return on ? (Number(mask) | one) >>> 0 : (Number(mask) & ~one) >>> 0
    }
    function setConfigBit(bit, on) {
        logsSettings.config = withBit(logsSettings.config, bit, on) & 0xFF
    }
    function bitCount(mask) {
        var rest = Number(mask) >>> 0
        var count = 0
        while (rest !== 0) {
            count += rest & 1
            rest = rest >>> 1
        }
        return count
    }

    // ---- loading ----

    // Two decimals for a float sensor, none for any other or for none.
    function decimalsOf(sensorId) {
        var sensor = oKiroKernel.getSensor(sensorId)
        return sensor !== null && sensor.isFloat ? 2 : 0
    }

    // The source combo's row gives its field its decimals; the number in
    // the field stays as it is.
    function sourceChosen(combo, field) {
        if (combo.model.count === 0 || combo.currentIndex < 0 || combo.currentIndex >= combo.model.count)
            return
        field.floatDec = decimalsOf(combo.model.get(combo.currentIndex).idd)
    }

    // A stored threshold as the field shows it, by the stored source.
    function shownThreshold(stored, sensorId) {
        return decimalsOf(sensorId) === 2 ? Number((stored / 100).toFixed(2)) : stored
    }

    // A threshold as it is stored, by the decimals of its field: rounded,
    // halves upward, within what 16 bits hold.
    function storedThreshold(field) {
        var scaled = field.floatDec !== 0 ? field.floatValue * 100 : field.floatValue
        var whole = Math.round(Number(scaled.toFixed(6)))
        return Math.max(0, Math.min(thresholdStoredMax, whole))
    }

    // The source line of a sensor row: its source, with the input's number
    // where the source has numbered inputs.
    function sourceLine(sensor) {
        if (sensor.sensorID === OkiroEnums.BatteryVolts_index)
            return "Встроенный"
        var source = sensor.inputDataSource
        if (source === OkiroEnums.InputSourceAnalog || source === OkiroEnums.InputSourceFrequency
                || source === OkiroEnums.InputSourceDigital_IO || source === OkiroEnums.InputSourceCustomAnalog)
            return sensor.dataSourceName + " #" + (sensor.inputSourceIndex + 1)
        return sensor.dataSourceName
    }

    function channelMaskBit(idd, isModule) {
        if (isModule)
            return bitOf(logsSettings.modules, idd - firstModuleId)
        if (idd >= firstCustomId)
            return bitOf(logsSettings.customSensors, idd - firstCustomId)
        return bitOf(logsSettings.stdSensors, idd)
    }

    // The trigger lists and the channel list, from one pass over the
    // sensors in use.
    function loadModels() {
        trigger1ListModel.clear()
        trigger2ListModel.clear()
        sensorAndModulesListModel.clear()
        logTrigger1SourceCombo.currentIndex = -1
        logTrigger2SourceCombo.currentIndex = -1
        trigger2ListModel.append({ text: "нет", idd: OkiroEnums.NoSensor_index })

        var ids = DevSettings.dash.getActiveSensorsList()
        var row = 0
        for (var i = 0; i < ids.length; ++i) {
            var sensor = oKiroKernel.getSensor(ids[i])
            if (sensor === null || !sensor.enable)
                continue
            var entry = { text: sensor.sensorName, idd: sensor.sensorID }
            trigger1ListModel.append(entry)
            trigger2ListModel.append(entry)
            sensorAndModulesListModel.append({
                title: sensor.sensorName,
                idd: sensor.sensorID,
                imgSrc: sensor.icon,
                isLogging: channelMaskBit(sensor.sensorID, false),
                isModule: false
            })
            if (sensor.sensorID === loadedTrigger1SourceId)
                logTrigger1SourceCombo.currentIndex = row
            if (sensor.sensorID === loadedTrigger2SourceId)
                logTrigger2SourceCombo.currentIndex = row + 1
            ++row
        }
        if (loadedTrigger2SourceId === OkiroEnums.NoSensor_index)
            logTrigger2SourceCombo.currentIndex = 0
        // No row stands for a source that is not listed: its field keeps the
        // stored source's decimals.
        if (logTrigger1SourceCombo.currentIndex < 0)
            logTrigger1ValueField.floatDec = decimalsOf(loadedTrigger1SourceId)
        if (logTrigger2SourceCombo.currentIndex < 0)
            logTrigger2ValueField.floatDec = decimalsOf(loadedTrigger2SourceId)

        var modules = [
            { title: "GPS модуль", idd: OkiroEnums.Module_GPS, imgSrc: "qrc:/OKIRO/images/icons/settings/gps.svg" },
            { title: "GPS Gain-Loss(Дельта)", idd: OkiroEnums.Module_GPS_GainLoss,
              imgSrc: "qrc:/OKIRO/images/icons/settings/gps.svg" },
            { title: "ZOR12", idd: OkiroEnums.Module_ZOR12, imgSrc: "qrc:/OKIRO/images/icons/settings/graph.svg" }
        ]
        modules.forEach(function (module) {
            module.isLogging = channelMaskBit(module.idd, true)
            module.isModule = true
            sensorAndModulesListModel.append(module)
        })
    }

    function fillPauseRows() {
        if (logDelayModel.count > 0)
            return
        for (var i = 0; i < 10; ++i)
            logDelayModel.append({ text: (i + 1) + " сек" })
    }

    // The on/off switch comes last: until then every control is disabled,
    // so none of them writes back or recomputes the estimate.
    function loadSettings() {
        inited = false
        var config = logsSettings.config
        loadedPauseDelay = logsSettings.logPauseDelay
        loadedTrigger1SourceId = logsSettings.logTrigger1SourceId
        loadedTrigger2SourceId = logsSettings.logTrigger2SourceId

        logCloseloopCheckbox.checked = bitOf(config, OkiroEnums.Log_Closeloop)
        logFilesAmountSpinBox.value = logsSettings.maxFilesCount >= 2 ? logsSettings.maxFilesCount : 2
        logRateCombo.currentIndex = 0
        for (var r = 0; r < logRateModel.count; ++r) {
            if (logRateModel.get(r).rate === logsSettings.rateHz) {
                logRateCombo.currentIndex = r
                break
            }
        }
        logFileSizeSpinBox.value = logsSettings.logFileSizeMB > 0 ? logsSettings.logFileSizeMB : 1
        logTrigger1IfMoreCombo.currentIndex = bitOf(config, OkiroEnums.Log_Trigger1IfMore) ? 1 : 0
        logTrigger2IfMoreCombo.currentIndex = bitOf(config, OkiroEnums.Log_Trigger2IfMore) ? 1 : 0
        logTriggersOrAndCombo.currentIndex = bitOf(config, OkiroEnums.Log_TriggerIfBoth) ? 1 : 0
        fillPauseRows()
        var pause = loadedPauseDelay === 0 ? 10 : loadedPauseDelay
        logDelayCombo.currentIndex = pause <= logDelayModel.count ? pause - 1 : -1
        loadModels()
        calculateRecordTime()
        logTrigger1ValueField.floatValue = shownThreshold(logsSettings.trigger1Value, loadedTrigger1SourceId)
        logTrigger2ValueField.floatValue = shownThreshold(logsSettings.trigger2Value, loadedTrigger2SourceId)
        logOnOffCheckbox.checked = bitOf(config, OkiroEnums.Log_OnOff)
        inited = true
    }

    // ---- saving ----

    function chosenSourceId(combo, loadedId) {
        if (combo.currentIndex < 0 || combo.currentIndex >= combo.model.count)
            return loadedId
        return combo.model.get(combo.currentIndex).idd
    }

    // Every value is written, from disabled controls too, and applied even
    // when nothing changed. The channel masks are already in the object.
    function saveNewLogsSettings() {
        setConfigBit(OkiroEnums.Log_OnOff, logOnOffCheckbox.checked)
        setConfigBit(OkiroEnums.Log_Closeloop, logCloseloopCheckbox.checked)
        setConfigBit(OkiroEnums.Log_Trigger1IfMore, logTrigger1IfMoreCombo.currentIndex !== 0)
        setConfigBit(OkiroEnums.Log_Trigger2IfMore, logTrigger2IfMoreCombo.currentIndex !== 0)
        setConfigBit(OkiroEnums.Log_TriggerIfBoth, logTriggersOrAndCombo.currentIndex !== 0)
        logsSettings.maxFilesCount = Math.max(2, logFilesAmountSpinBox.value)
        var rateRow = logRateModel.get(logRateCombo.currentIndex)
        logsSettings.rateHz = rateRow ? rateRow.rate : 10
        logsSettings.logFileSizeMB = Math.max(1, logFileSizeSpinBox.value)
        logsSettings.logTrigger1SourceId = chosenSourceId(logTrigger1SourceCombo, loadedTrigger1SourceId)
        logsSettings.logTrigger2SourceId = chosenSourceId(logTrigger2SourceCombo, loadedTrigger2SourceId)
        logsSettings.trigger1Value = storedThreshold(logTrigger1ValueField)
        logsSettings.trigger2Value = storedThreshold(logTrigger2ValueField)
        var pauseRow = logDelayCombo.currentIndex
        logsSettings.logPauseDelay = pauseRow >= 0 && pauseRow < logDelayModel.count ? pauseRow + 1
                                                                                      : loadedPauseDelay
        DevSettings.dash.commonSettingsHasChanges = true
        oKiroKernel.applyNewOkiroSettings()
    }

    // The dash deletes its log files when its logging settings change: the
    // user confirms first.
    function askToSave() {
        var text = "при изменении настроек логирования, все файлы логов находящиеся в памяти oKiro будут удалены"
                   + "\n\nесли вы не скачали нужные файлы на " + (isMobile ? "мобильное устройство" : "компьютер")
                   + ", сделайте это перед изменением настроек логирования"
        createDialog({ dialogTitle: "Внимание", dialogText: text, isCancelBtnVisible: true }, function () {
            logsSettingsDialog.saveNewLogsSettings()
            logsSettingsDialog.hideThisDialog()
        })
    }

    // ---- channels and the estimate ----

    // A switch writes its channel's bit at once (not while loading).
    function channelSwitched(idd, isModule, on) {
        if (!inited)
            return
        if (isModule)
            logsSettings.modules = withBit(logsSettings.modules, idd - firstModuleId, on) & 0xFFFF
        else if (idd >= firstCustomId)
            logsSettings.customSensors = withBit(logsSettings.customSensors, idd - firstCustomId, on)
        else
            logsSettings.stdSensors = withBit(logsSettings.stdSensors, idd, on)
        calculateRecordTime()
    }

    function durationText(seconds) {
        var hours = Math.floor(seconds / 3600)
        var minutes = Math.floor((seconds - hours * 3600) / 60)
        var rest = Math.floor(seconds - hours * 3600 - minutes * 60)
        var twoDigits = function (n) { return n < 10 ? "0" + n : String(n) }
        return twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(rest)
    }

    // Every set bit of both sensor masks counts, listed or not.
    function calculateRecordTime() {
        var rateRow = logRateModel.get(logRateCombo.currentIndex)
        var rate = rateRow ? rateRow.rate : 10
        var sensors = bitCount(logsSettings.stdSensors) + bitCount(logsSettings.customSensors)
        var bytes = timeStampBytes
        if (bitOf(logsSettings.modules, OkiroEnums.Module_GPS - firstModuleId))
            bytes += gpsModuleBytes
        if (bitOf(logsSettings.modules, OkiroEnums.Module_ZOR12 - firstModuleId))
            bytes += powerModuleBytes
        if (sensors === 0 && bytes === timeStampBytes) {
            logDuration = "00:00:00"
            logFileDuration = "00:00:00"
            return
        }
        var perSecond = rate * sensors * sensorBytes + rate * bytes
        var fileBytes = logFileSizeSpinBox.value * 1024 * 1024
        logDuration = durationText(logFilesAmountSpinBox.value * fileBytes / perSecond)
        logFileDuration = durationText(fileBytes / perSecond)
    }

    Component.onCompleted: loadSettings()

    ListModel {
        id: logRateModel
        objectName: "logRateModel"
        ListElement { text: "10"; rate: 10 }
        ListElement { text: "25"; rate: 25 }
        ListElement { text: "50"; rate: 50 }
    }
    ListModel { id: logDelayModel; objectName: "logDelayModel" }
    ListModel { id: trigger1ListModel; objectName: "trigger1ListModel" }
    ListModel { id: trigger2ListModel; objectName: "trigger2ListModel" }
    ListModel { id: sensorAndModulesListModel; objectName: "sensorAndModulesListModel" }
    ListModel {
        id: ifMoreModel
        ListElement { text: "<" }
        ListElement { text: ">" }
    }
    ListModel {
        id: orAndModel
        ListElement { text: "или" }
        ListElement { text: "и" }
    }

    // ---- parts ----

    component TabHeader: Rectangle {
        id: tab
        property bool shown: false
        property alias title: tabLabel.text
        readonly property bool pressed: tabArea.pressed
        signal chosen()
        width: logSettingsDialog.width / 2
        height: logsSettingsDialog.tabHeight
        color: shown || pressed ? "transparent" : "#2385b2"

        BasicLabel {
            id: tabLabel
            objectName: tab.objectName + "Label"
            width: parent.width
            anchors.centerIn: parent
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: logsSettingsDialog.captionPixelSize
            color: tab.shown || tab.pressed ? "black" : "white"
        }
        ClickArea {
            id: tabArea
            objectName: tab.objectName + "Area"
            anchors.fill: parent
            onClicked: tab.chosen()
        }
    }

    // A cell of a settings row: its caption at the top, its control (the
    // cell's child, `controlHeight` high) at the bottom. Where a short row
    // leaves the caption no room above the control, the caption moves up
    // into the gap between the rows.
    component CaptionCell: Item {
        property alias caption: captionLabel.text
        property real controlHeight: AppStyle.comboHeight
        BasicLabel {
            id: captionLabel
            objectName: "caption"
            y: Math.min(0, parent.height - parent.controlHeight - height)
            anchors.horizontalCenter: parent.horizontalCenter
            font.pixelSize: logsSettingsDialog.captionPixelSize
        }
    }

    component WhiteCombo: MyComboBox {
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        comboColor: "white"
        textColor: "black"
        borderColor: "gray"
        enabled: logsSettingsDialog.logingActive
    }

    component ThresholdField: FloatTextField {
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
        height: AppStyle.textInputHeight
        floatFrom: 0
        floatTo: floatDec > 0 ? logsSettingsDialog.floatThresholdTo : logsSettingsDialog.wholeThresholdTo
        floatDec: 2
        floatValue: 0
        enabled: logsSettingsDialog.logingActive
        // Saved whether logging is on or off, shown on either tab.
        checkedOnSave: true
    }

    Rectangle {
        id: logSettingsDialog
        objectName: "logSettingsDialog"
        width: 0.77 * logsSettingsDialog.width
        height: 0.92 * dialogsHeight
        anchors.centerIn: parent
        color: "#D9D8DE"

        // Takes the taps no control takes: only the backdrop closes.
        MouseArea {
            objectName: "bodyArea"
            anchors.fill: parent
        }

        TabHeader {
            id: settingsTab
            objectName: "settingsTab"
            title: "Настройки логирования"
            shown: logsSettingsDialog.isSettingsActive
            onChosen: logsSettingsDialog.isSettingsActive = true
        }
        TabHeader {
            id: sensorsListTab
            objectName: "sensorsListTab"
            x: width
            title: "Данные для логирования"
            shown: !logsSettingsDialog.isSettingsActive
            onChosen: logsSettingsDialog.isSettingsActive = false
        }

        Column {
            id: settingsColumn
            objectName: "settingsColumn"

            readonly property int availableHeight: Math.trunc(height - topPadding - bottomPadding)
            readonly property int maxRowHeight: Math.trunc(2 * AppStyle.comboHeight)
            readonly property int calculatedRowHeight: Math.trunc((availableHeight - 3 * spacing) / 4)
            readonly property int rowHeight: Math.min(calculatedRowHeight, maxRowHeight)

            visible: logsSettingsDialog.isSettingsActive
            y: logsSettingsDialog.tabHeight
            width: logSettingsDialog.width
            height: logSettingsDialog.height - logsSettingsDialog.tabHeight - saveButton.height
                    - 2 * saveButton.anchors.bottomMargin
            spacing: 20 * scaleX
            topPadding: 10 * scaleX

            Row {
                id: switchesRow
                objectName: "switchesRow"
                width: settingsColumn.width
                height: settingsColumn.rowHeight
                spacing: 0.05 * width / 2

                Item {
                    width: (switchesRow.width - switchesRow.spacing) / 2
                    height: switchesRow.height
                    CheckBoxRimu {
                        id: logOnOffCheckbox
                        objectName: "logOnOffCheckbox"
                        anchors.centerIn: parent
                        text: "Логировать данные"
                    }
                }
                Item {
                    width: (switchesRow.width - switchesRow.spacing) / 2
                    height: switchesRow.height
                    CheckBoxRimu {
                        id: logCloseloopCheckbox
                        objectName: "logCloseloopCheckbox"
                        anchors.centerIn: parent
                        text: "Перезаписывать файлы по кругу"
                        enabled: logsSettingsDialog.logingActive
                    }
                }
            }

            Row {
                id: recordingRow
                objectName: "recordingRow"
                readonly property real cellWidth: (width - 2 * leftPadding) / 4
                width: settingsColumn.width
                height: settingsColumn.rowHeight
                leftPadding: settingsColumn.rowHeight / 2

                CaptionCell {
                    width: recordingRow.cellWidth
                    height: recordingRow.height
                    caption: "макс. кол-во файлов"
                    MySpinBox {
                        id: logFilesAmountSpinBox
                        objectName: "logFilesAmountSpinBox"
                        anchors.bottom: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        height: logRateCombo.height
                        minimumValue: 2
                        maximumValue: 20
                        spinStepSize: 1
                        value: 2
                        enabled: logsSettingsDialog.logingActive
                        onValueChanged: {
                            if (enabled)
                                logsSettingsDialog.calculateRecordTime()
                        }
                    }
                }
                CaptionCell {
                    width: recordingRow.cellWidth
                    height: recordingRow.height
                    caption: "частота"
                    WhiteCombo {
                        id: logRateCombo
                        objectName: "logRateCombo"
                        width: 120 * AppStyle.pixelScale
                        height: AppStyle.comboHeight
                        model: logRateModel
                        // Enabled or not; the loading computes once at its end.
                        onCurrentTextChanged: {
                            if (logsSettingsDialog.inited)
                                logsSettingsDialog.calculateRecordTime()
                        }
                    }
                }
                CaptionCell {
                    width: recordingRow.cellWidth
                    height: recordingRow.height
                    caption: "макс. размер файла"
                    MySpinBox {
                        id: logFileSizeSpinBox
                        objectName: "logFileSizeSpinBox"
                        anchors.bottom: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        height: logRateCombo.height
                        minimumValue: 1
                        maximumValue: 24
                        spinStepSize: 1
                        value: 1
                        units: " Мб"
                        enabled: logsSettingsDialog.logingActive
                        onValueChanged: {
                            if (enabled)
                                logsSettingsDialog.calculateRecordTime()
                        }
                    }
                }
                CaptionCell {
                    id: pauseCell
                    width: recordingRow.cellWidth
                    height: recordingRow.height
                    caption: "пауза выкл."
                    WhiteCombo {
                        id: logDelayCombo
                        objectName: "logDelayCombo"
                        width: 0.75 * pauseCell.width
                        height: AppStyle.comboHeight
                        model: logDelayModel
                    }
                }
            }

            Row {
                id: trigger1Row
                objectName: "trigger1Row"
                // The row's twentieth, after the paddings and gaps.
                readonly property real unit: (width - 3 * spacing - 2 * leftPadding) / 20
                width: settingsColumn.width
                height: settingsColumn.rowHeight
                leftPadding: 40 * scaleX
                spacing: leftPadding

                // Lower than its row: the combination stands between the two
                // triggers, where the second row leaves its first cell empty.
                CaptionCell {
                    id: orAndCell
                    width: 3 * trigger1Row.unit
                    height: trigger1Row.height
                    y: height / 1.6
                    WhiteCombo {
                        id: logTriggersOrAndCombo
                        objectName: "logTriggersOrAndCombo"
                        width: parent.width
                        height: AppStyle.comboHeight
                        model: orAndModel
                    }
                }
                CaptionCell {
                    width: 10 * trigger1Row.unit
                    height: trigger1Row.height
                    caption: "Триггер 1"
                    WhiteCombo {
                        id: logTrigger1SourceCombo
                        objectName: "logTrigger1SourceCombo"
                        width: parent.width
                        height: AppStyle.comboHeight
                        model: trigger1ListModel
                        onCurrentIndexChanged: logsSettingsDialog.sourceChosen(logTrigger1SourceCombo,
                                                                                logTrigger1ValueField)
                    }
                }
                CaptionCell {
                    width: 3 * trigger1Row.unit
                    height: trigger1Row.height
                    caption: "если"
                    WhiteCombo {
                        id: logTrigger1IfMoreCombo
                        objectName: "logTrigger1IfMoreCombo"
                        width: parent.width
                        height: AppStyle.comboHeight
                        model: ifMoreModel
                    }
                }
                CaptionCell {
                    width: 4 * trigger1Row.unit
                    height: trigger1Row.height
                    caption: "значение"
                    controlHeight: AppStyle.textInputHeight
                    ThresholdField {
                        id: logTrigger1ValueField
                        objectName: "logTrigger1ValueField"
                        fieldLabel: "Триггер 1"
                    }
                }
            }

            Row {
                id: trigger2Row
                objectName: "trigger2Row"
                width: settingsColumn.width
                height: settingsColumn.rowHeight
                leftPadding: trigger1Row.leftPadding
                spacing: trigger1Row.spacing

                Item {
                    width: 3 * trigger1Row.unit
                    height: trigger2Row.height
                }
                CaptionCell {
                    width: 10 * trigger1Row.unit
                    height: trigger2Row.height
                    caption: "Триггер 2"
                    WhiteCombo {
                        id: logTrigger2SourceCombo
                        objectName: "logTrigger2SourceCombo"
                        width: parent.width
                        height: AppStyle.comboHeight
                        model: trigger2ListModel
                        onCurrentIndexChanged: logsSettingsDialog.sourceChosen(logTrigger2SourceCombo,
                                                                                logTrigger2ValueField)
                    }
                }
                CaptionCell {
                    width: 3 * trigger1Row.unit
                    height: trigger2Row.height
                    caption: "если"
                    WhiteCombo {
                        id: logTrigger2IfMoreCombo
                        objectName: "logTrigger2IfMoreCombo"
                        width: parent.width
                        height: AppStyle.comboHeight
                        model: ifMoreModel
                    }
                }
                CaptionCell {
                    width: 4 * trigger1Row.unit
                    height: trigger2Row.height
                    caption: "значение"
                    controlHeight: AppStyle.textInputHeight
                    ThresholdField {
                        id: logTrigger2ValueField
                        objectName: "logTrigger2ValueField"
                        fieldLabel: "Триггер 2"
                    }
                }
            }
        }

        Item {
            id: sensorListColumn
            objectName: "sensorListColumn"
            visible: !logsSettingsDialog.isSettingsActive
            y: logsSettingsDialog.tabHeight
            width: logSettingsDialog.width
            height: settingsColumn.height

            // The rows are made once the tab is first shown.
            Loader {
                id: channelsLoader
                objectName: "channelsLoader"
                y: 30 * scaleX
                width: parent.width
                height: parent.height - y
                active: logsSettingsDialog.channelsShown
                sourceComponent: ListView {
                    id: listOfSensors
                    objectName: "listOfSensors"
                    clip: true
                    model: sensorAndModulesListModel
                    cacheBuffer: 20 * AppStyle.basicRowHeight
                    enabled: logsSettingsDialog.logingActive
                    opacity: enabled ? 1 : 0.5
                    highlight: null
                    delegate: channelRowComponent
                }
            }
        }

        // The shade over the list's lower edge.
        Rectangle {
            objectName: "listShadow"
            z: 10
            visible: !logsSettingsDialog.isSettingsActive
            width: logSettingsDialog.width
            height: 0.03 * logSettingsDialog.height
            y: sensorListColumn.y + sensorListColumn.height - height
            gradient: Gradient {
                GradientStop { position: 0.0; color: "transparent" }
                GradientStop { position: 0.9; color: "#AAA" }
            }
        }

        BasicLabel {
            id: capacityLabel
            objectName: "capacityLabel"
            x: saveButton.anchors.rightMargin
            anchors.verticalCenter: saveButton.verticalCenter
            textFormat: Text.PlainText
            text: "± вместимость файла  " + logsSettingsDialog.logFileDuration + "  общая  "
                  + logsSettingsDialog.logDuration
        }

        BasicButton {
            id: saveButton
            objectName: "saveButton"
            anchors.right: parent.right
            anchors.rightMargin: height
            anchors.bottom: parent.bottom
            anchors.bottomMargin: height / 2
            text: "Сохранить"
            onClicked: logsSettingsDialog.askToSave()
            // Held back while a threshold is refused: no confirmation, nothing saved.
            SaveGate { id: saveGate; page: logsSettingsDialog }
            Keys.onPressed: function (event) { saveGate.keyPressed(event) }
        }
    }

    Component {
        id: channelRowComponent

        Item {
            id: channelRow
            objectName: "channelRow" + index

            readonly property real rowHeight: AppStyle.basicRowHeight
            // Decided when the row is made.
            property string subTitleText: ""
            property bool isCentred: true
            // The switch shows the stored bit before it may write one.
            property bool ready: false

            width: ListView.view ? ListView.view.width : 0
            height: rowHeight

            Component.onCompleted: {
                var sensor = model.isModule ? null : oKiroKernel.getSensor(model.idd)
                isCentred = sensor === null || !sensor.enable
                subTitleText = sensor !== null ? logsSettingsDialog.sourceLine(sensor) : ""
                enablChkBox.checked = logsSettingsDialog.channelMaskBit(model.idd, model.isModule)
                ready = true
            }

            Rectangle {
                id: rowBackground
                objectName: "rowBackground"
                anchors.fill: parent
                clip: true
                color: rowArea.pressed ? "white" : "transparent"
                border.width: 1
                border.color: "lightGray"

                // Only shows a press, so no stop of the keyboard's: the
                // row's switch is.
                MouseArea {
                    id: rowArea
                    objectName: "rowArea"
                    anchors.fill: parent
                    onClicked: channelRow.ListView.view.currentIndex = index
                }

                ListIconWrapper {
                    id: rowIcon
                    icon_src: model.imgSrc
                }

                BasicLabel {
                    id: itemTitle
                    objectName: "itemTitle"
                    visible: channelRow.isCentred
                    anchors.left: rowIcon.right
                    anchors.leftMargin: channelRow.rowHeight / 4
                    anchors.right: parent.right
                    anchors.rightMargin: 2.25 * channelRow.rowHeight
                    anchors.verticalCenter: parent.verticalCenter
                    height: channelRow.rowHeight / 2
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "#1a1a1a"
                    text: model.title
                }
                BasicLabel {
                    id: topTitle
                    objectName: "topTitle"
                    visible: !itemTitle.visible
                    anchors.left: itemTitle.left
                    anchors.right: itemTitle.right
                    anchors.top: parent.top
                    anchors.topMargin: 0.05 * channelRow.rowHeight
                    height: channelRow.rowHeight / 2
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "#1a1a1a"
                    text: model.title
                }
                BasicLabel {
                    id: subTitle
                    objectName: "subTitle"
                    visible: !itemTitle.visible
                    anchors.left: itemTitle.left
                    anchors.right: itemTitle.right
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 0.05 * channelRow.rowHeight
                    height: channelRow.rowHeight / 2
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "#666"
                    text: channelRow.subTitleText
                }
            }

            Item {
                anchors.fill: parent
                clip: true

                CheckBoxRimu {
                    id: enablChkBox
                    objectName: "enablChkBox"
                    height: channelRow.rowHeight / 2
                    width: channelRow.rowHeight
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: parent.right
                    anchors.rightMargin: channelRow.rowHeight
                    onCheckedChanged: {
                        if (channelRow.ready)
                            logsSettingsDialog.channelSwitched(model.idd, model.isModule, checked)
                    }
                }
            }
        }
    }
}
