import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// Where the dash's gear indicator takes its value from and, for the gear the
// dash works out from road and engine speed, the number of gears, the final
// drive and every gear's ratio, with the dash's calibrations while driving:
// one gear's ratio (the calculator of its row) and the wheel's size in a
// chosen gear. A small panel shows the source alone; the calculated gear
// opens the whole panel. Nothing is written while the dialog loads.
// Opened over the window it applies its save and a wheel calibration itself;
// opened by the sensor data-source page it leaves them to that page's
// "Применить".
BasicSimpleDialog {
    id: gearSettingsDialog
    objectName: "gearSettingsDialog"

    // Set only by the sensor data-source page, which hides the source choice.
    property bool isFromAllSensorsConfigDialog: false

    readonly property real margin: 30 * scaleX
    readonly property var gearSensor: DevSettings.dash.sensors[OkiroEnums.Gear_index]
    readonly property var commonSettings: DevSettings.dash.commonSettings

    readonly property bool appliesItself: !isFromAllSensorsConfigDialog
    readonly property bool isFullLayout: sourceCombo.currentIndex === 1
    // The gear count the rows and the wheel list follow.
    readonly property int gearsShown: gearsCountSpinBox.value
    // Gear ratios are held in thousandths in 16 bits.
    readonly property real largestRatio: 65.535
    readonly property int ratioEntries: 24
    readonly property int fewestGears: 2
    readonly property int mostGears: 12

    // False while the values load: no animation, nothing written.
    property bool loaded: false
    // The width of the longest radio caption at a font of 100 pixels.
    property real longestRadioCaptionAt100: 1

    readonly property string wheelButtonText: "Калибровать по передаче, размер колеса"
    readonly property string offlineText: "нет подключения к oKiro, калибровка возможна только при активном подключении "
                                          + "и находясь в движении, со скоростью больше 30 км/ч и оборотами двигателя "
                                          + "выше 1000 \n двигаться нужно равномерно, удерживая скорость и обороты "
                                          + "примерно в одном значении"
    readonly property string helpText: "Внимание, расчет работает только со скоростью взятой с датчика абс или "
                                       + "трансмиссии.\n\n\nРасчет по скорости GPS не работает\n\n\n1. Если вам "
                                       + "известны главная пара и передаточные числа трансмиссии, то после того как "
                                       + "вы заполните все поля, нужно произвести окончальную калибровку, нажав на "
                                       + "кнопку "
                                       + "\"" + wheelButtonText + "\""
                                       + " находясь в движении\n\n\n2. Если вам не известны передаточные числа "
                                       + "трансмиссии, то вы можете произвести примерную (внимание, примерную) их "
                                       + "калибровку, нажав на кнопку со значком калькулятора, напротив той передачи, "
                                       + "на который вы находитесь в движении.\n\n\n3. Если вам известна одна "
                                       + "передача трансмиссии (например 4-я передача 1:1) и главная пара, то вы "
                                       + "можете указать известные передаточные числа в соответсвующих полях, после "
                                       + "чего нажать на кнопку "
                                       + "\"" + wheelButtonText + "\""
                                       + " находясь в движении на известной передаче. Далее калибровать остальные "
                                       + "передачи, как описано в варианте 2. Таким образом, полученные числа будут "
                                       + "более реальными\n\n\nДвигаться во время калибровки нужно равномерно, "
                                       + "удерживая скорость и обороты примерно в одном значении\n"

    function isOnline() {
        return oKiroKernel.oKiroStatus === 1
    }

    // ---- the source ----

    function loadSources() {
        var E = OkiroEnums
        var sensor = gearSensor
        var source = sensor.inputDataSource
        inputsListModel.clear()
        inputsListModel.append({ text: "Не использовать индикатор передачи", inputSource: E.InputSourceNo })
        inputsListModel.append({ text: "Автоматически рассчитывать номер передачи", inputSource: E.InputSourceCalculated })
        if (source === E.InputSourceAnalog || source === E.InputSourceCustomAnalog)
            inputsListModel.append({ text: "Аналоговый вход #" + (sensor.inputSourceIndex + 1), inputSource: source })
        if (sensor.ecuProtocolsSupport.indexOf(commonSettings.currEcuProtocol) >= 0)
            inputsListModel.append({ text: "Получать номер передачи с ECU", inputSource: E.InputSourceEcu })
        if (source === E.InputSourceDigital_IO)
            inputsListModel.append({ text: "Цифровые входы", inputSource: E.InputSourceDigital_IO })
        if (source === E.InputSourceCustomCan)
            inputsListModel.append({ text: "Custom CAN", inputSource: E.InputSourceCustomCan })
        console.log("model loaded")
        var current = -1
        for (var i = 0; i < inputsListModel.count && current < 0; ++i) {
            if (inputsListModel.get(i).inputSource === source)
                current = i
        }
        sourceCombo.currentIndex = current
        sourceCombo.enabled = true
    }

    function sourceChosen() {
        if (!sourceCombo.enabled || sourceCombo.currentIndex < 0)
            return
        var source = inputsListModel.get(sourceCombo.currentIndex).inputSource
        gearSensor.inputDataSource = source
        DevSettings.dash.setSensorHasChanges(gearSensor.sensorID)
        console.log("gearSensor.inputDataSource " + source)
    }

    // ---- the ratios ----

    function clampedCount(count) {
        return Math.max(fewestGears, Math.min(mostGears, count))
    }

    function storedRatio(gearNum) {
        if (gearNum === 0)
            return commonSettings.diffRatio
        var ratio = commonSettings.gearRatios[gearNum - 1]
        return ratio === undefined ? 0 : ratio
    }

    // The final drive and one row per gear; rows come and go at the end.
    function syncRows(count) {
        while (gearsListModel.count > count + 1)
            gearsListModel.remove(gearsListModel.count - 1)
        while (gearsListModel.count < count + 1) {
            var gear = gearsListModel.count
            gearsListModel.append({ gearNum: gear, gearRatio: storedRatio(gear) })
        }
    }

    function setGearRatio(gearNum, value) {
        var ratios = Array.from(commonSettings.gearRatios)
        while (ratios.length < ratioEntries)
            ratios.push(0)
        ratios.length = ratioEntries
        ratios[gearNum - 1] = value
        commonSettings.gearRatios = ratios
        DevSettings.dash.commonSettingsHasChanges = true
    }

    function ratioEntered(gearNum, ratio) {
        var value = Math.round(ratio * 1000)
        if (gearNum === 0) {
            commonSettings.diffRatio = value
            DevSettings.dash.commonSettingsHasChanges = true
        } else {
            setGearRatio(gearNum, value)
        }
    }

    function gearsCountChanged() {
        syncRows(gearsCountSpinBox.value)
        if (!gearsCountSpinBox.enabled)
            return
        commonSettings.gearsCount = gearsCountSpinBox.value
        DevSettings.dash.commonSettingsHasChanges = true
    }

    // ---- calibrations ----

    function calibrateGear(gearNum) {
        if (!isOnline()) {
            infoDialog(offlineText)
            return
        }
        oKiroKernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.GearCalibration, gearNum)
    }

    function openWheelCalibration() {
        if (!isOnline()) {
            infoDialog(offlineText)
            return
        }
        gearSelect.enabled = false
        gearSelect.currentIndex = 0
        gearSelectModel.clear()
        gearSelectModel.append({ text: "Выберите передачу, по которой калибровать размер колеса" })
        for (var i = 1; i <= gearsShown; ++i)
            gearSelectModel.append({ text: " по " + i + " передаче" })
        gearSelect.currentIndex = 0
        gearSelect.visible = true
        gearSelect.enabled = true
    }

    function wheelGearChosen() {
        if (!gearSelect.enabled || gearSelect.currentIndex <= 0)
            return
        oKiroKernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.AllGearsCalibration, gearSelect.currentIndex)
        gearSelect.enabled = false
        gearSelect.visible = false
    }

    // The dash's answer: a gear's ratio, or the wheel's size measured in
    // gear `num`. A ratio for no gear of the list, or one too large for
    // its place, is left out.
    function newValueRecieved(num, value, isGear) {
        if (isGear) {
            if (num < 1 || num > ratioEntries || value <= 0 || value > 65535)
                return
            setGearRatio(num, value)
            return
        }
        infoDialog("Калибровка с учетом колеса, по " + num + " передаче произведена успешно")
        commonSettings.wheelCircleLenght = value
        DevSettings.dash.commonSettingsHasChanges = true
        if (appliesItself)
            oKiroKernel.applyNewOkiroSettings()
    }

    function save() {
        if (appliesItself)
            oKiroKernel.applyNewOkiroSettings()
        hideThisDialog()
    }

    // ---- loading ----

    function measureRadioCaptions() {
        var widest = 1
        for (var caption of [isUseDiff.text, isNoUseDiff.text, isGearsKnown.text, isNoGearsKnown.text]) {
            radioMetrics.text = caption
            widest = Math.max(widest, radioMetrics.advanceWidth)
        }
        longestRadioCaptionAt100 = widest
    }

    Component.onCompleted: {
        oKiroKernel.newConfigDownloadedFromOkiro.connect(hideThisDialog)
        oKiroKernel.newGearCalibrationValueRecieved.connect(newValueRecieved)
        measureRadioCaptions()
        loadSources()

        gearsCountSpinBox.value = clampedCount(commonSettings.gearsCount)
        syncRows(gearsCountSpinBox.value)
        gearsCountSpinBox.enabled = true

        isUseDiff.checked = AppSettings.gear_settings_isUseDiff
        isNoUseDiff.checked = !AppSettings.gear_settings_isUseDiff
        isUseDiff.enabled = true
        isNoUseDiff.enabled = true
        isGearsKnown.checked = AppSettings.gear_settings_isGearsKnown
        isNoGearsKnown.checked = !AppSettings.gear_settings_isGearsKnown
        isGearsKnown.enabled = true
        isNoGearsKnown.enabled = true
        loaded = true
    }
    Component.onDestruction: {
        oKiroKernel.newConfigDownloadedFromOkiro.disconnect(hideThisDialog)
        oKiroKernel.newGearCalibrationValueRecieved.disconnect(newValueRecieved)
        warningDialogClosed()
    }

    ListModel { id: inputsListModel; objectName: "inputsListModel" }
    ListModel { id: gearsListModel; objectName: "gearsListModel" }
    ListModel { id: gearSelectModel; objectName: "gearSelectModel" }

    TextMetrics {
        id: radioMetrics
        font.family: cFontLoaderMediumItalic.name
        font.capitalization: Font.AllUppercase
        font.pixelSize: 100
    }

    Rectangle {
        id: panel
        objectName: "panel"

        readonly property real fullWidth: 0.8 * gearSettingsDialog.width
        readonly property real fullHeight: 0.95 * oKiro.dialogsHeight
        readonly property real compactWidth: sourceCombo.width + 3 * gearSettingsDialog.margin
        readonly property real compactHeight: sourceCombo.height + 3 * gearSettingsDialog.margin + infoLabel.contentHeight
        readonly property real targetWidth: gearSettingsDialog.isFullLayout ? fullWidth : compactWidth
        readonly property real targetHeight: gearSettingsDialog.isFullLayout ? fullHeight : compactHeight

        x: (gearSettingsDialog.width - targetWidth) / 2
        y: (gearSettingsDialog.height - targetHeight) / 2
        width: targetWidth
        height: targetHeight
        color: "#F4F5F7"
        radius: 10 * scaleX
        clip: true

        Behavior on x { enabled: gearSettingsDialog.loaded; NumberAnimation { duration: 500 } }
        Behavior on y { enabled: gearSettingsDialog.loaded; NumberAnimation { duration: 500 } }
        Behavior on width { enabled: gearSettingsDialog.loaded; NumberAnimation { duration: 250 } }
        Behavior on height { enabled: gearSettingsDialog.loaded; NumberAnimation { duration: 250 } }

        // A click on the panel never reaches the backdrop; it takes the
        // keys from a field, which then shows what is stored.
        MouseArea {
            id: panelArea
            objectName: "panelArea"
            anchors.fill: parent
            onClicked: panelArea.forceActiveFocus()
        }

        MyComboBox {
            id: sourceCombo
            objectName: "sourceCombo"
            x: gearSettingsDialog.isFullLayout ? gearSettingsDialog.margin : (panel.width - width) / 2
            y: gearSettingsDialog.margin
            width: 560 * scaleX
            visible: !gearSettingsDialog.isFromAllSensorsConfigDialog
            model: inputsListModel
            onCurrentIndexChanged: gearSettingsDialog.sourceChosen()
        }

        BasicLabel {
            id: infoLabel
            objectName: "infoLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            y: sourceCombo.y + sourceCombo.height + gearSettingsDialog.margin
            width: sourceCombo.width + gearSettingsDialog.margin
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: AppStyle.readableSize(0.8 * AppStyle.basicFontSize)
            text: "Данную настройку можно произвести в окне:\n'Настройка данных всех показателей'\nВ меню настроек oKiro"
            visible: !gearSettingsDialog.isFromAllSensorsConfigDialog && opacity > 0
            opacity: gearSettingsDialog.isFullLayout ? 0 : 1
            Behavior on opacity { enabled: gearSettingsDialog.loaded; NumberAnimation { duration: 250 } }
        }

        // The calculated gear's settings, laid out on the whole panel.
        Item {
            id: fullContent
            objectName: "fullContent"
            width: panel.fullWidth
            height: panel.fullHeight
            opacity: gearSettingsDialog.isFullLayout ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { enabled: gearSettingsDialog.loaded; NumberAnimation { duration: 250 } }

            readonly property real leftWidth: ratioPanel.x - 2 * gearSettingsDialog.margin
            readonly property real columnTop: sourceCombo.y + sourceCombo.height
            readonly property real columnRoom: bottomRow.y - gearSettingsDialog.margin - columnTop
            readonly property real columnItems: countRow.height + diffPlate.height + gearsPlate.height
            readonly property real columnGap: Math.max(0, Math.min(gearSettingsDialog.margin,
                                                                    (columnRoom - columnItems) / 3))
            readonly property real radioHeight: 50 * scaleX
            readonly property real radioWidth: leftWidth - 2 * plateRadioPadding
            readonly property real plateRadioPadding: 15 * scaleX
            // One size for the four captions: the longest fits its button,
            // leaving it some room, at no less than the smallest readable
            // size (which eats into that room).
            readonly property int radioFontSize: Math.max(AppStyle.smallestTextSize, Math.min(AppStyle.basicFontSize, Math.floor(
                100 * (radioWidth - 40 * scaleX - 2 * isUseDiff.spacing - isUseDiff.leftPadding)
                / gearSettingsDialog.longestRadioCaptionAt100)))

            Item {
                id: countRow
                objectName: "countRow"
                x: gearSettingsDialog.margin
                y: fullContent.columnTop + fullContent.columnGap
                width: fullContent.leftWidth
                height: gearsCountSpinBox.height

                BasicLabel {
                    objectName: "gearsCountLabel"
                    anchors.left: parent.left
                    anchors.right: gearsCountSpinBox.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: "кол-во передач"
                }
                MySpinBox {
                    id: gearsCountSpinBox
                    objectName: "gearsCountSpinBox"
                    anchors.right: parent.right
                    minimumValue: gearSettingsDialog.fewestGears
                    maximumValue: gearSettingsDialog.mostGears
                    spinStepSize: 1
                    value: gearSettingsDialog.fewestGears
                    enabled: false
                    onValueChanged: gearSettingsDialog.gearsCountChanged()
                }
            }

            RadioPlate {
                id: diffPlate
                objectName: "diffPlate"
                y: countRow.y + countRow.height + fullContent.columnGap

                MyRadioButton {
                    id: isUseDiff
                    objectName: "isUseDiff"
                    x: fullContent.plateRadioPadding
                    y: fullContent.plateRadioPadding
                    width: fullContent.radioWidth
                    height: fullContent.radioHeight
                    font.pixelSize: fullContent.radioFontSize
                    enabled: false
                    text: "Использовать в расчетах главную пару"
                    onCheckedChanged: {
                        if (enabled && checked)
                            AppSettings.gear_settings_isUseDiff = true
                    }
                }
                MyRadioButton {
                    id: isNoUseDiff
                    objectName: "isNoUseDiff"
                    x: fullContent.plateRadioPadding
                    y: isUseDiff.y + isUseDiff.height
                    width: fullContent.radioWidth
                    height: fullContent.radioHeight
                    font.pixelSize: fullContent.radioFontSize
                    enabled: false
                    text: "главная пара не известна, использовать стандартную"
                    onCheckedChanged: {
                        if (!enabled || !checked)
                            return
                        gearSettingsDialog.commonSettings.diffRatio = 3900
                        DevSettings.dash.commonSettingsHasChanges = true
                        AppSettings.gear_settings_isUseDiff = false
                    }
                }
            }

            RadioPlate {
                id: gearsPlate
                objectName: "gearsPlate"
                y: diffPlate.y + diffPlate.height + fullContent.columnGap

                MyRadioButton {
                    id: isGearsKnown
                    objectName: "isGearsKnown"
                    x: fullContent.plateRadioPadding
                    y: fullContent.plateRadioPadding
                    width: fullContent.radioWidth
                    height: fullContent.radioHeight
                    font.pixelSize: fullContent.radioFontSize
                    enabled: false
                    text: "Использовать в расчетах передаточные числа"
                    onCheckedChanged: {
                        if (enabled && checked)
                            AppSettings.gear_settings_isGearsKnown = true
                    }
                }
                MyRadioButton {
                    id: isNoGearsKnown
                    objectName: "isNoGearsKnown"
                    x: fullContent.plateRadioPadding
                    y: isGearsKnown.y + isGearsKnown.height
                    width: fullContent.radioWidth
                    height: fullContent.radioHeight
                    font.pixelSize: fullContent.radioFontSize
                    enabled: false
                    text: "перед. числа не известны, рассчитать примерные"
                    onCheckedChanged: {
                        if (enabled && checked)
                            AppSettings.gear_settings_isGearsKnown = false
                    }
                }
            }

            MyRow {
                id: bottomRow
                objectName: "bottomRow"
                x: gearSettingsDialog.margin
                y: fullContent.height - gearSettingsDialog.margin - height
                width: fullContent.width - 2 * gearSettingsDialog.margin
                leftPadding: 0

                BasicButton {
                    id: wheelButton
                    objectName: "wheelButton"
                    color: "#2385b2"
                    fontSize: AppStyle.basicFontSize
                    text: gearSettingsDialog.wheelButtonText
                    onClicked: gearSettingsDialog.openWheelCalibration()
                }
                BasicButton {
                    id: helpButton
                    objectName: "helpButton"
                    color: "#999"
                    fontSize: AppStyle.basicFontSize
                    text: "помощь"
                    onClicked: infoDialog(gearSettingsDialog.helpText)
                }
                BasicButton {
                    id: saveButton
                    objectName: "saveButton"
                    fontSize: AppStyle.basicFontSize
                    text: "Сохранить"
                    onClicked: gearSettingsDialog.save()
                    // Held back while a ratio is refused: nothing saved or sent.
                    SaveGate { id: saveGate; page: gearSettingsDialog }
                    Keys.onPressed: function (event) { saveGate.keyPressed(event) }
                }
            }

            // The wheel's gear, chosen over the button that asked for it.
            MyComboBox {
                id: gearSelect
                objectName: "gearSelect"
                x: bottomRow.x + wheelButton.x
                y: bottomRow.y + wheelButton.y
                width: wheelButton.width
                height: wheelButton.height
                visible: false
                model: gearSelectModel
                onCurrentIndexChanged: gearSettingsDialog.wheelGearChosen()
            }
        }

        Rectangle {
            id: ratioPanel
            objectName: "ratioPanel"
            x: panel.fullWidth - gearSettingsDialog.margin - width
            y: gearSettingsDialog.margin
            width: 320 * scaleX
            height: bottomRow.y - gearSettingsDialog.margin - y
            color: "#d8d8d8"
            radius: 10 * scaleX
            clip: true
            opacity: gearSettingsDialog.isFullLayout ? 1 : 0
            visible: opacity > 0
            Behavior on opacity {
                enabled: gearSettingsDialog.loaded
                NumberAnimation { duration: gearSettingsDialog.isFullLayout ? 100 : 2000 }
            }

            ListView {
                id: gearsList
                objectName: "gearsList"
                anchors.fill: parent
                clip: true
                readonly property real rowHeight: 70 * scaleX
                cacheBuffer: (gearSettingsDialog.mostGears + 1) * rowHeight
                model: gearsListModel
                delegate: ratioRow
                ScrollIndicator.vertical: ScrollIndicator { active: true }
            }
        }
    }

    // A grey rounded plate under two radio buttons that exclude each other.
    component RadioPlate: Rectangle {
        x: gearSettingsDialog.margin
        width: fullContent.leftWidth
        height: 2 * fullContent.radioHeight + 2 * fullContent.plateRadioPadding
        color: "#d8d8d8"
        radius: 10 * scaleX
    }

    Component {
        id: ratioRow

        Item {
            id: ratioRowItem
            objectName: "ratioRow" + gearNum

            readonly property int rowGear: gearNum
            readonly property int stored: gearSettingsDialog.storedRatio(gearNum)
            property bool inited: false
            // True while the row puts the stored value into its field.
            property bool showing: false

            width: gearsList.width
            height: gearsList.rowHeight

            function showStored() {
                showing = true
                ratioValueField.floatValue = stored / 1000
                ratioValueField.text = ratioValueField.displayText(stored / 1000, ratioValueField.floatDec)
                showing = false
            }

            // A value set meanwhile (a reply, the standard drive, a reset)
            // shows unless the user is typing here.
            onStoredChanged: {
                if (inited && !ratioValueField.activeFocus)
                    showStored()
            }

            Component.onCompleted: {
                showStored()
                inited = true
            }

            BasicLabel {
                objectName: "gearLabel"
                // Room for "Главная" at the smallest readable size.
                x: 10 * scaleX
                width: 90 * scaleX
                height: parent.height
                color: "gray"
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: gearNum === 0 ? AppStyle.readableSize(0.75 * AppStyle.basicFontSize) : AppStyle.basicFontSize
                text: gearNum === 0 ? "Главная\nпара" : String(gearNum)
            }

            FloatTextField {
                id: ratioValueField
                objectName: "ratioValueField"
                x: 105 * scaleX
                anchors.verticalCenter: parent.verticalCenter
                width: 140 * scaleX
                floatFrom: 0.001
                floatTo: gearSettingsDialog.largestRatio
                floatDec: 3
                fieldLabel: gearNum === 0 ? "Главная пара" : "Передача " + gearNum
                enabled: ratioRowItem.inited && (gearNum !== 0 || AppSettings.gear_settings_isUseDiff)
                opacity: enabled ? 1 : 0.5
                onValidFloatEntered: {
                    if (!ratioRowItem.showing)
                        gearSettingsDialog.ratioEntered(gearNum, floatValue)
                }
            }

            BasicButton {
                id: calibrateGearButton
                objectName: "calibrateGearButton"
                anchors.left: ratioValueField.right
                anchors.leftMargin: 15 * scaleX
                anchors.verticalCenter: parent.verticalCenter
                width: ratioValueField.height
                height: ratioValueField.height
                color: "#2385b2"
                icon.source: "qrc:/OKIRO/images/icons/calculator_white.svg"
                visible: gearNum > 0 && !AppSettings.gear_settings_isGearsKnown
                onClicked: gearSettingsDialog.calibrateGear(gearNum)
            }
        }
    }
}
