import QtQuick 2.15
import OKIRO 1.0
import "ConditionSources.js" as Sources

// The editor of one condition of the module's logic: its source (a channel
// of a channel type), the operator, the compare values, the two times, the
// edge, the inversion and a toggle's keeping across power cycles. It edits
// a stored condition in place, or takes a free slot of the function pool for
// a new one and, on Save, links it to its parent (an output's list, a PWM
// duty step, a keypad indicator, the master shutdown or a global function).
//
// Nothing reaches the model before Save: the form loads into its controls
// while they are disabled (or while `setupWindowInited` is false) and acts
// only on what the user changes. Save writes the condition and the change
// flags, then emits onAccepted; "Отмена", Escape and new settings from the
// device or a file close it without writing.
BasicDialog {
    id: internalFunctionSettingsDialog
    objectName: "internalFunctionSettingsDialog"

    // The function edited; a new condition's is the free slot found.
    property int thisFunctionId: 0
    property bool isAddNew: false
    property int functionParent: OkiroEnums.FunctionParent_PdmOutput
    property int parentOutput: 0
    // Conditions the parent holds: a new one takes this place.
    property int parentFunctionsCount: 0
    property bool isPwmModeActive: false
    property int functionDutyIndex: 0
    property int parentGlobalFunction: 0
    property int parentKeypad: 0
    property int parentKeypadButtonIndex: 0
    property string parentKeypadButtonColor: ""

    // What the selected operator asks of the form.
    property bool isFlash: false
    property bool isToggle: false
    property bool isPulse: false
    property bool isValueCompare: false
    property bool isHysteresis: false
    // The compare values of the shown channel: decimals with two places
    // (stored as hundredths) or whole numbers, from 0 to maxPossibleValue.
    property bool isFloatValue: false
    property real maxPossibleValue: 1024

    // False while a channel type loads into the controls: their change
    // handlers then leave the form alone.
    property bool setupWindowInited: false
    // The channel type the channel and operator lists were built for.
    property int shownChannelType: OkiroEnums.ChannelType_DisabledFunction
    readonly property bool hasChannels: inChannelComboBox.count > 0
    readonly property bool isOnTimeShown: !isToggle
    readonly property bool isOffTimeShown: !isPulse && !isToggle
    readonly property bool isEepromWarningShown: !oKiroKernel.IsPdmEeepromOk && oKiroKernel.oKiroStatus > 0
                                                 && oKiroKernel.deviceId === OkiroEnums.Device_oZor12

    property alias channelTypeModel: channelTypeModel
    property alias operatorsModel: operatorsModel
    property alias inOutModel: inOutModel
    property alias constantsModel: constantsModel
    property alias globalFunctionsModel: globalFunctionsModel
    property alias globalCounterModel: globalCounterModel
    property alias emptyModel: emptyModel

    readonly property string infoDialogUrl: "qrc:/OKIRO/qml/dialogs/InfoDialog.qml"
    readonly property string eepromHelpText: "Устроства ZOR12 выпущенные во второй половине 2019 года и имееющие "
                                             + "серийный номер 100+, имеют возможность сохранять состояние счетчиков "
                                             + "и переключателей, между циклами питания"
    readonly property string edgeHelpText: "Фронтом сигнала в электронике называется переход аналогового импульсного "
        + "сигнала, в частности, цифрового сигнала из состояния «ноль» (нижний уровень) в состояние «единица» "
        + "(верхний уровень) (нарастание сигнала). Обратный переход, из состояния «единица» в состояние «ноль», "
        + "называют спадом сигнала. Нарастание называют передним фронтом сигнала, а спад — задним фронтом.\n\n"
        + "Те же слова относятся и к логическим сигналам: переход из состояния ЛОЖЬ (FALSE) в состояние ИСТИНА "
        + "(TRUE) — передний фронт, переход из ИСТИНА в ЛОЖЬ — задний фронт. Реальный фронт не мгновенен: "
        + "переход из одного уровня в другой всегда занимает некоторое конечное время.\n\n"
        + "https://ru.wikipedia.org/wiki/Фронт_сигнала"

    readonly property real selectorWidth: 0.3 * backgroundItem.width
    readonly property real selectorHeight: 55 * scaleX

    isModal: true
    fullScreen: false
    showDialogButtons: true
    showWithAnimation: false
    destroyOnOverlayClick: false
    backgroundItem.color: "transparent"
    // On a phone the body takes the frame's whole working size.
    backgroundItemWidth: isMobile ? 0 : 0.7 * oKiro.width
    backgroundItemHeight: isMobile ? 0 : 700 * scaleX
    // Runs after the frame's own handler, which has begun closing it.
    saveButton.onClicked: save()

    Component.onCompleted: {
        oKiroKernel.newConfigDownloadedFromOkiro.connect(destroyBasicDialog)
        updateAll()
        formFlickable.scrollbar.color = "#2385b2"
    }
    Component.onDestruction: oKiroKernel.newConfigDownloadedFromOkiro.disconnect(destroyBasicDialog)

    // ---- reading the model and the form ----

    function storedFunction() {
        var functions = DevSettings.pdm.functions
        return thisFunctionId >= 0 && thisFunctionId < functions.length ? functions[thisFunctionId] : null
    }

    function hasBit(value, bit) {
        return ((Number(value) >>> bit) & 1) === 1
    }

    function fill(model, entries) {
        model.clear()
        for (var i = 0; i < entries.length; ++i)
            model.append(entries[i])
    }

    // The index of the first entry whose `role` is `value`; 0 when none is.
    function indexOfRole(model, role, value) {
        for (var i = 0; i < model.count; ++i) {
            if (model.get(i)[role] === value)
                return i
        }
        return 0
    }

    // The `role` of a selector's current entry; 0 when its list is empty.
    function selectedRole(box, role) {
        var entry = box.getModelItem(box.currentIndex)
        return entry ? entry[role] : 0
    }

    function keypadNames() {
        var names = []
        for (var k = 0; k < 4; ++k)
            names.push(getKeypadName(k, DevSettings.pdm.keypads))
        return names
    }

    // ---- opening ----

    // The type list for the parent; a stored condition of a type the list
    // lacks but the catalogue serves gets an entry of its own, so that it
    // shows and saves as it is.
    function buildChannelTypes(storedType) {
        var names = keypadNames()
        var types = Sources.channelTypes(functionParent, names)
        var listed = types.some(function (entry) { return entry.channelTypeIndex === storedType })
        if (storedType !== undefined && !listed && Sources.isServed(storedType))
            types.push(Sources.extraTypeEntry(storedType, names))
        fill(channelTypeModel, types)
    }

    // Loads the condition once: a new one takes the first free slot (on a
    // full pool the window has shown the limit and the editor closes), a
    // stored one brings its times and time unit; then its channel type
    // loads. An id outside the pool has nothing to edit: the editor closes.
    function updateAll() {
        if (isAddNew) {
            thisFunctionId = createNewFuncId(DevSettings.pdm.functions)
            if (thisFunctionId < 0) {
                destroyBasicDialog()
                return
            }
        }
        var func = storedFunction()
        if (func === null) {
            console.warn("no logic function " + thisFunctionId)
            destroyBasicDialog()
            return
        }
        if (isAddNew) {
            buildChannelTypes()
            hystOnTimeSpinBox.value = 0
            hystOffTimeSpinBox.value = 0
            channelTypeChanged(OkiroEnums.ChannelType_Tic124LogicInput, true)
            return
        }
        var storedType = func.inChannelType
        buildChannelTypes(storedType)
        hystOnTimeSpinBox.value = func.trueDelayHystOrFlash
        hystOffTimeSpinBox.value = func.falseDelayHystOrFlash
        timeSecOrMinComboBox.currentIndex = hasBit(func.configBits, OkiroEnums.FunctionIsTimeMinutes) ? 1 : 0
        // A type without channels opens as if the user had picked the first
        // type offered; Save then writes what shows.
        if (Sources.isServed(storedType))
            channelTypeChanged(storedType, true)
        else
            pickFirstType()
    }

    function pickFirstType() {
        inChannelTypeComboBox.currentIndex = 0
        channelTypeChanged(channelTypeModel.get(0).channelTypeIndex, false)
    }

    // ---- reactions ----

    // Rebuilds the form for `newChannelType`: as a load of the stored
    // condition when `isFromUpdateAll`, else as the user's choice.
    function channelTypeChanged(newChannelType, isFromUpdateAll) {
        var E = OkiroEnums
        var func = storedFunction()
        var isLoad = isFromUpdateAll === true
        var resetsTimes = !isLoad || isAddNew
        setupWindowInited = false

        inChannelComboBox.enabled = false
        operatorComboBox.enabled = false
        inChannelComboBox.model = emptyModel
        operatorComboBox.model = emptyModel
        operatorsModel.clear()
        globalCounterModel.clear()
        globalFunctionsModel.clear()

        var functions = DevSettings.pdm.functions
        var counters = Sources.counters(functions)
        var globals = Sources.globalFunctions(functions, functionParent === E.FunctionParent_PdmGlobalFunction
                                              ? parentGlobalFunction : -1)
        fill(globalCounterModel, counters)
        fill(globalFunctionsModel, globals)

        if (resetsTimes)
            hystOnTimeSpinBox.value = 0

        var keepsEcuSlot = isLoad && !isAddNew && func.inChannelType === E.ChannelType_ECU_CanData
        var sources = Sources.sourcesOf(newChannelType, {
                                            pdm: DevSettings.pdm, dash: DevSettings.dash, counters: counters,
                                            globalFunctions: globals,
                                            ecuKeptSlot: keepsEcuSlot ? func.inChannel : -1
                                        })
        var channelModel = emptyModel
        if (newChannelType === E.ChannelType_Constant) {
            channelModel = constantsModel
        } else if (newChannelType === E.ChannelType_GlobalFunction) {
            channelModel = globalFunctionsModel
        } else if (newChannelType === E.ChannelType_GlobalCounter) {
            channelModel = globalCounterModel
        } else if (sources.channels.length > 0) {
            fill(inOutModel, sources.channels)
            channelModel = inOutModel
        }
        fill(operatorsModel, sources.operators)
        if (resetsTimes && sources.onTimePreset > 0)
            hystOnTimeSpinBox.value = sources.onTimePreset

        inChannelComboBox.model = channelModel
        operatorComboBox.model = operatorsModel
        inChannelComboBox.currentIndex = channelModel.count > 0 ? 0 : -1
        operatorComboBox.currentIndex = operatorsModel.count > 0 ? 0 : -1
        if (isLoad) {
            inChannelTypeComboBox.currentIndex = 0
            if (!isAddNew) {
                inChannelTypeComboBox.currentIndex = indexOfRole(channelTypeModel, "channelTypeIndex", func.inChannelType)
                if (channelModel.count > 0)
                    inChannelComboBox.currentIndex = indexOfRole(channelModel, "channelIndex", func.inChannel)
                if (operatorsModel.count > 0)
                    operatorComboBox.currentIndex = indexOfRole(operatorsModel, "operatorIndexBit",
                                                                func.conditionOperator)
            }
        }
        shownChannelType = selectedRole(inChannelTypeComboBox, "channelTypeIndex")

        inChannelLabel.text = sources.label
        if (shownChannelType === E.ChannelType_Constant) {
            inChannelComboBox.currentIndex = 1
        } else {
            inChannelComboBox.enabled = true
        }
        operatorComboBox.enabled = true
        inChannelTypeComboBox.enabled = true

        updateOperatorFlags()

        riseOrFallEdgeComboBox.currentIndex = isAddNew || hasBit(func.configBits, E.FunctionIsInChannelRisingEdge) ? 1 : 0
        eepromStateComboBox.currentIndex = !isAddNew && hasBit(func.configBits, E.FunctionIsStoreInEeprom) ? 1 : 0
        initialStateComboBox.currentIndex = !isAddNew && hasBit(func.configBits, E.FunctionIsToggleAndIsActiveOnStart)
                ? 1 : 0
        invertResultComboBox.currentIndex = !isAddNew && hasBit(func.configBits, E.FunctionIsInvert) ? 1 : 0

        loadCompareValues()
        setupWindowInited = true
    }

    function updateOperatorFlags() {
        var flags = Sources.operatorFlags(operatorComboBox.count > 0 ? selectedRole(operatorComboBox, "operatorIndexBit")
                                                                      : -1)
        isFlash = flags.isFlash
        isToggle = flags.isToggle
        isPulse = flags.isPulse
        isValueCompare = flags.isValueCompare
        isHysteresis = flags.isHysteresis
    }

    // The range of the compare values for the shown channel, and a stored
    // condition's values in it (capped at the maximum). Without channels
    // there is nothing to save.
    function loadCompareValues() {
        var E = OkiroEnums
        if (!hasChannels) {
            saveButton.enabled = false
            if (shownChannelType === E.ChannelType_GlobalCounter)
                infoDialog("список счетчиков пуст")
            else if (shownChannelType === E.ChannelType_GlobalFunction)
                infoDialog("список глобальных функций пуст")
            return
        }
        saveButton.enabled = true
        var kind = Sources.valueKind(shownChannelType, selectedRole(inChannelComboBox, "channelIndex"),
                                     function (id) { return oKiroKernel.getSensor(id) })
        isFloatValue = kind.isFloat
        maxPossibleValue = kind.max
        if (isAddNew)
            return
        var func = storedFunction()
        if (isHysteresis) {
            showStoredValue(maxValueIntTextField, maxValueFloatTextField, func.constMaxValueToCompareWith)
            showStoredValue(minValueIntTextField, minValueFloatTextField, func.constMinValueToCompareWith)
        } else {
            showStoredValue(maxValueIntTextField, maxValueFloatTextField, func.constValueToCompareWith)
        }
    }

    function showStoredValue(intField, floatField, stored) {
        if (isFloatValue)
            floatField.floatValue = Math.min(stored / 100, maxPossibleValue)
        else
            intField.intValue = Math.min(stored, maxPossibleValue)
    }

    // A flash or a pulse starts at half a second on and off, any other
    // operator without delays, in seconds.
    function operatorChanged() {
        updateOperatorFlags()
        if (!isPulse && !isFlash)
            timeSecOrMinComboBox.currentIndex = 0
        var time = isFlash || isPulse ? 500 : 0
        hystOnTimeSpinBox.value = time
        hystOffTimeSpinBox.value = time
    }

    function showHelp(text) {
        openDialog(infoDialogUrl, { infoMessageText: text, busyTimeout: 60000, ignoreHideBusy: true })
    }

    // ---- saving ----

    // What a value field last accepted, as stored: hundredths of a decimal.
    function storedValueOf(intField, floatField) {
        return isFloatValue ? Math.round(floatField.floatValue * 100) : intField.intValue
    }

    // A copy of `list` with entry `index` set to `value`; the list keeps its
    // length (an index past it changes nothing).
    function withEntry(list, index, value) {
        var copy = Array.from(list)
        if (index >= 0 && index < copy.length)
            copy[index] = value
        return copy
    }

    // Links the new condition `id` to its parent and raises the parent's flag.
    function attachToParent(pdm, id) {
        var E = OkiroEnums
        if (isPwmModeActive) {
            var pwmOutput = pdm.outputs[parentOutput]
            pwmOutput.pwmFunctionsOrder = withEntry(pwmOutput.pwmFunctionsOrder, functionDutyIndex, id)
            pwmOutput.pwmFunctionsActiveBits = pwmOutput.pwmFunctionsActiveBits | (1 << functionDutyIndex)
            pdm.outputsHasChanges = true
        } else if (functionParent === E.FunctionParent_PdmOutput) {
            var output = pdm.outputs[parentOutput]
            output.functionsOrder = withEntry(output.functionsOrder, parentFunctionsCount, id)
            output.functionsCount = parentFunctionsCount + 1
            pdm.outputsHasChanges = true
        } else if (functionParent === E.FunctionParent_PdmGlobalFunction) {
            var parentFunction = pdm.functions[parentGlobalFunction]
            parentFunction.functionsOrder = withEntry(parentFunction.functionsOrder, parentFunctionsCount, id)
            parentFunction.functionsCount = parentFunctionsCount + 1
        } else if (functionParent === E.FunctionParent_PdmKeypad) {
            var keypad = pdm.keypads[parentKeypad]
            var button = parentKeypadButtonIndex
            if (parentKeypadButtonColor === "red") {
                keypad.redFunctionsActiveBits = keypad.redFunctionsActiveBits | (1 << button)
                keypad.ledRedFunction = withEntry(keypad.ledRedFunction, button, id)
            } else if (parentKeypadButtonColor === "green") {
                keypad.greenFunctionsActiveBits = keypad.greenFunctionsActiveBits | (1 << button)
                keypad.ledGreenFunction = withEntry(keypad.ledGreenFunction, button, id)
            } else if (parentKeypadButtonColor === "blue") {
                keypad.blueFunctionsActiveBits = keypad.blueFunctionsActiveBits | (1 << button)
                keypad.ledBlueFunction = withEntry(keypad.ledBlueFunction, button, id)
            }
            pdm.keypadsHasChanges = true
        } else if (functionParent === E.FunctionParent_PdmMasterShutdown) {
            pdm.other.masterShutdownFunctionId = id
            pdm.other.pdmOtherSettingConfigBits = pdm.other.pdmOtherSettingConfigBits
                    | (1 << E.PdmOtherSettingsConfigBits_isMasterShutdownFunctionEnabled)
            pdm.otherHasChanges = true
        }
    }

    function save() {
        var E = OkiroEnums
        var pdm = DevSettings.pdm
        var func = storedFunction()
        if (func === null)
            return
        var type = selectedRole(inChannelTypeComboBox, "channelTypeIndex")
        func.inChannelType = type
        func.inChannel = selectedRole(inChannelComboBox, "channelIndex")
        func.conditionOperator = selectedRole(operatorComboBox, "operatorIndexBit")

        var eeprom = eepromStateComboBox.currentIndex === 1
        func.changeConfigBit(E.FunctionIsInternal, true)
        func.changeConfigBit(E.FunctionIsInChannelRisingEdge, riseOrFallEdgeComboBox.currentIndex === 1)
        func.changeConfigBit(E.FunctionIsStoreInEeprom, eeprom && isToggle)
        func.changeConfigBit(E.FunctionIsToggleAndIsActiveOnStart,
                             initialStateComboBox.currentIndex === 1 && !eeprom && isToggle)
        func.changeConfigBit(E.FunctionIsInvert, invertResultComboBox.currentIndex === 1 && !isFlash && !isToggle)
        func.changeConfigBit(E.FunctionIsTimeMinutes, timeSecOrMinComboBox.currentIndex === 1)

        func.trueDelayHystOrFlash = isOnTimeShown ? hystOnTimeSpinBox.value : 100
        func.falseDelayHystOrFlash = isOffTimeShown ? hystOffTimeSpinBox.value : 100

        func.constValueToCompareWith = 0
        func.constMaxValueToCompareWith = 0
        func.constMinValueToCompareWith = 0
        if ((isValueCompare || isHysteresis) && Sources.carriesValue(type)) {
            if (isHysteresis) {
                func.constMaxValueToCompareWith = storedValueOf(maxValueIntTextField, maxValueFloatTextField)
                func.constMinValueToCompareWith = storedValueOf(minValueIntTextField, minValueFloatTextField)
            } else {
                func.constValueToCompareWith = storedValueOf(maxValueIntTextField, maxValueFloatTextField)
            }
        }

        if (isAddNew)
            attachToParent(pdm, thisFunctionId)
        pdm.functionsHasChanges = true
        onAccepted()
    }

    // ---- lists ----

    ListModel { id: channelTypeModel; objectName: "channelTypeModel" }
    ListModel { id: operatorsModel; objectName: "operatorsModel" }
    ListModel { id: inOutModel; objectName: "inOutModel" }
    ListModel {
        id: constantsModel
        objectName: "constantsModel"
        ListElement { text: "Константа Нет"; channelIndex: 0 }
        ListElement { text: "Постоянная"; channelIndex: 1 }
    }
    ListModel { id: globalFunctionsModel; objectName: "globalFunctionsModel" }
    ListModel { id: globalCounterModel; objectName: "globalCounterModel" }
    ListModel { id: emptyModel; objectName: "emptyModel" }

    ListModel {
        id: edgeModel
        ListElement { text: "По заднему фронту" }
        ListElement { text: "По переднему фронту" }
    }
    ListModel {
        id: timeUnitModel
        ListElement { text: "в секундах" }
        ListElement { text: "в минутах" }
    }
    ListModel {
        id: noYesModel
        ListElement { text: "Нет" }
        ListElement { text: "Да" }
    }
    ListModel {
        id: offOnModel
        ListElement { text: "Выкл" }
        ListElement { text: "Вкл" }
    }

    // ---- the form ----

    component FormLabel: BasicLabel {
        width: formGrid.labelWidth
        height: Math.max(internalFunctionSettingsDialog.selectorHeight, implicitHeight)
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
    component Selector: MyComboBox {
        width: internalFunctionSettingsDialog.selectorWidth
        height: internalFunctionSettingsDialog.selectorHeight
    }
    component InfoButton: BasicButton {
        height: internalFunctionSettingsDialog.selectorHeight
        color: "#333"
        icon.source: "qrc:/OKIRO/images/icons/information.svg"
    }
    component TimeSpinBox: MySpinBox {
        minimumValue: 0
        maximumValue: 60000
        value: 0
        spinStepSize: 100
        pseudoFloat: true
        precision: 1000
        units: timeSecOrMinComboBox.currentIndex === 1 ? "мин" : "сек"
    }

    Rectangle {
        id: formPanel
        objectName: "formPanel"
        parent: internalFunctionSettingsDialog.backgroundItem
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        // The frame's buttons stand below it.
        height: parent.height - internalFunctionSettingsDialog.saveButton.height
                - 2 * internalFunctionSettingsDialog.saveButton.anchors.bottomMargin
        radius: 10 * scaleX
        color: "#D9D8DE"

        MyFlickable {
            id: formFlickable
            objectName: "formFlickable"
            anchors.fill: parent
            anchors.margins: 20 * scaleX
            contentWidth: width
            contentHeight: formGrid.height
            clip: true
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            scrollbarBlinks: 6

            Grid {
                id: formGrid
                objectName: "formGrid"

                // The controls' column: a selector and its information button.
                readonly property real controlsWidth: internalFunctionSettingsDialog.selectorWidth
                                                      + 10 * scaleX + edgeInfoButton.width
                readonly property real labelWidth: formFlickable.width - controlsWidth - columnSpacing
                                                   - 30 * scaleX

                columns: 2
                columnSpacing: 20 * scaleX
                rowSpacing: 15 * scaleX
                verticalItemAlignment: Grid.AlignVCenter

                FormLabel {
                    id: inChannelTypeLabel
                    objectName: "inChannelTypeLabel"
                    text: "Выберите тип источника"
                }
                Selector {
                    id: inChannelTypeComboBox
                    objectName: "inChannelTypeComboBox"
                    model: channelTypeModel
                    onCurrentIndexChanged: {
                        if (!enabled || !internalFunctionSettingsDialog.setupWindowInited || isIndexDisabled(currentIndex))
                            return
                        var entry = getModelItem(currentIndex)
                        if (entry && entry.channelTypeIndex !== internalFunctionSettingsDialog.shownChannelType)
                            internalFunctionSettingsDialog.channelTypeChanged(entry.channelTypeIndex, false)
                    }
                }

                FormLabel {
                    id: inChannelLabel
                    objectName: "inChannelLabel"
                    visible: internalFunctionSettingsDialog.hasChannels
                    text: "Выберите источник"
                }
                Selector {
                    id: inChannelComboBox
                    objectName: "inChannelComboBox"
                    visible: internalFunctionSettingsDialog.hasChannels
                    model: emptyModel
                    onCurrentIndexChanged: {
                        if (enabled && internalFunctionSettingsDialog.setupWindowInited)
                            internalFunctionSettingsDialog.loadCompareValues()
                    }
                }

                FormLabel {
                    id: operatorLabel
                    objectName: "operatorLabel"
                    visible: internalFunctionSettingsDialog.hasChannels
                    text: "выберите оператор условия"
                }
                Selector {
                    id: operatorComboBox
                    objectName: "operatorComboBox"
                    visible: internalFunctionSettingsDialog.hasChannels
                    model: emptyModel
                    onCurrentIndexChanged: {
                        if (enabled && internalFunctionSettingsDialog.setupWindowInited)
                            internalFunctionSettingsDialog.operatorChanged()
                    }
                }

                FormLabel {
                    id: riseOrFallEdgeLabel
                    objectName: "riseOrFallEdgeLabel"
                    visible: internalFunctionSettingsDialog.isPulse || internalFunctionSettingsDialog.isToggle
                    text: " "
                }
                Row {
                    objectName: "riseOrFallEdgeRow"
                    visible: riseOrFallEdgeLabel.visible
                    spacing: 10 * scaleX
                    Selector {
                        id: riseOrFallEdgeComboBox
                        objectName: "riseOrFallEdgeComboBox"
                        model: edgeModel
                        enabled: internalFunctionSettingsDialog.setupWindowInited
                    }
                    InfoButton {
                        id: edgeInfoButton
                        objectName: "edgeInfoButton"
                        onClicked: internalFunctionSettingsDialog.showHelp(internalFunctionSettingsDialog.edgeHelpText)
                    }
                }

                FormLabel {
                    id: timeSecOrMinLabel
                    objectName: "timeSecOrMinLabel"
                    visible: false
                    text: " "
                }
                // Never shown: it keeps the time unit of the stored condition.
                Selector {
                    id: timeSecOrMinComboBox
                    objectName: "timeSecOrMinComboBox"
                    visible: false
                    model: timeUnitModel
                }

                FormLabel {
                    id: eepromStateLabel
                    objectName: "eepromStateLabel"
                    visible: internalFunctionSettingsDialog.isToggle
                    textFormat: Text.StyledText
                    text: "Запоминать состояние" + (internalFunctionSettingsDialog.isEepromWarningShown
                                                    ? "<br><font color='#FF0000'>не доступно в данном PDM</font>" : "")
                }
                Row {
                    objectName: "eepromStateRow"
                    visible: eepromStateLabel.visible
                    spacing: 10 * scaleX
                    Selector {
                        id: eepromStateComboBox
                        objectName: "eepromStateComboBox"
                        model: noYesModel
                        enabled: internalFunctionSettingsDialog.setupWindowInited
                        // A kept state is the one the module starts with.
                        onCurrentIndexChanged: {
                            if (enabled && currentIndex === 1)
                                initialStateComboBox.currentIndex = 0
                        }
                    }
                    InfoButton {
                        id: eepromInfoButton
                        objectName: "eepromInfoButton"
                        onClicked: internalFunctionSettingsDialog.showHelp(internalFunctionSettingsDialog.eepromHelpText)
                    }
                }

                FormLabel {
                    id: initialStateLabel
                    objectName: "initialStateLabel"
                    visible: internalFunctionSettingsDialog.isToggle
                    text: "Состояние при старте PDM"
                }
                Selector {
                    id: initialStateComboBox
                    objectName: "initialStateComboBox"
                    visible: initialStateLabel.visible
                    model: offOnModel
                    enabled: internalFunctionSettingsDialog.setupWindowInited && eepromStateComboBox.currentIndex === 0
                }

                FormLabel {
                    id: maxValueLabel
                    objectName: "maxValueLabel"
                    visible: internalFunctionSettingsDialog.isValueCompare || internalFunctionSettingsDialog.isHysteresis
                    text: internalFunctionSettingsDialog.isHysteresis ? "Активный если > чем" : "значение для сравнения"
                }
                Item {
                    objectName: "maxValueFields"
                    visible: maxValueLabel.visible
                    width: internalFunctionSettingsDialog.selectorWidth
                    height: internalFunctionSettingsDialog.selectorHeight
                    IntTextField {
                        id: maxValueIntTextField
                        objectName: "maxValueIntTextField"
                        fieldLabel: maxValueLabel.text
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        visible: !internalFunctionSettingsDialog.isFloatValue
                        enabled: internalFunctionSettingsDialog.setupWindowInited
                        intFrom: 0
                        intTo: Math.floor(internalFunctionSettingsDialog.maxPossibleValue)
                    }
                    FloatTextField {
                        id: maxValueFloatTextField
                        objectName: "maxValueFloatTextField"
                        fieldLabel: maxValueLabel.text
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        visible: internalFunctionSettingsDialog.isFloatValue
                        enabled: internalFunctionSettingsDialog.setupWindowInited
                        floatValue: 0
                        floatFrom: 0
                        floatTo: internalFunctionSettingsDialog.maxPossibleValue
                        floatDec: 2
                    }
                }

                FormLabel {
                    id: minValueLabel
                    objectName: "minValueLabel"
                    visible: internalFunctionSettingsDialog.isHysteresis
                    text: "Не активный если < чем"
                }
                Item {
                    objectName: "minValueFields"
                    visible: minValueLabel.visible
                    width: internalFunctionSettingsDialog.selectorWidth
                    height: internalFunctionSettingsDialog.selectorHeight
                    IntTextField {
                        id: minValueIntTextField
                        objectName: "minValueIntTextField"
                        fieldLabel: minValueLabel.text
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        visible: !internalFunctionSettingsDialog.isFloatValue
                        enabled: internalFunctionSettingsDialog.setupWindowInited
                        intFrom: 0
                        intTo: Math.floor(internalFunctionSettingsDialog.maxPossibleValue)
                    }
                    FloatTextField {
                        id: minValueFloatTextField
                        objectName: "minValueFloatTextField"
                        fieldLabel: minValueLabel.text
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        visible: internalFunctionSettingsDialog.isFloatValue
                        enabled: internalFunctionSettingsDialog.setupWindowInited
                        floatValue: 0
                        floatFrom: 0
                        floatTo: internalFunctionSettingsDialog.maxPossibleValue
                        floatDec: 2
                    }
                }

                // With both times shown their labels stand side by side above
                // them; a single time has its label beside it.
                FormLabel {
                    id: hystOnTimeLabel
                    objectName: "hystOnTimeLabel"
                    visible: internalFunctionSettingsDialog.isOnTimeShown
                    text: internalFunctionSettingsDialog.isFlash || internalFunctionSettingsDialog.isPulse
                          ? "Время активности" : "Задержка включения"
                }
                FormLabel {
                    id: hystOffTimeLabel
                    objectName: "hystOffTimeLabel"
                    width: formGrid.controlsWidth
                    visible: internalFunctionSettingsDialog.isOffTimeShown
                    text: internalFunctionSettingsDialog.isFlash ? "Время не активности" : "Задержка выключения"
                }
                TimeSpinBox {
                    id: hystOnTimeSpinBox
                    objectName: "hystOnTimeSpinBox"
                    visible: hystOnTimeLabel.visible
                    minimumValue: internalFunctionSettingsDialog.functionParent === OkiroEnums.FunctionParent_PdmMasterShutdown
                                  ? 300 : 0
                }
                TimeSpinBox {
                    id: hystOffTimeSpinBox
                    objectName: "hystOffTimeSpinBox"
                    visible: hystOffTimeLabel.visible
                }

                FormLabel {
                    id: invertResultLabel
                    objectName: "invertResultLabel"
                    visible: !internalFunctionSettingsDialog.isFlash && !internalFunctionSettingsDialog.isToggle
                    text: "Инвертировать результат"
                }
                Selector {
                    id: invertResultComboBox
                    objectName: "invertResultComboBox"
                    visible: invertResultLabel.visible
                    model: noYesModel
                    enabled: internalFunctionSettingsDialog.setupWindowInited
                }
            }
        }
    }
}
