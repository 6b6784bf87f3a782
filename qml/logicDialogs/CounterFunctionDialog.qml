import QtQuick 2.15
import OKIRO 1.0

// One counter of the module: its name, the channels that count it up and
// down on an edge (each may bring it back to the other limit), its minimum,
// maximum and start value, whether it keeps its value across power cycles,
// and its four override slots, which hold it at a value while a channel is
// in a state or set it once on a channel's edge. The edits stay in the
// controls until "Сохранить" writes them into the counter and tells the list
// by onAccepted; nothing else writes, but for a stored source type the
// editor cannot offer, which is reset to none as the counter opens.
BasicDialog {
    id: counterFunctionDialog
    objectName: "counterFunctionDialog"

    // A new counter in a free slot, or an existing one.
    property bool isAddNew: true
    property int thisFunctionId: 0
    // New counters only: the counter's number and its place in the list.
    property int countersCount: 0
    property int listIndex: 0

    readonly property var thisFunc: DevSettings.pdm.functions[thisFunctionId]

    readonly property real rowHeight: 55 * AppStyle.pixelScale
    readonly property real gridSpacing: 34 * AppStyle.pixelScale
    readonly property real cellWidth: 0.3 * flickableContent.width
    // On iOS a combo box must not open over the system keyboard.
    readonly property bool keyboardShown: Qt.platform.os === "ios" && counterNameField.activeFocus

    // Which controls the loading has made ready for the user.
    property bool loaded: false
    property bool increaseTypeReady: false
    property bool decreaseTypeReady: false

    readonly property string edgeHelpText: "Фронтом сигнала в электронике называется переход аналогового импульсного "
        + "сигнала, в частности цифрового, из состояния «ноль» (нижний уровень) в состояние «единица» (верхний "
        + "уровень), то есть нарастание сигнала, а обратный переход, из «единицы» в «ноль», называется спадом. "
        + "Нарастание называют передним фронтом, спад - задним фронтом.\n\n"
        + "Для логических сигналов это переход из состояния ЛОЖЬ в состояние ИСТИНА (передний фронт) и обратно, "
        + "из ИСТИНА в ЛОЖЬ (задний фронт). Реальный сигнал меняется не мгновенно: и фронт, и спад длятся конечное "
        + "время.\n\nru.wikipedia.org/wiki/Фронт_сигнала"
    readonly property string eepromHelpText: "Устроства ZOR12 выпущенные во второй половине 2019 года и имееющие "
        + "серийный номер 100+, имеют возможность сохранять состояние счетчиков и переключателей, между циклами питания"
    readonly property string overrideHelpText: "Доступно 4 слота для настройки переназначения текущей величины "
        + "счетчика\n\n Два режима, блокировка и переназначение(по фронту)\n\n В режиме блокировки значение счетчика "
        + "удерживается постоянным, несмотря на другие события\nВ режиме по фронту, счетчик переназначается разово, "
        + "во время события\n\n Соответственно режим блокировки имеет приоритет\n\nПриоритеты так же есть у каждого "
        + "слота\n Нижний слот имеет наивысший приоритет"

    isModal: true
    fullScreen: false
    showDialogButtons: true
    showWithAnimation: false
    // 70 % of the window wide, the window's whole height (a phone's working
    // height).
    backgroundItemWidth: 0.7 * oKiro.width
    workingHeight: isMobile ? 0.99 * oKiro.dialogsHeight : height
    backgroundItem.color: "#D9D8DE"
    backgroundItem.radius: 10 * AppStyle.pixelScale
    saveButton.enabled: counterNameField.text.trim() !== ""

    Connections {
        target: counterFunctionDialog.saveButton
        function onClicked() { counterFunctionDialog.saveCounter() }
    }

    Component.onCompleted: {
        oKiroKernel.newConfigDownloadedFromOkiro.connect(destroyBasicDialog)
        // No counter can live outside the module's function slots.
        if (!thisFunc) {
            console.warn("no function slot " + thisFunctionId)
            destroyBasicDialog()
            return
        }
        buildChannelTypeModel()
        updateAll()
        flickableContent.scrollbar.color = "white"
        if (isAddNew) {
            counterNameField.forceActiveFocus()
            counterNameField.selectAll()
        }
    }
    Component.onDestruction: oKiroKernel.newConfigDownloadedFromOkiro.disconnect(destroyBasicDialog)

    // ---- lists ----

    function hasBit(value, bit) {
        return ((value >>> bit) & 1) === 1
    }

    // The types offered to both sources and to the override slots; the
    // global functions, when there are any, last.
    function buildChannelTypeModel() {
        var E = OkiroEnums
        globalFunctionsModel.clear()
        var functions = DevSettings.pdm.functions
        for (var id = 0; id < MyDefines.max_PDM_FUNCTIONS_COUNT && id < functions.length; ++id) {
            if (!isAddNew && id === thisFunctionId)
                continue
            if (hasBit(functions[id].configBits, E.FunctionIsGlobal))
                globalFunctionsModel.append({ text: functions[id].functionName, channelIndex: id })
        }
        channelTypeModel.clear()
        channelTypeModel.append({ text: "Нет", channelTypeIndex: E.ChannelType_DisabledFunction })
        channelTypeModel.append({ text: "Цифровые входы PDM", channelTypeIndex: E.ChannelType_Tic124LogicInput })
        channelTypeModel.append({ text: "CAN (цифровые входы)", channelTypeIndex: E.ChannelType_CanbusDigitalInput })
        channelTypeModel.append({ text: "Состояние выходов PDM", channelTypeIndex: E.ChannelType_PdmOutputState })
        for (var k = 0; k < 4; ++k)
            channelTypeModel.append({ text: "Кейпад " + (k + 1) + getKeypadName(k, DevSettings.pdm.keypads),
                                      channelTypeIndex: E.ChannelType_Keypad1 + k })
        if (globalFunctionsModel.count > 0)
            channelTypeModel.append({ text: "Глобальная функция", channelTypeIndex: E.ChannelType_GlobalFunction })
    }

    // The channels of one type, numbered from 1, with their names.
    function fillInOutModel(model, type) {
        var E = OkiroEnums
        var pdm = DevSettings.pdm
        model.clear()
        var add = function (text, index) { model.append({ text: text, channelIndex: index }) }
        var i
        if (type === E.ChannelType_Tic124LogicInput) {
            for (i = 0; i < 20; ++i)
                add("Вход #" + (i + 1) + " " + pdm.inputs[i].inputName
                    + (pdm.inputs[i].config === 0 ? " - не активирован" : ""), i)
        } else if (type === E.ChannelType_PdmOutputState || type === E.ChannelType_OutputOvercurrentFlag
                   || type === E.ChannelType_OutputFaultFlag) {
            for (i = 0; i < 30; ++i)
                add("Выход #" + (i + 1) + " " + pdm.outputs[i].outputName, i)
        } else if (type === E.ChannelType_CanbusDigitalInput) {
            var canInputs = pdm.customCan.canDigitalInputs
            for (i = 0; i < canInputs.length; ++i)
                add("Вход #" + (i + 1) + " " + canInputs[i].inputName, i)
        } else if (type >= E.ChannelType_Keypad1 && type <= E.ChannelType_Keypad4) {
            var buttons = pdm.keypads[type - E.ChannelType_Keypad1].buttonsNames
            for (i = 0; i < 16; ++i)
                add("Кнопка #" + (i + 1) + " " + buttons[i], i)
        } else if (type >= E.ChannelType_Keypad1_AddInputs && type <= E.ChannelType_Keypad4_AddInputs) {
            var inputs = pdm.keypads[type - E.ChannelType_Keypad1_AddInputs].tic124InputsNames
            for (i = 0; i < 16; ++i)
                add("Доп. вход #" + (i + 1) + " " + inputs[i], i)
        }
    }

    // The row of `model` whose `role` equals `value`, or -1.
    function rowOf(model, role, value) {
        for (var i = 0; i < model.count; ++i) {
            if (model.get(i)[role] === value)
                return i
        }
        return -1
    }

    // The value of `role` in the row a combo box shows, or `fallback`.
    function shownValue(combo, role, fallback) {
        var row = combo.getModelItem(combo.currentIndex)
        return row === null || row === undefined ? fallback : row[role]
    }

    // ---- loading ----

    function updateAll() {
        var E = OkiroEnums
        loaded = false
        if (isAddNew) {
            increaseChannelTypeComboBox.currentIndex = 0
            decreaseChannelTypeComboBox.currentIndex = 0
            increaseTypeReady = true
            decreaseTypeReady = true
            resetToMaxCheckbox.checked = true
            eepromStateComboBox.currentIndex = 0
        } else {
            channelTypeChanged(thisFunc.inChannelType, true, true)
            channelTypeChanged(thisFunc.additionalInChannelType, true, false)
            counterNameField.text = thisFunc.functionName
            maxValueSpinBox.value = thisFunc.constMaxValueToCompareWith
            minimumValueSpinBox.value = thisFunc.constMinValueToCompareWith
            initialValueSpinBox.value = thisFunc.constValueToCompareWith
            resetToMaxCheckbox.checked = hasBit(thisFunc.configBits, E.FunctionIsResetCounterOnMin)
            resetToMinCheckbox.checked = hasBit(thisFunc.configBits, E.FunctionIsResetCounterOnMax)
            eepromStateComboBox.currentIndex = hasBit(thisFunc.configBits, E.FunctionIsStoreInEeprom) ? 1 : 0
        }
        loaded = true
        // The slots built later load as they are made.
        for (var i = 0; i < 4; ++i) {
            var slot = overrideSlot(i)
            if (slot)
                slot.load()
        }
    }

    // Override slot `i`, or null while it is not yet made: the first is
    // made with the page, the other three, below it, after the page's first
    // frame.
    function overrideSlot(i) {
        if (i === 0)
            return firstOverrideSlot
        return laterOverrideSlots.item ? laterOverrideSlots.item.slotAt(i - 1) : null
    }

    // Rebuilds the channel list of one source for `newChannelType`; when
    // loading, also shows the stored type and channel (a type the editor
    // does not offer is reset to none in the counter at once).
    function channelTypeChanged(newChannelType, isFromUpdateAll, isIncreaseComboChanged) {
        var E = OkiroEnums
        var typeCombo = isIncreaseComboChanged ? increaseChannelTypeComboBox : decreaseChannelTypeComboBox
        var channelCombo = isIncreaseComboChanged ? increaseChannelComboBox : decreaseChannelComboBox
        var edgeCombo = isIncreaseComboChanged ? increaseRiseOrFallEdgeComboBox : decreaseRiseOrFallEdgeComboBox
        var list = isIncreaseComboChanged ? increaseInOutModel : decreaseInOutModel
        var edgeBit = isIncreaseComboChanged ? E.FunctionIsInChannelRisingEdge : E.FunctionIsAdditionalChannelRisingEdge
        setTypeReady(isIncreaseComboChanged, false)
        channelCombo.model = emptyModel
        list.clear()
        if (newChannelType === E.ChannelType_GlobalFunction) {
            channelCombo.model = globalFunctionsModel
        } else {
            fillInOutModel(list, newChannelType)
            channelCombo.model = list
        }
        channelCombo.currentIndex = 0
        if (isFromUpdateAll) {
            typeCombo.currentIndex = 0
            if (!isAddNew) {
                var typeRow = rowOf(channelTypeModel, "channelTypeIndex", newChannelType)
                if (typeRow >= 0) {
                    typeCombo.currentIndex = typeRow
                } else {
                    // Nothing here could show it: the counter takes none at once.
                    if (isIncreaseComboChanged)
                        thisFunc.inChannelType = E.ChannelType_DisabledFunction
                    else
                        thisFunc.additionalInChannelType = E.ChannelType_DisabledFunction
                    DevSettings.pdm.functionsHasChanges = true
                    list.clear()
                }
                var stored = isIncreaseComboChanged ? thisFunc.inChannel : thisFunc.additionalInChannel
                var channelRow = rowOf(channelCombo.model, "channelIndex", stored)
                if (channelRow >= 0)
                    channelCombo.currentIndex = channelRow
            }
        }
        edgeCombo.currentIndex = isAddNew || hasBit(thisFunc.configBits, edgeBit) ? 1 : 0
        setTypeReady(isIncreaseComboChanged, true)
    }

    function setTypeReady(isIncrease, ready) {
        if (isIncrease)
            increaseTypeReady = ready
        else
            decreaseTypeReady = ready
    }

    // A type the user chose for a source.
    function typeChosen(combo, isIncrease) {
        var ready = isIncrease ? increaseTypeReady : decreaseTypeReady
        var row = combo.getModelItem(combo.currentIndex)
        if (!ready || !loaded || row === null || row === undefined)
            return
        channelTypeChanged(row.channelTypeIndex, false, isIncrease)
    }

    // ---- saving ----

    function saveCounter() {
        var E = OkiroEnums
        var func = thisFunc
        // A free slot may still hold what an image or a file left in it.
        if (isAddNew)
            func.reset()
        func.inChannelType = shownValue(increaseChannelTypeComboBox, "channelTypeIndex", 0)
        func.inChannel = shownValue(increaseChannelComboBox, "channelIndex", 0)
        func.additionalInChannelType = shownValue(decreaseChannelTypeComboBox, "channelTypeIndex", 0)
        func.additionalInChannel = shownValue(decreaseChannelComboBox, "channelIndex", 0)
        func.changeConfigBit(E.FunctionIsCounter, true)
        func.changeConfigBit(E.FunctionIsInChannelRisingEdge, increaseRiseOrFallEdgeComboBox.currentIndex === 1)
        func.changeConfigBit(E.FunctionIsResetCounterOnMax, resetToMinCheckbox.checked)
        func.changeConfigBit(E.FunctionIsAdditionalChannelRisingEdge, decreaseRiseOrFallEdgeComboBox.currentIndex === 1)
        func.changeConfigBit(E.FunctionIsResetCounterOnMin, resetToMaxCheckbox.checked)
        func.changeConfigBit(E.FunctionIsStoreInEeprom, eepromStateComboBox.currentIndex === 1)
        func.constValueToCompareWith = initialValueSpinBox.value
        if (isAddNew) {
            func.additionalConstValueToCompareWith = countersCount
            func.listIndex = listIndex
        }
        func.constMaxValueToCompareWith = maxValueSpinBox.value
        func.constMinValueToCompareWith = minimumValueSpinBox.value
        func.functionName = counterNameField.text
        saveOverrides(func)
        DevSettings.pdm.functionsHasChanges = true
        onAccepted()
    }

    // Slot i: its type in entry i of the override types, its channel in
    // entry i and its value in entry 4 + i of the child list, its condition
    // in bit i and its mode in bit 4 + i of the operators; a slot that is off
    // keeps zeros with bit i set. Entries 8 to 15 stay as they are.
    function saveOverrides(func) {
        var types = Array.from(func.currentStateOveride_InChannelType)
        var order = Array.from(func.functionsOrder)
        var operators = 0
        laterOverrideSlots.ensure()
        for (var i = 0; i < 4; ++i) {
            var slot = overrideSlot(i)
            var on = slot.inChannelType > 0
            types[i] = on ? slot.inChannelType : 0
            order[i] = on ? slot.inChannel : 0
            order[4 + i] = on ? slot.constValue : 0
            if (!on || slot.isTrue === 1)
                operators |= 1 << i
            if (on && slot.overrideMode === 1)
                operators |= 1 << (4 + i)
        }
        func.operatorsBetweenFunctions = operators
        func.currentStateOveride_InChannelType = types
        func.functionsOrder = order
    }

    function showHelp(text, timeout) {
        openDialog("qrc:/OKIRO/qml/dialogs/InfoDialog.qml",
                   { infoMessageText: text, busyTimeout: timeout, ignoreHideBusy: true })
    }

    // ---- models ----

    ListModel { id: channelTypeModel }
    ListModel { id: globalFunctionsModel }
    ListModel { id: increaseInOutModel }
    ListModel { id: decreaseInOutModel }
    ListModel { id: emptyModel }
    ListModel {
        id: riseOrFallEdgeModel
        ListElement { text: "По заднему фронту" }
        ListElement { text: "По переднему фронту" }
    }
    ListModel {
        id: noYesModel
        ListElement { text: "Нет" }
        ListElement { text: "Да" }
    }
    ListModel {
        id: overrideModeModel
        ListElement { text: "постоянно(блокировать)" }
        ListElement { text: "по фронту(разово)" }
    }
    ListModel {
        id: trueFalseModel
        ListElement { text: "нет" }
        ListElement { text: "да" }
    }
    ListModel {
        id: riseFallModel
        ListElement { text: "По переднему фронту" }
        ListElement { text: "По заднему фронту" }
    }

    // ---- the page ----

    // A label cell of the grids: smaller where its cell is short for it,
    // but not past reading; past that it ends in an ellipsis.
    component CellLabel: BasicLabel {
        width: counterFunctionDialog.cellWidth
        height: counterFunctionDialog.rowHeight
        horizontalAlignment: Text.AlignRight
        wrapMode: Text.Wrap
        fontSizeMode: Text.Fit
        minimumPixelSize: AppStyle.smallestTextSize
        elide: Text.ElideRight
        color: "#1a1a1a"
    }
    // A combo box cell of the grids.
    component CellCombo: MyComboBox {
        width: counterFunctionDialog.cellWidth
        height: counterFunctionDialog.rowHeight
    }
    // A value cell of the grids.
    component CellSpinBox: MySpinBox {
        width: counterFunctionDialog.cellWidth
        height: width / 5
        spinStepSize: 1
    }
    // The dark help button, half its width right of its control.
    component HelpButton: BasicButton {
        x: parent.width + width / 2
        color: "#333"
        icon.source: "qrc:/OKIRO/images/icons/information.svg"
    }

    MyFlickable {
        id: flickableContent
        objectName: "flickableContent"
        parent: counterFunctionDialog.backgroundItem
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 2 * counterFunctionDialog.saveButton.height
        clip: true
        interactive: !counterFunctionDialog.keyboardShown
        contentWidth: width
        contentHeight: mainGrid.height + counterFunctionDialog.gridSpacing + overridesGroup.height
                       + counterFunctionDialog.gridSpacing

        Grid {
            id: mainGrid
            objectName: "mainGrid"

            readonly property bool increaseShown: increaseChannelTypeComboBox.currentIndex !== 0
            readonly property bool decreaseShown: decreaseChannelTypeComboBox.currentIndex !== 0
            readonly property int rowCount: 7 + (increaseShown ? 3 : 0) + (decreaseShown ? 3 : 0)

            anchors.horizontalCenter: parent.horizontalCenter
            y: counterFunctionDialog.gridSpacing
            columns: 2
            spacing: counterFunctionDialog.gridSpacing
            height: rowCount * (counterFunctionDialog.rowHeight + spacing) + spacing
            verticalItemAlignment: Grid.AlignVCenter

            CellLabel { objectName: "counterNameLabel"; text: "Имя счетчика" }
            MyTextField {
                id: counterNameField
                objectName: "counterNameField"
                width: counterFunctionDialog.cellWidth
                height: counterFunctionDialog.rowHeight
                placeholderText: "название счетчика"
                maximumLength: 38
                maximumBytes: PdmFunctionSettings.NameBytes
                borderColor: text === "" ? "red" : AppStyle.borderColor
            }

            CellLabel { objectName: "increaseLabel"; text: "Увеличение\nсчетчика" }
            CellCombo {
                id: increaseChannelTypeComboBox
                objectName: "increaseChannelTypeComboBox"
                model: channelTypeModel
                enabled: counterFunctionDialog.increaseTypeReady && !counterFunctionDialog.keyboardShown
                onCurrentIndexChanged: counterFunctionDialog.typeChosen(increaseChannelTypeComboBox, true)
            }
            CellLabel { text: ""; visible: mainGrid.increaseShown }
            CellCombo {
                id: increaseChannelComboBox
                objectName: "increaseChannelComboBox"
                visible: mainGrid.increaseShown
                enabled: counterFunctionDialog.increaseTypeReady && !counterFunctionDialog.keyboardShown
            }
            CellLabel { text: ""; visible: mainGrid.increaseShown }
            CellCombo {
                id: increaseRiseOrFallEdgeComboBox
                objectName: "increaseRiseOrFallEdgeComboBox"
                model: riseOrFallEdgeModel
                visible: mainGrid.increaseShown
                enabled: counterFunctionDialog.loaded && !counterFunctionDialog.keyboardShown
                HelpButton {
                    objectName: "increaseEdgeInfoBtn"
                    onClicked: counterFunctionDialog.showHelp(counterFunctionDialog.edgeHelpText, 60000)
                }
            }
            CellLabel { text: "При макс. значении"; visible: mainGrid.increaseShown }
            CheckBoxRimu {
                id: resetToMinCheckbox
                objectName: "resetToMinCheckbox"
                width: counterFunctionDialog.cellWidth
                text: "Сбрасывать на минимум"
                visible: mainGrid.increaseShown
            }

            CellLabel { objectName: "decreaseLabel"; text: "Уменьшение\nсчетчика" }
            CellCombo {
                id: decreaseChannelTypeComboBox
                objectName: "decreaseChannelTypeComboBox"
                model: channelTypeModel
                enabled: counterFunctionDialog.decreaseTypeReady && !counterFunctionDialog.keyboardShown
                onCurrentIndexChanged: counterFunctionDialog.typeChosen(decreaseChannelTypeComboBox, false)
            }
            CellLabel { text: ""; visible: mainGrid.decreaseShown }
            CellCombo {
                id: decreaseChannelComboBox
                objectName: "decreaseChannelComboBox"
                visible: mainGrid.decreaseShown
                enabled: counterFunctionDialog.decreaseTypeReady && !counterFunctionDialog.keyboardShown
            }
            CellLabel { text: ""; visible: mainGrid.decreaseShown }
            CellCombo {
                id: decreaseRiseOrFallEdgeComboBox
                objectName: "decreaseRiseOrFallEdgeComboBox"
                model: riseOrFallEdgeModel
                visible: mainGrid.decreaseShown
                enabled: counterFunctionDialog.loaded && !counterFunctionDialog.keyboardShown
                HelpButton {
                    objectName: "decreaseEdgeInfoBtn"
                    onClicked: counterFunctionDialog.showHelp(counterFunctionDialog.edgeHelpText, 60000)
                }
            }
            CellLabel { text: "При мин. значении"; visible: mainGrid.decreaseShown }
            CheckBoxRimu {
                id: resetToMaxCheckbox
                objectName: "resetToMaxCheckbox"
                width: counterFunctionDialog.cellWidth
                text: "Сбрасывать на макс."
                visible: mainGrid.decreaseShown
            }

            CellLabel { text: "Минимальное" }
            CellSpinBox {
                id: minimumValueSpinBox
                objectName: "minimumValueSpinBox"
                minimumValue: 0
                maximumValue: maxValueSpinBox.value
                value: 0
            }
            CellLabel { text: "Максимальное" }
            CellSpinBox {
                id: maxValueSpinBox
                objectName: "maxValueSpinBox"
                minimumValue: minimumValueSpinBox.value
                maximumValue: 200
                value: 2
            }
            CellLabel { text: "При старте PDM" }
            CellSpinBox {
                id: initialValueSpinBox
                objectName: "initialValueSpinBox"
                minimumValue: 0
                maximumValue: maxValueSpinBox.value
                value: 0
                enabled: eepromStateComboBox.currentIndex === 0
            }
            CellLabel {
                id: eepromLabel
                objectName: "eepromLabel"
                readonly property bool notAvailable: !oKiroKernel.IsPdmEeepromOk && oKiroKernel.oKiroStatus > 0
                                                     && oKiroKernel.deviceId === OkiroEnums.Device_oZor12
                text: "Запоминать состояние"
                      + (notAvailable ? "<br><font color='#FF0000'>не доступно в данном PDM</font>" : "")
            }
            CellCombo {
                id: eepromStateComboBox
                objectName: "eepromStateComboBox"
                model: noYesModel
                enabled: !counterFunctionDialog.keyboardShown
                // Kept across power cycles, the counter starts from what it kept.
                onCurrentIndexChanged: {
                    if (currentIndex === 1)
                        initialValueSpinBox.value = 0
                }
                HelpButton {
                    id: eepromInfoBtn
                    objectName: "eepromInfoBtn"
                    onClicked: counterFunctionDialog.showHelp(counterFunctionDialog.eepromHelpText, 30000)
                }
            }
        }

        MyGroup {
            id: overridesGroup
            objectName: "overridesGroup"
            anchors.horizontalCenter: parent.horizontalCenter
            y: mainGrid.y + mainGrid.height + counterFunctionDialog.gridSpacing
            width: 0.9 * flickableContent.width
            height: overridesColumn.height + counterFunctionDialog.gridSpacing
            title: "Переназначение, блокировка счетчика(опционально)"
            titleIndent: 50 * AppStyle.pixelScale
            padding: 0

            Column {
                id: overridesColumn
                objectName: "overridesColumn"
                width: parent.width

                OverrideSlot {
                    id: firstOverrideSlot
                    slotIndex: 0
                }
                DeferredLoader {
                    id: laterOverrideSlots
                    objectName: "laterOverrideSlots"
                    width: parent.width
                    start: counterFunctionDialog.firstFrameShown
                    sourceComponent: Column {
                        function slotAt(i) { return laterSlotsRepeater.itemAt(i) }
                        width: parent ? parent.width : 0
                        Repeater {
                            id: laterSlotsRepeater
                            model: 3
                            delegate: OverrideSlot { slotIndex: index + 1 }
                        }
                    }
                }
            }
        }

        // Over the group's top edge, below the keeping help button.
        BasicButton {
            id: overrideInfoBtn
            objectName: "overrideInfoBtn"
            z: 1
            x: mainGrid.x + eepromStateComboBox.x + eepromInfoBtn.x
            y: overridesGroup.y - height / 2
            color: "#333"
            icon.source: "qrc:/OKIRO/images/icons/information.svg"
            onClicked: counterFunctionDialog.showHelp(counterFunctionDialog.overrideHelpText, 60000)
        }
    }

    // A faint shadow along the scroll area's lower edge.
    Image {
        objectName: "flickableShadow"
        parent: counterFunctionDialog.backgroundItem
        anchors.bottom: flickableContent.bottom
        width: flickableContent.width
        height: 15 * AppStyle.pixelScale
        source: "qrc:/OKIRO/images/shadows_gradients/d5d5d5.jpg"
        opacity: 0.1
    }

    // One override slot: off, or holding the counter at its value while a
    // channel is in a state (lock), or setting it once on a channel's edge.
    component OverrideSlot: Item {
        id: overrideItem
        objectName: "overrideItem" + slotIndex

        property int slotIndex: 0
        property int constValue: 0
        property int inChannelType: 0
        property int inChannel: 0
        property int isTrue: 1
        property int overrideMode: 0
        property bool thisInited: false

        // The row the type combo box shows: the slot's other rows show
        // unless it is "Нет" (also for a stored type not offered).
        property int typeRow: 0
        readonly property bool typeShown: typeRow !== 0
        readonly property bool lockMode: overrideModeComboBox.currentIndex === 0

        width: parent ? parent.width : 0
        height: overrideGrid.height

        // A slot made once the page has loaded loads itself.
        Component.onCompleted: {
            if (counterFunctionDialog.loaded && !thisInited)
                load()
        }

        // The slot's state from the counter (a new counter's slots are off),
        // then its controls.
        function load() {
            thisInited = false
            var func = counterFunctionDialog.thisFunc
            if (counterFunctionDialog.isAddNew) {
                constValue = 0
                inChannelType = 0
                inChannel = 0
                isTrue = 1
                overrideMode = 0
            } else {
                constValue = func.functionsOrder[4 + slotIndex]
                inChannelType = func.currentStateOveride_InChannelType[slotIndex]
                inChannel = func.functionsOrder[slotIndex]
                isTrue = (func.operatorsBetweenFunctions >> slotIndex) & 1
                overrideMode = (func.operatorsBetweenFunctions >> (4 + slotIndex)) & 1
            }
            overrideValueSpinBox.value = constValue
            overrideModeComboBox.currentIndex = overrideMode
            overrideTrueFalseComboBox.model = overrideMode === 1 ? riseFallModel : trueFalseModel
            overrideTrueFalseComboBox.currentIndex = isTrue
            var storedRow = counterFunctionDialog.rowOf(channelTypeModel, "channelTypeIndex", inChannelType)
            overrideChannelTypeComboBox.currentIndex = storedRow >= 0 ? storedRow : 0
            overrideItem.typeRow = overrideChannelTypeComboBox.currentIndex
            overrideChannelTypeChanged(inChannelType)
            var channelRow = counterFunctionDialog.rowOf(overrideChannelComboBox.model, "channelIndex", inChannel)
            overrideChannelComboBox.currentIndex = channelRow >= 0 ? channelRow : 0
            thisInited = true
        }

        function overrideChannelTypeChanged(newChannelType) {
            if (newChannelType === OkiroEnums.ChannelType_GlobalFunction) {
                overrideChannelComboBox.model = globalFunctionsModel
                mutableModel.clear()
            } else {
                overrideChannelComboBox.model = mutableModel
                counterFunctionDialog.fillInOutModel(mutableModel, newChannelType)
            }
        }

        function typeChosen() {
            var row = overrideChannelTypeComboBox.getModelItem(overrideChannelTypeComboBox.currentIndex)
            if (!thisInited || row === null || row === undefined)
                return
            channelReady = false
            inChannelType = row.channelTypeIndex
            typeRow = overrideChannelTypeComboBox.currentIndex
            if (typeRow === 0)
                return
            overrideChannelTypeChanged(inChannelType)
            overrideChannelComboBox.currentIndex = 0
            inChannel = counterFunctionDialog.shownValue(overrideChannelComboBox, "channelIndex", 0)
            channelReady = true
            // The slot has grown: the page's height follows before it scrolls.
            if (laterOverrideSlots.item)
                laterOverrideSlots.item.forceLayout()
            overridesColumn.forceLayout()
            flickableContent.scroll_to_item_vert(overrideItem, 20 * AppStyle.pixelScale)
        }

        // The channel combo box takes no choice while its list is rebuilt.
        property bool channelReady: true

        ListModel { id: mutableModel }

        Grid {
            id: overrideGrid
            objectName: "overrideGrid"

            readonly property int rowCount: overrideItem.typeShown ? 5 : 2

            anchors.horizontalCenter: parent.horizontalCenter
            columns: 2
            spacing: counterFunctionDialog.gridSpacing
            topPadding: spacing
            height: rowCount * (counterFunctionDialog.rowHeight + spacing) + spacing
            verticalItemAlignment: Grid.AlignVCenter
            enabled: overrideItem.thisInited

            CellLabel { text: "Установить \nзначение счетчика" }
            CellSpinBox {
                id: overrideValueSpinBox
                objectName: "overrideValueSpinBox"
                minimumValue: 0
                maximumValue: 200
                value: 0
                onValueChanged: {
                    if (overrideItem.thisInited)
                        overrideItem.constValue = value
                }
            }
            CellLabel { text: "Когда"; visible: overrideItem.typeShown }
            CellCombo {
                id: overrideModeComboBox
                objectName: "overrideModeComboBox"
                model: overrideModeModel
                visible: overrideItem.typeShown
                enabled: overrideItem.thisInited && !counterFunctionDialog.keyboardShown
                onCurrentIndexChanged: {
                    if (!overrideItem.thisInited)
                        return
                    overrideItem.overrideMode = currentIndex
                    // The same row of the other list: the save stores what is shown.
                    var shownRow = overrideTrueFalseComboBox.currentIndex
                    overrideTrueFalseComboBox.model = currentIndex === 1 ? riseFallModel : trueFalseModel
                    overrideTrueFalseComboBox.currentIndex = shownRow
                }
            }
            CellLabel { text: overrideItem.typeShown && overrideItem.lockMode ? "Если" : "" }
            CellCombo {
                id: overrideChannelTypeComboBox
                objectName: "overrideChannelTypeComboBox"
                model: channelTypeModel
                enabled: overrideItem.thisInited && !counterFunctionDialog.keyboardShown
                onCurrentIndexChanged: overrideItem.typeChosen()
            }
            CellLabel { text: overrideItem.lockMode ? "состояние" : ""; visible: overrideItem.typeShown }
            CellCombo {
                id: overrideChannelComboBox
                objectName: "overrideChannelComboBox"
                visible: overrideItem.typeShown
                enabled: overrideItem.thisInited && overrideItem.channelReady && !counterFunctionDialog.keyboardShown
                onCurrentIndexChanged: {
                    if (overrideItem.thisInited && overrideItem.channelReady)
                        overrideItem.inChannel = counterFunctionDialog.shownValue(overrideChannelComboBox, "channelIndex", 0)
                }
            }
            CellLabel { text: overrideItem.lockMode ? "равно" : ""; visible: overrideItem.typeShown }
            CellCombo {
                id: overrideTrueFalseComboBox
                objectName: "overrideTrueFalseComboBox"
                visible: overrideItem.typeShown
                enabled: overrideItem.thisInited && !counterFunctionDialog.keyboardShown
                onCurrentIndexChanged: {
                    if (overrideItem.thisInited)
                        overrideItem.isTrue = currentIndex
                }
            }
        }

        Rectangle {
            objectName: "overrideSeparator"
            visible: overrideItem.slotIndex < 3
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: 0.9 * parent.width
            height: 1
            color: "gray"
            opacity: 0.5
        }
    }
}
